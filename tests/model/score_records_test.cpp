/*
 * Checks the score list of a round, the table of finished rounds, the date codes and the skill
 * names. Score entries and round rows live in the shared score state, are numbered from 1 and stop
 * at 80; a further one is dropped without a reported error. AddScoreEntry appends, while
 * AddTrickEntry may place its entry before a dix that is already listed, depending on the
 * preferences, the phase and the turned-up card in the game state. Dates come from the fixture's
 * clock where none is passed.
 */
#include "model/score_records.h"

#include "model/cards.h"
#include "model/meld_codes.h"
#include "prefs/state.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <vector>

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

    // Each entry gets its own index as points, so entry 80 holds 80 and the refused 99 could not
    // overwrite it unnoticed.
    for (int i = 3; i <= kMaxScoreEntries; ++i) AddScoreEntry(10, QStringLiteral("Trick"), i, 0, 0, 0, 0);
    EXPECT_EQ(s.ScoreEntryCount, 80);
    EXPECT_EQ(s.ScoreEntries[80].Points, 80) << "the 80th is stored";
    AddScoreEntry(5, QStringLiteral("Trick"), 99, 0, 0, 0, 0);
    EXPECT_EQ(s.ScoreEntryCount, 80) << "the 81st is refused";
    EXPECT_EQ(s.ScoreEntries[80].Points, 80);
    EXPECT_TRUE(ReportedErrors().empty()) << "a refusal is a warning, not an error";
}

