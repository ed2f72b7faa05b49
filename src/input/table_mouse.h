// The mat by mouse and the right-click menu. A left click on the table picks a card of the pack
// spread for "Doctor Player &Hand", or is the player's knock: a player who has reached the points
// goal while the opponent has not may end the round in the stock phase by clicking the table.
// Before the main window shows its right-click menu, PreparemenuPopup sets the play item for the
// card the right click pointed at and the undo item.
#pragma once

namespace rvz {

// A left release on the mat at (x, y) in its pixels: the spread's pick or its end, the knock, or
// "Wait for your turn." while the program is busy and "Insufficient points to knock." otherwise;
// nothing while an automatic mode plays.
void TableMouseUp(double x, double y);
// card: a card code, whose "Play " item shows with its separator; -1 hides them (the caption
// stays). "Undo" shows exactly while the player can undo.
void PreparemenuPopup(int card);

}  // namespace rvz
