/*
 * Runs the start of a hand, the end of the deal and the opponent's draw, and checks them by the
 * calls they leave behind. InitializeGame readies the table, after a wait for the start button
 * where one is due; ConcludeDeal then brings the stock home and shows the trump card, and
 * DeckToOpponent moves the stock's top card into the opponent's hand. Flights, card copies,
 * sounds, messages and status bar calls are recorded as text in shared lists, which a test clears
 * before the step it wants to look at. Expected cards 250, 470 and 480 are ten times their places
 * 25, 47 and 48 in the stock.
 */
#include "display/cards/deal_display.h"

#include "core/error_report.h"
#include "core/state.h"
#include "display/cards/stock_display.h"
#include "model/link_state.h"
#include "support/call_record.h"
#include "support/message_recorder.h"
#include "table_cards_fixture.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

// The fixture's mat: 400 x 290 at (180, 140); the stock's home (180 - 71 + 1) \ 2 = 55, 142.
class DealDisplayTest : public TableCardsTest {
protected:
    void SetUp() override {
        TableCardsTest::SetUp();
        // With AutoStart on, InitializeGame returns without a press; the tests of the wait turn it
        // off themselves.
        Prefs().AutoStart = true;
        Prefs().SoundCardPlace = QStringLiteral("card.wav");
    }
    static QString CardSound() { return CallText("PlaySoundEffect", QStringLiteral("card.wav"), false, false); }
    static int Sounds() { return static_cast<int>(CallsOf(SoundCalls(), QStringLiteral("PlaySoundEffect")).size()); }
};

TEST_F(DealDisplayTest, TheTableIsReadiedWithoutWaitingWhenPlayStartsByItself) {
    GameState& g = Game();
    // Each case is one reason that must be enough on its own to skip the start button.
    const struct {
        const char* name;
        std::function<void()> set;
    } cases[] = {
        {"AutoStart", [] { Prefs().AutoStart = true; }},
        {"an online game", [] { LinkState().OnlineGame = true; }},
        {"an automatic mode", [] { AutoState().AutoActive = true; }},
        {"a redeal", [] { Game().RedealInProgress = true; }},
        {"a wait already running", [] { TableLayout().WaitingForStart = true; }},
    };
    for (const auto& c : cases) {
        // All five reasons are switched off before c.set() turns on one, so that no earlier case
        // can help a later one to pass.
        Prefs().AutoStart = false;
        LinkState().OnlineGame = false;
        AutoState().AutoActive = false;
        g.RedealInProgress = false;
        TableLayout().WaitingForStart = false;
        cardAreas->statusItems.clear();
        gameFlow.calls.clear();
        c.set();
        g.PlayStatus = 1;
        // Slot 70 is the last card slot, so the clearing has to reach the end of the array and not
        // just the cards in play.
        g.PlayerHilites[3] = g.PlayerHilites[70] = true;
        g.DiscardHilites[1] = true;
        g.HiliteCount = 2;
        InitializeGame();
        EXPECT_FALSE(TableLayout().AwaitingStartClick) << c.name;
        EXPECT_FALSE(cardAreas->statusItems.contains(QStringLiteral("ShowStartButton(True)"))) << c.name;
        EXPECT_EQ(g.StockPointer, 0) << c.name;
        EXPECT_EQ(DiscardArea().Left(), 182) << c.name;
        // In whole numbers (71 + 400) / 2 - 2 = 235 - 2 = 233, and the left edge 182 is the mat's
        // 180 plus 2.
        EXPECT_EQ(DiscardArea().Width(), (71 + 400) / 2 - 2) << c.name;
        EXPECT_TRUE(cardAreas->boxesCleared.contains(QStringLiteral("ClearDiscard(True)"))) << c.name;
        EXPECT_EQ(HandGeometry().SpreadStep, 18) << c.name << ": a quarter of the card at 72";
        EXPECT_EQ(gameFlow.calls, QStringList{QStringLiteral("SetPlayStatus(1)")}) << c.name;
        EXPECT_FALSE(g.PlayerHilites[3] || g.PlayerHilites[70] || g.DiscardHilites[1]) << c.name;
        EXPECT_EQ(g.HiliteCount, 0) << c.name;
    }
}

