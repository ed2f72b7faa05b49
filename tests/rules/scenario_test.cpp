/*
 * Tests the meld plan held in the shared search state: adding up its points, keeping a copy that
 * later becomes the final plan, and recording given-up melds so that their cards are marked. The
 * plan counts from 1, entry 1 being a start record without cards and the melds following from
 * entry 2. The tests write records straight into MeldSearch(), so StartPlan has to run before Plan
 * appends anything.
 */
#include "rules/scenario.h"

#include "model/state.h"

#include "rules/meld_table.h"
#include "rules/search_state.h"
#include "rules_fixture.h"

#include <gtest/gtest.h>

namespace rvz {
namespace {

using testing::Card;

class ScenarioTest : public testing::RulesTest {
protected:
    // Appends a record to the plan.
    static void Plan(int type, std::initializer_list<int> cards, int points) {
        MeldSearchState& s = MeldSearch();
        // ScenarioCount is the index of the last record, so it is raised before use: StartPlan
        // leaves it at 1 and the first meld lands in entry 2.
        ActionRecord& r = s.Scenario[++s.ScenarioCount];
        r.Fill(0);
        r[kRecType] = type;
        r[kRecCardCount] = static_cast<int>(cards.size());
        int i = 0;
        for (int c : cards) RecordCard(r, ++i) = c;
        r[kRecPoints] = points;
    }
    // Only entry 1 is cleared. Later entries keep their old contents and merely stop being
    // counted.
    static void StartPlan() {
        MeldSearchState& s = MeldSearch();
        s.ScenarioCount = 1;
        s.Scenario[1].Fill(0);
        s.Scenario[1][kRecType] = kPlanStart;
    }
};

TEST_F(ScenarioTest, PointsOfThePlan) {
    StartPlan();
    EXPECT_EQ(PointsInScen(), 0);
    Plan(kDix, {Card(kHearts, kNine)}, 10);
    Plan(kRovavuzi, {Card(kDiamonds, kJack), Card(kSpades, kQueen)}, 40);
    EXPECT_EQ(PointsInScen(), 50);
    // A start record in the middle does not end the sum: entry 3 still counts, so 50 less the 10
    // of the dix leaves 40.
    MeldSearch().Scenario[2][kRecType] = kPlanStart;
    MeldSearch().Scenario[2][kRecPoints] = 0;
    EXPECT_EQ(PointsInScen(), 40);
    MeldSearch().ScenarioCount = 0;
    EXPECT_EQ(PointsInScen(), 0);
}

TEST_F(ScenarioTest, TheKeptPlanHoldsTenCardMeldsWhole) {
    StartPlan();
    std::vector<int> ten;
    for (int v : {kTen, kJack, kQueen, kKing, kAce}) {
        ten.push_back(Card(kHearts, v, 1));
        ten.push_back(Card(kHearts, v, 2));
    }
    Plan(kMarriage, {Card(kClubs, kQueen), Card(kClubs, kKing)}, 20);
    MeldSearchState& s = MeldSearch();
    ActionRecord& flush = s.Scenario[++s.ScenarioCount];
    flush[kRecType] = kDoubleFlush;
    flush[kRecCardCount] = 10;
    for (int i = 1; i <= 10; ++i) RecordCard(flush, i) = ten[static_cast<std::size_t>(i - 1)];
    flush[2] = 7;
    flush[3] = 8;
    flush[kRecSide] = 5;
    flush[kRecPoints] = 1350;
    HoldPlayerScenario();
    // Entry 0 of the kept copy holds the record count in its card count field: start, marriage and
    // double flush make 3.
    EXPECT_EQ(s.HeldPlayerScenario[0][kRecCardCount], 3);
    EXPECT_EQ(s.HeldPlayerScenario[3][2], 7);
    EXPECT_EQ(s.HeldPlayerScenario[3][3], 0);  // field 3 is not kept
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(RecordCard(s.HeldPlayerScenario[3], i), ten[static_cast<std::size_t>(i - 1)]);

    // The plan changes meanwhile; the final plan is the kept one, with the kept count.
    StartPlan();
    SetFinalScenario();
    EXPECT_EQ(s.ScenarioCount, 3);
    EXPECT_EQ(s.FinalScenario[2][kRecType], kMarriage);
    EXPECT_EQ(s.FinalScenario[3][kRecPoints], 1350);
    EXPECT_EQ(s.FinalScenario[3][kRecSide], 5);
    EXPECT_EQ(RecordCard(s.FinalScenario[3], 10), ten[9]);

    // A ten-card meld given up keeps its ten cards too.
    s.ScenarioCount = 3;
    // flush still refers to entry 3, which StartPlan left alone. Copying it to entry 2 makes it
    // the first meld after the start record, the one expected in the skip list.
    s.Scenario[2] = flush;
    s.ScenarioSkipCount = 1;
    UpdateSkipScenario();
    EXPECT_EQ(s.SkipScenario[1][kRecType], kDoubleFlush);
    EXPECT_EQ(RecordCard(s.SkipScenario[1], 10), ten[9]);
}

TEST_F(ScenarioTest, GivenUpMeldsMarkTheirCardsForTheirClassOnly) {
    const int king = Card(kClubs, kKing);
    const int queen = Card(kClubs, kQueen);
    const int gone = Card(kSpades, kQueen);
    SetSide(kOpponentSide, {king, queen, Card(kDiamonds, kJack)});
    Analyse(5);
    MeldSearchState& s = MeldSearch();
    SetScenarioSkips(0);
    for (int slot = 1; slot <= 3; ++slot) EXPECT_EQ(s.CardCheckedMask[slot], 0);
    // Two given-up marriages sharing the king, and a card no longer in the hand.
    s.SkipScenario[1][kRecType] = kMarriage;
    s.SkipScenario[1][kRecCardCount] = 2;
    RecordCard(s.SkipScenario[1], 1) = queen;
    RecordCard(s.SkipScenario[1], 2) = king;
    // A royal marriage marks the same class, so the king, marked twice, must still show exactly
    // kClassMarriage: the marks combine and do not add up.
    s.SkipScenario[2][kRecType] = kRoyalMarriage;
    s.SkipScenario[2][kRecCardCount] = 2;
    RecordCard(s.SkipScenario[2], 1) = gone;
    RecordCard(s.SkipScenario[2], 2) = king;
    SetScenarioSkips(2);
    EXPECT_EQ(s.CardCheckedMask[SlotOf(king)], kClassMarriage);
    EXPECT_EQ(s.CardCheckedMask[SlotOf(queen)], kClassMarriage);
    EXPECT_EQ(s.CardCheckedMask[3], 0);
}

}  // namespace
}  // namespace rvz
