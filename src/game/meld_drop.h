// What the drop of the highlighted cards on the table does to the game: the meld check, the
// incomplete meld (the pending meld group), the meld's registration and the move of the cards
// into their group. The card display's drop (ShiftPlayerCards) draws it; until the card display
// is built its seam calls this through the hook UseMeldDrop installs.
//
// The cards, with the incomplete meld laid earlier in the turn, either form a whole meld, which is
// scored and goes into the incomplete meld's group (whose type becomes the meld's) or into a new
// group; or they can still grow into one and go the same way into a group of type 0, whose number
// PlayerMeldGroupCount keeps until the meld is whole; or they are refused with the check's
// message. Every card laid, from the hand or from an earlier group, moves behind the last slot, so
// that it lies in the group of the last meld it joined; an emptied group vanishes at the sort.
#pragma once

namespace rvz {

// Lays the highlighted cards; yes when they went onto the table (or, for an exchanged dix that is
// not melded, when the exchange was made).
bool DropHighlightedCards();
// Hands DropHighlightedCards to the card display's seam as its drop.
void UseMeldDrop();

}  // namespace rvz
