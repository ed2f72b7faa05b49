// The program started over a saved game or a scoreboard whose every value lies in its range: game
// totals at the top of the 16-bit numbers start without an error and the game goes on with them;
// a saved game whose round no game reaches is set aside and told, as a damaged one is.
#include "app/program_fixture.h"
#include "core/error_report.h"
#include "model/parameters.h"
#include "support/message_recorder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace rvz {
namespace {


class SavedGameLimitsTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        SeedAnnaKnown();
    }

    // The first round of Anna's second game just dealt, changed as given, written as her saved
    // game; its bytes.
    QByteArray WriteAnnasSavedGame(const std::function<void(GameState&)>& change) {
        Core().ScoreboardFolder = Root().File(kScoresFolder);
        Core().PlayerName = QStringLiteral("Anna");
        DealRoundJustBegun();
        Game().GameNumber = 2;
        Game().RoundNumber = 1;
        change(Game());
        WriteBackup(kSavedGameKind);
        const QByteArray bytes = Root().Read(kScoresFolder + QStringLiteral("/anna.psk"));
        ResetGame();
        ResetCore();
        return bytes;
    }

    // Starts the program, every box answered by its default and noted; true once it has started.
    bool Start() {
        testing::RecordMessageBoxes();
        StartHere();
        return WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs);
    }
    static void ExpectNoErrorReported(std::size_t before) {
        for (std::size_t i = before; i < ReportedErrors().size(); ++i)
            ADD_FAILURE() << ReportedErrors()[i].location.toStdString() << ": " << ReportedErrors()[i].description.toStdString();
    }
};

// Game totals the saved game or the scoreboard brings at the top of the 16-bit numbers: the start
// computes the goal without an error (it stops at 32750) and the game goes on.
TEST_F(SavedGameLimitsTest, TotalsAtTheTopStartWithoutAnError) {
    const struct {
        const char* name;
        bool savedGame;  // else the scoreboard's last round
        int player, opponent;
    } cases[] = {{"a saved game, 32767 each", true, 32767, 32767},
                 {"a saved game, 32750 each", true, 32750, 32750},
                 {"a saved game, 32760 and 32767", true, 32760, 32767},
                 {"a scoreboard, 32760 each", false, 32760, 32760}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const std::size_t errors = ReportedErrors().size();
        QByteArray scoreboard = kAnnasScoreboard;
        if (c.savedGame) {
            WriteAnnasSavedGame([&c](GameState& g) {
                g.PlayerGameTotal = c.player;
                g.OpponentGameTotal = c.opponent;
            });
        } else {
            scoreboard += "48,777,2,11000," + QByteArray::number(c.player) + "," + QByteArray::number(c.opponent) + "\r\n";
        }
        Root().Write(kScoresFolder + QStringLiteral("/anna.psb"), scoreboard);
        ASSERT_TRUE(Start());
        EXPECT_EQ(testing::ShownTitles(), QStringList{});
        ExpectNoErrorReported(errors);
        const GameState& g = Game();
        EXPECT_EQ(g.PlayerGameTotal, c.player);
        EXPECT_EQ(g.OpponentGameTotal, c.opponent);
        EXPECT_EQ(g.PointsGoal, kHighestPointsGoal);
        EXPECT_EQ(g.NoRoundInPlay, !c.savedGame) << "the saved round is resumed";
        if (c.savedGame) {
            EXPECT_TRUE(QFile::exists(InScores(QStringLiteral("anna.psk"))));
        }
    }
}

// A saved game whose values all lie in their ranges but whose round no game reaches is set aside
// and told; the scoreboard's game waits for its next deal.
TEST_F(SavedGameLimitsTest, ASavedRoundNoGameReachesIsSetAsideAndTold) {
    const struct {
        const char* name;
        std::function<void(GameState&)> change;
    } cases[] = {
        {"the play-out with the stock whole", [](GameState& g) { g.PlayPhase = 2; }},
        {"the player to take before a trick is played", [](GameState& g) { g.PlayStatus = kStatusPlayerTakes; }},
        {"the opponent's turn with the player to lead", [](GameState& g) { g.WhoseTurn = kOpponentSide; }},
        {"trick 35 before a card is played", [](GameState& g) { g.TurnCounter = 35; }},
        {"a round score below 0", [](GameState& g) { g.PlayerRoundScore = -20; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const std::size_t errors = ReportedErrors().size();
        Root().Write(kScoresFolder + QStringLiteral("/anna.psb"), kAnnasScoreboard);
        const QByteArray saved = WriteAnnasSavedGame(c.change);
        ASSERT_TRUE(Start());
        EXPECT_EQ(testing::ShownTitles(), QStringList{QStringLiteral("Zodazoda & Ruvuduz Backup File Is Corrupt")});
        EXPECT_FALSE(QFile::exists(InScores(QStringLiteral("anna.psk"))));
        const QStringList aside = QDir(Root().File(kScoresFolder)).entryList({QStringLiteral("anna.psk.damaged-*")}, QDir::Files);
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(Root().Read(kScoresFolder + QLatin1Char('/') + aside[0]), saved) << "kept aside as it was";
        EXPECT_TRUE(Game().NoRoundInPlay) << "no round resumed";
        EXPECT_EQ(Game().GameNumber, 2) << "the scoreboard's game goes on";
        ExpectNoErrorReported(errors);
    }
}

}  // namespace
}  // namespace rvz
