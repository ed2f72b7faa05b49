/*
 * Checks how the roundhouse and grand binokel are recognised, what points they bring and when
 * their cards are worth holding. Each test lays out the computer's cards, calls Analyse to ready
 * the search, runs a recogniser and reads the plan records or the slot arrays of the search state.
 * The preferences decide which table cards may serve again and what is deducted for the melds they
 * come from. A changed layout needs a new Analyse before the next recogniser call.
 */
#include "model/state.h"
#include "prefs/state.h"
#include "rules/meld_table.h"
#include "rules/recognisers.h"
#include "rules/search_state.h"
#include "rules_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace rvz {
namespace {

using testing::Card;
using testing::PlanRecord;
using testing::TableMeld;

const int kFiller = Card(kClubs, kNine);

// The roundhouse's cards in its fixed order, copy 1 or 2.
std::vector<int> Roundhouse(int copy = 1) {
    // Queens take indexes 0 to 3 and kings 4 to 7, by suit number within each value. Plan records
    // are compared with this list in order, so the tests depend on it.
    std::vector<int> cards;
    for (int value : {kQueen, kKing}) {
        for (int suit = 1; suit <= 4; ++suit) cards.push_back(Card(suit, value, copy));
    }
    return cards;
}
const std::vector<int> kRound = Roundhouse();
const std::vector<int> kRound2 = Roundhouse(2);
int Queen(int suit, int copy = 1) { return Card(suit, kQueen, copy); }
int King(int suit, int copy = 1) { return Card(suit, kKing, copy); }

class RoundhouseTest : public testing::RulesTest {
protected:
    // The base SetUp goes first because it resets the preferences and would undo the two rules
    // switched on here.
    void SetUp() override {
        RulesTest::SetUp();
        Prefs().Roundhouse = true;
        Prefs().GrandBinokel = true;
    }
    // The hand holds the roundhouse cards but those listed, plus a filler card.
    static std::vector<int> Without(std::initializer_list<int> left) {
        std::vector<int> hand{kFiller};
        for (int card : kRound) {
            if (std::find(left.begin(), left.end(), card) == left.end()) hand.push_back(card);
        }
        return hand;
    }
};

TEST_F(RoundhouseTest, OffItsRuleNothingChanges) {
    Prefs().Roundhouse = false;
    Prefs().GrandBinokel = false;
    SetSide(kOpponentSide, kRound);
    Analyse(5);
    // 5 is a marker: the later tests show that a call past the rule check overwrites it, with 3 or
    // 8.
    MeldSearch().RoundhouseCardsMissing = 5;
    EXPECT_FALSE(FoundRoundhouse(kAnyMeld));
    EXPECT_FALSE(FoundRoundhouse(kProspectPass));
    EXPECT_FALSE(FoundGrandBinokel(kAnyMeld));
    EXPECT_EQ(MeldSearch().RoundhouseCardsMissing, 5);
    for (int slot = 1; slot <= 8; ++slot) EXPECT_EQ(MeldSearch().CardCheckedMask[slot], 0);
}

TEST_F(RoundhouseTest, AllEightInTheHand) {
    // The hand is shuffled while the expected record keeps the fixed order, so a plan built in
    // hand order would fail.
    SetSide(kOpponentSide, {kRound[7], kRound[0], kRound[5], kRound[2], kRound[4], kRound[1], kRound[6], kRound[3]});
    Analyse(5);
    MeldSearch().RoundhouseCardsMissing = 3;
    ASSERT_TRUE(FoundRoundhouse(kAnyMeld));
    EXPECT_EQ(Plans(), (std::vector<PlanRecord>{{kRoundhouse, kRound, 240}}));
    EXPECT_EQ(MeldSearch().RoundhouseCardsMissing, 8);
    for (int slot = 1; slot <= 8; ++slot) {
        EXPECT_EQ(MeldSearch().CardKeepValue[slot], 240);
        EXPECT_EQ(MeldSearch().CardHoldState[slot], kHoldLocked);
        EXPECT_EQ(MeldSearch().CardCheckedMask[slot], kClassRoundhouse);
    }
}

TEST_F(RoundhouseTest, AModeNamingAnotherSlot) {
    std::vector<int> hand = kRound;
    // Slots 1 to 4 hold the queens, 5 the filler and 6 to 9 the kings. Mode 5 names a slot outside
    // the meld, mode 6 the first king.
    hand.insert(hand.begin() + 4, kFiller);
    SetSide(kOpponentSide, hand);
    Analyse(5);
    EXPECT_FALSE(FoundRoundhouse(5));
    EXPECT_EQ(MeldSearch().ScenarioCount, 1);
    EXPECT_EQ(MeldSearch().CardHoldState[1], kHoldFree);
    EXPECT_EQ(MeldSearch().CardKeepValue[1], 0);
    Analyse(5);
    EXPECT_TRUE(FoundRoundhouse(6));
}

TEST_F(RoundhouseTest, AMarriedKingServesOnlyUnderLiberalRemelding) {
    const std::vector<TableMeld> table{{{Queen(kClubs), King(kClubs)}, kMarriage, kClassMarriage}};
    std::vector<int> hand = Without({Queen(kClubs), King(kClubs)});
    SetSide(kOpponentSide, hand, table);
    Analyse(5);
    EXPECT_FALSE(FoundRoundhouse(kAnyMeld));
    // The other copies serve.
    hand.push_back(Queen(kClubs, 2));
    hand.push_back(King(kClubs, 2));
    SetSide(kOpponentSide, hand, table);
    Analyse(5);
    ASSERT_TRUE(FoundRoundhouse(kAnyMeld));
    EXPECT_EQ(Plans()[0].points, 240);
    EXPECT_EQ(Plans()[0].cards[4], King(kClubs, 2));
    // Liberal remelding: the married copies on the table are met first; with score differences
    // their marriage is taken off (the hand condition is met, so no other copy is considered).
    Prefs().LiberalReMelding = true;
    Prefs().ScoreDifferences = true;
    Analyse(5);
    ASSERT_TRUE(FoundRoundhouse(kAnyMeld));
    // 240 less the 20 of the clubs marriage, whose queen and king are both used again.
    EXPECT_EQ(Plans()[0].points, 220);
    EXPECT_EQ(Plans()[0].cards[4], King(kClubs));
    Prefs().ScoreDifferences = false;
    Analyse(5);
    ASSERT_TRUE(FoundRoundhouse(kAnyMeld));
    EXPECT_EQ(Plans()[0].points, 240);
}

TEST_F(RoundhouseTest, AllOnTheTableTakeTheFirstHandCopyInTheFixedOrder) {
    // As flush cards these may serve again, unlike the married pair above, but with the filler
    // alone in the hand the meld would add no new card and is refused.
    const std::vector<TableMeld> table{{kRound, kFlush, kClassFlush}};
    SetSide(kOpponentSide, {kFiller}, table);
    Analyse(5);
    EXPECT_FALSE(FoundRoundhouse(kAnyMeld));
    // The king lies in slot 1 and the queen in slot 3, yet the queen is exchanged, being index 2
    // of the fixed order against the king's 5. One hand card is enough, so the king's table copy
    // stays in the plan.
    SetSide(kOpponentSide, {King(kDiamonds, 2), kFiller, Queen(kSpades, 2)}, table);
    Analyse(5);
    ASSERT_TRUE(FoundRoundhouse(kAnyMeld));
    std::vector<int> expected = kRound;
    expected[2] = Queen(kSpades, 2);
    EXPECT_EQ(Plans()[0].cards, expected);
}

TEST_F(RoundhouseTest, WorthHoldingOutFor) {
    // Skill 3, the missing cards in the stock and the other hand empty: each comes for sure.
    SetSide(kPlayerSide, {});
    const std::vector<int> missing3{Queen(kHearts), King(kSpades), King(kHearts)};
    // Twelve cards put StockPointer at 37, so DeckSize - StockPointer is 11, and (11 - 5) / 2 = 3
    // just covers the three missing cards.
    SetRound(kHearts, Card(kHearts, kNine), 12, {missing3[0], missing3[1], missing3[2]});
    SetSide(kOpponentSide, Without({Queen(kHearts), King(kSpades), King(kHearts)}));
    Analyse(3);
    EXPECT_TRUE(FoundRoundhouse(kProspectPass));
    EXPECT_EQ(MeldSearch().RoundhouseCardsMissing, 3);
    EXPECT_EQ(MeldSearch().CardKeepValue[SlotOf(Queen(kClubs))], 240);
    EXPECT_EQ(MeldSearch().CardHoldState[SlotOf(Queen(kClubs))], kHoldKept);
    // Not in the status bar's search; and any later call sets the count back to 8.
    MeldSearch().StatusMeldSearch = true;
    Analyse(3);
    EXPECT_FALSE(FoundRoundhouse(kProspectPass));
    EXPECT_EQ(MeldSearch().RoundhouseCardsMissing, 8);
    EXPECT_EQ(MeldSearch().CardKeepValue[SlotOf(Queen(kClubs))], 0);
    MeldSearch().StatusMeldSearch = false;
    // Three present: weighed, but not worth holding out for.
    SetRound(kHearts, Card(kHearts, kNine), 16, {kRound[3], kRound[4], kRound[5], kRound[6], kRound[7]});
    SetSide(kOpponentSide, {kFiller, kRound[0], kRound[1], kRound[2]});
    Analyse(3);
    EXPECT_FALSE(FoundRoundhouse(kProspectPass));
    EXPECT_EQ(MeldSearch().RoundhouseCardsMissing, 8);
    EXPECT_EQ(MeldSearch().CardKeepValue[2], 240);
    // All eight present: weighed with the chance of a further copy, and no.
    SetRound(kHearts, Card(kHearts, kNine), 16, {Queen(kClubs, 2)});
    SetSide(kOpponentSide, kRound);
    Analyse(3);
    EXPECT_FALSE(FoundRoundhouse(kProspectPass));
    EXPECT_EQ(MeldSearch().CardKeepValue[1], 240);
}

TEST_F(RoundhouseTest, StockNeededForTheMissingCards) {
    SetSide(kPlayerSide, {});
    // Four present need DeckSize - StockPointer >= 13.
    for (const auto& [stock, keep] : {std::pair{14, 240}, std::pair{13, 0}}) {
        // DeckSize - StockPointer is one less than the stock count: 14 gives 13 and passes, 13
        // gives 12 and fails.
        SetRound(kHearts, Card(kHearts, kNine), stock, {kRound[4], kRound[5], kRound[6], kRound[7]});
        SetSide(kOpponentSide, {kFiller, kRound[0], kRound[1], kRound[2], kRound[3]});
        Analyse(3);
        FoundRoundhouse(kProspectPass);
        EXPECT_EQ(MeldSearch().CardKeepValue[2], keep) << stock;
    }
    // A grand binokel with one card present needs 9.
    for (const auto& [stock, keep] : {std::pair{10, 80}, std::pair{9, 0}}) {
        // Two cards are missing: a stock of 10 gives (9 - 5) / 2 = 2, just enough, and 9 gives
        // 1.5.
        SetRound(kHearts, Card(kHearts, kNine), stock, {King(kSpades), Queen(kSpades)});
        SetSide(kOpponentSide, {kFiller, Card(kDiamonds, kJack)});
        Analyse(3);
        EXPECT_FALSE(FoundGrandBinokel(kProspectPass));
        EXPECT_EQ(MeldSearch().CardKeepValue[2], keep) << stock;
    }
}

TEST_F(RoundhouseTest, WorkedValuesOfTheNetPoints) {
    Prefs().ScoreDifferences = true;
    Prefs().LiberalReMelding = true;
    Prefs().NoHandReq = true;
    const int marriage = kClassMarriage;
    const int married4 = kClassMarriage | kClassFourOfAKind;
    // Hearts trumps.
    SetSide(kOpponentSide, kRound);
    Analyse(5);
    ASSERT_TRUE(FoundRoundhouse(kAnyMeld));
    EXPECT_EQ(Plans()[0].points, 240);

    // The clubs marriage costs 20 and the royal one, in the trump suit, 40: 240 - 20 - 40 = 180.
    SetSide(kOpponentSide, {Queen(kDiamonds), Queen(kSpades), King(kDiamonds), King(kSpades)},
            {{{Queen(kClubs), King(kClubs)}, kMarriage, marriage}, {{Queen(kHearts), King(kHearts)}, kRoyalMarriage, marriage}});
    Analyse(5);
    ASSERT_TRUE(FoundRoundhouse(kAnyMeld));
    EXPECT_EQ(Plans()[0].points, 180);

    std::vector<TableMeld> all;
    // The kings and queens are all both married and in fours of a kind. By the usual values the
    // marriages take 3 * 20 + 40 = 100, four kings 80 and four queens 60, so nothing is left of
    // the 240 and no plan is added.
    for (int suit = 1; suit <= 4; ++suit) all.push_back({{Queen(suit), King(suit)}, kMarriage, married4});
    SetSide(kOpponentSide, {kFiller}, all);
    Analyse(5);
    EXPECT_FALSE(FoundRoundhouse(kAnyMeld));
    EXPECT_EQ(MeldSearch().ScenarioCount, 1);
    EXPECT_EQ(MeldSearch().CardHoldState[SlotOf(Queen(kClubs))], kHoldLocked);

    // The grand binokel: the king and queen of spades with the jack of diamonds.
    const int jack = Card(kDiamonds, kJack), queen = Queen(kSpades), king = King(kSpades);
    // The grand binokel's 80 less the 40 of the rovavuzi, both of whose cards serve again.
    SetSide(kOpponentSide, {king}, {{{jack, queen}, kRovavuzi, kClassRovavuzi}});
    Analyse(5);
    ASSERT_TRUE(FoundGrandBinokel(kAnyMeld));
    EXPECT_EQ(Plans(), (std::vector<PlanRecord>{{kGrandBinokel, {king, jack, queen}, 40}}));

    // The queen carries both classes, so the rovavuzi and the spades marriage both come off: 80 -
    // 40 - 20 = 20.
    SetSide(kOpponentSide, {kFiller}, {{{jack}, kRovavuzi, kClassRovavuzi}, {{queen}, kRovavuzi, kClassRovavuzi | kClassMarriage}, {{king}, kMarriage, kClassMarriage}});
    Analyse(5);
    ASSERT_TRUE(FoundGrandBinokel(kAnyMeld));
    EXPECT_EQ(Plans()[0].points, 20);

    // With spades trumps the same marriage is royal and costs 40: 80 - 40 - 40 = 0, and a net of
    // zero is no meld.
    SetRound(kSpades, Card(kSpades, kNine), 20);
    Analyse(5);
    EXPECT_FALSE(FoundGrandBinokel(kAnyMeld));
    EXPECT_EQ(MeldSearch().ScenarioCount, 1);
}

TEST_F(RoundhouseTest, TheGrandBinokelPrefersACopyOutsideTheRovavuzi) {
    Prefs().ScoreDifferences = true;
    Prefs().LiberalReMelding = true;
    const int jack = Card(kDiamonds, kJack), queen = Queen(kSpades), king = King(kSpades);
    const int jack2 = Card(kDiamonds, kJack, 2);
    // With jack2 in the plan the rovavuzi gives up its queen alone, so its 40 is not deducted and
    // the full 80 counts.
    SetSide(kOpponentSide, {king, jack2}, {{{jack, queen}, kRovavuzi, kClassRovavuzi}});
    Analyse(5);
    ASSERT_TRUE(FoundGrandBinokel(kAnyMeld));
    EXPECT_EQ(Plans(), (std::vector<PlanRecord>{{kGrandBinokel, {king, jack2, queen}, 80}}));
    // Without liberal remelding the rovavuzi's queen is refused: no grand binokel.
    Prefs().LiberalReMelding = false;
    Analyse(5);
    EXPECT_FALSE(FoundGrandBinokel(kAnyMeld));
}

TEST_F(RoundhouseTest, TheBlockerTrialCountsOnlyUnmeldedHandCardsForTheGrandBinokel) {
    Prefs().NoHandReq = true;
    const int jack = Card(kDiamonds, kJack), queen = Queen(kSpades), king = King(kSpades);
    SetSide(kOpponentSide, {kFiller}, {{{jack, queen, king}, kFlush, kClassFlush}});
    Analyse(5);
    // NoHandReq is on, yet the meld is refused, because its three cards all lie on the table.
    MeldSearch().BlockerTest = true;
    EXPECT_FALSE(FoundGrandBinokel(kAnyMeld));
    // The roundhouse does not look at the trial.
    SetSide(kOpponentSide, {kFiller}, {{kRound, kFlush, kClassFlush}});
    Analyse(5);
    MeldSearch().BlockerTest = true;
    EXPECT_TRUE(FoundRoundhouse(kAnyMeld));
    // During the trial the grand binokel exchanges no copies.
    Prefs().NoHandReq = false;
    // The cards of the test above, which gave 80 with jack2. Here the king meets the hand
    // condition, the table jack stays in the plan and the rovavuzi comes off: 80 - 40 = 40.
    SetSide(kOpponentSide, {king, Card(kDiamonds, kJack, 2)}, {{{jack, queen}, kRovavuzi, kClassRovavuzi}});
    Prefs().LiberalReMelding = true;
    Prefs().ScoreDifferences = true;
    Analyse(5);
    MeldSearch().BlockerTest = true;
    ASSERT_TRUE(FoundGrandBinokel(kAnyMeld));
    EXPECT_EQ(Plans()[0].points, 40);
}

}  // namespace
}  // namespace rvz
