#include "rules/card_choice.h"

#include "model/state.h"
#include "prefs/state.h"
#include "rules/search_state.h"
#include "rules_fixture.h"

#include <gtest/gtest.h>

namespace rvz {
namespace {

using testing::Card;

using CardChoiceTest = testing::RulesTest;

TEST_F(CardChoiceTest, TheTopSkillReconcilesItsTwoRuns) {
    // Trumps are hearts.
    const int th = Card(kHearts, kTen), ah = Card(kHearts, kAce), kh = Card(kHearts, kKing);
    const int nc = Card(kClubs, kNine), qs = Card(kSpades, kQueen), ks = Card(kSpades, kKing);
    struct Case {
        const char* rule;
        int stock;
        StockPhaseRun first, second;
        int played;
    };
    const Case cases[] = {
        {"same card", 10, {nc, 1, -1, 0}, {nc, 3, 0, 40}, nc},
        {"take, then give away", 10, {nc, 1, -1, 0}, {qs, 3, -1, 0}, nc},
        {"give away, then take", 10, {nc, 3, -1, 0}, {qs, 1, -1, 0}, qs},
        {"last stock trick, second leads a high trump", 2, {nc, 2, -1, 0}, {th, 2, 0, 50}, th},
        {"last stock trick, first is a high trump", 2, {ah, 2, 0, 50}, {nc, 2, -1, 0}, ah},
        {"last stock trick, no high trump", 2, {kh, 2, -1, 0}, {nc, 2, 4, 0}, kh},
        {"high trump earlier in the stock", 10, {nc, 2, -1, 0}, {th, 2, 0, 50}, nc},
        {"second free, first in a meld", 10, {nc, 3, 0, 0}, {qs, 3, -1, 99}, qs},
        {"second free, first kept", 10, {nc, 3, 4, 0}, {qs, 3, -1, 99}, qs},
        {"second kept, first in a meld", 10, {nc, 3, 0, 0}, {qs, 3, 4, 99}, qs},
        {"first keeps more", 10, {nc, 3, 4, 20}, {qs, 3, 4, 10}, qs},
        {"first keeps less", 10, {nc, 3, 4, 10}, {qs, 3, 4, 20}, nc},
        {"equal, first a trump", 10, {kh, 3, -1, 0}, {ks, 3, -1, 0}, ks},
        {"equal, both plain, second lower", 10, {ks, 3, -1, 0}, {qs, 3, -1, 0}, qs},
        {"equal, both plain, second higher", 10, {qs, 3, -1, 0}, {ks, 3, -1, 0}, qs},
        {"equal, second a trump", 10, {qs, 3, -1, 0}, {kh, 3, -1, 0}, qs},
        {"otherwise the first", 10, {nc, 3, -1, 0}, {qs, 3, 0, 0}, nc},
    };
    for (const Case& c : cases) {
        SetRound(kHearts, Card(kHearts, kJack), c.stock);
        EXPECT_EQ(ReconcileStockRuns(c.first, c.second), c.played) << c.rule;
    }
}

TEST_F(CardChoiceTest, AFollowThatDoesNotBeatTheLeadGivesTheTrickAway) {
    // The play-out's penultimate trick: skill 4 plays the look-ahead's card as a lead to win, but
    // the only legal follow, the nine of clubs, cannot beat the led ace.
    GameState& g = Game();
    SetRound(kHearts, Card(kHearts, kJack), 0);
    g.PlayPhase = 2;
    SetSide(kPlayerSide, {Card(kSpades, kNine)});
    SetSide(kOpponentSide, {Card(kDiamonds, kKing), Card(kClubs, kNine)});
    g.TrickLeader = kPlayerSide;
    g.PlayedCards[1] = Card(kClubs, kAce);
    g.PlayedCount = 1;
    Analyse(4);
    EXPECT_EQ(SelectPlayCard(), Card(kClubs, kNine));
    EXPECT_EQ(MeldSearch().PlayIntent, kIntentGiveAway);
}

TEST_F(CardChoiceTest, TheDixPlayedForTheGoalKeepsItsReason) {
    GameState& g = Game();
    const int dix = Card(kHearts, kNine);
    g.OpponentGameTotal = 990;
    g.TrickLeader = kPlayerSide;
    g.PlayedCards[1] = Card(kHearts, kAce);
    g.PlayedCount = 1;
    SetSide(kOpponentSide, {Card(kClubs, kAce), dix});
    for (int skill = 1; skill <= 5; ++skill) {
        Analyse(skill);
        EXPECT_EQ(SelectPlayCard(), dix) << skill;
        EXPECT_EQ(MeldSearch().PlayIntent, kIntentDixForGoal) << skill;
    }
}

class BlockerTest : public testing::RulesTest {
protected:
    const std::vector<int> kKings{Card(kClubs, kKing), Card(kDiamonds, kKing), Card(kSpades, kKing), Card(kHearts, kKing)};
    const std::vector<int> kQueens{Card(kClubs, kQueen), Card(kDiamonds, kQueen), Card(kSpades, kQueen),
                                   Card(kHearts, kQueen)};
    const std::vector<int> kJacks{Card(kClubs, kJack), Card(kDiamonds, kJack), Card(kSpades, kJack), Card(kHearts, kJack, 2)};

