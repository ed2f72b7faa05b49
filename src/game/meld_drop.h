// What the drop of the highlighted cards on the table does to the game: the meld check, the
// incomplete meld (the pending meld group), the meld's registration and the move of the cards
// into their group. The card display's drop (ShiftPlayerCards) takes the undo step and draws the
// move around it; it reaches this through display/neighbours.h (game/display_link.h).
//
// The cards, with the incomplete meld laid earlier in the turn, either form a whole meld, which is
// scored and goes into the incomplete meld's group (whose type becomes the meld's) or into a new
// group; or they can still grow into one and go the same way into a group of type 0, whose number
// PlayerMeldGroupCount keeps until the meld is whole; or they are refused with the check's
// message. Every card laid, from the hand or from an earlier group, moves behind the last slot, so
// that it lies in the group of the last meld it joined; an emptied group vanishes, and the hand
// and the groups are laid out at rest again.
#pragma once

#include "display/neighbours.h"

namespace rvz {

// Lays the highlighted cards. `leadSlot` is the slot of the card that leads the meld (past the
// hand when nothing is highlighted): a new meld must lead with a hand card unless "No Hand
// Requirement". A refusal is shown here, with a dragged card flown back.
MeldDrop DropHighlightedCards(int leadSlot);

}  // namespace rvz
