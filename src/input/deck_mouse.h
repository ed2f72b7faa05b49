// The stock by mouse: the press that turns the top card face up where it lies, the drag of that
// card toward the hand (the hand opening under it), and the release that takes it, into the place
// it was dropped on or where the take puts it by itself. MouseOnDeck is the take itself, with the
// rule messages that refuse it; the hint and voice commands call it with made-up arguments too.
//
// Positions are pixels of the stock box (DeckBox). Rule refusals are messages, not errors; an
// error is reported under "Mouseact:" and the procedure's name, and a press's turn-over or a drag
// step cut short by it leaves neither MouseDownRejected nor CardDragging set.
#pragma once

namespace rvz {

void DeckMouseDown(int button, int shift, int x, int y);
void DeckMouseMove(int button, int shift, int x, int y);
void DeckMouseUp(int button, int shift, int x, int y);
// The take: refused with "Wait for your turn." between rounds on the opponent's turn, "Play a
// card." while the player is to play, "Deselect cards before taking." with cards selected, "No more
// cards." once the stock is gone; else DeckToPlayer, the card taken drawn highlighted unless the
// preferences or an automatic session say no.
void MouseOnDeck(double button, double x, double y);

}  // namespace rvz
