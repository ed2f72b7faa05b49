# Helpers shared by every folder's CMakeLists.

set(RVZ_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor)
# The sanitized build's checks. GCC leaves a floating value converted to an integer it does not fit
# out of "undefined", so it is asked for by name.
set(RVZ_SANITIZERS -fsanitize=address,undefined,float-cast-overflow)

function(rvz_apply_options target)
  target_compile_options(${target} PRIVATE ${RVZ_WARNINGS})
  # "slots", "signals" and "emit" stay ordinary words (the game has a hand of slots); Qt code
  # writes Q_SLOTS, Q_SIGNALS and Q_EMIT.
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS)
  if(RVZ_SANITIZE)
    target_compile_options(${target} PRIVATE ${RVZ_SANITIZERS} -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE ${RVZ_SANITIZERS})
  endif()
endfunction()

# rvz_library(<name> SOURCES ... DEPS ...): one static library per src/ folder.
function(rvz_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  rvz_apply_options(${name})
  if(RVZ_SANITIZE)
    target_link_options(${name} INTERFACE ${RVZ_SANITIZERS})
  endif()
endfunction()

# rvz_test(<name> SOURCES ... DEPS ...): one GoogleTest executable registered with CTest,
# run headless on Qt's offscreen platform.
function(rvz_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE rvz_testsupport ${ARG_DEPS})
  # Above the platform, the error routine of the core runs quiet in tests (tests/support).
  if(NOT ARG_DEPS STREQUAL "rvz_platform")
    target_link_libraries(${name} PRIVATE rvz_core_harness)
  endif()
  rvz_apply_options(${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QUICK_BACKEND=software")
endfunction()

# rvz_screen_test(<name> <test program> <gtest filter> <screen> <time limit>): the program's tests
# the filter names on a real X server, run under Xvfb on a screen of that size ("1024x768") when
# xvfb-run is there. Qt falls back to the offscreen platform when no X server can be reached, and
# the tests then skip.
function(rvz_screen_test name program filter screen timeout)
  find_program(XVFB_RUN xvfb-run)
  set(command $<TARGET_FILE:${program}> --gtest_filter=${filter})
  if(XVFB_RUN)
    set(command ${XVFB_RUN} -a -s "-screen 0 ${screen}x24" ${command})
  endif()
  add_test(NAME ${name} COMMAND ${command})
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${timeout}
    ENVIRONMENT "QT_QPA_PLATFORM=xcb\\;offscreen")
endfunction()

# rvz_screenshot_test(<name> <test program> [<screen>]): the program's Screenshot* suites (and the
# suites whose name ends in Screenshot) on a real X server, on a screen of 1024x768 pixels or the
# size given ("1920x1200"), as rvz_screen_test runs them.
function(rvz_screenshot_test name program)
  set(screen 1024x768)
  if(ARGC GREATER 2)
    set(screen ${ARGV2})
  endif()
  rvz_screen_test(${name} ${program} "Screenshot*.*:*Screenshot.*" ${screen} 120)
endfunction()
