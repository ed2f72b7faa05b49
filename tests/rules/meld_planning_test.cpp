#include "rules/meld_planning.h"

#include "model/state.h"
#include "prefs/state.h"
#include "rules/meld_table.h"
#include "rules/scenario.h"
#include "rules/search_state.h"
#include "rules_fixture.h"

#include <gtest/gtest.h>

namespace rvz {
namespace {

using testing::Card;
using testing::PlanRecord;

// Hearts are trumps: the nine of hearts is the dix.
const int kDixCard = Card(kHearts, kNine, 1);
const int kOtherDix = Card(kHearts, kNine, 2);
const int kFiller = Card(kDiamonds, kNine);
const int kQc = Card(kClubs, kQueen), kKc = Card(kClubs, kKing);
const int kQs = Card(kSpades, kQueen, 2), kKs = Card(kSpades, kKing);

class PlanningTest : public testing::RulesTest {
protected:
    // Dixes must be melded, and alone.
    static void DixNotFree() {
        Prefs().DixMeld = true;
        Prefs().DixPlus = false;
    }
    int Plan(int skill, int request) {
        Analyse(skill);
        return SeekScenarioMelds(request);
    }
};

TEST_F(PlanningTest, TheLowestSkillNeverMelds) {
    SetSide(kOpponentSide, {kDixCard, kQc, kKc});
    EXPECT_EQ(Plan(0, 4), 0);
    EXPECT_EQ(MeldSearch().ScenarioCount, 1);
    Analyse(0);
    EXPECT_EQ(SeekBestMeld(kAnyMeld), 0);
    EXPECT_EQ(SeekMeldablesPass(kAnyMeld), 0);
    EXPECT_EQ(SeekAllTestMeldables(), 0);
}

TEST_F(PlanningTest, AFreeDixGoesBesideTheTurnsMeld) {
    // The turned-up jack of hearts ranks above the dix: it is exchanged.
    SetSide(kOpponentSide, {kDixCard, kQc, kKc, kQs, kKs});
    EXPECT_EQ(Plan(2, 1), 2);
    const std::vector<PlanRecord> plans = Plans();
    ASSERT_EQ(plans.size(), 2u);
    EXPECT_EQ(plans[0], (PlanRecord{kExchangedDix, {kDixCard}, 10}));
    EXPECT_EQ(plans[1].type, kMarriage);
    EXPECT_TRUE(MeldSearch().ScenarioHasDix);
    // Multi-melding: every meld found.
    Prefs().MultiMeld = true;
    EXPECT_EQ(Plan(2, 1), 3);
}

TEST_F(PlanningTest, ADixNotFreeIsTheTurnsOneMeld) {
    DixNotFree();
    SetRound(kHearts, kOtherDix, 2);
    // Below the top skill: the first meld in scan order, the dix only while nothing was found.
    SetSide(kOpponentSide, {kDixCard, kQc, kKc, kQs, kKs});
    EXPECT_EQ(Plan(2, 1), 1);
    EXPECT_EQ(Plans().size(), 1u);
    EXPECT_EQ(Plans()[0].type, kMarriage);
    SetSide(kOpponentSide, {kDixCard, kFiller});
    EXPECT_EQ(Plan(2, 1), 1);
    EXPECT_EQ(Plans(), (std::vector<PlanRecord>{{kDix, {kDixCard}, 10}}));
    // Every meld for the analysis.
    SetSide(kOpponentSide, {kDixCard, kQc, kKc, kQs, kKs});
    EXPECT_EQ(Plan(2, 4), 3);
}

TEST_F(PlanningTest, ARequestForOneCard) {
    SetSide(kOpponentSide, {kQc, kKc, kKs, kQs});
    // 1000 is a count, not a slot: one meld, any.
    EXPECT_EQ(Plan(5, 1000), 1);
    // 1003: only a meld with the card at slot 3, the king of spades.
    EXPECT_EQ(Plan(5, 1003), 1);
    EXPECT_EQ(Plans(), (std::vector<PlanRecord>{{kMarriage, {kQs, kKs}, 20}}));
    SetSide(kOpponentSide, {kQc, kKc, kFiller, kQs});
    EXPECT_EQ(Plan(5, 1003), 0);
}

TEST_F(PlanningTest, AtTheTopSkillAnEarlyExchangeForAHighCardIsTheTurnsMeld) {
    DixNotFree();
    SetRound(kHearts, Card(kHearts, kAce), 7);
    SetSide(kOpponentSide, {kDixCard, kQc, kKc});
    EXPECT_EQ(Plan(5, 1), 1);
    EXPECT_EQ(Plans(), (std::vector<PlanRecord>{{kExchangedDix, {kDixCard}, 10}}));
    EXPECT_EQ(MeldSearch().TestTurnUpCard, kDixCard);
    // Later in the round the marriage is the meld, and then the exchange replaces it (a marriage
    // is worth no more than exchanging the dix for an ace).
    SetRound(kHearts, Card(kHearts, kAce), 6);
    EXPECT_EQ(Plan(5, 1), 1);
    EXPECT_EQ(Plans(), (std::vector<PlanRecord>{{kExchangedDix, {kDixCard}, 10}}));
}

TEST_F(PlanningTest, ASmallMeldGivesWayToTheExchange) {
    DixNotFree();
    SetRound(kHearts, Card(kHearts, kQueen), 20);
    SetSide(kOpponentSide, {kDixCard, kQc, kKc});
    EXPECT_EQ(Plan(5, 1), 1);
    EXPECT_EQ(Plans(), (std::vector<PlanRecord>{{kExchangedDix, {kDixCard}, 10}}));
    // Four aces are worth more: they stay.
    std::vector<int> hand{kDixCard, kQc, kKc};
    for (int suit = 1; suit <= 4; ++suit) hand.push_back(Card(suit, kAce));
    SetSide(kOpponentSide, hand);
    EXPECT_EQ(Plan(5, 1), 1);
    EXPECT_EQ(Plans().size(), 1u);
    EXPECT_EQ(Plans()[0].type, kFourAces);
    // Below the top skill the exchange is not weighed.
    SetSide(kOpponentSide, {kDixCard, kQc, kKc});
    EXPECT_EQ(Plan(4, 1), 1);
    EXPECT_EQ(Plans()[0].type, kMarriage);
}

TEST_F(PlanningTest, ADixNotNeededToReachTheGoalIsGivenUp) {
    // The other dix turned up with two cards left: the dix is a plain dix.
    SetRound(kHearts, kOtherDix, 2);
    Game().OpponentGameTotal = 985;
    SetSide(kOpponentSide, {kDixCard, kQc, kKc});
    EXPECT_EQ(Plan(2, 1), 2);
    EXPECT_EQ(Plans(), (std::vector<PlanRecord>{{kPlanStart, {kDixCard}, 0}, {kMarriage, {kQc, kKc}, 20}}));
    EXPECT_EQ(PointsInScen(), 20);
    // With the dix alone the side is 5 short: the dix stays.
    SetSide(kOpponentSide, {kDixCard, kFiller});
    EXPECT_EQ(Plan(2, 1), 1);
    EXPECT_EQ(Plans(), (std::vector<PlanRecord>{{kDix, {kDixCard}, 10}}));
    // An exchanged dix is never given up.
    SetRound(kHearts, Card(kHearts, kJack), 20);
    SetSide(kOpponentSide, {kDixCard, kQc, kKc});
    EXPECT_EQ(Plan(2, 1), 2);
    EXPECT_EQ(Plans()[0].type, kExchangedDix);
}

TEST_F(PlanningTest, NearTheGoalTheDixIsPlannedEvenWithTheOtherDixTurnedUp) {
    SetRound(kHearts, kOtherDix, 10);
    Game().OpponentGameTotal = 992;
    SetSide(kOpponentSide, {kDixCard, kFiller});
    EXPECT_EQ(Plan(2, 1), 0);
    EXPECT_EQ(Plans(), (std::vector<PlanRecord>{{kDix, {kDixCard}, 10}}));
    EXPECT_FALSE(Prefs().DixMeld);
    // Further from the goal: nothing.
    Game().OpponentGameTotal = 989;
    EXPECT_EQ(Plan(2, 1), 0);
    EXPECT_TRUE(Plans().empty());
}

TEST_F(PlanningTest, TheBestMeld) {
    // The turned-up king ranks above the dix; the side may meld; the dix is not free: the
    // exchange is the answer, without a scan.
    DixNotFree();
    SetRound(kHearts, Card(kHearts, kKing), 20);
    Game().OpponentMayMeld = -1;
    SetSide(kOpponentSide, {kDixCard, Card(kHearts, kQueen), kFiller});
    Analyse(5);
    MeldSearch().MeldScanCount = 0;
    EXPECT_EQ(SeekBestMeld(kAnyMeld), kExchangedDix);
    EXPECT_EQ(MeldSearch().MeldScanCount, 0);
    EXPECT_EQ(Plans()[0].type, kExchangedDix);
    // With the dix free at skill 4 or more the scan runs on the exchanged hand: the king taken in
    // exchange makes the royal marriage.
    Prefs().DixMeld = false;
    Analyse(5);
    MeldSearch().DixExchangeApplied = false;
    EXPECT_EQ(SeekBestMeld(kAnyMeld), kRoyalMarriage);
    EXPECT_TRUE(MeldSearch().DixExchangeApplied);
    // Nothing to meld at all.
    SetRound(kHearts, Card(kHearts, kNine, 2), 20);
    SetSide(kOpponentSide, {kFiller, kQc});
    Analyse(5);
    MeldSearch().DixExchangeApplied = false;
    EXPECT_EQ(SeekBestMeld(kAnyMeld), 0);
}

TEST_F(PlanningTest, ThePlayersBestMeldAtTheTopSkill) {
    SetSide(kPlayerSide, {kQc, kKc, kFiller});
    SetSide(kOpponentSide, {kQs, kKs});
    Game().WhoseTurn = kPlayerSide;
    MeldSearch().SkillInEffect = 1;
    MeldSearch().BlockerValue = 5;
    EXPECT_EQ(SeekPlayerMelds(kAnyMeld), kMarriage);
    EXPECT_EQ(MeldSearch().SkillInEffect, 1);
    // The blocker trial ran for the human's hand (which holds no four of a kind).
    EXPECT_EQ(MeldSearch().BlockerValue, 0);
    EXPECT_EQ(MeldSearch().TestHand[1], kQc);
}

TEST_F(PlanningTest, MeldsGivenUpAreDiscardedAsTheyAreFoundAgain) {
    const int qd = Card(kDiamonds, kQueen), kd = Card(kDiamonds, kKing);
    SetSide(kOpponentSide, {kQc, kKc, qd, kd, kQs, kKs});
    MeldSearchState& s = MeldSearch();
    // The club marriage was given up; the first meld found after it (diamonds) is discarded too,
    // and the spade marriage counts.
    s.ScenarioSkipCount = 1;
    ActionRecord& skip = s.SkipScenario[1];
    skip[kRecType] = kMarriage;
    skip[kRecCardCount] = 2;
    RecordCard(skip, 1) = kQc;
    RecordCard(skip, 2) = kKc;
    Analyse(2);
    EXPECT_EQ(SeekMeldablesPass(kAnyMeld), 1);
    EXPECT_EQ(Plans(), (std::vector<PlanRecord>{{kMarriage, {kQs, kKs}, 20}}));
    EXPECT_EQ(s.CardHoldState[SlotOf(kd)], kHoldFree);
}

TEST_F(PlanningTest, AllMeldablesCountMeldsAndProspects) {
    // A rovavuzi now, and the double rovavuzi in prospect (its other two cards in the stock).
    Prefs().DoubleRovavuzi = true;
    const int jack = Card(kDiamonds, kJack), queen = Card(kSpades, kQueen);
    SetRound(kHearts, Card(kHearts, kNine, 2), 20, {Card(kDiamonds, kJack, 2), Card(kSpades, kQueen, 2)});
    SetSide(kPlayerSide, {});
    SetSide(kOpponentSide, {jack, queen, kFiller});
    MeldSearch().SkillInEffect = 3;
    EXPECT_EQ(SeekAllTestMeldables(), 2);
    EXPECT_EQ(Plans(), (std::vector<PlanRecord>{{kRovavuzi, {jack, queen}, 40}}));
    EXPECT_EQ(MeldSearch().CardHoldState[SlotOf(jack)], kHoldLocked);
    EXPECT_EQ(MeldSearch().CardKeepValue[SlotOf(jack)], 40 + 300);
}

TEST_F(PlanningTest, APassGivesUpADixNotNeeded) {
    SetRound(kHearts, kOtherDix, 2);
    Game().OpponentGameTotal = 985;
    SetSide(kOpponentSide, {kDixCard, kQc, kKc});
    Analyse(2);
    EXPECT_EQ(SeekMeldablesPass(kAnyMeld), 1);
    EXPECT_EQ(Plans()[0].type, kPlanStart);
}

TEST_F(PlanningTest, EveryEntryReachesItsRecogniser) {
    MeldSearchState& s = MeldSearch();
    SetSide(kOpponentSide, {kQc, kKc});
    Analyse(5);
    s.MeldScanCount = 2;
    s.MeldScanOrder[1] = {kMarriage, kClubs, 2, kAnyMeld};
    s.MeldScanOrder[2] = {25, 0, 0, kAnyMeld};
    EXPECT_TRUE(DoMeldSeek(1));
    EXPECT_FALSE(DoMeldSeek(2));
}

}  // namespace
}  // namespace rvz
