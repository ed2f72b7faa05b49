// The end of the process "at once": what the error routine and the shut-down use after their last
// step. Tests put a recorder in its place, since their process must go on.
#pragma once

#include <functional>

namespace rvz {

// Writes the settings a batch still holds, lets the single-instance lock go, flushes the standard
// streams and ends the process with the code, running nothing else (no further events, no
// destructors). Under a test's hook it records and returns.
void EndProcess(int code);

// Installs a replacement (nullptr restores the real end).
void SetProcessEnder(std::function<void(int)> ender);

}  // namespace rvz
