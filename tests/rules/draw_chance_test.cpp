#include "rules/draw_chance.h"

#include "model/state.h"
#include "rules/meld_table.h"
#include "rules/search_state.h"
#include "rules_fixture.h"

#include <gtest/gtest.h>

namespace rvz {
namespace {

using testing::Card;

const int kAce1 = Card(kSpades, kAce, 1);
const int kAce2 = Card(kSpades, kAce, 2);

class DrawChanceTest : public testing::RulesTest {
protected:
    int Chance(int skill) {
        MeldSearch().SkillInEffect = skill;
        return ProbabilityCardInStock(kAce, kSpades);
    }
    // The computer moves; the human, the other side, holds `cards` nines of clubs besides `extra`.
    void OtherHand(int cards, std::vector<int> extra = {}) {
        for (int i = 0; i < cards; ++i) extra.push_back(Card(kClubs, kNine, 1 + i % 2));
        SetSide(kPlayerSide, extra);
    }
    // The stock holds these cards (besides cards the tests do not look at).
    void Stock(int count, std::initializer_list<int> cards) { SetRound(kHearts, Card(kHearts, kJack), count, cards); }
};

TEST_F(DrawChanceTest, ACardNotInThePackNeverComes) {
    OtherHand(0);
    for (int skill = 0; skill <= 5; ++skill) {
        MeldSearch().SkillInEffect = skill;
        EXPECT_EQ(ProbabilityCardInStock(kSeven, kSpades), 0) << skill;
        EXPECT_EQ(ProbabilityCardInStock(kEight, kHearts), 0) << skill;
    }
}

TEST_F(DrawChanceTest, CopiesTheSideHasSeenDoNotCount) {
    Stock(20, {});
    SetSide(kOpponentSide, {kAce1, kAce2});
    OtherHand(3);
    EXPECT_EQ(Chance(4), 0);
    EXPECT_EQ(Chance(5), 0);
    // One copy held, the other melded by the other side.
    SetSide(kOpponentSide, {kAce1});
    SetSide(kPlayerSide, {Card(kClubs, kNine)}, {{{kAce2}, kFourAces, kClassFourOfAKind}});
    EXPECT_EQ(Chance(5), 0);
}

TEST_F(DrawChanceTest, TheTopSkillGradesTheChance) {
    struct Case {
        int stockCount;
        std::vector<int> stock;
        int otherHand;
        std::vector<int> otherExtra;
        int chance;
    };
    const Case cases[] = {
        {20, {kAce1}, 0, {}, 60},         // one unseen copy, the other hand empty: t = 0.5
        {20, {kAce1, kAce2}, 0, {}, 90},  // both: t = 0.75
        {30, {kAce1}, 10, {}, 45},        // p = 10 / 40, t = 0.375
        {30, {}, 9, {kAce1}, 45},         // a copy in the other hand is unseen too
        {30, {kAce1, kAce2}, 10, {}, 73},  // t = 0.5 x 0.375 + 0.75 x 0.5625 = 0.609375
    };
    for (const Case& c : cases) {
        SetRound(kHearts, Card(kHearts, kJack), c.stockCount);
        for (std::size_t i = 0; i < c.stock.size(); ++i) Game().Deck[47 - static_cast<int>(i)] = c.stock[i];
        OtherHand(c.otherHand, c.otherExtra);
        EXPECT_EQ(Chance(5), c.chance) << c.stockCount << " / " << c.otherHand;
    }
}

TEST_F(DrawChanceTest, LowerSkillsOnlyGuess) {
    // One unseen copy: t = (1 - p) / 2.
    struct Case {
        int stockCount;
        int otherHand;
        int chance[5];  // skills 0..4
    };
    const Case cases[] = {
        {20, 0, {100, 100, 100, 100, 100}},  // t = 0.5
        {11, 1, {100, 100, 0, 0, 100}},      // p = 1/12, t = 0.458: skill 4 needs p <= 1/11
        {10, 2, {100, 100, 0, 0, 0}},        // p = 1/6, t = 0.417
        {3, 7, {100, 100, 0, 0, 0}},         // p = 0.7, t = 0.15: skill 1 takes any t of 0.1
        {2, 18, {100, 0, 0, 0, 0}},          // p = 0.9, t = 0.05
    };
    for (const Case& c : cases) {
        Stock(c.stockCount, {kAce1});
        OtherHand(c.otherHand);
        for (int skill = 0; skill <= 4; ++skill) {
            EXPECT_EQ(Chance(skill), c.chance[skill]) << c.stockCount << " / " << c.otherHand << " skill " << skill;
        }
    }
}

TEST_F(DrawChanceTest, WeakerPlayersForgetTheEarliestTricks) {
    Stock(20, {});
    OtherHand(0);
    GameState& g = Game();
    g.PlayedCount = 10;
    for (int i = 1; i <= 10; ++i) g.PlayedCards[i] = Card(kClubs, kTen) + 1;
    g.PlayedCards[1] = kAce1 + 1;
    g.PlayedCards[2] = kAce2 + 2;
    // Skill 0 forgets 8 cards, so both aces are unseen; skill 4 remembers everything.
    EXPECT_EQ(Chance(0), 100);
    EXPECT_EQ(Chance(4), 0);
    // Halves round to even: 15 x 0.3 - 2 = 2.5 forgets 2 cards at skill 3; 10 x 0.55 - 2 = 3.5
    // forgets 4 at skill 2.
    g.PlayedCount = 15;
    g.PlayedCards[1] = Card(kClubs, kTen);
    g.PlayedCards[2] = Card(kClubs, kTen);
    g.PlayedCards[3] = kAce1 + 2;
    EXPECT_EQ(Chance(3), 0);
    g.PlayedCards[2] = kAce1 + 2;
    EXPECT_EQ(Chance(3), 100);
    g.PlayedCount = 10;
    g.PlayedCards[2] = Card(kClubs, kTen);
    g.PlayedCards[3] = Card(kClubs, kTen);
    g.PlayedCards[4] = kAce2 + 1;
    EXPECT_EQ(Chance(2), 100);
}

TEST_F(DrawChanceTest, OnlyTheOtherSidesHandPartIsUnseen) {
    Stock(10, {});
    SetSide(kPlayerSide, {Card(kClubs, kNine), kEmptySlot, Card(kClubs, kNine, 2)},
            {{{kAce1}, kFourAces, kClassFourOfAKind}});
    // Two hand cards (the empty slot is skipped); the melded ace is seen.
    EXPECT_EQ(Chance(5), 0);
    SetSide(kPlayerSide, {Card(kClubs, kNine), kEmptySlot, kAce1}, {{{Card(kClubs, kKing)}, kFourKings, kClassFourOfAKind}});
    // p = 2 / 12, t = 5 / 12, x 120 = 50.
    EXPECT_EQ(Chance(5), 50);
    // When the human moves, the computer's hand is the other one.
    Game().WhoseTurn = kPlayerSide;
    SetSide(kOpponentSide, {});
    EXPECT_EQ(Chance(5), 0);
}

}  // namespace
}  // namespace rvz
