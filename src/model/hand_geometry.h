// The card display's state that other layers read: the geometry of both hands on the table (the
// step between neighbouring slots, the steps one whole card spans, the drawn row's left edge and
// width), the vertical offsets of the player's staggered hand, the spread of the played cards, and
// how the hands are shown (sorted, staggered, melds tinted). The card display writes it before it
// draws a hand; the sort reads the gap before the first meld group from it, the mouse, the flights
// and the hint map pointer positions to slots with it (slot i of the player's row begins at
// PlayerHandLeft + PlayerCardStep x (i - 1)). One instance, reached through HandGeometry();
// ResetHandGeometry() gives a fresh one (tests).
#pragma once

#include "platform/basic.h"

namespace rvz {

struct CardDisplayGeometry {
    // Slices per card before any fitting (4, or 2 for the wider spread) and the card step they give.
    int BaseSlices = 4;
    int SliceWidth = 18;
    // The player's row within PlayerArea: the step between slots, the steps one whole card spans
    // (also the gap before the first meld group), the row's width and its left edge.
    int PlayerCardStep = 17;
    int PlayerSlices = 4;
    int PlayerHandWidth = 0;
    int PlayerHandLeft = 0;
    // The opponent's row within OpponentArea, likewise.
    int OpponentCardPitch = 17;
    int OpponentMeldGap = 4;
    int OpponentHandWidth = 0;
    int OpponentHandLeft = 0;
    // How far below the top of PlayerArea a card of each suit lies while the hand is staggered,
    // by suit - 1: clubs, diamonds, spades, hearts.
    VbArray<int, 0, 3> PlayerSuitStagger{};
    // The x distance between the played cards spread in the trick area.
    int SpreadStep = 0;
    // The player's hand is kept sorted; it is shown staggered by suit now; melded cards are tinted.
    bool PlayerSortActive = false;
    bool HandStaggered = false;
    bool MeldsColored = false;
};

CardDisplayGeometry& HandGeometry();
void ResetHandGeometry();

}  // namespace rvz
