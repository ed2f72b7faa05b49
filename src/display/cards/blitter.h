// The card blitter: every card shown is copied out of the card bitmap CardImages by CrdBlt, with
// its tints and rounded corners; SetImageCoords finds a card's cell. TrimCard frames a card
// picture; SetCardCorners redraws the aces and court cards in the index notation.
//
// Cells: row 1 clubs, 2 diamonds, 3 hearts, 4 spades, the ace in column 1 and the ranks after it
// (columns counted from 1); row 5, cells counted from 0: the jokers (0, 1), backs 1 to 6 (2 to 7),
// the back in use (11) and the tint cell (12).
#pragma once

#include "platform/color.h"
#include "platform/gdi.h"

#include <QtGlobal>

#include <cstdint>
#include <functional>
#include <utility>

namespace rvz {

// The raster operation that asks CrdBlt for a card tinted with MeldColor (no platform code).
inline constexpr std::uint32_t kTintWithMeldColor = 3;

// ImageSourceX and ImageSourceY := the top-left of the card's cell in CardImages.
void SetImageCoords(int card);
// The top-left of the cell of the back in use: a built-in back b (CardPicture 1..6) in cell b + 1
// of the backs' row, the player's own back (7 and above) in cell 11.
int BackSourceX();
int BackSourceY();

// Copies the w x h block at (srcX, srcY) of CardImages to (x, y) of dest. Operation 3 tints the
// card with MeldColor and NOTSRCCOPY with CardHiliteColor when that is not 0 (white takes the
// colour, black stays); any other operation is used as it is. With TrueCorners a copy of a whole
// card's width leaves each corner's three outer pixels to what lies beneath, except onto
// picFloatCard.
void CrdBlt(gdi::Surface& dest, int x, int y, int w, int h, int srcX, int srcY, std::uint32_t rop);

// While it lives, CrdBlt writes only the columns [left, right) of its destination and leaves the
// others alone: a hand drawn card over card need not copy what the next card covers whole anyway,
// nor columns that show what they showed before.
class CrdBltColumns {
public:
    CrdBltColumns(int left, int right);
    ~CrdBltColumns();
    CrdBltColumns(const CrdBltColumns&) = delete;
    CrdBltColumns& operator=(const CrdBltColumns&) = delete;

private:
    std::pair<int, int> held_;
};

// The identity of the card images' pixels, not counting the cell CrdBlt paints before each tinted
// copy: it changes when anything else draws on the card images.
qint64 CardFacesKey();

// Called with CrdBlt's arguments at each copy, before it is made (tests watch the drawing with it;
// an empty function watches nothing).
using CrdBltWatcher = std::function<void(const gdi::Surface& dest, int x, int y, int w, int h, int srcX, int srcY, std::uint32_t rop)>;
void WatchCrdBlt(CrdBltWatcher watcher);

// A black one-pixel frame round the w x h card at the top left of box, and with TrueCorners the
// corner pixels in the colour.
void TrimCard(gdi::Surface& box, int w, int h, Color colour);

// An empty CardLang becomes the Anglo-American notation; the aces and court cards are drawn again
// with its index characters.
void SetCardCorners();

}  // namespace rvz
