/*
 * Checks card drawing pixel by pixel: locating a card in the bitmap of all cards, copying it
 * plain, tinted, inverted or with rounded corners, and framing a blank one. The fixture paints one
 * simple card into the bitmap's first cell, and most tests blit it to a small surface and read the
 * result back. Preferences and display state are shared, so a mode has to be set before the
 * drawing call that reads it.
 */
#include "card_fixture.h"

#include "core/error_report.h"
#include "display/cards/blitter.h"
#include "display/cards/card_bitmap.h"
#include "display/table/boxes.h"
#include "display/table/table_link.h"
#include "platform/forms.h"
#include "platform/picturebox.h"
#include "prefs/state.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

using gdi::Surface;
namespace rop = gdi::rop;

constexpr int kSize = 72, kWidth = 71, kHeight = 96;
constexpr Color kUnder = RGB(0, 100, 0), kMark = RGB(200, 10, 10);

// The card code of a suit (1 clubs, 2 diamonds, 3 spades, 4 hearts) and value (1 seven .. 8 ace).
constexpr int Code(int suit, int value) { return 10 * (16 * (suit - 1) + 2 * (value - 1) + 1); }

class BlitterTest : public CardDisplayTest {
protected:
    void SetUp() override {
        CardDisplayTest::SetUp();
        // A card in cell (column 1, row 1): white with a black outline and a coloured mark.
        S().CardImages = Surface(13 * kSize, 5 * kHeight, RGB(9, 9, 9));
        S().CardImages.FillRect(QRect(0, 0, kWidth, kHeight), kBlack);
        S().CardImages.FillRect(QRect(1, 1, kWidth - 2, kHeight - 2), kWhite);
        S().CardImages.SetPixel(10, 10, kMark);
        Prefs().TrueCorners = false;
    }
    // GoogleTest builds a new fixture for each test, so this starts out entirely in kUnder, and a
    // pixel that still shows kUnder was not drawn.
    Surface dest{100, 120, kUnder};
    Color At(int x, int y) const { return dest.Pixel(x, y); }
};

TEST_F(BlitterTest, TheCellOfACard) {
    struct Cell {
        int card, column, row;
    };
    // Columns go by face (ace 1, seven 7, ten 10, queen 12). Rows put hearts before spades, the
    // reverse of suit codes 3 and 4. The queen of spades is 10 * (32 + 8 + 1) = 410 and starts at
    // x = 11 * 72 = 792, y = 3 * 96 = 288. The marker 999 gives y = 6 * 96 = 576, past the
    // bitmap's 480 rows.
    const Cell cells[] = {
        {Code(3, 5), 12, 4},  // the queen of spades
        {Code(4, 7), 10, 3},  // the ten of hearts
        {Code(1, 8), 1, 1},   // the ace of clubs
        {Code(2, 1), 7, 2},   // the seven of diamonds
        {999, 8, 7},          // the empty slot's marker: below the bitmap
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.card);
        SetImageCoords(c.card);
        EXPECT_EQ(S().ImageSourceX, (c.column - 1) * kSize);
        EXPECT_EQ(S().ImageSourceY, (c.row - 1) * kHeight);
    }
}

TEST_F(BlitterTest, TheMeldTintColoursWhiteAndKeepsBlack) {
    Prefs().MeldColor = 0x80FFFF;
    CrdBlt(dest, 5, 6, kWidth, kHeight, 0, 0, kTintWithMeldColor);
    EXPECT_EQ(At(5 + 20, 6 + 20), 0x80FFFFu);
    EXPECT_EQ(At(5, 6), kBlack);
    EXPECT_EQ(At(15, 16), kMark & 0x80FFFFu);
    // The last of the 13 by 5 cells, at (864, 384), holds the tint, so a tinted blit overwrites
    // whatever was there.
    EXPECT_EQ(S().CardImages.Pixel(12 * kSize + 5, 4 * kHeight + 5), 0x80FFFFu) << "the tint cell keeps the colour";
}