TEST_F(DealDisplayTest, TheSetUpWaitsForTheStartButtonWithTheInputGuardsCleared) {
    Prefs().AutoStart = false;
    // The stock jumps before the dealer, so that the press comes during the wait itself.
    Prefs().QuickDeal = true;
    // The three guards start out set so that both changes can be seen: cleared during the wait,
    // set again after it.
    Core().MustWait = true;
    AnimState().MouseDownRejected = true;
    TableLayout().MouseUpActive = true;
    bool meanwhile = false;
    // The timer can fire only if the wait inside InitializeGame handles events. It looks at the
    // state in mid-wait and then ends the wait as a press would.
    QTimer::singleShot(20, [&] {
        meanwhile = TableLayout().WaitingForStart && TableLayout().AwaitingStartClick && !Core().MustWait && !AnimState().MouseDownRejected &&
                    !TableLayout().MouseUpActive;
        TableLayout().AwaitingStartClick = false;  // the press
    });
    // A leftover value, so that the 0 at the end proves the table was readied after the press.
    Game().StockPointer = 9;
    InitializeGame();
    EXPECT_TRUE(meanwhile);
    EXPECT_EQ(statusItems.value(0), QStringLiteral("ClearStatusBar"));
    EXPECT_EQ(statusItems.value(1), QStringLiteral("ShowStartButton(True)"));
    EXPECT_FALSE(TableLayout().WaitingForStart);
    EXPECT_TRUE(Core().MustWait && AnimState().MouseDownRejected && TableLayout().MouseUpActive) << "the guards put back";
    EXPECT_EQ(Game().StockPointer, 0) << "then the table readied";
}

TEST_F(DealDisplayTest, TheShutDownEndsTheWaitForTheStartButton) {
    Prefs().AutoStart = false;
    // Nobody presses the button here; without a look at ShuttingDown in the wait loop this test
    // would not end.
    QTimer::singleShot(20, [] { Core().ShuttingDown = true; });
    InitializeGame();
    EXPECT_TRUE(TableLayout().AwaitingStartClick) << "never pressed";
    EXPECT_FALSE(TableLayout().WaitingForStart);
    // Put back before the fixture's tear-down runs, which should not find the program shutting
    // down.
    Core().ShuttingDown = false;
}

TEST_F(DealDisplayTest, TheDealEndsWithTheStockAtHomeAndTheTrumpCardFlownFaceUp) {
    Prefs().NoFlip = false;
    // Needed before ConcludeDeal: it puts the discard area at the mat's corner, and (182, 142) is
    // where the first flight below goes.
    InitializeGame();
    AnimationCalls().clear();
    ConcludeDeal();
    const PictureBox& upcard = Upcard();
    // The full order matters. The stock flies face down to the corner, the trump card turns over
    // on its way to the upcard's place, and only then does the stock slide to (55, 142).
    const QStringList expected{QStringLiteral("FloatCardToDeck(False, True)"),
                               CallText("MoveFloatCard", kFlightDeal, false, 182, 142),
                               QStringLiteral("FloatCardToDeck(True, True)"),
                               CallText("SetFlipInfo", 1, 1, 480),
                               CallText("MoveFloatCard", kFlightTurn, true, upcard.Left(), upcard.Top()),
                               QStringLiteral("HideFloatCard"),
                               CallText("SlideDeckBox", 55, 142),
                               QStringLiteral("FloatCardToDeck(False, True)"),
                               CallText("MoveFloatCard", kFlightDeal, false, 55, 142),
                               QStringLiteral("HideFloatCard"),
                               QStringLiteral("HideFloatCard")};
    QStringList flights = AnimationCalls();
    // The calls about the float card's corners are left out, since this test is about the order of
    // the flights and not about how the corners are kept.
    flights.removeIf([](const QString& call) { return call.contains(QStringLiteral("FloatCorners")); });
    EXPECT_EQ(flights, expected) << "the stock lands in the table's corner first, then slides home";
    EXPECT_EQ(Drawn("Upcard"), QStringList{FaceCopy(QStringLiteral("Upcard"), 0, 0, 480)});
    EXPECT_TRUE(upcard.Visible());
    QStringList deck = Drawn("DeckBox");
    // How often the back is drawn is left open; after duplicates are dropped, one entry means that
    // nothing but the back was drawn.
    deck.removeDuplicates();
    EXPECT_EQ(deck, QStringList{BackCopy(QStringLiteral("DeckBox"), 0, 0)}) << "only the back, before and after the slide";
    EXPECT_EQ(DeckBox().Left(), 55);
    EXPECT_EQ(DeckBox().Top(), 142);
    EXPECT_EQ(SoundCalls(), QStringList{CardSound()});

    Prefs().NoFlip = true;
    // The calls of the first deal are dropped, so the flight found below belongs to the deal
    // without the turn.
    AnimationCalls().clear();
    ConcludeDeal();
    EXPECT_TRUE(AnimationCalls().contains(CallText("MoveFloatCard", kFlightDeal, true, upcard.Left(), upcard.Top())))
        << "without the turn, at the deal's speed";
}

