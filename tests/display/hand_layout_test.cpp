/*
 * Checks how the rows of both hands are fitted into their areas. A test sets the shared state
 * (preferences, card size, game, area widths), calls SetSlices and then AdjustPlayerDisplay or
 * AdjustOpponentDisplay, and reads the result from HandGeometry. SetSlices has to come first,
 * since the fit starts from the slice width and count it leaves there. Later tests cover the
 * trimming of empty end slots, the suit stagger, the sort switch and the report of an overflow.
 */
#include "display/cards/hand_layout.h"

#include "core/error_report.h"
#include "hand_fixture.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

using HandLayoutTest = HandTest;

TEST_F(HandLayoutTest, TheSlicesFollowTheCardSizeAndTheSpread) {
    struct Case {
        int size;
        bool doubleSpread;
        int sliceWidth;
        int slices;
    };
    const Case cases[] = {{58, false, 14, 4}, {72, false, 18, 4}, {90, false, 22, 4}, {112, false, 28, 4},
                          {58, true, 29, 2},  {72, true, 36, 2},  {90, true, 45, 2},  {112, true, 56, 2}};
    for (const Case& c : cases) {
        TheTableLayoutLink().cardSize = c.size;
        Prefs().DoubleSpread = c.doubleSpread;
        // Zeroed because SetSlices sets this step only while it is 0. The 7 below is a count no
        // case expects, so the check shows that SetSlices replaces it.
        HandGeometry().SpreadStep = 0;
        HandGeometry().PlayerSlices = 7;
        SetSlices();
        const CardDisplayGeometry& g = HandGeometry();
        EXPECT_EQ(g.BaseSlices, c.slices) << c.size;
        EXPECT_EQ(g.SliceWidth, c.sliceWidth) << c.size;
        EXPECT_EQ(g.PlayerSlices, c.slices) << c.size;
        // The spread step stays a quarter of the card size even with the double spread: 112 gives
        // 28 while the slice width is 56.
        EXPECT_EQ(g.SpreadStep, c.size == 90 ? 22 : c.size == 58 ? 14 : c.size / 4) << c.size;
    }
    // A spread step already set stays, whatever the card size, until the card images are rebuilt.
    TheTableLayoutLink().cardSize = 72;
    // The last case left 28 (112 / 4); a step computed anew for 72 would be 18.
    SetSlices();
    EXPECT_EQ(HandGeometry().SpreadStep, 28);
}

