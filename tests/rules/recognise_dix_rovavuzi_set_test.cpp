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

const int kDix1 = Card(kHearts, kNine, 1);
const int kDix2 = Card(kHearts, kNine, 2);
const int kFiller = Card(kClubs, kNine);

using DixTest = testing::RulesTest;

TEST_F(DixTest, WithTheOtherDixTurnedUpTheDixWaitsForTheEndOfTheStock) {
    struct Case {
        int stock;
        bool dixMeld;
        bool found;
    };
    const Case cases[] = {{20, false, false}, {3, false, false}, {2, false, true}, {20, true, true}};
    for (const Case& c : cases) {
        SetRound(kHearts, kDix2, c.stock);
        Prefs().DixMeld = c.dixMeld;
        SetSide(kOpponentSide, {kFiller, kDix1});
        Analyse(5);
        EXPECT_EQ(FoundDix(kAnyMeld), c.found) << c.stock << " " << c.dixMeld;
        // The turned-up card does not rank above the dix: a plain dix, no exchange.
        if (c.found) {
            EXPECT_EQ(Plans(), (std::vector<PlanRecord>{{kDix, {kDix1}, 10}}));
            EXPECT_EQ(MeldSearch().DixExchangeTaken, 0);
        } else {
            EXPECT_EQ(MeldSearch().ScenarioCount, 1);
            EXPECT_EQ(MeldSearch().CardCheckedMask[SlotOf(kDix1)], 0);
        }
    }
}

TEST_F(DixTest, AHigherTurnedUpCardIsExchangedOnceInASearch) {
    const int ten = Card(kHearts, kTen);
    SetRound(kHearts, ten, 20);
    SetSide(kOpponentSide, {kDix1, kFiller, kDix2});
    Analyse(5);
    MeldSearchState& s = MeldSearch();
    const int slot = SlotOf(kDix2);  // the dixes were moved to the end of the hand; the first met is used
    ASSERT_TRUE(FoundDix(kAnyMeld));
    EXPECT_EQ(Plans(), (std::vector<PlanRecord>{{kExchangedDix, {kDix2}, 10}}));
    EXPECT_EQ(s.TestHand[slot], ten);
    EXPECT_EQ(s.TestTurnUpCard, kDix2);
    EXPECT_EQ(s.ExchangedDix, kDix2);
    EXPECT_EQ(s.DixExchangeTaken, ten);
    EXPECT_EQ(s.CardHoldState[slot], kHoldLocked);
    EXPECT_EQ(s.CardKeepValue[slot], 10);
    EXPECT_EQ(s.CardMeldClassMask[slot], kClassDix);
    EXPECT_EQ(s.CardCheckedMask[slot], kClassDix);
    // The search now sees a dix turned up: with the stock long and dixes not required to be
    // melded, the second dix waits.
    EXPECT_FALSE(FoundDix(kAnyMeld));
    EXPECT_EQ(s.ScenarioCount, 2);
}

TEST_F(DixTest, TheModeNamesTheFirstDixTheSearchMeets) {
    SetRound(kHearts, Card(kHearts, kKing), 20);
    SetSide(kOpponentSide, {Card(kClubs, kAce), kDix1, Card(kSpades, kAce), kDix2});
    Analyse(5);
    // Loaded as ace, dix 2, ace, dix 1 (the first dix traded places with the last card): the
    // search meets slot 2 first, and a mode naming the other dix records nothing.
    ASSERT_EQ(SlotOf(kDix2), 2);
    ASSERT_EQ(SlotOf(kDix1), 4);
    EXPECT_FALSE(FoundDix(4));
    EXPECT_EQ(MeldSearch().ScenarioCount, 1);
    EXPECT_TRUE(FoundDix(2));
}

TEST_F(DixTest, NoDixWhileTheCardChoiceTriesPlaysOrInTheProspectPass) {
    SetRound(kHearts, Card(kHearts, kKing), 20);
    SetSide(kOpponentSide, {kFiller, kDix1});
    Analyse(5);
    MeldSearch().DixSearchBlocked = -1;
    EXPECT_FALSE(FoundDix(kAnyMeld));
    MeldSearch().DixSearchBlocked = 0;
    EXPECT_FALSE(FoundDix(kProspectPass));
    EXPECT_TRUE(FoundDix(kAnyMeld));
}

