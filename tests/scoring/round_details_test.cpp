/*
 * Compares two texts character by character: the list of where a round's points came from, and the
 * hall of fame drawn from the players' score files. The round tests put score entries into memory
 * through the two helpers below, then ask for the text or have it shown. The hall of fame tests
 * write small files into the scores folder first, because that text is read from disk. Windows and
 * speech are checked through the messages and sound calls the fixture records.
 */
#include "scoring/round_details.h"

#include "model/cards.h"
#include "scoring_fixture.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

// The round details break lines with a bare line feed, while the hall of fame text further down
// uses "\r\n". The two must not be swapped in the expected strings.
const QString kNl = QStringLiteral("\n");

class RoundDetailsTest : public ScoringTest {
protected:
    // The two cards supply the words after the points: Ace and Ten of Hearts give "Ace of Hearts
    // over Ten".
    static void Trick(int side, int points, int winner, int beaten) {
        AddScoreEntry(side, QStringLiteral("Trick"), points, winner, beaten, 0, 0);
    }
    // A meld entry has 0 for both cards, so its line is made from the points and the name alone.
    static void Meld(int side, int points, const QString& name) { AddScoreEntry(side, name, points, 0, 0, 10, 1); }
};

// Whether anything is listed depends on the entries and not on the score: 120 points without an
// entry still read as none.
TEST_F(RoundDetailsTest, NoEntriesReadNoPointsWhateverTheScores) {
    Game().PlayerRoundScore = 120;
    EXPECT_EQ(RoundDetailsText(), QStringLiteral("No points scored yet."));
}

// The opponent's block comes first even when empty. Its heading says "points" and the player's
// says "pts", whatever the number. The beaten card's suit is left out here because both cards are
// hearts.
TEST_F(RoundDetailsTest, ASideWithoutEntriesShowsNoPoints) {
    Game().PlayerRoundScore = 21;
    Trick(kPlayerSide, 21, Card(kHearts, kAce), Card(kHearts, kTen));
    EXPECT_EQ(RoundDetailsText(), QStringLiteral("Opponent (0 points) :") + kNl + QStringLiteral("    No points") + kNl + kNl +
                                      QStringLiteral("Player (21 pts) :") + kNl +
                                      QStringLiteral("    21 for Ace of Hearts over Ten (Trick 1)"));
}

// Trick numbers run through both sides, so the player's first trick is number 2. The headings show
// the round scores, which stay 0 here although the player's entries add up to 10 + 20 + 40 + 150 =
// 220.
TEST_F(RoundDetailsTest, MeldsAfterATrickJoinItsLine) {
    Trick(kOpponentSide, 4, Card(kSpades, kJack, 2), Card(kClubs, kNine));  // a trump over a plain card
    Trick(kPlayerSide, 10, Card(kClubs, kTen), Card(kClubs, kSeven));
    Meld(kPlayerSide, 20, QStringLiteral("Marriage"));
    Meld(kPlayerSide, 40, QStringLiteral("Royal Marriage"));
    Meld(kPlayerSide, 150, QStringLiteral("Flush"));
    // The last trick before this meld is the player's, so the meld does not join the opponent's
    // line for trick 1 but gets a line of its own.
    Meld(kOpponentSide, 40, QStringLiteral("Four Jacks"));
    const QString text = RoundDetailsText();
    EXPECT_EQ(text, QStringLiteral("Opponent (0 points) :") + kNl + QStringLiteral("    4 for Jack of Spades over Nine of Clubs (Trick 1)") +
                        kNl + QStringLiteral("    40 for Four Jacks") + kNl + kNl + QStringLiteral("Player (0 pts) :") + kNl +
                        QStringLiteral("    10 for Ten of Clubs over Seven (Trick 2) + 20 for Marriage") + kNl +
                        QStringLiteral("             + 40 for Royal Marriage + 150 for Flush"));
}

TEST_F(RoundDetailsTest, TheDetailsAreShownAndSpokenForTheRound) {
    Game().RoundNumber = 3;
    ShowRoundDetails();
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Points Scored In Round 3"));
    EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("No points scored yet."));
    // The list has four button places, and the unused ones are empty strings.
    EXPECT_EQ(ShownMessages()[0].buttons, (QStringList{QStringLiteral("OK"), {}, {}, {}}));
    EXPECT_EQ(Core().MessageVoice, 0);
}

class HallOfFameTest : public ScoringTest {};

