// Every end of an automatic mode or an online session leaves nothing waiting: the start button that
// waits after it deals. Each end is made at a play status where a move is cut short (the opponent's
// turn, a card in flight, the box that names the leader) or where none is, at the start button of a
// fresh start, at the one the next deal waits on inside the hint's "Do It" that ended a round, and
// in mid-round; after it the menus are as they were before, and a press on the program's window
// deals (in mid-round, the player's next move is made).
#include "app/program_fixture.h"

#include "automode/tutorial_underbar.h"
#include "core/dialog.h"
#include "core/error_report.h"
#include "display/animation/float_card.h"
#include "model/cards.h"
#include "model/deck.h"
#include "model/parameters.h"
#include "model/score_records.h"
#include "online/state.h"
#include "saved/backups.h"
#include "scoring/switch_form.h"
#include "support/loop_top.h"
#include "support/message_recorder.h"
#include "support/test_peer.h"
#include "support/whole_game.h"
#include "ui/menu_bar.h"
#include "ui/window_events.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <ostream>

namespace rvz {
namespace {

// Where the game stands when the mode or the session begins: at the start button of a fresh start
// (the top of the event loop), at the one the next deal waits on inside the "Do It" that ended the
// last round, or at the player's turn in mid-round.
enum class At { FreshStart, AfterDoIt, MidRound };

enum class Ending { AutoPlay, AutoStep, Tutorial, GuestLeaves, OwnDisconnect };

// The play status the end comes at.
enum class When { OpponentsTurn, CardInFlight, StepPaused, StarterBox };

struct EndCase {
    const char* name;
    At at;
    Ending ending;
    When when;
    // The finish's box: "OK"; AutoStep's "As Was" (1) or "As Is" (2).
    int answer = 1;
    // AutoPlay: quickly (no card flies), and from which of its games on the stop may come.
    bool quickly = true;
    int fromGame = 1;
    // AutoPlay's box: "Results" pressed first (offered from its second game).
    bool results = false;
};

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

const EndCase kEndCases[] = {
    {"AutoPlayAtAFreshStartStoppedAtTheOpponentsTurn", At::FreshStart, Ending::AutoPlay, When::OpponentsTurn},
    {"AutoPlayAtAFreshStartStoppedWithACardInFlight", At::FreshStart, Ending::AutoPlay, When::CardInFlight, 1, false},
    {"TutorialAtAFreshStartStoppedAtTheOpponentsTurn", At::FreshStart, Ending::Tutorial, When::OpponentsTurn},
    {"GuestLeavesAtAFreshStartsBoxThatNamesTheLeader", At::FreshStart, Ending::GuestLeaves, When::StarterBox},
    {"OwnDisconnectAtAFreshStartAtTheOpponentsTurn", At::FreshStart, Ending::OwnDisconnect, When::OpponentsTurn},
    {"AutoPlayAfterDoItStoppedAtTheOpponentsTurn", At::AfterDoIt, Ending::AutoPlay, When::OpponentsTurn},
    {"AutoPlayAfterDoItStoppedWithACardInFlight", At::AfterDoIt, Ending::AutoPlay, When::CardInFlight, 1, false},
    {"AutoPlayAfterDoItStoppedInItsSecondGameAndItsResultsSeen", At::AfterDoIt, Ending::AutoPlay, When::OpponentsTurn, 1, true, 2, true},
    {"TutorialAfterDoItStoppedAtTheOpponentsTurn", At::AfterDoIt, Ending::Tutorial, When::OpponentsTurn},
    {"GuestLeavesAfterDoItAtTheBoxThatNamesTheLeader", At::AfterDoIt, Ending::GuestLeaves, When::StarterBox},
    {"OwnDisconnectAfterDoItAtTheOpponentsTurn", At::AfterDoIt, Ending::OwnDisconnect, When::OpponentsTurn},
    {"AutoStepInMidRoundStoppedAtTheOpponentsTurnAsWas", At::MidRound, Ending::AutoStep, When::OpponentsTurn, 1},
    {"AutoStepInMidRoundStoppedWhilePausedAsIs", At::MidRound, Ending::AutoStep, When::StepPaused, 2},
    {"AutoPlayInMidRoundStoppedWithACardInFlight", At::MidRound, Ending::AutoPlay, When::CardInFlight, 1, false},
    {"TutorialInMidRoundStoppedAtTheOpponentsTurn", At::MidRound, Ending::Tutorial, When::OpponentsTurn},
};

class StartButtonAfterAnEnd : public ProgramTest, public ::testing::WithParamInterface<EndCase> {
protected:
    void TearDown() override {
        testing::MessageWatcher() = nullptr;
        peer.reset();
        ProgramTest::TearDown();
    }

