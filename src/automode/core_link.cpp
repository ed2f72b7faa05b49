/*
 * Passes the core's questions and requests on to the automatic modes and the saved games. It keeps
 * no state of its own: the flags are read from AutoState() at each call, so the core sees a change
 * at once. TutorialMode is the one answer made from two flags.
 */
#include "automode/core_link.h"

#include "automode/autoplay.h"
#include "automode/state.h"
#include "model/auto_state.h"
#include "saved/backups.h"
#include "saved/turn_files.h"
#include "saved/undo_snapshots.h"

namespace rvz {

bool AutoModesForCore::AutoActive() const { return AutoState().AutoActive; }
bool AutoModesForCore::AutoFullSpeed() const { return AutoState().AutoFullSpeed; }
bool AutoModesForCore::AutoNoPause() const { return AutoState().AutoNoPause; }
bool AutoModesForCore::AutoPlayMode() const { return AutoState().AutoPlayMode; }
bool AutoModesForCore::AutoSessionOn() const { return AutoState().AutoSessionOn; }
// A box the player asked for to look at is shown as outside the tutorial.
bool AutoModesForCore::TutorialMode() const { return AutoState().TutorialMode && !Autoplay().PlayerLooks; }
int AutoModesForCore::TutorialNarration() const { return AutoState().TutorialNarration; }
bool AutoModesForCore::TutorialSkipping() const { return AutoState().TutorialSkipping; }
void AutoModesForCore::SetTutorialSkipping(bool on) { AutoState().TutorialSkipping = on; }
// The rvz:: prefix is needed here and below: without it the name would find the member function
// itself, which would call itself without end.
void AutoModesForCore::WriteBackup(int kind) { rvz::WriteBackup(kind); }
void AutoModesForCore::AddTurnFilesToDiag() { rvz::AddTurnFilesToDiag(); }
void AutoModesForCore::SizeUndoStack(int top) { rvz::SizeUndoStack(top); }
int AutoModesForCore::ReadBackup(int kind) { return rvz::ReadBackup(kind); }
bool AutoModesForCore::SavingTurns() const { return rvz::SavingTurns(); }
void AutoModesForCore::RestorePlayerName() { rvz::RestorePlayerName(); }
void AutoModesForCore::PlayersGameBack() { rvz::PlayersGameBack(); }

AutoModesForCore& TheAutoModesForCore() {
    // Built at the first call and kept until the program ends, so a pointer to it can be stored.
    static AutoModesForCore link;
    return link;
}

}  // namespace rvz
