/*
 * Copies card images from the one picture CardImages onto a surface, plain, inverted or tinted,
 * with square or rounded corners. SetImageCoords and the BackSource functions give the cell to
 * copy from, and CrdBlt copies through helpers that keep to the columns set by a living
 * CrdBltColumns. For tints it keeps a coloured cell inside CardImages itself; filling that alters
 * the picture's identity, so CardFacesKey relies on a record CrdBlt updates to tell such a fill
 * from a change of the faces.
 */
#include "display/cards/blitter.h"

#include "core/error.h"
#include "core/neighbours.h"
#include "display/cards/card_bitmap.h"
#include "display/cards/card_state.h"
#include "display/cards/glyphs.h"
#include "display/table/table_link.h"
#include "model/cards.h"
#include "platform/color.h"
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

// The columns CrdBlt may write, [first, end) (CrdBltColumns).
std::pair<int, int>& Columns() {
    static std::pair<int, int> columns{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    return columns;
}

// A block copy into CrdBlt's destination, within the columns it may write.
void CopyInColumns(Surface& dest, int x, int y, int w, int h, const Surface& src, int sx, int sy, std::uint32_t r) {
    const auto [first, end] = Columns();
    if (x < first) {
        // With columns from 100, a copy 30 wide at 90 loses 10: it starts at 100, is 20 wide, and
        // the source moves 10 right so the picture stays in place.
        const long long skip = static_cast<long long>(first) - x;
        if (skip >= w) return;
        w -= static_cast<int>(skip);
        sx += static_cast<int>(skip);
        x = first;
    }
    if (x >= end) return;
    if (w > end - x) w = end - x;
    gdi::BitBlt(dest, x, y, w, h, src, sx, sy, r);
}

void PixelInColumns(Surface& dest, int x, int y, Color c) {
    if (x >= Columns().first && x < Columns().second) dest.SetPixel(x, y, c);
}

// The card images' identity as the tint cell last left it, and the identity of their faces then.
struct FacesKey {
    qint64 seen = 0;
    qint64 faces = 0;
};

FacesKey& KnownFaces() {
    static FacesKey key;
    return key;
}

// The tint cell of the card images as last filled: the images' identity right after, the colour
// and the cell.
struct TintCell {
    qint64 images = 0;
    Color colour = 0;
    QRect area;

    bool operator==(const TintCell&) const = default;
};

TintCell& LastTint() {
    static TintCell cell;
    return cell;
}

bool IsFloatCard(const Surface& dest) {
    PictureBox* floatCard = Neighbours().mainWindow->PicFloatCard();
    return floatCard && &floatCard->Dc() == &dest;
}

}  // namespace

void SetImageCoords(int card) {
    try {
        // The result is one shared pair, overwritten by the next call, so it must be used before
        // another card is looked up.
        CardDisplayState& s = CardDisplay();
        const TableLayoutLink& table = TheTableLayoutLink();
        const int value = ValueOf(card);
        const int column = value >= 1 && value <= 8 ? kColumnOfValue[value] : 0;
        const int suit = SuitOf(card);
        const int row = suit == 3 ? 4 : suit == 4 ? 3 : suit;
        // Value 4 is in column 11, so a cardSize of 73 gives 730. A value outside 1 to 8 takes
        // column 0, a position left of the picture.
        s.ImageSourceX = CheckInt16(static_cast<long long>(column - 1) * table.cardSize);
        s.ImageSourceY = CheckInt16(static_cast<long long>(row - 1) * table.cardHeight);
    } catch (...) {
        ReportCurrentError(Where("Carddisp:SetImageCoords", card));
    }
}

int BackSourceX() {
    const int picture = Prefs().CardPicture;
    // Columns count from 0 here: picture 3 takes column 4 and one above 6 takes column 11, next to
    // the tint cell in column 12.
    return CheckInt16(static_cast<long long>(picture > 6 ? 11 : picture + 1) * TheTableLayoutLink().cardSize);
}

int BackSourceY() { return CheckInt16(4LL * TheTableLayoutLink().cardHeight); }

