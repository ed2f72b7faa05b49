// The cut for deal at the start of an offline game: both sides cut a card from a throw-away pack,
// the higher value deals and the other side leads the game's first round; equal values cut again.
#pragma once

namespace rvz {

// Runs the cut on the throw-away pack just shuffled, waiting for the player's cut on the status
// bar's action button; then shuffles the round's pack (from the game's seed, which the cut's packs
// leave alone). Sets GameLeader and DealerByCut. Answers no when the set-up must stop: a shuffle
// failed, or the program is shutting down while the cut waits.
bool CutForDeal();

// The cut cards: each flies face up from the stock to its place beside it, and back.
void OpponentCutStock(int position);
void PlayerCutStock(int position);
void OpponentCutReturn(int card);
void PlayerCutReturn(int card);

// Moves the pointer off the status bar's action button (the cut's, the start button's) while the
// button's action is carried out.
void MovePointerOffButton();

}  // namespace rvz
