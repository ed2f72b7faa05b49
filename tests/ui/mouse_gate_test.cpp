#include "ui_fixture.h"

#include "audio/icons.h"
#include "core/error_report.h"
#include "core/waiting.h"
#include "display/animation/animation_state.h"
#include "display/animation/float_card.h"
#include "display/cards/table_cards.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/table_link.h"
#include "model/auto_state.h"
#include "model/hand_geometry.h"
#include "model/link_state.h"
#include "online/comm_form.h"
#include "online/state.h"
#include "support/message_recorder.h"
#include "ui/menu_routing.h"
#include "ui/mouse_gate.h"

#include <QTimer>

#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

class MouseGateTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ResetMouseGate();
        // The status bar's places: the message field from 60, five icon buttons of 24 from 200,
        // the goal field from 500.
        TableLayoutState& bar = TableLayout();
        bar.ChatButtonIndex = 6;
        bar.StatusButtonCount = 5;
        bar.StatusFieldCount = 3;
        bar.StatusMessageLeft = 60;
        bar.StatusButtonsLeft = 200;
        bar.StatusButtonSize = 24;
        bar.StatusCounter2Left = 500;
        // The hand's drag steps note themselves; whileBusy runs inside each, as the events that
        // arrive meanwhile would; inMove runs (once) inside the first release or play procedure.
        WatchAnimation(NotedAs([this](const QString& call) {
            AnimationCalls() << call;
            if (call.startsWith(QStringLiteral("PlayerMouseMove(")) && whileBusy) whileBusy();
            if ((call.startsWith(QStringLiteral("PlayerMouseUp(")) || call.startsWith(QStringLiteral("MouseOnPlayer("))) && inMove)
                std::exchange(inMove, nullptr)();
        }));
        // The status bar ignores the mouse while a mode plays without pauses.
        AutoState().AutoNoPause = false;
    }
    void TearDown() override {
        FreshAnimation();  // the watcher above goes with the fixture
        ResetTableLayout();
        UiTest::TearDown();
    }

    // Chooses an item of the right-click menu as soon as it is up (nullptr: closes it); notes
    // that it came up.
    void ChooseFromPopup(Menu* item) {
        QTimer::singleShot(0, [this, item] {
            popupShown = true;
            if (item) item->Action().trigger();
            menus->menuPopup.Items().close();
        });
    }
    static QStringList AnimationCallsOf(const char* name) {
        QStringList found;
        for (const QString& call : AnimationCalls())
            if (call.startsWith(QLatin1String(name))) found << call;
        return found;
    }

    // The hand's row from 0 to 300, so that a right click there is the hand's own.
    static void HandAcross300() {
        HandGeometry().PlayerHandLeft = 0;
        HandGeometry().PlayerHandWidth = 300;
        Prefs().ConfirmPlay = false;
    }

    bool popupShown = false;
    // Run inside each of the hand's drag steps, as the events that arrive meanwhile would.
    std::function<void()> whileBusy;
    // Run inside the move a release or a menu command begins.
    std::function<void()> inMove;
};

// A press while a move is under way (or while a procedure yields) is refused silently, and with
// it its whole gesture: its moves and its release do nothing, whether the release comes in the
// move or after it. The next click is taken.
TEST_F(MouseGateTest, ABusyHandPressIsRefusedWithItsWholeGesture) {
    HandAcross300();
    struct Case {
        int button;
        bool inDoEvents;
        bool releasedAfterTheMove;
    };
    for (const Case c : {Case{1, false, false}, Case{1, false, true}, Case{2, false, false}, Case{2, false, true}, Case{2, true, true}}) {
        ResetMouseGate();
        AnimationCalls().clear();
        (c.inDoEvents ? Core().InDoEvents : Core().MustWait) = true;
        PlayerArea_MouseDown(c.button, 0, 30, 40);
        PlayerArea_MouseMove(c.button, 0, 60, 40);
        if (c.releasedAfterTheMove) Core().MustWait = Core().InDoEvents = false;
        PlayerArea_MouseUp(c.button, 0, 60, 40);
        Core().MustWait = Core().InDoEvents = false;
        const std::string where = "button " + std::to_string(c.button) + (c.inDoEvents ? " in a yield" : "") +
                                  (c.releasedAfterTheMove ? ", released after the move" : ", released in it");
        EXPECT_EQ(AnimationCalls(), QStringList{}) << where;
        EXPECT_FALSE(AnimState().MouseDownRejected) << where << ": the move's own guard untouched";
        EXPECT_FALSE(MouseGate().PressAwaitingRelease) << where;
        EXPECT_EQ(Bells(), 0) << where;
    }
    PlayerArea_MouseDown(2, 0, 30, 40);
    PlayerArea_MouseUp(2, 0, 30, 40);
    EXPECT_EQ(AnimationCallsOf("PlayerMouseUp"), QStringList{"PlayerMouseUp(2, 0, 30, 40)"}) << "the next click is taken";
}