TEST_F(HandLayoutTest, ThePlayersRowIsFittedAndCentred) {
    struct Case {
        const char* name;
        bool doubleSpread;
        int width;
        int cards;
        int previousSlices;
        int meldGroup;
        int step;
        int slices;
        int row;
        int left;
    };
    // The row is (cards - 1) * step + 71: 11 * 18 + 71 = 269 and 29 * 16 + 71 = 535. The left edge
    // is half the free room with halves rounded to even: (600 - 269) / 2 = 165.5 gives 166, (600 -
    // 535) / 2 = 32.5 gives 32.
    const Case cases[] = {
        {"12 cards fit unreduced", false, 600, 12, 4, 0, 18, 4, 269, 166},
        {"30 cards: the coarse fit gives 17, the fine fit 16", false, 600, 30, 4, 0, 16, 5, 535, 32},
        {"the wider spread", true, 1000, 12, 2, 0, 36, 2, 467, 266},
        {"a meld group being built keeps one step free only", false, 600, 30, 4, 1, 17, 5, 564, 18},
    };
    for (const Case& c : cases) {
        Prefs().DoubleSpread = c.doubleSpread;
        PlayerArea().SetWidth(c.width);
        SetSlices();
        // Set after SetSlices, which would overwrite it with the base count.
        HandGeometry().PlayerSlices = c.previousSlices;
        PlayerHand(Cards(c.cards));
        Game().PlayerMeldGroupCount = c.meldGroup;
        AdjustPlayerDisplay(4, true);
        const CardDisplayGeometry& g = HandGeometry();
        EXPECT_EQ(g.PlayerCardStep, c.step) << c.name;
        EXPECT_EQ(g.PlayerSlices, c.slices) << c.name;
        EXPECT_EQ(g.PlayerHandWidth, c.row) << c.name;
        EXPECT_EQ(g.PlayerHandLeft, c.left) << c.name;
    }
    int step = 0;
    int slices = 0;
    // The coarse fit by itself, handed back through the last two arguments; the area is still 600
    // wide from the last case.
    SetHorizontalOffset(kPlayerSide, 30, step, slices);
    EXPECT_EQ(step, 17);
    EXPECT_EQ(slices, 5);
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(HandLayoutTest, UncentredARowKeepsItsPlaceUnlessItWouldPassTheRightEdge) {
    PlayerHand(Cards(12));
    PlayerArea().SetWidth(600);
    SetSlices();
    CardDisplayGeometry& g = HandGeometry();
    // From 40 the row ends at 309, well inside 600, and stays. From 400 it would end at 669, so it
    // is pulled back to 600 - 269 - 36 = 295.
    g.PlayerHandLeft = 40;
    AdjustPlayerDisplay(4, false);
    EXPECT_EQ(g.PlayerHandLeft, 40);
    g.PlayerHandLeft = 400;
    AdjustPlayerDisplay(4, false);
    EXPECT_EQ(g.PlayerHandLeft, 600 - 269 - 2 * 18) << "the reserve of half a card stays free at the right";
}

TEST_F(HandLayoutTest, ModeOneRepaintsTheRowsStrip) {
    PlayerArea().Dc().Fill(RGB(1, 2, 3));
    PlayerHand(Cards(12));
    FitPlayer(600);
    // The row is 269 wide and centred, so the area's last column lies outside the cards and shows
    // the table colour once the strip is repainted.
    EXPECT_EQ(PlayerArea().Point(599, 95), kTable);
    PlayerArea().Dc().Fill(RGB(1, 2, 3));
    AdjustPlayerDisplay(4, true);
    EXPECT_EQ(PlayerArea().Point(0, 0), RGB(1, 2, 3));
}

TEST_F(HandLayoutTest, NoCardsOrANarrowAreaNeverStopTheFit) {
    // Widths of nothing, of less than a card and of 4 pixels more than a card of 72. The step must
    // come out as at least 1 in all nine combinations.
    for (const int width : {0, 40, 76}) {
        for (const int cards : {0, 1, 12}) {
            PlayerArea().SetWidth(width);
            OpponentArea().SetWidth(width);
            SetSlices();
            PlayerHand(Cards(cards));
            OpponentHand(Cards(cards));
            AdjustPlayerDisplay(1, true);
            AdjustOpponentDisplay(1);
            EXPECT_GE(HandGeometry().PlayerCardStep, 1) << width << " " << cards;
            EXPECT_GE(HandGeometry().OpponentCardPitch, 1) << width << " " << cards;
        }
    }
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(HandLayoutTest, TheOpponentsRowIsAlwaysCentredAndModeOneClearsIt) {
    OpponentHand(Cards(12));
    OpponentArea().Dc().Fill(RGB(1, 2, 3));
    SetSlices();
    AdjustOpponentDisplay(4);
    const CardDisplayGeometry& g = HandGeometry();
    EXPECT_EQ(g.OpponentCardPitch, 18);
    EXPECT_EQ(g.OpponentMeldGap, 4);
    EXPECT_EQ(g.OpponentHandWidth, 269);
    // (626 - 269) / 2 is 178.5, which CInt rounds to the even 178.
    EXPECT_EQ(g.OpponentHandLeft, CInt((626 - 269) / 2.0));
    EXPECT_EQ(OpponentArea().Point(0, 0), RGB(1, 2, 3)) << "mode 4 leaves the area";
    AdjustOpponentDisplay(1);
    EXPECT_NE(OpponentArea().Point(0, 0), RGB(1, 2, 3));
}

TEST_F(HandLayoutTest, EmptySlotsAtTheHandsEndTakeNoRoomInTheStockPhase) {
    // Eight slots make 7 * 18 + 71 = 197. Three empty ones close the hand, so phase 1 takes off 3
    // * 18 and leaves 143; the gap before 40 keeps its room.
    PlayerHand({10, 20, 30, kGap, 40, kGap, kGap, kGap});
    CardDisplayGeometry& g = HandGeometry();
    g.PlayerCardStep = 18;
    for (const int phase : {1, 2}) {
        Game().PlayPhase = phase;
        g.PlayerHandWidth = 197;
        AdjustPlayerWidth();
        EXPECT_EQ(g.PlayerHandWidth, phase == 1 ? 197 - 3 * 18 : 197) << phase;
    }
    Game().PlayPhase = 1;
    PlayerHand({10, kGap, 20});
    g.PlayerHandWidth = 107;
    AdjustPlayerWidth();
    EXPECT_EQ(g.PlayerHandWidth, 107) << "the last slot holds a card";
}

TEST_F(HandLayoutTest, TheStaggerGivesEachSuitItsOffset) {
    struct Case {
        int height;
        double percent;
        int clubs, diamonds, spades;
    };
    // The offsets are three, two and one times the rounded sixth of the scaled height: 77 / 6 =
    // 12.83 gives 13, hence 39, 26 and 13.
    const Case cases[] = {{96, 100, 48, 32, 16}, {96, 50, 24, 16, 8}, {96, 0, 0, 0, 0},
                          {77, 100, 39, 26, 13}, {120, 100, 60, 40, 20}, {149, 100, 75, 50, 25}};
    for (const Case& c : cases) {
        TheTableLayoutLink().cardHeight = c.height;
        SetPlayerStagger(c.percent);
        const VbArray<int, 0, 3>& s = HandGeometry().PlayerSuitStagger;
        EXPECT_EQ(s[0], c.clubs) << c.height << " " << c.percent;
        EXPECT_EQ(s[1], c.diamonds) << c.height << " " << c.percent;
        EXPECT_EQ(s[2], c.spades) << c.height << " " << c.percent;
        EXPECT_EQ(s[3], 0) << "hearts";
    }
}

TEST_F(HandLayoutTest, TheSortSwitchSortsAndDrawsOnlyASortedHand) {
    PlayerHand({C(kSpades, kAce), C(kClubs, kNine), C(kHearts, kTen)});
    Game().HandUnsorted = true;
    // Preset so that the false below must come from the call.
    HandGeometry().PlayerSortActive = true;
    SetPlayerSort();
    EXPECT_FALSE(HandGeometry().PlayerSortActive);
    EXPECT_EQ(Game().PlayerCards[1], C(kSpades, kAce)) << "not sorted";
    EXPECT_TRUE(cardAreas->cardsDrawn.isEmpty()) << "not drawn";
    EXPECT_TRUE(cardAreas->statusItems.contains(QStringLiteral("ShowButtons(2)")));

    Game().HandUnsorted = false;
    Game().HandSortBySuit = true;
    SetPlayerSort();
    EXPECT_TRUE(HandGeometry().PlayerSortActive);
    EXPECT_EQ(Game().PlayerCards[2], C(kSpades, kAce)) << "sorted: the spade between the other suits";
    EXPECT_EQ(Drawn("PlayerArea").size(), 3);
}

TEST_F(HandLayoutTest, AnOverflowIsReportedAndTheFitReturns) {
    // 70 cards at a slice width of 1000 come to 70000, past the 32767 of a 16-bit integer. The
    // error lands in the report and the call returns normally.
    PlayerHand(Cards(70));
    HandGeometry().SliceWidth = 1000;
    int step = 0;
    int slices = 0;
    SetHorizontalOffset(kPlayerSide, 70, step, slices);
    ASSERT_EQ(ReportedErrors().size(), 1u);
    EXPECT_EQ(ReportedErrors()[0].number, err::Overflow);
    EXPECT_EQ(ReportedErrors()[0].location, QStringLiteral("Carddisp:SetHorizontalOffset (10, 70, 1000, 4)"));
}

}  // namespace
}  // namespace rvz::testing
