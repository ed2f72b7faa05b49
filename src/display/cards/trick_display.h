// The trick area (DiscardArea): at its right-hand end the trick being played, the opponent's card
// above the player's; at its left the tricks won in the current phase as two face-down piles, the
// opponent's above the player's, whose top card moves 2 pixels right with every trick of the
// phase, whoever won it. A completed trick is gathered onto its winner's pile; the review spreads
// the won tricks of the phase face up in their winners' rows until it ends.
#pragma once

namespace rvz {

// Places of the current trick: 1 the opponent's card (top), 2 the player's (bottom).
inline constexpr int kOpponentTrickPosition = 1;
inline constexpr int kPlayerTrickPosition = 2;
// The piles of PutImageTrick: 1 the opponent's, any other value the player's.
inline constexpr int kOpponentPile = 1;
inline constexpr int kPlayerPile = 2;
// ShowTricks: 1 the review spread, 4 (or any other) the piles.
inline constexpr int kTrickSpread = 1;
inline constexpr int kTrickPiles = 4;

// The card face at a place of the current trick, highlighted while DiscardHilites of the place is
// set; the area is not refreshed.
void PutImageDiscard(int position, int card);
// The card last played (PlayedCards(PlayedCount)) at a place of the current trick, shown.
void AddToDiscardDisplay(int position);
// The top card of a pile as the k-th trick of the phase (from 0). A new trick also records its
// winner and, with animation, gathers the trick (its winning card in the float card) onto the pile.
void PutImageTrick(int pile, int k, bool newTrick);
// Card i of the review spread: PlayedCards(index), in its trick's winner's row.
void PutImageTrickSpread(int i, int index);
// Redraws the trick area: mode 1 the review spread, any other mode the piles.
void ShowTricks(int mode);
// The review of the tricks: 1 starts it, 2 ends it, 0 does both around the end-of-round window
// shown as its pause.
void ClickmenuReviewTricks(int mode);
// Has no effect: the trick area is redrawn by ShowTricks.
void ShowDiscard();

}  // namespace rvz