// The hand-back to the player inside a move (ClearMustWait, as the trick's end calls it) does not
// open the table while the handler still runs: a click on the stock, the mat or the status bar
// that comes then is refused. Once the handler returns, the table takes clicks again.
TEST_F(MouseGateTest, AMoveKeepsTheTableShutUntilItsHandlerReturns) {
    HandAcross300();
    Game().PlayStatus = kStatusPlayerPlays;
    bool busyAfterHandBack = false;
    inMove = [&busyAfterHandBack] {
        ClearMustWait();
        busyAfterHandBack = Core().MustWait;
        DeckBox_MouseDown(1, 0, 10, 10);
        DeckBox_MouseUp(1, 0, 10, 10);
        Table_MouseDown(1, 0, 10, 10);
        Table_MouseUp(1, 0, 10, 10);
        picStatusBar_MouseDown(1, 0, 205, 5);
        picStatusBar_MouseUp(1, 0, 205, 5);
    };
    PlayerArea_MouseDown(2, 0, 30, 40);
    PlayerArea_MouseUp(2, 0, 30, 40);
    EXPECT_TRUE(busyAfterHandBack);
    EXPECT_FALSE(MouseGate().DeckPressed) << "the stock's press refused";
    EXPECT_EQ(Bells(), 1) << "with the bell";
    EXPECT_EQ(TableLayout().StatusPressedZone, 0) << "no status bar button pressed";
    EXPECT_FALSE(Core().MustWait) << "the move done, the table takes clicks again";
    EXPECT_FALSE(MouseGate().PressAwaitingRelease);
}

// The right-click menu's Play runs the whole move busy, as a click does.
TEST_F(MouseGateTest, ThePlayOfTheRightClickMenuKeepsTheProgramBusyToTheMovesEnd) {
    bool busyAfterHandBack = false;
    inMove = [&busyAfterHandBack] {
        ClearMustWait();
        busyAfterHandBack = Core().MustWait;
    };
    menuDiscard_Click();
    EXPECT_EQ(AnimationCallsOf("MouseOnPlayer").size(), 1);
    EXPECT_TRUE(busyAfterHandBack);
    EXPECT_FALSE(Core().MustWait);
}

TEST_F(MouseGateTest, ATakenHandPressRunsInTheBusyBracket) {
    PlayerArea_MouseDown(1, 0, 30.4, 40.6);
    EXPECT_EQ(AnimationCallsOf("PlayerMouseDown"), QStringList{"PlayerMouseDown(1, 0, 30, 41)"});
    EXPECT_FALSE(Core().MustWait);
    EXPECT_EQ(MouseGate().LastHandButton, 1);
}

TEST_F(MouseGateTest, MovesDuringAStepGiveOneStepAtTheLastPosition) {
    PlayerArea_MouseDown(1, 0, 5, 5);
    int nested = 0;
    whileBusy = [&nested] {
        if (nested++ > 0) return;
        for (int k = 1; k <= 10; ++k) PlayerArea_MouseMove(1, 0, k + 0.5, k == 10 ? 11.5 : k);
    };
    PlayerArea_MouseMove(1, 0, 7, 8);
    EXPECT_EQ(AnimationCallsOf("PlayerMouseMove"), (QStringList{"PlayerMouseMove(1, 0, 7, 8)", "PlayerMouseMove(1, 0, 10, 12)"}))
        << "10.5 and 11.5 round half to even";
    EXPECT_FALSE(MouseGate().MoveInProgress);
    EXPECT_FALSE(Core().MustWait);
    EXPECT_EQ(MouseGate().MoveEventCount, 11);
}