qint64 CardFacesKey() {
    FacesKey& known = KnownFaces();
    const qint64 now = CardDisplay().CardImages.Image().cacheKey();
    // An identity not seen before means the faces changed. If it was 7 and a tint fill made it 8,
    // CrdBlt has set seen to 8 and the answer stays 7.
    if (now != known.seen) known = {now, now};
    return known.faces;
}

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
            // The tint cell keeps its colour until the images are drawn on again.
            TintCell& cell = LastTint();
            const TintCell wanted{images.Image().cacheKey(), ResolveColor(tint), QRect(tintX, tintY, size + 1, height + 1)};
            if (!(wanted == cell)) {
                const qint64 before = wanted.images;
                images.FillRect(wanted.area, tint);
                // Moved on only if the identity before the fill was already known; otherwise a
                // change of the faces not yet noticed would be hidden from CardFacesKey.
                if (KnownFaces().seen == before) KnownFaces().seen = images.Image().cacheKey();
                cell = wanted;
                // The fill itself changed the identity; with the old one kept, the next call would
                // fill again.
                cell.images = images.Image().cacheKey();
            }
            // ANDed over the tint, white areas take its colour and black ones stay black.
            r = rop::SrcAnd;
            tinted = true;
        }
        if (IsFloatCard(dest) || !p.TrueCorners || w != width) {
            if (tinted) CopyInColumns(dest, x, y, w, h, images, tintX, tintY, rop::SrcCopy);
            CopyInColumns(dest, x, y, w, h, images, srcX, srcY, r);
            return;
        }
        // Rounded corners: the corner pixel and its two neighbours on the edges are never written.
        if (tinted) {
            CopyInColumns(dest, x + 1, y + 1, width - 2, 1, images, tintX + 1, tintY + 1, rop::SrcCopy);
            CopyInColumns(dest, x, y + 2, width, height - 4, images, tintX, tintY + 2, rop::SrcCopy);
            // The cell is one colour throughout, so its row 1 serves for this lower row too.
            CopyInColumns(dest, x + 1, y + height - 2, width - 2, 1, images, tintX + 1, tintY + 1, rop::SrcCopy);
        }
        // With a width of 71 the first row fills columns 2 to 68 and the second 1 to 69, whose
        // ends are then made black.
        CopyInColumns(dest, x + 2, y, width - 4, 1, images, srcX + 2, srcY, r);
        CopyInColumns(dest, x + 1, y + 1, width - 2, 1, images, srcX + 1, srcY + 1, r);
        CopyInColumns(dest, x, y + 2, width, height - 4, images, srcX, srcY + 2, r);
        PixelInColumns(dest, x + 1, y + 1, kBlack);
        PixelInColumns(dest, x + width - 2, y + 1, kBlack);
        // For a height of 96, an h of 94 or more is needed to draw the two bottom rows.
        if (h > height - 3) {
            CopyInColumns(dest, x + 1, y + height - 2, width - 2, 1, images, srcX + 1, srcY + height - 2, r);
            CopyInColumns(dest, x + 2, y + height - 1, width - 4, 1, images, srcX + 2, srcY + height - 1, r);
            PixelInColumns(dest, x + 1, y + height - 2, kBlack);
            PixelInColumns(dest, x + width - 2, y + height - 2, kBlack);
        }
    } catch (...) {
        ReportCurrentError(Where("Carddisp:CrdBlt", 0, x, y, w, h, srcX, srcY, rop));
    }
}

// The former limits come back in the destructor, so nested objects must end in reverse order. An
// inner one replaces the outer limits and does not intersect them.
CrdBltColumns::CrdBltColumns(int left, int right) : held_(std::exchange(Columns(), std::pair{left, right})) {}

CrdBltColumns::~CrdBltColumns() { Columns() = held_; }

void TrimCard(Surface& box, int w, int h, Color colour) {
    try {
        for (const QRect edge : {QRect(0, 0, w, 1), QRect(0, h - 1, w, 1), QRect(0, 0, 1, h), QRect(w - 1, 0, 1, h)})
            box.FillRect(edge, kBlack);
        if (!Prefs().TrueCorners) return;
        // Each corner: the corner pixel and its neighbours along the edges, and black inside them.
        const std::array<std::array<int, 4>, 4> corners = {
            {{0, 0, 1, 1}, {w - 1, 0, -1, 1}, {0, h - 1, 1, -1}, {w - 1, h - 1, -1, -1}}};
        // dx and dy point inward: for a width of 71 the top right corner colours (70, 0), (69, 0)
        // and (70, 1) and blackens (69, 1).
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
        // The default is written into Prefs() before MakeCardMap runs, and stays there.
        if (Prefs().CardLang.isEmpty()) Prefs().CardLang = kAngloAmerican;
        MakeCardMap(4);
    } catch (...) {
        ReportCurrentError(Where("Carddisp:SetCardCorners"));
    }
}

}  // namespace rvz
