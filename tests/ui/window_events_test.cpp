/*
 * Calls the main window's event handlers directly: the tutorial underbar's buttons, mouse moves
 * and releases, and the hover timer. The fixture builds a window with an underbar and menus on top
 * of the help fixture and registers the menus where the handlers find them. Effects are read from
 * the flags in Core() and AutoState(), from the calls noted in cardAreas->statusItems and the main
 * window double, and from the recorded openings of the configuration window.
 */
#include "automode/tutorial_underbar.h"
#include "core/pointer.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "input/neighbours.h"
#include "model/auto_state.h"
#include "ui/help_asst.h"
#include "support/main_window_double.h"
#include "ui/menu_bar.h"
#include "ui/menu_links.h"
#include "ui/window_events.h"
#include "config_recorder.h"
#include "help_fixture.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

class WindowEventsTest : public HelpAsstTest {
protected:
    void SetUp() override {
        HelpAsstTest::SetUp();
        CheckCanDoHTMLHelp();
        window.emplace();
        // The underbar and the menus are both built on the window, so it has to exist first.
        underbar.emplace(*window);
        menus.emplace(*window);
        RegisterMenus(&*menus);
        InputNeighbours().menus = &TheMenusForGame();
        // The underbar's buttons act only while this is true, meaning that the tutorial is waiting
        // for one of them.
        AutoState().TutorialUnderbarState = true;
        FreshConfig();
    }
    // Registered addresses are withdrawn before the objects behind them go, and the window goes
    // last because the other two were built on it. picRules is cleared here because one test
    // points it at a local of its own.
    void TearDown() override {
        CloseConfig();
        ResetInputNeighbours();
        RegisterMenus(nullptr);
        TableBoxes().picRules = nullptr;
        menus.reset();
        underbar.reset();
        window.reset();
        HelpAsstTest::TearDown();
    }
    // Closes the right-click menu as soon as it is up, noting that it came up.
    void ClosePopupWhenUp() {
        // A zero timer fires as soon as an event loop runs, which the open menu does. It must
        // therefore be started before the release that opens the menu, or the test would hang
        // there.
        QTimer::singleShot(0, [this] {
            ++popupsShown;
            menus->menuPopup.Items().close();
        });
    }
    // Optional, so that all three can be built after the base SetUp and destroyed in a chosen
    // order before the base TearDown.
    std::optional<Form> window;
    std::optional<TutorialUnderbar> underbar;
    std::optional<MainMenus> menus;
    int popupsShown = 0;
};

TEST_F(WindowEventsTest, NextWithAModifierSkipsAndSaysTheTutorialAdvances) {
    for (const int shift : {shift::Shift, shift::Ctrl, 0}) {
        // Each click ends the waiting and disables the button, so every round has to restore the
        // starting state.
        AutoState().TutorialUnderbarState = true;
        AutoState().TutorialSkipping = false;
        underbar->Command1[2].SetEnabled(true);
        // The click itself carries no modifier. The press before it leaves the modifier in
        // ShiftClick, and the click turns that into TutorialSkipping and clears it, so the order
        // of the two calls matters.
        Command1_MouseDown(2, mouse::Left, shift, 5, 5);
        Command1_Click(*underbar, 2);
        EXPECT_EQ(AutoState().TutorialSkipping, shift != 0) << shift;
        EXPECT_FALSE(Core().ShiftClick);
        EXPECT_FALSE(AutoState().TutorialUnderbarState);
        EXPECT_FALSE(underbar->Command1[2].Enabled());
        EXPECT_EQ(underbar->Label1[0].Caption(), QStringLiteral("Tutorial is advancing ..."));
        EXPECT_EQ(underbar->Label1[1].Caption(), QString());
    }
}

TEST_F(WindowEventsTest, StopEndsTheTutorialAndHelpKeepsItWaiting) {
    // Button 0 is Help, 1 is Stop and 2 is Next. Help comes first because it leaves the tutorial
    // waiting; after Stop, a further click would be ignored.
    Command1_Click(*underbar, 0);
    ASSERT_NE(OpenHelpWindow(), nullptr);
    EXPECT_EQ(OpenHelpWindow()->CurrentPage(), OpenHelpWindow()->Library().contexts.value(3333));
    EXPECT_TRUE(AutoState().TutorialUnderbarState);
    Command1_Click(*underbar, 1);
    EXPECT_EQ(CallsOf(cardAreas->statusItems, QStringLiteral("ProcessAPButton")), QStringList{QStringLiteral("ProcessAPButton(3, 1)")});
    EXPECT_FALSE(AutoState().TutorialUnderbarState);
    EXPECT_FALSE(underbar->Command1[2].Enabled());
}

