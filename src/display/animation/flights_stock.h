// The flights between the stock and the rest of the table: the fan of backs that grows out of the
// stock before each dealt packet, the card lifted off the stock, the collection of every card on
// the table back into the stock before a new deal, the slide of the whole stock, and the exchange
// of the dix with the turned-up card.
#pragma once

namespace rvz {

// Fans a packet of backs out of the stock (2 and 3, and 4 for a deal of 16); the float card stays
// over the stock with the last fan for the caller to fly.
void FloatCardToDeal();
// The float card over the stock showing its next card (face up) or a back, the stock box updated
// for the card that leaves it; while the opponent is to deal (PlayStatus 1) one back for a while.
void FloatCardToDeck(bool faceUp, bool singleCard);
// Flies every card on the table back into the stock, which ends as a full stock shown as a back.
// Right after an automatic mode it only takes back that mode's skip.
void ReturnCardsToStock();
// Slides the stock box to (x, y). Nothing while the float card is suppressed or it is there.
void SlideDeckBox(double x, double y);
// With the dix beside the stock in the float card: the dix takes the turned-up card's place, and
// the old trump card is left in the float card at the parking place. Nothing without animation.
void SwitchDix(int card);

}  // namespace rvz
