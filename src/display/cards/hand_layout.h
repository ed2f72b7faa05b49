// The fit of both hands before they are drawn: the card step between neighbouring slots, the steps
// one whole card spans, the drawn row's width and its left edge within PlayerArea or OpponentArea;
// the vertical offsets of the player's staggered hand; the status bar's sort switch. The values
// are the card display's shared state (model/hand_geometry.h).
#pragma once

#include "model/hand_geometry.h"

namespace rvz {

// BaseSlices (4, or 2 with DoubleSpread), SliceWidth (the card size over them), PlayerSlices, and
// SpreadStep while it is 0.
void SetSlices();
// The coarse fit: the step and slices that fit `count` cards of a side (5 the opponent, any other
// the player) into its area; what is passed in is not used. Never divides by zero and never takes
// the step below 1, for no cards or an area narrower than a card too.
void SetHorizontalOffset(int side, int count, int& step, int& slices);
// Fits the player's row leaving a reserve at its right (half a card, one step while a meld group
// is built) and places it: centred, or kept where it is unless it would pass the right edge. Mode 1
// also repaints the strip of the row.
void AdjustPlayerDisplay(int mode, bool centre);
// Fits the opponent's row, always centred; mode 1 also clears OpponentArea.
void AdjustOpponentDisplay(int mode);
// In the stock phase, the row's width loses one step for each empty slot at the hand's end.
void AdjustPlayerWidth();
// The suits' offsets of the staggered hand at a percentage (0 aligned, 100 fully staggered):
// clubs three units, diamonds two, spades one, hearts none.
void SetPlayerStagger(double percent);
// How far the lowest suit group of the player's hand lies below its row while the hand is shown
// staggered (fully: three units); 0 while it is aligned. The player's band is that much taller.
int StaggerDrop();
// The stagger's unit at the card's height (17 percent of it), before any limit of the table's.
int FullStaggerUnit();
// The status bar's sort button toggled HandUnsorted: the hand is sorted and drawn again unless it
// is now kept in the player's order.
void SetPlayerSort();

// The x within PlayerArea of the left edge of a slot of the player's row.
inline int PlayerSlotX(int slot) {
    const CardDisplayGeometry& g = HandGeometry();
    return g.PlayerHandLeft + g.PlayerCardStep * (slot - 1);
}
// The x within PlayerArea of the player's slot holding this card number; 0 when the player does
// not hold it.
int GetPlayerX(int card);

}  // namespace rvz
