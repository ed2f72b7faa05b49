/*
 * Draws the status bar's buttons and fields and compares what appears with worked-out values in
 * three ways: the labels reported, the button-strip point shown at a bar pixel, and plain pixel
 * colours. IconButtonImage picks a button's strip cell, DrawButtonUp draws it raised and notes
 * that in AutoStepStates, and DrawButtonDown sinks an icon button so noted or fills a field. Tests
 * that change the number of buttons or fields call SetButtonPositions before they draw. Game,
 * preference and layout state carries over between the steps of a test, so the order of the lines
 * matters. The last test captures real screenshots.
 */
#include "status_bar_fixture.h"

#include "audio/state.h"
#include "core/error_report.h"
#include "core/state.h"
#include "display/table/status_bar_buttons.h"
#include "display/table/status_bar_draw.h"
#include "display/table/status_bar_labels.h"
#include "display/table/table_link.h"
#include "model/hand_geometry.h"
#include "model/link_state.h"
#include "model/parameters.h"
#include "platform/events.h"
#include "platform/forms.h"
#include "support/qstring_print.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace rvz::testing {
namespace {

constexpr Color kCyan = RGB(0, 255, 255);
constexpr Color kGreen = RGB(0, 255, 0);
constexpr Color kRed = RGB(255, 0, 0);
constexpr Color kFlash = RGB(1, 128, 255);
constexpr Color kErrorBack = RGB(255, 0, 255);
constexpr Color kErrorText = RGB(255, 255, 255);

// The strip's point of an image cell of the standard set.
QPoint CellOrigin(ButtonCell cell) { return {235 + cell.column * 15 + 1, cell.row * 15 + 1}; }

using StatusBarButtonTest = StatusBarTest;
using StatusBarDrawTest = StatusBarTest;

TEST_F(StatusBarButtonTest, TheUndoButtonShowsWhatCanBeTakenBack) {
    struct Case {
        const char* name;
        int hilites;
        bool canUndo;
        int lastTurnFile;
        bool saving;
        ButtonCell cell;
    };
    // The rows run from the strongest reason to the weakest. A selection or CanUndo wins over the
    // turn files, so the second row shows cell {0, 0} although file 4 exists. Without them a file
    // number gives {0, 10}, -99 stands for no file yet, and saving switched off leaves {3, 0}.
    const Case cases[]{
        {"cards selected", 2, false, -99, true, {0, 0}},
        {"an action to undo", 0, true, 4, true, {0, 0}},
        {"a trick to take back", 0, false, 4, true, {0, 10}},
        {"turn files written, none yet", 0, false, -99, true, {1, 10}},
        {"nothing to undo", 0, false, -99, false, {3, 0}},
    };
    for (const Case& c : cases) {
        Game().HiliteCount = c.hilites;
        TableLayout().CanUndo = c.canUndo;
        AutoState().LastTurnFileNumber = c.lastTurnFile;
        saver.saving = c.saving;
        EXPECT_EQ(IconButtonImage(3), c.cell) << c.name;
        DrawButtonUp(3);
        // The image, 13 pixels square, lies 2 + 2 pixels inside the 21-pixel button.
        const QPoint origin = CellOrigin(c.cell);
        // Cell {1, 10} is column 1, row 10, so its strip point is 235 + 15 + 1 = 251 across and
        // 150 + 1 = 151 down.
        EXPECT_EQ(StripSpot(ButtonX(3) + 4, 6), origin) << c.name;
        EXPECT_EQ(StripSpot(ButtonX(3) + 4 + 13, 6 + 12), origin + QPoint(13, 12)) << c.name << ": one column more than the side";
    }
    // Slot 3 belongs to button 3, and -1 marks it as drawn raised. Slot 0 belongs to no button: it
    // tells which automatic controls are up, 1 while running and 2 while paused.
    EXPECT_EQ(AutoState().AutoStepStates[3], -1);
    EXPECT_EQ(AutoState().AutoStepStates[0], 0) << "no automatic mode";
}

TEST_F(StatusBarButtonTest, TheOtherButtonsShowTheHandsStates) {
    EXPECT_EQ(IconButtonImage(1), (ButtonCell{2, 0}));
    EXPECT_EQ(IconButtonImage(2), (ButtonCell{1, 0}));
    HandGeometry().HandStaggered = true;
    EXPECT_EQ(IconButtonImage(4), (ButtonCell{0, 1}));
    HandGeometry().HandStaggered = false;
    EXPECT_EQ(IconButtonImage(4), (ButtonCell{1, 1}));
    const struct {
        bool unsorted;
        bool bySuit;
        ButtonCell cell;
    } sorts[]{{false, true, {0, 2}}, {false, false, {1, 2}}, {true, true, {0, 4}}, {true, false, {1, 4}}};
    for (const auto& sort : sorts) {
        Game().HandUnsorted = sort.unsorted;
        Game().HandSortBySuit = sort.bySuit;
        EXPECT_EQ(IconButtonImage(5), sort.cell) << sort.unsorted << sort.bySuit;
    }
    EXPECT_EQ(IconButtonImage(6), (ButtonCell{0, 0})) << "neither online nor waiting as host";
    LinkState().OnlineGame = true;
    EXPECT_EQ(IconButtonImage(6), (ButtonCell{3, 4}));
}

TEST_F(StatusBarButtonTest, AnOfflineAutomaticModeShowsItsControls) {
    AutoModeState& a = AutoState();
    a.AutoActive = true;
    DrawButtonUp(1);
    EXPECT_EQ(a.AutoStepStates[1], 0) << "no run button while running";
    EXPECT_EQ(a.AutoStepStates[0], 1);
    EXPECT_EQ(StripSpot(ButtonX(1) + 4, 6), QPoint(-1, -1)) << "nothing drawn on it";
    EXPECT_EQ(IconButtonImage(2), (ButtonCell{1, 5}));
    for (const auto& [button, cell] : {std::pair{3, ButtonCell{2, 5}}, {4, {0, 5}}, {5, {4, 5}}})
        EXPECT_EQ(IconButtonImage(button), cell);
    a.AutoStepPaused = true;
    DrawButtonUp(1);
    // The pause brings the run button back: now it has an image, cell {3, 5} with strip point
    // (281, 76), and is marked raised.
    EXPECT_EQ(a.AutoStepStates[1], -1);
    EXPECT_EQ(a.AutoStepStates[0], 2);
    EXPECT_EQ(StripSpot(ButtonX(1) + 4, 6), CellOrigin({3, 5}));
    EXPECT_EQ(IconButtonImage(2), (ButtonCell{4, 4}));
    a.AutoStepRunning = true;
    EXPECT_EQ(IconButtonImage(2), (ButtonCell{4, 3}));
    EXPECT_EQ(IconButtonImage(6), std::nullopt);
    // AutoActive stays set here, so this shows that an online game takes precedence over the
    // automatic controls.
    LinkState().OnlineGame = true;
    EXPECT_EQ(IconButtonImage(1), (ButtonCell{2, 0})) << "online, the ordinary buttons";
}

TEST_F(StatusBarButtonTest, AnImageLargerThanTheButtonIsCutToItsTopLeft) {
    Prefs().CardSizeCurrent[2] = false;
    Prefs().CardSizeCurrent[4] = true;
    DrawButtonUp(1);
    // The 25-pixel image of the extra-large set in a 21-pixel button: 18 x 17 from its top-left.
    const QPoint origin(0 + 2 * 27 + 1, 1);
    // Button 1 uses column 2 as in the standard set, so the image begins at strip x 2 * 27 + 1 =
    // 55. It is drawn 2 pixels inside the button; the checks take the first and last pixel shown
    // and then one step past them to the right and below.
    EXPECT_EQ(StripSpot(ButtonX(1) + 2, 4), origin);
    EXPECT_EQ(StripSpot(ButtonX(1) + 2 + 17, 4 + 16), origin + QPoint(17, 16));
    EXPECT_EQ(StripSpot(ButtonX(1) + 2 + 18, 4), QPoint(-1, -1));
    EXPECT_EQ(StripSpot(ButtonX(1) + 2, 4 + 17), QPoint(-1, -1));
}

TEST_F(StatusBarButtonTest, WithoutAStripTheButtonsArePlain) {
    TableLayout().Buttons = gdi::Surface();
    DrawButtonUp(1);
    EXPECT_EQ(Labels(), QStringList{Label(0, 340, 361, kBarBack, QString())});
    EXPECT_EQ(StatusBar().Point(ButtonX(1) + 8, 10), kBarBack);
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(StatusBarButtonTest, TheActionButtonsCaptions) {
    const int left = 340, right = 340 + 5 * 21 + 10;
    struct Case {
        const char* name;
        int code;
        int cutting;
        bool tutorial;
        bool session;
        bool autoPlay;
        std::optional<QString> label;
        bool startDrawn;
    };
    // For codes 995 and 998 a cut stage of 1 to 3 decides the caption, which is why 998 reads Cut
    // Again at stage 3 but Deal at stage 0. Stage 4 shows nothing. Code 999 in the tutorial needs
    // the session on, and 997 words the wait by whether AutoPlay was the mode.
    const std::vector<Case> cases{
        {"cut for deal", 995, 1, false, false, false, Label(1, left, right, kCyan, QStringLiteral("Cut For Deal")), false},
        {"the cut waits", 995, 2, false, false, false, Label(1, left, right, kRed, QStringLiteral("Wait!")), false},
        {"cut again", 998, 3, false, false, false, Label(1, left, right, kCyan, QStringLiteral("Cut Again")), false},
        {"no stage of the cut", 995, 4, false, false, false, std::nullopt, false},
        {"the start button", 998, 0, false, false, false, Label(1, left, right, kGreen, QStringLiteral("Deal")), true},
        {"the tutorial", 999, 0, true, true, false, Label(1, left, right, kBarYellow, QStringLiteral("Tutorial Mode")), false},
        {"the tutorial's session over", 999, 0, true, false, false, std::nullopt, true},
        {"AutoPlay", 999, 0, false, false, true, Label(1, left, right, kRed, QStringLiteral("Stop AutoPlay")), false},
        {"AutoPlay stopped", 997, 0, false, false, true, Label(1, left, right, kRed, QStringLiteral("Please Wait")), false},
        {"AutoStep stopped", 997, 0, false, false, false, Label(1, left, right, kRed, QStringLiteral("Wait Your Turn")), false},
        {"no such code", 996, 0, false, false, false, std::nullopt, true},
    };
    for (const Case& c : cases) {
        cardAreas->statusLabels.clear();
        // Set before each row, so a false afterwards shows that the call cleared it. The row with
        // no valid cut stage clears it without drawing a label, while code 996 leaves it alone.
        TableLayout().StartButtonDrawn = true;
        Game().CuttingForDeal = c.cutting;
        AutoState().TutorialMode = c.tutorial;
        AutoState().AutoSessionOn = c.session;
        AutoState().AutoPlayMode = c.autoPlay;
        DrawButtonUp(c.code);
        EXPECT_EQ(Labels(), c.label ? QStringList{*c.label} : QStringList{}) << c.name;
        EXPECT_EQ(TableLayout().StartButtonDrawn, c.startDrawn) << c.name;
        EXPECT_FALSE(StatusBar().FontBold()) << c.name;
    }
    // Only the wait after AutoStep plays on quickly, without animation or a card-by-card deal.
    EXPECT_TRUE(AutoState().AutoDisplayQuiet);
    EXPECT_TRUE(AutoState().AutoNoPause);
    EXPECT_TRUE(Prefs().QuickDisplay);
    EXPECT_TRUE(Prefs().NoAnimation);
    EXPECT_TRUE(Prefs().QuickDeal);
}

TEST_F(StatusBarButtonTest, OnTheOnlinePeersMoveOnlyTheLastButtonIsDrawn) {
    LinkState().OnlineGame = true;
    TableLayout().StatusButtonCount = 6;
    SetButtonPositions();
    Game().WhoseTurn = kOpponentSide;
    StatusTip().SetVisible(true);
    DrawButtonUp(2);
    EXPECT_TRUE(Labels().isEmpty());
    EXPECT_FALSE(StatusTip().Visible()) << "the tip is hidden all the same";
    EXPECT_EQ(StatusTip().Left(), -300);
    DrawButtonUp(6);
    EXPECT_EQ(Labels().size(), 1);
    EXPECT_EQ(StripSpot(ButtonX(6) + 4, 6), CellOrigin({3, 4}));
}

TEST_F(StatusBarButtonTest, AWaitingHostsButtonBlinksFromItsFirstImage) {
    LinkState().WaitingAsHost = true;
    TableLayout().StatusButtonCount = 6;
    SetButtonPositions();
    // The first draw starts the timer with tag 1, and the tag picks the image: 1 gives cell {4, 2}
    // and -1 gives {4, 1}. A draw with the timer running must keep the tag, or the blink would
    // start over on each repaint.
    DrawButtonUp(6);
    EXPECT_TRUE(LinkState().HostWaitingTimerEnabled);
    EXPECT_EQ(LinkState().HostWaitingTimerTag, 1);
    EXPECT_EQ(StripSpot(ButtonX(6) + 4, 6), CellOrigin({4, 2}));
    LinkState().HostWaitingTimerTag = -1;
    DrawButtonUp(6);
    EXPECT_EQ(LinkState().HostWaitingTimerTag, -1) << "a running timer keeps its tag";
    EXPECT_EQ(StripSpot(ButtonX(6) + 4, 6), CellOrigin({4, 1}));
    // While the start button waits only this button is drawn, without its background.
    cardAreas->statusLabels.clear();
    TableLayout().AwaitingStartClick = true;
    DrawButtonUp(6);
    DrawButtonUp(1);
    EXPECT_TRUE(Labels().isEmpty());
    // Without its background the button reports no label, so the empty list above fits both calls.
    // The states tell them apart: -1 for the button drawn, 0 for the one refused.
    EXPECT_EQ(AutoState().AutoStepStates[6], -1);
    EXPECT_EQ(AutoState().AutoStepStates[1], 0) << "button 1 never drawn";
}

TEST_F(StatusBarDrawTest, GuardsKeepItemsOff) {
    const auto drawn = [this](int code) {
        cardAreas->statusLabels.clear();
        DrawButtonDown(code);
        return !Labels().isEmpty();
    };
    // The message field reports no label for an empty text, so without this text a refused code 10
    // could not be told from an empty field.
    Game().StatusDisplayText = QStringLiteral("Take a card.");
    TableLayout().DisplayFrozen = true;
    EXPECT_FALSE(drawn(10)) << "frozen";
    EXPECT_TRUE(drawn(12)) << "the error on yellow even frozen";
    TableLayout().DisplayFrozen = false;

    TableLayout().AwaitingStartClick = true;
    EXPECT_FALSE(drawn(16)) << "the start button waits";
    EXPECT_TRUE(drawn(10));
    EXPECT_TRUE(drawn(998));
    Game().CuttingForDeal = 1;
    EXPECT_TRUE(drawn(16)) << "during the cut";
    Game().CuttingForDeal = 0;
    TableLayout().AwaitingStartClick = false;

    EXPECT_FALSE(drawn(1)) << "a button never drawn raised";
    AutoState().AutoStepStates[1] = -1;
    EXPECT_TRUE(drawn(1));
    // Buttons 5 and 2 are marked raised first, so that their refusal comes from the unsorted hand
    // and the running step and not from a missing -1.
    AutoState().AutoStepStates[5] = -1;
    Game().HandUnsorted = true;
    EXPECT_FALSE(drawn(5)) << "the sort button of an unsorted hand";
    AutoState().AutoStepStates[2] = -1;
    AutoState().AutoStepPaused = true;
    AutoState().AutoStepRunning = true;
    EXPECT_FALSE(drawn(2)) << "the step button while a step runs";

    AutoState().AutoButtonsShown = true;
    EXPECT_FALSE(drawn(16)) << "the automatic mode's own buttons";
    AutoState().AutoActive = true;
    EXPECT_TRUE(drawn(16)) << "its fields while it plays";
    // Button 1 is still marked raised from above, so it is the automatic mode that holds it back,
    // while the round field was let through.
    EXPECT_FALSE(drawn(1));
    EXPECT_FALSE(drawn(18)) << "a code outside the tables";
    EXPECT_FALSE(drawn(0));
}

TEST_F(StatusBarDrawTest, TheMessageField) {
    const TableLayoutState& s = TableLayout();
    const int left = s.StatusMessageLeft, right = left + s.StatusMessageWidth;
    // Neither an empty text nor the start prompt gives a label. AutoStep Paused is picked out in
    // yellow by its wording, so a change to that text would lose the colour.
    const struct {
        QString text;
        QStringList labels;
    } texts[]{
        {QString(), {}},
        {QStringLiteral("  <--- Press button to start"), {}},
        {QStringLiteral("AutoStep Paused"), {Label(4, left, right, kBarYellow, QStringLiteral("AutoStep Paused"))}},
        {QStringLiteral("Take a card."), {Label(4, left, right, kDialog, QStringLiteral("Take a card."))}},
    };
    for (const auto& t : texts) {
        cardAreas->statusLabels.clear();
        Game().StatusDisplayText = t.text;
        DrawButtonDown(10);
        EXPECT_EQ(Labels(), t.labels) << t.text.toStdString();
    }

    // The games won in place of the messages, even with a status text pending.
    Prefs().StatusScores = true;
    Core().PlayerName = QStringLiteral("Anna");
    Scores().PlayerGamesWon = 3;
    Scores().OpponentGamesWon = 12;
    Prefs().OpponentSkill = 3;
    cardAreas->statusLabels.clear();
    DrawButtonDown(10);
    // The field is split about its middle: the player's label ends 2 pixels before it and the
    // opponent's starts 1 pixel after, which leaves a gap where the bar's own colour must show.
    const double middle = s.StatusMessageWidth / 2.0 + left;
    EXPECT_EQ(Labels(), (QStringList{Label(4, left, CInt(middle - 2), kDialog, QStringLiteral("Anna:3")),
                                     Label(4, CInt(middle + 1), right, kDialog, QStringLiteral("Expert:12"))}));
    EXPECT_EQ(StatusBar().Point(middle, 10), kBarBack) << "the gap between them";

    Prefs().StatusScores = false;
    // The status text from the last row of the table is still set, so it is NoStatus that keeps
    // the field empty.
    Prefs().NoStatus = true;
    cardAreas->statusLabels.clear();
    DrawButtonDown(10);
    EXPECT_TRUE(Labels().isEmpty());
    EXPECT_EQ(StatusBar().Point(left + 5, 10), kBarBack) << "the field emptied";

    Prefs().ErrorBackColor = static_cast<int>(kErrorBack);
    Prefs().ErrorTextColor = static_cast<int>(kErrorText);
    TableLayout().StatusErrorText = QStringLiteral("You must follow suit.");
    cardAreas->statusLabels.clear();
    // Both codes show the same error text, 11 on the ground from the preferences and 12 on the
    // fixed yellow. Whatever text colour they use, it must be black again afterwards for the
    // fields drawn next.
    DrawButtonDown(11);
    DrawButtonDown(12);
    EXPECT_EQ(Labels(), (QStringList{Label(4, left, right, kErrorBack, QStringLiteral("You must follow suit.")),
                                     Label(4, left, right, kBarYellow, QStringLiteral("You must follow suit."))}));
    EXPECT_EQ(StatusBar().ForeColor(), kBlack);

    Audio().SpokenCommandText = QStringLiteral("play the ...");
    const struct {
        int kind;
        QStringList labels;
    } spoken[]{{1, {Label(4, left, right, kBarYellow, QStringLiteral("play the ..."))}},
               {2, {Label(4, left, right, RGB(149, 255, 149), QStringLiteral("play the ..."))}},
               {3, {Label(41, left, right, RGB(255, 85, 85), QStringLiteral("play the ..."))}},
               {0, {}}};
    for (const auto& w : spoken) {
        cardAreas->statusLabels.clear();
        Audio().SpokenCommandKind = w.kind;
        DrawButtonDown(111);
        EXPECT_EQ(Labels(), w.labels) << w.kind;
    }
}

TEST_F(StatusBarDrawTest, TheMeldFieldSearchesAtTheTopSkillAndPutsItsFlagsBack) {
    Prefs().DisplayMeldablePoints = true;
    Prefs().MeldFlashColor = static_cast<int>(kFlash);
    TableLayout().StatusFieldCount = 4;
    SetButtonPositions();
    const TableLayoutState& s = TableLayout();
    const int left = s.StatusCounter1Left, right = left + s.StatusCounterWidth;
    GameState& g = Game();
    g.PlayPhase = 1;
    g.DeckSize = 64;
    g.StockPointer = 30;
    struct Case {
        const char* name;
        int best;
        int mayMeld;
        int played;
        int stockPointer;
        int cutting;
        QString text;
        Color ground;
    };
    // The hand is worth 40 points and 5 for extra dixes, hence 45, and 10 less in the dix row. The
    // flash colour needs something to declare and a trick not half played: PlayedCount 4 has it, 5
    // does not. StockPointer 64 equals DeckSize, which leaves one card and reads Play Off, but
    // Undealt during the cut for deal.
    const std::vector<Case> cases{
        {"a meld to declare now", 10, -1, 4, 30, 0, QStringLiteral("Meld:45"), kFlash},
        {"a trick half played", 10, -1, 5, 30, 0, QStringLiteral("Meld:45"), kDialog},
        {"no meld now", 10, 0, 4, 30, 0, QStringLiteral("Hand:45"), kDialog},
        {"the dix after a meld", 3, 1, 4, 30, 0, QStringLiteral("Hand:35"), kFlash},
        {"nothing to meld", 0, -1, 4, 30, 0, QStringLiteral("No Meld"), kDialog},
        {"one card left in the stock", 10, 0, 4, 64, 0, QStringLiteral("Play Off"), kDialog},
        {"the cut for deal", 10, 0, 4, 64, 2, QStringLiteral("Undealt"), kDialog},
    };
    rules.points = 40;
    rules.extraDix = 5;
    Prefs().DixMeld = false;  // the dixes are free
    for (const Case& c : cases) {
        cardAreas->statusLabels.clear();
        rules.calls.clear();
        rules.best = c.best;
        g.PlayerMayMeld = c.mayMeld;
        g.PlayedCount = c.played;
        g.StockPointer = c.stockPointer;
        g.CuttingForDeal = c.cutting;
        DrawButtonDown(13);
        EXPECT_EQ(Labels(), QStringList{Label(4, left, right, c.ground, c.text)}) << c.name;
        // The search runs at skill 5 with two flags set. The skill and both flags must be back
        // afterwards in each row, or later searches would run with the field's settings in place
        // of the game's.
        EXPECT_EQ(rules.skill, 3) << c.name;
        EXPECT_FALSE(rules.statusMeldSearch) << c.name;
        EXPECT_FALSE(rules.analysisOnly) << c.name;
    }
    // With the stock back at 30 the field searches again, even though CuttingForDeal is still 2
    // from the last row. The call list was last emptied before that row and ends up holding a
    // single search, so the undealt row asked the rules nothing.
    g.StockPointer = 30;
    rules.best = 10;
    DrawButtonDown(13);
    EXPECT_EQ(rules.calls, (QStringList{QStringLiteral("SeekPlayerMelds at skill 5, for the field, analysis only"),
                                        QStringLiteral("ExtraDixPoints after the exchange is cleared"),
                                        QStringLiteral("HintMeldString(1)")}));
}

TEST_F(StatusBarDrawTest, WithThreeFieldsTheMeldFieldIsNeverDrawn) {
    const TableLayoutState& s = TableLayout();
    Game().PlayPhase = 1;
    DrawButtonDown(13);
    EXPECT_TRUE(Labels().isEmpty());
    EXPECT_TRUE(rules.calls.isEmpty());
    // Code 131 draws the fields in their empty form: with three fields just the trick field,
    // reading Undealt, and with four the meld field follows with its bare caption.
    DrawButtonDown(131);
    EXPECT_EQ(Labels(), QStringList{Label(4, s.StatusTrickLeft, s.StatusTrickLeft + 109, kDialog, QStringLiteral("Undealt"))});
    Prefs().DisplayMeldablePoints = true;
    TableLayout().StatusFieldCount = 4;
    SetButtonPositions();
    cardAreas->statusLabels.clear();
    DrawButtonDown(131);
    EXPECT_EQ(Labels().size(), 2);
    EXPECT_TRUE(Labels().last().endsWith(QStringLiteral(", Hand:)")));
}

TEST_F(StatusBarDrawTest, TheCountersAndTheGoal) {
    const TableLayoutState& s = TableLayout();
    GameState& g = Game();
    g.TurnCounter = 7;
    g.PlayerGameTotal = 1100;
    g.OpponentGameTotal = 1200;
    g.PointsGoal = 0;
    // In these codes a final 1 asks for the caption without its number: 14 gives Goal:1250 and 141
    // gives Goal:. Code 14 also raises PointsGoal from 0 before the number is printed, so drawing
    // this field changes the game state.
    for (const int code : {14, 141, 17, 171}) DrawButtonDown(code);
    const int trick = s.StatusTrickLeft, goal = s.StatusCounter2Left, w = s.StatusCounterWidth;
    EXPECT_EQ(g.PointsGoal, 1250) << "both totals past the goal raise it";
    EXPECT_EQ(Labels(), (QStringList{Label(4, goal, goal + w, kDialog, QStringLiteral("Goal:1250")),
                                     Label(4, goal, goal + w, kDialog, QStringLiteral("Goal:")),
                                     Label(4, trick, trick + w, kDialog, QStringLiteral("Trick:7")),
                                     Label(4, trick, trick + w, kDialog, QStringLiteral("Trick:"))}));
}

TEST_F(StatusBarDrawTest, TheStockFieldWithTheDealMarker) {
    GameState& g = Game();
    g.PlayPhase = 1;
    g.DeckSize = 64;
    // The card at the pointer still counts as part of the stock: 64 - 53 + 1 = 12.
    g.StockPointer = 53;
    g.RoundNumber = 1;
    g.GameLeader = kPlayerSide;
    Prefs().DealIndicator = false;
    SetButtonPositions();
    TableLayoutState& s = TableLayout();
    DrawButtonDown(15);
    EXPECT_EQ(Labels(), QStringList{Label(4, 3, 3 + s.StatusStockWidth, kDialog, QStringLiteral("Stock:12"))});

    Prefs().DealIndicator = true;
    SetButtonPositions();
    const int indent = StatusBar().TextWidth(QStringLiteral("  "));
    constexpr Color kMarker = RGB(0, 128, 0);
    for (const int leader : {kPlayerSide, kOpponentSide}) {
        cardAreas->statusLabels.clear();
        BlankBar();
        g.GameLeader = leader;
        // The marker stands in the dealer's half: when the player starts the round the opponent
        // deals, and the marker is in the upper half.
        const bool upper = WhoStartsRound(1) == kPlayerSide;
        // Set to true because false could not show whether the old value was restored or the flag
        // was just cleared.
        s.StatusRefreshDeferred = true;
        DrawButtonDown(15);
        EXPECT_TRUE(s.StatusRefreshDeferred) << "given its former value back";
        EXPECT_EQ(Labels(), QStringList{Label(4, 3, 3 + s.StatusStockWidth, kDialog, QStringLiteral("  Stock:12"))});
        // Size 21: the upper half from y 4 to 12.5, the lower from 12.5 to 21; 12.5 is 12.
        EXPECT_EQ(StatusBar().Point(4, 4), upper ? kMarker : kDialog) << leader;
        EXPECT_EQ(StatusBar().Point(3 + indent, 11), upper ? kMarker : kDialog) << leader;
        // Row 12 ends the upper half and begins the lower one, so it has the marker's colour for
        // either leader.
        EXPECT_EQ(StatusBar().Point(4, 12), kMarker) << leader;
        EXPECT_EQ(StatusBar().Point(4, 13), upper ? kDialog : kMarker) << leader;
        EXPECT_EQ(StatusBar().Point(3 + indent, 21), upper ? kDialog : kMarker) << leader;
        EXPECT_NE(StatusBar().Point(4 + indent, 8), kMarker) << "only in the indent";
    }
    g.PlayPhase = 2;
    cardAreas->statusLabels.clear();
    DrawButtonDown(15);
    EXPECT_TRUE(Labels().first().endsWith(QStringLiteral(",   Phase 2)")));
}

TEST_F(StatusBarDrawTest, TheRoundFieldWithTheTrumpSign) {
    GameState& g = Game();
    g.RoundNumber = 1;
    g.TrumpSuit = 4;
    g.NoRoundInPlay = false;
    DrawButtonDown(16);
    const int right = TableLayout().StatusButtonsRight;
    EXPECT_EQ(Labels(), QStringList{Label(4, right, right + 109, kDialog, QStringLiteral("Round:1"))});
    // The sign is placed by the width of the text with a space in it, although the label printed
    // has none, which leaves a small gap after the number.
    const int x = right + StatusBar().TextWidth(QStringLiteral("Round: 1"));
    // Cell {2, 4} starts at 235 + 30 + 1 = 266 and 60 + 1 = 61, but the sign is copied from 60. It
    // is 13 pixels each way, so x + 13 shows nothing.
    EXPECT_EQ(StripSpot(x, 4), QPoint(266, 60)) << "hearts, one pixel higher than its cell";
    EXPECT_EQ(StripSpot(x + 12, 16), QPoint(278, 72));
    EXPECT_EQ(StripSpot(x + 13, 4), QPoint(-1, -1));
    BlankBar();
    g.NoRoundInPlay = true;
    DrawButtonDown(16);
    EXPECT_EQ(StripSpot(x, 4), QPoint(-1, -1)) << "no sign between rounds";
}

TEST_F(StatusBarDrawTest, APressedButtonSinksAndItsContentMovesOnePixel) {
    AutoState().AutoStepStates[2] = -1;
    DrawButtonUp(2);
    const int x = ButtonX(2);
    const QPoint before = StripSpot(x + 4, 6);
    ASSERT_NE(before, QPoint(-1, -1));
    DrawButtonDown(2);
    EXPECT_EQ(StripSpot(x + 5, 7), before);
    EXPECT_EQ(StatusBar().Point(x + 1, 3), RGB(128, 128, 128)) << "sunken: grey top";
    // The sunken image starts at y 7, so row 4 must be plain background across the button, with
    // nothing left of the raised one.
    for (int column = x + 1; column < x + 20; ++column) EXPECT_EQ(StatusBar().Point(column, 4), kBarBack) << column;

    const int left = 340, right = 340 + 5 * 21 + 10;
    cardAreas->statusLabels.clear();
    Game().CuttingForDeal = 3;
    // A pressed caption does not follow the same state as a raised one: at cut stage 3 a pressed
    // 998 reads Deal, though raised it reads Cut Again. Code 995 follows the stage both ways.
    for (const int code : {998, 995, 999}) DrawButtonDown(code);
    EXPECT_EQ(Labels(), (QStringList{Label(5, left, right, kGreen, QStringLiteral("Deal ")),
                                     Label(5, left, right, kCyan, QStringLiteral("Cut Again")),
                                     Label(5, left, right, kRed, QStringLiteral("Stop AutoPlay"))}));
    EXPECT_FALSE(StatusBar().FontBold());
}

TEST_F(StatusBarDrawTest, ClearingTheBarAndItsCounters) {
    PictureBox& bar = StatusBar();
    // An odd colour over the whole bar shows which pixels the call really painted: row 0 turns
    // black as the top line, and the rows under it get the bar's colour.
    bar.FilledBox(0, 0, bar.ScaleWidth(), bar.ScaleHeight(), RGB(9, 9, 9));
    ClearStatusBar();
    EXPECT_EQ(bar.Point(100, 0), kBlack);
    EXPECT_EQ(bar.Point(100, 10), kBarBack);

    Game().NoRoundInPlay = true;
    Prefs().DisplayMeldablePoints = true;
    TableLayout().StatusFieldCount = 4;
    SetButtonPositions();
    cardAreas->statusItems.clear();
    ClearCounters();
    EXPECT_EQ(cardAreas->statusItems, (QStringList{QStringLiteral("ClearCounters"), QStringLiteral("DrawButtonDown(131)"),
                                                   QStringLiteral("DrawButtonDown(16)"), QStringLiteral("DrawButtonDown(17)")}));
    for (const int status : {0, 1, 7, 3}) {
        cardAreas->statusItems.clear();
        Game().PlayStatus = status;
        DisplayGameCounter();
        EXPECT_EQ(cardAreas->statusItems.contains(QStringLiteral("DrawButtonDown(17)")), status == 3) << status;
    }
    TableLayout().DisplayFrozen = true;
    bar.FilledBox(0, 0, bar.ScaleWidth(), bar.ScaleHeight(), RGB(9, 9, 9));
    ClearStatusBar();
    EXPECT_EQ(bar.Point(100, 10), RGB(9, 9, 9)) << "frozen";
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(StatusBarDrawTest, ClearingTheButtonArea) {
    PictureBox& bar = StatusBar();
    TableLayoutState& s = TableLayout();
    // The cleared area begins at 200 and stops before 330. Row 0 has to stay as it was, since that
    // is where ClearStatusBar puts its black line.
    s.StatusButtonsLeft = 200;
    s.StatusButtonsRight = 330;
    bar.FilledBox(0, 0, bar.ScaleWidth(), bar.ScaleHeight(), RGB(9, 9, 9));
    ClearButtonArea();
    EXPECT_EQ(bar.Point(200, 1), kBarBack);
    EXPECT_EQ(bar.Point(328, bar.ScaleHeight() - 1), kBarBack);
    for (const QPoint outside : {QPoint(199, 5), QPoint(330, 5), QPoint(250, 0)})
        EXPECT_EQ(bar.Point(outside.x(), outside.y()), RGB(9, 9, 9)) << outside.x() << ", " << outside.y();

    s.DisplayFrozen = true;
    bar.FilledBox(0, 0, bar.ScaleWidth(), bar.ScaleHeight(), RGB(9, 9, 9));
    ClearButtonArea();
    EXPECT_EQ(bar.Point(250, 5), RGB(9, 9, 9)) << "frozen";
    EXPECT_TRUE(ReportedErrors().empty());
}

// The status bar as the player sees it, in a window of its own on a real X server (Xvfb under
// CTest), captured into build/tests/display/screenshots; skipped without one. The program's
// button strip, the fields of a round in play, the second button hovered and the third pressed;
// then the start button.
using StatusBarScreenshot = StatusBarTest;

TEST_F(StatusBarScreenshot, TheStatusBar) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "no X server";
    QDir().mkpath(QStringLiteral("screenshots"));
    Form window;
    window.Move(0, 0, 800 * TwipsPerPixelX(), 120 * TwipsPerPixelY());
    PictureBox bar(window);
    bar.Move(0, 60, 794, 26);
    bar.SetBackColor(kBarBack);
    // The shared box pointer is aimed at a local picture box, so the old one is kept and must be
    // put back before bar goes out of scope. The checks in between use EXPECT, which does not
    // return early and skip that step.
    PictureBox* offScreen = TableBoxes().picStatusBar;
    TableBoxes().picStatusBar = &bar;
    TableLayout().Buttons = gdi::LoadPicture(QStringLiteral(RVZ_ASSETS "/cards/allbutts.png"));
    Prefs().DealIndicator = true;
    Prefs().DisplayMeldablePoints = true;
    Prefs().MeldFlashColor = static_cast<int>(RGB(255, 255, 128));
    TableLayout().StatusFieldCount = 4;
    SetButtonPositions();
    GameState& g = Game();
    g.NoRoundInPlay = false;
    g.PlayPhase = 1;
    g.DeckSize = 64;
    // Gives a stock of 64 - 41 + 1 = 24. In round 2 the opponent leads, so the player deals and
    // the marker is in the lower half.
    g.StockPointer = 41;
    g.RoundNumber = 2;
    g.GameLeader = kPlayerSide;
    g.TrumpSuit = 4;
    g.TurnCounter = 9;
    g.PlayerMayMeld = -1;
    g.StatusDisplayText = QStringLiteral("Meld or take a card.");
    rules.best = 10;
    rules.points = 40;
    const auto capture = [&window](const QString& name) {
        window.Show();
        bool saved = false;
        // If the window is not exposed within ten seconds, saved stays false and the caller's
        // check fails. The further 300 ms give the drawing time to reach the screen.
        if (WaitFor([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }, 10000)) {
            Wait(300);
            const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
            saved = shot.copy(window.frameGeometry().adjusted(-10, -10, 10, 10)).save(QStringLiteral("screenshots/") + name);
        }
        return saved;
    };

    ClearStatusBar();
    for (const int code : {15, 10, 16, 17, 13, 14}) DrawButtonDown(code);
    for (const int button : {1, 3, 4, 5}) DrawButtonUp(button);
    TableLayout().StatusHoverZone = 2;
    DrawButtonUp(2);
    // Back to 0 before the next draw, so that button 2 alone is shown hovered. Button 3 can sink
    // because the loop above drew it raised.
    TableLayout().StatusHoverZone = 0;
    DrawButtonDown(3);
    EXPECT_TRUE(capture(QStringLiteral("status_bar.png")));

    TableLayout().AwaitingStartClick = true;
    ClearStatusBar();
    DrawButtonUp(998);
    PrintStatusText(TableLayout().StatusButtonsRight, 2, QStringLiteral("  <--- Press button to start"));
    bar.Refresh();
    EXPECT_TRUE(capture(QStringLiteral("status_bar_start.png")));
    TableBoxes().picStatusBar = offScreen;
    EXPECT_TRUE(ReportedErrors().empty());
}

}  // namespace
}  // namespace rvz::testing
