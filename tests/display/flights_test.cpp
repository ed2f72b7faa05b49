/*
 * Runs the card movements between the stock, the hands and the trick piles against an off-screen
 * form and compares the boxes, counters and flags they leave behind. The fixture puts its own
 * stopwatch under the animation, and a test's choice of clock.jump decides whether the steps after
 * the first are in time to be drawn or are skipped as late. Preferences, game state and animation
 * state are reached through global accessors, so a test sets what it depends on before it starts a
 * movement.
 */
#include "display/animation/flights_play.h"
#include "display/animation/flights_stock.h"

#include "animation_fixture.h"
#include "core/error_report.h"
#include "display/animation/animation_state.h"
#include "display/animation/float_card.h"
#include "display/cards/stock_display.h"
#include "display/cards/table_cards.h"
#include "display/table/layout_state.h"
#include "support/call_record.h"
#include "table_cards_fixture.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

// The table of the stock's and the tricks' tests with the off-screen form as the main window and a
// stopwatch that moves on by a fixed step at each reading.
class FlightsTest : public TableCardsTest {
protected:
    // The base goes first because cardAreas and its form are used right after it. Rate 2 stands
    // for a normal flight time of 200 ms.
    void SetUp() override {
        TableCardsTest::SetUp();
        ResetAnimState();
        mainWindow.mainForm = &cardAreas->form;
        Prefs().AnimationRate = 2;
        SetClockSource(&clock);
    }
    // The clock is a member of the fixture, so the animation must let go of its address before the
    // fixture is destroyed.
    void TearDown() override {
        SetClockSource(nullptr);
        ResetAnimState();
        TableCardsTest::TearDown();
    }
    // Notes the float card's width each time a packet of backs is drawn into it.
    std::vector<int> FanWidths() {
        std::vector<int> widths;
        // The callback holds a reference to the local list, so it is taken out again before the
        // method returns.
        WatchAnimation(NotedAs([&widths](const QString& call) {
            if (call.startsWith(QStringLiteral("ShowFloatDeal"))) widths.push_back(FloatCard().Width());
        }));
        FloatCardToDeal();
        WatchAnimation({});
        return widths;
    }

    SteppingClock clock;
};

// One card is 71 wide and a further one adds a step, so n cards measure (n - 1) * step + 71. The
// fan stops at three cards unless Deal16 is set; Deal8 makes no difference.
TEST_F(FlightsTest, APacketFansOutOfTheStockTwoThreeAndFourCardsWideForADealOfSixteen) {
    const int step = HandGeometry().PlayerCardStep;
    Prefs().Deal8 = false;
    Prefs().Deal16 = true;
    EXPECT_EQ(FanWidths(), (std::vector<int>{step + 71, 2 * step + 71, 3 * step + 71}));
    Prefs().Deal16 = false;
    for (const bool eight : {false, true}) {
        Prefs().Deal8 = eight;
        EXPECT_EQ(FanWidths(), (std::vector<int>{step + 71, 2 * step + 71}));
    }
    EXPECT_EQ(DeckBox().Width(), 71) << "the stock is one card wide again";
    EXPECT_TRUE(FloatCard().Visible()) << "the last fan waits over the stock for its flight";
}

TEST_F(FlightsTest, TheStocksLastCardsLeaveItsBoxEmptyOrTheTrumpCardRedrawn) {
    GameState& g = Game();
    g.PlayStatus = kStatusPlayerPlays;
    g.StockPointer = g.DeckSize;
    FloatCardToDeck(true, true);
    EXPECT_TRUE(TableCards().DeckFaceUp);
    EXPECT_EQ(FloatCard().Left(), DeckBox().Left());
    EXPECT_EQ(FloatCard().Width(), 71);

    // Second case, one card earlier: the turned-up card is hidden first, so that finding it
    // visible proves the call drew it.
    ResetTableCards();
    g.StockPointer = g.DeckSize - 1;
    Upcard().SetVisible(false);
    FloatCardToDeck(false, false);
    EXPECT_TRUE(Upcard().Visible()) << "the turned-up card drawn again";
}

