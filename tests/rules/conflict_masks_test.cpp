// For every recogniser: which melds on the table keep a card out of a new meld, with and without
// liberal remelding; and whether a meld laid only from the table's cards counts, with and without
// the hand requirement and during the blocker trial.
#include "model/state.h"
#include "prefs/state.h"
#include "rules/meld_table.h"
#include "rules/recognisers.h"
#include "rules/search_state.h"
#include "rules_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace rvz {
namespace {

using testing::Card;

std::vector<int> BothCopies(std::initializer_list<std::pair<int, int>> cards) {
    std::vector<int> list;
    for (int copy = 1; copy <= 2; ++copy) {
        for (const auto& [suit, value] : cards) list.push_back(Card(suit, value, copy));
    }
    return list;
}

struct Recogniser {
    const char* name;
    std::vector<int> cards;
    std::function<bool()> find;
    int liberalMask;
    int strictMask;
    bool blockerClause;  // during the blocker trial only a card in no meld counts from the hand
};

// Every recogniser but the dix's, with the cards of one meld. Hearts are trumps; the rovavuzi is
// the jack of diamonds with the queen of spades.
std::vector<Recogniser> Recognisers() {
    return {
        {"rovavuzi", {Card(kDiamonds, kJack), Card(kSpades, kQueen)}, [] { return FoundRovavuzi(kAnyMeld); }, 1090, 1090, true},
        {"four jacks",
         {Card(kClubs, kJack), Card(kDiamonds, kJack), Card(kSpades, kJack), Card(kHearts, kJack)},
         [] { return FoundSet(kJack, kAnyMeld); },
         36,
         36,
         true},
        {"marriage", {Card(kClubs, kQueen), Card(kClubs, kKing)}, [] { return FoundMarriage(kClubs, 2, kAnyMeld); }, 168, 440, true},
        {"double marriage", BothCopies({{kClubs, kQueen}, {kClubs, kKing}}),
         [] { return FoundDoubleMarriage(kClubs, 2, kAnyMeld); }, 128, 440, false},
        {"double rovavuzi", BothCopies({{kDiamonds, kJack}, {kSpades, kQueen}}), [] { return FoundDoubleRovavuzi(kAnyMeld); },
         64, 64, false},
        {"eight jacks", BothCopies({{kClubs, kJack}, {kDiamonds, kJack}, {kSpades, kJack}, {kHearts, kJack}}),
         [] { return FoundDoubleSet(kJack, kAnyMeld); }, 512, 548, true},
        {"flush",
         {Card(kHearts, kAce), Card(kHearts, kTen), Card(kHearts, kKing), Card(kHearts, kQueen), Card(kHearts, kJack)},
         [] { return FoundFlushSeq(kHearts, 1, kAnyMeld); },
         272,
         272,
         false},
        {"double flush",
         BothCopies({{kHearts, kAce}, {kHearts, kTen}, {kHearts, kKing}, {kHearts, kQueen}, {kHearts, kJack}}),
         [] { return FoundDoubleSequence(kHearts, 1, kAnyMeld); }, 256, 272, false},
        {"roundhouse",
         {Card(kClubs, kQueen), Card(kDiamonds, kQueen), Card(kSpades, kQueen), Card(kHearts, kQueen), Card(kClubs, kKing),
          Card(kDiamonds, kKing), Card(kSpades, kKing), Card(kHearts, kKing)},
         [] { return FoundRoundhouse(kAnyMeld); },
         32,
         172,
         false},
        {"grand binokel", {Card(kSpades, kKing), Card(kSpades, kQueen), Card(kDiamonds, kJack)},
         [] { return FoundGrandBinokel(kAnyMeld); }, 1024, 1090, true},
    };
}

class ConflictMaskTest : public testing::RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        PrefsState& p = Prefs();
        p.DoubleMarriage = p.DoubleRovavuzi = p.DoubleSet = p.DoubleSequence = p.Roundhouse = p.GrandBinokel = true;
    }
};

TEST_F(ConflictMaskTest, EveryRecogniserRefusesExactlyItsConflictingClasses) {
    PrefsState& p = Prefs();
    for (const Recogniser& r : Recognisers()) {
        for (bool liberal : {false, true}) {
            p.LiberalReMelding = liberal;
            const int mask = liberal ? r.liberalMask : r.strictMask;
            for (int bit = 1; bit <= 1024; bit <<= 1) {
                std::vector<int> hand(r.cards.begin() + 1, r.cards.end());
                hand.push_back(Card(kClubs, kNine));
                SetSide(kOpponentSide, hand, {{{r.cards.front()}, kFourOfAKindClass, bit}});
                Analyse(5);
                EXPECT_EQ(r.find(), (mask & bit) == 0) << r.name << " class " << bit << " liberal " << liberal;
            }
        }
    }
}

TEST_F(ConflictMaskTest, MeldsLaidOnlyFromTheTable) {
    // Every card on the table in a meld of a class no recogniser refuses (the dix's).
    struct Case {
        bool noHandReq;
        bool blockerTest;
    };
    for (const Case& c : {Case{false, false}, Case{true, false}, Case{true, true}, Case{false, true}}) {
        Prefs().NoHandReq = c.noHandReq;
        for (const Recogniser& r : Recognisers()) {
            SetSide(kOpponentSide, {Card(kClubs, kNine)}, {{r.cards, kDix, kClassDix}});
            Analyse(5);
            MeldSearch().BlockerTest = c.blockerTest;
            const bool expected = c.noHandReq && !(c.blockerTest && r.blockerClause);
            EXPECT_EQ(r.find(), expected) << r.name << " no hand requirement " << c.noHandReq << " blocker " << c.blockerTest;
        }
    }
}

}  // namespace
}  // namespace rvz
