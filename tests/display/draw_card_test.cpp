/*
 * Draws cards from a test design in which picture cells and glyphs have colours of their own, so
 * the colour of a canvas pixel tells which piece was copied there. A test first has the layout
 * read, then draws, then probes pixels; the canvas is shared, and each drawing replaces the one
 * before. Transparent copying and the arithmetic of the pip places are also checked directly,
 * without a card.
 */
#include "card_fixture.h"

#include "core/error_report.h"
#include "display/cards/card_canvas.h"
#include "display/cards/draw_card.h"
#include "display/cards/layout_file.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

using gdi::Surface;

// Width and height of the card and the side of a square glyph at size class 1. The expected places
// below are worked out from these, as in W - kIx - G = 57 - 2 - 13 = 42.
constexpr int W = 57, H = 77, G = 13;
// Corner block 15 x 30: indices at x 2, the rank at y 2, the suit symbol at y 16.
constexpr int kIx = 2, kNumY = 2, kSuitY = 16, kCornerHeight = 30;

class DrawCardTest : public CardTest {
protected:
    // The extra lines come after the common ones, and a key given twice takes its later value: a
    // test can pass "CardIndNumY = 20" although 2 stands above it.
    void Use(const QStringList& more = {}) {
        UseDesign(1, QStringList{QStringLiteral("CornerWidth = 15"), QStringLiteral("CornerHeight = 30"),
                                 QStringLiteral("CardIndNumY = 2"), QStringLiteral("CardIndSuitY = 16"),
                                 QStringLiteral("PipSuitX = 15"), QStringLiteral("PipSuitY = 14"),
                                 QStringLiteral("PicSuitX = 14"), QStringLiteral("PicSuitY = 12")} +
                         more);
    }
    // The glyph colour whose block (G high) starts at (x, y) of the canvas: its corners, and not
    // the pixel above it.
    static void ExpectGlyphAt(int x, int y, Color colour, int width = G) {
        EXPECT_EQ(Canvas(x, y), colour) << x << "," << y;
        EXPECT_EQ(Canvas(x + width - 1, y + G - 1), colour) << x << "," << y;
        // A block that began too high would still pass the two checks above, as its colour is the
        // same all over.
        EXPECT_NE(Canvas(x, y - 1), colour) << x << "," << y;
    }
    static bool CanvasHas(Color colour) {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (Canvas(x, y) == colour) return true;
        return false;
    }
    // Tries the 84 colours of glyph rows 0 to 20 and columns 0 to 3, so it finds an index, pip or
    // court symbol wherever it was drawn.
    static bool CanvasHasGlyph() {
        for (int row = 0; row <= 20; ++row)
            for (int column = 0; column <= 3; ++column)
                if (CanvasHas(GlyphColor(row, column))) return true;
        return false;
    }
    static void ExpectOutline() {
        for (int x = 0; x < W; ++x) {
            EXPECT_EQ(Canvas(x, 0), kBlack);
            EXPECT_EQ(Canvas(x, H - 1), kBlack);
        }
        for (int y = 0; y < H; ++y) {
            EXPECT_EQ(Canvas(0, y), kBlack);
            EXPECT_EQ(Canvas(W - 1, y), kBlack);
        }
    }
};

// Runs without the fixture, so it resets the shared display state itself: before, to start with no
// mask made, and after, so that its enlarged images do not reach other tests.
TEST(TransBlt, LeavesTheDestinationUnderTheTransparentColourOnly) {
    ResetCardDisplay();
    constexpr Color kKey = RGB(255, 0, 255), kUnder = RGB(1, 2, 3);
    // Four pixels each, row by row: index 2 is the pixel at (0, 1). The colour one step from the
    // key must be copied, as only an exact match is transparent.
    const std::vector<std::vector<Color>> sources = {
        {RGB(9, 9, 9), kWhite, kBlack, RGB(255, 0, 254)},  // no key pixel: copied whole, white too
        {kKey, kKey, kKey, kKey},                           // only the key: nothing changes
        {kKey, kWhite, RGB(200, 0, 0), kKey},
    };
    for (const auto& pixels : sources) {
        Surface src(2, 2), dest(2, 2, kUnder);
        for (int i = 0; i < 4; ++i) src.SetPixel(i % 2, i / 2, pixels[static_cast<std::size_t>(i)]);
        // In GDI the source's background colour decides which pixels turn white in a monochrome
        // mask, so making the mask may change it. An unrelated colour set here shows that the
        // caller gets its own back.
        src.SetBkColor(RGB(7, 7, 7));
        TransBlt(dest, 0, 0, 2, 2, src, 0, 0, kKey);
        for (int i = 0; i < 4; ++i) {
            const Color p = pixels[static_cast<std::size_t>(i)];
            EXPECT_EQ(dest.Pixel(i % 2, i / 2), p == kKey ? kUnder : p);
        }
        EXPECT_EQ(src.BkColor(), RGB(7, 7, 7));
    }
    // The mask and work image are made once and only grow.
    EXPECT_TRUE(CardDisplay().TransDCsReady);
    // Larger than the 2 x 2 copies above, so the mask has to grow; the 1 x 1 copy after it must
    // leave the width at 6.
    Surface big(6, 5), dest(6, 5);
    TransBlt(dest, 0, 0, 6, 5, big, 0, 0, kKey);
    Surface small(1, 1), one(1, 1);
    TransBlt(one, 0, 0, 1, 1, small, 0, 0, kKey);
    EXPECT_EQ(CardDisplay().MaskDC.Width(), 6);
    EXPECT_TRUE(CardDisplay().MaskDC.IsMonochrome());
    ResetCardDisplay();
}

