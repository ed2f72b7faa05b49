#include "display/cards/blitter.h"

#include "core/error.h"
#include "core/neighbours.h"
#include "display/cards/card_bitmap.h"
#include "display/cards/card_state.h"
#include "display/cards/glyphs.h"
#include "display/table/table_link.h"
#include "model/cards.h"
#include "platform/picturebox.h"
#include "prefs/state.h"

#include <array>
#include <limits>
#include <utility>

namespace rvz {

namespace {

using gdi::Surface;
namespace rop = gdi::rop;

// The column of a card value (seven .. ace as ValueOf numbers them).
constexpr int kColumnOfValue[] = {0, 7, 8, 9, 11, 12, 13, 10, 1};

CrdBltWatcher& Watcher() {
    static CrdBltWatcher watcher;
    return watcher;
}

// The column from which CrdBlt leaves its destination alone (CrdBltRightClip).
int& ClipRight() {
    static int right = std::numeric_limits<int>::max();
    return right;
}

// A block copy into CrdBlt's destination, without the columns from ClipRight on.
void CopyLeftOfClip(Surface& dest, int x, int y, int w, int h, const Surface& src, int sx, int sy, std::uint32_t r) {
    const int right = ClipRight();
    if (x >= right) return;
    if (w > right - x) w = right - x;
    gdi::BitBlt(dest, x, y, w, h, src, sx, sy, r);
}

void PixelLeftOfClip(Surface& dest, int x, int y, Color c) {
    if (x < ClipRight()) dest.SetPixel(x, y, c);
}

bool IsFloatCard(const Surface& dest) {
    PictureBox* floatCard = Neighbours().mainWindow->PicFloatCard();
    return floatCard && &floatCard->Dc() == &dest;
}

}  // namespace

void SetImageCoords(int card) {
    try {
        CardDisplayState& s = CardDisplay();
        const TableLayoutLink& table = TheTableLayoutLink();
        const int value = ValueOf(card);
        const int column = value >= 1 && value <= 8 ? kColumnOfValue[value] : 0;
        const int suit = SuitOf(card);
        const int row = suit == 3 ? 4 : suit == 4 ? 3 : suit;
        s.ImageSourceX = CheckInt16(static_cast<long long>(column - 1) * table.cardSize);
        s.ImageSourceY = CheckInt16(static_cast<long long>(row - 1) * table.cardHeight);
    } catch (...) {
        ReportCurrentError(Where("Carddisp:SetImageCoords", card));
    }
}

int BackSourceX() {
    const int picture = Prefs().CardPicture;
    return CheckInt16(static_cast<long long>(picture > 6 ? 11 : picture + 1) * TheTableLayoutLink().cardSize);
}

int BackSourceY() { return CheckInt16(4LL * TheTableLayoutLink().cardHeight); }

void WatchCrdBlt(CrdBltWatcher watcher) { Watcher() = std::move(watcher); }

void CrdBlt(Surface& dest, int x, int y, int w, int h, int srcX, int srcY, std::uint32_t rop) {
    try {
        if (Watcher()) Watcher()(dest, x, y, w, h, srcX, srcY, rop);
        Surface& images = CardDisplay().CardImages;
        const TableLayoutLink& table = TheTableLayoutLink();
        const PrefsState& p = Prefs();
        const int size = table.cardSize, width = table.cardWidth, height = table.cardHeight;
        const int tintX = 12 * size, tintY = 4 * height;
        std::uint32_t r = rop;
        bool tinted = false;
        if (rop == kTintWithMeldColor || (rop == rop::NotSrcCopy && p.CardHiliteColor != 0)) {
            const Color tint = static_cast<Color>(rop == kTintWithMeldColor ? p.MeldColor : p.CardHiliteColor);
            images.FillRect(QRect(tintX, tintY, size + 1, height + 1), tint);
            r = rop::SrcAnd;
            tinted = true;
        }
        if (IsFloatCard(dest) || !p.TrueCorners || w != width) {
            if (tinted) CopyLeftOfClip(dest, x, y, w, h, images, tintX, tintY, rop::SrcCopy);
            CopyLeftOfClip(dest, x, y, w, h, images, srcX, srcY, r);
            return;
        }
        // Rounded corners: the corner pixel and its two neighbours on the edges are never written.
        if (tinted) {
            CopyLeftOfClip(dest, x + 1, y + 1, width - 2, 1, images, tintX + 1, tintY + 1, rop::SrcCopy);
            CopyLeftOfClip(dest, x, y + 2, width, height - 4, images, tintX, tintY + 2, rop::SrcCopy);
            CopyLeftOfClip(dest, x + 1, y + height - 2, width - 2, 1, images, tintX + 1, tintY + 1, rop::SrcCopy);
        }
        CopyLeftOfClip(dest, x + 2, y, width - 4, 1, images, srcX + 2, srcY, r);
        CopyLeftOfClip(dest, x + 1, y + 1, width - 2, 1, images, srcX + 1, srcY + 1, r);
        CopyLeftOfClip(dest, x, y + 2, width, height - 4, images, srcX, srcY + 2, r);
        PixelLeftOfClip(dest, x + 1, y + 1, kBlack);
        PixelLeftOfClip(dest, x + width - 2, y + 1, kBlack);
        if (h > height - 3) {
            CopyLeftOfClip(dest, x + 1, y + height - 2, width - 2, 1, images, srcX + 1, srcY + height - 2, r);
            CopyLeftOfClip(dest, x + 2, y + height - 1, width - 4, 1, images, srcX + 2, srcY + height - 1, r);
            PixelLeftOfClip(dest, x + 1, y + height - 2, kBlack);
            PixelLeftOfClip(dest, x + width - 2, y + height - 2, kBlack);
        }
    } catch (...) {
        ReportCurrentError(Where("Carddisp:CrdBlt", 0, x, y, w, h, srcX, srcY, rop));
    }
}

CrdBltRightClip::CrdBltRightClip(int right) : held_(std::exchange(ClipRight(), right)) {}

CrdBltRightClip::~CrdBltRightClip() { ClipRight() = held_; }

void TrimCard(Surface& box, int w, int h, Color colour) {
    try {
        for (const QRect edge : {QRect(0, 0, w, 1), QRect(0, h - 1, w, 1), QRect(0, 0, 1, h), QRect(w - 1, 0, 1, h)})
            box.FillRect(edge, kBlack);
        if (!Prefs().TrueCorners) return;
        // Each corner: the corner pixel and its neighbours along the edges, and black inside them.
        const std::array<std::array<int, 4>, 4> corners = {
            {{0, 0, 1, 1}, {w - 1, 0, -1, 1}, {0, h - 1, 1, -1}, {w - 1, h - 1, -1, -1}}};
        for (const auto& [cx, cy, dx, dy] : corners) {
            box.SetPixel(cx, cy, colour);
            box.SetPixel(cx + dx, cy, colour);
            box.SetPixel(cx, cy + dy, colour);
            box.SetPixel(cx + dx, cy + dy, kBlack);
        }
    } catch (...) {
        ReportCurrentError(Where("Carddisp:TrimCard", 0, w, h, colour));
    }
}

void SetCardCorners() {
    try {
        if (Prefs().CardLang.isEmpty()) Prefs().CardLang = kAngloAmerican;
        MakeCardMap(4);
    } catch (...) {
        ReportCurrentError(Where("Carddisp:SetCardCorners"));
    }
}

}  // namespace rvz
