// The program started over a saved game whose every value lies in its range: a saved game whose
// round no game reaches is set aside and told, as a damaged one is.
#include "app/program_fixture.h"
#include "core/error_report.h"
#include "support/message_recorder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace rvz {
namespace {

const QString kScores = QStringLiteral("documents/Farrowdale Games/Zodazoda & Ruvuduz");
// Anna's scoreboard: one game decided, the second not begun.
const QByteArray kAnnasScoreboard = "48,5,2,9000,1020,870\r\n-1,-1,-1,-1,-1,-1\r\n";

class SavedGameLimitsTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ResetScores();  // the round's details of an earlier test are none of this round's
        registry::WriteText(kProgramKey, QStringLiteral("FirstRun"), QStringLiteral("0"));
        registry::WriteText(kProgramKey, QStringLiteral("V14Checked"), QStringLiteral("-1"));
        registry::WriteText(kProgramKey, QStringLiteral("LastPlayer"), QStringLiteral("Anna"));
        registry::WriteText(kProgramKey + QStringLiteral("\\Anna"), QStringLiteral("ShowTipOfTheDay"), QStringLiteral("0"));
        QDir().mkpath(Root().File(kScores));
    }

    QString InScores(const QString& name) { return Root().File(kScores + QLatin1Char('/') + name); }

    // The first round of Anna's second game just dealt, changed as given, written as her saved
    // game; its bytes.
    QByteArray WriteAnnasSavedGame(const std::function<void(GameState&)>& change) {
        Core().ScoreboardFolder = Root().File(kScores);
        Core().PlayerName = QStringLiteral("Anna");
        DealRoundJustBegun();
        Game().GameNumber = 2;
        Game().RoundNumber = 1;
        change(Game());
        WriteBackup(kSavedGameKind);
        const QByteArray bytes = Root().Read(kScores + QStringLiteral("/anna.psk"));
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
        Root().Write(kScores + QStringLiteral("/anna.psb"), kAnnasScoreboard);
        const QByteArray saved = WriteAnnasSavedGame(c.change);
        ASSERT_TRUE(Start());
        EXPECT_EQ(testing::ShownTitles(), QStringList{QStringLiteral("Zodazoda & Ruvuduz Backup File Is Corrupt")});
        EXPECT_FALSE(QFile::exists(InScores(QStringLiteral("anna.psk"))));
        const QStringList aside = QDir(Root().File(kScores)).entryList({QStringLiteral("anna.psk.damaged-*")}, QDir::Files);
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(Root().Read(kScores + QLatin1Char('/') + aside[0]), saved) << "kept aside as it was";
        EXPECT_TRUE(Game().NoRoundInPlay) << "no round resumed";
        EXPECT_EQ(Game().GameNumber, 2) << "the scoreboard's game goes on";
        ExpectNoErrorReported(errors);
    }
}

}  // namespace
}  // namespace rvz
