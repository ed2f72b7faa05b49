// The fixture of the rules tests: fresh preference, game, score and search state in a temporary
// root, a round whose trumps, turned-up card and stock size each test sets, and both sides' cards
// laid out as the game keeps them. A test fails when anything was reported to the error routine
// that it did not expect.
#pragma once

#include "model/action_record.h"
#include "model/cards.h"
#include "support/temp_root.h"

#include <QString>

#include <initializer_list>
#include <ostream>
#include <vector>

namespace rvz::testing {

// Copy 1 or 2 of a card.
constexpr int Card(int suit, int value, int copy = 1) { return CardCodeOf(suit, value, copy); }

// A meld group already on the table: its cards, its meld type and the classes its cards carry.
struct TableMeld {
    std::vector<int> cards;
    int meldType = 0;
    int classes = 0;
};

// A plan record as the tests compare it.
struct PlanRecord {
    int type = 0;
    std::vector<int> cards;
    int points = 0;
    bool operator==(const PlanRecord&) const = default;
};
void PrintTo(const PlanRecord& r, std::ostream* os);

class RulesTest : public TempRootTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A round of the 48-card pack: trumps, the turned-up card and the number of cards left in the
    // stock (the turned-up card included). `stock` names cards that lie in the stock just before
    // the turned-up card; the others are cards the tests do not look at.
    void SetRound(int trumps, int turnUp, int stockCount, std::initializer_list<int> stock = {});
    // Lays out a side's cards: the hand part, then a gap and the meld groups two slots apart.
    void SetSide(int side, const std::vector<int>& hand, const std::vector<TableMeld>& melds = {});
    // Loads the side to move (the computer unless `human`) at a skill and resets the search.
    void Analyse(int skill, bool human = false);
    // The test-hand slot of a card, by exact code.
    static int SlotOf(int card);
    // Record i of the plan.
    static PlanRecord Plan(int i);
    // Records 2..ScenarioCount.
    static std::vector<PlanRecord> Plans();

    // Errors the test expects the error routine to have been told of.
    int expectedErrors = 0;
};

}  // namespace rvz::testing