TEST_F(DixTest, WithTheLongPackTheDixIsTheSeven) {
    Prefs().Stock64 = true;
    SetRound(kHearts, Card(kHearts, kEight), 20);
    Game().DeckSize = 64;
    Game().StockPointer = 64 - 20 + 1;
    Game().Deck[64] = Card(kHearts, kEight);
    const int seven = Card(kHearts, kSeven);
    SetSide(kOpponentSide, {kDix1, seven});
    Analyse(5);
    ASSERT_TRUE(FoundDix(kAnyMeld));
    EXPECT_EQ(Plans(), (std::vector<PlanRecord>{{kExchangedDix, {seven}, 10}}));
}

// ------------------------------------------------------------------------------ the rovavuzi

const int kPinJack = Card(kDiamonds, kJack);
const int kPinQueen = Card(kSpades, kQueen);

using RovavuziTest = testing::RulesTest;

TEST_F(RovavuziTest, OnlyAClassThatConflictsRefusesACard) {
    struct Case {
        int queenClasses;
        bool found;
    };
    const Case cases[] = {
        {kClassMarriage, true},
        {kClassFourOfAKind, true},
        {kClassDoubleRovavuzi, false},
        {kClassGrandBinokel, false},
        {kClassRovavuzi, false},
    };
    for (const Case& c : cases) {
        SetSide(kOpponentSide, {kPinJack, kFiller}, {{{kPinQueen, Card(kSpades, kKing)}, kMarriage, c.queenClasses}});
        Analyse(5);
        EXPECT_EQ(FoundRovavuzi(kAnyMeld), c.found) << c.queenClasses;
        if (c.found) {
            EXPECT_EQ(Plans(), (std::vector<PlanRecord>{{kRovavuzi, {kPinJack, kPinQueen}, 40}}));
        }
    }
}

TEST_F(RovavuziTest, BothOnTheTableNeedACopyFromTheHand) {
    const std::vector<TableMeld> table{{{kPinQueen}, kFourQueens, kClassFourOfAKind},
                                       {{kPinJack}, kFourJacks, kClassFourOfAKind}};
    SetSide(kOpponentSide, {kFiller}, table);
    Analyse(5);
    EXPECT_FALSE(FoundRovavuzi(kAnyMeld));
    // A second jack in the hand replaces the table's jack.
    const int jack2 = Card(kDiamonds, kJack, 2);
    SetSide(kOpponentSide, {kFiller, jack2}, table);
    Analyse(5);
    ASSERT_TRUE(FoundRovavuzi(kAnyMeld));
    EXPECT_EQ(Plans(), (std::vector<PlanRecord>{{kRovavuzi, {jack2, kPinQueen}, 40}}));
    EXPECT_EQ(MeldSearch().CardMeldClassMask[SlotOf(kPinJack)], kClassFourOfAKind);
    // Without a hand requirement the table's cards serve; not during the blocker trial.
    Prefs().NoHandReq = true;
    SetSide(kOpponentSide, {kFiller}, table);
    Analyse(5);
    MeldSearch().BlockerTest = true;
    EXPECT_FALSE(FoundRovavuzi(kAnyMeld));
    MeldSearch().BlockerTest = false;
    Analyse(5);
    EXPECT_TRUE(FoundRovavuzi(kAnyMeld));
}

TEST_F(RovavuziTest, ASecondCallFindsTheOtherCopies) {
    const int jack2 = Card(kDiamonds, kJack, 2);
    const int queen2 = Card(kSpades, kQueen, 2);
    SetSide(kOpponentSide, {kPinJack, kPinQueen, jack2, queen2});
    Analyse(5);
    EXPECT_TRUE(FoundRovavuzi(kAnyMeld));
    EXPECT_TRUE(FoundRovavuzi(kAnyMeld));
    EXPECT_FALSE(FoundRovavuzi(kAnyMeld));
    EXPECT_EQ(Plans(), (std::vector<PlanRecord>{{kRovavuzi, {jack2, queen2}, 40}, {kRovavuzi, {kPinJack, kPinQueen}, 40}}));
    const MeldSearchState& s = MeldSearch();
    for (int card : {kPinJack, kPinQueen, jack2, queen2}) {
        EXPECT_EQ(s.CardHoldState[SlotOf(card)], kHoldLocked);
        EXPECT_EQ(s.CardKeepValue[SlotOf(card)], 40);
    }
}

TEST_F(RovavuziTest, TheRedRovavuziTakesTheQueenOfHearts) {
    Prefs().RedRovavuzi = true;
    SetRound(kClubs, Card(kClubs, kJack), 20);
    const int queenOfHearts = Card(kHearts, kQueen);
    SetSide(kOpponentSide, {kPinJack, kPinQueen, queenOfHearts});
    Analyse(5);
    ASSERT_TRUE(FoundRovavuzi(kAnyMeld));
    EXPECT_EQ(Plans(), (std::vector<PlanRecord>{{kRovavuzi, {kPinJack, queenOfHearts}, 40}}));
}