TEST_F(MouseGateTest, AThousandMovesInOneStepGiveOneFurtherStep) {
    PlayerArea_MouseDown(1, 0, 5, 5);
    bool once = false;
    whileBusy = [&once] {
        if (std::exchange(once, true)) return;
        for (int k = 0; k < 1000; ++k) PlayerArea_MouseMove(1, 0, k, 2 * k);
    };
    PlayerArea_MouseMove(1, 0, 7, 8);
    EXPECT_EQ(AnimationCallsOf("PlayerMouseMove"), (QStringList{"PlayerMouseMove(1, 0, 7, 8)", "PlayerMouseMove(1, 0, 999, 1998)"}));
}

TEST_F(MouseGateTest, AReleaseDuringAStepReplacesTheQueuedMoveAndEndsTheStep) {
    PlayerArea_MouseDown(1, 0, 5, 5);
    bool once = false;
    whileBusy = [&once] {
        if (std::exchange(once, true)) return;
        PlayerArea_MouseMove(1, 0, 20, 20);
        PlayerArea_MouseUp(1, 0, 22.5, 23.5);
        PlayerArea_MouseMove(1, 0, 30, 30);
    };
    PlayerArea_MouseMove(1, 0, 7, 8);
    EXPECT_EQ(AnimationCallsOf("PlayerMouseMove"), QStringList{"PlayerMouseMove(1, 0, 7, 8)"});
    EXPECT_EQ(AnimationCallsOf("PlayerMouseUp"), QStringList{"PlayerMouseUp(1, 0, 22, 24)"});
    EXPECT_FALSE(TableLayout().MouseUpActive);
    EXPECT_FALSE(MouseGate().PressAwaitingRelease);
}

TEST_F(MouseGateTest, AStockClickReleasedWhileTheCardTurnsIsDoneByThePress) {
    // The stock of a round, the player to take; the top card turns over where it lies, and the
    // release arrives meanwhile.
    GameState& g = Game();
    g.NoRoundInPlay = false;
    g.PlayPhase = 1;
    g.PlayStatus = kStatusPlayerTakes;
    g.DeckSize = 48;
    for (int i = 1; i <= 48; ++i) g.Deck[i] = 10 * (i + 8);
    g.StockPointer = 30;
    Prefs().NoAnimation = false;
    Prefs().NoFlip = false;
    QTimer::singleShot(0, [] { DeckBox_MouseUp(1, 0, 10, 10); });
    DeckBox_MouseDown(1, 0, 10, 10);
    EXPECT_TRUE(MouseGate().DeckReleasePending) << "held back while the card turned over";
    EXPECT_EQ(g.StockPointer, 31) << "then taken";
    EXPECT_FALSE(TableCards().DeckFaceUp);
    EXPECT_FALSE(Core().MustWait);
    EXPECT_FALSE(MouseGate().DeckPressed);
}

// While the top card turns over, other clicks (on the hand, the stock again) are refused and the
// stock's own release stays held: the card is taken once, when it has turned.
TEST_F(MouseGateTest, ClicksWhileTheStocksCardTurnsLeaveItsReleaseHeld) {
    HandAcross300();
    GameState& g = Game();
    g.NoRoundInPlay = false;
    g.PlayPhase = 1;
    g.PlayStatus = kStatusPlayerTakes;
    g.DeckSize = 48;
    for (int i = 1; i <= 48; ++i) g.Deck[i] = 10 * (i + 8);
    g.StockPointer = 30;
    Prefs().NoAnimation = false;
    Prefs().NoFlip = false;
    int taken = -1;
    QTimer::singleShot(0, [&taken, &g] {
        DeckBox_MouseUp(1, 0, 10, 10);
        PlayerArea_MouseDown(2, 0, 30, 40);
        PlayerArea_MouseUp(2, 0, 30, 40);
        PlayerArea_MouseDown(1, 0, 30, 40);
        PlayerArea_MouseUp(1, 0, 30, 40);
        DeckBox_MouseDown(1, 0, 10, 10);
        DeckBox_MouseUp(1, 0, 10, 10);
        taken = g.StockPointer - 30;
    });
    DeckBox_MouseDown(1, 0, 10, 10);
    EXPECT_EQ(taken, 0) << "nothing taken while the card turned";
    EXPECT_EQ(g.StockPointer, 31) << "then taken, once";
    EXPECT_TRUE(AnimationCallsOf("PlayerMouseDown").isEmpty());
    EXPECT_TRUE(AnimationCallsOf("PlayerMouseUp").isEmpty());
    EXPECT_FALSE(FloatCard().Visible());
    EXPECT_FALSE(TableCards().DeckFaceUp);
    EXPECT_FALSE(Core().MustWait);
}

