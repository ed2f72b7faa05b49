// The card canvas on which one card at a time is composed, and the pieces the card drawing
// stands on: the transparent copy out of the design bitmap, the blank card, the copy turned by
// 180 degrees and the drawing of a card back.
#pragma once

#include "platform/color.h"
#include "platform/gdi.h"

namespace rvz {

// Copies the w x h block at (xSrc, ySrc) of src to (x, y) of dest except the pixels of exactly
// the colour transColor, through a monochrome mask (seven block copies). The mask and the work
// image are made once and reused; src's background colour is put back afterwards.
void TransBlt(gdi::Surface& dest, int x, int y, int w, int h, gdi::Surface& src, int xSrc, int ySrc, Color transColor);
// Makes the transparent copy's mask and work image (the first copy does it).
void CreateDCs(const gdi::Surface& dc, int w, int h);

// Copies the w x h block at (sx, sy) of src turned by 180 degrees onto the block whose top-left
// is (dx, dy): source pixel (sx + a, sy + b) lands on (dx + w - 1 - a, dy + h - 1 - b). src may
// be dst (the block is read whole first).
void TurnedCopy(gdi::Surface& dst, int dx, int dy, int w, int h, const gdi::Surface& src, int sx, int sy);

// The card canvas made a blank card of the design's cell size: white with a black one-pixel
// outline.
void BlankCard();

// Draws back 1 to 6 of the design into the card canvas: a blank card with the back's cell, without
// its edge, inside the outline.
void DrawCardBack(int back);

}  // namespace rvz
