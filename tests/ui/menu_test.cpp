/*
 * Drives the menus as a player would and reads the result from shared state and recorders: bells,
 * message boxes, animation calls and reported errors. Opening a bar menu computes
 * Core().MenuCommandsBlocked from the busy, yield, automatic play and cut states. A later click on
 * an item then rings the bell or acts by that flag, not by the state of the moment. So the tests
 * set a state, open a menu, click an item and compare running totals. A change of state shows in
 * the flag only after another opening of a bar menu.
 */
#include "ui_fixture.h"

#include "core/error_report.h"
#include "display/cards/table_cards.h"
#include "input/table_mouse.h"
#include "model/auto_state.h"
#include "model/cards.h"
#include "platform/screen.h"
#include "ui/main_window_link.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

class MenuTest : public UiTest {
protected:
    // The captions of a menu's items as the window shows them ("-" a separator), hidden ones left
    // out.
    static QStringList Shown(Menu& menu) {
        QStringList captions;
        // isVisible() is the action's own flag, so a menu can be listed without being on the
        // screen. The text is taken raw, ampersands included, which is why the expected lists
        // spell them out.
        for (QAction* action : menu.Items().actions())
            if (action->isVisible()) captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return captions;
    }
    // Opens a menu of the bar as the player does.
    static void Open(Menu& menu) { menu.Click(); }
};

TEST_F(MenuTest, TheBarHoldsTheNineMenusInOrder) {
    QStringList bar;
    for (QAction* action : window->MenuBar()->actions())
        if (action->isVisible()) bar << action->text();
    // Comparing whole lists also catches an extra or a misplaced menu. The letter after each
    // ampersand is the menu's shortcut, and the nine differ: G, O, P, F, V, A, X, M, H. A new menu
    // needs a letter of its own.
    EXPECT_EQ(bar, (QStringList{"&Game", "&Online", "&Player", "Pre&ferences", "&View", "&Assist", "E&xplore", "Ad&min", "&Help"}))
        << "the right-click and tray menus never show on the bar";
    EXPECT_FALSE(menus->menuPopup.Visible());
    EXPECT_FALSE(menus->mPopupSys.Visible());
    EXPECT_EQ(menus->menuGame.HelpContextID(), 1022);
    EXPECT_EQ(menus->menuHelp.HelpContextID(), 1024);
}

TEST_F(MenuTest, TheItemsStartAsDesigned) {
    EXPECT_EQ(Shown(menus->menuGame), (QStringList{"&Replay This Round/Hand", "Replay This &Game", "-", "&Start New Game",
                                                   "Replicate &Previous Game", "-", "E&xit"}))
        << "Terminate and the linked games' separator hidden";
    EXPECT_EQ(Shown(menus->menuadmin), (QStringList{"Check For &Updates", "-", "&Create Diagnostic File", "Create &Preferences Backup"}));
    EXPECT_FALSE(menus->menuTerminate.Visible());
    EXPECT_FALSE(menus->menuPopPlaying.Visible());
    EXPECT_FALSE(menus->menuPlayerUndo.Enabled());
    EXPECT_FALSE(menus->menuPlayerUndoAction.Enabled());
    EXPECT_FALSE(menus->menudoctorhand.Enabled());
    EXPECT_FALSE(menus->menuMusicNowPlaying.Enabled());
    EXPECT_TRUE(menus->menuDeal.Enabled());
    // The entries run from 1 to 12, not from 0. Entry 12 still has its bare start caption here; a
    // test that clicks an entry has to give it a caption first, as ArraysHandTheirIndexOn does
    // with entry 7.
    EXPECT_EQ(menus->menuplayname.LBound(), 1);
    EXPECT_EQ(menus->menuplayname.UBound(), 12);
    EXPECT_EQ(menus->menuplayname[12].Caption(), QStringLiteral("menuplayname"));
    EXPECT_EQ(menus->menupref.LBound(), 0);
    EXPECT_EQ(menus->menupref.UBound(), 18);
    EXPECT_EQ(menus->menupref[0].Caption(), QStringLiteral("Animation Preferences"));
    EXPECT_EQ(menus->menupref[18].Caption(), QStringLiteral("Speech Preferences"));
    EXPECT_EQ(menus->menusaferestore.Caption(), QStringLiteral("&Restore Pre-\"Safe Mode\" Preferences"));
    // A doubled ampersand is Qt's way to write a literal one, so the player reads "About Zodazoda
    // & Ruvuduz" while Caption() returns the raw text.
    EXPECT_EQ(menus->MenuAbout.Caption(), QStringLiteral("&About Zodazoda && Ruvuduz"));
    EXPECT_TRUE(menus->discdummy.Action().isSeparator());
    EXPECT_TRUE(menus->menureknockdiv.Action().isSeparator());
    EXPECT_FALSE(menus->menureknockdiv.Visible());
    EXPECT_EQ(Shown(menus->mPopupSys), (QStringList{"&Restore", "-", "&Terminate"}));
    for (int id : {menus->menuScorerounds.HelpContextID(), menus->MenuScoreBoard.HelpContextID(), menus->menuLeague.HelpContextID(),
                   menus->menuHallOfFame.HelpContextID()})
        EXPECT_EQ(id, 1043);
    EXPECT_EQ(menus->menuAutoPlay.HelpContextID(), 1034);
    EXPECT_EQ(menus->menuAssist.HelpContextID(), 1004);
    EXPECT_EQ(menus->MenuAbout.HelpContextID(), 1016);
}