TEST_F(DealDisplayTest, WithoutAnimationTheStockIsPlacedAtOnce) {
    const struct {
        const char* name;
        bool quickDeal;
        bool noAnimation;
        bool quietDeal;
        bool cleared;
    } cases[] = {
        {"QuickDeal", true, false, false, false},
        {"NoAnimation", false, true, false, true},
        {"QuietDeal", true, true, true, false},
    };
    for (const auto& c : cases) {
        Prefs().QuickDeal = c.quickDeal;
        Prefs().NoAnimation = c.noAnimation;
        Prefs().QuietDeal = c.quietDeal;
        // Moved far from home first, so that the position checked below must come from
        // ConcludeDeal.
        DeckBox().Move(300, 300);
        AnimationCalls().clear();
        SoundCalls().clear();
        cardAreas->boxesCleared.clear();
        cardAreas->cardsDrawn.clear();
        ConcludeDeal();
        EXPECT_EQ(DeckBox().Left(), 55) << c.name;
        EXPECT_EQ(DeckBox().Top(), 142) << c.name;
        EXPECT_TRUE(CallsOf(AnimationCalls(), QStringLiteral("MoveFloatCard")).isEmpty()) << c.name;
        EXPECT_EQ(cardAreas->boxesCleared.contains(QStringLiteral("ClearDeckBox")), c.cleared) << c.name;
        EXPECT_EQ(Drawn("Upcard"), QStringList{FaceCopy(QStringLiteral("Upcard"), 0, 0, 480)}) << c.name;
        EXPECT_EQ(Sounds(), c.quietDeal ? 0 : 1) << c.name;
    }
}

TEST_F(DealDisplayTest, TheStocksHomeLeavesRoomForALeftToolbar) {
    class Toolbar final : public DisplayMainWindowNeighbour {
    public:
        bool ToolbarVisible() const override { return true; }
        int ToolbarWidth() const override { return 20; }
        int ToolbarHeight() const override { return 30; }
    } toolbar;
    DisplayNeighbours().mainWindow = &toolbar;
    Prefs().QuickDeal = true;
    const int matLeft = 180;
    for (const bool left : {true, false}) {
        Prefs().LeftToolbar = left;
        ConcludeDeal();
        // With the toolbar on the left the free strip starts 20 pixels further in: (180 - 71 + 1 +
        // 20) / 2 = 65, against 110 / 2 = 55 without it.
        EXPECT_EQ(DeckBox().Left(), (matLeft - 71 + 1 + (left ? 20 : 0)) / 2) << left;
    }
}

TEST_F(DealDisplayTest, TheOpponentDrawsTheTopCardIntoItsHand) {
    GameState& g = Game();
    HandTest::OpponentHand({C(kClubs, kNine), C(kSpades, kAce)});
    HandGeometry().OpponentCardPitch = 17;
    HandGeometry().OpponentHandLeft = 100;
    ShowOpponent(1);
    // ShowOpponent has just drawn the two cards in hand; without the clearing they would add to
    // the three expected after the draw.
    cardAreas->cardsDrawn.clear();
    DeckToOpponent();
    const PictureBox& area = OpponentArea();
    EXPECT_EQ(CallsOf(AnimationCalls(), QStringLiteral("FloatCardToDeck")), QStringList{QStringLiteral("FloatCardToDeck(False, False)")});
    // Two cards are in hand, so the third place is 2 * 17 = 34 to the right of the hand's left
    // edge at 100, that is 134 into the opponent's area.
    EXPECT_TRUE(AnimationCalls().contains(CallText("MoveFloatCard", kFlightPlay, false, area.Left() + 2 * 17 + 100, area.Top())))
        << "to the place after the last card in hand";
    EXPECT_EQ(g.OpponentCardCount, 3);
    EXPECT_EQ(g.OpponentHandCount, 3);
    EXPECT_EQ(g.StockPointer, 26);
    std::vector<int> hand;
    for (int i = 1; i <= 3; ++i) hand.push_back(g.OpponentCards[i]);
    // The whole hand is searched, because the drawn card's slot is not fixed by this test.
    EXPECT_NE(std::find(hand.begin(), hand.end(), 250), hand.end()) << "the stock's top card";
    EXPECT_EQ(Drawn("DeckBox"), QStringList{BackCopy(QStringLiteral("DeckBox"), 0, 0)});
    EXPECT_EQ(Drawn("OpponentArea").size(), 3) << "the row drawn again";
    EXPECT_EQ(SoundCalls().last(), CardSound());
    EXPECT_EQ(statusItems.last(), QStringLiteral("DrawButtonDown(15)"));
    EXPECT_TRUE(ShownMessages().empty());

    // A stock pointer of 0 means no cards have been dealt; the draw must then do nothing and leave
    // the count at 3.
    Game().StockPointer = 0;
    AnimationCalls().clear();
    DeckToOpponent();
    EXPECT_TRUE(AnimationCalls().isEmpty()) << "nothing dealt: nothing to draw";
    EXPECT_EQ(g.OpponentCardCount, 3);
}

