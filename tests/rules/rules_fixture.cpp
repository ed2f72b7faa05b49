/*
 * Gives a rules test its starting state and lays out deck, hands and table melds in the global
 * game state. SetUp resets everything and sets a default round. A test then changes it with
 * SetRound and SetSide and calls Analyse last, so that the search works on the finished layout.
 * SlotOf and Plans read the outcome back.
 */
#include "rules_fixture.h"

#include "core/error_report.h"
#include "model/score_records.h"
#include "model/state.h"
#include "prefs/state.h"
#include "rules/search_state.h"
#include "rules/test_hand.h"

#include <gtest/gtest.h>

namespace rvz::testing {

// GoogleTest finds this overload by argument-dependent lookup and prints the records with it when
// a comparison fails.
void PrintTo(const PlanRecord& r, std::ostream* os) {
    *os << "{type " << r.type << ", cards";
    for (int c : r.cards) *os << ' ' << c;
    *os << ", points " << r.points << '}';
}

void RulesTest::SetUp() {
    TempRootTest::SetUp();
    ResetPrefs();
    ResetGame();
    ResetScores();
    ResetMeldSearch();
    ReportedErrors().clear();
    // A rovavuzi game with every rule option off.
    Prefs().GameType = 0;
    Prefs().DixPlus = false;
    GameState& g = Game();
    g.PointsGoal = 1000;
    g.PlayPhase = 1;
    g.WhoseTurn = kOpponentSide;
    SetRound(kHearts, Card(kHearts, kJack), 20);
}

void RulesTest::TearDown() {
    // The counts must be equal, so an expected report that never came fails the test too.
    EXPECT_EQ(static_cast<int>(ReportedErrors().size()), expectedErrors);
    TempRootTest::TearDown();
}

void RulesTest::SetRound(int trumps, int turnUp, int stockCount, std::initializer_list<int> stock) {
    GameState& g = Game();
    g.DeckSize = 48;
    // The stock runs from StockPointer to DeckSize: 20 cards give 29, and slots 29 to 48 are 20.
    g.StockPointer = g.DeckSize - stockCount + 1;
    for (int i = 1; i <= g.DeckSize; ++i) g.Deck[i] = kEmptySlot;
    // Three named cards go to slots 45 to 47, right before the turned-up card in 48.
    int i = g.DeckSize - 1 - static_cast<int>(stock.size());
    for (int card : stock) g.Deck[++i] = card;
    g.Deck[g.DeckSize] = turnUp;
    g.TurnUpCard = turnUp;
    g.TrumpSuit = trumps;
}

void RulesTest::SetSide(int side, const std::vector<int>& hand, const std::vector<TableMeld>& melds) {
    GameState& g = Game();
    const bool player = side == kPlayerSide;
    CardSlots& cards = player ? g.PlayerCards : g.OpponentCards;
    MeldGroupTable& starts = player ? g.PlayerMeldStart : g.OpponentMeldStart;
    MeldGroupTable& types = player ? g.PlayerMeldType : g.OpponentMeldType;
    CardSlots& use = player ? g.PlayerMeldUse : g.OpponentMeldUse;
    cards.Fill(kEmptySlot);
    starts.Fill(kNoGroup);
    types.Fill(0);
    use.Fill(0);
    int slot = 0;
    int held = 0;
    for (int card : hand) {
        cards[++slot] = card;
        ++held;
    }
    int group = 0;
    for (const TableMeld& meld : melds) {
        // One empty slot parts the hand from the first group, two part the later groups. Two hand
        // cards and two groups of two fill slots 1-2, 4-5 and 8-9, so the starts are 4 and 8.
        slot += group == 0 ? 1 : 2;
        starts[++group] = slot + 1;
        types[group] = meld.meldType;
        for (int card : meld.cards) {
            cards[++slot] = card;
            use[card / 10] |= meld.classes;
            ++held;
        }
    }
    (player ? g.PlayerCardCount : g.OpponentCardCount) = slot;
    (player ? g.PlayerHandCount : g.OpponentHandCount) = held;
    (player ? g.PlayerMeldedCount : g.OpponentMeldedCount) = slot - held;
}

void RulesTest::Analyse(int skill, bool human) {
    Game().WhoseTurn = human ? kPlayerSide : kOpponentSide;
    MeldSearch().SkillInEffect = skill;
    ResetTestMeldCheck();
    ResetTestNoRecheck();
}

int RulesTest::SlotOf(int card) { return GetTestSeq(card); }

PlanRecord RulesTest::Plan(int i) {
    const ActionRecord& r = MeldSearch().Scenario[i];
    PlanRecord p{r[kRecType], {}, r[kRecPoints]};
    for (int c = 1; c <= r[kRecCardCount]; ++c) p.cards.push_back(RecordCard(r, c));
    return p;
}

std::vector<PlanRecord> RulesTest::Plans() {
    std::vector<PlanRecord> plans;
    // Record 1 is the start entry, so a count of 1 gives an empty list.
    for (int i = 2; i <= MeldSearch().ScenarioCount; ++i) plans.push_back(Plan(i));
    return plans;
}

}  // namespace rvz::testing
