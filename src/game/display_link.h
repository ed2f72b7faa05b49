// What the display asks of the layers above it (display/neighbours.h), answered by the game flow
// and the subsystems below it: the drop of the highlighted cards, the end of the round after the
// player's knock, the send of the player's actions, the play status shown again before a deal and
// the end-of-round window as the pause of the review of the tricks (the game flow), the player's
// best meld now and the meld field's search (the meld rules and the computer player), the undo
// snapshot of the move and whether turn files are written (the saved games).
#pragma once

namespace rvz {

// Hands the card display these neighbours (start-up; the tests after installing their doubles).
void UseDisplayNeighbours();

}  // namespace rvz
