// The design "Standard" and the button strip as the generator drew them (assets/cards).
#include "card_fixture.h"

#include "core/error_report.h"
#include "display/cards/card_bitmap.h"
#include "display/cards/draw_card.h"
#include "display/cards/glyphs.h"
#include "display/cards/layout_file.h"

#include <QFile>
#include <QImageReader>

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

// The layout test looks for each key right after a line break and followed by " = ", so a key
// counts only at the start of a line, and not on the very first line of the file.
const char* const kKeys[] = {"DeckName", "DeckSizeMake", "ImageSource", "ImageFile", "PipSuitX", "PipSuitY", "PicSuitX",
                             "PicSuitY", "Corners", "CornerWidth", "CornerHeight", "CardIndSuitY", "CardIndNumY",
                             "CentPipAdjY", "PicSuitSide", "RightPicOffset", "PictureSym", "CardFrame", "CardOverlay",
                             "FixedJokers", "BackName1", "BackName2", "BackName3", "BackName4", "BackName5", "BackName6"};

// Builds the cards of a size class from the copied design and finds out which pixels of a card
// come from which glyphs, so that the layout can be checked without a stored picture to compare
// with.
class StandardDesignTest : public CardDisplayTest {
protected:
    void SetUp() override {
        CardDisplayTest::SetUp();
        CopyStandardDesign();
    }
    void Build(int sizeClass) {
        // CreateCards builds from the current layout file, so the path must be set before the
        // call.
        S().CurrentLayoutFile = LayoutFilePath(QStringLiteral("Standard"), sizeClass);
        ASSERT_TRUE(CreateCards());
    }
    // The corner blocks of a card with four indexed corners: the index and its copies.
    static std::vector<QRect> CornerBlocks() {
        // The blocks lie inside the outline. In a cell 80 wide with corners 12 wide, the turned
        // copy at the bottom right covers columns 67 to 78, just short of the outline in 79. The
        // other two copies stand one column further in, at 66 to 77 and 2 to 13.
        const CardLayoutValues& l = CardDisplay().CardLayout;
        const int w = l.DesignCellWidth, h = l.DesignCellHeight, cw = l.CornerWidth, ch = l.CornerHeight;
        return {QRect(1, 1, cw, ch), QRect(w - 1 - cw, h - 1 - ch, cw, ch), QRect(w - 2 - cw, 1, cw, ch),
                QRect(2, h - 1 - ch, cw, ch)};
    }
    // The pixels a card gets from the given glyph rows: it drawn as it is, and again with those
    // rows of the glyph strip blanked.
    static std::vector<QPoint> PixelsFrom(std::initializer_list<int> rows, int code, int suitRow) {
        CardDisplayState& s = CardDisplay();
        const CardLayoutValues& l = s.CardLayout;
        DrawCard(code, suitRow, l.Corners);
        const QImage whole = s.Picture1.Image();
        // DrawCard takes its glyphs from Picture2, so the strip is kept here before rows of it are
        // blanked, and put back after the second drawing. Otherwise later cards would lack those
        // glyphs.
        const gdi::Surface design = s.Picture2;
        const int m = l.GlyphSize + 1;
        // Glyph rows lie GlyphSize + 1 apart in the fifth column of the design. With a size of 15,
        // row 2 starts at 32 and the fill covers 17 lines, 32 to 48, taking in the border line on
        // both sides. The fill colour is the design's transparent one, so blanked glyphs leave no
        // mark.
        for (const int row : rows) s.Picture2.FillRect(QRect(4 * l.DesignCellWidth, row * m, l.DesignCellWidth, m + 1), design.Pixel(0, 0));
        DrawCard(code, suitRow, l.Corners);
        s.Picture2 = design;
        std::vector<QPoint> pixels;
        // A pixel that differs between the two drawings can only come from the blanked rows. Glyph
        // pixels with the same colour as what lies beneath them do not show up.
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                if (whole.pixel(x, y) != s.Picture1.Image().pixel(x, y)) pixels.emplace_back(x, y);
        return pixels;
    }
};