TEST_F(DrawCardTest, ABackIsABlankCardWithTheBacksCellInside) {
    Use();
    // Pairs of back number and design cell (column, row). Backs 1 and 2 follow the two jokers in
    // row 4; back 3 starts row 5, because cell (4, 4) is the overlay's.
    const std::vector<std::pair<int, std::pair<int, int>>> backs = {{1, {2, 4}}, {2, {3, 4}}, {3, {0, 5}}, {6, {3, 5}}};
    for (const auto& [back, cell] : backs) {
        SCOPED_TRACE(back);
        DrawCardBack(back);
        ExpectOutline();
        EXPECT_EQ(Canvas(1, 1), CellColor(cell.first, cell.second));
        EXPECT_EQ(Canvas(W - 2, H - 2), CellColor(cell.first, cell.second));
        // Kept before the second call draws over the same canvas, so that the two results can be
        // compared whole.
        const QImage drawn = S().Picture1.Image();
        DrawCard(-back, 1, 4);
        EXPECT_EQ(S().Picture1.Image(), drawn) << "a negative code draws the back and nothing more";
    }
}

TEST_F(DrawCardTest, AFaceShowsItsPictureAndIndexByCodeAndSuitRow) {
    Use();
    struct Face {
        int code, suitRow;
        std::pair<int, int> picture, rank;  // design cell; glyph cell
    };
    // The picture's row is the suit row less one, and its column goes ace, jack, queen, king. Rank
    // glyphs lie two characters to a row, black in columns 0 and 1 and red in 2 and 3: the red
    // queen 20 has the second character of row 9, hence {9, 3}. The suit symbol has a column for
    // each suit instead.
    const Face faces[] = {
        {20, 3, {2, 2}, {9, 3}},   // the queen of hearts in German: red glyph column
        {15, 1, {1, 0}, {7, 0}},   // 15 and 32 share their index character
        {32, 1, {3, 0}, {7, 0}},
        {33, 4, {1, 3}, {10, 0}},  // 33 the jack with the character of 21
        {1, 2, {0, 1}, {6, 2}},
    };
    for (const Face& f : faces) {
        SCOPED_TRACE(f.code);
        DrawCard(f.code, f.suitRow, 2);
        ExpectOutline();
        EXPECT_EQ(Canvas(W / 2, H / 2), CellColor(f.picture.first, f.picture.second));
        ExpectGlyphAt(kIx, kNumY, GlyphColor(f.rank.first, f.rank.second));
        ExpectGlyphAt(kIx, kSuitY, GlyphColor(17, f.suitRow - 1));
        // The bottom-right corner is the top-left one turned.
        EXPECT_EQ(Canvas(W - 1 - kIx, H - 1 - kNumY), GlyphColor(f.rank.first, f.rank.second));
        // Turning maps (x, y) to (56 - x, 76 - y), so the symbol's first pixel (2, 16) lands on
        // (54, 60).
        EXPECT_EQ(Canvas(W - 1 - kIx, H - 1 - kSuitY), GlyphColor(17, f.suitRow - 1));
        // Two corners only.
        EXPECT_NE(Canvas(W - 1 - kIx, kNumY), GlyphColor(f.rank.first, f.rank.second));
    }
}