TEST_F(FlightsTest, DuringTheDealTheCardLiftedOffTheStockIsABackWithTheTablesColourBesideIt) {
    Game().PlayStatus = 1;
    Prefs().MatColor = 0x336699;
    // Red is neither a back nor the mat's colour, so the pixel read below must have been painted
    // by the call. Column 2 * step + 70 is the last one of the three-card width.
    FloatCard().Dc().Fill(0x0000FF);
    FloatCardToDeck(false, false);
    const int step = HandGeometry().PlayerCardStep;
    ASSERT_EQ(FloatCard().Width(), 2 * step + 71) << "three cards wide";
    EXPECT_EQ(FloatCard().Dc().Pixel(2 * step + 70, 48), 0x336699u) << "right of the back the table's colour";
}

TEST_F(FlightsTest, WithoutAnimationTheTrickPilesAreOnlyTidiedAway) {
    GameState& g = Game();
    Prefs().NoAnimation = true;
    g.OpponentTricks = 3;
    g.PlayerTricks = 2;
    // Away from its home, so that the move back shows: (180 - 71 + 1) / 2 = 55 from the left.
    DeckBox().Move(300, 300);
    RemoveTricks();
    EXPECT_EQ(g.StockPointer, g.DeckSize + 1);
    EXPECT_EQ(DeckBox().Left(), (180 - 71 + 1) / 2) << "the stock at its home";
    EXPECT_EQ(DeckBox().Top(), 142);
    EXPECT_EQ(g.OpponentTricks, 3) << "the counts stay";
    EXPECT_EQ(g.PlayerTricks, 2);
    EXPECT_FALSE(AnimState().TrickPilesMoving);

    g.OpponentTricks = g.PlayerTricks = 0;
    // A value other than DeckSize + 1, which the first call left behind; it would change if the
    // call did not return early with both counts at zero.
    g.StockPointer = 25;
    RemoveTricks();
    EXPECT_EQ(g.StockPointer, 25) << "no tricks, nothing at all";
}

// The five tricks of both piles are gathered into the opponent's count, which falls as steps are
// drawn: 4 after the first, 1 after the last. A skipped step does not touch it, so the final count
// tells how many were drawn.
TEST_F(FlightsTest, TheGatheredPilesEndAsOneAndTheLedCardShowsAgainWhateverHappens) {
    GameState& g = Game();
    g.OpponentTricks = 3;
    g.PlayerTricks = 2;
    clock.jump = 0;
    RemoveTricks();
    EXPECT_EQ(g.PlayerTricks, 0);
    EXPECT_EQ(g.OpponentTricks, 1) << "every step drawn";
    // Late steps are skipped: the count is the last drawn step's.
    g.OpponentTricks = 3;
    g.PlayerTricks = 2;
    clock.jump = 1;
    RemoveTricks();
    EXPECT_EQ(g.PlayerTricks, 0);
    EXPECT_EQ(g.OpponentTricks, 4) << "only the first step was on time";
    EXPECT_EQ(TableLayout().TrickOffsetSmall, 16);
    EXPECT_FALSE(FloatCard().Visible());

    // A fault half-way through leaves neither the flag nor the closed-up pile behind.
    g.OpponentTricks = 3;
    g.PlayerTricks = 2;
    bool seenMoving = false;
    clock.jump = 0;
    // Sampled during the movement, because the flag is down again by the time RemoveTricks
    // returns. Without this the check afterwards would also pass if the flag had never been
    // raised.
    clock.onRead = [&] { seenMoving = seenMoving || AnimState().TrickPilesMoving; };
    // The float card's place after the piles closed up lies beyond a 16-bit position.
    PictureBox& area = DiscardArea();
    const int top = area.Top();
    area.Move(area.Left(), 40000);
    RemoveTricks();
    // The area goes back to its place before the checks, so a failing one does not leave it at
    // 40000.
    area.Move(area.Left(), top);
    clock.onRead = nullptr;
    EXPECT_TRUE(seenMoving);
    EXPECT_FALSE(AnimState().TrickPilesMoving);
    EXPECT_EQ(TableLayout().TrickOffsetSmall, 16);
    ASSERT_FALSE(ReportedErrors().empty());
    EXPECT_EQ(ReportedErrors().back().location, QStringLiteral("Animate:RemoveTricks"));
}