// A scoreboard file exists here, but nothing stands before its separator, so it counts no finished
// game. The spoken sentence differs from the one shown.
TEST_F(HallOfFameTest, WithoutGamesThereIsNoHallOfFame) {
    WriteFile(InScores(QStringLiteral("fred.psb")), "-1,-1,-1,-1,-1,-1\r\n");
    ShowHOF();
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("No games have been completed yet."));
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Hall Of Fame"));
    EXPECT_TRUE(SoundCalls().contains(QStringLiteral("SpeakOut(0, There is no hall of fame.)")));
}

TEST_F(HallOfFameTest, TheBestAndWorstOfEveryPlayerAreNamed) {
    // Anna's file in the two-value layout; equal highs keep the first met (Anna before Fred).
    WriteFile(InScores(QStringLiteral("anna.psb")), "1100,900\r\n700,1000\r\n-1,-1\r\n");
    // The second game is level at 1000 and enters neither margin, otherwise a narrowest margin
    // would be 0. The row after the separator is a round of an unfinished game; if it counted, its
    // 2000 would be the highest score.
    WriteFile(InScores(QStringLiteral("fred.psb")),
              "48,5,2,9000,1100,1000\r\n48,5,2,9000,1000,1000\r\n48,5,2,9000,980,1010\r\n-1,-1,-1,-1,-1,-1\r\n"
              "48,5,2,9000,2000,0\r\n");
    // If this file were read, its 1 point would replace both lowest scores.
    WriteFile(InScores(QStringLiteral("fred.psboff")), "1,1\r\n-1,-1\r\n");  // a leftover, no player
    const HallOfFame fame = HallOfFameText();
    EXPECT_TRUE(fame.leftOut.isEmpty());
    // Game numbers count within one player's file. The margins are 1100 - 900 = 200 and 1100 -
    // 1000 = 100 for the wins, 1000 - 700 = 300 and 1010 - 980 = 30 for the losses.
    EXPECT_EQ(fame.text, QStringLiteral("Highest Scores:\r\n"
                                        "    Player: 1100 points scored by Anna in game 1\r\n"
                                        "    Opponent: 1010 points scored against Fred in game 3\r\n"
                                        "\r\n"
                                        "Lowest Scores:\r\n"
                                        "    Player: 700 points scored by Anna in game 2\r\n"
                                        "    Opponent: 900 points scored against Anna in game 1\r\n"
                                        "\r\n"
                                        "Winning Margins:\r\n"
                                        "    Widest: Anna won by 200 points in game 1\r\n"
                                        "    Narrowest: Fred won by 100 points in game 1\r\n"
                                        "\r\n"
                                        "Losing Margins:\r\n"
                                        "    Widest: Anna lost by 300 points in game 2\r\n"
                                        "    Narrowest: Fred lost by 30 points in game 3"));
}

// A section without games disappears together with its heading, and the text ends without a line
// break. The one game, in the four-value layout, is both the widest and the narrowest win.
TEST_F(HallOfFameTest, OnlyWonGamesLeaveOutTheLosingMargins) {
    WriteFile(InScores(QStringLiteral("fred.psb")), "3,9000,1100,1000\r\n-1,-1,-1,-1\r\n");
    const QString text = HallOfFameText().text;
    EXPECT_TRUE(text.contains(QStringLiteral("Winning Margins:")));
    EXPECT_FALSE(text.contains(QStringLiteral("Losing Margins:")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("Narrowest: Fred won by 100 points in game 1")));
}

TEST_F(HallOfFameTest, AScoreboardThatDoesNotReadIsLeftOutWithANotice) {
    // One unreadable value leaves out the whole player, while the other player's file still gives
    // a hall of fame.
    WriteFile(InScores(QStringLiteral("anna.psb")), "48,5,2,9000,1100,x\r\n");
    WriteFile(InScores(QStringLiteral("fred.psb")), "48,5,2,9000,1100,1000\r\n-1,-1,-1,-1,-1,-1\r\n");
    ShowHOF();
    // The order matters: the hall of fame is shown first and the notice after it.
    ASSERT_EQ(ShownMessages().size(), 2u);
    EXPECT_TRUE(ShownMessages()[0].message.startsWith(QStringLiteral("Highest Scores:")));
    EXPECT_EQ(ShownMessages()[1].message,
              QStringLiteral("The scoreboard of Anna could not be read, so it is left out of the hall of fame."));
    EXPECT_EQ(ShownMessages()[1].title, QStringLiteral("Hall Of Fame"));
    EXPECT_TRUE(ReportedErrors().empty()) << "damaged data, not an error of the program";
    EXPECT_TRUE(SoundCalls().contains(QStringLiteral("SpeakOut(0, Hall of fame.)")));
}

}  // namespace
}  // namespace rvz::testing