// The rank is put at y 20 and would reach y 32, past the corner block of 25 rows. The block lies
// inside the outline, on rows 1 to 25, so row 25 still shows the king and row 26 does not.
TEST_F(DrawCardTest, FourCornersMirrorThePlacesButNotTheGlyphs) {
    Use({QStringLiteral("CardIndNumY = 20"), QStringLiteral("CornerHeight = 25"), QStringLiteral("CardIndSuitY = 2")});
    DrawCard(13, 1, 4);
    // Cut at the corner block on the left, whole on the right.
    const Color king = GlyphColor(5, 1);
    EXPECT_EQ(Canvas(kIx, 25), king);
    EXPECT_NE(Canvas(kIx, 26), king);
    ExpectGlyphAt(W - kIx - G, 20, king);
    ExpectGlyphAt(W - kIx - G, 2, GlyphColor(17, 0));
    // The bottom-left corner is the top-right block turned.
    EXPECT_EQ(Canvas(kIx + G - 1, H - 1 - 25), king);
    // The top-right glyph covers x 42 to 54; turned, its left edge 42 becomes 14, which is kIx + G
    // - 1.
    EXPECT_EQ(Canvas(kIx + G - 1, H - 1 - 2), GlyphColor(17, 0));
}

// Suit row 2 takes the joker in cell (0, 4) and suit row 1 the one in (1, 4). Neither value of
// "FixedJokers" may bring an index, even with four corners asked for.
TEST_F(DrawCardTest, JokersGetNoIndex) {
    for (const char* fixed : {"FixedJokers = 0", "FixedJokers = 1"}) {
        Use({QString::fromLatin1(fixed)});
        DrawCard(0, 2, 4);
        EXPECT_EQ(Canvas(W / 2, H / 2), CellColor(0, 4));
        EXPECT_FALSE(CanvasHasGlyph());
        DrawCard(0, 1, 4);
        EXPECT_EQ(Canvas(W / 2, H / 2), CellColor(1, 4));
        EXPECT_FALSE(CanvasHasGlyph());
    }
}

// The 2 is used because its pips leave the middle of the card free, so the pixel there shows the
// ground: white, or the frame's cell (4, 5).
TEST_F(DrawCardTest, NumberCardsAreWhiteUnlessFramed) {
    Use();
    DrawCard(2, 1, 2);
    EXPECT_EQ(Canvas(W / 2, H / 2), kWhite);
    Use({QStringLiteral("CardFrame = 1")});
    DrawCard(2, 1, 2);
    EXPECT_EQ(Canvas(W / 2, H / 2), CellColor(4, 5));
}

// The right column mirrors the left and the bottom row the top: xr = 57 - 13 - 9 = 35 and b = 77 -
// 13 - 10 = 54. A pip one column narrower moves xr to 36, while the centre column stays.
TEST_F(DrawCardTest, PipPlaces) {
    // The worked example, a narrow pip, and class 3 whose centre column is one left of the 2's.
    PipPlaces at = PipPlacesOf(57, 77, 13, 15, 14, 0);
    EXPECT_EQ(at.xl, 9);
    EXPECT_EQ(at.xr, 35);
    EXPECT_EQ(at.x2, 23);
    EXPECT_EQ(at.xc, 22);
    EXPECT_EQ(at.t, 10);
    EXPECT_EQ(at.b, 54);
    at = PipPlacesOf(57, 77, 13, 15, 14, 1);
    EXPECT_EQ(at.xr, 36);
    EXPECT_EQ(at.xc, 22);
    at = PipPlacesOf(89, 120, 20, 20, 20, 0);
    EXPECT_EQ(at.x2, 35);
    EXPECT_EQ(at.xc, 34);
}

// Pips of the upper half come from glyph row 16 and those of the lower half from row 19, the
// turned ones. The single centre pip of the 5 is upright.
TEST_F(DrawCardTest, TheTensCentrePipsStandUprightAndTurned) {
    Use();
    DrawCard(10, 1, 2);
    ExpectGlyphAt(22, 16, GlyphColor(16, 0));
    ExpectGlyphAt(22, 45, GlyphColor(19, 0));
    ExpectGlyphAt(35, 24, GlyphColor(16, 0));
    ExpectGlyphAt(35, 54, GlyphColor(19, 0));
    DrawCard(5, 2, 2);
    ExpectGlyphAt(22, 31, GlyphColor(16, 1));
}

TEST_F(DrawCardTest, ANarrowPipMakesEveryPipOneColumnNarrower) {
    QImage design = TestDesign(1);
    // Narrows the upright pip of the first suit only, in glyph row 16; the pips drawn from it are
    // then 12 columns wide.
    MakeNarrow(design, 1, 16, 0);
    SaveDesign(design, QStringLiteral("Narrow.bmp"));
    WriteLayout(QStringLiteral("Narrow1.txt"), DesignLines(QStringLiteral("Narrow.bmp"), {QStringLiteral("PipSuitX = 15"),
                                                                                         QStringLiteral("PipSuitY = 14")}));
    ASSERT_TRUE(Read(QStringLiteral("Narrow1.txt")));
    DrawCard(4, 1, 2);
    ExpectGlyphAt(9, 10, GlyphColor(16, 0), G - 1);
    EXPECT_EQ(Canvas(9 + G - 1, 11), kWhite);
    // At 36 the pip ends at x 47, leaving nine columns to its right, as many as to the left of the
    // one at 9.
    ExpectGlyphAt(36, 10, GlyphColor(16, 0), G - 1);
}

