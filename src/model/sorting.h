// Keeps both sides' card arrays in their shape at rest: the hand first in sort order without
// empty slots, then a gap, then the meld groups two empty slots apart, nothing empty at the end.
#pragma once

namespace rvz {

// Sorts the player's hand part and lays the meld groups out again. Mode 1 sorts by the sort in
// force and clears DraggedCardSlot; mode 4 (and HandUnsorted) keeps the player's own order.
// Highlights and the card just taken move with their cards.
void SortPlayer(int mode);
// The same for the opponent's cards, always by the sort in force.
void SortOpponent();
// Orders the cards of the side's last meld group by suit, then sort value.
void SortLastPlayerMeld();
void SortLastOppMeld();
// Exchanges the two sides' cards and counts (not their meld groups).
void SwapCards();
// The number of the player's meld groups on the table.
int PlayerMeldCount();

}  // namespace rvz
