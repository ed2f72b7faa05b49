// The menus and the table that AutoStep and the tutorial leave on the program's window, under a real
// window manager (Openbox): the tutorial begun at the Deal button after a round of the player's
// game, with its own first round and the Help menu open; and the Player menu after AutoStep has
// played past a round's end and "As Was" brought the player's game back. Each is kept in
// screenshots/ to be looked at. Skipped without an X server.
#include "app/program_fixture.h"

#include "automode/tutorial_underbar.h"
#include "display/animation/float_card.h"
#include "saved/turn_files.h"
#include "support/message_recorder.h"
#include "support/window_manager.h"
#include "ui/menu_bar.h"
#include "ui/window_events.h"

#include <QDir>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

namespace rvz {
namespace {

class ModesOnScreen : public ProgramTest {
protected:
    // The program resumes the player's first round of game three, the boxes recorded; the modes'
    // pace is the quickest the player can store.
    void Start() {
        WriteSavedGameOfGameThree(3.0);
        SeedKnownPlayer();
        registry::WriteText(kProgramKey + QStringLiteral("\\Player"), QStringLiteral("AutoRestore"), QStringLiteral("-1"));
        registry::WriteText(kProgramKey + QStringLiteral("\\Player"), QStringLiteral("AutoPlaySpeed"), QStringLiteral("0"));
        StartHere();
        ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
        Prefs().NoAnimation = true;
        Prefs().QuickDisplay = true;
        Game().QuickDisplayActive = true;
        testing::RecordMessageBoxes();
        ASSERT_TRUE(WaitFor(&PlayersTurnAtRest, testing::kPatienceMs));
    }
    static bool PlayersTurnAtRest() {
        const GameState& g = Game();
        return !Core().MustWait && !FloatCard().Visible() && g.WhoseTurn == kPlayerSide && !g.NoRoundInPlay &&
               (g.PlayStatus == kStatusPlayerPlays || g.PlayStatus == kStatusPlayerTakes);
    }
    // The player's move by the hint: Assist > Suggest Hint, "Do It" (the box's default).
    void DoIt() {
        window->menus.menuAssistant.Click();
        window->menus.menuHint.Click();
    }
    // The menu dropped down from the menu bar as the player opens it, the window captured with it,
    // the menu closed again.
    void CaptureWithMenuOpen(Menu& menu, const QString& name) {
        auto* bar = window->findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr);
        bar->setActiveAction(&menu.Action());
        ASSERT_TRUE(WaitFor([&] { return menu.Items().isVisible(); }, testing::kPatienceMs)) << "the menu opens";
        Wait(300);
        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        QDir().mkpath(QStringLiteral("screenshots"));
        const QRect frame = window->frameGeometry().adjusted(-4, -4, 4, 4);
        EXPECT_TRUE(shot.copy(frame).save(QStringLiteral("screenshots/") + name + QStringLiteral(".png")));
        menu.Items().hide();
        WaitFor([&] { return !menu.Items().isVisible(); }, testing::kPatienceMs);
    }
};

// The player's round played to its end by "Do It"; inside the "Do It" that ended it, where the
// Deal button waits for the next, Assist > Rovavuzi Tutorial: the tutorial deals its own round 1
// on an empty score sheet, and the Help menu opens while it plays.
TEST_F(ModesOnScreen, TheTutorialAtTheDealButtonPlaysItsOwnRoundWithTheHelpMenuOpen) {
    testing::Openbox wm;
    if (wm.Tried()) {
        ASSERT_TRUE(wm.Running()) << wm.Reason().toStdString();
    }
    if (!wm.Running()) GTEST_SKIP() << wm.Reason().toStdString();
    Start();
    if (HasFatalFailure()) return;
    struct Seen {
        int round = 0, roundsOnSheet = -1;
        bool helpEnabled = false, viewEnabled = false, gameEnabled = true;
    } seen;
    bool reached = false, shot = false;
    // While the tutorial plays: its narration in the underbar goes on by "Next >>"; at the
    // opponent's first turn the window is captured with the Help menu open, and the tutorial
    // stopped by the underbar's "Stop".
    QTimer control;
    control.setInterval(5);
    QObject::connect(&control, &QTimer::timeout, [&] {
        const AutoModeState& a = AutoState();
        if (!a.AutoSessionOn || shot) return;
        if (a.TutorialUnderbarState && TheTutorialUnderbar()) {
            Command1_Click(*TheTutorialUnderbar(), 2);
            return;
        }
        if (Game().WhoseTurn != kOpponentSide || Game().NoRoundInPlay) return;
        shot = true;
        seen = {Game().RoundNumber, Scores().RoundCount, window->menus.menuHelp.Enabled(), window->menus.menuView.Enabled(),
                window->menus.menuGame.Enabled()};
        CaptureWithMenuOpen(window->menus.menuHelp, QStringLiteral("tutorial_at_the_deal_button_help_menu"));
        TheTableLayoutLink().ProcessAPButton(3, 1);
    });
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (reached || !TableLayout().AwaitingStartClick || Core().MustWait || !TableLayout().WaitingForStart) return;
        reached = true;
        AutoState().AutoNoPause = false;
        control.start();
        window->menus.menuAssistant.Click();
        window->menus.menututorial.Click();
        control.stop();
        AutoState().AutoNoPause = true;
        EXPECT_TRUE(TableLayout().AwaitingStartClick) << "the Deal button waits again";
        EXPECT_EQ(Game().RoundNumber, 2);
        EXPECT_EQ(Game().GameNumber, 3);
        // The player's game is back: the wait inside the "Do It" ends.
        TableLayout().AwaitingStartClick = false;
    });
    watch.start();
    for (int moves = 0; moves < 100 && !reached; ++moves) {
        ASSERT_TRUE(WaitFor([&] { return reached || PlayersTurnAtRest(); }, testing::kPatienceMs)) << "move " << moves;
        if (!reached) DoIt();
    }
    watch.stop();
    ASSERT_TRUE(reached);
    EXPECT_TRUE(shot);
    EXPECT_EQ(seen.round, 1);
    EXPECT_EQ(seen.roundsOnSheet, 0);
    EXPECT_TRUE(seen.helpEnabled);
    EXPECT_TRUE(seen.viewEnabled);
    EXPECT_FALSE(seen.gameEnabled);
}

