// What the stock's mouse procedures, still the animation seam's, hand over to the game flow: a
// click on the stock takes its next card. Until they are built the seam calls it through the hook
// UseMouseActions installs, so that the hint's "Do It" reaches the same routine a player does.
#pragma once

namespace rvz {

// Hands the take (DeckToPlayer) to the mouse procedures' seam.
void UseMouseActions();

}  // namespace rvz