TEST_F(DealDisplayTest, ADrawGoesInFrontOfTheMeldsOnTheTable) {
    GameState& g = Game();
    const int kingOfClubs = C(kClubs, kKing);
    const int queenOfSpades = C(kSpades, kQueen);
    // The row has 13 slots: two loose cards in 1 and 2, gaps in 3 to 7, a group from 8, two gaps,
    // and a group from 12. These are the starts entered below.
    HandTest::OpponentHand({C(kClubs, kNine), C(kDiamonds, kJack), kGap, kGap, kGap, kGap, kGap, kingOfClubs, C(kClubs, kQueen), kGap,
                            kGap, queenOfSpades, C(kDiamonds, kJack, 2)});
    for (int i = 1; i <= 20; ++i) g.OpponentMeldStart[i] = kNoGroup;
    g.OpponentMeldStart[1] = 8;
    g.OpponentMeldStart[2] = 12;
    DeckToOpponent();
    // Counts slots with the gaps included, 13 + 1 = 14, while OpponentHandCount below counts real
    // cards, 6 + 1 = 7.
    EXPECT_EQ(g.OpponentCardCount, 14);
    EXPECT_EQ(g.OpponentHandCount, 7) << "the cards held, melded ones too";
    // The first group's new start is read back and not assumed; the later checks are relative to
    // it, so the groups may shift as long as they shift together.
    const int first = g.OpponentMeldStart[1];
    ASSERT_NE(first, kNoGroup);
    bool inHand = false;
    for (int i = 1; i < first; ++i) inHand = inHand || g.OpponentCards[i] == 250;
    EXPECT_TRUE(inHand) << "the drawn card lies in front of the melds";
    EXPECT_EQ(g.OpponentCards[first], kingOfClubs);
    // They started at 8 and 12, so the distance of 4 has to survive the shift.
    EXPECT_EQ(g.OpponentMeldStart[2] - first, 4) << "the groups moved together";
    EXPECT_EQ(g.OpponentCards[g.OpponentMeldStart[2]], queenOfSpades);
}

TEST_F(DealDisplayTest, ADrawPastTheLastSlotIsReportedAndChangesNothing) {
    GameState& g = Game();
    // With all 70 slots in use the draw would need slot 71. The error must be caught and reported
    // before the counters or the stock pointer change.
    g.OpponentCardCount = 70;
    for (int i = 1; i <= 70; ++i) g.OpponentCards[i] = kGap;
    g.OpponentMeldedCount = 70;
    DeckToOpponent();
    ASSERT_EQ(ReportedErrors().size(), 1u);
    EXPECT_EQ(ReportedErrors()[0].number, err::SubscriptOutOfRange);
    EXPECT_EQ(ReportedErrors()[0].location, QStringLiteral("Carddisp:DeckToOpponent"));
    EXPECT_EQ(g.OpponentCardCount, 70);
    EXPECT_EQ(g.StockPointer, 25);
}

