// The Player menu: the list of the other players (one "Switch To" item each, from the scoreboard
// folder), the change of name, the player window, the scoreboard's save and reset, the undo of the
// last action or of the whole turn and the return to an earlier turn; and the change of the
// opponent's skill, which the right-click menu and the toolbar offer. Guarded commands ring the
// bell instead of acting while menu commands are blocked.
#pragma once

#include <QString>

namespace rvz {

// Rebuilds the list of players and the rename item's caption from the scoreboard folder: the
// first twelve scoreboard files whose names a player may have, the current player's hidden.
// Called at start-up and after the player window has changed the player or the list; not when the
// menu opens.
void SetPlayerMenu();
// The Player menu opens: the AutoPlay item's caption (online it starts the AutoLoop), the undo
// items enabled by the selection, the undo stack and the turn files.
void ClickmenuPlayer();
// "Switch To ..." of the list's entry `index` (1 to 12).
void menuplayname_Click(int index);
// "Change &Name": the player window asks for the new name.
void clickmenuchangename();
// "Add/&Remove Player": the player window.
void ClickmenuPlayerChange();
// The opponent's skill chosen in the player window; the banners follow a change.
void clickmenuChangeSkill();
// "&Save Scoreboard": the file written now, and the player told once it is.
void ClickmenuSaveScoreboard();
// "Reset Score&board", always after "Are You Sure?".
void ClickmenuClearScoreboard();
// Undo: depth 0 the whole turn, any other the last action (nothing before the first deal or while
// an automatic mode plays).
void ClickmenuPlayerUndo(int depth);
// "Undo &Previous Turn": the Restart window at the turns of the round.
void ClickmenuReturnTurn();

}  // namespace rvz
