#include "rules/win_chance.h"

#include "model/state.h"
#include "rules/meld_table.h"
#include "rules/search_state.h"
#include "rules/test_hand.h"
#include "rules_fixture.h"

#include <gtest/gtest.h>

namespace rvz {
namespace {

using testing::Card;

class WinChanceTest : public testing::RulesTest {
protected:
    // The stock holds `beating` of `stockCount` cards that beat the card asked about (the
    // turned-up card, the jack of hearts, excluded).
    void Stock(int stockCount, std::initializer_list<int> cards) { SetRound(kHearts, Card(kHearts, kJack), stockCount, cards); }
};

TEST_F(WinChanceTest, ACardBeatenByAMeldedCardLoses) {
    Stock(10, {});
    SetSide(kPlayerSide, {Card(kClubs, kNine)}, {{{Card(kHearts, kAce)}, kFourAces, kClassFourOfAKind}});
    SetSide(kOpponentSide, {Card(kHearts, kKing), Card(kClubs, kAce)});
    Analyse(4);
    EXPECT_EQ(GetProbWin(Card(kHearts, kKing)), 0.0f);
    // The ace of clubs is beaten only by a trump: the melded ace of hearts.
    EXPECT_EQ(GetProbWin(Card(kClubs, kAce)), 0.0f);
}

TEST_F(WinChanceTest, BeatingCardsAreSpreadOverTheUnseenCards) {
    const int card = Card(kSpades, kQueen);
    struct Case {
        int skill;
        int stockCount;  // including the turned-up card
        std::vector<int> stockBeaters;
        std::vector<int> handBeaters;
        int otherHand;
        float chance;
    };
    const int ks = Card(kSpades, kKing), as = Card(kSpades, kAce), trump = Card(kHearts, kTen);
    const Case cases[] = {
        // A = 9, C = 3, B = 2: E = 0.5.
        {4, 10, {ks}, {as}, 3, 50.0f},
        {5, 11, {ks}, {as}, 3, 40.384615f},  // A = 10: E = 6 / 13, x 0.75 at skill 5
        // Nothing unseen beats it.
        {4, 10, {}, {}, 3, 100.0f},
        {5, 10, {}, {}, 3, 75.0f},
        {5, 5, {}, {}, 3, 75.0f},
        {5, 4, {}, {}, 3, 100.0f},  // 4 cards or fewer in the stock: no discount
        // E >= 1.
        {4, 10, {ks, as, trump}, {Card(kHearts, kAce)}, 3, 1.0f},
        {5, 10, {ks, as, trump}, {Card(kHearts, kAce)}, 3, 0.75f},
    };
    for (const Case& c : cases) {
        Stock(c.stockCount, {});
        GameState& g = Game();
        int i = g.DeckSize - 1;
        for (int b : c.stockBeaters) g.Deck[i--] = b;
        std::vector<int> other = c.handBeaters;
        while (static_cast<int>(other.size()) < c.otherHand) other.push_back(Card(kClubs, kNine));
        SetSide(kPlayerSide, other);
        SetSide(kOpponentSide, {card});
        Analyse(c.skill);
        EXPECT_FLOAT_EQ(GetProbWin(card), c.chance) << c.skill << " / " << c.stockCount;
    }
}

TEST_F(WinChanceTest, TheEvaluationRoundsHalvesToEven) {
    // The queen of spades: E = 0.5 at skill 5 with 10 cards in the stock, 37.5 stored as 38. The
    // ace of clubs: nothing unseen beats it, 75. The ace of diamonds is locked in a meld.
    const int queen = Card(kSpades, kQueen);
    Stock(10, {Card(kSpades, kKing)});
    SetSide(kPlayerSide, {Card(kSpades, kAce), Card(kClubs, kNine), Card(kClubs, kNine, 2)});
    SetSide(kOpponentSide, {queen, Card(kDiamonds, kAce), Card(kClubs, kAce)});
    Analyse(5);
    MeldSearchState& s = MeldSearch();
    s.CardHoldState[2] = kHoldLocked;
    SetProbWin();
    EXPECT_EQ(s.CardWinChance[1], 38);
    EXPECT_EQ(s.CardWinChance[2], 0);
    EXPECT_EQ(s.CardWinChance[3], 75);
    EXPECT_EQ(s.BestWinChance, 75);
    EXPECT_EQ(s.AverageWinChance, 56);  // 56.5
    // Nothing evaluated: both 0.
    s.CardHoldState.Fill(kHoldLocked);
    SetProbWin();
    EXPECT_EQ(s.BestWinChance, 0);
    EXPECT_EQ(s.AverageWinChance, 0);
}

TEST_F(WinChanceTest, HighestUnseenTrump) {
    SetSide(kOpponentSide, {Card(kHearts, kAce)});
    SetSide(kPlayerSide, {Card(kHearts, kQueen), Card(kClubs, kAce)});
    // Two cards left: the turned-up card counts.
    SetRound(kHearts, Card(kHearts, kTen), 2);
    Analyse(5);
    EXPECT_EQ(GetHighestUnseenTrump(), kTen);
    // Only the turned-up card left: the side has seen it.
    SetRound(kHearts, Card(kHearts, kTen), 1);
    Analyse(5);
    EXPECT_EQ(GetHighestUnseenTrump(), kQueen);
    SetRound(kHearts, Card(kHearts, kTen), 0);
    SetSide(kPlayerSide, {Card(kClubs, kAce)});
    Analyse(5);
    EXPECT_EQ(GetHighestUnseenTrump(), 0);
}

TEST_F(WinChanceTest, NotEnoughToWinCountsTheRoundsMeldPoints) {
    GameState& g = Game();
    g.PointsGoal = 1000;
    g.OpponentGameTotal = 800;
    g.OpponentRoundMeldPoints = 110;
    g.OpponentRoundScore = 500;  // trick points do not count
    g.WhoseTurn = kOpponentSide;
    EXPECT_TRUE(NotEnoughToWin(kFourKings));   // 990
    EXPECT_FALSE(NotEnoughToWin(kFourAces));   // 1010
    g.WhoseTurn = kPlayerSide;
    g.PlayerGameTotal = 960;
    EXPECT_FALSE(NotEnoughToWin(kRoyalMarriage));
    EXPECT_TRUE(NotEnoughToWin(kMarriage));
    g.WhoseTurn = kNoSide;
    EXPECT_TRUE(NotEnoughToWin(kEightAces));
}

}  // namespace
}  // namespace rvz