TEST_F(MouseGateTest, TheTrickReviewBandStartsAt19) {
    Game().PlayedCount = 4;
    TheTableLayoutLink().cardSize = 72;
    for (const auto& [x, shown] : std::initializer_list<std::pair<double, bool>>{{18.0, false}, {19.0, true}, {93.0, true}, {94.0, false}}) {
        DiscardArea_MouseDown(1, 0, x, 10);
        EXPECT_EQ(TableCards().ReviewingTricks, shown) << x;
        DiscardArea_MouseUp(1, 0, x, 10);
        EXPECT_FALSE(TableCards().ReviewingTricks) << "the release ends the review, " << x;
    }
    Game().PlayedCount = 1;
    DiscardArea_MouseDown(1, 0, 40, 10);
    EXPECT_FALSE(TableCards().ReviewingTricks) << "one card played: nothing to review";
}

TEST_F(MouseGateTest, TheQuickPeekIsRefusedOnlineInAutomaticPlayAndFaceUp) {
    Prefs().QuickPeek = true;
    Game().OpponentCardCount = 8;
    for (int i = 1; i <= 8; ++i) Game().OpponentCards[i] = Card(1 + i % 4, 3 + i % 6);
    HandGeometry().OpponentHandLeft = 16;
    const auto peeks = [] {
        ResetMouseGate();
        OpponentArea_MouseDown(1, 0, 30, 20);
        const bool peeked = MouseGate().QuickPeekActive;
        OpponentArea_MouseUp(1, 0, 30, 20);
        return peeked;
    };
    EXPECT_TRUE(peeks());
    EXPECT_FALSE(Game().OpponentFaceUp) << "the release ends the peek";
    LinkState().OnlineGame = true;
    EXPECT_FALSE(peeks());
    LinkState().OnlineGame = false;
    AutoState().AutoActive = true;
    EXPECT_FALSE(peeks());
    AutoState().AutoActive = false;
    Prefs().ShowOpponent = true;
    EXPECT_FALSE(peeks());
    Prefs().ShowOpponent = false;
    Prefs().QuickPeek = false;
    EXPECT_FALSE(peeks());
}

TEST_F(MouseGateTest, OnlineInAutomaticPlayOnlyTheLastButtonAndTheChatAnswer) {
    TableLayout().StatusButtonCount = 6;
    LinkState().OnlineGame = true;
    AutoState().AutoActive = true;
    const auto click = [](int button) {
        // Buttons of 24 with gaps of 2.
        const double x = 200 + (button - 1) * 26 + 5;
        picStatusBar_MouseDown(1, 0, x, 5);
        picStatusBar_MouseUp(1, 0, x, 5);
    };
    click(2);
    EXPECT_EQ(TableLayout().StatusPressedZone, 0) << "not pressed";
    // The chat button (also the last one) leaves the gate as it was.
    Core().MustWait = true;
    AnimState().MouseDownRejected = true;
    TableLayout().MouseUpActive = true;
    click(6);
    EXPECT_TRUE(FormLoaded<CommForm>() && FormInstance<CommForm>().isVisible()) << "the chat window came up";
    EXPECT_EQ(Online().CommFormMode, kCommFormChat);
    EXPECT_TRUE(Core().MustWait);
    EXPECT_TRUE(AnimState().MouseDownRejected);
    EXPECT_TRUE(TableLayout().MouseUpActive);
    if (FormLoaded<CommForm>()) FormInstance<CommForm>().Unload();
}

