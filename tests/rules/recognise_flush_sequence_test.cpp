/*
 * Exercises the recognisers for the run from ten to ace in one suit, for its double made of both
 * copies, and for the trump queen and king scan. A test sets rule options, deals hand and table
 * cards with SetSide, starts a search with Analyse, calls a recogniser, then reads the plans and
 * the marks left on each slot. That search state carries over between calls, so Analyse runs again
 * wherever earlier marks must not count. Kind 1 goes with trumps and 2 with a plain suit;
 * kProspectPass weighs holding out for missing cards.
 */
#include "model/state.h"
#include "prefs/state.h"
#include "rules/meld_table.h"
#include "rules/recognisers.h"
#include "rules/search_state.h"
#include "rules_fixture.h"

#include <gtest/gtest.h>

namespace rvz {
namespace {

using testing::Card;
using testing::PlanRecord;
using testing::TableMeld;

const int kFiller = Card(kClubs, kNine);

// The five cards of a suit, ten, jack, queen, king, ace; copy 1 or 2.
std::vector<int> Five(int suit, int copy = 1) {
    // The tests rely on this order: index 2 is the queen, 3 the king and 4 the ace, and expected
    // plans are compared card by card against it.
    return {Card(suit, kTen, copy), Card(suit, kJack, copy), Card(suit, kQueen, copy), Card(suit, kKing, copy),
            Card(suit, kAce, copy)};
}

// Hearts are trumps.
const std::vector<int> kFlushCards = Five(kHearts);
const std::vector<int> kFlushCards2 = Five(kHearts, 2);

using FlushTest = testing::RulesTest;

TEST_F(FlushTest, GatesChangeNothing) {
    const std::vector<int> clubs = Five(kClubs);
    SetSide(kOpponentSide, clubs);
    Analyse(5);
    EXPECT_FALSE(FoundFlushSeq(kClubs, 2, kAnyMeld));
    EXPECT_FALSE(FoundFlushSeq(kClubs, 2, kProspectPass));
    EXPECT_FALSE(FoundFlushSeq(kHearts, 2, kAnyMeld));
    for (int slot = 1; slot <= 5; ++slot) {
        EXPECT_EQ(MeldSearch().CardCheckedMask[slot], 0);
        EXPECT_EQ(MeldSearch().CardHoldState[slot], kHoldFree);
    }
    // Analyse is not repeated here, so the sequence is found on the very state the refused calls
    // left behind.
    Prefs().CommonSequence = true;
    ASSERT_TRUE(FoundFlushSeq(kClubs, 2, kAnyMeld));
    EXPECT_EQ(Plans(), (std::vector<PlanRecord>{{kSequence, clubs, 100}}));
}

TEST_F(FlushTest, TheFlushInTheHand) {
    for (const auto& [game, points] : {std::pair{0, 150}, std::pair{1, 250}, std::pair{2, 150}}) {
        Prefs().GameType = game;
        // The hand is shuffled around a filler, yet the plan must run from ten to ace: its order
        // follows the card values, not the slots.
        SetSide(kOpponentSide, {kFlushCards[4], kFlushCards[3], kFiller, kFlushCards[0], kFlushCards[2], kFlushCards[1]});
        Analyse(5);
        ASSERT_TRUE(FoundFlushSeq(kHearts, 1, kAnyMeld));
        EXPECT_EQ(Plans(), (std::vector<PlanRecord>{{kFlush, kFlushCards, points}}));
        for (int card : kFlushCards) {
            const int slot = SlotOf(card);
            EXPECT_EQ(MeldSearch().CardHoldState[slot], kHoldLocked);
            EXPECT_EQ(MeldSearch().CardKeepValue[slot], points);
            EXPECT_EQ(MeldSearch().CardMeldClassMask[slot], kClassFlush);
            EXPECT_EQ(MeldSearch().CardCheckedMask[slot], kClassFlush);
        }
    }
}

TEST_F(FlushTest, AllFivePresentButNotMadeAreHeldWithoutThreshold) {
    // Mode -2 with no further copy to come (chance 0): held all the same.
    SetRound(kHearts, Card(kHearts, kNine), 20);
    // With the other hand empty, a missing card is sure to come if it lies in the stock and cannot
    // come otherwise, so the chance is either 0 or 100.
    SetSide(kPlayerSide, {});
    SetSide(kOpponentSide, kFlushCards);
    Analyse(3);
    EXPECT_FALSE(FoundFlushSeq(kHearts, 1, kProspectPass));
    // The count is one more than the number of plans recorded, so 1 means that none was made.
    EXPECT_EQ(MeldSearch().ScenarioCount, 1);
    for (int slot = 1; slot <= 5; ++slot) {
        // Hold state and keep value part ways here: the complete flush is kept because all five
        // cards are there, while its value follows the chance of a further copy, here 0.
        EXPECT_EQ(MeldSearch().CardHoldState[slot], kHoldKept);
        EXPECT_EQ(MeldSearch().CardKeepValue[slot], 0);
    }
    // A copy in the stock: chance 100.
    SetRound(kHearts, Card(kHearts, kNine), 20, {kFlushCards2[4]});
    Analyse(3);
    FoundFlushSeq(kHearts, 1, kProspectPass);
    // The ten in slot 1 gets the flush's full 150 at chance 100.
    EXPECT_EQ(MeldSearch().CardKeepValue[1], 150);
}

TEST_F(FlushTest, OverAnEarlierMarriageTheFlushPrefersTheFreeQueen) {
    Prefs().ScoreDifferences = true;
    const int ace = kFlushCards[4], ten = kFlushCards[0], jack = kFlushCards[1];
    const int queen = kFlushCards[2], king = kFlushCards[3];
    const int queen2 = kFlushCards2[2], king2 = kFlushCards2[3];
    // The only king is the married one on the table, but the hand offers a second queen. Taking
    // that queen avoids reusing the whole marriage, so nothing is deducted and the flush keeps its
    // 150.
    SetSide(kOpponentSide, {ace, ten, queen2, jack}, {{{queen, king}, kRoyalMarriage, kClassMarriage}});
    Analyse(5);
    ASSERT_TRUE(FoundFlushSeq(kHearts, 1, kAnyMeld));
    EXPECT_EQ(Plans(), (std::vector<PlanRecord>{{kFlush, {ten, jack, queen2, king, ace}, 150}}));
    // Every king and queen of trumps it could use already married: 150 - 40.
    SetSide(kOpponentSide, {ace, ten, jack},
            {{{queen, king}, kRoyalMarriage, kClassMarriage}, {{queen2, king2}, kRoyalMarriage, kClassMarriage}});
    Analyse(5);
    ASSERT_TRUE(FoundFlushSeq(kHearts, 1, kAnyMeld));
    // Two marriages lie on the table, but a flush takes one queen and one king, so 40 comes off
    // once, not twice.
    EXPECT_EQ(Plans()[0].points, 110);
    Prefs().GameType = 1;
    Analyse(5);
    ASSERT_TRUE(FoundFlushSeq(kHearts, 1, kAnyMeld));
    // Game type 1 raises the flush to 250, and the deduction stays at 40.
    EXPECT_EQ(Plans()[0].points, 210);
    // A plain sequence over a marriage: 100 - 20.
    Prefs().CommonSequence = true;
    const std::vector<int> clubs = Five(kClubs);
    SetSide(kOpponentSide, {clubs[0], clubs[1], clubs[4]}, {{{clubs[2], clubs[3]}, kMarriage, kClassMarriage}});
    Analyse(5);
    ASSERT_TRUE(FoundFlushSeq(kClubs, 2, kAnyMeld));
    // The game type is still 1, so the plain sequence starts from 100 there too, unlike the flush.
    EXPECT_EQ(Plans()[0].points, 80);
}

TEST_F(FlushTest, TheModeRestrictsTheMeldAndTheProspect) {
    SetSide(kOpponentSide, {kFlushCards[0], kFlushCards[1], kFiller, kFlushCards[2], kFlushCards[3], kFlushCards[4]});
    Analyse(3);
    // A positive mode names a hand slot that the meld must use. Slot 3 holds the filler, so the
    // flush is refused; slot 4 below holds the queen, so it is made.
    EXPECT_FALSE(FoundFlushSeq(kHearts, 1, 3));
    EXPECT_EQ(MeldSearch().ScenarioCount, 1);
    EXPECT_EQ(MeldSearch().CardHoldState[1], kHoldFree);
    Analyse(3);
    EXPECT_TRUE(FoundFlushSeq(kHearts, 1, 4));
}

TEST_F(FlushTest, ProspectsNeedEnoughStockOrFourPresent) {
    // Skill 3; the missing cards are in the stock, the other hand is empty: chance 100 each.
    SetSide(kPlayerSide, {});
    struct Case {
        int stock;  // cards left including the turned-up card
        int present;
        // Expected keep value of slot 1, the ten: the full 150 when the prospect is weighed, 0
        // when it is turned away.
        int keep;
    };
    const Case cases[] = {
        {4, 4, 150},   // DeckSize - StockPointer = 3: the second clause
        {3, 4, 0},     // = 2
        {4, 3, 0},     // three present need (3 - 5) / 2 >= 2
        {10, 3, 150},  // (9 - 5) / 2 = 2
        {20, 1, 0},    // a single card is never weighed
        {20, 2, 150},
    };
    for (const Case& c : cases) {
        std::vector<int> hand(kFlushCards.begin(), kFlushCards.begin() + c.present);
        std::vector<int> missing(kFlushCards.begin() + c.present, kFlushCards.end());
        SetRound(kHearts, Card(kHearts, kNine), c.stock);
        // Missing cards go in from position 47 downwards, at most stock - 1 of them: a stock of 4
        // has room for three, at 47, 46 and 45. In the cases above they all fit, so a keep value
        // of 0 comes from the stock or card count, not from a card that cannot come.
        for (std::size_t i = 0; i < missing.size() && i + 1 < static_cast<std::size_t>(c.stock); ++i) {
            Game().Deck[47 - static_cast<int>(i)] = missing[i];
        }
        // The filler goes last so that the ten stays in slot 1, which is the slot checked below.
        hand.push_back(kFiller);
        SetSide(kOpponentSide, hand);
        Analyse(3);
        EXPECT_FALSE(FoundFlushSeq(kHearts, 1, kProspectPass));
        EXPECT_EQ(MeldSearch().CardKeepValue[1], c.keep) << c.stock << " / " << c.present;
    }
}

TEST_F(FlushTest, AMeldedFlushRefusesItsCardsToASecondFlushButNotToTheDouble) {
    // Without the hand requirement, the second search below cannot fail merely because the
    // remaining flush cards lie on the table.
    Prefs().NoHandReq = true;
    SetSide(kOpponentSide, kFlushCards2, {{kFlushCards, kFlush, kClassFlush}});
    Analyse(5);
    ASSERT_TRUE(FoundFlushSeq(kHearts, 1, kAnyMeld));
    EXPECT_EQ(Plans()[0].cards, kFlushCards2);
    EXPECT_FALSE(FoundFlushSeq(kHearts, 1, kAnyMeld));

    Prefs().DoubleSequence = true;
    Analyse(5);
    EXPECT_FALSE(FoundDoubleSequence(kHearts, 1, kAnyMeld));
    // Liberal remelding is what lets the double take cards already melded in a flush. Score
    // differences are off, so it plans the full 1500.
    Prefs().LiberalReMelding = true;
    Analyse(5);
    ASSERT_TRUE(FoundDoubleSequence(kHearts, 1, kAnyMeld));
    EXPECT_EQ(Plans()[0].type, kDoubleFlush);
    EXPECT_EQ(Plans()[0].points, 1500);
}

TEST_F(FlushTest, TheDoubleFlushPlansWhatLayingItScores) {
    // Each option matters to the cases: the first allows the double, the second lets it reuse
    // flush cards, the third deducts earlier melds, and the last permits the case where all ten
    // cards are on the table.
    Prefs().DoubleSequence = true;
    Prefs().LiberalReMelding = true;
    Prefs().ScoreDifferences = true;
    Prefs().NoHandReq = true;
    struct Case {
        int game;
        std::vector<TableMeld> table;
        std::vector<int> hand;
        int points;
    };
    // The double starts from 1500 in both game types, and only the deduction changes: 1500 - 150 =
    // 1350, but 1500 - 250 = 1250 in game type 1. Two earlier flushes give 1500 - 300 = 1200.
    const Case cases[] = {
        {0, {{kFlushCards, kFlush, kClassFlush}}, kFlushCards2, 1350},
        {1, {{kFlushCards, kFlush, kClassFlush}}, kFlushCards2, 1250},
        {0, {{kFlushCards, kFlush, kClassFlush}, {kFlushCards2, kFlush, kClassFlush}}, {kFiller}, 1200},
        // One earlier royal marriage among the ten cards: 1500 - 40; both: 1500 - 80.
        {0, {{{kFlushCards[2], kFlushCards[3]}, kRoyalMarriage, kClassMarriage}},
         {kFlushCards[0], kFlushCards[1], kFlushCards[4], kFlushCards2[0], kFlushCards2[1], kFlushCards2[2],
          kFlushCards2[3], kFlushCards2[4]},
         1460},
        {0, {{{kFlushCards[2], kFlushCards[3]}, kRoyalMarriage, kClassMarriage},
             {{kFlushCards2[2], kFlushCards2[3]}, kRoyalMarriage, kClassMarriage}},
         {kFlushCards[0], kFlushCards[1], kFlushCards[4], kFlushCards2[0], kFlushCards2[1], kFlushCards2[4]},
         1420},
    };
    for (const Case& c : cases) {
        Prefs().GameType = c.game;
        SetSide(kOpponentSide, c.hand, c.table);
        Analyse(5);
        ASSERT_TRUE(FoundDoubleSequence(kHearts, 1, kAnyMeld));
        EXPECT_EQ(Plans()[0].points, c.points);
    }
    // The record: ten, ten, jack, jack ... ace, ace.
    const PlanRecord record = Plans()[0];
    // The size must be asserted before the indexing below, which reads up to element 9.
    ASSERT_EQ(record.cards.size(), 10u);
    for (int i = 0; i < 10; i += 2) {
        EXPECT_EQ(ValueOf(record.cards[static_cast<std::size_t>(i)]), ValueOf(record.cards[static_cast<std::size_t>(i + 1)]));
    }
    EXPECT_EQ(ValueOf(record.cards[0]), kTen);
    EXPECT_EQ(ValueOf(record.cards[9]), kAce);
}

TEST_F(FlushTest, TheDoubleSequence) {
    std::vector<int> clubs = Five(kClubs);
    const std::vector<int> clubs2 = Five(kClubs, 2);
    clubs.insert(clubs.end(), clubs2.begin(), clubs2.end());
    SetSide(kOpponentSide, clubs);
    Analyse(5);
    EXPECT_FALSE(FoundDoubleSequence(kClubs, 2, kAnyMeld));  // DoubleSequence off
    Prefs().DoubleSequence = true;
    Analyse(5);
    EXPECT_FALSE(FoundDoubleSequence(kClubs, 2, kAnyMeld));  // CommonSequence off
    // A double in a plain suit needs both options; DoubleSequence alone was refused just above.
    Prefs().CommonSequence = true;
    Analyse(5);
    ASSERT_TRUE(FoundDoubleSequence(kClubs, 2, kAnyMeld));
    EXPECT_EQ(Plans()[0].type, kDoubleSequence);
    EXPECT_EQ(Plans()[0].points, 1000);
    // Nine of ten, the tenth in the stock (DeckSize - StockPointer = 7): held at skill 3.
    const int missing = clubs.back();
    // The second copies were appended last, so the card taken out is the second ace of clubs.
    clubs.pop_back();
    SetRound(kHearts, Card(kHearts, kNine), 8, {missing});
    SetSide(kPlayerSide, {});
    SetSide(kOpponentSide, clubs);
    Analyse(3);
    EXPECT_FALSE(FoundDoubleSequence(kClubs, 2, kProspectPass));
    EXPECT_EQ(MeldSearch().CardKeepValue[1], 1000);
    // Not to come: nothing held.
    SetRound(kHearts, Card(kHearts, kNine), 8);
    Analyse(3);
    FoundDoubleSequence(kClubs, 2, kProspectPass);
    EXPECT_EQ(MeldSearch().CardKeepValue[1], 0);
    // Unlike a complete flush, nine cards of ten are not held once the chance is 0.
    EXPECT_EQ(MeldSearch().CardHoldState[1], kHoldFree);
}

TEST_F(FlushTest, RoyalScan) {
    const int queen = kFlushCards[2], king = kFlushCards[3];
    const int king2 = kFlushCards2[3];
    SetSide(kOpponentSide, {kFiller, king, queen});
    Analyse(5);
    EXPECT_TRUE(FoundRoyalScan());
    // Both on the table, nothing of them in the hand, hand requirement on: no.
    SetSide(kOpponentSide, {kFiller}, {{{queen}, kFourQueens, kClassFourOfAKind}, {{king}, kFourKings, kClassFourOfAKind}});
    Analyse(5);
    EXPECT_FALSE(FoundRoyalScan());
    Prefs().NoHandReq = true;
    Analyse(5);
    EXPECT_TRUE(FoundRoyalScan());
    // With the hand requirement back on, the last case can succeed only through a card in the
    // hand.
    Prefs().NoHandReq = false;
    // The hand's queen of trumps serves whatever melds it belongs to: here a royal marriage with
    // the hand's other king, recorded earlier in this search; the table's king is free.
    SetSide(kOpponentSide, {queen, king2, kFiller}, {{{king}, kFourKings, kClassFourOfAKind}});
    Analyse(5);
    MeldSearchState& s = MeldSearch();
    for (int card : {queen, king2}) {
        // Setting the marks by hand stands for a marriage found earlier in this search; the bits
        // are added so that other classes stay.
        s.CardMeldClassMask[SlotOf(card)] |= kClassMarriage;
        s.CardCheckedMask[SlotOf(card)] |= kClassMarriage;
    }
    ASSERT_EQ(SlotOf(queen), 1);
    EXPECT_TRUE(FoundRoyalScan());
    // It changes nothing.
    EXPECT_EQ(s.CardCheckedMask[SlotOf(king)], 0);
    EXPECT_EQ(s.ScenarioCount, 1);
}

}  // namespace
}  // namespace rvz
