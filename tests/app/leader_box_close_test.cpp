// The program closed while the box naming the round's leader is up ("Opponent dealt. Your turn to
// start." in round 1, the opponent named in round 2), by the window's close box or by SIGTERM as
// the program's handler takes it: the deal is made, and the close keeps it as it keeps the round
// once the box was answered. The next start goes on with the same cards, the leader to move.
// (Game > Exit waits for the box's answer.) So do SIGTERM while the opponent's first lead is under
// way, before any turn file keeps the round, and a kill after the close box sent the program to
// sleep with the box up.
#include "app/program_fixture.h"

#include "core/waiting.h"
#include "display/animation/float_card.h"
#include "game/finish_loading.h"
#include "game/opponent_turn.h"
#include "support/message_recorder.h"
#include "ui/menu_bar.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace rvz {
namespace {

const QString kPlayerSection = kProgramKey + QStringLiteral("\\Player");

enum class End { CloseBox, SigTerm };

// The scoreboards the start reads: game 1 not begun; game 1 with its first round recorded from seed
// 4040 (round 2 next, the opponent to lead it); one game decided and game 2 not begun (the opponent
// leads its round 1).
const QByteArray kGameOneRoundOne = "-1,-1,-1,-1,-1,-1\r\n";
const QByteArray kGameOneRoundTwo = "-1,-1,-1,-1,-1,-1\r\n48,4040,2,9001,120,80\r\n";
const QByteArray kGameTwoRoundOne = "48,5,2,9000,1020,870\r\n-1,-1,-1,-1,-1,-1\r\n";

// The cards as dealt: the pack in dealing order and each hand's card numbers, in order.
struct Dealt {
    std::vector<int> pack;
    std::vector<int> player;
    std::vector<int> opponent;
    bool operator==(const Dealt&) const = default;
};

std::vector<int> Numbers(const CardSlots& cards, int count) {
    std::vector<int> numbers;
    for (int slot = 1; slot <= count; ++slot)
        if (cards[slot] != kEmptySlot) numbers.push_back(cards[slot] / 10);
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// The deal in memory; the opponent's hand with the cards it has played since.
Dealt DealtCards() {
    const GameState& g = Game();
    Dealt dealt;
    for (int slot = 1; slot <= g.DeckSize; ++slot) dealt.pack.push_back(g.Deck[slot] / 10);
    dealt.player = Numbers(g.PlayerCards, g.PlayerCardCount);
    dealt.opponent = Numbers(g.OpponentCards, g.OpponentCardCount);
    for (int i = 1; i <= g.PlayedCount; ++i) dealt.opponent.push_back(g.PlayedCards[i] / 10);
    std::sort(dealt.opponent.begin(), dealt.opponent.end());
    return dealt;
}

class CloseAtTheLeadersBox : public ProgramTest {
protected:
    void TearDown() override {
        testing::MessageWatcher() = nullptr;
        ProgramTest::TearDown();
    }

    // The player's program started at the start button of game 1's round `round` (round 2 after
    // a first round recorded from seed 4040), "AutoRestore" as given, no card flying.
    void Start(int round, bool autoRestore) { Start(round == 1 ? kGameOneRoundOne : kGameOneRoundTwo, round, autoRestore); }
    // The same on the scoreboard given, whose game in progress is to deal round `round`; the
    // preferences given as well.
    void Start(const QByteArray& scoreboard, int round, bool autoRestore,
               const std::vector<std::pair<const char*, const char*>>& more = {}) {
        SeedKnownPlayer();
        QDir().mkpath(InScores({}));
        Root().Write(kScoresFolder + QStringLiteral("/player.psb"), scoreboard);
        registry::WriteText(kPlayerSection, QStringLiteral("AutoRestore"), autoRestore ? QStringLiteral("-1") : QStringLiteral("0"));
        for (const char* name : {"NoAnimation", "QuickDeal", "QuickDisplay"})
            registry::WriteText(kPlayerSection, QLatin1String(name), QStringLiteral("-1"));
        for (const auto& [name, value] : more) registry::WriteText(kPlayerSection, QLatin1String(name), QLatin1String(value));
        registry::WriteText(kProgramKey, QStringLiteral("LastExitOK"), QStringLiteral("-1"));
        StartHere();
        ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
        ASSERT_TRUE(TableLayout().AwaitingStartClick) << "the start button waits";
        ASSERT_EQ(Game().RoundNumber, round);
    }

    // The files as the end leaves them: the process ends there.
    void KeepFilesAtTheEnd() {
        SetProcessEnder([this](int code) {
            if (ended.empty()) KeepFiles();
            ended.push_back(code);
        });
    }

    // The next start on the files kept goes on with the round dealt, its leader to move first:
    // once the player is to move, the cards are those dealt and the leader has played its lead
    // (the opponent's) or nothing (the player's).
    void ExpectTheRoundGoesOn(int round, const Dealt& dealt, int playedCount) {
        EXPECT_TRUE(Core().ResumingGame) << "the round kept";
        if (!Core().ResumingGame) return;
        ASSERT_TRUE(WaitFor(&PlayersTurnAtRest, testing::kPatienceMs)) << "the player to move in the round";
        EXPECT_EQ(Game().RoundNumber, round);
        EXPECT_TRUE(DealtCards() == dealt) << "the same cards";
        EXPECT_EQ(Game().PlayedCount, playedCount) << "the leader named moved first";
    }

    static bool PlayersTurnAtRest() {
        const GameState& g = Game();
        return !Core().MustWait && g.WhoseTurn == kPlayerSide && !g.NoRoundInPlay &&
               (g.PlayStatus == kStatusPlayerPlays || g.PlayStatus == kStatusPlayerTakes);
    }
};

// Each round with each end; the boxes the close asks are noted (none: the question about the
// scoreboard comes only with "AutoRestore" off and a scoreboard out of date). With "AutoRestore"
// off no round is kept, at the box as once it was answered: the next start waits at the start
// button, and only the round the scoreboard's seed deals comes back with its cards.
TEST_F(CloseAtTheLeadersBox, TheNextStartGoesOnWithTheSameCards) {
    const struct {
        const char* name;
        int round;
        End end;
        bool autoRestore;
        const char* box;
    } cases[] = {
        {"round 1, the close box", 1, End::CloseBox, true, "Opponent dealt.\n\nYour turn to start."},
        {"round 1, SIGTERM", 1, End::SigTerm, true, "Opponent dealt.\n\nYour turn to start."},
        {"round 2, the close box", 2, End::CloseBox, true, "Opponent's turn to start."},
        {"round 2, SIGTERM", 2, End::SigTerm, true, "Opponent's turn to start."},
        {"round 1, the close box, AutoRestore off", 1, End::CloseBox, false, "Your turn to start."},
        {"round 2, SIGTERM, AutoRestore off", 2, End::SigTerm, false, "Opponent's turn to start."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        kept.reset();
        ended.clear();
        Start(c.round, c.autoRestore);
        if (HasFatalFailure()) return;

        KeepFilesAtTheEnd();
        testing::RecordMessageBoxes();
        Dealt dealt;
        bool closed = false;
        testing::MessageWatcher() = [&](const testing::ShownMessage& box) {
            if (closed || !box.title.startsWith(QStringLiteral("Game 1 - Round %1").arg(c.round))) return;
            closed = true;
            EXPECT_TRUE(box.message.endsWith(QString::fromUtf8(c.box))) << box.message.toStdString();
            dealt = DealtCards();
            // Game > Exit waits until the box is answered: the program is busy with the deal.
            const int bells = Core().BellsRung;
            window->menus.menuGame.Click();
            window->menus.MenuQuit.Click();
            EXPECT_TRUE(ended.empty()) << "Game > Exit refused";
            EXPECT_EQ(Core().BellsRung, bells + 1);
            if (c.end == End::CloseBox)
                window->close();
            else
                window->Unload(CloseReason::SessionEnd);
            // The process ended there. The box, which refuses to go while the program shuts down,
            // is let go as its answer would let it go, so that the test's stack unwinds.
            Core().ShuttingDown = false;
        };
        QTimer::singleShot(0, [] { ClickButtonToStart(); });
        ASSERT_TRUE(WaitFor([&] { return !ended.empty(); }, testing::kPatienceMs)) << "the close at the box ended the program";
        testing::MessageWatcher() = nullptr;
        ASSERT_EQ(ended.front(), 0);
        ASSERT_EQ(dealt.pack.size(), 48u);
        const QStringList asked = testing::ShownTitles().filter(QStringLiteral("Exit"));
        EXPECT_TRUE(asked.isEmpty()) << asked.join(u'|').toStdString();
        EXPECT_EQ(QFile::exists(InScores(QStringLiteral("player.psk"))), c.autoRestore) << "the saved game";

        StartAgain();
        if (HasFatalFailure()) return;
        EXPECT_TRUE(titles.isEmpty()) << titles.join(u'|').toStdString();
        if (!c.autoRestore) {
            EXPECT_FALSE(Core().ResumingGame);
            EXPECT_TRUE(TableLayout().AwaitingStartClick) << "nothing kept: the start button waits";
            if (c.round == 1) continue;
            // The scoreboard's seed deals round 2 again, as it was dealt.
            QTimer::singleShot(0, [] { ClickButtonToStart(); });
        } else {
            EXPECT_TRUE(Core().ResumingGame) << "the round kept";
            if (!Core().ResumingGame) continue;
        }
        // The round: the opponent named plays its lead first; then the player is to move.
        ASSERT_TRUE(WaitFor(&PlayersTurnAtRest, testing::kPatienceMs)) << "the player to move in the round";
        EXPECT_EQ(Game().RoundNumber, c.round);
        EXPECT_TRUE(DealtCards() == dealt) << "the same cards";
        EXPECT_EQ(Game().PlayedCount, c.round == 1 ? 0 : 1) << "the leader named moved first";
    }
}

// The moment of the opponent's first lead the end comes at: as its turn begins (the deal handed
// to it, nothing moved yet), or with its card on the way to the trick (played from its hand).
enum class Moment { TurnBegun, CardInFlight };

// SIGTERM, as the program's handler takes it (the desktop's close goes the same way), while the
// opponent's first lead is under way: after the box naming it was answered and before any turn
// file keeps the round. Round 1 of game 2, which the opponent begins, whose seed no round recorded
// keeps; round 2 of game 1; and round 1 resumed at that lead, as a close at the box left it. The
// close box is pressed first and refused (the computer is moving). The next start goes on with the
// same cards, the opponent's lead played first.
TEST_F(CloseAtTheLeadersBox, AnEndInTheOpponentsFirstLeadKeepsTheDealtRound) {
    const struct {
        const char* name;
        const QByteArray& scoreboard;
        int game;
        int round;
        Moment moment;
        // The lead is the resumed game's: a close at the box ended the first run.
        bool resumed;
    } cases[] = {
        {"round 1, as the opponent's turn begins", kGameTwoRoundOne, 2, 1, Moment::TurnBegun, false},
        {"round 1, the opponent's card in flight", kGameTwoRoundOne, 2, 1, Moment::CardInFlight, false},
        {"round 2, as the opponent's turn begins", kGameOneRoundTwo, 1, 2, Moment::TurnBegun, false},
        {"round 2, the opponent's card in flight", kGameOneRoundTwo, 1, 2, Moment::CardInFlight, false},
        {"round 1 resumed at the lead, the opponent's card in flight", kGameTwoRoundOne, 2, 1, Moment::CardInFlight, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        kept.reset();
        ended.clear();
        Start(c.scoreboard, c.round, true);
        if (HasFatalFailure()) return;
        KeepFilesAtTheEnd();

        // The cards as dealt, at the box naming the opponent; a close there when the lead is the
        // resumed game's.
        testing::RecordMessageBoxes();
        Dealt dealt;
        bool named = false;
        testing::MessageWatcher() = [&](const testing::ShownMessage& box) {
            if (named || !box.title.startsWith(QStringLiteral("Game %1 - Round %2").arg(c.game).arg(c.round))) return;
            named = true;
            EXPECT_TRUE(box.message.endsWith(QStringLiteral("Opponent's turn to start."))) << box.message.toStdString();
            dealt = DealtCards();
            if (!c.resumed) return;
            window->close();
            Core().ShuttingDown = false;
        };

        // The end, once the lead is under way: the close box first, then SIGTERM.
        bool inTheMove = false;
        bool closeBoxRefused = false;
        const auto end = [&] {
            if (!ended.empty() || inTheMove) return;
            inTheMove = BusyWithAMove();
            window->close();
            closeBoxRefused = ended.empty();
            window->Unload(CloseReason::SessionEnd);
        };
        const auto armTheEnd = [&] {
            KeepFilesAtTheEnd();
            testing::TheOpponentDouble().opponentsTurn = [&] {
                if (c.moment == Moment::TurnBegun) {
                    end();
                } else {
                    WatchAnimation([&](const char* step, const QVariantList&) {
                        if (QLatin1String(step) == QLatin1String("MoveFloatCard")) end();
                    });
                }
                const bool carriedOut = OpponentsTurn();
                WatchAnimation(nullptr);
                return carriedOut;
            };
        };
        if (!c.resumed) armTheEnd();
        QTimer::singleShot(0, [] { ClickButtonToStart(); });
        ASSERT_TRUE(WaitFor([&] { return !ended.empty(); }, testing::kPatienceMs)) << "the program ended";
        testing::MessageWatcher() = nullptr;
        testing::TheOpponentDouble().opponentsTurn = nullptr;
        ASSERT_TRUE(named) << "the box named the opponent";
        ASSERT_EQ(dealt.pack.size(), 48u);
        if (c.resumed) {
            ended.clear();
            StartAgain(armTheEnd);
            if (HasFatalFailure()) return;
            ASSERT_TRUE(WaitFor([&] { return !ended.empty(); }, testing::kPatienceMs)) << "the program ended in the resumed lead";
            testing::TheOpponentDouble().opponentsTurn = nullptr;
        }
        ASSERT_TRUE(inTheMove) << "the end came in the opponent's move";
        EXPECT_TRUE(closeBoxRefused) << "the close box waits for the computer's move";
        ASSERT_EQ(ended.front(), 0);
        EXPECT_TRUE(QFile::exists(InScores(QStringLiteral("player.psk")))) << "the saved game";

        StartAgain();
        if (HasFatalFailure()) return;
        EXPECT_TRUE(titles.isEmpty()) << titles.join(u'|').toStdString();
        ExpectTheRoundGoesOn(c.round, dealt, 1);
    }
}

// The close box with "ExitMode" set to sleep (on the taskbar) while the box naming the leader is
// up: the program sleeps, and keeps the game as it goes to sleep. Killed while it sleeps, it leaves
// that game for the next start, which must go on with it: the same cards, the leader named to move
// first, nothing waiting for ever.
TEST_F(CloseAtTheLeadersBox, AGameKeptForSleepAtTheBoxGoesOnAfterAKill) {
    const struct {
        const char* name;
        int round;
        int playedCount;
    } cases[] = {
        {"round 1, the player named", 1, 0},
        {"round 2, the opponent named", 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        kept.reset();
        ended.clear();
        Start(c.round == 1 ? kGameOneRoundOne : kGameOneRoundTwo, c.round, true, {{"ExitMode", "2"}, {"NoRUSure", "-1"}});
        if (HasFatalFailure()) return;

        testing::RecordMessageBoxes();
        Dealt dealt;
        bool asleep = false;
        testing::MessageWatcher() = [&](const testing::ShownMessage& box) {
            if (!dealt.pack.empty() || !box.title.startsWith(QStringLiteral("Game 1 - Round %1").arg(c.round))) return;
            dealt = DealtCards();
            window->close();
            asleep = ended.empty() && !window->isVisible();
            // The kill: the files as the sleeping program leaves them.
            KeepFiles();
        };
        QTimer::singleShot(0, [] { ClickButtonToStart(); });
        ASSERT_TRUE(WaitFor([&] { return !dealt.pack.empty(); }, testing::kPatienceMs)) << "the box naming the leader";
        testing::MessageWatcher() = nullptr;
        ASSERT_TRUE(asleep) << "the close box sent the program to sleep";
        ASSERT_EQ(dealt.pack.size(), 48u);
        ASSERT_TRUE(QFile::exists(kept->filePath(kScoresFolder + QStringLiteral("/player.psk")))) << "the game kept for sleep";

        StartAgain();
        if (HasFatalFailure()) return;
        ExpectTheRoundGoesOn(c.round, dealt, c.playedCount);
        // The deal goes on as it went on from the box: the box is shown again first.
        EXPECT_TRUE(titles.contains(QStringLiteral("Game 1 - Round %1").arg(c.round))) << titles.join(u'|').toStdString();
    }
}

}  // namespace
}  // namespace rvz