TEST_F(MenuTest, F1OnAnItemAsksForItsHelpNumber) {
    QMenu& view = menus->menuView.Items();
    // The key goes to the menu as a whole, so the active action is what selects the help number:
    // menuLeague carries 1043, as TheItemsStartAsDesigned checks.
    view.setActiveAction(&menus->menuLeague.Action());
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // sendEvent delivers at once and does not take ownership, so the event may live on the stack
    // and the recorder can be read on the next line.
    QCoreApplication::sendEvent(&view, &f1);
    EXPECT_EQ(recorder.calls, QStringList{"ShowHelp(1043)"});
}

// What each menu's opening makes of MenuCommandsBlocked, for the menus but Help and for Help.
struct BlockCase {
    const char* state;
    bool mustWait;
    bool inDoEvents;
    bool autoActive;
    bool autoPlayMode;
    // Goes to Game().CuttingForDeal; the rows use 0 for no cut and 1 for a cut under way.
    int cutting;
    bool barBlocked;
    bool helpBlocked;
};

class MenuBlockTest : public MenuTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(MenuBlockTest, EachOpeningComputesTheFlagByItsMenusRule) {
    const BlockCase& c = GetParam();
    // Every input is assigned, the false ones too, so a row describes its state completely and
    // owes nothing to the fixture's start values.
    Core().MustWait = c.mustWait;
    Core().InDoEvents = c.inDoEvents;
    AutoState().AutoActive = c.autoActive;
    AutoState().AutoPlayMode = c.autoPlayMode;
    Game().CuttingForDeal = c.cutting;
    for (Menu* menu : menus->BarMenus) {
        // Inverts what the preceding opening left. Where two openings in a row expect the same
        // value, one that did not compute the flag would keep the inverted value and fail.
        Core().MenuCommandsBlocked = !Core().MenuCommandsBlocked;
        Open(*menu);
        const bool expected = menu == &menus->menuHelp ? c.helpBlocked : c.barBlocked;
        EXPECT_EQ(Core().MenuCommandsBlocked, expected) << c.state << ", " << menu->Caption().toStdString();
    }
}

// By these rows the other menus are blocked in every state but idle. Help is blocked only with
// MustWait set, outside the cut, and when no automatic mode runs or the running one is AutoPlay.
// So "busy" blocks Help, while "tutorial" (AutoActive without AutoPlayMode) and both cut rows
// leave it open.
INSTANTIATE_TEST_SUITE_P(States, MenuBlockTest,
                         ::testing::Values(BlockCase{"idle", false, false, false, false, 0, false, false},
                                           BlockCase{"busy", true, false, false, false, 0, true, true},
                                           BlockCase{"yielding", false, true, false, false, 0, true, false},
                                           BlockCase{"AutoPlay", true, false, true, true, 0, true, true},
                                           BlockCase{"tutorial", true, false, true, false, 0, true, false},
                                           BlockCase{"busy in the cut", true, false, false, false, 1, true, false},
                                           BlockCase{"AutoPlay in the cut", true, false, true, true, 1, true, false}));

TEST_F(MenuTest, EveryOpeningRunsItsMenusWorkFirst) {
    Open(menus->menuGame);
    Open(menus->menuHelp);
    EXPECT_EQ(menus->menuDeal.Caption(), QStringLiteral("Redeal Fresh Game 1")) << "the Game menu's captions";
}

// AutoStep turns the bar's menus off and Help on again: the core's view of the main window
// enables the Help menu itself, the others staying off.
TEST_F(MenuTest, TheHelpMenuComesBackOnAloneWhileTheOthersAreOff) {
    MainWindowLink& main = TheMainWindowForCore();
    main.DisableMenus();
    main.EnableHelpMenu();
    for (Menu* menu : menus->BarMenus)
        EXPECT_EQ(menu->Enabled(), menu == &menus->menuHelp) << menu->Caption().toStdString();
}

