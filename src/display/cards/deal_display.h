// Three steps of a round that are mostly display: the table made ready before a deal, with the
// wait for the start button; the end of the deal, when the stock goes to its home beside the table
// and the pack's bottom card is turned up as the trump card; and the opponent's draw from the
// stock, with the notice of the penultimate stock card.
#pragma once

namespace rvz {

// Before the shuffle of a new deal: unless play starts by itself (AutoStart, an automatic mode, an
// online game, a redeal, or a wait already running) the start button is shown and the set-up waits
// in the event loop, with the input guards cleared, until it is pressed or the program shuts
// down; then the stock pointer, the trick area, the spread step, the play status and the
// highlights are made ready.
void InitializeGame();
// Right after the cards are dealt: the stock to its home and the trump card face up, flown or at
// once.
void ConcludeDeal();
// The opponent takes the top stock card into its hand (in front of its melds on the table). The
// penultimate card is first shown face up and announced; the draw that leaves only the trump
// card in the stock flies the trump card onto it.
void DeckToOpponent();

}  // namespace rvz