// In an online game a status bar button keeps the program busy from its press to its release
// only: once the release's command is done (a hint declined, a meld laid by the hint's "Do It",
// the hand sorted) the player's turn goes on, and the stock, the hand and the bar take clicks
// again. The press must not count as a busy state found before it, or nothing ends it and the
// game stalls. A release beside the buttons ends it too. In automatic play the mode owns the
// busy state and the release leaves it.
TEST_F(MouseGateTest, OnlineAStatusBarButtonsClickLeavesTheTableOpen) {
    struct Case {
        const char* what;
        double releaseX;
        bool automatic;
        bool busyAfter;
    };
    const Case cases[] = {
        {"released on its button", 200 + 2 * 26 + 5, false, false},
        {"released beside the buttons", 450, false, false},
        {"in automatic play", 0, true, true},
    };
    TableLayout().StatusButtonCount = 6;
    LinkState().OnlineGame = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetMouseGate();
        Game().PlayStatus = kStatusPlayerTakes;
        AutoState().AutoActive = c.automatic;
        Core().MustWait = c.automatic;
        const double lastButton = 200 + 5 * 26 + 5;
        const double x = c.automatic ? lastButton : 200 + 2 * 26 + 5;  // the undo button
        picStatusBar_MouseDown(1, 0, x, 5);
        EXPECT_TRUE(Core().MustWait) << "busy while the button is held";
        picStatusBar_MouseUp(1, 0, c.automatic ? lastButton : c.releaseX, 5);
        EXPECT_EQ(Core().MustWait, c.busyAfter);
        if (c.busyAfter) continue;
        const int bells = Bells();
        DeckBox_MouseDown(1, 0, 10, 10);
        EXPECT_TRUE(MouseGate().DeckPressed) << "the stock takes the next press";
        EXPECT_EQ(Bells(), bells);
        DeckBox_MouseUp(1, 0, 10, 10);
    }
    AutoState().AutoActive = false;
    LinkState().OnlineGame = false;
}

// A status bar button whose command only shows something (the turn assistant's explanation, the
// hint's advice, the word that there is nothing to undo) makes no move of it: while its box is up
// the program is at rest as when the same command comes from the menu, so that an end of the
// program then keeps the position on the screen instead of taking the box for a move half made.
// Online the busy state of the button's own press ends before the box too.
TEST_F(MouseGateTest, AStatusBarButtonThatOnlyShowsABoxIsNoMoveUnderWay) {
    const struct {
        const char* what;
        int button;
        bool online;
        const char* title;
    } cases[] = {
        {"the turn assistant", 1, false, "Explaining - Take A Card"},
        {"the hint", 2, false, "Zodazoda & Ruvuduz Hint"},
        {"nothing to undo", 3, false, "You Can't Do That"},
        {"the hint online", 2, true, "Zodazoda & Ruvuduz Hint"},
    };
    Prefs().DisplayErrorBox = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetMouseGate();
        RecordMessageBoxes();
        if (c.button == 2) QueuedMessageAnswers().push_back(2);  // the hint's "No Thanks"
        LinkState().OnlineGame = c.online;
        GameState& g = Game();
        g.NoRoundInPlay = false;
        g.PlayPhase = 1;
        g.PlayStatus = kStatusPlayerTakes;
        g.DeckSize = 48;
        g.StockPointer = 20;
        TableLayout().CanUndo = false;
        bool seen = false;
        bool busyWhileUp = true;
        MessageWatcher() = [&](const ShownMessage&) {
            if (seen) return;
            seen = true;
            busyWhileUp = BusyWithAMove() || Core().BusyHolds > 0;
        };
        const double x = 200 + (c.button - 1) * 26 + 5;
        picStatusBar_MouseDown(1, 0, x, 5);
        picStatusBar_MouseUp(1, 0, x, 5);
        MessageWatcher() = nullptr;
        ASSERT_FALSE(ShownTitles().isEmpty());
        EXPECT_EQ(ShownTitles().front(), QString::fromLatin1(c.title));
        EXPECT_FALSE(busyWhileUp) << "the box taken for a move under way";
        EXPECT_FALSE(Core().MustWait);
    }
    LinkState().OnlineGame = false;
    ClearModalAnswers();
    // The hidden form the boxes' activation made goes as well.
    if (FormLoaded<IconsForm>()) Icons().Unload();
    DoEvents();
}

