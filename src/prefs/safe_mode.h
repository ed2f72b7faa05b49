// Safe mode: offered at start-up when the previous run did not end normally ("LastExitOK" other
// than -1). Safe mode switches the picture effects, sound, music, speech, voice commands and the
// toolbar off and takes the default window and card size; the preferences from the last normal
// exit wait in the "-PreSafe" section to be restored.
#pragma once

namespace rvz {

// Asks after an abnormal end whether to quit, start in safe mode or start normally, and records
// "LastExitOK" = 0 for this run. A copy that does not hold the single-instance lock (it could not
// be taken, or a developer's second copy) cannot tell an abnormal end from a copy still running,
// and asks nothing. False when the user chose to quit: the caller ends the program
// at once, writing nothing.
bool CheckSafeMode();

}  // namespace rvz
