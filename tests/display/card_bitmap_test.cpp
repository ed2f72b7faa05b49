/*
 * Builds the card bitmap from designs the tests draw themselves and checks single pixels of the
 * result. Each test saves a design with its layout file, points CurrentLayoutFile at the layout
 * and calls CreateCards, which leaves the loaded design in Picture2 and the finished grid of 13
 * columns by 5 rows in CardImages. Because the cells and glyphs of a test design differ in colour,
 * one pixel tells which part of the design was copied there.
 */
#include "card_fixture.h"

#include "core/error_report.h"
#include "display/cards/card_bitmap.h"
#include "display/cards/layout_file.h"
#include "prefs/state.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

constexpr int W = 57, H = 77, G = 13, M = G + 1;

class CardBitmapTest : public CardTest {
protected:
    // Builds the card bitmap from a test design of class 1.
    void Build(const QStringList& lines = {QStringLiteral("CornerWidth = 15"), QStringLiteral("CornerHeight = 30"),
                                           QStringLiteral("CardIndNumY = 2"), QStringLiteral("CardIndSuitY = 16")}) {
        // UseDesign writes the files and reads the layout through ActiveLayoutFile; the build
        // itself goes by CurrentLayoutFile, so that has to be set before CreateCards.
        UseDesign(1, lines);
        S().CurrentLayoutFile = Root().File(QStringLiteral("program/Cards/Layouts/Test1.txt"));
        ASSERT_TRUE(CreateCards());
    }
    static Color Grid(int x, int y) { return CardDisplay().CardImages.Pixel(x, y); }
    // The middle of the cell in column k of row r (rows from 1).
    static Color Middle(int column, int row) { return Grid((W + 1) * column + W / 2, H * (row - 1) + H / 2); }
};

