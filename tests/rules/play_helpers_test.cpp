#include "rules/play_helpers.h"

#include "game/state.h"
#include "rules/meld_table.h"
#include "rules/search_state.h"
#include "rules_fixture.h"

#include <gtest/gtest.h>

namespace rvz {
namespace {

using testing::Card;

using PlayHelpersTest = testing::RulesTest;

TEST_F(PlayHelpersTest, DixesOfTheHandPart) {
    const int dix1 = Card(kHearts, kNine, 1), dix2 = Card(kHearts, kNine, 2);
    SetSide(kOpponentSide, {dix1, Card(kClubs, kAce), dix2});
    Analyse(5);
    const MeldSearchState& s = MeldSearch();
    EXPECT_EQ(s.DixCount, 2);
    // Loaded as dix 2, ace, dix 1: the first dix traded places with the last card.
    EXPECT_EQ(s.DixPositions[1], 1);
    EXPECT_EQ(s.DixPositions[2], 3);
    SetSide(kOpponentSide, {Card(kClubs, kAce)}, {{{dix1}, kDix, kClassDix}});
    Analyse(5);
    EXPECT_EQ(s.DixCount, 0);
    EXPECT_EQ(s.DixPositions[1], -998);
    EXPECT_EQ(s.DixPositions[2], 3);  // kept from before
}

TEST_F(PlayHelpersTest, FlushAndRoyalMarriageToTheGoal) {
    GameState& g = Game();
    g.PointsGoal = 1000;
    g.OpponentGameTotal = 700;
    g.OpponentRoundMeldPoints = 110;
    g.OpponentRoundScore = 400;  // trick points do not count
    g.WhoseTurn = kOpponentSide;
    EXPECT_TRUE(FlushMarriageEnough());  // 700 + 110 + 40 + 150
    g.OpponentRoundMeldPoints = 109;
    EXPECT_FALSE(FlushMarriageEnough());
    g.WhoseTurn = kNoSide;
    g.OpponentRoundMeldPoints = 500;
    EXPECT_FALSE(FlushMarriageEnough());
    g.WhoseTurn = kPlayerSide;
    g.PlayerGameTotal = 800;
    EXPECT_FALSE(FlushMarriageEnough());
    g.PlayerGameTotal = 810;
    EXPECT_TRUE(FlushMarriageEnough());
}

TEST_F(PlayHelpersTest, TheRovavuziBeforeTheMarriageOfItsQueen) {
    const int jack = Card(kDiamonds, kJack), queen = Card(kSpades, kQueen), king = Card(kSpades, kKing);
    const auto priority = [&](int skill, int stock, const std::vector<int>& hand, const std::vector<testing::TableMeld>& table) {
        SetRound(kHearts, Card(kHearts, kNine), stock);
        SetSide(kOpponentSide, hand, table);
        Analyse(skill);
        return PinPriorityOverMarriage();
    };
    const std::vector<testing::TableMeld> kingMelded{{{king}, kFourKings, kClassFourOfAKind}};
    EXPECT_TRUE(priority(5, 9, {jack, queen}, kingMelded));
    EXPECT_FALSE(priority(5, 8, {jack, queen}, kingMelded));
    EXPECT_FALSE(priority(4, 9, {jack, queen}, kingMelded));
    EXPECT_FALSE(priority(5, 9, {jack, queen, king}, {}));
    EXPECT_FALSE(priority(5, 9, {jack, queen}, {}));
    EXPECT_FALSE(priority(5, 9, {jack}, {{{queen, king}, kMarriage, kClassMarriage}}));
    MeldSearch().StatusMeldSearch = true;
    EXPECT_FALSE(priority(5, 9, {jack, queen}, kingMelded));
}

TEST_F(PlayHelpersTest, TheRandomCardIsAUsableSlot) {
    const int a = Card(kClubs, kAce), b = Card(kSpades, kAce), c = Card(kHearts, kAce);
    SetSide(kOpponentSide, {a, kEmptySlot, b, c});
    Analyse(0);
    MeldSearchState& s = MeldSearch();
    s.CardHoldState[1] = kHoldLocked;
    s.CardHoldState[4] = kHoldLocked;
    // Whatever slot the draw starts at, the search wraps round to the only usable one.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(RandomCard(), 3);
    // No usable slot: 0, and no search without end.
    s.CardHoldState[3] = kHoldLocked;
    EXPECT_EQ(RandomCard(), 0);
    s.TestHandCount = 0;
    EXPECT_EQ(RandomCard(), 0);
}

}  // namespace
}  // namespace rvz
