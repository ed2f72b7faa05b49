/*
 * Drives a real main form through minimising, sleeping and waking, and checks the form, the
 * recorded tray tips and the state in Core(). Falling asleep takes two steps: SleepExit() decides
 * and may ask the player, and ExittoTaskbar() follows only when it returned true. Waking goes
 * through RestoreFromTray(), the tray menu or a request from another copy. prefs.minState governs
 * a plain minimise and prefs.exitMode governs sleeping; in both, 1 means a tray icon and 2 the
 * background with neither icon nor taskbar button.
 */
#include "core/state.h"
#include "core/tray.h"
#include "platform/screen.h"
#include "startup_fixture.h"

#include <gtest/gtest.h>

namespace rvz {
namespace {

using testing::QueuedMessageAnswers;
using testing::ShownMessages;

const QString kPlainTip = QStringLiteral("Rovavuzi &&& Rorizid");

class TrayTest : public testing::StartupTest {
protected:
    // The base class prepares the fixture first and the window is shown last, so each test starts
    // from a visible window.
    void SetUp() override {
        StartupTest::SetUp();
        SetTrayNID();
        ShowStartedMainWindow();
    }
    // Changes only the form's state. The tray work that tests see afterwards is the core's
    // reaction to that change, not a call made here.
    void Minimise() { main->SetWindowState(WindowState::Minimized); }
};

TEST_F(TrayTest, MinimisingToTheTrayHidesTheToolbarUntilTheWindowComesBack) {
    // Without this flag the same minimise ends on the taskbar, as a later test shows, so it must
    // be set before Minimise().
    trayAvailable = true;
    prefs.minState = 1;
    mainWindow.toolbarVisible = true;
    Minimise();
    EXPECT_EQ(trayShown, QStringList{kPlainTip + QStringLiteral(" (Minimized)")});
    EXPECT_TRUE(Core().TrayIconShown);
    EXPECT_FALSE(main->ShowInTaskbar());
    EXPECT_FALSE(mainWindow.toolbarVisible);

    CheckTrayIcon(514);
    EXPECT_EQ(main->GetWindowState(), WindowState::Normal);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->ShowInTaskbar());
    // The toolbar was visible before the minimise, and that has to be remembered while it is
    // hidden, since the field itself reads false in between.
    EXPECT_TRUE(mainWindow.toolbarVisible);
    EXPECT_FALSE(Core().TrayIconShown);
    EXPECT_EQ(Core().TrayTip, kPlainTip);
}

// The counterpart of the test above: a restore that showed the toolbar every time would pass there
// and fail here.
TEST_F(TrayTest, AHiddenToolbarStaysHiddenAfterTheTray) {
    trayAvailable = true;
    prefs.minState = 1;
    Minimise();
    CheckTrayIcon(515);
    EXPECT_FALSE(mainWindow.toolbarVisible);
}

TEST_F(TrayTest, WithoutATrayTheWindowIsMinimisedToTheTaskbar) {
    prefs.minState = 1;
    mainWindow.toolbarVisible = true;
    Minimise();
    EXPECT_FALSE(Core().TrayIconShown);
    EXPECT_TRUE(main->ShowInTaskbar()) << "it can be found again";
    EXPECT_TRUE(mainWindow.toolbarVisible);
}

TEST_F(TrayTest, MinimisingByMinState) {
    trayAvailable = true;
    prefs.minState = 0;
    Minimise();
    EXPECT_TRUE(main->ShowInTaskbar());
    EXPECT_TRUE(trayShown.isEmpty());
    // The window must be back to normal before the second case, as minimising a window that is
    // already minimised would give the core no change to react to.
    main->SetWindowState(WindowState::Normal);

    prefs.minState = 2;
    Minimise();
    EXPECT_FALSE(main->ShowInTaskbar()) << "in the background";
    EXPECT_TRUE(trayShown.isEmpty());
}

// Follows one full sleep: the question is answered, the music stops, the scores and the running
// round are saved, the window hides behind its icon, and the tray menu undoes the hiding and
// restarts the music.
TEST_F(TrayTest, SleepingInTheTrayAndWakingUp) {
    trayAvailable = true;
    prefs.exitMode = 1;
    prefs.autoRestore = true;
    // A round in play together with autoRestore is what leads to the backup; between rounds the
    // saved game is deleted instead.
    gameFlow.SetNoRoundInPlay(false);
    sound.musicTrack = QStringLiteral("/music/song.mid");
    sound.music = QStringLiteral("/music");
    // The answer is queued before the question is asked: 1 agrees to sleep, 2 declines.
    QueuedMessageAnswers() = {1};
    ASSERT_TRUE(SleepExit());
    EXPECT_EQ(ShownMessages().size(), 1u);
    // Already true here, so the music stops in SleepExit() and not in ExittoTaskbar().
    EXPECT_TRUE(Core().MusicStoppedForSleep);
    ExittoTaskbar();
    EXPECT_TRUE(gameFlow.calls.contains(QStringLiteral("SaveScoreboard(1)")));
    EXPECT_TRUE(autoModes.calls.contains(QStringLiteral("WriteBackup(1)"))) << "a round is in play";
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(trayShown.last(), kPlainTip + QStringLiteral(" (Sleeping)"));
    // The icon came from exitMode, so minState must still hold its own value after the sleep.
    EXPECT_EQ(prefs.minState, 0) << "the player's MinState is kept";

    // A later minimise does not overwrite the sleeping tip.
    ResizeCheck();
    EXPECT_EQ(Core().TrayTip, kPlainTip + QStringLiteral(" (Sleeping)"));

    mPopRestore_Click();
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->GetWindowState(), WindowState::Normal);
    EXPECT_TRUE(sound.calls.contains(QStringLiteral("StartMusic(/music)")));
    EXPECT_FALSE(Core().MusicStoppedForSleep);
    EXPECT_FALSE(Core().RestoringFromTray);
}

