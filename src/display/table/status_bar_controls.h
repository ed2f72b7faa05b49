// The status bar's controls: the start button's wait, the icon buttons drawn as a group, the
// AutoStep buttons' actions with the automatic play's speed, and the undo state with its button.
#pragma once

namespace rvz {

// Puts the table into the wait for the start button: the start menus off, no turn, the message
// field asking for the press (unless the set-up waits in its own loop), the start button drawn,
// the greeting once per player (greet, while the preferences window is closed and the main window
// shows), and the stock before the round's dealer unless the cut for deal comes first.
void ShowStartButton(bool greet);
// Draws every icon button (0) or the single button of zone which + 3 (1 .. 4); nothing while the
// start button waits. The whole group's ground is filled first and the stock field redrawn after.
void ShowButtons(int which);
// A click on an AutoStep button (zone 1 .. 5; mouse button 1 left, 2 right): run, pause or step,
// stop, slower, faster. The speed moves by 200 ms within 0 .. 2000 (a right click goes to the
// end) and is stored as the player's "AutoPlaySpeed" at every change.
void ProcessAPButton(int zone, int mouseButton);
// Whether the player's last action can be undone; the undo base is saved when it becomes
// possible. The undo button is redrawn unless the peer, the tutorial or an automatic mode plays.
void SetCanUndo(bool value);

}  // namespace rvz