TEST_F(RovavuziTest, AMissingCardIsWeighedWhenEnoughStockRemains) {
    // Skill 3: threshold 37, chances all or nothing. The queen is in the stock, the other hand is
    // empty: chance 100.
    struct Case {
        int stock;  // (stock - 1 - 5) / 2 must reach 1
        int keep;
    };
    const Case cases[] = {{7, 0}, {8, 40}, {20, 40}};
    for (const Case& c : cases) {
        SetRound(kHearts, Card(kHearts, kJack), c.stock, {kPinQueen});
        SetSide(kPlayerSide, {});
        SetSide(kOpponentSide, {kFiller, kPinJack});
        Analyse(3);
        EXPECT_FALSE(FoundRovavuzi(kProspectPass));
        const MeldSearchState& s = MeldSearch();
        const int slot = SlotOf(kPinJack);
        EXPECT_EQ(s.CardKeepValue[slot], c.keep) << c.stock;
        EXPECT_EQ(s.CardHoldState[slot], c.keep ? kHoldKept : kHoldFree) << c.stock;
        EXPECT_EQ(s.CardCheckedMask[slot], kClassRovavuzi);
    }
    // Outside the prospect pass and an analysis nothing is weighed.
    Analyse(3);
    EXPECT_FALSE(FoundRovavuzi(kAnyMeld));
    EXPECT_EQ(MeldSearch().CardKeepValue[SlotOf(kPinJack)], 0);
    MeldSearch().AnalysisOnly = true;
    Analyse(3);
    EXPECT_FALSE(FoundRovavuzi(kAnyMeld));
    EXPECT_EQ(MeldSearch().CardKeepValue[SlotOf(kPinJack)], 40);
    // A card that will not come (seen nowhere unseen) is not waited for.
    SetRound(kHearts, Card(kHearts, kJack), 20);
    MeldSearch().AnalysisOnly = false;
    Analyse(3);
    FoundRovavuzi(kProspectPass);
    EXPECT_EQ(MeldSearch().CardKeepValue[SlotOf(kPinJack)], 0);
}

TEST_F(RovavuziTest, BothPresentButNotMadeWeighAFurtherCopy) {
    // Both on the table without a hand card: the chance that another copy of either arrives.
    SetRound(kHearts, Card(kHearts, kJack), 20, {Card(kSpades, kQueen, 2)});
    SetSide(kPlayerSide, {});
    SetSide(kOpponentSide, {kFiller}, {{{kPinQueen}, kFourQueens, kClassFourOfAKind}, {{kPinJack}, kFourJacks, kClassFourOfAKind}});
    Analyse(5);
    // Queen: one copy unseen, H = 0: 60; jack: none unseen: 0. Chance 60, threshold -8.
    EXPECT_FALSE(FoundRovavuzi(kProspectPass));
    const MeldSearchState& s = MeldSearch();
    EXPECT_EQ(s.CardKeepValue[SlotOf(kPinQueen)], 24);
    EXPECT_EQ(s.CardKeepValue[SlotOf(kPinJack)], 24);
    EXPECT_EQ(s.CardHoldState[SlotOf(kPinJack)], kHoldKept);
}

// ------------------------------------------------------------------------------ four of a kind

const int kJc = Card(kClubs, kJack), kJd = Card(kDiamonds, kJack), kJs = Card(kSpades, kJack),
          kJh = Card(kHearts, kJack, 2);

using FourOfAKindTest = testing::RulesTest;

TEST_F(FourOfAKindTest, OneOfEachSuitInSuitOrder) {
    SetSide(kOpponentSide, {kJh, kJs, kFiller, kJd, kJc});
    Analyse(5);
    ASSERT_TRUE(FoundSet(kJack, kAnyMeld));
    EXPECT_EQ(Plans(), (std::vector<PlanRecord>{{kFourJacks, {kJc, kJd, kJs, kJh}, 40}}));
    for (int card : {kJc, kJd, kJs, kJh}) {
        EXPECT_EQ(MeldSearch().CardMeldClassMask[SlotOf(card)], kClassFourOfAKind);
        EXPECT_EQ(MeldSearch().CardCheckedMask[SlotOf(card)], kClassFourOfAKind);
    }
}