TEST_F(TrayTest, SleepingBetweenRoundsDeletesTheSavedGame) {
    prefs.exitMode = 2;
    prefs.noRUSure = true;
    prefs.autoRestore = true;
    // The file is planted first; otherwise the check that it is gone would pass without anything
    // having been deleted.
    Root().Write(QStringLiteral("documents/Farrowdale Games/Zodazoda & Ruvuduz/fred.psk"), "saved");
    ASSERT_TRUE(SleepExit());
    EXPECT_TRUE(ShownMessages().empty()) << "NoRUSure: no question";
    ExittoTaskbar();
    EXPECT_FALSE(Exists(QStringLiteral("fred.psk")));
    EXPECT_FALSE(main->isVisible());
    EXPECT_FALSE(main->ShowInTaskbar()) << "in the background: no button, no icon";
    EXPECT_TRUE(trayShown.isEmpty());
}

TEST_F(TrayTest, DecliningToSleepKeepsTheProgramAwake) {
    prefs.exitMode = 1;
    QueuedMessageAnswers() = {2};
    // Starts as true so that the check below proves that declining clears it, rather than finding
    // the default.
    table.modalFormOpen = true;
    EXPECT_FALSE(SleepExit());
    EXPECT_FALSE(table.modalFormOpen);
    EXPECT_TRUE(main->isVisible());
}

// trayAvailable is not set, so the sleep that asks for an icon falls back to a minimised window
// the player can still reach.
TEST_F(TrayTest, WithoutATraySleepingAsAnIconStaysOnTheTaskbar) {
    prefs.exitMode = 1;
    prefs.noRUSure = true;
    ASSERT_TRUE(SleepExit());
    ExittoTaskbar();
    EXPECT_EQ(main->GetWindowState(), WindowState::Minimized);
    EXPECT_TRUE(main->ShowInTaskbar());
    EXPECT_TRUE(main->isVisible()) << "minimised, not hidden";
}

TEST_F(TrayTest, TheFirstWakeAfterASleepingStartComesOnScreenAndGreetsOnce) {
    trayAvailable = true;
    // With StartAsleep set, SleepExit() agrees without a question even though noRUSure is not set.
    Core().StartAsleep = true;
    table.mainLeft = 1500;
    // One twip past the right edge of the screen: at 1280 pixels and 15 twips per pixel, 19201.
    // The wake has to bring the window to the table's stored left position, 1500.
    main->SetLeft(screen::Width() * Core().TwipsPerPixelX + 1);
    ASSERT_TRUE(SleepExit());
    EXPECT_TRUE(ShownMessages().empty());
    ExittoTaskbar();
    RestoreFromTray();
    EXPECT_EQ(main->Left(), 1500);
    EXPECT_FALSE(Core().StartAsleep);
    EXPECT_TRUE(mainWindow.calls.contains(QStringLiteral("RecoverBar")));
    EXPECT_EQ(sound.calls.count(QStringLiteral("GetRandomText(2)")), 1);

    // Later wakes do not greet.
    prefs.exitMode = 1;
    prefs.noRUSure = true;
    ASSERT_TRUE(SleepExit());
    ExittoTaskbar();
    RestoreFromTray();
    // The call list was not cleared, so a count that is still 1 means the second wake added no
    // greeting.
    EXPECT_EQ(sound.calls.count(QStringLiteral("GetRandomText(2)")), 1);
}

