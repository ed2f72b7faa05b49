// "Doctor Player &Hand": the whole pack spread face up over the table, the player's cards tinted
// grey; a card of the hand selected and then a card of the spread clicked change places wherever
// the clicked card lies (the pack, the stock, the opponent's hand, the played cards). The mode
// lasts until a click on the table while no hand card is selected; the menus are disabled
// meanwhile. The mouse handlers call these routines.
#pragma once

namespace rvz {

// `show` draws the spread; with first = 1 it also starts the mode (4 only redraws). `show` false
// ends the mode: the mat, the trick area, the table's enabled state and the menus as they were.
// Nothing while an online game runs (the peer's copy of the pack would differ).
void ShowCardsOnTable(bool show, int first);
// A click at (x, y) of the table while a hand card is selected: the clicked card (a point beyond
// the last column or row picks the last card) and the selected card change places, unless the
// player holds the clicked card; the hand, the spread and the trump card are redrawn.
void SelectedCardOnTable(int x, int y);

}  // namespace rvz
