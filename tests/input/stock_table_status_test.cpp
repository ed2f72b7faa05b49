/*
 * Tests the mouse on everything but the hand: taking from the stock, knocking by a click on the
 * table, preparing the popup menu, and the status bar's zones and buttons. The fixture sets up a
 * round in which the player may take, and each test changes the few fields that matter to it.
 * Input code reaches the menus through the shared InputNeighbours, where the tests place a
 * recording object. A press and its release go together: the release acts only if the press was
 * accepted and the pointer did not leave the button. Refusals are read from StatusErrorText.
 */
#include "core/state.h"
#include "display/animation/animation_state.h"
#include "display/cards/table_cards.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/table_geometry.h"
#include "display/table/table_link.h"
#include "model/hand_geometry.h"
#include "input/deck_mouse.h"
#include "input/neighbours.h"
#include "input/status_bar_mouse.h"
#include "input/table_mouse.h"
#include "model/auto_state.h"
#include "model/link_state.h"
#include "model/score_records.h"
#include "online/lifecycle.h"
#include "online/link_socket.h"
#include "support/message_recorder.h"
#include "support/game_fixture.h"

#include <functional>

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

// The right-click menu's items as the main window would show them.
class PopupItems : public InputMenusNeighbour {
public:
    bool playShown = false, undoShown = false;
    QString caption = QStringLiteral("Discard");
    // The text is kept only when the item is shown, so hiding it leaves the last caption in place.
    void SetPopupPlayItem(bool shown, const QString& text) override {
        playShown = shown;
        if (shown) caption = text;
    }
    void SetPopupUndoItem(bool shown) override { undoShown = shown; }
};

class MouseOnTableTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        InputNeighbours().menus = &popup;
        GameState& g = Game();
        g.NoRoundInPlay = false;
        g.PlayPhase = 1;
        g.PlayStatus = kStatusPlayerTakes;
        g.DeckSize = 48;
        // Card 30 of 48 leaves plenty to take. A pointer of 48 means one last card, and 49, past
        // DeckSize, an empty stock.
        g.StockPointer = 30;
        // The status bar: icon buttons of 16 from 200 (a pitch of 18), the message field from 60,
        // the counters from 400 and 450.
        TableLayoutState& bar = TableLayout();
        bar.StatusButtonsLeft = 200;
        bar.StatusButtonSize = 16;
        bar.StatusButtonCount = 5;
        bar.ChatButtonIndex = 6;
        bar.StatusMessageLeft = 60;
        bar.StatusMessageWidth = 100;
        bar.StatusCounter1Left = 400;
        bar.StatusCounter2Left = 450;
        bar.StatusCounterWidth = 50;
    }
    void TearDown() override {
        // The shared pointer refers to the popup member of this fixture, so it has to be reset
        // before the fixture is destroyed.
        ResetInputNeighbours();
        GameTest::TearDown();
    }
    static QString RuleMessage() { return TableLayout().StatusErrorText; }

    PopupItems popup;
};

TEST_F(MouseOnTableTest, TheTakeIsRefusedWithItsRuleMessage) {
    struct Case {
        const char* what;
        std::function<void()> set;
        QString message;
    };
    const Case cases[] = {
        {"the player plays", [] { Game().PlayStatus = kStatusPlayerPlays; }, QStringLiteral("Play a card.")},
        {"cards selected", [] { Game().HiliteCount = 2; }, QStringLiteral("Deselect cards before taking.")},
        {"the stock gone", [] { Game().StockPointer = 49; }, QStringLiteral("No more cards.")},
        {"between rounds, the opponent's turn", [] { Game().NoRoundInPlay = true; Game().WhoseTurn = kOpponentSide; },
         QStringLiteral("Wait for your turn.")},
        {"between rounds, the player's turn", [] { Game().NoRoundInPlay = true; Game().WhoseTurn = kPlayerSide; }, QString()},
    };
    for (const Case& c : cases) {
        // A fresh fixture keeps one case's changes from the next. GoogleTest also calls SetUp
        // before the loop and TearDown after it, so both have to bear being run twice in a row.
        SetUp();
        c.set();
        const int count = Game().PlayerCardCount;
        MouseOnDeck(1, 0, 0);
        // A null QString equals an empty one, so the last case asks for a refusal without any
        // message.
        EXPECT_EQ(RuleMessage(), c.message) << c.what;
        EXPECT_EQ(Game().PlayerCardCount, count) << c.what << ": nothing taken";
        TearDown();
    }
}

