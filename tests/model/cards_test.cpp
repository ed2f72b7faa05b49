/*
 * Checks how a card's number is turned into suit, rank, name and trick points, and how many cards
 * remain in the stock. The decoding tests work on plain numbers, while scoring follows the shared
 * preferences and the stock count follows the shared game state. Tests change both in place, so
 * the fixture resets them before each test. Errors are collected in a shared list rather than
 * thrown, and the tests read that list afterwards.
 */
#include "core/error_report.h"
#include "model/cards.h"
#include "model/state.h"
#include "prefs/state.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <climits>

namespace rvz {
namespace {

class CardsTest : public testing::TempRootTest {
protected:
    void SetUp() override {
        TempRootTest::SetUp();
        ResetPrefs();
        ResetGame();
        // The list outlives a single test, so without this an earlier test's error would upset the
        // checks on its size and its first entry.
        ReportedErrors().clear();
    }
};

struct Decoded {
    int code;
    int suit;
    int sortValue;
    int value;
    const char* name;
};

TEST_F(CardsTest, DecodesEveryKindOfCode) {
    // Worked for 420: without its units digit it is card 42, and 41 is 2 x 16 + 9, which gives
    // suit 3 and place 10 within the suit. Two copies share each rank, so place 10 is rank 5, the
    // queen.
    const Decoded cases[] = {
        {10, 1, 1, 1, "Seven of Clubs"},      // the first seven of clubs
        {20, 1, 2, 1, "Seven of Clubs"},      // its twin
        {15, 1, 1, 1, "Seven of Clubs"},      // the units digit changes nothing
        {640, 4, 16, 8, "Ace of Hearts"},     // the second ace of hearts
        {490, 4, 1, 1, "Seven of Hearts"},    // the two sevens of hearts
        {500, 4, 2, 1, "Seven of Hearts"},
        {330, 3, 1, 1, "Seven of Spades"},
        {420, 3, 10, 5, "Queen of Spades"},
        {250, 2, 9, 5, "Queen of Diamonds"},
        {999, 7, 3, 2, "Eight of "},          // the empty-slot marker
        {0, 1, 0, 1, "Seven of Clubs"},       // 0 and 1..9 decode as the seven of clubs
        {7, 1, 0, 1, "Seven of Clubs"},
        {650, 5, 1, 1, "Seven of "},          // past the pack: suit 5 has no name
    };
    for (const Decoded& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(SuitOf(c.code), c.suit);
        EXPECT_EQ(GetCardSortValue(c.code), c.sortValue);
        EXPECT_EQ(ValueOf(c.code), c.value);
        EXPECT_EQ(DescribeCard(c.code), QString::fromLatin1(c.name));
    }
    EXPECT_EQ(DescribeSuit(999), QString());
    EXPECT_EQ(DescribeValue(999), QStringLiteral("Eight"));
    EXPECT_TRUE(ReportedErrors().empty()) << "no code raises";
}

TEST_F(CardsTest, CardCodeOfNamesEachCopyOfEachCard) {
    for (int suit = 1; suit <= 4; ++suit) {
        for (int value = 1; value <= 8; ++value) {
            for (int copy = 1; copy <= 2; ++copy) {
                const int code = CardCodeOf(suit, value, copy);
                EXPECT_EQ(SuitOf(code), suit);
                EXPECT_EQ(ValueOf(code), value);
                // The two copies of a rank sort next to each other, the first on the odd place:
                // rank 8 takes places 15 and 16.
                EXPECT_EQ(GetCardSortValue(code), 2 * value - 2 + copy);
            }
        }
    }
}

TEST_F(CardsTest, ResultOutsideSixteenBitsIsReportedAndGivesZero) {
    // The suit would come to more than 13 million here, far past 32767. The caller gets 0, which
    // is no suit, and the report keeps the offending code in its location.
    EXPECT_EQ(SuitOf(INT_MAX), 0);
    ASSERT_EQ(ReportedErrors().size(), 1u);
    EXPECT_EQ(ReportedErrors()[0].number, err::Overflow);
    EXPECT_EQ(ReportedErrors()[0].location, QStringLiteral("Carddisp:SuitOf (2147483647)"));
}

int PackPoints(int deckSize) {
    int total = 0;
    for (int n = 1; n <= 64; ++n) {
        // Dropping two ranks in two copies from four suits removes 16 of the 64 cards, which
        // leaves the short pack.
        if (deckSize == 48 && ValueOf(10 * n) <= kEight) continue;
        total += ScoreValueOf(10 * n);
    }
    return total;
}

TEST_F(CardsTest, TrickPointsUnderEachScoring) {
    const int king = CardCodeOf(kSpades, kKing, 1);
    const int ace = CardCodeOf(kSpades, kAce, 1);
    const int queen = CardCodeOf(kSpades, kQueen, 1);
    const int jack = CardCodeOf(kSpades, kJack, 1);
    EXPECT_EQ(PackPoints(48), 240);
    EXPECT_EQ(PackPoints(64), 240) << "sevens and eights count nothing";
    EXPECT_EQ(ScoreValueOf(jack), 2);
    EXPECT_EQ(ScoreValueOf(queen), 3);
    EXPECT_EQ(ScoreValueOf(king), 4);
    EXPECT_EQ(ScoreValueOf(ace), 11);

    Prefs().SimpleScoring = true;
    EXPECT_EQ(PackPoints(48), 240);
    EXPECT_EQ(ScoreValueOf(jack), 0);
    EXPECT_EQ(ScoreValueOf(queen), 5);
    EXPECT_EQ(ScoreValueOf(ace), 10);

    Prefs().BrisqueScores = true;  // brisque wins over simplified scoring
    // SimpleScoring is still on at this point, so the fall from 240 to 160 shows which setting
    // takes precedence.
    EXPECT_EQ(PackPoints(48), 160);
    EXPECT_EQ(ScoreValueOf(king), 0);
    EXPECT_EQ(ScoreValueOf(ace), 10);
    EXPECT_EQ(ScoreValueOf(999), 0);
}

TEST_F(CardsTest, StockCountAroundTheEnds) {
    GameState& g = Game();
    g.DeckSize = 48;
    // Inside the pack the count is DeckSize - StockPointer + 1, as the card pointed at is still in
    // the stock: 48 - 25 + 1 = 24. Pointers below 1 count as a full stock and those past the end
    // as an empty one, never as a negative number.
    const struct {
        int pointer;
        int count;
    } cases[] = {{0, 48}, {-3, 48}, {1, 48}, {25, 24}, {48, 1}, {49, 0}, {60, 0}};
    for (const auto& c : cases) {
        g.StockPointer = c.pointer;
        EXPECT_EQ(StockCount(), c.count) << c.pointer;
    }
}

}  // namespace
}  // namespace rvz
