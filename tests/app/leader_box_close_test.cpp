// The program closed while the box naming the round's leader is up ("Opponent dealt. Your turn to
// start." in round 1, the opponent named in round 2), by the window's close box or by SIGTERM as
// the program's handler takes it: the deal is made, and the close keeps it as it keeps the round
// once the box was answered. The next start goes on with the same cards, the leader to move.
// (Game > Exit waits for the box's answer.)
#include "app/program_fixture.h"

#include "game/finish_loading.h"
#include "support/message_recorder.h"
#include "ui/menu_bar.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace rvz {
namespace {

const QString kPlayerSection = kProgramKey + QStringLiteral("\\Player");

enum class End { CloseBox, SigTerm };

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
    void Start(int round, bool autoRestore) {
        SeedKnownPlayer();
        QDir().mkpath(InScores({}));
        Root().Write(kScoresFolder + QStringLiteral("/player.psb"),
                     round == 1 ? QByteArray("-1,-1,-1,-1,-1,-1\r\n") : QByteArray("-1,-1,-1,-1,-1,-1\r\n48,4040,2,9001,120,80\r\n"));
        registry::WriteText(kPlayerSection, QStringLiteral("AutoRestore"), autoRestore ? QStringLiteral("-1") : QStringLiteral("0"));
        for (const char* name : {"NoAnimation", "QuickDeal", "QuickDisplay"})
            registry::WriteText(kPlayerSection, QLatin1String(name), QStringLiteral("-1"));
        registry::WriteText(kProgramKey, QStringLiteral("LastExitOK"), QStringLiteral("-1"));
        StartHere();
        ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
        ASSERT_TRUE(TableLayout().AwaitingStartClick) << "the start button waits";
        ASSERT_EQ(Game().RoundNumber, round);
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

        // The files as the close leaves them: the process ends there.
        SetProcessEnder([this](int code) {
            if (ended.empty()) KeepFiles();
            ended.push_back(code);
        });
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

}  // namespace
}  // namespace rvz