TEST_F(MouseOnTableTest, APressRefusedPutsNoCardUpAndItsReleaseTakesNothing) {
    Game().HiliteCount = 1;
    DeckMouseDown(1, 0, 10, 10);
    EXPECT_EQ(RuleMessage(), QStringLiteral("Deselect cards before taking."));
    EXPECT_FALSE(TableCards().DeckFaceUp);
    // The selection is cleared so that the next refusal can come only from the unfinished meld.
    Game().HiliteCount = 0;
    Game().PlayerMeldGroupCount = 1;
    DeckMouseDown(1, 0, 10, 10);
    EXPECT_EQ(RuleMessage(), QStringLiteral("Complete meld or undo."));
    TableLayout().StatusErrorText.clear();
    const int pointer = Game().StockPointer;
    DeckMouseUp(1, 0, 10, 10);
    EXPECT_EQ(Game().StockPointer, pointer);
}

TEST_F(MouseOnTableTest, OnlyTheTrumpLeftComesUpFaceUpAtOnceAndAFailedDragStepDoesNotStick) {
    Game().StockPointer = 48;
    // Animation is left on to show that the last card does not wait for it.
    Prefs().NoAnimation = false;
    DeckMouseDown(1, 0, 10, 10);
    EXPECT_TRUE(TableCards().DeckFaceUp);
    EXPECT_FALSE(AnimState().MouseDownRejected);
    // A drag step that fails (the float card's box gone) leaves CardDragging clear.
    TableBoxes().picFloatCard = nullptr;
    DeckMouseMove(1, 0, 40, 40);
    EXPECT_FALSE(AnimState().CardDragging);
    // The recorded error proves that the drag step started and failed, so the clear flag is not
    // just that of a step never tried.
    EXPECT_FALSE(ReportedErrors().empty());
}

TEST_F(MouseOnTableTest, TheKnockIsRefusedUnlessThePlayerAloneHasReachedTheGoalWithTheStockLeft) {
    struct Case {
        const char* what;
        int player, opponent, phase;
        bool noKnock;
    };
    // The goal 1000: the round's score and the game's total count together.
    const Case cases[] = {
        {"one point short", 999, 500, 1, false},
        {"both at the goal", 1000, 1000, 1, false},
        {"the play-out", 1000, 500, 2, false},
        {"knocking disallowed", 1000, 500, 1, true},
    };
    for (const Case& c : cases) {
        SetUp();
        GameState& g = Game();
        g.PointsGoal = 1000;
        // The total is split so that neither part reaches the goal alone: 999 becomes 100 in this
        // round and 899 from earlier ones.
        g.PlayerRoundScore = 100;
        g.PlayerGameTotal = c.player - 100;
        g.OpponentRoundScore = 0;
        g.OpponentGameTotal = c.opponent;
        g.PlayPhase = c.phase;
        Prefs().NoKnock = c.noKnock;
        TableMouseUp(5, 5);
        EXPECT_EQ(RuleMessage(), QStringLiteral("Insufficient points to knock.")) << c.what;
        EXPECT_FALSE(SoundCalls().join(' ').contains(QStringLiteral("PlaySoundEffect"))) << c.what;
        TearDown();
    }
    // The loop's last pass tore the fixture down, so it is built again for this check and for
    // GoogleTest's own TearDown.
    SetUp();
    Core().MustWait = true;
    TableMouseUp(5, 5);
    EXPECT_EQ(RuleMessage(), QStringLiteral("Wait for your turn."));
}

TEST_F(MouseOnTableTest, APlayerExactlyAtTheGoalKnocksAndTheRoundEnds) {
    GameState& g = Game();
    g.PointsGoal = 1000;
    // 300 + 700 meets the goal exactly, so reaching it is enough, while the opponent's game total
    // stops one point short.
    g.PlayerRoundScore = 300;
    g.PlayerGameTotal = 700;
    g.OpponentGameTotal = 999;
    // A name of its own lets the knock be told from any other sound in the recorded list.
    Prefs().SoundKnock = QStringLiteral("knock.wav");
    TableMouseUp(5, 5);
    EXPECT_TRUE(RuleMessage().isEmpty());
    EXPECT_TRUE(SoundCalls().contains(QStringLiteral("PlaySoundEffect(knock.wav, False, False)"))) << SoundCalls().join(' ').toStdString();
    EXPECT_EQ(Scores().PlayerGamesWon, 1) << "the knock ended the round, which won the game";
}