// The three sides are for jack, queen and king: 0 draws no symbol, 3 both and 1 the left one only.
// The shift of 2 moves just the right symbol, to 57 - 13 - 8 + 2 = 38, and so its turned copy to
// 6; the left one and its copy stay at 8 and 36.
TEST_F(DrawCardTest, CourtSymbolsBySide) {
    // L = 14 - 6 = 8, T = 12 - 1 - 6 = 5; the right one at W - G - L + shift.
    Use({QStringLiteral("PicSuitSide = 0, 3, 1"), QStringLiteral("RightPicOffset = 2, 2, 2, 2")});
    DrawCard(11, 1, 2);
    EXPECT_FALSE(CanvasHas(GlyphColor(18, 0)));
    DrawCard(12, 1, 2);
    ExpectGlyphAt(8, 5, GlyphColor(18, 0));
    ExpectGlyphAt(W - G - 8 + 2, 5, GlyphColor(18, 0));
    ExpectGlyphAt(W - 8 - G, H - 5 - G, GlyphColor(20, 0));
    ExpectGlyphAt(8 - 2, H - 5 - G, GlyphColor(20, 0));
    DrawCard(13, 4, 2);
    ExpectGlyphAt(8, 5, GlyphColor(18, 3));
    ExpectGlyphAt(W - 8 - G, H - 5 - G, GlyphColor(20, 3));
    EXPECT_NE(Canvas(W - G - 8 + 8, 8), GlyphColor(18, 3));
}

TEST_F(DrawCardTest, ASymmetricCourtCardIsItsUpperHalfTurned) {
    Use({QStringLiteral("PicSuitSide = 1, 1, 1"), QStringLiteral("PictureSym = 1"), QStringLiteral("CardOverlay = 13, 1")});
    DrawCard(13, 1, 4);
    // With 77 rows, row 38 is its own mirror row. Rows 39 to 76 must be rows 37 to 0 turned, so
    // the comparison starts below the middle.
    for (int y = 39; y < H; ++y)
        for (int x = 0; x < W; ++x) ASSERT_EQ(Canvas(x, y), Canvas(W - 1 - x, H - 1 - y)) << x << "," << y;
    // The middle row keeps the picture's own pixels: the overlay, here.
    for (int x = 1; x < W - 1; ++x) EXPECT_EQ(Canvas(x, 38), CellColor(4, 4));
    // The turned court symbols come from the turn, not from glyph row 20.
    EXPECT_FALSE(CanvasHas(GlyphColor(20, 0)));
    // The pixel (8, 5) of the upper left symbol, turned to (48, 71), keeps the colour of glyph row
    // 18.
    EXPECT_EQ(Canvas(W - 1 - 8, H - 1 - 5), GlyphColor(18, 0));
}

// The setting names a card code and a suit row. Code 20 gets the overlay too, being a queen like
// 12, while the queen of suit row 3 keeps her picture.
TEST_F(DrawCardTest, TheOverlayGoesOnItsCardOnly) {
    Use({QStringLiteral("CardOverlay = 12, 4")});
    DrawCard(12, 4, 2);
    EXPECT_EQ(Canvas(W / 2, H / 2), CellColor(4, 4));
    DrawCard(20, 4, 2);
    EXPECT_EQ(Canvas(W / 2, H / 2), CellColor(4, 4));
    DrawCard(12, 3, 2);
    EXPECT_EQ(Canvas(W / 2, H / 2), CellColor(2, 2));
}

// Suit rows run from 1 to 4. A 5 must not throw to the caller: it ends as one reported error whose
// location carries the arguments of the call.
TEST_F(DrawCardTest, ASuitRowOutsideTheListsIsReported) {
    Use();
    DrawCard(5, 5, 2);
    ASSERT_EQ(ReportedErrors().size(), 1u);
    EXPECT_EQ(ReportedErrors()[0].number, 9);
    EXPECT_EQ(ReportedErrors()[0].location, QStringLiteral("Cardmake:DrawCard (5, 5, 2)"));
}

}  // namespace
}  // namespace rvz::testing
