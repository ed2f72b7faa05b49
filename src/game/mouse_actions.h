// What the mouse input on the table hands over to the game flow: a click on a card of the hand
// selects it (or clears its selection), a card released over the trick area is played, a click on
// the stock takes its next card. The mouse procedures lie below the game flow; until they are
// built their seam calls these through the hooks UseMouseActions installs, so that the hint's
// "Do It" (and anything else that drives the mouse procedures) reaches the same routines a player
// does.
#pragma once

namespace rvz {

// Hands the selection (PlayerHilite), the play (PlayerDiscard) and the take (DeckToPlayer) to the
// mouse procedures' seam.
void UseMouseActions();

}  // namespace rvz
