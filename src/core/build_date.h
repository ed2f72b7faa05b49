// The build's own date code: the two-digit year, month and day on which the program was built
// ("Build " in the start-up log, "BuildNumber" in the settings, the error report), from which the
// update advisory counts the program's age. Made by the build (cmake/BuildDate.cmake).
#pragma once

namespace rvz {

const char* BuildText();

}  // namespace rvz
