#include "model/score_records.h"

#include "support/game_fixture.h"

#include <gtest/gtest.h>

namespace rvz {
namespace {

using ScoringTest = testing::GameTest;

TEST_F(ScoringTest, EntriesAreKeptInOrderUpToEighty) {
    AddScoreEntry(10, QStringLiteral("Trick"), 14, 640, 420, 0, 0);
    AddScoreEntry(5, QStringLiteral("Royal Marriage"), 40, 0, 0, 11, 3);
    const ScoreState& s = Scores();
    ASSERT_EQ(s.ScoreEntryCount, 2);
    EXPECT_EQ(s.ScoreEntries[1].Text, QStringLiteral("Trick"));
    EXPECT_EQ(s.ScoreEntries[1].CardA, 640);
    EXPECT_EQ(s.ScoreEntries[1].CardB, 420);
    EXPECT_EQ(s.ScoreEntries[2].Side, 5);
    EXPECT_EQ(s.ScoreEntries[2].MeldType, 11);
    EXPECT_EQ(s.ScoreEntries[2].MeldDetail, 3);

    for (int i = 3; i <= kMaxScoreEntries; ++i) AddScoreEntry(10, QStringLiteral("Trick"), i, 0, 0, 0, 0);
    EXPECT_EQ(s.ScoreEntryCount, 80);
    EXPECT_EQ(s.ScoreEntries[80].Points, 80) << "the 80th is stored";
    AddScoreEntry(5, QStringLiteral("Trick"), 99, 0, 0, 0, 0);
    EXPECT_EQ(s.ScoreEntryCount, 80) << "the 81st is refused";
    EXPECT_EQ(s.ScoreEntries[80].Points, 80);
    EXPECT_TRUE(ReportedErrors().empty()) << "a refusal is a warning, not an error";
}

TEST_F(ScoringTest, ARoundRowIsRecordedAndTakenBack) {
    clock.SetNow(QDateTime(QDate(1994, 1, 11), QTime(20, 0)));
    ScoreState& s = Scores();
    s.RoundOpponentSkill = 3;
    AddRoundToScoreboard(240, 160);
    ASSERT_EQ(s.RoundCount, 1);
    EXPECT_EQ(s.RoundHistory(1, kRoundSkill), 3);
    EXPECT_EQ(s.RoundHistory(1, kRoundDate), 10);
    EXPECT_EQ(s.RoundHistory(1, kRoundPlayerScore), 240);
    EXPECT_EQ(s.RoundHistory(1, kRoundOpponentScore), 160);
    EXPECT_EQ(s.RoundOpponentSkill, 0);

    SubtractRoundFromScoreboard(240, 160);
    EXPECT_EQ(s.RoundCount, 0);
    for (int column = 1; column <= 4; ++column) EXPECT_EQ(s.RoundHistory(1, column), 0);
}

TEST_F(ScoringTest, AGameHoldsEightyRoundsAtMost) {
    for (int r = 1; r <= kMaxRounds; ++r) AddRoundToScoreboard(r, 0);
    AddRoundToScoreboard(999, 0);
    EXPECT_EQ(Scores().RoundCount, 80);
    EXPECT_EQ(Scores().RoundHistory(80, kRoundPlayerScore), 80);
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(ScoringTest, DateCodesCountDaysFromNewYear1994) {
    EXPECT_EQ(DateCode(QDate(1994, 1, 1)), 0);
    EXPECT_EQ(DateCode(QDate(1994, 1, 2)), 1);
    EXPECT_EQ(DateCode(QDate(1993, 12, 31)), -1);
    EXPECT_EQ(DateCode(QDate(2019, 10, 26)), 9429);
    EXPECT_EQ(DateDecode(0), 34335);
    clock.SetNow(QDateTime(QDate(2026, 3, 1), QTime(0, 0, 1)));
    EXPECT_EQ(DateFromSerial(DateDecode(DateCode())), QDate(2026, 3, 1));
}

TEST_F(ScoringTest, SkillLevelsHaveOneNameEach) {
    const QStringList names = {QStringLiteral("Carefree"), QStringLiteral("Novice"), QStringLiteral("Standard"),
                               QStringLiteral("Expert"),   QStringLiteral("Champion"), QStringLiteral("Master")};
    for (int level = 0; level < kSkillLevels; ++level) EXPECT_EQ(SkillNames(level), names[level]);
    EXPECT_THROW(SkillNames(6), RuntimeError);
    EXPECT_THROW(SkillNames(-1), RuntimeError);
}

}  // namespace
}  // namespace rvz