TEST_F(FlightsTest, TheHandEndsStaggeredEvenWhenEveryStepWasLate) {
    PlayerHand(Cards(8));
    FitPlayer(600);
    // With this jump the steps after the first are late, so the final stagger has to be set by the
    // end of the slide and not by a drawn step.
    clock.jump = 1000;
    SlideStagger(100);
    EXPECT_NE(HandGeometry().PlayerSuitStagger[0], 0) << "clubs drawn lowest";
    SlideStagger(0);
    EXPECT_EQ(HandGeometry().PlayerSuitStagger[0], 0);
}

TEST_F(FlightsTest, AMeldOfThreeFliesSideBySide) {
    GameState& g = Game();
    PlayerHand(Cards(8));
    FitPlayer(600);
    g.MeldBuildCount = 3;
    for (int i = 1; i <= 3; ++i) g.MeldBuild[i] = g.PlayerCards[i];
    // The cards come from MeldBuild, counted from 1, hence the empty slot as the card. Three cards
    // side by side take two steps and one whole card.
    FloatCardToPlayer(kEmptySlot, HandGeometry().PlayerHandLeft, false);
    EXPECT_EQ(FloatCard().Width(), 2 * HandGeometry().PlayerCardStep + 71);
    EXPECT_FALSE(AnimState().SuperSlideActive) << "a meld starts no slide";

    // During the cut the place is a slot counted from the area's left edge.
    g.MeldBuildCount = 0;
    g.CuttingForDeal = 1;
    Prefs().NoSuperSlide = true;
    // Slot 1 is the leftmost and gives the area's own left edge, for the player and the opponent
    // alike.
    FloatCardToPlayer(g.PlayerCards[1], 1, false);
    EXPECT_EQ(FloatCard().Left(), PlayerArea().Left());
    FloatCardToOpponent(g.PlayerCards[2], 1, false, false);
    EXPECT_EQ(FloatCard().Left(), OpponentArea().Left());
}

// The flag works once: the call uses it up and returns with the phase and the stock pointer as
// they were, so a later call gathers the cards again.
TEST_F(FlightsTest, AfterAnAutomaticModeTheCardsAreNotGatheredOnce) {
    AnimState().SkipReturnAnimation = true;
    Game().PlayPhase = 1;
    ReturnCardsToStock();
    EXPECT_FALSE(AnimState().SkipReturnAnimation);
    EXPECT_EQ(Game().PlayPhase, 1) << "nothing else";
    EXPECT_EQ(Game().StockPointer, 25);
}

TEST_F(FlightsTest, TheStockSlidesOnlyWhereItIsNotAndOnlyWithAnimation) {
    // The start differs from the target in both coordinates. The second call aims back here, so a
    // stock still at 200 shows that it did nothing.
    DeckBox().Move(55, 142);
    SlideDeckBox(200, 200);
    EXPECT_EQ(DeckBox().Left(), 200);
    EXPECT_EQ(DeckBox().Top(), 200);
    EXPECT_TRUE(DeckBox().Visible());
    EXPECT_FALSE(FloatCard().Visible());
    Prefs().NoAnimation = true;
    SlideDeckBox(55, 142);
    EXPECT_EQ(DeckBox().Left(), 200) << "suppressed: nothing";
}

}  // namespace
}  // namespace rvz::testing