// The preference store's view of the main window answers from the window itself: maximised it
// is stored as such, its place and height are the window's, and "/S" is the start's.
TEST_F(MenuTest, ThePreferenceStoreSeesTheRealWindow) {
    // A screen that holds the window where it is placed.
    screen::UseScreen(QSize(1920, 1200), QRect(0, 0, 1920, 1200));
    // The link receives a bare address while the fixture's window keeps the ownership, so the link
    // has to let go of it before the window is destroyed; Forget() at the end does this.
    TheMainWindowForCore().mainForm = window.get();
    Neighbours().mainWindow = &TheMainWindowForCore();
    MainWindowPrefsLink& seen = TheMainWindowForPrefs();
    const int tx = TwipsPerPixelX(), ty = TwipsPerPixelY();
    // Move takes twips. Whole pixels times the twips per pixel leave nothing to round: at 15 twips
    // a pixel, 250 pixels are 3750. The window ends at pixel 1150 by 900, inside the 1920 by 1200
    // screen set above.
    window->Move(250 * tx, 40 * ty, 900 * tx, 860 * ty);
    window->Show();
    // The store's numbers for the window state are 0 for normal, 1 for minimised and 2 for
    // maximised.
    EXPECT_EQ(seen.WindowState(), 0);
    EXPECT_EQ(seen.Left(), window->Left());
    // Left and height are each checked twice, against the window and against the number given to
    // Move, so that link and window cannot agree on a wrong value.
    EXPECT_EQ(seen.Left(), 250 * tx);
    EXPECT_EQ(seen.OuterHeight(), window->Height());
    EXPECT_EQ(seen.OuterHeight(), 860 * ty);
    window->SetWindowState(WindowState::Maximized);
    EXPECT_EQ(seen.WindowState(), 2);
    window->SetWindowState(WindowState::Minimized);
    EXPECT_EQ(seen.WindowState(), 1);
    window->SetWindowState(WindowState::Normal);
    EXPECT_FALSE(seen.StartAsleep());
    Core().StartAsleep = true;
    EXPECT_TRUE(seen.StartAsleep());
    // The checks above are EXPECTs, which carry on after a failure, so the flag, the link and the
    // screen are put back even when one of them fails.
    Core().StartAsleep = false;
    TheMainWindowForCore().Forget();
    screen::UseRealScreen();
}

TEST_F(MenuTest, WhileBlockedBellItemsRingAndTheOthersAct) {
    Core().MustWait = true;
    Open(menus->menuPlayer);
    ASSERT_TRUE(Core().MenuCommandsBlocked);
    TheMainWindowDouble().calls.clear();
    menus->menuSaveScoreboard.Click();
    // Bells() is a running total for the test, so the second refused click below is expected to
    // bring it to 2.
    EXPECT_EQ(Bells(), 1);
    EXPECT_TRUE(ShownMessages().empty()) << "no save";
    menus->MenuQuit.Click();
    EXPECT_EQ(Bells(), 2) << "offline Exit rings";
    EXPECT_TRUE(ShownMessages().empty());
    // Terminate acts: Exit refuses, so the session's end runs itself; the player goes back. (The
    // flag stays from the opening; the busy state itself is over.)
    Core().MustWait = false;
    QueuedMessageAnswers() = {2, 2};
    // Terminate starts hidden, so it is shown before it is clicked.
    menus->menuTerminate.SetVisible(true);
    menus->menuTerminate.Click();
    ASSERT_FALSE(ShownMessages().empty()) << "the session's end asks";
    EXPECT_FALSE(Core().ProgramFinished) << "nothing ends when the player goes back";
}

TEST_F(MenuTest, OnceIdleAndOpenedAgainTheSameItemActs) {
    Core().MustWait = true;
    Open(menus->menuView);
    menus->menuShowMeldTypes.Click();
    EXPECT_EQ(Bells(), 1);
    Core().MustWait = false;
    // Clearing MustWait does not touch the flag of the first opening; this second opening computes
    // it anew as false. The bell total therefore stays at 1 and the box comes up.
    Open(menus->menuView);
    menus->menuShowMeldTypes.Click();
    EXPECT_EQ(Bells(), 1);
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Player's Meld Types"));
}

TEST_F(MenuTest, TheRightClickMenuKeepsTheLastOpeningsFlag) {
    Core().MustWait = true;
    Open(menus->menuView);
    Core().MustWait = false;
    menuPopup_Click();
    EXPECT_TRUE(Core().MenuCommandsBlocked) << "its opening does not recompute the flag";
    menus->menupophint.Click();
    EXPECT_EQ(Bells(), 1);
    EXPECT_TRUE(ShownMessages().empty());
    // Same menu and same flag as the hint above, yet no bell: whether a blocked command rings or
    // acts is settled for each item, not for the menu.
    menus->menuPopMeldDetails.Click();
    EXPECT_EQ(Bells(), 1) << "Points Details acts";
}