TEST_F(TrayTest, AnotherCopyWakesASleeper) {
    trayAvailable = true;
    prefs.exitMode = 1;
    prefs.noRUSure = true;
    ASSERT_TRUE(SleepExit());
    ExittoTaskbar();
    ShowAtRequest();
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->GetWindowState(), WindowState::Normal);
}

TEST_F(TrayTest, TerminateFromTheTrayEndsTheSessionSavingWithoutAsking) {
    mPopExit_Click();
    EXPECT_EQ(Core().LinkedGameCode, -1);
    EXPECT_TRUE(mainWindow.calls.contains(QStringLiteral("ClickmenuTerminate")));
    EXPECT_TRUE(gameFlow.calls.contains(QStringLiteral("EndSession(4)")));
    EXPECT_EQ(prefs.Stored(QStringLiteral("Rovavuzi"), QStringLiteral("LastExitOK")), QStringLiteral("-1"));
    EXPECT_TRUE(Core().ProgramFinished);
    // Comparing the whole vector checks that the program was ended exactly once as well as with
    // code 0.
    EXPECT_EQ(ended, std::vector<int>{0});
}

// The minimise is undone completely: the window is normal again and no icon was shown.
TEST_F(TrayTest, WhileTheTutorialsPanelShowsTheWindowKeepsItsState) {
    autoModes.tutorialMode = true;
    mainWindow.tutorialLabelVisible = true;
    Minimise();
    EXPECT_EQ(main->GetWindowState(), WindowState::Normal);
    EXPECT_TRUE(trayShown.isEmpty());
}

TEST_F(TrayTest, AWindowParkedFarLeftIsCentred) {
    main->Move(-12000, 900, 9000, 7000);  // parked there, then resized
    // The centre is half the free width: on a 19200 twip screen a 9000 twip window belongs at
    // (19200 - 9000) / 2 = 5100. The check allows one pixel either way, while the table's copy
    // must match the form exactly.
    const int expected = static_cast<int>(RoundHalfEven((table.RealScreenWidth() - main->Width()) / 2));
    EXPECT_NEAR(main->Left(), expected, Core().TwipsPerPixelX);
    EXPECT_EQ(table.mainLeft, main->Left());
}

TEST_F(TrayTest, TheTaskbarButtonRequests) {
    SetShowInTaskbar(0);
    EXPECT_FALSE(main->ShowInTaskbar());
    SetShowInTaskbar(0);
    EXPECT_FALSE(main->ShowInTaskbar());
    // Tried while the button is hidden, so a value wrongly taken as a request to show it would be
    // noticed.
    SetShowInTaskbar(5);
    EXPECT_FALSE(main->ShowInTaskbar()) << "other values do nothing";
    SetShowInTaskbar(-1);
    EXPECT_TRUE(main->ShowInTaskbar());
    EXPECT_FALSE(Core().TaskbarStyleBusy);
}

// Frozen or not: a resize while the display is frozen is the table's to hold, not the core's to
// drop, or a window sized meanwhile keeps the table of its old size.
TEST_F(TrayTest, ResizingRelaysTheTableOutFrozenOrNot) {
    for (const bool frozen : {false, true}) {
        table.calls.clear();
        table.displayFrozen = frozen;
        // The two passes use different sizes, 9000 by 7000 and 9600 by 7200, so that the second
        // Move is a real resize. Clearing the list before each pass keeps the first ResizeWindow
        // from satisfying the second check.
        main->Move(1500, 1200, frozen ? 9600 : 9000, frozen ? 7200 : 7000);
        EXPECT_TRUE(table.calls.contains(QStringLiteral("ResizeWindow(0)"))) << frozen;
    }
}

}  // namespace
}  // namespace rvz