    int Blocker(int skill, int stock, const std::vector<int>& hand) {
        SetRound(kHearts, Card(kHearts, kJack), stock);
        SetSide(kOpponentSide, hand);
        Analyse(skill);
        return SetBlocker();
    }
    static std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
        std::vector<int> hand;
        for (const auto& part : parts) hand.insert(hand.end(), part.begin(), part.end());
        return hand;
    }
};

// While the trial runs a meld counts only when one of its cards belongs to no meld yet.
TEST_F(BlockerTest, AFourOfAKindThatCostsMelds) {
    // Fours first: the kings and queens, then no marriage has a fresh card (2). Marriages first:
    // four of them, then neither four has a fresh card (4). The kings, found last, block.
    EXPECT_EQ(Blocker(3, 12, Join({kKings, kQueens})), kKing);
    EXPECT_FALSE(MeldSearch().BlockerTest);
    EXPECT_EQ(Blocker(5, 20, Join({kKings, kQueens})), kKing);
    // Jacks and queens: the fours leave the rovavuzi no fresh card (2); the rovavuzi first leaves
    // the queens and the jacks three fresh cards each (3).
    EXPECT_EQ(Blocker(3, 12, Join({kJacks, kQueens})), kQueen);
    // Four kings with the queens of clubs and diamonds: each marriage still has a fresh queen
    // after the kings (3), and the kings two fresh kings after the marriages (3).
    EXPECT_EQ(Blocker(3, 12, Join({kKings, {Card(kClubs, kQueen), Card(kDiamonds, kQueen)}})), 0);
    EXPECT_EQ(Blocker(3, 12, kKings), 0);
}

TEST_F(BlockerTest, WhenTheTrialRuns) {
    const std::vector<int> hand = Join({kKings, kQueens});
    const std::vector<int> withTrumpAce = Join({hand, {Card(kHearts, kAce)}});
    EXPECT_EQ(Blocker(2, 12, hand), 0);
    EXPECT_EQ(Blocker(3, 11, hand), 0);
    EXPECT_EQ(Blocker(3, 11, withTrumpAce), kKing);
    EXPECT_EQ(Blocker(3, 3, withTrumpAce), kKing);
    EXPECT_EQ(Blocker(3, 2, withTrumpAce), 0);
    MeldSearch().StatusMeldSearch = true;
    EXPECT_EQ(Blocker(3, 12, hand), 0);
}

TEST_F(BlockerTest, AFourOfAKindThatWinsTheGameNeverBlocks) {
    GameState& g = Game();
    const std::vector<int> hand = Join({kKings, kQueens});
    g.PointsGoal = 1000;
    g.OpponentGameTotal = 900;
    g.OpponentRoundScore = 19;  // 81 still needed: the 80 of four kings fall short
    EXPECT_EQ(Blocker(3, 12, hand), kKing);
    g.OpponentRoundScore = 20;
    EXPECT_EQ(Blocker(3, 12, hand), 0);
    // The human to move: its own scores count.
    g.OpponentRoundScore = 0;
    g.PlayerGameTotal = 950;
    SetSide(kPlayerSide, hand);
    SetSide(kOpponentSide, {});
    Analyse(3, true);
    EXPECT_EQ(SetBlocker(), 0);
    g.PlayerGameTotal = 0;
    Analyse(3, true);
    EXPECT_EQ(SetBlocker(), kKing);
    // Nobody to move: nothing is needed, so no four of a kind blocks.
    Analyse(3, true);
    g.WhoseTurn = kNoSide;
    EXPECT_EQ(SetBlocker(), 0);
}

using PrepareTest = testing::RulesTest;

TEST_F(PrepareTest, TheProspectsAndTheTrumpFlush) {
    PrefsState& p = Prefs();
    MeldSearchState& s = MeldSearch();
    p.DoubleRovavuzi = true;
    p.Roundhouse = true;
    // Both rovavuzi jacks and one queen; the other queen and the flush's cards all to come.
    const int j1 = Card(kDiamonds, kJack, 1), j2 = Card(kDiamonds, kJack, 2), q1 = Card(kSpades, kQueen, 1);
    SetRound(kHearts, Card(kHearts, kNine), 13, {Card(kSpades, kQueen, 2)});
    SetSide(kPlayerSide, {});
    SetSide(kOpponentSide, {j1, j2, q1, Card(kHearts, kAce), Card(kHearts, kTen), Card(kHearts, kKing),
                            Card(kHearts, kQueen), Card(kHearts, kJack)});
    s.FlushUsable = kNotJudged;
    s.MarriageHeldForFlush = true;
    Analyse(3);
    Phase1PrepareStrategy(kOpponentSide);
    EXPECT_TRUE(s.DoubleRovavuziProspect);
    EXPECT_EQ(s.FlushUsable, -1);
    EXPECT_FALSE(s.MarriageHeldForFlush);
    EXPECT_FALSE(s.RoundhouseProspect);

    // Below skill 3 nothing is judged: the flush keeps its mark.
    s.FlushUsable = kNotJudged;
    Analyse(2);
    Phase1PrepareStrategy(kOpponentSide);
    EXPECT_FALSE(s.DoubleRovavuziProspect);
    EXPECT_EQ(s.FlushUsable, kNotJudged);
}

TEST_F(PrepareTest, HoldingOutForARoundhouse) {
    PrefsState& p = Prefs();
    MeldSearchState& s = MeldSearch();
    p.Roundhouse = true;
    const int qh = Card(kHearts, kQueen), ks = Card(kSpades, kKing), kh = Card(kHearts, kKing);
    SetRound(kHearts, Card(kHearts, kNine), 12, {qh, ks, kh});
    SetSide(kPlayerSide, {});
    SetSide(kOpponentSide, {Card(kClubs, kQueen), Card(kDiamonds, kQueen), Card(kSpades, kQueen), Card(kClubs, kKing),
                            Card(kDiamonds, kKing)});
    Analyse(3);
    Phase1PrepareStrategy(kOpponentSide);
    EXPECT_TRUE(s.RoundhouseProspect);
    // Not when the other side is near the goal, nor in the play-out.
    Game().PlayerGameTotal = 950;
    Analyse(3);
    Phase1PrepareStrategy(kOpponentSide);
    EXPECT_FALSE(s.RoundhouseProspect);
    Game().PlayerGameTotal = 0;
    Game().PlayPhase = 2;
    Analyse(3);
    Phase1PrepareStrategy(kOpponentSide);
    EXPECT_FALSE(s.RoundhouseProspect);
}

TEST_F(PrepareTest, DuringAStatusMeldSearchOnlyTheProspectsAreCleared) {
    MeldSearchState& s = MeldSearch();
    Prefs().DoubleRovavuzi = true;
    s.BlockerValue = 5;
    s.FlushUsable = kNotJudged;
    s.DoubleRovavuziProspect = s.RoundhouseProspect = s.MarriageHeldForFlush = true;
    s.StatusMeldSearch = true;
    Analyse(5);
    Phase1PrepareStrategy(kPlayerSide);
    EXPECT_FALSE(s.DoubleRovavuziProspect);
    EXPECT_FALSE(s.RoundhouseProspect);
    EXPECT_FALSE(s.MarriageHeldForFlush);
    EXPECT_EQ(s.BlockerValue, 5);
    EXPECT_EQ(s.FlushUsable, kNotJudged);
}

}  // namespace
}  // namespace rvz