TEST_F(FourOfAKindTest, InBeziqueAnySuitsMakeFour) {
    const std::vector<int> hand{Card(kSpades, kJack, 1), Card(kSpades, kJack, 2), Card(kHearts, kJack, 1),
                                Card(kHearts, kJack, 2)};
    SetSide(kOpponentSide, hand);
    Analyse(5);
    EXPECT_FALSE(FoundSet(kJack, kAnyMeld));
    Prefs().GameType = 1;
    Analyse(5);
    ASSERT_TRUE(FoundSet(kJack, kAnyMeld));
    EXPECT_EQ(Plans()[0].cards.size(), 4u);
    EXPECT_EQ(Plans()[0].points, 40);
}

TEST_F(FourOfAKindTest, AllOnTheTableNeedAHandRequirementWaived) {
    SetSide(kOpponentSide, {kFiller}, {{{kJc, kJd}, kRovavuzi, kClassRovavuzi}, {{kJs, kJh}, kMarriage, kClassMarriage}});
    Analyse(5);
    EXPECT_FALSE(FoundSet(kJack, kAnyMeld));
    Prefs().NoHandReq = true;
    Analyse(5);
    EXPECT_TRUE(FoundSet(kJack, kAnyMeld));
}

TEST_F(FourOfAKindTest, AValueWithoutAFourIsNoMeld) {
    const std::vector<int> tens{Card(kClubs, kTen), Card(kDiamonds, kTen), Card(kSpades, kTen), Card(kHearts, kTen)};
    SetSide(kOpponentSide, tens);
    Analyse(5);
    EXPECT_FALSE(FoundSet(kTen, kAnyMeld));
    EXPECT_EQ(MeldSearch().ScenarioCount, 1);
    // The cards were claimed all the same.
    EXPECT_EQ(MeldSearch().CardHoldState[1], kHoldLocked);
}

TEST_F(FourOfAKindTest, HoldingOutForARoundhouseKeepsQueensAndKings) {
    const std::vector<int> kings{Card(kClubs, kKing), Card(kDiamonds, kKing), Card(kSpades, kKing), Card(kHearts, kKing)};
    SetSide(kOpponentSide, kings);
    GameState& g = Game();
    g.OpponentGameTotal = 620;  // 300 short of the goal with the kings
    SetRound(kHearts, Card(kHearts, kJack), 20);
    Analyse(5);
    MeldSearchState& s = MeldSearch();
    s.RoundhouseProspect = true;
    EXPECT_FALSE(FoundSet(kKing, kAnyMeld));
    EXPECT_EQ(s.CardCheckedMask[1], 0);  // refused before looking
    // The prospect pass weighs them: all four present, no threshold; the other copies are in play.
    EXPECT_FALSE(FoundSet(kKing, kProspectPass));
    EXPECT_EQ(s.CardHoldState[1], kHoldKept);
    // Kings that win the game are melded.
    g.OpponentGameTotal = 920;
    Analyse(5);
    s.RoundhouseProspect = true;
    EXPECT_TRUE(FoundSet(kKing, kAnyMeld));
    // Jacks and aces are never held back.
    g.OpponentGameTotal = 0;
    SetSide(kOpponentSide, {kJc, kJd, kJs, kJh});
    Analyse(5);
    s.RoundhouseProspect = true;
    EXPECT_TRUE(FoundSet(kJack, kAnyMeld));
}

TEST_F(FourOfAKindTest, TwoOrThreePresentWeighTheMissingSuits) {
    // Skill 3: the missing jacks of spades and hearts come for sure (both in the stock).
    SetRound(kHearts, Card(kHearts, kAce), 20, {kJs, kJh});
    SetSide(kPlayerSide, {});
    SetSide(kOpponentSide, {kJc, kJd, kFiller});
    Analyse(3);
    EXPECT_FALSE(FoundSet(kJack, kProspectPass));
    EXPECT_EQ(MeldSearch().CardKeepValue[SlotOf(kJc)], 40);
    EXPECT_EQ(MeldSearch().CardHoldState[SlotOf(kJd)], kHoldKept);
    // One of them will not come: nothing is weighed.
    SetRound(kHearts, Card(kHearts, kAce), 20, {kJs});
    Analyse(3);
    EXPECT_FALSE(FoundSet(kJack, kProspectPass));
    EXPECT_EQ(MeldSearch().CardKeepValue[SlotOf(kJc)], 0);
    // A single jack is not weighed.
    SetRound(kHearts, Card(kHearts, kAce), 20, {kJs, kJh, kJd});
    SetSide(kOpponentSide, {kJc, kFiller});
    Analyse(3);
    FoundSet(kJack, kProspectPass);
    EXPECT_EQ(MeldSearch().CardKeepValue[SlotOf(kJc)], 0);
}

}  // namespace
}  // namespace rvz
