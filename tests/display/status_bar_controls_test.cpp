/*
 * Calls the functions behind the status bar's buttons, start button, undo flag and automatic-mode
 * controls, and checks the state they leave and the drawing they ask for. The fixture puts an undo
 * counter, a player name and a preferences window in place before each test. Drawing is read from
 * cardAreas->statusItems, a running list of call texts that a test clears before the step it wants
 * to measure. Case tables run inside one test, so state left by one row reaches the next unless
 * the loop sets it again.
 */
#include "display/table/status_bar_controls.h"
#include "support/remark_record.h"

#include "core/error_report.h"
#include "core/state.h"
#include "display/animation/float_card.h"
#include "display/neighbours.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/table_link.h"
#include "model/auto_state.h"
#include "model/link_state.h"
#include "model/state.h"
#include "prefs/neighbours.h"
#include "prefs/state.h"
#include "prefs/typed_access.h"
#include "status_bar_fixture.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

// The saved games as the undo state asks them: each saved undo base counted.
class UndoBaseCounter final : public DisplaySavedNeighbour {
public:
    int bases = 0;
    void SaveUndoBase() override { ++bases; }
};

class StatusBarControlsTest : public StatusBarTest {
protected:
    // The base fixture is set up first and taken down last, since this class builds on it. The
    // layout flags live outside the fixture, so they get known values here and again in TearDown.
    void SetUp() override {
        StatusBarTest::SetUp();
        DisplayNeighbours().saved = &undo;
        Core().PlayerName = QStringLiteral("Fred");
        TableLayout().CanUndo = false;
        TableLayout().AwaitingStartClick = false;
        TableLayout().StartGreetingDone = false;
        PrefsNeighbours().prefsWindow = &prefsWindow;
    }
    void TearDown() override {
        ResetPrefsNeighbours();
        TableLayout().CanUndo = false;
        TableLayout().AwaitingStartClick = false;
        StatusBarTest::TearDown();
    }
    QStringList Items() const { return cardAreas->statusItems.filter(QStringLiteral("DrawButton")); }

    UndoBaseCounter undo;
};

TEST_F(StatusBarControlsTest, TheButtonsAreDrawnAsAGroupOrOneByOne) {
    ShowButtons(0);
    EXPECT_EQ(Items(), (QStringList{QStringLiteral("DrawButtonUp(1)"), QStringLiteral("DrawButtonUp(2)"), QStringLiteral("DrawButtonUp(3)"),
                                    QStringLiteral("DrawButtonUp(4)"), QStringLiteral("DrawButtonUp(5)"), QStringLiteral("DrawButtonDown(15)")}));
    EXPECT_FALSE(TableLayout().StatusButtonsRepainting);

    // An argument above zero draws the single button numbered three higher, if StatusButtonCount
    // reaches that far: 1 draws button 4, while 3 means button 6 and draws nothing with a count of
    // 5.
    const struct {
        int which;
        int count;
        QStringList drawn;
    } cases[] = {
        {1, 5, {QStringLiteral("DrawButtonUp(4)")}},
        {2, 5, {QStringLiteral("DrawButtonUp(5)")}},
        {3, 5, {}},
        {3, 6, {QStringLiteral("DrawButtonUp(6)")}},
        {4, 6, {}},  // there is no seventh button
    };
    for (const auto& c : cases) {
        TableLayout().StatusButtonCount = c.count;
        cardAreas->statusItems.clear();
        ShowButtons(c.which);
        EXPECT_EQ(Items(), c.drawn) << c.which << " of " << c.count;
    }
    TableLayout().AwaitingStartClick = true;
    cardAreas->statusItems.clear();
    ShowButtons(0);
    EXPECT_TRUE(Items().isEmpty()) << "the start button covers the group";
}

