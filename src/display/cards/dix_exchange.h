// The turned-up trump card taken into the hand for the dix. The meld check has already swapped the
// two (the dix lies on the stock, the trump card in the dix's hand slot, FirstSelectedSlot) and
// the meld is scored; when dixes need not be melded the trump card is not laid on the table but
// takes its place in the hand: sorted in (or where the player points while the hand is kept in
// the player's order), tinted as a card just taken, sliding in while the float card flies.
#pragma once

namespace rvz {

void MoveExchangeToHand();

}  // namespace rvz
