// Game totals at the edges of the 16-bit numbers the files hold, taken in by each of the three
// readers that bring them (the saved game at the start, the scoreboard alone, a turn file through
// Undo Previous Turn): the goal is computed without error, the round is played to its end, and
// what the end stores (the totals, the finished game, the next saved game) reads back.
#include "saved_fixture.h"

#include "core/neighbours.h"
#include "display/table/status_bar_draw.h"
#include "model/parameters.h"
#include "model/scoreboard_lines.h"
#include "saved/restart_form.h"
#include "scoring/scoreboard_file.h"

#include <gtest/gtest.h>

#include <string>

namespace rvz::testing {
namespace {

// The status bar's goal counter: it computes the goal afresh.
constexpr int kGoalCounter = 14;

class GameTotalsTest : public SavedGameTest {
protected:
    void TearDown() override {
        if (FormLoaded<Restart>()) FormInstance<Restart>().Unload();
        SavedGameTest::TearDown();
    }

    // The totals of a record set to these.
    static void SetTotals(const QString& path, bool turnFile, int player, int opponent) {
        QStringList lines = Lines(path);
        Apply(lines, RecordLayout(lines, turnFile), {{"PlayerGameTotal", player}, {"OpponentGameTotal", opponent}});
        WriteLines(path, lines);
    }

    // The scoreboard of a game in progress with one round played, whose scores are the totals.
    static void WriteScoreboard(int player, int opponent) {
        QFile file(ScoreboardFile(Core().PlayerName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(ScoreLineText({-1, -1, -1, -1, -1, -1.0}));
        file.write(ScoreLineText({48, 777, 2, 11000, static_cast<double>(player), static_cast<double>(opponent)}));
    }

    // The round played to its end (the next deal made).
    static void PlayTheRoundOut() {
        const std::int32_t deal = Game().DealCounter;
        PlayUntil([] { return false; });
        ASSERT_NE(Game().DealCounter, deal) << "the round ended and the next was dealt";
    }

    // What the round's end stored reads back: the scoreboard with its finished game and rounds,
    // and the game in progress.
    static void ExpectStoredReadable() {
        ASSERT_TRUE(SaveScoreboard(kPlayerScoreboard));
        LoadPlayerScoreboard();
        for (const ShownMessage& shown : ShownMessages())
            EXPECT_FALSE(shown.title.startsWith(QStringLiteral("Corrupt Scoreboard"))) << shown.title.toStdString();
        WriteBackup(kSavedGameKind);
        EXPECT_EQ(ReadBackup(kSavedGameKind), kBackupRestored);
    }
};

TEST_F(GameTotalsTest, TotalsAtTheEdgesAreReadAndPlayedOnThroughEachReader) {
    const struct {
        int player;
        int opponent;
        int goal;
    } totals[] = {
        {32749, 32749, 32750}, {32750, 32750, 32750}, {32760, 32760, 32750}, {32767, 32767, 32750},
        {32767, 0, 1000},      {0, 32767, 1000},      {-32768, -32768, 1000}, {-32768, 32767, 1000},
    };
    const char* readers[] = {"the saved game", "the scoreboard", "a turn file"};
    for (const auto& t : totals) {
        for (const char* reader : readers) {
            const std::string name = std::string(reader) + " with totals " + std::to_string(t.player) + ", " + std::to_string(t.opponent);
            SCOPED_TRACE(name);
            TearDown();
            SetUp();
            GameState& g = Game();
            const std::string which = reader;
            if (which == "the saved game") {
                // Kept at the end of a session and resumed at the next start.
                DealRound(1, 2, kPlayerSide);
                PlayMoves(2);
                WriteBackup(kSavedGameKind);
                SetTotals(SavedGamePath(), false, t.player, t.opponent);
                ASSERT_EQ(ReadBackup(kSavedGameKind), kBackupRestored);
                Neighbours().gameFlow->UpdatePointsGoal();
            } else if (which == "the scoreboard") {
                WriteScoreboard(t.player, t.opponent);
                LoadPlayerScoreboard();
                ASSERT_EQ(g.PlayerGameTotal, t.player);
                ASSERT_EQ(g.OpponentGameTotal, t.opponent);
                Neighbours().gameFlow->UpdatePointsGoal();
                EXPECT_EQ(g.PointsGoal, t.goal);
                DealRound(1, 2, kPlayerSide);
            } else {
                // The turn file of the deal, then two moves on, and back.
                DealRound(1, 2, kPlayerSide);
                SetTotals(TurnFileName(1), true, t.player, t.opponent);
                ASSERT_TRUE(PlayUntil([&g] { return g.TurnCounter >= 2; }));
                QueuedWindowAnswers().push_back([](Form& form) {
                    auto& window = dynamic_cast<Restart&>(form);
                    window.Combo1.SetListIndex(window.Combo1.findText(QStringLiteral("1")));
                    window.Command1.Click();
                });
                ShowRestart(kReturnToTurn);
                QueuedWindowAnswers().clear();
                ASSERT_EQ(g.PlayedCount, 0) << "back at the deal";
            }
            ASSERT_EQ(g.PlayerGameTotal, t.player);
            ASSERT_EQ(g.OpponentGameTotal, t.opponent);
            DrawButtonDown(kGoalCounter);
            EXPECT_EQ(g.PointsGoal, t.goal);
            EXPECT_EQ(GetPointsGoal(t.player, t.opponent), t.goal);
            ASSERT_TRUE(ReportedErrors().empty()) << ReportedErrors()[0].location.toStdString();

            PlayTheRoundOut();
            EXPECT_TRUE(ReportedErrors().empty()) << (ReportedErrors().empty() ? "" : ReportedErrors()[0].location.toStdString());
            ExpectStoredReadable();
        }
    }
}

// The goal rises in steps of 250 while both totals reach it, up to its last step a 16-bit number
// holds: any totals give a goal, without an overflow.
TEST_F(GameTotalsTest, TheGoalStopsAtItsLastSixteenBitStep) {
    EXPECT_EQ(kHighestPointsGoal, 32750);
    for (const bool goal2000 : {false, true}) {
        Prefs().Goal2000 = goal2000;
        EXPECT_EQ(GetPointsGoal(32749, 40000), 32750);
        EXPECT_EQ(GetPointsGoal(32750, 32750), 32750);
        EXPECT_EQ(GetPointsGoal(40000, 40000), 32750);
        EXPECT_EQ(GetPointsGoal(-40000, 40000), goal2000 ? 2000 : 1000);
    }
    EXPECT_TRUE(ReportedErrors().empty());
}

}  // namespace
}  // namespace rvz::testing