TEST_F(StatusBarControlsTest, TheStartButtonWaitsWithTheStockBeforeTheDealer) {
    // The mat of the table laid out in an 800 x 600 window; the player leads odd rounds.
    TableMat().Move(77, 123, 638, 316);
    Game().GameLeader = 10;
    // The mat covers y 123 to 439, so a stock at y 133 lies 10 pixels below its top edge and one
    // at 333 is in the lower half. In round 2 the opponent leads and the player deals.
    const struct {
        int round;
        bool quickDeal;
        bool dealCut;
        QPoint stock;
    } cases[] = {
        {1, true, false, {360, 133}},  // the player leads: the opponent deals from the top
        {2, true, false, {360, 333}},
        {2, false, false, {360, 333}},  // slid there
        {1, true, true, {5, 6}},        // the cut for deal comes first: the stock stays
    };
    for (const auto& c : cases) {
        // Each pass parks the stock at (5, 6), so the row where it has to stay can be told from
        // those where it moves.
        DeckBox().Move(5, 6);
        Game().RoundNumber = c.round;
        Prefs().QuickDeal = c.quickDeal;
        Prefs().NoAnimation = c.quickDeal;
        Prefs().NewGameDealCut = c.dealCut;
        // Values other than the expected 0 and -1 are written before each call, so the checks
        // below prove that ShowStartButton resets both.
        Game().WhoseTurn = 10;
        Game().StockPointer = 12;
        ShowStartButton(true);
        EXPECT_EQ(QPoint(DeckBox().Left(), DeckBox().Top()), c.stock) << c.round << c.quickDeal << c.dealCut;
        EXPECT_TRUE(TableLayout().AwaitingStartClick);
        EXPECT_EQ(Game().WhoseTurn, 0);
        EXPECT_EQ(Game().StockPointer, -1);
    }
    EXPECT_TRUE(Items().contains(QStringLiteral("DrawButtonUp(998)")));
    EXPECT_TRUE(mainWindow.calls.contains(QStringLiteral("StartMenusEnabled(False)")));
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(StatusBarControlsTest, BeforeTheWindowShowsTheStockIsPutBeforeTheDealerWithoutAFlight) {
    TableMat().Move(77, 123, 638, 316);
    Game().GameLeader = 10;
    Game().RoundNumber = 2;
    Prefs().QuickDeal = false;
    Prefs().NoAnimation = false;
    Prefs().NewGameDealCut = false;
    QStringList flights;
    WatchAnimation(NotedAs([&flights](const QString& call) { flights << call; }));
    // The picture and the place the stock has once the start button waits: slid while the
    // window is shown, put there while it is not.
    const auto startButton = [this](bool shown) {
        // Both runs start from the same place, hidden and filled with one odd colour, so that the
        // position and picture compared afterwards come from ShowStartButton.
        main->setVisible(shown);
        DeckBox().Move(5, 6);
        DeckBox().SetVisible(false);
        DeckBox().Dc().Fill(RGB(1, 2, 3));
        ShowStartButton(true);
        return std::make_pair(QPoint(DeckBox().Left(), DeckBox().Top()), DeckBox().Dc().Image());
    };
    const auto slid = startButton(true);
    EXPECT_EQ(flights.filter(QStringLiteral("SlideDeckBox")).size(), 1) << flights.join(QLatin1Char(' ')).toStdString();
    flights.clear();
    const auto put = startButton(false);
    // The watcher holds a reference to the local list, so it is taken away before that list goes
    // out of scope.
    WatchAnimation({});
    EXPECT_TRUE(flights.isEmpty()) << flights.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(put.first, QPoint(360, 333));
    EXPECT_EQ(put.first, slid.first);
    EXPECT_EQ(put.second, slid.second) << "the stock's back drawn as the slide leaves it";
    EXPECT_TRUE(DeckBox().Visible());
    EXPECT_FALSE(FloatCard().Visible());
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(StatusBarControlsTest, TheGreetingIsGivenOncePerPlayerWhenTheWindowShows) {
    Prefs().NewGameDealCut = true;
    const auto greetings = [] { return SoundCalls().filter(QStringLiteral("SpeakOut")).size(); };
    // Hidden main window, the preferences window open, no greeting asked: not yet.
    ShowStartButton(true);
    // Each of the first three calls lacks one condition. A greeting held back must leave
    // StartGreetingDone false, or the later call that meets them all would stay silent.
    main->show();
    prefsWindow.configVisible = true;
    ShowStartButton(true);
    prefsWindow.configVisible = false;
    ShowStartButton(false);
    EXPECT_EQ(greetings(), 0);
    EXPECT_FALSE(TableLayout().StartGreetingDone);

    ShowStartButton(true);
    ShowStartButton(true);
    EXPECT_EQ(greetings(), 1);
    EXPECT_TRUE(testing::RemarkCalls().contains(QStringLiteral("GetRandomText(3)")));
    EXPECT_TRUE(TableLayout().StartGreetingDone);
}

TEST_F(StatusBarControlsTest, TheUndoBaseIsSavedWhenUndoBecomesPossible) {
    // The change from false to true saves a base, so the repeated call adds none, but it does draw
    // button 3 again.
    SetCanUndo(true);
    SetCanUndo(true);
    EXPECT_EQ(undo.bases, 1);
    EXPECT_TRUE(TableLayout().CanUndo);
    EXPECT_EQ(Items().count(QStringLiteral("DrawButtonUp(3)")), 2);
    SetCanUndo(false);
    EXPECT_FALSE(TableLayout().CanUndo);
    SetCanUndo(true);
    EXPECT_EQ(undo.bases, 2);

    // The tutorial, an automatic mode or the peer's turn leave the button as drawn.
    for (const int who : {0, 1, 2}) {
        // One reason holds in each pass. CanUndo is still cleared then; just the drawing of the
        // button is left out.
        AutoState().TutorialMode = who == 0;
        AutoState().AutoActive = who == 1;
        LinkState().OnlineGame = who == 2;
        Game().WhoseTurn = who == 2 ? 5 : 10;
        cardAreas->statusItems.clear();
        SetCanUndo(false);
        EXPECT_FALSE(TableLayout().CanUndo) << who;
        EXPECT_TRUE(Items().isEmpty()) << who;
    }
}

TEST_F(StatusBarControlsTest, TheSpeedMovesBy200WithinTwoSecondsAndIsAlwaysStored) {
    // Zone 4 raises and zone 5 lowers the speed; mouse value 2 goes straight to 2000 or 0. The old
    // speed is brought into 0 to 2000 before the step: 2600 becomes 2000 and then 1800, not 2400
    // cut back to 2000.
    const struct {
        int speed, zone, mouse, result;
    } presses[] = {{1900, 4, 1, 2000}, {1900, 5, 1, 1700}, {2000, 4, 1, 2000}, {0, 5, 1, 0},
                   {600, 4, 2, 2000},  {600, 5, 2, 0},     {800, 4, 1, 1000},  {2600, 5, 1, 1800}};
    for (const int shown : {kStepButtonsRunning, kStepButtonsPaused}) {
        for (const auto& p : presses) {
            AutoState().AutoStepStates[0] = shown;
            Prefs().AutoPlaySpeed = p.speed;
            // 555 is no row's result and neither is the default of -5, so reading back the result
            // proves that the call wrote it, even where the speed stays as it was.
            IniWrite(QStringLiteral("Fred"), QStringLiteral("AutoPlaySpeed"), 555, -1);
            ProcessAPButton(p.zone, p.mouse);
            EXPECT_EQ(Prefs().AutoPlaySpeed, p.result) << p.speed << " " << p.zone;
            EXPECT_EQ(IniReadInteger(QStringLiteral("Fred"), QStringLiteral("AutoPlaySpeed"), -5), p.result) << "1000 too";
            EXPECT_EQ(TableLayout().StatusHoverZone, p.zone);
        }
    }
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(StatusBarControlsTest, RunningPausesAndStopsAndPausedRunsOrSteps) {
    AutoModeState& a = AutoState();
    a.AutoStepStates[0] = kStepButtonsRunning;
    ProcessAPButton(1, 1);
    EXPECT_FALSE(a.AutoStepPaused) << "nothing to run while running";
    EXPECT_FALSE(Core().SkipNextWait);
    ProcessAPButton(2, 1);
    EXPECT_TRUE(a.AutoStepPaused);

    // Zone 2 has two meanings, chosen by the controls that AutoStepStates[0] says are up: with the
    // running ones it pauses, with the paused ones it asks for a step.
    a.AutoStepStates[0] = kStepButtonsPaused;
    ProcessAPButton(2, 1);
    EXPECT_TRUE(a.AutoStepRequested);
    EXPECT_TRUE(a.AutoStepRunning);
    EXPECT_TRUE(Core().SkipNextWait);
    EXPECT_EQ(TableLayout().StatusHoverZone, 3);

    // Cleared so that the check after the next press shows the run button setting it anew;
    // otherwise the value left by the step would pass for it.
    Core().SkipNextWait = false;
    a.AutoStepStates[0] = kStepButtonsPaused;
    ProcessAPButton(1, 1);
    EXPECT_FALSE(a.AutoStepPaused);
    EXPECT_FALSE(a.AutoStepRequested);
    EXPECT_TRUE(Core().SkipNextWait);

    a.AutoButtonsShown = true;
    StatusTip().SetVisible(true);
    ProcessAPButton(3, 1);
    EXPECT_FALSE(a.AutoButtonsShown);
    EXPECT_FALSE(StatusTip().Visible());
    EXPECT_TRUE(cardAreas->statusItems.contains(QStringLiteral("DrawButtonUp(997)")));
}

}  // namespace
}  // namespace rvz::testing