TEST_F(DealDisplayTest, ThePenultimateCardIsShownAndAnnounced) {
    GameState& g = Game();
    const int queenOfSpades = C(kSpades, kQueen);
    g.StockPointer = 47;
    g.Deck[47] = queenOfSpades;
    HandTest::OpponentHand({C(kClubs, kNine)});
    // Shown at first, so that its being hidden at the end is the work of the draw, which takes the
    // trump card onto the stock.
    Upcard().SetVisible(true);
    bool faceShown = false;
    // The notice comes up inside DeckToOpponent, so its answer has to be waiting beforehand.
    QueuedMessageAnswers().push_back(1);
    DeckToOpponent();
    ASSERT_EQ(ShownMessages().size(), 1u);
    const ShownMessage& notice = ShownMessages()[0];
    EXPECT_EQ(notice.message, QStringLiteral("Opponent is taking the Queen of Spades"));
    EXPECT_EQ(notice.kind, 1);
    EXPECT_EQ(notice.buttons, (QStringList{QStringLiteral("OK"), {}, {}, {}}));
    EXPECT_EQ(notice.defaultAnswer, 1);
    EXPECT_EQ(notice.title, QStringLiteral("Penultimate Stock Card"));
    EXPECT_EQ(notice.speech, QStringLiteral("I take the Queen of Spades"));
    EXPECT_EQ(notice.voice, 1) << "the opponent's voice";
    faceShown = Drawn("DeckBox").contains(FaceCopy(QStringLiteral("DeckBox"), 0, 0, queenOfSpades));
    EXPECT_TRUE(faceShown) << "face up on the stock";
    const QStringList flips = CallsOf(AnimationCalls(), QStringLiteral("SetFlipInfo"));
    // The first flip shows the queen; the second carries 999 in place of a card number and goes
    // with the turn back to the card's reverse.
    EXPECT_EQ(flips, (QStringList{CallText("SetFlipInfo", 1, 1, queenOfSpades), CallText("SetFlipInfo", 1, 1, 999)}))
        << "turned face up where it lies, and back on its way into the hand";
    EXPECT_TRUE(AnimationCalls().contains(QStringLiteral("FloatCardToDeck(True, False)"))) << "the float card shows its face";
    EXPECT_EQ(g.StockPointer, 48);
    EXPECT_FALSE(g.PenultimateExposed) << "the trump card flew onto the stock";
    // The place moves from 47 to 48, so what remains to be drawn on the stock is the trump card
    // 480, face up.
    EXPECT_EQ(Drawn("DeckBox").last(), FaceCopy(QStringLiteral("DeckBox"), 0, 0, 480)) << "the trump card, the stock's last";
    EXPECT_FALSE(Upcard().Visible());
}

TEST_F(DealDisplayTest, AnAutomaticModeExposesThePenultimateCardWithoutANotice) {
    GameState& g = Game();
    g.StockPointer = 47;
    // No answer is queued in this test, because no notice may appear; the card must be shown face
    // up all the same.
    AutoState().AutoActive = true;
    bool exposedInFlight = false;
    AnimationCalls().clear();
    DeckToOpponent();
    exposedInFlight = AnimationCalls().contains(QStringLiteral("FloatCardToDeck(True, False)"));
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_TRUE(exposedInFlight);
    EXPECT_TRUE(Drawn("DeckBox").contains(FaceCopy(QStringLiteral("DeckBox"), 0, 0, 470)));
}

TEST_F(DealDisplayTest, WithoutAnimationTheDrawShowsOnTheStockForAMoment) {
    Prefs().NoAnimation = true;
    // Both flags are put to a known false because the length of the pause is measured below.
    AutoState().AutoNoPause = false;
    Core().SkipNextWait = false;
    const struct {
        const char* name;
        bool faceUp;
        bool noHilite;
        bool quick;
        QString drawn;
    } cases[] = {
        {"a highlighted back", false, false, false, BackCopy(QStringLiteral("DeckBox"), 0, 0, gdi::rop::NotSrcCopy)},
        {"the face of an open hand", true, false, true, FaceCopy(QStringLiteral("DeckBox"), 0, 0, 250)},
        {"NoStockHilite", false, true, false, {}},
    };
    for (const auto& c : cases) {
        // Each round starts from place 25 again, so the expected card is 250 in each case although
        // the hand grows by one per round.
        Game().StockPointer = 25;
        Game().OpponentFaceUp = c.faceUp;
        Game().QuickDisplayActive = c.quick;
        Prefs().NoStockHilite = c.noHilite;
        cardAreas->cardsDrawn.clear();
        QElapsedTimer clock;
        clock.start();
        DeckToOpponent();
        const qint64 took = clock.elapsed();
        const QStringList drawn = Drawn("DeckBox");
        if (c.drawn.isEmpty()) {
            // Without the highlight nothing is drawn before the card leaves; the single back is
            // the stock as it looks afterwards.
            EXPECT_EQ(drawn, QStringList{BackCopy(QStringLiteral("DeckBox"), 0, 0)}) << c.name << ": only the stock after the draw";
        } else {
            EXPECT_EQ(drawn.first(), c.drawn) << c.name;
            // The limits are lower bounds only, 100 ms for the quick display and 800 ms otherwise,
            // so a slow machine cannot make this fail.
            EXPECT_GE(took, c.quick ? 100 : 800) << c.name;
        }
        EXPECT_TRUE(CallsOf(AnimationCalls(), QStringLiteral("FloatCardToDeck")).isEmpty()) << c.name;
    }
}

}  // namespace
}  // namespace rvz::testing