// A dix played undeclared in the stock phase scores at its play, before its trick is won: the
// trick's entry goes before it, so that the dix follows the trick it was played in, as a meld
// follows the trick that let it be made. Hearts trumps, the jack turned up.
TEST_F(ScoringTest, APlayedDixFollowsTheEntryOfItsTrick) {
    using testing::Card;
    constexpr int P = kPlayerSide;
    constexpr int O = kOpponentSide;
    const int dix = Card(kHearts, kNine);
    const int otherDix = Card(kHearts, kNine, 2);
    const int spade = Card(kSpades, kAce);
    const int king = Card(kClubs, kKing);
    struct Entry {
        int side;
        const char* text;
        int meldType;
    };
    // A played dix ends up behind its trick in phase 1 with DixMeld off, unless that very copy is
    // the turned-up card. For example, Trick, Dix and then a trick won with the dix become Trick,
    // Trick, Dix. Entries of other meld types keep their place, even directly before a dix that
    // moves.
    const struct {
        const char* name;
        std::vector<Entry> before;  // after the previous trick's entry, in the order made
        int winner, winningCard, beatenCard;
        bool dixMeld;
        int phase;
        int turnedUp;
        std::vector<Entry> expected;  // from the previous trick's entry on
    } cases[] = {
        {"the winner led the dix", {{P, "Dix", kDix}}, P, dix, king, false, 1, 0,
         {{P, "Trick", 0}, {P, "Trick", 0}, {P, "Dix", kDix}}},
        {"the loser led the dix", {{P, "Dix", kDix}}, O, Card(kHearts, kTen), dix, false, 1, 0,
         {{P, "Trick", 0}, {O, "Trick", 0}, {P, "Dix", kDix}}},
        {"a meld of the last trick's winner stays before", {{P, "Royal Marriage", kRoyalMarriage}, {P, "Dix", kDix}}, P, dix,
         king, false, 1, 0, {{P, "Trick", 0}, {P, "Royal Marriage", kRoyalMarriage}, {P, "Trick", 0}, {P, "Dix", kDix}}},
        {"both copies of the dix in one trick", {{P, "Dix", kDix}, {O, "Dix", kDix}}, O, otherDix, dix, false, 1, 0,
         {{P, "Trick", 0}, {O, "Trick", 0}, {P, "Dix", kDix}, {O, "Dix", kDix}}},
        {"an exchanged dix is a meld of the last trick", {{P, "Exchanged Dix", kExchangedDix}}, P, spade, king, false, 1, 0,
         {{P, "Trick", 0}, {P, "Exchanged Dix", kExchangedDix}, {P, "Trick", 0}}},
        {"a dix that must be melded scores no play", {{P, "Dix", kDix}}, P, dix, king, true, 1, 0,
         {{P, "Trick", 0}, {P, "Dix", kDix}, {P, "Trick", 0}}},
        {"the play-out", {{P, "Dix", kDix}}, P, dix, king, false, 2, 0, {{P, "Trick", 0}, {P, "Dix", kDix}, {P, "Trick", 0}}},
        {"the copy turned up scores no play", {{P, "Dix", kDix}}, P, dix, king, false, 1, dix,
         {{P, "Trick", 0}, {P, "Dix", kDix}, {P, "Trick", 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the entries of the case before must go or the counts
        // below would include them.
        ResetScores();
        GameState& g = Game();
        Prefs().DixMeld = c.dixMeld;
        g.DeckSize = 48;
        g.TrumpSuit = kHearts;
        // The turned-up card is the last of the pack, at index DeckSize. A case with 0 gets the
        // jack, so that neither dix counts as turned up.
        g.Deck[g.DeckSize] = c.turnedUp != 0 ? c.turnedUp : Card(kHearts, kJack);
        g.PlayPhase = c.phase;
        // This is the previous trick, which gives the entries in between something to follow and
        // must stay first.
        AddScoreEntry(P, QStringLiteral("Trick"), 0, spade, king, 0, 0);
        for (const Entry& e : c.before) AddScoreEntry(e.side, QString::fromLatin1(e.text), 10, 0, 0, e.meldType, 0);
        // The trick is entered last, as in play, with 0 points because only the order matters
        // here.
        AddTrickEntry(c.winner, 0, c.winningCard, c.beatenCard);
        const ScoreState& s = Scores();
        // A wrong count has to end the test here, since the loop indexes the expected list by the
        // actual number of entries.
        ASSERT_EQ(s.ScoreEntryCount, static_cast<int>(c.expected.size()));
        for (int i = 1; i <= s.ScoreEntryCount; ++i) {
            // Score entries count from 1, the expected vector from 0.
            const Entry& e = c.expected[static_cast<std::size_t>(i - 1)];
            EXPECT_EQ(s.ScoreEntries[i].Side, e.side) << i;
            EXPECT_EQ(s.ScoreEntries[i].Text, QString::fromLatin1(e.text)) << i;
            EXPECT_EQ(s.ScoreEntries[i].MeldType, e.meldType) << i;
        }
        EXPECT_EQ(s.ScoreEntries[1].CardA, spade) << "the previous trick stays first";
    }
}

TEST_F(ScoringTest, ARoundRowIsRecordedAndTakenBack) {
    clock.SetNow(QDateTime(QDate(1994, 1, 11), QTime(20, 0)));
    ScoreState& s = Scores();
    // The skill waits in RoundOpponentSkill until the round is recorded; it then moves into the
    // row and the field goes back to 0.
    s.RoundOpponentSkill = 3;
    AddRoundToScoreboard(240, 160);
    ASSERT_EQ(s.RoundCount, 1);
    EXPECT_EQ(s.RoundHistory(1, kRoundSkill), 3);
    // 11 January is 10 days after New Year 1994, the day with code 0.
    EXPECT_EQ(s.RoundHistory(1, kRoundDate), 10);
    EXPECT_EQ(s.RoundHistory(1, kRoundPlayerScore), 240);
    EXPECT_EQ(s.RoundHistory(1, kRoundOpponentScore), 160);
    EXPECT_EQ(s.RoundOpponentSkill, 0);

    // Taking the round back lowers the count and also clears the four columns, so no old scores
    // remain in the unused row.
    SubtractRoundFromScoreboard(240, 160);
    EXPECT_EQ(s.RoundCount, 0);
    for (int column = 1; column <= 4; ++column) EXPECT_EQ(s.RoundHistory(1, column), 0);
}

TEST_F(ScoringTest, AGameHoldsEightyRoundsAtMost) {
    // Row r scores r points, so row 80 must still read 80 after the extra round with 999 is turned
    // away.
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
    // 25 years of 365 days, 6 leap days and 298 days within 2019 make 9125 + 6 + 298 = 9429.
    EXPECT_EQ(DateCode(QDate(2019, 10, 26)), 9429);
    // DateDecode turns a day code into a serial day number, so code 0 gives the serial of 1
    // January 1994.
    EXPECT_EQ(DateDecode(0), 34335);
    // One second past midnight checks that the time of day does not shift the code to a
    // neighbouring day.
    clock.SetNow(QDateTime(QDate(2026, 3, 1), QTime(0, 0, 1)));
    EXPECT_EQ(DateFromSerial(DateDecode(DateCode())), QDate(2026, 3, 1));
}

TEST_F(ScoringTest, SkillLevelsHaveOneNameEach) {
    const QStringList names = {QStringLiteral("Carefree"), QStringLiteral("Novice"), QStringLiteral("Standard"),
                               QStringLiteral("Expert"),   QStringLiteral("Champion"), QStringLiteral("Master")};
    for (int level = 0; level < kSkillLevels; ++level) EXPECT_EQ(SkillNames(level), names[level]);
    // Levels run from 0 to 5; the values just outside raise an error instead of giving an empty
    // name.
    EXPECT_THROW(SkillNames(6), RuntimeError);
    EXPECT_THROW(SkillNames(-1), RuntimeError);
}

}  // namespace
}  // namespace rvz
