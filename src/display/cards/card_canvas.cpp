/*
 * Composes a single card on Picture1 from pieces of the design bitmap Picture2. The transparent
 * copy works through two scratch surfaces kept in the shared state, which are made on first use
 * and only grow afterwards.
 */
#include "display/cards/card_canvas.h"

#include "core/error.h"
#include "display/cards/card_state.h"

#include <algorithm>

namespace rvz {

namespace {

using gdi::Surface;

// Grows a scratch surface to hold a w x h block (never shrinks it).
void EnsureSize(Surface& scratch, int w, int h) {
    // Each side grows on its own: a 50 x 80 scratch asked for 60 x 20 becomes 60 x 80.
    if (scratch.Width() < w || scratch.Height() < h)
        scratch.Resize(std::max(scratch.Width(), w), std::max(scratch.Height(), h), kBlack);
}

}  // namespace

void CreateDCs(const Surface& dc, int w, int h) {
    try {
        CardDisplayState& s = CardDisplay();
        // At least one pixel each way, because the first TransBlt calls this before it has turned
        // away empty blocks.
        s.MaskDC = Surface::Monochrome(std::max(w, 1), std::max(h, 1));
        s.ImageDC = Surface::CompatibleWith(dc, std::max(w, 1), std::max(h, 1));
        s.TransDCsReady = true;
    } catch (...) {
        ReportCurrentError(Where("Cardmake:CreateDCs", 0, w, h));
    }
}

void TransBlt(Surface& dest, int x, int y, int w, int h, Surface& src, int xSrc, int ySrc, Color transColor) {
    try {
        CardDisplayState& s = CardDisplay();
        if (!s.TransDCsReady) CreateDCs(dest, w, h);
        if (w <= 0 || h <= 0) return;
        EnsureSize(s.MaskDC, w, h);
        EnsureSize(s.ImageDC, w, h);
        // The mask: white where the source has the transparent colour.
        const Color oldBk = src.SetBkColor(transColor);
        // Copying colour to monochrome turns pixels of the source's background colour white and
        // the rest black, hence the colour set just before.
        gdi::BitBlt(s.MaskDC, 0, 0, w, h, src, xSrc, ySrc, gdi::rop::SrcCopy);
        src.SetBkColor(oldBk);
        // White over the opaque places of the destination.
        s.ImageDC.SetBkColor(kWhite);
        // A monochrome source takes its colours from these two, so the mask arrives in black and
        // white.
        s.ImageDC.SetTextColor(kBlack);
        gdi::BitBlt(s.ImageDC, 0, 0, w, h, s.MaskDC, 0, 0, gdi::rop::SrcCopy);
        // MergePaint ORs the inverted source in: black mask places turn white, white ones keep the
        // destination.
        gdi::BitBlt(dest, x, y, w, h, s.ImageDC, 0, 0, gdi::rop::MergePaint);
        // The source with white at the transparent places, laid on with AND.
        gdi::BitBlt(s.MaskDC, 0, 0, w, h, s.MaskDC, 0, 0, gdi::rop::NotSrcCopy);
        gdi::BitBlt(s.ImageDC, 0, 0, w, h, src, xSrc, ySrc, gdi::rop::SrcCopy);
        // The mask is now inverted, so this whitens the transparent places and keeps the opaque
        // pixels.
        gdi::BitBlt(s.ImageDC, 0, 0, w, h, s.MaskDC, 0, 0, gdi::rop::MergePaint);
        // AND with white changes nothing: the destination survives at transparent places, and the
        // source replaces the white elsewhere.
        gdi::BitBlt(dest, x, y, w, h, s.ImageDC, 0, 0, gdi::rop::SrcAnd);
    } catch (...) {
        ReportCurrentError(Where("Cardmake:TransBlt", 0, x, y, w, h, 0, xSrc, ySrc, transColor));
    }
}

void TurnedCopy(Surface& dst, int dx, int dy, int w, int h, const Surface& src, int sx, int sy) {
    if (w <= 0 || h <= 0) return;
    // Negative extents mirror both axes, which makes the half turn. With dx = 5 and w = 10, source
    // column 0 lands on column 14.
    gdi::StretchBlt(dst, dx + w, dy + h, -w, -h, src, sx, sy, w, h, gdi::rop::SrcCopy);
}

void BlankCard() {
    CardDisplayState& s = CardDisplay();
    const int w = s.CardLayout.DesignCellWidth, h = s.CardLayout.DesignCellHeight;
    // A new surface replaces the canvas, so whatever was composed before is gone; call this first.
    s.Picture1 = Surface(w, h, kWhite);
    s.Picture1.FillRect(QRect(0, 0, w, 1), kBlack);
    s.Picture1.FillRect(QRect(0, h - 1, w, 1), kBlack);
    s.Picture1.FillRect(QRect(0, 0, 1, h), kBlack);
    s.Picture1.FillRect(QRect(w - 1, 0, 1, h), kBlack);
}

void DrawCardBack(int back) {
    try {
        CardDisplayState& s = CardDisplay();
        const int w = s.CardLayout.DesignCellWidth, h = s.CardLayout.DesignCellHeight;
        BlankCard();
        // Back 2 is at column 3 of row 4, back 3 at column 0 of row 5: the cells ApplyAltCardbacks
        // reads too.
        const int column = back <= 2 ? back + 1 : back - 3;
        const int row = back <= 2 ? 4 : 5;
        // One pixel is left out on every side, so the black outline stays.
        gdi::BitBlt(s.Picture1, 1, 1, w - 2, h - 2, s.Picture2, column * w + 1, row * h + 1, gdi::rop::SrcCopy);
    } catch (...) {
        ReportCurrentError(Where("Cardmake:DrawCardBack", back));
    }
}

}  // namespace rvz