    // The program started by a player who has played before; with a saved game to resume, or at
    // the start button of a fresh start. No card flies and the pauses are skipped unless a mode
    // plays; the boxes are recorded.
    void Start(bool resumeGame) {
        if (resumeGame) WriteSavedGameOfGameThree(3.0);
        SeedKnownPlayer();
        registry::WriteText(kProgramKey + QStringLiteral("\\Player"), QStringLiteral("AutoRestore"), QStringLiteral("-1"));
        StartHere();
        ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
        Prefs().NoAnimation = true;
        Prefs().QuickDisplay = true;
        Game().QuickDisplayActive = true;
        Prefs().OnlineMinDialog = 1;
        testing::RecordMessageBoxes();
    }

    static bool PlayersTurnAtRest() {
        const GameState& g = Game();
        return !Core().MustWait && !FloatCard().Visible() && g.WhoseTurn == kPlayerSide && !g.NoRoundInPlay &&
               (g.PlayStatus == kStatusPlayerPlays || g.PlayStatus == kStatusPlayerTakes);
    }
    static bool AtTheStartButton() { return TableLayout().AwaitingStartClick && !Core().MustWait && Game().CuttingForDeal == 0; }
    static bool AtRest(At at) { return at == At::MidRound ? PlayersTurnAtRest() : AtTheStartButton(); }

    // The player's move by the hint: Assist > Suggest Hint, "Do It" (the box's default).
    void DoIt() {
        window->menus.menuAssistant.Click();
        window->menus.menuHint.Click();
    }

    // A button of the status bar pressed and released on the program's window: 1 is the start
    // button (AutoPlay's stop in its place), 1 and 3 AutoStep's run and stop.
    void ClickBar(int index) {
        const TableLayoutState& bar = TableLayout();
        const QPoint at(bar.StatusButtonsLeft + (index - 1) * (bar.StatusButtonSize + 2) + bar.StatusButtonSize / 2,
                        3 + bar.StatusButtonSize / 2);
        QTest::mouseClick(&window->picStatusBar, Qt::LeftButton, Qt::NoModifier, at);
    }

    // Each menu of the bar opened as the player opens it (which sets its items): whether it is
    // enabled, whether its commands are taken, and which of its items are enabled.
    QString MenusAsOpened() {
        QStringList state;
        for (Menu* menu : window->menus.BarMenus) {
            menu->Click();
            state << menu->Caption() + (menu->Enabled() ? QString() : QStringLiteral(" (off)")) +
                         (Core().MenuCommandsBlocked ? QStringLiteral(" (blocked)") : QString());
            // The reviews and explorations follow the cards on the table, not the busy state.
            if (menu == &window->menus.menuView || menu == &window->menus.menuexplore) continue;
            for (QAction* item : menu->Items().actions())
                if (!item->isSeparator() && item->isVisible())
                    state << QStringLiteral("  ") + item->text() + (item->isEnabled() ? QString() : QStringLiteral(" (off)"));
        }
        return state.join(QLatin1Char('\n'));
    }

    // The moment of the case has come.
    static bool Now(const EndCase& c) {
        const GameState& g = Game();
        const AutoModeState& a = AutoState();
        switch (c.when) {
            case When::OpponentsTurn: return g.WhoseTurn == kOpponentSide && !g.NoRoundInPlay && g.GameNumber >= c.fromGame;
            case When::CardInFlight: return FloatCard().Visible() && !g.NoRoundInPlay;
            case When::StepPaused:
                return a.AutoStepStates[0] == kStepButtonsPaused && a.AutoStepPaused && !g.NoRoundInPlay && g.WhoseTurn == kPlayerSide;
            case When::StarterBox: return false;
        }
        return false;
    }