// Three moves of the player's (turn files written), AutoStep run on past the round's end and
// stopped in the next, "As Was": the player's game is back, and Player > Undo Previous Turn is
// greyed, no turn file of the round being left.
TEST_F(ModesOnScreen, AfterAutoStepAsWasThePlayerMenuOffersNoTurnWithoutItsFile) {
    testing::Openbox wm;
    if (wm.Tried()) {
        ASSERT_TRUE(wm.Running()) << wm.Reason().toStdString();
    }
    if (!wm.Running()) GTEST_SKIP() << wm.Reason().toStdString();
    Start();
    if (HasFatalFailure()) return;
    for (int moves = 0; moves < 3; ++moves) {
        ASSERT_TRUE(WaitFor(&PlayersTurnAtRest, testing::kPatienceMs)) << "move " << moves;
        DoIt();
    }
    ASSERT_TRUE(WaitFor(&PlayersTurnAtRest, testing::kPatienceMs));
    ASSERT_GT(AutoState().LastTurnFileNumber, 0);
    const int turn = Game().TurnCounter;
    bool running = false, stopped = false;
    QTimer control;
    control.setInterval(1);
    QObject::connect(&control, &QTimer::timeout, [&] {
        const AutoModeState& a = AutoState();
        if (stopped || !a.AutoSessionOn) return;
        if (!running && a.AutoStepPaused) {
            running = true;
            TheTableLayoutLink().ProcessAPButton(1, 1);  // run on
            return;
        }
        if (Scores().RoundCount < 1 || Game().NoRoundInPlay || Game().WhoseTurn != kOpponentSide) return;
        stopped = true;
        TheTableLayoutLink().ProcessAPButton(3, 1);  // stop
    });
    testing::MessageWatcher() = [](const testing::ShownMessage& box) {
        if (box.message.startsWith(QStringLiteral("Finished.  Resume your game."))) testing::QueuedMessageAnswers().push_back(1);
    };
    AutoState().AutoNoPause = false;
    control.start();
    window->menus.menuAssistant.Click();
    window->menus.menuautostep.Click();
    control.stop();
    testing::MessageWatcher() = nullptr;
    ASSERT_TRUE(stopped);
    ASSERT_TRUE(WaitFor(&PlayersTurnAtRest, testing::kPatienceMs));
    EXPECT_EQ(Game().TurnCounter, turn) << "the player's game as it was";
    EXPECT_FALSE(TurnFileToReturnTo());
    CaptureWithMenuOpen(window->menus.menuPlayer, QStringLiteral("player_menu_after_autostep_as_was"));
    EXPECT_FALSE(window->menus.menuReturnTurn.Enabled());
}

}  // namespace
}  // namespace rvz