TEST_F(BlitterTest, TheTintCellIsLaidAgainWhenPaintedOverOrRecoloured) {
    Prefs().MeldColor = 0x80FFFF;
    CrdBlt(dest, 5, 6, kWidth, kHeight, 0, 0, kTintWithMeldColor);
    // Spoils the tint cell while the colour stays the same: a blitter that only compared colours
    // would go on to tint with RGB(1, 2, 3).
    S().CardImages.FillRect(QRect(12 * kSize, 4 * kHeight, kSize, kHeight), RGB(1, 2, 3));
    CrdBlt(dest, 5, 6, kWidth, kHeight, 0, 0, kTintWithMeldColor);
    EXPECT_EQ(At(5 + 20, 6 + 20), 0x80FFFFu) << "painted over since";
    Prefs().MeldColor = RGB(200, 100, 50);
    CrdBlt(dest, 5, 6, kWidth, kHeight, 0, 0, kTintWithMeldColor);
    EXPECT_EQ(At(5 + 20, 6 + 20), RGB(200, 100, 50)) << "another colour";
    Prefs().MeldColor = 0x80FFFF;
    CrdBlt(dest, 5, 6, kWidth, kHeight, 0, 0, kTintWithMeldColor);
    EXPECT_EQ(At(5 + 20, 6 + 20), 0x80FFFFu) << "the first colour again";
}

TEST_F(BlitterTest, TheHighlightTintsOrInverts) {
    Prefs().CardHiliteColor = RGB(0, 255, 0);
    CrdBlt(dest, 0, 0, kWidth, kHeight, 0, 0, rop::NotSrcCopy);
    EXPECT_EQ(At(20, 20), RGB(0, 255, 0));
    EXPECT_EQ(At(0, 0), kBlack);
    Prefs().CardHiliteColor = 0;
    // The tinted blit above left its colour here, so the cell is overpainted to reveal any new
    // write. With highlight colour 0 the copy is a true inversion: each part of the mark RGB(200,
    // 10, 10) is taken from 255, giving RGB(55, 245, 245).
    S().CardImages.FillRect(QRect(12 * kSize, 4 * kHeight, kSize, kHeight), RGB(1, 2, 3));
    CrdBlt(dest, 0, 0, kWidth, kHeight, 0, 0, rop::NotSrcCopy);
    EXPECT_EQ(At(20, 20), kBlack);
    EXPECT_EQ(At(0, 0), kWhite);
    EXPECT_EQ(At(10, 10), RGB(55, 245, 245));
    EXPECT_EQ(S().CardImages.Pixel(12 * kSize, 4 * kHeight), RGB(1, 2, 3)) << "no tint laid";
}

TEST_F(BlitterTest, RoundedCornersLeaveTheCornersToWhatLiesBeneath) {
    Prefs().TrueCorners = true;
    for (const int rasterOp : {static_cast<int>(rop::SrcCopy), static_cast<int>(kTintWithMeldColor)}) {
        SCOPED_TRACE(rasterOp);
        dest.Fill(kUnder);
        CrdBlt(dest, 3, 4, kWidth, kHeight, 0, 0, static_cast<std::uint32_t>(rasterOp));
        const int r = 3 + kWidth - 1, b = 4 + kHeight - 1;
        // Three pixels stay untouched at each corner: the corner itself and its neighbour along
        // either edge.
        for (const auto& [x, y] : {std::pair{3, 4}, {4, 4}, {3, 5}, {r, 4}, {r - 1, 4}, {r, 5}, {3, b}, {4, b}, {3, b - 1},
                                   {r, b}, {r - 1, b}, {r, b - 1}})
            EXPECT_EQ(At(x, y), kUnder) << x << "," << y;
        // The pixel diagonally inside each corner is white in the source, (1, 1) at the top left,
        // yet has to come out black, because the rounded blit closes the outline there. The last
        // two points are ordinary outline beside the gap.
        for (const auto& [x, y] : {std::pair{4, 5}, {r - 1, 5}, {4, b - 1}, {r - 1, b - 1}, {5, 4}, {3, 6}})
            EXPECT_EQ(At(x, y), kBlack) << x << "," << y;
        EXPECT_NE(At(20, 20), kUnder);
    }
}

