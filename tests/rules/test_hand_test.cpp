/*
 * Checks how one side's cards are loaded into the meld search's test hand, and the counts,
 * look-ups and orderings that work on it. A typical test sets up the game with the fixture, loads
 * a side through Analyse, SetTestOpponent or SetTestPlayer, and then reads the shared record
 * returned by MeldSearch(). Game state and preferences must be set before the load, because the
 * record reflects them only once a side is loaded. Slots count from 1, with the hand part first,
 * then an empty slot, then the melded groups.
 */
#include "rules/test_hand.h"

#include "display/cards/hand_layout.h"
#include "model/hand_geometry.h"
#include "model/state.h"
#include "prefs/state.h"
#include "rules/meld_table.h"
#include "rules/play_helpers.h"
#include "rules/search_state.h"
#include "rules_fixture.h"

#include <gtest/gtest.h>

namespace rvz {
namespace {

using testing::Card;
using testing::TableMeld;

using TestHandTest = testing::RulesTest;

// Reads the slots up to TestHandCount, so the result includes empty slots and melded cards as well
// as the hand part.
std::vector<int> TestHandCards() {
    const MeldSearchState& s = MeldSearch();
    std::vector<int> cards;
    for (int slot = 1; slot <= s.TestHandCount; ++slot) cards.push_back(s.TestHand[slot]);
    return cards;
}

TEST_F(TestHandTest, TheDixesOfTheHandGoToItsEnd) {
    // Hearts are trumps: the nine of hearts is the dix of the 48-card pack.
    const int dix1 = Card(kHearts, kNine, 1);
    const int dix2 = Card(kHearts, kNine, 2);
    const int low = Card(kClubs, kNine);
    const int jack = Card(kSpades, kJack);
    const int queen = Card(kSpades, kQueen);
    const int king = Card(kSpades, kKing);
    const int ten = Card(kSpades, kTen);
    const int e = kEmptySlot;
    struct Case {
        std::vector<int> hand;
        std::vector<int> loaded;
    };
    // Each dix is exchanged with the card at the current end, which then moves one slot forward.
    // In the third case dix1 trades with the king in slot 5, then dix2 with the queen in slot 4,
    // while the jack in slot 3 stays put.
    const Case cases[] = {
        {{low, dix1, king, queen, ten}, {low, ten, king, queen, dix1}},
        // The two dixes trade places and the scan stops: the hand still begins with a dix.
        {{dix1, jack, queen, dix2}, {dix2, jack, queen, dix1}},
        {{dix1, dix2, jack, queen, king}, {king, queen, jack, dix2, dix1}},
        // The last occupied slot below 3, or a single card: nothing moves.
        {{dix1, king}, {dix1, king}},
        {{dix1}, {dix1}},
        {{dix1, king, e}, {dix1, king, e}},
        // Empty slots are passed over when the end is sought.
        {{dix1, king, e, queen}, {queen, king, e, dix1}},
        {{dix1, king, queen, e, e}, {queen, king, dix1, e, e}},
    };
    for (const Case& c : cases) {
        SetSide(kOpponentSide, c.hand);
        Analyse(5);
        EXPECT_EQ(TestHandCards(), c.loaded) << c.hand.size() << " cards";
    }
    // A dix among the melded cards stays in its group.
    SetSide(kOpponentSide, {low, king, queen}, {{{dix1}, kDix, kClassDix}});
    Analyse(5);
    // Three hand cards fill slots 1 to 3, the separator is slot 4 and the group begins at slot 5.
    EXPECT_EQ(TestHandCards(), (std::vector<int>{low, king, queen, e, dix1}));
    // Only dixes in the hand part are counted; with none there, the first position holds -998
    // instead of a slot.
    EXPECT_EQ(MeldSearch().DixCount, 0);
    EXPECT_EQ(MeldSearch().DixPositions[1], -998);
}

TEST_F(TestHandTest, LoadingCopiesTheSideAndResetsThePlan) {
    const int queen = Card(kClubs, kQueen);
    const int king = Card(kClubs, kKing);
    const int dix = Card(kHearts, kNine);
    // The hand part takes four slots, its own empty one included, and the separator is slot 5, so
    // the marriage starts at slot 6.
    SetSide(kOpponentSide, {king, dix, Card(kSpades, kAce), kEmptySlot}, {{{queen, Card(kClubs, kKing, 2)}, kMarriage, kClassMarriage}});
    GameState& g = Game();
    g.OpponentMayMeld = 1;
    MeldSearchState& s = MeldSearch();
    // These leftovers of an earlier search go in before the load, so that the checks can tell a
    // field that is reset from one that is left alone.
    s.ScenarioCount = 5;
    s.Scenario[3][kRecType] = kFlush;
    s.ScenarioHasDix = true;
    s.CardKeepValue[1] = 33;
    s.SkillInEffect = 5;
    SetTestOpponent();
    EXPECT_EQ(s.TestHandCount, g.OpponentCardCount);
    EXPECT_EQ(s.TestMeldStart[1], 6);
    EXPECT_EQ(s.TestMeldStart[2], kNoGroup);
    EXPECT_EQ(s.TestMeldType[1], kMarriage);
    // Dividing a card code by 10 gives the card number, which is the index of this table.
    EXPECT_EQ(s.TestMeldUse[queen / 10], kClassMarriage);
    EXPECT_EQ(s.TestMayMeld, 1);
    EXPECT_EQ(s.TestTurnUpCard, g.Deck[g.DeckSize]);
    EXPECT_EQ(s.ScenarioCount, 1);
    EXPECT_EQ(MeldSearch().Scenario[1][kRecType], kPlanStart);
    EXPECT_EQ(MeldSearch().Scenario[1][kRecPoints], 0);
    EXPECT_FALSE(s.ScenarioHasDix);
    // Older records and the per-slot values of the last search stay as they were.
    EXPECT_EQ(s.Scenario[3][kRecType], kFlush);
    EXPECT_EQ(s.CardKeepValue[1], 33);
    // Suit counts leave out the empty slot; the dix (the one in the hand part) is counted.
    EXPECT_EQ(s.TestSuitCount[kClubs], 3);
    EXPECT_EQ(s.TestSuitCount[kSpades], 1);
    EXPECT_EQ(s.TestSuitCount[kHearts], 1);
    EXPECT_EQ(s.DixCount, 1);
    EXPECT_EQ(s.DixPositions[1], SlotOf(dix));
}

TEST_F(TestHandTest, AMeldStartOfZeroMeansNothingMelded) {
    SetSide(kPlayerSide, {Card(kClubs, kQueen), Card(kClubs, kKing)});
    Game().PlayerMeldStart[1] = 0;
    SetTestPlayer();
    // The load also rewrites the game's own field, not just the copy in the search record.
    EXPECT_EQ(Game().PlayerMeldStart[1], kNoGroup);
    EXPECT_EQ(MeldSearch().TestMeldStart[1], kNoGroup);
    EXPECT_EQ(TestHandEnd(), 2);
}

TEST_F(TestHandTest, TheOtherSidesCardsAreCompacted) {
    const int a = Card(kClubs, kAce), b = Card(kSpades, kTen), c = Card(kHearts, kKing);
    const int d = Card(kDiamonds, kQueen), e = Card(kDiamonds, kKing);
    SetSide(kPlayerSide, {a, b, c});
    SetTestOpponent();
    // This reference stays valid across loads, so the later checks see the new values without
    // fetching it again.
    const MeldSearchState& s = MeldSearch();
    EXPECT_EQ(s.OtherSideCardCount, 3);
    EXPECT_EQ(s.OtherSideHandCount, 3);
    SetSide(kPlayerSide, {a, kEmptySlot, b, c}, {{{d, e}, kMarriage, kClassMarriage}});
    SetTestOpponent();
    EXPECT_EQ(s.OtherSideCardCount, 5);
    EXPECT_EQ(s.OtherSideHandCount, 3);
    // Both the gap in the hand and the separator are dropped: a, b and c take entries 1 to 3, and
    // d follows at 4.
    EXPECT_EQ(s.OtherSideCards[4], d);
    EXPECT_EQ(s.OtherSideSuitCount[kDiamonds], 2);
    EXPECT_EQ(s.OtherSideSuitCount[kClubs], 1);
    // Loading the human makes the computer the other side.
    SetSide(kOpponentSide, {e});
    SetTestPlayer();
    EXPECT_EQ(s.OtherSideCardCount, 1);
    EXPECT_EQ(s.OtherSideCards[1], e);
}

TEST_F(TestHandTest, TheProspectThresholdFollowsSkillAndStock) {
    SetSide(kOpponentSide, {Card(kClubs, kAce)});
    struct Case {
        int skill;
        int stock;
        int threshold;
    };
    // Below skill 4 the threshold is 37 whatever the stock. The rows for skills 4 and 5 fit 1.5 x
    // (25 - stock) with halves rounded to even: a stock of 2 gives 34.5, stored as 34, and a stock
    // of 4 gives 31.5, stored as 32. Beyond 25 cards it goes negative.
    const Case cases[] = {
        {3, 0, 37}, {3, 20, 37}, {0, 5, 37}, {4, 0, 38}, {5, 1, 36}, {5, 2, 34},  {5, 3, 33},
        {4, 4, 32}, {5, 5, 30},  {5, 13, 18}, {5, 25, 0}, {5, 30, -8}, {5, 24, 2},
    };
    for (const Case& c : cases) {
        SetRound(kHearts, Card(kHearts, kJack), c.stock);
        MeldSearch().SkillInEffect = c.skill;
        SetTestOpponent();
        EXPECT_EQ(MeldSearch().ProspectThreshold, c.threshold) << "skill " << c.skill << " stock " << c.stock;
    }
}

TEST_F(TestHandTest, TheGameIsNearItsEndWhenTheOtherSideIsWithin50Points) {
    SetSide(kOpponentSide, {Card(kClubs, kAce)});
    GameState& g = Game();
    g.PointsGoal = 1000;
    g.PlayerGameTotal = 700;
    // 700 + 249 = 949 is 51 short of the goal; one point more makes 950, exactly 50 short, which
    // already counts as near.
    g.PlayerRoundScore = 249;
    SetTestOpponent();
    EXPECT_FALSE(MeldSearch().NearGameEnd);
    g.PlayerRoundScore = 250;
    SetTestOpponent();
    EXPECT_TRUE(MeldSearch().NearGameEnd);
    // Only the other side's score counts.
    g.OpponentGameTotal = 990;
    g.PlayerRoundScore = 0;
    SetTestOpponent();
    EXPECT_FALSE(MeldSearch().NearGameEnd);
}

TEST_F(TestHandTest, SuitProfilesKeepTheEarlierSlotOnTies) {
    const int ten1 = Card(kSpades, kTen, 1), ten2 = Card(kSpades, kTen, 2);
    const int jack1 = Card(kSpades, kJack, 1), jack2 = Card(kSpades, kJack, 2);
    // The tens lie in slots 2 and 4 and the jacks in 1 and 5, so the expected slots 2 and 1 are
    // the earlier of each pair.
    SetSide(kOpponentSide, {jack1, ten1, Card(kClubs, kKing), ten2, jack2});
    SetTestOpponent();
    const MeldSearchState& s = MeldSearch();
    EXPECT_EQ(s.SuitHighValue[kSpades], kTen);
    EXPECT_EQ(s.SuitHighSlot[kSpades], 2);
    EXPECT_EQ(s.SuitLowValue[kSpades], kJack);
    EXPECT_EQ(s.SuitLowSlot[kSpades], 1);
    EXPECT_EQ(s.SuitCardCount[kSpades], 4);
    EXPECT_EQ(s.SuitCardCount[kHearts], 0);
    // Slots start at 1, so 0 marks a suit with no card.
    EXPECT_EQ(s.SuitHighSlot[kHearts], 0);
    EXPECT_EQ(s.SuitLowValue[kClubs], kKing);
}

TEST_F(TestHandTest, CardLookUps) {
    const int ace = Card(kClubs, kAce);
    SetSide(kOpponentSide, {Card(kClubs, kNine), ace + 2});
    SetTestOpponent();
    // The test hand is searched by exact code, the player's hand by card number.
    EXPECT_EQ(GetTestSeq(ace + 2), 2);
    EXPECT_EQ(GetTestSeq(ace), 0);
    SetSide(kPlayerSide, {Card(kClubs, kNine), Card(kSpades, kNine), ace + 5});
    HandGeometry().PlayerHandLeft = 12;
    HandGeometry().PlayerCardStep = 17;
    // The ace's number is found in slot 3, two card steps from the left edge: 12 + 34 = 46.
    EXPECT_EQ(GetPlayerX(ace), 12 + 2 * 17);
    EXPECT_EQ(GetPlayerX(Card(kClubs, kNine)), 12);
    // The second nine of clubs has a card number of its own, so the first one does not match it
    // and the result is 0.
    EXPECT_EQ(GetPlayerX(Card(kClubs, kNine, 2)), 0);
}

TEST_F(TestHandTest, CardsGatheredForAMeldAreOrdered) {
    GameState& g = Game();
    const auto sort = [&](std::vector<int> cards) {
        // SortMeldTest takes no arguments: it sorts MeldBuild in place, from entry 1 to
        // MeldBuildCount, so both must be filled first.
        g.MeldBuildCount = static_cast<int>(cards.size());
        for (std::size_t i = 0; i < cards.size(); ++i) g.MeldBuild[static_cast<int>(i) + 1] = cards[i];
        SortMeldTest();
        std::vector<int> sorted;
        for (int i = 1; i <= g.MeldBuildCount; ++i) sorted.push_back(g.MeldBuild[i]);
        return sorted;
    };
    const int qh = Card(kHearts, kQueen), qc = Card(kClubs, kQueen);
    EXPECT_EQ(sort({qh, qc}), (std::vector<int>{qc, qh}));
    const int j = Card(kClubs, kJack), q = Card(kClubs, kQueen), k = Card(kClubs, kKing), t = Card(kClubs, kTen),
              a = Card(kClubs, kAce);
    // The ten comes before the jack here, and the ace last.
    EXPECT_EQ(sort({a, k, j, t, q}), (std::vector<int>{t, j, q, k, a}));
    // Value decides before suit, so the two queens come first and the marriages are not kept
    // together as pairs.
    EXPECT_EQ(sort({k, q, Card(kSpades, kKing), Card(kSpades, kQueen)}),
              (std::vector<int>{q, Card(kSpades, kQueen), k, Card(kSpades, kKing)}));
    EXPECT_EQ(sort({a}), (std::vector<int>{a}));
}

TEST_F(TestHandTest, WhatCountsAsAHandCard) {
    const int king = Card(kClubs, kKing);
    const int queen = Card(kClubs, kQueen);
    const int tableJack = Card(kSpades, kJack);
    SetSide(kOpponentSide, {king, queen}, {{{tableJack}, kFourJacks, kClassFourOfAKind}});
    Analyse(5);
    MeldSearchState& s = MeldSearch();
    const int handEnd = TestHandEnd();
    EXPECT_TRUE(WithinHand(1, handEnd));
    EXPECT_FALSE(WithinHand(SlotOf(tableJack), handEnd));
    // A hand card already in a meld of this search does not count; in an analysis it does.
    s.CardMeldClassMask[1] = kClassMarriage;
    EXPECT_FALSE(WithinHand(1, handEnd));
    s.AnalysisOnly = true;
    EXPECT_TRUE(WithinHand(1, handEnd));
    // An analysis lifts only the check on melds of this search; a card already on the table still
    // does not count.
    EXPECT_FALSE(WithinHand(SlotOf(tableJack), handEnd));
    // Left on, the analysis rule alone would accept slot 2 and hide the effect of the exchange
    // checked next.
    s.AnalysisOnly = false;
    // The turned-up card taken by a test exchange of the dix counts, wherever it lies, unless dixes
    // must be melded.
    s.DixExchangeTaken = queen;
    s.CardMeldClassMask[2] = kClassDix;
    EXPECT_TRUE(WithinHand(2, handEnd));
    // With a hand end of 1, slot 2 lies outside the hand, yet the exchanged card is still
    // accepted.
    EXPECT_TRUE(WithinHand(2, 1));
    Prefs().DixMeld = true;
    EXPECT_FALSE(WithinHand(2, handEnd));
    // Even with its meld mark cleared and its slot inside the hand, the exchanged card is refused
    // while DixMeld is on.
    s.CardMeldClassMask[2] = 0;
    EXPECT_FALSE(WithinHand(2, handEnd));
}

}  // namespace
}  // namespace rvz
