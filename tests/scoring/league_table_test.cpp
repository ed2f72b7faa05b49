#include "scoring/league_table.h"

#include "scoring_fixture.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

class LeagueTableTest : public ScoringTest {
protected:
    // A player's scoreboard of games, each (player's total, opponent's total), in the two-value
    // layout, with a round of the game in progress after the separator.
    static void Scoreboard(const QString& player, const std::vector<std::pair<int, int>>& games) {
        QByteArray file;
        for (const auto& [p, o] : games) file += QByteArray::number(p) + "," + QByteArray::number(o) + "\r\n";
        WriteFile(InScores(player + QStringLiteral(".psb")), file + "-1,-1\r\n5000,0\r\n");
    }
    static std::vector<int> RankedNumbers(const LeagueTable& table) {
        std::vector<int> numbers;
        for (const LeagueRow& row : table.Rows()) numbers.push_back(row.entry.number);
        return numbers;
    }
    static void Open(const std::function<void(LeagueTable&)>& look) {
        QueuedWindowAnswers().push_back([look](Form& form) {
            look(static_cast<LeagueTable&>(form));
            if (FormLoaded<LeagueTable>() && form.isVisible()) form.Unload();
        });
        ShowLeagueTable();
    }
};

TEST_F(LeagueTableTest, AveragesRoundHalvesToEvenAndTiesCountAsLost) {
    Scoreboard(QStringLiteral("anna"), {{123, 0}, {124, 200}});
    Scoreboard(QStringLiteral("fred"), {{122, 122}, {123, 0}});
    const League league = ReadLeague();
    ASSERT_EQ(league.entries.size(), 2u);
    const LeagueEntry& anna = league.entries[0];
    EXPECT_EQ(anna.average, 124);
    EXPECT_EQ(anna.won, 1);
    EXPECT_EQ(anna.lost, 1);
    EXPECT_EQ(anna.scoredFor, 247);
    EXPECT_EQ(anna.against, 200);
    const LeagueEntry& fred = league.entries[1];
    EXPECT_EQ(fred.average, 122);
    EXPECT_EQ(fred.won, 1);
    EXPECT_EQ(fred.lost, 1) << "the tie is lost";
    Open([](LeagueTable& table) {
        EXPECT_EQ(RankedNumbers(table), (std::vector<int>{1, 2}));
        EXPECT_EQ(table.PlayerRank(), 2);
    });
    EXPECT_TRUE(SoundCalls().contains(QStringLiteral("SpeakOut(0, You are number 2)")));
}

TEST_F(LeagueTableTest, EqualAveragesRankByTheirNumbersAsText) {
    EXPECT_EQ(LeagueKey(712, 3), QStringLiteral("00712, 3"));
    for (int i = 1; i <= 12; ++i) Scoreboard(QStringLiteral("p%1").arg(QChar(QLatin1Char('a' + i - 1))), {{100, 50}});
    Open([](LeagueTable& table) {
        EXPECT_EQ(RankedNumbers(table), (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 12, 11, 10, 1}));
        EXPECT_EQ(table.PlayerRank(), 0) << "Fred has no scoreboard";
    });
}

TEST_F(LeagueTableTest, NoScoreboardIsRankZero) {
    Open([](LeagueTable& table) {
        EXPECT_TRUE(table.Rows().empty());
        EXPECT_EQ(table.ScoreBox.Height(), 6);
    });
    EXPECT_TRUE(SoundCalls().contains(QStringLiteral("SpeakOut(0, You are number 0)")));
}

TEST_F(LeagueTableTest, AScoreboardThatDoesNotReadIsLeftOutWithANotice) {
    Scoreboard(QStringLiteral("fred"), {{1100, 900}});
    WriteFile(InScores(QStringLiteral("anna.psb")), "48,5,2,9000,x,900\r\n");
    WriteFile(InScores(QStringLiteral("carl.psb")), "");
    Open([](LeagueTable& table) {
        ASSERT_EQ(table.Rows().size(), 2u);
        EXPECT_EQ(table.Rows()[0].entry.name, QStringLiteral("Fred"));
        EXPECT_EQ(table.Rows()[1].entry.name, QStringLiteral("Carl")) << "an empty file ranks with nothing";
        EXPECT_EQ(table.PlayerRank(), 1);
    });
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].message,
              QStringLiteral("The scoreboard of Anna could not be read, so it is left out of the league table."));
    EXPECT_TRUE(ReportedErrors().empty());
}

}  // namespace
}  // namespace rvz::testing