TEST_F(WindowEventsTest, ClicksWhileTheTutorialDoesNotWaitDoNothing) {
    AutoState().TutorialUnderbarState = false;
    // Set so that a Next click that got through by mistake would show up as TutorialSkipping.
    Core().ShiftClick = true;
    for (int index = 0; index <= 2; ++index) Command1_Click(*underbar, index);
    EXPECT_EQ(OpenHelpWindow(), nullptr);
    EXPECT_TRUE(CallsOf(cardAreas->statusItems, QStringLiteral("ProcessAPButton")).isEmpty());
    EXPECT_FALSE(AutoState().TutorialSkipping);
    EXPECT_TRUE(underbar->Command1[2].Enabled());
}

TEST_F(WindowEventsTest, ARightPressDuringADragIsNoModifiedPress) {
    // A visible float card stands for a drag under way. It stays visible for both presses, so only
    // the mouse button can make the difference between them.
    FloatCard().SetVisible(true);
    Command1_MouseDown(2, mouse::Right, shift::Shift, 1, 1);
    EXPECT_FALSE(Core().ShiftClick);
    Command1_MouseDown(2, mouse::Left, shift::Shift, 1, 1);
    EXPECT_TRUE(Core().ShiftClick);
}

TEST_F(WindowEventsTest, AMoveEndsTheHoverAndShowsTheWaitPointerInAutomaticPlay) {
    AutoState().AutoActive = true;
    Core().MouseInhibited = true;
    MainForm_MouseMove(0, 0, 10, 10);
    // The count is taken again after the second move and must still be 1, which shows that the
    // second move did nothing.
    EXPECT_EQ(cardAreas->statusItems.count(QStringLiteral("ClearButtonHilite")), 1);
    EXPECT_EQ(CallsOf(TheMainWindowDouble().calls, QStringLiteral("CheckAdminMenu")).size(), 1);

    // With the tray icon shown the tray's own clicks reach the tray: a move is nothing more.
    Core().TrayIconShown = true;
    MainForm_MouseMove(0, 0, 514, 10);
    EXPECT_EQ(cardAreas->statusItems.count(QStringLiteral("ClearButtonHilite")), 1);
}

TEST_F(WindowEventsTest, ARightReleaseOnTheRulesPanelOpensTheRulesPageEdgesIncluded) {
    PictureBox rules(*window);
    // The panel spans x 10 to 110 and y 300 to 350. A release at (110, 350) hits its far corner
    // and counts as inside; one pixel further, at 111, it misses the panel and opens the
    // right-click menu instead.
    rules.Move(10, 300, 100, 50);
    TableBoxes().picRules = &rules;
    MainForm_MouseUp(mouse::Right, 0, 110, 350);
    EXPECT_EQ(ConfigPages(), std::vector<int>{13});
    EXPECT_EQ(ConfigOpenings()[0].node, 4) << "\"Rules\"";
    ClosePopupWhenUp();
    MainForm_MouseUp(mouse::Right, 0, 111, 350);
    EXPECT_EQ(popupsShown, 1);
    EXPECT_FALSE(menus->menuDiscard.Visible()) << "no card: no Play item";

    // Busy, a left release, or a card in flight: nothing.
    Core().MustWait = true;
    // The point (50, 320) lies well inside the panel, so each of these three releases would open
    // the rules page if its own condition did not prevent it. The counts at the end therefore stay
    // at 1.
    MainForm_MouseUp(mouse::Right, 0, 50, 320);
    Core().MustWait = false;
    MainForm_MouseUp(mouse::Left, 0, 50, 320);
    FloatCard().SetVisible(true);
    MainForm_MouseUp(mouse::Right, 0, 50, 320);
    EXPECT_EQ(ConfigOpenings().size(), 1u);
    EXPECT_EQ(popupsShown, 1);
}

TEST_F(WindowEventsTest, Timer1FiresOnceAndDescribesTheHoveredButtonUnlessTipsAreOff) {
    Timer timer1;
    timer1.SetInterval(400);
    // Only a hovered button with tips switched on is described. Zone 0 means that no button is
    // hovered.
    const struct {
        int zone;
        bool noTips;
        int shown;
    } cases[] = {{3, false, 1}, {0, false, 0}, {3, true, 0}};
    for (const auto& c : cases) {
        cardAreas->statusItems.clear();
        timer1.SetEnabled(true);
        TableLayout().StatusHoverZone = c.zone;
        Prefs().NoTips = c.noTips;
        Timer1_Timer(timer1);
        // The timer must switch itself off in every case, even when there is nothing to describe;
        // otherwise it would fire again after each 400 ms.
        EXPECT_FALSE(timer1.Enabled());
        EXPECT_EQ(cardAreas->statusItems.count(QStringLiteral("ShowButtonDesc")), c.shown) << c.zone << c.noTips;
    }
}

}  // namespace
}  // namespace rvz::testing
