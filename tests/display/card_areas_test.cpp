/*
 * Checks how the table's areas are cleared: whole areas, strips of the hand and single rectangles.
 * Each test fills the surfaces with a colour that no clear uses, sets the effect preferences,
 * clears, and then measures where the expected colour appears. The preferences decide whether a
 * clear copies from a prepared background picture or fills with a plain colour, and the two differ
 * in size by one pixel.
 */
#include "display/cards/card_areas.h"

#include "core/error_report.h"
#include "display/table/layout_state.h"
#include "hand_fixture.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

class CardAreasTest : public HandTest {
protected:
    void SetUp() override {
        HandTest::SetUp();
        Prefs().MatColor = kMat;
        // The mat's colour is set before this call so that the painted mat background can show it.
        OffScreenTable::PaintBackgrounds();
        for (PictureBox* box : {&PlayerArea(), &OpponentArea(), &DeckBox(), &Upcard(), &DiscardArea(), &TableMat()})
            box->Dc().Fill(kBefore);
    }
    // The pixels of a box that show `colour`, as a rectangle (empty when none does).
    static QRect Painted(const gdi::Surface& box, Color colour) {
        // Uniting an empty QRect with another gives the other, so the first match starts the
        // result. It is a bounding rectangle: unpainted gaps inside it do not show.
        QRect r;
        for (int y = 0; y < box.Height(); ++y) {
            for (int x = 0; x < box.Width(); ++x) {
                if (box.Pixel(x, y) == colour) r |= QRect(x, y, 1, 1);
            }
        }
        return r;
    }
    static constexpr Color kBefore = RGB(1, 2, 3);
    static constexpr Color kMat = RGB(0, 0, 120);
    static constexpr Color kGiven = RGB(200, 0, 0);
};

TEST_F(CardAreasTest, BoxClearTakesTheTablesLookOfEachBox) {
    struct Case {
        const char* name;
        PictureBox& (*box)();
        bool tableEffect, matEffect;
        Color painted;
        int size;  // the painted rectangle's width and height
    };
    // A plain fill includes both corners, so 10 by 10 from (5, 6) reaches (15, 16) and measures 11
    // by 11, while a picture copy measures exactly 10. TableEffect governs the hand, the
    // opponent's row and the stock, MatEffect the trick area and the mat; the turned-up card
    // ignores both.
    const Case cases[] = {
        {"the hand with the window picture", &PlayerArea, true, false, kTable, 10},
        {"the opponent's row with the window picture", &OpponentArea, true, false, kTable, 10},
        {"the stock with the window picture", &DeckBox, true, false, kTable, 10},
        {"the hand without it: the colour, both corners included", &PlayerArea, false, true, kGiven, 11},
        {"the trick area with the mat picture", &DiscardArea, false, true, kMat, 10},
        {"the mat with the mat picture", &TableMat, true, true, kMat, 10},
        {"the trick area without it: the colour given, not the mat's", &DiscardArea, true, false, kGiven, 11},
        {"the turned-up card: always the colour", &Upcard, true, true, kGiven, 11},
    };
    for (const Case& c : cases) {
        Prefs().TableEffect = c.tableEffect;
        Prefs().MatEffect = c.matEffect;
        PictureBox& box = c.box();
        box.Dc().Fill(kBefore);
        BoxClear(box.Dc(), 5, 6, 10, 10, kGiven);
        EXPECT_EQ(Painted(box.Dc(), c.painted), QRect(5, 6, c.size, c.size)) << c.name;
        EXPECT_EQ(Painted(box.Dc(), kBefore).width(), box.Width()) << c.name << ": nothing else painted";
    }
}

TEST_F(CardAreasTest, TheCardBitmapIsAlwaysFilledWithTheColour) {
    Prefs().TableEffect = true;
    Prefs().MatEffect = true;
    gdi::Surface& images = CardDisplay().CardImages;
    // Both effects are on, yet 4 by 5 is painted as 5 by 6, the mark of a plain fill.
    images.Resize(40, 30, kBefore);
    BoxClear(images, 2, 3, 4, 5, kGiven);
    EXPECT_EQ(Painted(images, kGiven), QRect(2, 3, 5, 6));
}

