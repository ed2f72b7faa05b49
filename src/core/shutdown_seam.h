// Seam: the orderly shut-down, until the start-up and shut-down issue builds it. EndProgram
// records that it was called; nothing else happens.
#pragma once

namespace rvz {

// Saves what must be saved, drops the online link, stops the timers and closes the windows.
void EndProgram();
// The calls of EndProgram so far (tests reset it).
int& EndProgramCalls();

}  // namespace rvz
