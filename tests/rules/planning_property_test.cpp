// Over many dealt positions, rule options and skills, every plan the meld planning makes is made
// of melds as the game defines them, from cards the side holds, each card serving one meld of a
// class at most, scored as the meld table says (or, over melds planned before it, less but never
// nothing); and no search reports an error.
#include "core/error_report.h"
#include "model/deck.h"
#include "model/state.h"
#include "prefs/state.h"
#include "rules/meld_planning.h"
#include "rules/meld_table.h"
#include "rules/search_state.h"
#include "rules_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace rvz {
namespace {

using testing::PlanRecord;

// Reduces cards to value and suit, dropping which copy of the pack each one is, but keeps
// duplicates: two queens of spades stay two entries, so a double meld never compares equal to a
// single one.
std::multiset<std::pair<int, int>> ValueSuits(const std::vector<int>& cards) {
    std::multiset<std::pair<int, int>> set;
    for (int c : cards) set.insert({ValueOf(c), SuitOf(c)});
    return set;
}

// Whether the cards make the meld, by the game's definitions.
bool IsMeld(const PlanRecord& r) {
    const int trumps = Game().TrumpSuit;
    const std::vector<int>& c = r.cards;
    // On an empty list this is true without calling the predicate, so the c[0] inside the two
    // lambdas below is not evaluated then; the size or exact-set checks have to reject empty
    // melds.
    const auto all = [&](auto pred) { return std::all_of(c.begin(), c.end(), pred); };
    const auto sameSuit = [&] { return all([&](int x) { return SuitOf(x) == SuitOf(c[0]); }); };
    const auto sameValue = [&] { return all([&](int x) { return ValueOf(x) == ValueOf(c[0]); }); };
    const auto oneOfEach = [&](std::initializer_list<std::pair<int, int>> wanted, int copies) {
        std::multiset<std::pair<int, int>> want;
        for (const auto& w : wanted) {
            for (int i = 0; i < copies; ++i) want.insert(w);
        }
        // Equality of multisets refuses surplus cards as well as missing ones.
        return ValueSuits(c) == want;
    };
    const int jackSuit = PinJackSuit(), queenSuit = PinQueenSuit();
    const int suit = c.empty() ? 0 : SuitOf(c[0]);
    switch (r.type) {
        case kDix:
        case kExchangedDix:
        case kPlanStart: return c.size() == 1 && SuitOf(c[0]) == trumps && ValueOf(c[0]) == DixValue();
        case kRovavuzi: return oneOfEach({{kJack, jackSuit}, {kQueen, queenSuit}}, 1);
        case kDoubleRovavuzi: return oneOfEach({{kJack, jackSuit}, {kQueen, queenSuit}}, 2);
        case kGrandBinokel: return oneOfEach({{kKing, queenSuit}, {kQueen, queenSuit}, {kJack, jackSuit}}, 1);
        case kFourJacks:
        case kFourQueens:
        case kFourKings:
        case kFourAces: {
            // Relies on the four types following each other as jacks, queens, kings, aces. The ten
            // ranks between king and ace but has no four, so aces need one more step: kFourAces
            // gives kJack + 3 + 1.
            const int value = r.type - kFourJacks + kJack + (r.type == kFourAces ? 1 : 0);
            if (c.size() != 4 || !sameValue() || ValueOf(c[0]) != value) return false;
            // Game type 1 accepts any four cards of the value, even two copies of one suit; the
            // other types need one from each suit.
            return Prefs().GameType == 1 || ValueSuits(c) == std::multiset<std::pair<int, int>>{
                                                                  {value, 1}, {value, 2}, {value, 3}, {value, 4}};
        }
        case kEightJacks:
        case kEightQueens:
        case kEightKings:
        case kEightAces: {
            const int value = r.type - kEightJacks + kJack + (r.type == kEightAces ? 1 : 0);
            // No suits are compared here. In a pack with two copies of each card, eight different
            // cards of one value must be both copies of all four suits, and CheckPlan's per-class
            // check establishes that they differ.
            return c.size() == 8 && sameValue() && ValueOf(c[0]) == value;
        }
        case kMarriage:
        case kRoyalMarriage:
            // The comparison works both ways: a plain marriage in trumps fails, and so does a
            // royal one outside trumps.
            return (suit == trumps) == (r.type == kRoyalMarriage) && oneOfEach({{kQueen, suit}, {kKing, suit}}, 1);
        case kDoubleMarriage:
        case kDoubleRoyalMarriage:
            return (suit == trumps) == (r.type == kDoubleRoyalMarriage) && oneOfEach({{kQueen, suit}, {kKing, suit}}, 2);
        case kFlush:
        case kSequence:
        case kDoubleFlush:
        case kDoubleSequence: {
            const bool isDouble = r.type == kDoubleFlush || r.type == kDoubleSequence;
            const bool trumpMeld = r.type == kFlush || r.type == kDoubleFlush;
            return sameSuit() && (suit == trumps) == trumpMeld &&
                   oneOfEach({{kTen, suit}, {kJack, suit}, {kQueen, suit}, {kKing, suit}, {kAce, suit}}, isDouble ? 2 : 1);
        }
        case kRoundhouse:
            return oneOfEach({{kQueen, 1}, {kQueen, 2}, {kQueen, 3}, {kQueen, 4}, {kKing, 1}, {kKing, 2}, {kKing, 3}, {kKing, 4}}, 1);
        default: return false;
    }
}

class PlanningPropertyTest : public testing::RulesTest {
protected:
    // Builds the position from the seed and the current options, so dealing the same seed again
    // undoes what a search changed. Options must therefore be called first.
    void Deal(int seed) {
        ResetGame();
        ResetMeldSearch();
        Game().RoundNumber = 1 + seed % 3;
        BuildPack(seed * 7.0);
        GameState& g = Game();
        g.TrumpSuit = SuitOf(g.Deck[g.DeckSize]);
        g.TurnUpCard = g.Deck[g.DeckSize];
        const int dealt = seed % 2 == 0 ? 12 : 16;
        // The deck counts from 1: with 12 dealt, the computer gets cards 1 to 12 and the player 13
        // to 24.
        for (int i = 1; i <= dealt; ++i) {
            g.OpponentCards[i] = g.Deck[i];
            g.PlayerCards[i] = g.Deck[dealt + i];
        }
        g.OpponentCardCount = g.PlayerCardCount = dealt;
        g.OpponentHandCount = g.PlayerHandCount = dealt;
        g.OpponentMayMeld = g.PlayerMayMeld = -1;
        // Up to ten cards past the deal are skipped to vary the stock's length. Seed 5 deals 16
        // each and gives 32 + 1 + 5 = 38.
        g.StockPointer = 2 * dealt + 1 + seed % 11;
        g.PointsGoal = 1000;
        // Ranges from 0 to 1099, so some totals are already past the goal: seed 28 gives 1036.
        g.OpponentGameTotal = seed * 37 % 1100;
        g.PlayPhase = 1;
        g.WhoseTurn = kOpponentSide;
    }
    void Options(int bits) {
        PrefsState& p = Prefs();
        // The game type comes from the whole number modulo 3, not from bits of its own, so it
        // varies along with the switches below.
        p.GameType = bits % 3;
        // The shift binds tighter than the mask, so this tests bit 18, the highest one used.
        p.Stock64 = bits & 1 << 18;
        p.Roundhouse = bits & 1 << 2;
        p.DoubleMarriage = bits & 1 << 3;
        p.DoubleRovavuzi = bits & 1 << 4;
        p.DoubleSet = bits & 1 << 5;
        p.DoubleSequence = bits & 1 << 6;
        p.CommonSequence = bits & 1 << 7;
        p.GrandBinokel = bits & 1 << 8;
        p.LiberalReMelding = bits & 1 << 9;
        p.NoHandReq = bits & 1 << 10;
        p.MultiMeld = bits & 1 << 11;
        p.DixMeld = bits & 1 << 12;
        p.DixPlus = bits & 1 << 13;
        p.RedRovavuzi = bits & 1 << 14;
        p.RedefBezique = bits & 1 << 15;
        p.DoubleSet1000 = bits & 1 << 16;
        p.ScoreDifferences = bits & 1 << 17;
    }
    // The plan is made of melds of cards the computer holds, one meld of a class per card.
    void CheckPlan(const QString& where) {
        const GameState& g = Game();
        std::set<int> held;
        for (int i = 1; i <= g.OpponentCardCount; ++i) held.insert(g.OpponentCards[i]);
        // A planned exchange of the dix takes the turned-up card into the hand.
        for (const PlanRecord& r : Plans()) {
            if (r.type == kExchangedDix) held.insert(g.Deck[g.DeckSize]);
        }
        std::map<int, std::set<int>> byClass;
        const MeldSearchState& s = MeldSearch();
        // The count includes the search's starting record, so a search that finds no meld still
        // leaves 1.
        ASSERT_GE(s.ScenarioCount, 1) << where.toStdString();
        ASSERT_LE(s.ScenarioCount, kMaxActionRecords) << where.toStdString();
        for (const PlanRecord& r : Plans()) {
            EXPECT_TRUE(IsMeld(r)) << where.toStdString() << " type " << r.type;
            // A meld over melds planned before it in the search may score only the difference, but
            // never nothing.
            const int points = r.type == kPlanStart ? 0 : MeldPointScore(r.type);
            if (Prefs().ScoreDifferences && r.type != kPlanStart) {
                EXPECT_GT(r.points, 0) << where.toStdString() << " type " << r.type;
                EXPECT_LE(r.points, points) << where.toStdString() << " type " << r.type;
            } else {
                EXPECT_EQ(r.points, points) << where.toStdString() << " type " << r.type;
            }
            for (int card : r.cards) {
                EXPECT_TRUE(held.count(card)) << where.toStdString() << " card " << card;
                // A starting record's dix is counted in the dix class, so the same card cannot
                // also serve as a dix meld.
                const int cls = MeldUsedFlag(r.type == kPlanStart ? kDix : r.type);
                // Insertion fails if the class already has the card, whether from this meld or an
                // earlier one. Dividing by 10 makes numbers that differ only in the last digit
                // count as one card.
                EXPECT_TRUE(byClass[cls].insert(card / 10).second) << where.toStdString() << " card " << card << " twice in class " << cls;
            }
        }
    }
};

TEST_F(PlanningPropertyTest, PlansAreMadeOfRealMelds) {
    int melds = 0;
    for (int seed = 1; seed <= 300; ++seed) {
        // The multiplier is odd, so the 300 seeds give 300 different values in the low 19 bits.
        // Seed 1 gives 489905: game type 2, with Stock64 on.
        Options(static_cast<int>(seed * 2654435761u % (1 << 19)));
        for (int skill = 1; skill <= 5; ++skill) {
            for (int request : {1, 4}) {
                Deal(seed);
                Analyse(skill);
                SeekScenarioMelds(request);
                CheckPlan(QStringLiteral("seed %1 skill %2 request %3").arg(seed).arg(skill).arg(request));
                melds += MeldSearch().ScenarioCount - 1;
            }
            Deal(seed);
            Analyse(skill);
            MeldSearch().DixExchangeApplied = false;
            // This plan is not examined; the call contributes only through the error check at the
            // end.
            SeekBestMeld(kAnyMeld);
            Deal(seed);
            // Set after Deal, which resets the search state.
            MeldSearch().SkillInEffect = skill;
            SeekAllTestMeldables();
            CheckPlan(QStringLiteral("seed %1 skill %2 all").arg(seed).arg(skill));
        }
    }
    // Guards against passing on empty plans, which CheckPlan accepts. Only the SeekScenarioMelds
    // runs are counted, 3000 in all.
    EXPECT_GT(melds, 1000);
    EXPECT_TRUE(ReportedErrors().empty());
}

}  // namespace
}  // namespace rvz