TEST_F(CardAreasTest, BlankingAStripOfTheHandTakesItsFullHeight) {
    Prefs().TableEffect = false;
    BlankPlayer(20, 30);
    EXPECT_EQ(Painted(PlayerArea().Dc(), kTable), QRect(20, 0, 31, 96));
    Prefs().TableEffect = true;
    PlayerArea().Dc().Fill(kBefore);
    // The colour is the same in both modes, so only the width tells them apart: columns 20 to 50
    // with the plain fill, 20 to 49 with the picture.
    BlankPlayer(20, 30);
    EXPECT_EQ(Painted(PlayerArea().Dc(), kTable), QRect(20, 0, 30, 96)) << "the window picture's part";
}

TEST_F(CardAreasTest, ClearingAnAreaDropsItsPictureAndShowsTheTable) {
    for (const bool effect : {false, true}) {
        Prefs().TableEffect = effect;
        // A back colour different from kTable shows which source the clear used: the box's own
        // colour without the effect, the window picture with it.
        PlayerArea().SetBackColor(RGB(9, 9, 9));
        gdi::Surface picture(20, 20);
        picture.Fill(kGiven);
        PlayerArea().SetPicture(picture);
        OpponentArea().SetBackColor(RGB(9, 9, 9));
        PlayerArea().Dc().Fill(kBefore);
        OpponentArea().Dc().Fill(kBefore);
        ClearPlayer(false);
        ClearOpponent();
        const Color expected = effect ? kTable : RGB(9, 9, 9);
        EXPECT_TRUE(PlayerArea().Picture().IsNull()) << effect;
        EXPECT_EQ(Painted(PlayerArea().Dc(), expected), QRect(0, 0, 790, 96)) << effect;
        EXPECT_EQ(Painted(OpponentArea().Dc(), expected), QRect(0, 0, 626, 96)) << effect;
    }
}

TEST_F(CardAreasTest, AFrozenDisplayKeepsTheAreasButStillBlanksStrips) {
    TableLayout().DisplayFrozen = true;
    Prefs().TableEffect = false;
    ClearPlayer(true);
    ClearOpponent();
    EXPECT_EQ(Painted(PlayerArea().Dc(), kBefore), QRect(0, 0, 790, 96));
    EXPECT_EQ(Painted(OpponentArea().Dc(), kBefore), QRect(0, 0, 626, 96));
    // Freezing stops the whole-area clears only. Both calls here use the plain fill, so a size of
    // 1 covers two pixels: (1, 1) is painted, and so is column 11 of the strip from 10.
    BoxClear(PlayerArea().Dc(), 0, 0, 1, 1, kGiven);
    BlankPlayer(10, 1);
    EXPECT_EQ(PlayerArea().Point(1, 1), kGiven);
    EXPECT_EQ(PlayerArea().Point(11, 95), kTable);
}

TEST_F(CardAreasTest, WithoutAnAreaTheClearIsReported) {
    TableBoxes().PlayerArea = nullptr;
    ClearPlayer(true);
    RefreshPlayer();
    // Stops the test if the count is wrong, since the lines below index both entries. A missing
    // area is reported under the routine's name, with its argument if it has one, rather than
    // crashing.
    ASSERT_EQ(ReportedErrors().size(), 2u);
    EXPECT_EQ(ReportedErrors()[0].number, err::ObjectNotSet);
    EXPECT_EQ(ReportedErrors()[0].location, QStringLiteral("Carddisp:ClearPlayer (True)"));
    EXPECT_EQ(ReportedErrors()[1].location, QStringLiteral("Carddisp:RefreshPlayer"));
}

}  // namespace
}  // namespace rvz::testing