TEST_F(CardBitmapTest, EveryCellHasItsCard) {
    Build();
    EXPECT_EQ(S().CardImages.Width(), 754);
    EXPECT_EQ(S().CardImages.Height(), 385);
    EXPECT_EQ(Grid(0 + W / 2, 154 + H / 2), CellColor(0, 2)) << "the ace of hearts";
    EXPECT_EQ(Grid(696 + W / 2, 231 + H / 2), CellColor(3, 3)) << "the king of spades";
    EXPECT_EQ(Grid(116 + W / 2, 308 + H / 2), CellColor(2, 4)) << "back 1";
    EXPECT_EQ(Middle(0, 5), CellColor(0, 4)) << "the red suits' joker";
    EXPECT_EQ(Middle(1, 5), CellColor(1, 4)) << "the black suits' joker";
    EXPECT_EQ(Middle(7, 5), CellColor(3, 5)) << "back 6";
    EXPECT_EQ(Middle(3, 1), kWhite) << "the four of clubs";
    // Each card keeps its outline; the last column of a cell is free.
    EXPECT_EQ(Grid(696, 231), kBlack);
    EXPECT_EQ(Grid(696 + W - 1, 231 + H - 1), kBlack);
    EXPECT_EQ(Grid(696 + W, 231 + 10), kWhite);
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(CardBitmapTest, TheNotationRedrawsOnlyAcesAndCourtCards) {
    Build();
    gdi::Surface& grid = S().CardImages;
    const Color paint = RGB(1, 2, 3);
    // A 5 x 5 patch of foreign colour goes into eight cells. The first six must still show it
    // after MakeCardMap; the last two, the ace and jack of clubs, must lose it.
    for (const auto& [column, row] : {std::pair{1, 1}, {9, 4}, {0, 5}, {1, 5}, {2, 5}, {7, 5}, {0, 1}, {10, 1}})
        grid.FillRect(QRect((W + 1) * column + 20, H * (row - 1) + 20, 5, 5), paint);
    Prefs().CardLang = QStringLiteral("German (A/K/D/B)");
    MakeCardMap(4);
    for (const auto& [column, row] : {std::pair{1, 1}, {9, 4}, {0, 5}, {1, 5}, {2, 5}, {7, 5}})
        EXPECT_EQ(Grid((W + 1) * column + 22, H * (row - 1) + 22), paint) << column << "," << row;
    EXPECT_EQ(Grid(22, 22), CellColor(0, 0)) << "the ace of clubs redrawn";
    // The jack of clubs takes the German B.
    EXPECT_EQ(Grid((W + 1) * 10 + 2, 2), GlyphColor(7, 1));
    EXPECT_EQ(Grid((W + 1) * 10 + 22, 22), CellColor(1, 0));
}

TEST_F(CardBitmapTest, TheLoadingTurnsThePipsNarrowOnesAtTheLeftOfTheirCell) {
    QImage design = TestDesign(1);
    const int x0 = 4 * W + 1;
    MakeNarrow(design, 1, 16, 0);
    // The top-left pixel of a glyph is marked because a half turn must carry it to the bottom
    // right, which a plain copy or a mirroring would not do.
    design.setPixel(x0, 16 * M + 1, ToRgb(RGB(9, 8, 7)));
    design.setPixel(x0 + M, 18 * M + 1, ToRgb(RGB(7, 8, 9)));
    SaveDesign(design, QStringLiteral("Test1.bmp"));
    WriteLayout(QStringLiteral("Test1.txt"), DesignLines(QStringLiteral("Test1.bmp")));
    S().CurrentLayoutFile = Root().File(QStringLiteral("program/Cards/Layouts/Test1.txt"));
    ASSERT_TRUE(CreateCards());
    const gdi::Surface& d = S().Picture2;
    // Narrow: G - 1 columns turned in their place, the last column of the cell left alone.
    EXPECT_EQ(d.Pixel(x0 + G - 2, 19 * M + G), RGB(9, 8, 7));
    // Row 16 is turned into row 19. The narrow glyph's column 0 lands in column 11, and column 12
    // keeps the colour row 19 had in the design.
    EXPECT_EQ(d.Pixel(x0, 19 * M + 1), GlyphColor(16, 0));
    EXPECT_EQ(d.Pixel(x0 + G - 1, 19 * M + 1), GlyphColor(19, 0));
    EXPECT_EQ(d.Pixel(x0 + M + G - 1, 19 * M + 1), GlyphColor(16, 1));
    // The court symbols are turned whole.
    EXPECT_EQ(d.Pixel(x0 + M + G - 1, 19 * M + G + 1 + G), RGB(7, 8, 9));
}

TEST_F(CardBitmapTest, SymmetricCourtCardsGetNoTurnedCourtSymbols) {
    Build({QStringLiteral("PictureSym = 1")});
    // Row 20 keeps its own colour, so nothing was turned into it, while row 19 still receives the
    // turned pips of row 16.
    EXPECT_EQ(S().Picture2.Pixel(4 * W + 1, 20 * M + 1), GlyphColor(20, 0));
    EXPECT_EQ(S().Picture2.Pixel(4 * W + 1, 19 * M + 1), GlyphColor(16, 0));
}

TEST_F(CardBitmapTest, ARefusedDesignKeepsTheCardBitmap) {
    Build();
    const QImage before = S().CardImages.Image();
    // A class 1 design is 5 * 57 = 285 by 6 * 77 = 462 pixels, so this copy is one row too tall.
    SaveDesign(TestDesign(1).copy(0, 0, 285, 463), QStringLiteral("Tall.bmp"));
    S().CurrentLayoutFile = WriteLayout(QStringLiteral("Tall1.txt"), DesignLines(QStringLiteral("Tall.bmp")));
    EXPECT_FALSE(CreateCards());
    EXPECT_EQ(S().CardImages.Image(), before);
    EXPECT_EQ(S().CardLayout.ImageFile, QStringLiteral("Test1.bmp"));
    // The refused layout has no CornerWidth line, so 15 can only come from the layout of the
    // earlier build.
    EXPECT_EQ(S().CardLayout.CornerWidth, 15);
    ASSERT_EQ(boxes.size(), 1u);
}

}  // namespace
}  // namespace rvz::testing
