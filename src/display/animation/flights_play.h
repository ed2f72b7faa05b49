// The flights of play: every card that moves between a hand, the trick area and the stock travels
// in the float card. These put the float card onto a card of the table, at the very place where it
// is drawn, so that the caller's flight starts from there; gather the trick piles and fly them to
// the stock; fly a dragged card that was not taken back to its slot; and turn the hand between
// aligned and staggered step by step.
#pragma once

namespace rvz {

// The float card over a slot of the opponent's row (from the area's left edge during the cut),
// face up when asked, while the opponent's cards are shown face up and during the cut, else a
// back; the next turn-over shows the card. Nothing without animation. The third argument is not
// used.
void FloatCardToOpponent(int card, int slot, bool unused, bool faceUp);
// The float card over the place x (pixels of PlayerArea; during the cut a slot) of the player's
// hand, starting the hand slide for a single card; 999 shows the cards of the meld being laid side
// by side. Nothing while the float card is suppressed. The third argument is not used.
void FloatCardToPlayer(int card, double x, bool unused);
// The float card over the player's (10) or the opponent's (any other side) card of the trick,
// carrying its picture. Nothing while the float card is suppressed.
void FloatCardToTrick(int side);
// Gathers both trick piles into one and flies it to the stock's home, which then shows a back;
// the stock is used up. Without animation only the tidying up. Nothing without tricks.
void RemoveTricks();
// Flies the shown float card back to the dragged card's slot in the hand; keepSlot lets the hand
// slide's insertion slot follow on the way rather than jump back at once.
void ReturnFloatCardToPlayer(bool keepSlot);
// Turns the hand to aligned (0) or staggered (100) step by step and leaves it drawn so; the caller
// sets HandStaggered.
void SlideStagger(int target);

}  // namespace rvz