    // The mode runs (inside this call) until it is stopped at the case's moment as its stop control
    // stops it, and its finish's box is answered.
    void RunAndStopMode(const EndCase& c) {
        AutoModeState& a = AutoState();
        bool stopped = false;
        bool running = false;
        bool cameToItsMoment = false;
        QElapsedTimer playing;
        playing.start();
        QTimer control;
        control.setInterval(1);
        QObject::connect(&control, &QTimer::timeout, [&] {
            if (stopped || !a.AutoSessionOn) return;
            // A mode that never comes to the moment (one that never deals) is stopped all the same.
            if (playing.elapsed() > testing::kPatienceMs) {
                stopped = true;
                TheTableLayoutLink().ProcessAPButton(3, 1);
                return;
            }
            // The tutorial's narration in the underbar goes on by its "Next >>".
            if (c.ending == Ending::Tutorial && a.TutorialUnderbarState && TheTutorialUnderbar()) {
                Command1_Click(*TheTutorialUnderbar(), 2);
                return;
            }
            // AutoStep begins paused: its run button, unless it is to be stopped while paused.
            if (c.ending == Ending::AutoStep && c.when != When::StepPaused && !running && a.AutoStepPaused) {
                running = true;
                ClickBar(1);
                return;
            }
            if (!Now(c)) return;
            stopped = cameToItsMoment = true;
            if (c.ending == Ending::AutoPlay)
                ClickBar(1);
            else if (c.ending == Ending::AutoStep)
                ClickBar(3);
            else
                TheTableLayoutLink().ProcessAPButton(3, 1);  // the underbar's "Stop"
        });
        bool resultsSeen = false;
        testing::MessageWatcher() = [&](const testing::ShownMessage& box) {
            if (!box.message.startsWith(QStringLiteral("Finished.  Resume your game."))) return;
            if (c.results) {
                // "Results" shows the scoreboard (closed as by its close box), and the box stays.
                ASSERT_EQ(box.buttons.value(1), QStringLiteral("Results"));
                FormInstance<Dialog>().Command1[1].Click();
                resultsSeen = true;
            }
            testing::QueuedMessageAnswers().push_back(c.answer);
        };
        if (c.ending == Ending::AutoPlay) {
            testing::QueuedWindowAnswers().push_back([quickly = c.quickly](Form& form) {
                auto& players = static_cast<SwitchForm&>(form);
                players.Option1[3].SetValue(true);
                players.chkFastAutoDisplay.SetValue(quickly ? 1 : 0);
                players.cmdOK.Click();
            });
        }
        if (!c.quickly) Prefs().NoAnimation = false;
        a.AutoNoPause = false;
        control.start();
        window->menus.menuAssistant.Click();
        Menu& item = c.ending == Ending::AutoPlay ? window->menus.menuAutoPlay
                     : c.ending == Ending::AutoStep ? window->menus.menuautostep
                                                    : window->menus.menututorial;
        EXPECT_TRUE(item.Enabled());
        item.Click();
        control.stop();
        testing::MessageWatcher() = nullptr;
        Prefs().NoAnimation = true;
        EXPECT_TRUE(cameToItsMoment) << "the mode was stopped at its moment";
        EXPECT_EQ(resultsSeen, c.results);
        EXPECT_FALSE(a.AutoActive);
    }

    // The player hosts: a guest joins and is accepted, the online game's first round is dealt
    // (inside the guest's message), the player moves by the hint when it is to, and the session
    // ends at the case's moment: the guest leaves while the box that names the leader is up, or
    // the player disconnects while the guest is to move.
    void HostAndEndSession(const EndCase& c) {
        peer = std::make_unique<testing::TestPeer>();
        ASSERT_TRUE(peer->Connect());
        // A guest of the first level: the moves acknowledged, no receipts.
        peer->SetLevel(1);
        LinkState().OnlineRole = kRoleHost;
        LinkState().WaitingAsHost = true;
        Online().HostingMode = 1;
        bool ended = false;
        testing::MessageWatcher() = [&](const testing::ShownMessage& box) {
            if (c.when != When::StarterBox || ended || !box.title.startsWith(QStringLiteral("Game 1 - Round 1"))) return;
            ended = true;
            peer->Close();
            WaitFor([] { return Online().LinkDropped || !LinkState().OnlineGame; }, testing::kPatienceMs);
        };
        QTimer control;
        control.setInterval(1);
        QObject::connect(&control, &QTimer::timeout, [&] {
            // The guest is to move and this side's last message has been acknowledged.
            if (c.when != When::OpponentsTurn || ended || !LinkState().OnlineGame || !Now(c) ||
                Game().PlayStatus != kStatusOpponentMoves || Online().AwaitingAck)
                return;
            ended = true;
            window->menus.menuOnline.Click();
            window->menus.menuonlinedisconnect.Click();
        });
        control.start();
        testing::QueuedMessageAnswers().push_back(3);  // "Accept"
        peer->Send(QStringLiteral("xL"), QStringLiteral("1%Gus%"));
        peer->Send(QStringLiteral("PF"), QStringLiteral("Y0&512"));
        peer->Send(QStringLiteral("HC"), QStringLiteral("gbox (10.0.0.5:54002)Gus"));
        for (int moves = 0; moves < 3 && !ended; ++moves) {
            WaitFor([&] { return ended || (LinkState().OnlineGame && PlayersTurnAtRest()); }, testing::kPatienceMs);
            if (!ended && LinkState().OnlineGame) DoIt();
        }
        // The session's end comes at the loop's top, once the action it came in has unwound.
        EXPECT_TRUE(testing::WaitAtLoopTop([&] { return ended && !LinkState().OnlineGame && !Core().MessageBoxOpen; }, 30000))
            << "the session ended at its moment";
        control.stop();
        testing::MessageWatcher() = nullptr;
    }

