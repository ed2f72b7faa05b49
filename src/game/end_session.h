// The end of a playing session, by the Exit command or at the end of a game the player does not
// follow with another: the scoreboard settled (saved silently, or the player asked), the exit
// confirmed, cancelled or deferred to the next deal ("Exit/Sleep"), the online link and the host
// directory left, the saved game written or deleted, the session's list of finished games
// removed, the goodbye, a normal end recorded, and the program shut down (EndProgram).
#pragma once

namespace rvz {

inline constexpr int kOrdinaryExit = 4;
inline constexpr int kForcedExit = 999;

// Mode 4: an ordinary exit, which may ask; 999: a forced exit without questions that leaves the
// scoreboard unsaved and the saved game as it was. Returns with Core().ProgramFinished clear when the player went back or
// deferred the exit; otherwise the program has been shut down and the caller ends the process
// (after "Terminate" at the end of a game it has been ended already).
void EndSession(int mode);

}  // namespace rvz