TEST_F(MenuTest, ThePlayItemPlaysThePointedCardUnlessBusy) {
    Core().MustWait = true;
    menus->menuDiscard.Click();
    EXPECT_FALSE(AnimationCalls().contains("MouseOnPlayer(3, 0, 0)")) << "nothing while busy, whatever the flag says";
    EXPECT_EQ(Bells(), 0);
    Core().MustWait = false;
    // The reverse of the state above: flag set, program idle. The play item goes by MustWait
    // alone, and its refusal is silent, unlike that of the bell items.
    Core().MenuCommandsBlocked = true;
    menus->menuDiscard.Click();
    EXPECT_TRUE(AnimationCalls().contains("MouseOnPlayer(3, 0, 0)"));
    EXPECT_FALSE(Core().MustWait) << "the busy bracket ends";
}

TEST_F(MenuTest, PreparingTheRightClickMenu) {
    TableLayout().CanUndo = true;
    PreparemenuPopup(Card(3, 5));
    EXPECT_EQ(menus->menuDiscard.Caption(), QStringLiteral("Play Queen of Spades"));
    EXPECT_TRUE(menus->menuDiscard.Visible());
    EXPECT_TRUE(menus->discdummy.Visible());
    EXPECT_TRUE(menus->menupopundo.Visible());
    TableLayout().CanUndo = false;
    // -1 stands for no card under the pointer: the play item goes, and its separator discdummy
    // with it. The undo item goes by CanUndo.
    PreparemenuPopup(-1);
    EXPECT_FALSE(menus->menuDiscard.Visible());
    EXPECT_FALSE(menus->discdummy.Visible());
    EXPECT_FALSE(menus->menupopundo.Visible());
}

TEST_F(MenuTest, ThePopUpShowsNothingWhileBusy) {
    for (int busy = 0; busy < 3; ++busy) {
        // Each pass sets exactly one of the three busy states and clears the other two, so each
        // must be enough by itself to keep the menu away.
        Core().MustWait = busy == 0;
        Core().InDoEvents = busy == 1;
        AutoState().AutoActive = busy == 2;
        DoPopupMenu();
    }
    EXPECT_EQ(cardAreas->statusItems.count(QStringLiteral("HidePicTip")), 3) << "the tool tip goes first";
}

TEST_F(MenuTest, AFailingCommandIsReportedAndTheProgramGoesOn) {
    // Routes the item anew to a command that raises an error. The name given here is the one that
    // must turn up in the reported location.
    RouteItem(menus->menuHint, "menuHint_Click", WhenBlocked::Bell, [] { Raise(err::SubscriptOutOfRange); });
    menus->menuHint.Click();
    ASSERT_EQ(ReportedErrors().size(), 1u);
    EXPECT_EQ(ReportedErrors()[0].location, QStringLiteral("Rovavuzi:menuHint_Click"));
    menus->menuShowMeldTypes.Click();
    EXPECT_EQ(ShownMessages().size(), 1u) << "the next command acts";
}

TEST_F(MenuTest, ArraysHandTheirIndexOn) {
    QDir().mkpath(Core().ScoreboardFolder);
    Core().PlayerName = QStringLiteral("Bob");
    // "Anna" is set nowhere but in this caption, so the name expected below can only come from the
    // seventh entry.
    menus->menuplayname[7].SetCaption(QStringLiteral("Switch To \"Anna\""));
    QueuedMessageAnswers() = {2, 2, 2};
    menus->menuplayname[7].Click();
    // Index 16 must open page 0: the position in the menu array is not the page number.
    menus->menupref[16].Click();
    EXPECT_EQ(Core().PlayerName, QStringLiteral("Anna")) << "the seventh entry's player";
    EXPECT_EQ(ConfigPages(), std::vector<int>{0}) << "\"Screen Preferences\"";
}

TEST_F(MenuTest, DoctorPlayerHandSpreadsThePackUnlessBlocked) {
    menus->menudoctorhand.SetEnabled(true);  // as the end of the deal leaves it
    Core().MustWait = true;
    Open(menus->menuexplore);
    menus->menudoctorhand.Click();
    EXPECT_EQ(Bells(), 1);
    EXPECT_FALSE(TableCards().DoctorHandActive);
    Core().MustWait = false;
    // Opening again is what lifts the block; with MustWait cleared alone the click would ring once
    // more.
    Open(menus->menuexplore);
    menus->menudoctorhand.Click();
    EXPECT_TRUE(TableCards().DoctorHandActive) << "the whole pack is spread";
}

}  // namespace
}  // namespace rvz::testing