TEST_F(StandardDesignTest, TheFilesAreWhatTheReaderExpects) {
    for (int sizeClass = 1; sizeClass <= 4; ++sizeClass) {
        SCOPED_TRACE(sizeClass);
        const QString n = QString::number(sizeClass);
        QImageReader bitmap(Root().File(QStringLiteral("program/Cards/Images/Standard") + n + QStringLiteral(".bmp")));
        const DesignGeometry g = GeometryOfClass(sizeClass);
        // The design is a sheet of five columns and six rows of cells.
        EXPECT_EQ(bitmap.size(), QSize(5 * g.cellWidth, 6 * g.cellHeight));
        QFile raw(bitmap.fileName());
        ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
        // In a BMP file the colour depth stands at byte 28: 14 bytes of file header and 14 more
        // into the info header.
        EXPECT_EQ(static_cast<int>(raw.readAll().at(28)), 24) << "24 bits a pixel";

        QFile layout(Root().File(QStringLiteral("program/Cards/Layouts/Standard") + n + QStringLiteral(".txt")));
        ASSERT_TRUE(layout.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(layout.readAll());
        // Equal counts mean that no line ends in a bare line feed; the key search below relies on
        // the full line ending.
        EXPECT_EQ(text.count(QStringLiteral("\r\n")), text.count(QLatin1Char('\n')));
        for (const char* key : kKeys) EXPECT_TRUE(text.contains(QStringLiteral("\r\n%1 = ").arg(QLatin1String(key)))) << key;
        EXPECT_LT(text.indexOf(QStringLiteral("ImageSource = Cards")), text.indexOf(QStringLiteral("ImageFile = Standard") + n));
        for (const QString& line : text.split(QStringLiteral("\r\n"))) {
            if (line.startsWith(QStringLiteral("BackName"))) {
                EXPECT_FALSE(line.contains(QLatin1Char(','))) << line.toStdString();
            }
        }
    }
    const QImage buttons(QStringLiteral(RVZ_ASSETS "/cards/allbutts.png"));
    EXPECT_EQ(buttons.size(), QSize(310, 297));
    // One background colour: the corner of each set's first cell, and the strip's far corner.
    for (const int offset : {0, 135, 235}) EXPECT_EQ(buttons.pixel(offset + 2, 2), buttons.pixel(309, 296));
}

// The marker colour stands at (1, 0) only (no glyph is narrow); the transparent colour at (0, 0),
// in the glyph strip and in the overlay's cell only.
TEST_F(StandardDesignTest, TheKeyColoursStandWhereTheyBelong) {
    for (int sizeClass = 1; sizeClass <= 4; ++sizeClass) {
        SCOPED_TRACE(sizeClass);
        const QImage design(Root().File(QStringLiteral("program/Cards/Images/Standard%1.bmp").arg(sizeClass)));
        const DesignGeometry g = GeometryOfClass(sizeClass);
        const QRgb transparent = design.pixel(0, 0), marker = design.pixel(1, 0);
        EXPECT_NE(transparent, marker);
        // The glyph strip takes the upper four cells of the fifth column and the overlay the cell
        // below it. Elsewhere the transparent colour would punch holes into a card.
        const QRect strip(4 * g.cellWidth, 0, g.cellWidth, 4 * g.cellHeight);
        const QRect overlay(4 * g.cellWidth, 4 * g.cellHeight, g.cellWidth, g.cellHeight);
        int markers = 0, strays = 0;
        for (int y = 0; y < design.height(); ++y)
            for (int x = 0; x < design.width(); ++x) {
                const QRgb p = design.pixel(x, y);
                markers += p == marker;
                strays += p == transparent && (x > 0 || y > 0) && !strip.contains(x, y) && !overlay.contains(x, y);
            }
        // The marker colour was read from (1, 0), so a count of 1 means that it occurs nowhere
        // else.
        EXPECT_EQ(markers, 1);
        EXPECT_EQ(strays, 0);
    }
}

TEST_F(StandardDesignTest, EveryCardIsBuiltWithItsOutline) {
    for (int sizeClass = 1; sizeClass <= 4; ++sizeClass) {
        SCOPED_TRACE(sizeClass);
        Build(sizeClass);
        const CardLayoutValues& l = S().CardLayout;
        EXPECT_EQ(l.CardSizeClass, sizeClass);
        const int w = l.DesignCellWidth, h = l.DesignCellHeight;
        for (int row = 1; row <= 5; ++row)
            for (int column = 0; column < (row == 5 ? 8 : 13); ++column) {
                // Columns lie one pixel apart, rows directly below each other: with cells 80 wide,
                // column 2 starts at 162. The fifth row has only 8 cards instead of 13.
                const int x0 = (w + 1) * column, y0 = h * (row - 1);
                // One flag per card, so a broken outline is reported once with its column and row
                // and not for every pixel.
                bool outlined = true;
                for (int x = 0; x < w; ++x)
                    outlined = outlined && S().CardImages.Pixel(x0 + x, y0) == kBlack && S().CardImages.Pixel(x0 + x, y0 + h - 1) == kBlack;
                for (int y = 0; y < h; ++y)
                    outlined = outlined && S().CardImages.Pixel(x0, y0 + y) == kBlack && S().CardImages.Pixel(x0 + w - 1, y0 + y) == kBlack;
                EXPECT_TRUE(outlined) << "column " << column << ", row " << row;
            }
    }
    // The build must also be silent: a message box or a reported error fails the test even if the
    // outlines are right.
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(ReportedErrors().empty());
}

// Every pip of every number card, and every court card's suit symbol, stands clear of the corner
// blocks; every index stands inside its block, so its turned copies carry it whole.
TEST_F(StandardDesignTest, IndicesPipsAndCourtSymbolsNeverOverlap) {
    for (int sizeClass = 1; sizeClass <= 4; ++sizeClass) {
        SCOPED_TRACE(sizeClass);
        Build(sizeClass);
        // Taken after Build, because cell and corner sizes come from the layout just loaded.
        const std::vector<QRect> blocks = CornerBlocks();
        const auto inBlocks = [&](const QPoint& p) {
            return std::any_of(blocks.begin(), blocks.end(), [&](const QRect& b) { return b.contains(p); });
        };
        for (int suitRow = 1; suitRow <= 4; ++suitRow) {
            for (int rank = 2; rank <= 10; ++rank) {
                const std::vector<QPoint> pips = PixelsFrom({16, 19}, rank, suitRow);
                // An empty list would let the loop below pass without checking anything, for
                // example if the glyph rows named here drew nothing on these cards.
                EXPECT_FALSE(pips.empty());
                for (const QPoint& p : pips) ASSERT_FALSE(inBlocks(p)) << "pip of " << rank << " row " << suitRow << " at " << p.x() << "," << p.y();
            }
            for (int rank = 11; rank <= 13; ++rank) {
                const std::vector<QPoint> symbols = PixelsFrom({18, 20}, rank, suitRow);
                EXPECT_FALSE(symbols.empty());
                for (const QPoint& p : symbols) ASSERT_FALSE(inBlocks(p)) << "court symbol of " << rank << " at " << p.x() << "," << p.y();
            }
            // The indices of every notation.
            for (int code = 1; code <= 33; ++code) {
                // Index pixels must all lie inside a block while pips and court symbols must all
                // lie outside, so together the checks rule out any overlap without comparing the
                // glyphs with each other.
                const std::vector<QPoint> index = PixelsFrom({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17}, code, suitRow);
                for (const QPoint& p : index) ASSERT_TRUE(inBlocks(p)) << "index of " << code << " at " << p.x() << "," << p.y();
            }
        }
    }
}

}  // namespace
}  // namespace rvz::testing
