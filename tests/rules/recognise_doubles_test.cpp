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
// The rovavuzi with hearts trumps and no rule options: the jack of diamonds, the queen of spades.
const int kJ1 = Card(kDiamonds, kJack, 1), kJ2 = Card(kDiamonds, kJack, 2);
const int kQ1 = Card(kSpades, kQueen, 1), kQ2 = Card(kSpades, kQueen, 2);

class DoublesTest : public testing::RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        Prefs().DoubleRovavuzi = true;
        Prefs().DoubleSet = true;
    }
    void OtherHand(int cards) { SetSide(kPlayerSide, std::vector<int>(static_cast<std::size_t>(cards), kFiller)); }
};

TEST_F(DoublesTest, OffTheirRulesTheyChangeNothing) {
    Prefs().DoubleRovavuzi = false;
    Prefs().DoubleSet = false;
    SetSide(kOpponentSide, {kJ1, kJ2, kQ1});
    Analyse(5);
    EXPECT_FALSE(FoundDoubleRovavuzi(kProspectPass));
    EXPECT_FALSE(FoundDoubleSet(kJack, kProspectPass));
    for (int slot = 1; slot <= 3; ++slot) {
        EXPECT_EQ(MeldSearch().CardCheckedMask[slot], 0);
        EXPECT_EQ(MeldSearch().CardHoldState[slot], kHoldFree);
    }
}

TEST_F(DoublesTest, DoubleRovavuziByGame) {
    for (const auto& [game, points] : {std::pair{0, 300}, std::pair{1, 500}, std::pair{2, 300}}) {
        Prefs().GameType = game;
        SetSide(kOpponentSide, {kQ1, kJ1, kFiller, kQ2, kJ2});
        Analyse(5);
        ASSERT_TRUE(FoundDoubleRovavuzi(kAnyMeld));
        // First jack, second jack, first queen, second queen (the first found is the higher slot).
        EXPECT_EQ(Plans(), (std::vector<PlanRecord>{{kDoubleRovavuzi, {kJ2, kJ1, kQ2, kQ1}, points}}));
    }
}

TEST_F(DoublesTest, DoubleRovavuziOverEarlierRovavuzis) {
    Prefs().ScoreDifferences = true;
    SetSide(kOpponentSide, {kJ2, kQ2}, {{{kJ1, kQ1}, kRovavuzi, kClassRovavuzi}});
    Analyse(5);
    ASSERT_TRUE(FoundDoubleRovavuzi(kAnyMeld));
    EXPECT_EQ(Plans()[0].points, 260);
    Prefs().NoHandReq = true;
    SetSide(kOpponentSide, {kFiller}, {{{kJ1, kQ1}, kRovavuzi, kClassRovavuzi}, {{kJ2, kQ2}, kRovavuzi, kClassRovavuzi}});
    Analyse(5);
    ASSERT_TRUE(FoundDoubleRovavuzi(kAnyMeld));
    EXPECT_EQ(Plans()[0].points, 220);
    // A card of a grand binokel counts as a rovavuzi card too.
    SetSide(kOpponentSide, {kJ2, kQ2}, {{{kJ1, kQ1, Card(kSpades, kKing)}, kGrandBinokel, kClassGrandBinokel}});
    Analyse(5);
    ASSERT_TRUE(FoundDoubleRovavuzi(kAnyMeld));
    EXPECT_EQ(Plans()[0].points, 260);
    // Without score differences the full points.
    Prefs().ScoreDifferences = false;
    Analyse(5);
    ASSERT_TRUE(FoundDoubleRovavuzi(kAnyMeld));
    EXPECT_EQ(Plans()[0].points, 300);
}

TEST_F(DoublesTest, HoldingOutForADoubleRovavuzi) {
    // Skill 5, 13 in the stock: threshold 18. The missing queen lies in the stock; the other
    // side's hand sets its chance (780 / (13 + H)): 41 with 6 cards, 18 with 30.
    struct Case {
        int otherHand;
        bool worth;
        int gain;
    };
    for (const Case& c : {Case{6, true, 123}, Case{30, false, 0}}) {
        SetRound(kHearts, Card(kHearts, kJack), 13, {kQ2});
        OtherHand(c.otherHand);
        SetSide(kOpponentSide, {kJ1, kJ2, kQ1, kFiller});
        Analyse(5);
        EXPECT_EQ(FoundDoubleRovavuzi(kProspectPass), c.worth) << c.otherHand;
        for (int card : {kJ1, kJ2, kQ1}) EXPECT_EQ(MeldSearch().CardKeepValue[SlotOf(card)], c.gain);
    }
    // Two of four, both missing cards at 39 (7 cards in the other hand): 15.21, below 18.
    SetRound(kHearts, Card(kHearts, kJack), 13, {kQ2, kJ2});
    OtherHand(7);
    SetSide(kOpponentSide, {kJ1, kQ1, kFiller});
    Analyse(5);
    EXPECT_FALSE(FoundDoubleRovavuzi(kProspectPass));
    EXPECT_EQ(MeldSearch().CardKeepValue[SlotOf(kJ1)], 0);
    // Below skill 4 (threshold 37) the answer is yes exactly when every missing card comes.
    OtherHand(0);
    Analyse(3);
    EXPECT_TRUE(FoundDoubleRovavuzi(kProspectPass));
    SetRound(kHearts, Card(kHearts, kJack), 13, {kQ2});
    Analyse(3);
    EXPECT_FALSE(FoundDoubleRovavuzi(kProspectPass));
    // All four held: weighed whatever the chance, and the answer is no (they can be melded).
    SetSide(kOpponentSide, {kJ1, kQ1, kJ2, kQ2});
    Analyse(5);
    EXPECT_FALSE(FoundDoubleRovavuzi(kProspectPass));
    EXPECT_EQ(MeldSearch().CardHoldState[1], kHoldKept);
}