TEST_F(MouseOnTableTest, ThePopupsPlayItemNamesTheCardAndUndoFollowsCanUndo) {
    TableLayout().CanUndo = true;
    // Suit 3 with rank 5 is the queen of spades, as the caption below shows; -1 further down means
    // that there is no card to play.
    PreparemenuPopup(Card(3, 5));
    EXPECT_TRUE(popup.playShown);
    EXPECT_EQ(popup.caption, QStringLiteral("Play Queen of Spades"));
    EXPECT_TRUE(popup.undoShown);
    TableLayout().CanUndo = false;
    PreparemenuPopup(-1);
    EXPECT_FALSE(popup.playShown);
    EXPECT_EQ(popup.caption, QStringLiteral("Play Queen of Spades")) << "the caption stays";
    EXPECT_FALSE(popup.undoShown);
}

TEST_F(MouseOnTableTest, TheStatusBarsZones) {
    struct Case {
        double x, y;
        int zone;
    };
    // L = 200, s = 16: button 1 is 200 .. 215, the gap 216 .. 217; the band 3 <= y < 19.
    const Case plain[] = {{215, 5, 1},  {216, 5, 0},  {215, 2, 0},   {215, 19, 0},  {215, 3, 1},  {215, 18, 1}, {218, 5, 2},
                          {256, 5, 4},  {272, 5, 5}, {290, 5, 0} /* no sixth button */, {100, 5, 10}, {410, 5, 13},
                          {460, 5, 14}, {520, 5, 0}};
    // Button n starts at 200 + 18 * (n - 1), so the fourth covers 254 to 269 and contains 256. A
    // sixth would start at 290, but with StatusButtonCount at 5 that point belongs to no zone.
    for (const Case& c : plain) EXPECT_EQ(WhereMouseOnStatus(c.x, c.y), c.zone) << c.x << ", " << c.y;
    TableLayout().StatusErrorText = QStringLiteral("Play a card.");
    EXPECT_EQ(WhereMouseOnStatus(100, 5), 11) << "while a rule message shows";
    // While a start click is awaited, one wide zone replaces the single buttons. Its six places of
    // 18 pixels end at 308, so 307 is the last pixel inside.
    TableLayout().AwaitingStartClick = true;
    EXPECT_EQ(WhereMouseOnStatus(200, 5), 998);
    EXPECT_EQ(WhereMouseOnStatus(200 + 6 * 18 - 1, 5), 998) << "six places, five buttons shown";
    EXPECT_EQ(WhereMouseOnStatus(200 + 6 * 18, 5), 0);
    LinkState().OnlineGame = true;
    EXPECT_EQ(WhereMouseOnStatus(200, 5), 1) << "online the buttons stay";
    LinkState().OnlineGame = false;
    TableLayout().AwaitingStartClick = false;
    // With both flags set, a point on the third button (236 to 251) no longer gives 3 but the zone
    // for automatic play.
    AutoState().AutoActive = AutoState().AutoPlayMode = true;
    EXPECT_EQ(WhereMouseOnStatus(250, 5), 999);
}

// The menus, counting the hints asked for.
class HintCounter : public PopupItems {
public:
    int hints = 0;
    void ClickmenuHint() override { ++hints; }
};

TEST_F(MouseOnTableTest, AHintPressDraggedOffAndBackGivesNoHint) {
    AutoState().AutoNoPause = false;
    HintCounter menus;
    InputNeighbours().menus = &menus;
    // x = 220 is on the second button, which covers 218 to 233, and 300 is off it. Leaving the
    // button cancels the press for good, and coming back does not renew it.
    StatusBarMouseDown(1, 0, 220, 5);
    StatusBarMouseMove(1, 0, 300, 5);
    StatusBarMouseMove(1, 0, 220, 5);
    StatusBarMouseUp(1, 0, 220, 5);
    EXPECT_EQ(menus.hints, 0);
    // The plain click is the counter-check: it shows that the missing hint above was due to the
    // drag.
    StatusBarMouseDown(1, 0, 220, 5);
    StatusBarMouseUp(1, 0, 220, 5);
    EXPECT_EQ(menus.hints, 1);
    EXPECT_FALSE(Prefs().SuspendAutoSave) << "the save held off only while the command ran";
}

// The hint button gives the hint as the menu's Suggest Hint does, also while a meld the player
// began lies unfinished: the hint's "Do It" can take that meld back and lay a whole one.
TEST_F(MouseOnTableTest, TheHintButtonGivesTheHintWhileAMeldIsUnfinished) {
    AutoState().AutoNoPause = false;
    HintCounter menus;
    InputNeighbours().menus = &menus;
    // The same value makes a press on the stock answer "Complete meld or undo."; the hint button
    // must not give that refusal.
    Game().PlayerMeldGroupCount = 1;
    StatusBarMouseDown(1, 0, 220, 5);
    StatusBarMouseUp(1, 0, 220, 5);
    EXPECT_EQ(menus.hints, 1);
    EXPECT_TRUE(RuleMessage().isEmpty()) << RuleMessage().toStdString();
}

