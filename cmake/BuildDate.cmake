# Writes the build's date code (YYMMDD) into OUT, touching the file only when the date changed,
# so that a rebuild on the same day compiles nothing again. Run at every build (src/core).
# SOURCE_DATE_EPOCH, when set, fixes the date for a reproducible build.
string(TIMESTAMP RVZ_BUILD_DATE "%y%m%d" UTC)
file(WRITE "${OUT}.new" "// Generated at build time by cmake/BuildDate.cmake.\n#include \"core/build_date.h\"\n\nnamespace rvz {\nconst char* BuildText() { return \"${RVZ_BUILD_DATE}\"; }\n}  // namespace rvz\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${OUT}.new" "${OUT}")
file(REMOVE "${OUT}.new")