TEST_F(BlitterTest, AShortRoundedCopyLeavesOutTheBottomRows) {
    Prefs().TrueCorners = true;
    // A plain copy of height 93 would end at row 92. The rounded one still paints row 93 but
    // leaves out rows 94 and 95, including the closing pixel at (1, 94).
    CrdBlt(dest, 0, 0, kWidth, kHeight - 3, 0, 0, rop::SrcCopy);
    EXPECT_EQ(At(20, kHeight - 3), kWhite) << "the body reaches down to its third row from the bottom";
    EXPECT_EQ(At(20, kHeight - 2), kUnder);
    EXPECT_EQ(At(20, kHeight - 1), kUnder);
    EXPECT_EQ(At(1, kHeight - 2), kUnder);
}

TEST_F(BlitterTest, NarrowerCopiesAndTheFloatCardArePlain) {
    Prefs().TrueCorners = true;
    CrdBlt(dest, 0, 0, kWidth - 1, kHeight, 0, 0, rop::SrcCopy);
    EXPECT_EQ(At(0, 0), kBlack);
    Form form;
    PictureBox floatCard(form);
    floatCard.Move(0, 0, kSize, kHeight);
    floatCard.Dc().Fill(kUnder);
    // This copy has the full card width and rounding is on; it stays square because its target is
    // the box registered here.
    TableBoxes().picFloatCard = &floatCard;
    CrdBlt(floatCard.Dc(), 0, 0, kWidth, kHeight, 0, 0, rop::SrcCopy);
    EXPECT_EQ(floatCard.Dc().Pixel(0, 0), kBlack);
    EXPECT_EQ(floatCard.Dc().Pixel(kWidth - 1, kHeight - 1), kBlack);
    // The box is local to this test, so the shared pointer to it is cleared before it is
    // destroyed.
    TableBoxes() = {};
}

TEST_F(BlitterTest, TrimCardFramesAndRoundsInTheColour) {
    const Color grey = 0x808080;
    for (const bool corners : {false, true}) {
        Prefs().TrueCorners = corners;
        Surface box(10, 8, kUnder);
        TrimCard(box, 6, 5, grey);
        EXPECT_EQ(box.Pixel(3, 0), kBlack);
        EXPECT_EQ(box.Pixel(5, 2), kBlack);
        EXPECT_EQ(box.Pixel(3, 2), kUnder);
        EXPECT_EQ(box.Pixel(6, 2), kUnder);
        // Unlike the rounded blit, which leaves these pixels alone, the trim paints them in the
        // given colour. The 6 by 5 frame ends at column 5 and row 4.
        for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {4, 0}, {5, 0}, {5, 1}, {0, 4}, {1, 4}, {0, 3}, {4, 4}, {5, 4},
                                   {5, 3}})
            EXPECT_EQ(box.Pixel(x, y), corners ? grey : kBlack) << x << "," << y;
        for (const auto& [x, y] : {std::pair{1, 1}, {4, 1}, {1, 3}, {4, 3}})
            EXPECT_EQ(box.Pixel(x, y), corners ? kBlack : kUnder) << x << "," << y;
    }
}

TEST_F(BlitterTest, SetCardCornersDrawsTheNotationsIndices) {
    UseDesign(1, {QStringLiteral("CornerWidth = 15"), QStringLiteral("CornerHeight = 30"), QStringLiteral("CardIndNumY = 2")});
    S().CurrentLayoutFile = Root().File(QStringLiteral("program/Cards/Layouts/Test1.txt"));
    ASSERT_TRUE(CreateCards());
    Prefs().CardLang = QStringLiteral("Dutch (A/H/V/B)");
    SetCardCorners();
    EXPECT_EQ(S().CardImages.Pixel(58 * 12 + 2, 2), GlyphColor(10, 1)) << "the Dutch king";
    // An empty notation falls back to the Anglo-American one, which is also stored in the
    // preferences. The new indices replace the Dutch ones without another CreateCards.
    Prefs().CardLang.clear();
    SetCardCorners();
    EXPECT_EQ(Prefs().CardLang, QStringLiteral("Anglo-American (A/K/Q/J)"));
    EXPECT_EQ(S().CardImages.Pixel(58 * 12 + 2, 2), GlyphColor(5, 1));
}

}  // namespace
}  // namespace rvz::testing
