/*
 * Tests the Restart window in its two modes, returning to an earlier turn and restarting a round,
 * by what it offers and by what its buttons do to the game. A test deals a round, puts turn files
 * or scores in place, and calls Show, which queues an answer for the window, opens it and hands
 * back a snapshot of its controls. Checks then read the same global game, score and saved state
 * that the window worked on, along with recorded sounds and messages. Turn files must exist and
 * TurnCounter must be set before Show, since both decide the list.
 */
#include "saved/restart_form.h"

#include "display/table/table_link.h"
#include "model/score_records.h"
#include "platform/events.h"
#include "platform/pointer.h"
#include "prefs/state.h"
#include "saved_fixture.h"
#include "support/fresh_animation.h"
#include "support/on_screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace rvz::testing {
namespace {

// What the window showed once it was up, and the answer given to it.
struct WindowSeen {
    QString caption;
    QString listCaption;
    QStringList entries;
    // The text in the list before the answer runs, so it is the window's own default choice and
    // not one made by the test.
    QString selected;
    bool okShown = false;
    bool listShown = false;
    bool notFoundShown = false;
};

class RestartFormTest : public SavedGameTest {
protected:
    // Unloads a window still open when a test ends, for instance after a failed ASSERT, before the
    // base fixture takes down what it set up. FormLoaded is asked first, so that the instance is
    // fetched only when one is loaded.
    void TearDown() override {
        if (FormLoaded<Restart>()) FormInstance<Restart>().Unload();
        SavedGameTest::TearDown();
    }
    // Shows the window in a mode; `answer` presses its buttons (no answer: closed).
    static WindowSeen Show(int mode, std::function<void(Restart&)> answer = {}) {
        WindowSeen seen;
        // The snapshot is taken before the answer because the answer may change the selection or
        // unload the window. `seen` is held by reference and so must outlive the call, while
        // `answer` is copied into the lambda.
        QueuedWindowAnswers().push_back([&seen, answer](Form& form) {
            auto& window = dynamic_cast<Restart&>(form);
            seen.caption = window.Caption();
            seen.listCaption = window.Label1.Caption();
            for (int i = 0; i < window.Combo1.ListCount(); ++i) seen.entries << window.Combo1.List(i);
            seen.selected = window.Combo1.Text();
            seen.okShown = window.Command1.Visible();
            seen.listShown = window.Combo1.Visible();
            seen.notFoundShown = window.Label2.Visible();
            if (answer)
                answer(window);
            else
                window.Unload(CloseReason::User);
        });
        ShowRestart(mode);
        // An answer that never ran would still point at the local `seen`; dropping it here keeps a
        // later window from writing to a dead object.
        QueuedWindowAnswers().clear();
        return seen;
    }
    // Turn files for these turns of round 1 of game 1, written from the dealt round.
    static void TurnFilesFor(std::initializer_list<int> turns) {
        GameState& g = Game();
        // PlayedCount is borrowed to stamp each file and put back at the end, so only the files
        // remain. TurnCounter is not touched; callers set it themselves.
        const int played = g.PlayedCount;
        for (const int turn : turns) {
            // A turn is two cards, one from each side, so turn 1 starts with 0 played and turn 3
            // with 4.
            g.PlayedCount = 2 * (turn - 1);
            // Cleared on each pass so that the number left by the previous file does not carry
            // over into the next write.
            AutoState().TurnFileNumber = kNoTurnFile;
            WriteBackup(kTurnFile);
        }
        g.PlayedCount = played;
    }
};

TEST_F(RestartFormTest, InTheFirstTurnThereIsNothingToReturnTo) {
    DealRound(1, 1, kPlayerSide);
    ASSERT_EQ(Game().TurnCounter, 1);
    const WindowSeen seen = Show(kReturnToTurn);
    EXPECT_EQ(seen.caption, QStringLiteral("Return Round 1 To..."));
    EXPECT_TRUE(seen.entries.isEmpty());
    EXPECT_TRUE(seen.notFoundShown);
    EXPECT_FALSE(seen.okShown);
    EXPECT_FALSE(seen.listShown);
}

TEST_F(RestartFormTest, TheEarlierTurnsWithTheirFilesAreOfferedNewestFirst) {
    DealRound(1, 2, kPlayerSide);
    TurnFilesFor({1, 2, 3, 4, 5, 6});
    // A file for turn 6 exists too, but the turn in play is not offered: the list starts at 5.
    Game().TurnCounter = 6;
    WindowSeen seen = Show(kReturnToTurn);
    EXPECT_EQ(seen.caption, QStringLiteral("Return Round 2 To..."));
    EXPECT_EQ(seen.listCaption, QStringLiteral("Turn number:"));
    EXPECT_EQ(seen.entries, (QStringList{QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("2"),
                                         QStringLiteral("1")}));
    EXPECT_EQ(seen.selected, QStringLiteral("5"));
    EXPECT_TRUE(seen.okShown);
    EXPECT_FALSE(seen.notFoundShown);

    // A missing file leaves a gap in the list and does not end it; turns 2 and 1 are still offered
    // below.
    QFile::remove(TurnFileName(3));
    seen = Show(kReturnToTurn);
    EXPECT_EQ(seen.entries, (QStringList{QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("1")}));
}

// The message field follows the return: a return made while the player was to take a card, to a
// turn where the card is taken and one is to be played, says so.
TEST_F(RestartFormTest, AfterAReturnTheStatusBarSaysWhatThePlayerIsToDoThere) {
    DealRound(1, 2, kPlayerSide);
    GameState& g = Game();
    // Plays on until the player is to take a card in turn 2 or later, since in turn 1 there would
    // be no earlier turn to pick. The loop also ends after 40 moves or when it is not the player's
    // move, so the ASSERT below tells which way it stopped.
    for (int move = 0; move < 40 && PlayersMove() && !(g.PlayStatus == kStatusPlayerTakes && g.TurnCounter >= 2); ++move)
        PlayMoves(1);
    ASSERT_EQ(g.PlayStatus, kStatusPlayerTakes);
    ASSERT_TRUE(g.StatusDisplayText.endsWith(QStringLiteral("take a card."), Qt::CaseInsensitive)) << g.StatusDisplayText.toStdString();
    ASSERT_TRUE(QFile::exists(TurnFileName(1)));
    Show(kReturnToTurn, [](Restart& window) {
        window.Combo1.SetListIndex(window.Combo1.findText(QStringLiteral("1")));
        window.Command1.Click();
    });
    ASSERT_EQ(g.TurnCounter, 1);
    ASSERT_EQ(g.PlayStatus, kStatusPlayerPlays) << "the leader of the deal plays";
    EXPECT_EQ(g.StatusDisplayText, QStringLiteral("Play a card."));
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(RestartFormTest, OkReturnsToTheChosenTurn) {
    DealRound(1, 2, kPlayerSide);
    // Here the turn files come from real play, not from TurnFilesFor. Six moves must reach at
    // least turn 3 for turn 2 to be an earlier one.
    PlayMoves(6);
    const int counter = Game().TurnCounter;
    ASSERT_GE(counter, 3);
    ASSERT_TRUE(QFile::exists(TurnFileName(2)));
    const WindowSeen seen = Show(kReturnToTurn, [](Restart& window) {
        window.Combo1.SetListIndex(window.Combo1.findText(QStringLiteral("2")));
        window.Command1.Click();
    });
    const GameState& g = Game();
    EXPECT_EQ(g.TurnCounter, 2);
    // One full turn of two cards lies before turn 2.
    EXPECT_EQ(g.PlayedCount, 2);
    EXPECT_EQ(g.WhoseTurn, kPlayerSide);
    EXPECT_TRUE(cardAreas->statusItems.contains(QStringLiteral("RedrawDisplay")));
    EXPECT_TRUE(SoundCalls().contains(QStringLiteral("SpeakOut(1, You have returned to turn 2)")));
    EXPECT_FALSE(QFile::exists(TurnFileName(3))) << "the later turns' files go";
    EXPECT_FALSE(FormLoaded<Restart>());
}

TEST_F(RestartFormTest, ATurnFileThatCannotBeReadLeavesTheGameAndSaysSo) {
    DealRound(1, 2, kPlayerSide);
    TurnFilesFor({1, 2});
    Game().TurnCounter = 3;
    QFile file(TurnFileName(2));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file stays in place with a single line in it, so turn 2 is still offered and selected by
    // default, and the failure comes only when OK tries to read it.
    file.write("5\r\n");
    file.close();
    // A copy, not a reference, so that it keeps the values from before the attempt.
    const GameState before = Game();
    Show(kReturnToTurn, [](Restart& window) { window.Command1.Click(); });
    EXPECT_EQ(Game().TurnCounter, 3);
    EXPECT_EQ(Game().PlayerCardCount, before.PlayerCardCount);
    ASSERT_FALSE(ShownMessages().empty());
    EXPECT_EQ(ShownMessages().back().title, QStringLiteral("Return To Turn"));
    EXPECT_EQ(ShownMessages().back().message, QStringLiteral("Turn 2 could not be read back from its turn file.\n\nThe game stands as it was."));
    // The counter is still 3, so an announcement taken from it after the failed read would name
    // turn 3.
    EXPECT_FALSE(SoundCalls().contains(QStringLiteral("SpeakOut(1, You have returned to turn 3)")));
}

TEST_F(RestartFormTest, AnEarlierRoundIsPlayedAgain) {
    DealRound(4, 3, kPlayerSide);
    ScoreState& s = Scores();
    // Two rounds are finished and round 3 is in play. The totals must agree with the history: 300
    // + 100 = 400 for the player and 250 + 400 = 650 for the opponent, with one round won by each.
    s.RoundCount = 2;
    s.RoundHistory(1, kRoundPlayerScore) = 300;
    s.RoundHistory(1, kRoundOpponentScore) = 250;
    s.RoundHistory(2, kRoundPlayerScore) = 100;
    s.RoundHistory(2, kRoundOpponentScore) = 400;
    GameState& g = Game();
    g.PlayerGameTotal = 400;
    g.OpponentGameTotal = 650;
    g.PlayerRoundsWon = 1;
    g.OpponentRoundsWon = 1;
    const int deals = g.DealCounter;
    const WindowSeen seen = Show(kRestartRound, [](Restart& window) {
        // The list runs 3, 2, 1, so index 1 is round 2.
        window.Combo1.SetListIndex(1);
        window.Command1.Click();
    });
    EXPECT_EQ(seen.caption, QStringLiteral("Return Partie 4 To..."));
    EXPECT_EQ(seen.listCaption, QStringLiteral("Restart Round:"));
    EXPECT_EQ(seen.entries, (QStringList{QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1")}));
    EXPECT_EQ(seen.selected, QStringLiteral("3"));
    EXPECT_EQ(g.RoundNumber, 2);
    // Round 2's own score is dropped with the restart, leaving round 1 alone: 300 to 250, a round
    // won by the player.
    EXPECT_EQ(s.RoundCount, 1);
    EXPECT_EQ(g.PlayerGameTotal, 300) << "the rounds from the chosen one on no longer count";
    EXPECT_EQ(g.OpponentGameTotal, 250);
    EXPECT_EQ(g.PlayerRoundsWon, 1);
    EXPECT_EQ(g.OpponentRoundsWon, 0);
    EXPECT_EQ(g.DealCounter, deals + 1) << "dealt again";
    EXPECT_TRUE(SoundCalls().contains(QStringLiteral("SpeakOut(1, You have returned to round 2)")));
}

// What a deal gave: both hands, the turned-up card and trumps, who leads and the round.
struct Dealt {
    std::vector<int> player, opponent;
    int turnUp = 0, trumps = 0, leader = 0, round = 0;
    // Compares member by member, the hands as ordered vectors, so the same cards in another order
    // count as a different deal.
    bool operator==(const Dealt&) const = default;
};

Dealt DealtNow() {
    const GameState& g = Game();
    // Cards sit from index 1, so a hand of 12 is read from slots 1 to 12 and slot 0 is skipped.
    // The values are matched to the members by position, so this order must follow the
    // declaration.
    Dealt d{{g.PlayerCards.begin() + 1, g.PlayerCards.begin() + 1 + g.PlayerCardCount},
            {g.OpponentCards.begin() + 1, g.OpponentCards.begin() + 1 + g.OpponentCardCount},
            g.TurnUpCard, g.TrumpSuit, g.TrickLeader, g.RoundNumber};
    return d;
}

// GoogleTest finds this by argument-dependent lookup and uses it when a comparison of deals fails.
// Just the player's hand is listed, so deals differing in the opponent's cards alone print alike.
void PrintTo(const Dealt& d, std::ostream* os) {
    *os << "round " << d.round << ", leader " << d.leader << ", turned up " << d.turnUp << ", trumps " << d.trumps << ", hand";
    for (const int card : d.player) *os << ' ' << card;
}

// Restart Round to an earlier round deals that round's own cards again, as its dealer dealt them:
// a round's pack is made from the game's seed and the round's number, and round 1's is not round
// 2's in memory. Restarting the round in play deals it again as it was. With either pack.
TEST_F(RestartFormTest, AnEarlierRoundIsDealtItsOwnCardsAgain) {
    const auto restart = [](int round) {
        Show(kRestartRound, [round](Restart& window) {
            window.Combo1.SetListIndex(window.Combo1.findText(QString::number(round)));
            window.Command1.Click();
        });
    };
    for (const bool fullPack : {false, true}) {
        SCOPED_TRACE(fullPack ? "64 cards, 8 each" : "48 cards, 12 each");
        // The second pass would otherwise start from the first one's rounds and scores. The pack
        // settings are set before the deal, which depends on them.
        ResetGame();
        ResetScores();
        Prefs().Stock64 = fullPack;
        Prefs().Deal8 = fullPack;
        DealRound(1, 1, kPlayerSide);
        const Dealt first = DealtNow();
        ASSERT_EQ(first.player.size(), fullPack ? 8u : 12u);
        ASSERT_EQ(first.leader, kPlayerSide);
        // Round 1 scored, round 2 dealt from the game's seed.
        ScoreState& s = Scores();
        s.RoundCount = 1;
        s.RoundHistory(1, kRoundPlayerScore) = 300;
        s.RoundHistory(1, kRoundOpponentScore) = 250;
        Game().RoundNumber = 2;
        NewDeal();
        const Dealt second = DealtNow();
        // If both rounds held the same cards, the comparisons below could not tell which round had
        // been dealt.
        ASSERT_NE(second.player, first.player);
        ASSERT_EQ(second.leader, kOpponentSide) << "the other side leads round 2";

        // Round 2 goes first, while it is still the round in play; restarting round 1 takes the
        // game back before it and leaves no scored round.
        restart(2);
        EXPECT_EQ(DealtNow(), second) << "the round in play, dealt again";
        restart(1);
        EXPECT_EQ(DealtNow(), first) << "round 1's own deal";
        EXPECT_EQ(s.RoundCount, 0);
        EXPECT_TRUE(ReportedErrors().empty());
    }
}

TEST_F(RestartFormTest, CancelChangesNothing) {
    DealRound(1, 2, kPlayerSide);
    TurnFilesFor({1, 2});
    Game().TurnCounter = 3;
    // Recorded after the counter is set, so that any difference afterwards comes from the window.
    const QStringList before = RecordNow();
    Show(kReturnToTurn, [](Restart& window) { window.Command2.Click(); });
    EXPECT_TRUE(AnimationCalls().contains(QStringLiteral("CheckMousePosition")));
    EXPECT_EQ(RecordNow(), before);
    EXPECT_FALSE(FormLoaded<Restart>());
}

TEST_F(RestartFormTest, WithAutoDialogThePointerGoesToOkOnceTheWindowShows) {
    DealRound(1, 2, kPlayerSide);
    TurnFilesFor({1, 2});
    Game().TurnCounter = 3;
    const QPoint parked(3, 4);
    for (const bool autoDialog : {true, false}) {
        SCOPED_TRACE(autoDialog);
        Prefs().AutoDialog = autoDialog;
        // Parked anew on each pass, because the first one leaves the pointer on OK and the second
        // expects it not to have moved.
        pointer::MoveTo(parked.x(), parked.y());
        QPoint middle, shown;
        Show(kReturnToTurn, [&](Restart& window) {
            // The button's place on the screen is settled only once the window is up, so both
            // positions are read after that.
            WaitUntilOnScreen(window);
            const CommandButton& ok = window.Command1;
            middle = ok.mapToGlobal(QPoint(ok.Width() / 2, ok.Height() / 2));
            shown = pointer::Position();
            window.Command2.Click();
        });
        EXPECT_EQ(shown, autoDialog ? middle : parked);
    }
}

// The window as the player sees it, in its three looks, captured from a real X server (Xvfb under
// CTest) into build/tests/saved/screenshots; skipped without one.
using Screenshot = RestartFormTest;

// The alias gives the same fixture a second suite name, so the captures can be filtered apart from
// the other tests.
TEST_F(Screenshot, TheRestartWindowInItsThreeLooks) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "no X server";
    DealRound(3, 2, kPlayerSide);
    TurnFilesFor({1, 2, 3, 4});
    Game().TurnCounter = 5;
    QDir().mkpath(QStringLiteral("screenshots"));
    const struct {
        int mode;
        int turn;
        const char* file;
    } looks[] = {{kReturnToTurn, 5, "restart_return_to_turn.png"},
                 {kRestartRound, 5, "restart_round.png"},
                 {kReturnToTurn, 1, "restart_turn_data_not_found.png"}};
    for (const auto& look : looks) {
        Game().TurnCounter = look.turn;
        // The mode is set directly and the window shown without a queued answer, so that it stays
        // open while the picture is taken.
        Saved().RestartFormMode = look.mode;
        Restart& window = FormInstance<Restart>();
        window.Show();
        ASSERT_TRUE(WaitFor([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }, 10000));
        // Being exposed does not mean the contents are painted yet, hence the further wait.
        Wait(300);
        // Window id 0 grabs the whole screen, which takes in the frame drawn by a window manager.
        // The picture is then cut to the frame with 20 pixels added on each side, so 300 by 200
        // becomes 340 by 240.
        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        const QRect frame = window.frameGeometry().adjusted(-20, -20, 20, 20);
        EXPECT_TRUE(shot.copy(frame).save(QStringLiteral("screenshots/") + QString::fromLatin1(look.file)));
        window.Unload();
        // Lets events left over from the unloaded window be handled before the next look opens.
        DoEvents();
    }
}

}  // namespace
}  // namespace rvz::testing
