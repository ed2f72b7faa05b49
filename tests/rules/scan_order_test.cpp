/*
 * Checks the order in which the search tries the meld types, and the tests that decide whether a
 * meld is favoured. The first half builds scan lists while skill, stock, trumps and preferences
 * vary, and looks at their length, entries and positions. The second half puts melds on the score
 * record, sets stock and totals, and asks the ShouldFavor functions directly. Preferences, cards
 * and totals stay as set until a test changes them, so later cases build on earlier ones.
 */
#include "rules/scan_order.h"

#include "model/score_records.h"
#include "model/state.h"
#include "prefs/state.h"
#include "rules/meld_table.h"
#include "rules/search_state.h"
#include "rules_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace rvz {
namespace {

using testing::Card;
using testing::TableMeld;

class ScanOrderTest : public testing::RulesTest {
protected:
    // A lone nine of clubs makes no meld, so the held cards favour nothing. Tests that need other
    // cards call SetSide again.
    void SetUp() override {
        RulesTest::SetUp();
        SetSide(kOpponentSide, {Card(kClubs, kNine)});
    }
    // The scan list for the computer at a skill.
    std::vector<MeldScanEntry> Build(int skill, bool doubleEntries, int mode = kAnyMeld) {
        Analyse(skill);
        MeldSearchState& s = MeldSearch();
        s.MeldScanCount = 0;
        SetMeldScanOrder(mode, doubleEntries);
        std::vector<MeldScanEntry> list;
        for (int i = 1; i <= s.MeldScanCount; ++i) list.push_back(s.MeldScanOrder[i]);
        return list;
    }
    static std::vector<int> Types(const std::vector<MeldScanEntry>& list) {
        std::vector<int> types;
        for (const MeldScanEntry& e : list) types.push_back(e.MeldType);
        return types;
    }
    static int Position(const std::vector<MeldScanEntry>& list, int type) {
        const auto it = std::find_if(list.begin(), list.end(), [&](const MeldScanEntry& e) { return e.MeldType == type; });
        return it == list.end() ? -1 : static_cast<int>(it - list.begin());
    }
    static int Count(const std::vector<MeldScanEntry>& list, int type) {
        return static_cast<int>(std::count_if(list.begin(), list.end(), [&](const MeldScanEntry& e) { return e.MeldType == type; }));
    }
    // A turned-up card of the dix value: no dix entry heads the highest-first list.
    void NoExchange() { SetRound(kHearts, Card(kHearts, kNine), 20); }
};

TEST_F(ScanOrderTest, TheFixedOrdersHold33KindsOfEntry) {
    NoExchange();
    for (int game : {0, 1, 2}) {
        for (bool set1000 : {false, true}) {
            Prefs().GameType = game;
            Prefs().DoubleSet1000 = set1000;
            Prefs().LiberalReMelding = false;
            // With double entries 17 of the 33 stand twice: 16 + 2 * 17 = 50.
            EXPECT_EQ(Build(2, false).size(), 33u);
            EXPECT_EQ(Build(2, true).size(), 50u);
            Prefs().LiberalReMelding = true;
            EXPECT_EQ(Build(4, false).size(), 33u);
            EXPECT_EQ(Build(4, true).size(), 50u);
        }
    }
}

TEST_F(ScanOrderTest, AnExchangeThatPaysHeadsTheHighestFirstOrder) {
    // The turned-up jack of hearts ranks above the dix, the dix is free, no exchange made yet.
    std::vector<MeldScanEntry> list = Build(2, true);
    // Two dix entries come before the usual 50 and the pair at the end stays, which makes 52.
    // Without double entries it is 33 + 1 = 34.
    ASSERT_EQ(list.size(), 52u);
    EXPECT_EQ(list.front().MeldType, kDix);
    EXPECT_EQ(list[1].MeldType, kDix);
    EXPECT_EQ(list.back().MeldType, kDix);
    EXPECT_EQ(list[2].MeldType, kDoubleFlush);
    EXPECT_EQ(Build(2, false).size(), 34u);
    // Not once an exchange was taken, nor while the dix is not free (unless remelding is liberal).
    MeldSearch().DixExchangeTaken = Card(kHearts, kJack);
    MeldSearchState& s = MeldSearch();
    s.MeldScanCount = 0;
    // Called directly and not through Build, so no Analyse comes between setting DixExchangeTaken
    // and using it.
    SetMeldScanOrder(kAnyMeld, false);
    EXPECT_EQ(s.MeldScanCount, 33);
    MeldSearch().DixExchangeTaken = 0;
    // DixMeld alone removes the leading dix entry, 33 again. With DixPlus on as well it comes
    // back, 34.
    Prefs().DixMeld = true;
    EXPECT_EQ(Build(2, false).size(), 33u);
    Prefs().DixPlus = true;
    EXPECT_EQ(Build(2, false).size(), 34u);
    // The status bar's search takes the highest-first order at any skill.
    Prefs().DixPlus = false;
    MeldSearch().StatusMeldSearch = true;
    // DixMeld is still on, so no dix stands before the double flush.
    EXPECT_EQ(Types(Build(5, false)).front(), kDoubleFlush);
}

TEST_F(ScanOrderTest, EntriesCarryTheModeTheSuitsAndTheValues) {
    NoExchange();
    const std::vector<MeldScanEntry> list = Build(2, false, 7);
    for (const MeldScanEntry& e : list) EXPECT_EQ(e.SearchMode, 7);
    EXPECT_EQ(list[0], (MeldScanEntry{kDoubleFlush, kHearts, 1, 7}));
    EXPECT_EQ(list[1], (MeldScanEntry{kDoubleSequence, kClubs, 2, 7}));
    EXPECT_EQ(list[2], (MeldScanEntry{kDoubleSequence, kDiamonds, 2, 7}));
    EXPECT_EQ(list[3], (MeldScanEntry{kDoubleSequence, kHearts, 2, 7}));
    EXPECT_EQ(list[4], (MeldScanEntry{kDoubleSequence, kSpades, 2, 7}));
    EXPECT_EQ(list[5], (MeldScanEntry{kEightAces, kAce, 0, 7}));
    EXPECT_EQ(list.back(), (MeldScanEntry{kDix, 0, 0, 7}));
    // Rovavuzi and binokel: eight jacks, double rovavuzi, roundhouse, flush; bezique puts the
    // flush before the roundhouse, and the double rovavuzi first unless eight jacks score 1000.
    const std::vector<int> types = Types(list);
    // The double flush, four double sequences, the eight aces and two more entries fill places 0
    // to 7, so the compared stretch starts at 8.
    EXPECT_EQ(std::vector<int>(types.begin() + 8, types.begin() + 12),
              (std::vector<int>{kEightJacks, kDoubleRovavuzi, kRoundhouse, kFlush}));
    Prefs().GameType = 1;
    std::vector<int> bezique = Types(Build(2, false));
    EXPECT_EQ(std::vector<int>(bezique.begin() + 8, bezique.begin() + 12),
              (std::vector<int>{kDoubleRovavuzi, kEightJacks, kFlush, kRoundhouse}));
    // GameType is still 1, so the scoring of eight jacks is the one change, and it moves them
    // ahead of the double rovavuzi.
    Prefs().DoubleSet1000 = true;
    bezique = Types(Build(2, false));
    EXPECT_EQ(std::vector<int>(bezique.begin() + 8, bezique.begin() + 12),
              (std::vector<int>{kEightJacks, kDoubleRovavuzi, kFlush, kRoundhouse}));
}

TEST_F(ScanOrderTest, DoubleEntriesStandTwiceInARow) {
    NoExchange();
    const std::vector<MeldScanEntry> list = Build(2, true);
    // Four suits, twice each. The double marriages and the double flush below stand once per suit
    // or once in all, even with double entries on.
    EXPECT_EQ(Count(list, kMarriage), 8);
    const int first = Position(list, kMarriage);
    const int suits[] = {kClubs, kClubs, kDiamonds, kDiamonds, kHearts, kHearts, kSpades, kSpades};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(list[static_cast<std::size_t>(first + i)].SuitOrValue, suits[i]);
    EXPECT_EQ(Count(list, kDoubleMarriage), 4);
    EXPECT_EQ(Count(list, kFlush), 2);
    EXPECT_EQ(Count(list, kDoubleFlush), 1);
}

TEST_F(ScanOrderTest, TheChoiceOfOrder) {
    NoExchange();
    Prefs().LiberalReMelding = true;
    struct Case {
        int skill;
        int stock;
        bool multiMeld;
        bool scoreDifferences;
        int first;  // the first entry tells the order
    };
    // At skill 3 the order changes between 9 and 8 cards in the stock. MultiMeld gives lowest
    // first even with 3 cards left, and ScoreDifferences gives the shaped order even with 20.
    const Case cases[] = {
        {2, 20, false, false, kDoubleFlush},  // highest first at skill 2
        {3, 9, false, false, kDix},           // lowest first
        {3, 8, false, false, kRoundhouse},    // the shaped order (its first entries are not favoured here)
        {5, 3, true, false, kDix},
        {5, 20, false, true, kRoundhouse},
    };
    for (const Case& c : cases) {
        SetRound(kHearts, Card(kHearts, kNine), c.stock);
        Prefs().MultiMeld = c.multiMeld;
        Prefs().ScoreDifferences = c.scoreDifferences;
        Prefs().Roundhouse = true;
        const std::vector<int> types = Types(Build(c.skill, false));
        ASSERT_FALSE(types.empty());
        EXPECT_EQ(types.front(), c.first) << c.skill << " " << c.stock << " " << c.multiMeld << c.scoreDifferences;
    }
}

TEST_F(ScanOrderTest, ABlockingFourOfAKindGoesBehindTheMarriages) {
    // The starting point: with no blocking value the four aces come before the marriages, so the
    // last check of this test shows a real move.
    MeldSearch().BlockerValue = 0;
    std::vector<MeldScanEntry> list = Build(5, false);
    EXPECT_LT(Position(list, kFourAces), Position(list, kMarriage));
    Analyse(5);
    MeldSearchState& s = MeldSearch();
    s.BlockerValue = 5;
    s.MeldScanCount = 0;
    SetMeldScanOrder(kAnyMeld, true);
    list.assign(s.MeldScanOrder.begin() + 1, s.MeldScanOrder.begin() + 1 + s.MeldScanCount);
    // Steps back from the last index over 2 dix entries and 8 for the fours of a kind, four types
    // twice each. A double marriage there means that the fours follow the marriages directly.
    const int lastDoubleMarriage = static_cast<int>(list.size()) - 1 - 2 - 8;  // before the fours and the dix
    EXPECT_EQ(list[static_cast<std::size_t>(lastDoubleMarriage)].MeldType, kDoubleMarriage);
    const std::vector<int> types = Types(list);
    const std::vector<int> tail(types.end() - 10, types.end());
    EXPECT_EQ(tail, (std::vector<int>{kFourAces, kFourAces, kFourKings, kFourKings, kFourQueens, kFourQueens, kFourJacks,
                                      kFourJacks, kDix, kDix}));
    EXPECT_EQ(Count(list, kFourAces), 2);
    EXPECT_GT(Position(list, kFourAces), Position(list, kMarriage));
}

TEST_F(ScanOrderTest, AUsableFlushKeepsTheRoundhouseOut) {
    Prefs().Roundhouse = true;
    MeldSearch().FlushUsable = kNotJudged;
    Analyse(5);
    // Set again after Analyse, so that the order is certain to see kNotJudged.
    MeldSearch().FlushUsable = kNotJudged;
    MeldSearch().MeldScanCount = 0;
    SetMeldScanOrder(kAnyMeld, false);
    int roundhouses = 0;
    for (int i = 1; i <= MeldSearch().MeldScanCount; ++i) roundhouses += MeldSearch().MeldScanOrder[i].MeldType == kRoundhouse;
    // Two entries although double entries are off: while the flush is not judged, this order
    // itself lists the roundhouse twice.
    EXPECT_EQ(roundhouses, 2);
    MeldSearch().FlushUsable = -1;
    MeldSearch().MeldScanCount = 0;
    SetMeldScanOrder(kAnyMeld, false);
    for (int i = 1; i <= MeldSearch().MeldScanCount; ++i) EXPECT_NE(MeldSearch().MeldScanOrder[i].MeldType, kRoundhouse);
}

TEST_F(ScanOrderTest, TheShapedOrderNeverExceeds58Entries) {
    // Everything favoured: the doubles early, the flush three times, the rovavuzi's marriage first.
    for (bool on : {false, true}) {
        Prefs().DoubleMarriage = Prefs().DoubleRovavuzi = Prefs().DoubleSequence = Prefs().DoubleSet = on;
        Prefs().LiberalReMelding = false;
        Prefs().ScoreDifferences = true;
        Prefs().Roundhouse = true;
        SetRound(kHearts, Card(kHearts, kNine), 2);
        const std::vector<MeldScanEntry> list = Build(5, true);
        // 50 is the length of the fixed orders with double entries, so favoured melds may add up
        // to 8 more.
        EXPECT_LE(list.size(), 58u);
        EXPECT_GE(list.size(), 50u);
    }
}

TEST_F(ScanOrderTest, TheRovavuzisMarriageFirst) {
    // Skill 5, 9 cards in the stock, the rovavuzi's queen and jack in the hand and the king of
    // spades on the table.
    SetRound(kHearts, Card(kHearts, kNine), 9);
    // The king's class is four of a kind and not marriage, so marrying it to the queen in the hand
    // would be a new meld.
    SetSide(kOpponentSide, {Card(kDiamonds, kJack), Card(kSpades, kQueen)},
            {{{Card(kSpades, kKing)}, kFourKings, kClassFourOfAKind}});
    std::vector<MeldScanEntry> list = Build(5, true);
    const int marriage = Position(list, kMarriage);
    // Position gives the first marriage in the list, so this also shows that no other suit comes
    // before spades.
    EXPECT_EQ(list[static_cast<std::size_t>(marriage)], (MeldScanEntry{kMarriage, kSpades, 2, kAnyMeld}));
    EXPECT_EQ(list[static_cast<std::size_t>(marriage + 1)], (MeldScanEntry{kMarriage, kSpades, 2, kAnyMeld}));
    EXPECT_LT(marriage, Position(list, kRovavuzi));
    // With spades trumps it is the royal marriage.
    SetRound(kSpades, Card(kSpades, kNine), 9);
    list = Build(5, true);
    EXPECT_LT(Position(list, kRoyalMarriage), Position(list, kRovavuzi));
    // Below 9 cards in the stock, or with the king in the hand, not.
    SetRound(kHearts, Card(kHearts, kNine), 8);
    list = Build(5, true);
    EXPECT_GT(Position(list, kMarriage), Position(list, kRovavuzi));
}

// ------------------------------------------------------------------------------ the five tests

class FavourTest : public ScanOrderTest {
protected:
    // Puts a meld on the computer's score record as if made earlier. The detail is the suit for
    // marriages and flushes.
    void Melded(int type, int detail) { AddScoreEntry(kOpponentSide, DescribeMeldText(), MeldPointScore(type), 0, 0, type, detail); }
    static QString DescribeMeldText() { return QStringLiteral("meld"); }
    void Stock(int n) { SetRound(kHearts, Card(kHearts, kNine), n); }
};

TEST_F(FavourTest, DoubleMarriage) {
    Prefs().DoubleMarriage = true;
    Stock(20);
    EXPECT_FALSE(ShouldFavorDoubleMarriage(kClubs));
    // One marriage of the suit is not enough. The second turns the answer to yes, but not for
    // diamonds.
    Melded(kMarriage, kClubs);
    EXPECT_FALSE(ShouldFavorDoubleMarriage(kClubs));
    Melded(kMarriage, kClubs);
    EXPECT_TRUE(ShouldFavorDoubleMarriage(kClubs));
    EXPECT_FALSE(ShouldFavorDoubleMarriage(kDiamonds));
    // The rule turns round: clubs, with two marriages on record, is now refused, while diamonds,
    // with none, is favoured.
    Prefs().ScoreDifferences = true;
    EXPECT_FALSE(ShouldFavorDoubleMarriage(kClubs));
    EXPECT_TRUE(ShouldFavorDoubleMarriage(kDiamonds));  // score differences: yes
    // The human's melds do not count for the computer.
    Prefs().ScoreDifferences = false;
    ResetScores();
    AddScoreEntry(kPlayerSide, QStringLiteral("meld"), 20, 0, 0, kMarriage, kClubs);
    AddScoreEntry(kPlayerSide, QStringLiteral("meld"), 20, 0, 0, kMarriage, kClubs);
    EXPECT_FALSE(ShouldFavorDoubleMarriage(kClubs));
    // Liberal remelding: only at the end of the stock.
    Prefs().LiberalReMelding = true;
    // The computer has no marriage on record here, so the stock decides: no with 20 cards, yes
    // with 4.
    EXPECT_FALSE(ShouldFavorDoubleMarriage(kClubs));
    Stock(4);
    EXPECT_TRUE(ShouldFavorDoubleMarriage(kClubs));
    // The stock is still 4, so it is the preference that turns the answer to no.
    Prefs().DoubleMarriage = false;
    EXPECT_FALSE(ShouldFavorDoubleMarriage(kClubs));
}

TEST_F(FavourTest, DoubleRovavuziAfterARovavuziOrGrandBinokel) {
    Prefs().DoubleRovavuzi = true;
    Stock(20);
    EXPECT_FALSE(ShouldFavorDoubleRovavuzi());
    Melded(kGrandBinokel, 0);
    EXPECT_TRUE(ShouldFavorDoubleRovavuzi());
    ResetScores();
    Melded(kRovavuzi, 0);
    EXPECT_TRUE(ShouldFavorDoubleRovavuzi());
    // Or when the double rovavuzi passes the goal.
    ResetScores();
    // The double rovavuzi adds 300: 701 + 300 = 1001 passes the goal of 1000, while 700 + 300
    // merely equals it and is refused.
    Game().OpponentGameTotal = 701;
    EXPECT_TRUE(ShouldFavorDoubleRovavuzi());
    Game().OpponentGameTotal = 700;
    EXPECT_FALSE(ShouldFavorDoubleRovavuzi());
}

TEST_F(FavourTest, DoubleSetByTheGoal) {
    Prefs().DoubleSet = true;
    Stock(5);
    EXPECT_FALSE(ShouldFavorDoubleSet(kAce));  // 0 + 1000 is not above 1000
    Stock(4);
    EXPECT_TRUE(ShouldFavorDoubleSet(kAce));
    Stock(5);
    // Eight jacks add 400 here: 250 + 400 stays below the goal, 601 + 400 is the first total above
    // it.
    Game().OpponentRoundScore = 250;
    EXPECT_FALSE(ShouldFavorDoubleSet(kJack));  // 650
    Game().OpponentRoundScore = 601;
    EXPECT_TRUE(ShouldFavorDoubleSet(kJack));  // 1001
    Game().OpponentRoundScore = 0;
    // Eight jacks now score 1000, so a total of 1 is enough. The point stands in the game total
    // this time, which counts as the round score does.
    Prefs().DoubleSet1000 = true;
    Game().OpponentGameTotal = 1;
    EXPECT_TRUE(ShouldFavorDoubleSet(kJack));
    // Total and rule go back, so the two recorded fours of kings decide. Queens have none on
    // record and are refused.
    Game().OpponentGameTotal = 0;
    Prefs().DoubleSet1000 = false;
    Melded(kFourKings, 6);
    Melded(kFourKings, 6);
    EXPECT_TRUE(ShouldFavorDoubleSet(kKing));
    EXPECT_FALSE(ShouldFavorDoubleSet(kQueen));
}

TEST_F(FavourTest, DoubleSequenceAfterBothSingles) {
    Prefs().DoubleSequence = true;
    Stock(20);
    Game().PointsGoal = 3000;  // the double flush alone does not pass it
    Melded(kFlush, kHearts);
    EXPECT_FALSE(ShouldFavorDoubleSequence(kHearts));
    Melded(kFlush, kHearts);
    EXPECT_TRUE(ShouldFavorDoubleSequence(kHearts));
    EXPECT_FALSE(ShouldFavorDoubleSequence(kSpades));
}

TEST_F(FavourTest, Flush) {
    const int aceA = Card(kHearts, kAce, 1), aceB = Card(kHearts, kAce, 2);
    const int queen = Card(kHearts, kQueen), king = Card(kHearts, kKing);
    // More than 150 short of the goal, both trump aces in the test hand.
    SetSide(kOpponentSide, {aceA, aceB, queen, king});
    MeldSearchState& s = MeldSearch();
    Stock(5);
    Analyse(5);
    s.FlushUsable = -1;
    EXPECT_FALSE(ShouldFavorFlush());  // a free royal king and queen
    // The stock is still 5. Without the royal king and queen in the hand the answer turns to yes.
    SetSide(kOpponentSide, {aceA, aceB, Card(kClubs, kNine)});
    Analyse(5);
    s.FlushUsable = -1;
    EXPECT_TRUE(ShouldFavorFlush());
    SetSide(kOpponentSide, {aceA, aceB, queen, king});
    Stock(2);
    Analyse(5);
    s.FlushUsable = -1;
    EXPECT_TRUE(ShouldFavorFlush());
    // One trump ace only: from 6 cards down.
    SetSide(kOpponentSide, {aceA, queen, king});
    Stock(6);
    Analyse(5);
    s.FlushUsable = -1;
    EXPECT_TRUE(ShouldFavorFlush());
    // Not usable: from 6 cards down.
    for (const auto& [stock, favour] : {std::pair{7, false}, std::pair{6, true}}) {
        // The hand is still the one ace with queen and king, and the two stock counts lie on
        // either side of the limit.
        Stock(stock);
        Analyse(5);
        s.FlushUsable = 0;
        EXPECT_EQ(ShouldFavorFlush(), favour) << stock;
    }
    // The flush and the first four of a kind reach the goal.
    Stock(20);
    Analyse(5);
    s.FlushUsable = 0;
    // The flush is worth 150: 750 + 150 + 100 = 1000. Reaching the goal is enough here, while the
    // double melds above must pass it.
    s.FourOfAKindPoints = 100;
    Game().OpponentGameTotal = 750;
    EXPECT_TRUE(ShouldFavorFlush());
    // With the total back at 0 the goal is far off and the stock is still 20, so liberal remelding
    // alone gives the yes.
    Prefs().LiberalReMelding = true;
    Game().OpponentGameTotal = 0;
    EXPECT_TRUE(ShouldFavorFlush());
}

}  // namespace
}  // namespace rvz