// The fourth button staggers the hand and aligns it again; the player's band grows by the
// stagger's drop (and the mat gives it up), so that the lowest suit group shows whole above the
// status bar, and shrinks back once the hand is aligned.
TEST_F(MouseOnTableTest, TheStaggerButtonGivesTheHandTheRoomItNeeds) {
    AutoState().AutoNoPause = false;
    Prefs().NoAnimation = true;
    AdjustTableLayout();
    const PictureBox& band = PlayerArea();
    // Both heights are copied while the hand is aligned, whereas band is a reference and follows
    // each new layout. The second pass therefore compares with the original sizes.
    const int card = band.Height();
    const int mat = TableMat().Height();
    // Four suits need three steps down, each rounded before it is multiplied. For a card height of
    // 96 a step is 16.32, rounded to 16, and the drop 48; rounding only the product would give 49.
    const int drop = 3 * CInt(TheTableLayoutLink().cardHeight * 17 / 100.0);
    // Staggered has to come first, because each pass clicks the same button and so reverses the
    // state before it.
    for (const bool staggered : {true, false}) {
        SCOPED_TRACE(staggered ? "staggered" : "aligned");
        // The fourth button, wherever the last layout put the buttons.
        const TableLayoutState& bar = TableLayout();
        // Three places along and two pixels in lands on the fourth button; y is the middle of the
        // button band, which starts at 3.
        const double x = bar.StatusButtonsLeft + 3 * (bar.StatusButtonSize + 2) + 2;
        const double y = bar.StatusButtonSize / 2.0 + 3;
        ASSERT_EQ(WhereMouseOnStatus(x, y), 4);
        StatusBarMouseDown(1, 0, x, y);
        StatusBarMouseUp(1, 0, x, y);
        EXPECT_EQ(HandGeometry().HandStaggered, staggered);
        EXPECT_EQ(band.Height(), card + (staggered ? drop : 0));
        EXPECT_EQ(TableMat().Height(), mat - (staggered ? drop : 0));
        EXPECT_EQ(band.Top() + band.Height(), StatusBar().Top()) << "the band ends on the status bar";
    }
}

TEST_F(MouseOnTableTest, NothingToUndoSaysWhy) {
    AutoState().AutoNoPause = false;
    struct Case {
        int status, phase;
        QString message;
    };
    const Case cases[] = {{kStatusPlayerTakes, 1, QStringLiteral("Nothing to undo.")},
                          {kStatusPlayerPlays, 1, QStringLiteral("Nothing to undo (took a new card).")},
                          {kStatusPlayerPlays, 2, QStringLiteral("Nothing to undo (play off).")}};
    // The message is not cleared between cases, but each expects a different text, so one left
    // over from the case before would fail. x = 240 is on the third button.
    for (const Case& c : cases) {
        Game().PlayStatus = c.status;
        Game().PlayPhase = c.phase;
        StatusBarMouseDown(1, 0, 240, 5);
        StatusBarMouseUp(1, 0, 240, 5);
        EXPECT_EQ(RuleMessage(), c.message);
    }
}

TEST_F(MouseOnTableTest, TheStopWaitingButtonEndsHostingOnYes) {
    AutoState().AutoNoPause = false;
    IPListen(0);
    ASSERT_EQ(Winsock().State(), net::kListening);
    LinkState().WaitingAsHost = true;
    // The fixture shows five buttons, and without the sixth a click at 295 would fall in no zone.
    TableLayout().StatusButtonCount = 6;
    const double sixth = 200 + 5 * 18 + 5;
    // Answer 2 declines the question and leaves both the waiting flag and the listener as they
    // were; answer 1 below accepts and ends both.
    QueuedMessageAnswers() = {2};
    StatusBarMouseDown(1, 0, sixth, 5);
    StatusBarMouseUp(1, 0, sixth, 5);
    EXPECT_TRUE(LinkState().WaitingAsHost) << "No keeps waiting";
    EXPECT_EQ(Winsock().State(), net::kListening);

    // The first question is dropped from the record, so the titles checked at the end belong to
    // the accepted attempt alone: the question, then the notice that follows it.
    ShownMessages().clear();
    QueuedMessageAnswers() = {1};
    StatusBarMouseDown(1, 0, sixth, 5);
    StatusBarMouseUp(1, 0, sixth, 5);
    EXPECT_FALSE(LinkState().WaitingAsHost);
    EXPECT_EQ(Winsock().State(), net::kClosed) << "the listener goes";
    EXPECT_EQ(ShownTitles(), (QStringList{"Stop Waiting As Host", "Zodazoda & Ruvuduz - Offline"}));
}

}  // namespace
}  // namespace rvz::testing