TEST_F(MouseGateTest, TheStatusBarTakesPressesInTheCutWhileBusy) {
    Core().MustWait = true;
    Game().CuttingForDeal = 1;
    TableLayout().AwaitingStartClick = true;
    picStatusBar_MouseDown(1, 0, 205, 5);
    picStatusBar_MouseUp(1, 0, 205, 5);
    EXPECT_EQ(Game().CuttingForDeal, 2) << "the cut's button";
    Game().CuttingForDeal = 0;
    TableLayout().AwaitingStartClick = false;
    Game().PlayStatus = kStatusOpponentMoves;
    Core().MustWait = true;
    TableLayout().StatusPressedZone = 0;
    picStatusBar_MouseDown(1, 0, 205, 5);
    EXPECT_EQ(TableLayout().StatusPressedZone, 0) << "busy outside the cut: refused";
    picStatusBar_MouseUp(1, 0, 205, 5);
    EXPECT_TRUE(ShownMessages().empty()) << "no turn assistant";
}

TEST_F(MouseGateTest, TheStatusBarsHoverWaitsWhileTheStartButtonShows) {
    TableLayout().StartButtonDrawn = true;
    picStatusBar_MouseMove(0, 0, 200 + 26 + 5, 5);
    EXPECT_EQ(TableLayout().StatusHoverZone, 0) << "no hover over the icon buttons during the start wait";
    TableLayout().StartButtonDrawn = false;
    picStatusBar_MouseMove(0, 0, 200 + 26 + 5, 5);
    EXPECT_EQ(TableLayout().StatusHoverZone, 2);
}

TEST_F(MouseGateTest, TheSidePanelsRightClickOpensThePreferencesPage) {
    Game().ScorePanelShown = true;
    picRules_MouseUp(2, 0, 5, 5);
    Game().ScorePanelShown = false;
    picRules_MouseUp(2, 0, 5, 5);
    picScoresheet_MouseUp(2, 0, 5, 5);
    picScoresheet_MouseUp(1, 0, 5, 5);
    EXPECT_EQ(ConfigPages(), (std::vector<int>{14, 13, 14}));
}

TEST_F(MouseGateTest, ABannersRightClickOffersTheMenuWithoutThePlayItem) {
    ChooseFromPopup(&menus->menupopexplain);
    picBanner_MouseUp(1, 2, 0, 5, 5);
    EXPECT_TRUE(popupShown);
    EXPECT_FALSE(menus->menuDiscard.Visible());
    EXPECT_EQ(ShownMessages().size(), 1u) << "the turn assistant";
}

TEST_F(MouseGateTest, RightPressesAndReleasesChangeNothingWhileACardFlies) {
    FloatCard().SetVisible(true);
    PlayerArea_MouseDown(2, 0, 5, 5);
    Table_MouseDown(2, 0, 5, 5);
    picStatusBar_MouseDown(2, 0, 5, 5);
    EXPECT_FALSE(MouseGate().PressSeen);
}

TEST_F(MouseGateTest, AnErrorInAHandlerGivesTheGateBack) {
    PlayerArea_MouseDown(1, 0, 5, 5);
    whileBusy = [] { Raise(err::SubscriptOutOfRange); };
    PlayerArea_MouseMove(1, 0, 7, 8);
    ASSERT_EQ(ReportedErrors().size(), 1u);
    EXPECT_EQ(ReportedErrors()[0].location, QStringLiteral("Rovavuzi:PlayerAreaMouseMove (1, 0, 7, 8)"));
    EXPECT_FALSE(MouseGate().MoveInProgress);
    EXPECT_FALSE(MouseGate().MoveQueueLock);
    EXPECT_FALSE(Core().MustWait) << "the table takes clicks again";
    whileBusy = nullptr;
    PlayerArea_MouseUp(1, 0, 7, 8);
    EXPECT_EQ(AnimationCallsOf("PlayerMouseUp").size(), 1) << "the release still acts";
    EXPECT_FALSE(TableLayout().MouseUpActive);
}

}  // namespace
}  // namespace rvz::testing
