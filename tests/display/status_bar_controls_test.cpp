#include "display/table/status_bar_controls.h"

#include "core/error_report.h"
#include "core/state.h"
#include "display/neighbours.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/table_seam.h"
#include "model/auto_state.h"
#include "model/state.h"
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
    void SetUp() override {
        StatusBarTest::SetUp();
        DisplayNeighbours().saved = &undo;
        Core().PlayerName = QStringLiteral("Fred");
        TableDisplay().canUndo = false;
        TableDisplay().awaitingStartClick = false;
    }
    void TearDown() override {
        TableDisplay().canUndo = false;
        TableDisplay().awaitingStartClick = false;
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
    TableDisplay().awaitingStartClick = true;
    cardAreas->statusItems.clear();
    ShowButtons(0);
    EXPECT_TRUE(Items().isEmpty()) << "the start button covers the group";
}

TEST_F(StatusBarControlsTest, TheUndoBaseIsSavedWhenUndoBecomesPossible) {
    SetCanUndo(true);
    SetCanUndo(true);
    EXPECT_EQ(undo.bases, 1);
    EXPECT_TRUE(TableDisplay().canUndo);
    EXPECT_EQ(Items().count(QStringLiteral("DrawButtonUp(3)")), 2);
    SetCanUndo(false);
    EXPECT_FALSE(TableDisplay().canUndo);
    SetCanUndo(true);
    EXPECT_EQ(undo.bases, 2);

    // The tutorial, an automatic mode or the peer's turn leave the button as drawn.
    for (const int who : {0, 1, 2}) {
        AutoState().TutorialMode = who == 0;
        AutoState().AutoActive = who == 1;
        GameLink().onlineGame = who == 2;
        Game().WhoseTurn = who == 2 ? 5 : 10;
        cardAreas->statusItems.clear();
        SetCanUndo(false);
        EXPECT_FALSE(TableDisplay().canUndo) << who;
        EXPECT_TRUE(Items().isEmpty()) << who;
    }
}

TEST_F(StatusBarControlsTest, TheSpeedMovesBy200WithinTwoSecondsAndIsAlwaysStored) {
    const struct {
        int speed, zone, mouse, result;
    } presses[] = {{1900, 4, 1, 2000}, {1900, 5, 1, 1700}, {2000, 4, 1, 2000}, {0, 5, 1, 0},
                   {600, 4, 2, 2000},  {600, 5, 2, 0},     {800, 4, 1, 1000},  {2600, 5, 1, 1800}};
    for (const int shown : {kStepButtonsRunning, kStepButtonsPaused}) {
        for (const auto& p : presses) {
            AutoState().AutoStepStates[0] = shown;
            Prefs().AutoPlaySpeed = p.speed;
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

    a.AutoStepStates[0] = kStepButtonsPaused;
    ProcessAPButton(2, 1);
    EXPECT_TRUE(a.AutoStepRequested);
    EXPECT_TRUE(a.AutoStepRunning);
    EXPECT_TRUE(Core().SkipNextWait);
    EXPECT_EQ(TableLayout().StatusHoverZone, 3);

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