// ------------------------------------------------------------------------------ eight of a kind

std::vector<int> EightOf(int value) {
    std::vector<int> cards;
    for (int suit = 1; suit <= 4; ++suit) {
        cards.push_back(Card(suit, value, 1));
        cards.push_back(Card(suit, value, 2));
    }
    return cards;
}

TEST_F(DoublesTest, EightOfAKindPoints) {
    struct Case {
        int value;
        bool set1000;
        int type;
        int points;
    };
    const Case cases[] = {{kKing, true, kEightKings, 1000}, {kKing, false, kEightKings, 800},
                          {kJack, false, kEightJacks, 400}, {kQueen, true, kEightQueens, 1000},
                          {kAce, false, kEightAces, 1000}};
    for (const Case& c : cases) {
        Prefs().DoubleSet1000 = c.set1000;
        SetSide(kOpponentSide, EightOf(c.value));
        Analyse(5);
        ASSERT_TRUE(FoundDoubleSet(c.value, kAnyMeld)) << c.value;
        // Clubs, diamonds, hearts, spades; the first copy found (the higher slot) first.
        const std::vector<int> order{Card(kClubs, c.value, 2),  Card(kClubs, c.value, 1),  Card(kDiamonds, c.value, 2),
                                     Card(kDiamonds, c.value, 1), Card(kHearts, c.value, 2), Card(kHearts, c.value, 1),
                                     Card(kSpades, c.value, 2), Card(kSpades, c.value, 1)};
        EXPECT_EQ(Plans(), (std::vector<PlanRecord>{{c.type, order, c.points}}));
    }
}

TEST_F(DoublesTest, EightAcesOverEarlierFours) {
    Prefs().ScoreDifferences = true;
    const std::vector<int> eight = EightOf(kAce);
    const std::vector<int> four1{eight[0], eight[2], eight[4], eight[6]};
    const std::vector<int> four2{eight[1], eight[3], eight[5], eight[7]};
    // Without liberal remelding the cards of a four are not taken at all.
    SetSide(kOpponentSide, four2, {{four1, kFourAces, kClassFourOfAKind}});
    Analyse(5);
    EXPECT_FALSE(FoundDoubleSet(kAce, kAnyMeld));
    Prefs().LiberalReMelding = true;
    Analyse(5);
    ASSERT_TRUE(FoundDoubleSet(kAce, kAnyMeld));
    EXPECT_EQ(Plans()[0].points, 900);
    Prefs().NoHandReq = true;
    SetSide(kOpponentSide, {kFiller}, {{four1, kFourAces, kClassFourOfAKind}, {four2, kFourAces, kClassFourOfAKind}});
    Analyse(5);
    ASSERT_TRUE(FoundDoubleSet(kAce, kAnyMeld));
    EXPECT_EQ(Plans()[0].points, 800);
}

TEST_F(DoublesTest, SevenJacksWaitForTheEighth) {
    // Skill 5, 13 in the stock; the missing jack in the stock, 4 cards in the other hand: 46.
    std::vector<int> seven = EightOf(kJack);
    const int missing = seven.back();
    seven.pop_back();
    SetRound(kHearts, Card(kHearts, kAce), 13, {missing});
    OtherHand(4);
    SetSide(kOpponentSide, seven);
    Analyse(5);
    EXPECT_FALSE(FoundDoubleSet(kJack, kProspectPass));
    for (int card : seven) {
        EXPECT_EQ(MeldSearch().CardKeepValue[SlotOf(card)], 184);
        EXPECT_EQ(MeldSearch().CardHoldState[SlotOf(card)], kHoldKept);
        EXPECT_EQ(MeldSearch().CardCheckedMask[SlotOf(card)], kClassEightOfAKind);
    }
}

}  // namespace
}  // namespace rvz
