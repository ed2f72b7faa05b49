// The deal of a round from the pack in Deck: both hands reset and dealt in packets, alternately
// to the player and the opponent, and the trump card turned up.
#pragma once

#include <QString>

namespace rvz {

// Deals GetDealSize() cards to each hand from StockPointer on. Returns early, with the hands
// partly dealt and DealingNow still set, when an AutoPlay or tutorial session is being finished.
void DealCards();

// The text of the score entry for a dix turned up as the trump card.
QString DixDealtText();

}  // namespace rvz