    // Where the program is at rest (the start button, or the player's turn): the mode is played
    // and stopped, or the session played and ended; the program is then at rest as it was, with
    // the menus as they were.
    void EndAndBackAtRest(const EndCase& c) {
        ASSERT_TRUE(AtRest(c.at));
        const QString menusBefore = MenusAsOpened();
        if (c.ending == Ending::GuestLeaves || c.ending == Ending::OwnDisconnect)
            HostAndEndSession(c);
        else
            RunAndStopMode(c);
        EXPECT_TRUE(WaitFor([&] { return AtRest(c.at); }, testing::kPatienceMs))
            << "busy " << Core().MustWait << ", start button " << TableLayout().AwaitingStartClick;
        EXPECT_EQ(Core().BusyHolds, 0);
        EXPECT_EQ(MenusAsOpened().toStdString(), menusBefore.toStdString());
    }
    // The press of the start button on the program's window; whether it was taken.
    bool PressStart() {
        AutoState().AutoNoPause = false;  // the bar takes no press while pauses are skipped
        ClickBar(1);
        AutoState().AutoNoPause = true;
        return !TableLayout().AwaitingStartClick;
    }

    std::unique_ptr<testing::TestPeer> peer;
};

TEST_P(StartButtonAfterAnEnd, LeavesTheGameReadyToPlayOn) {
    const EndCase& c = GetParam();
    const std::size_t errorsBefore = ReportedErrors().size();
    bool pressed = false;
    if (c.at == At::FreshStart) {
        Start(false);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(WaitFor(&AtTheStartButton, testing::kPatienceMs));
        ASSERT_FALSE(TableLayout().WaitingForStart) << "a fresh start's button waits at the top of the event loop";
        EndAndBackAtRest(c);
        pressed = PressStart();
    } else if (c.at == At::AfterDoIt) {
        // The resumed round is played by "Do It" to its end: the next deal waits for the start
        // button inside the "Do It" that ended it, and the mode or the session begins there.
        Start(true);
        if (HasFatalFailure()) return;
        bool reached = false;
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (reached || !AtTheStartButton() || !TableLayout().WaitingForStart) return;
            reached = true;
            EndAndBackAtRest(c);
            pressed = PressStart();
            // Untaken, the press would leave the wait inside the "Do It" waiting for good.
            if (!pressed) TableLayout().AwaitingStartClick = false;
        });
        watch.start();
        for (int moves = 0; moves < 100 && !reached; ++moves) {
            ASSERT_TRUE(WaitFor(&PlayersTurnAtRest, testing::kPatienceMs)) << "move " << moves;
            DoIt();
        }
        watch.stop();
        ASSERT_TRUE(reached);
    } else {
        Start(true);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(WaitFor(&PlayersTurnAtRest, testing::kPatienceMs));
        EndAndBackAtRest(c);
        // The player plays on: the hint's move (a card played or taken) is made.
        const int played = Game().PlayedCount;
        const int stock = Game().StockPointer;
        DoIt();
        EXPECT_TRUE(Game().PlayedCount != played || Game().StockPointer != stock) << "the player's move was made";
    }
    if (c.at != At::MidRound) {
        EXPECT_TRUE(pressed) << "the start button took the press";
        // The deal: every card dealt, the round in play.
        EXPECT_TRUE(WaitFor([] { return !Game().NoRoundInPlay && Game().PlayerCardCount == GetDealSize() && !Core().MustWait; }, testing::kPatienceMs));
    }
    testing::GameAudit audit;
    audit.Check("after the end");
    EXPECT_TRUE(audit.Result().faults.isEmpty()) << audit.Result().faults.join(QLatin1Char('\n')).toStdString();
    for (std::size_t i = errorsBefore; i < ReportedErrors().size(); ++i)
        ADD_FAILURE() << ReportedErrors()[i].location.toStdString() << ": " << ReportedErrors()[i].description.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Ends, StartButtonAfterAnEnd, ::testing::ValuesIn(kEndCases),
                         [](const ::testing::TestParamInfo<EndCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace rvz
