#include "rules/play_helpers.h"

#include "model/state.h"
#include "prefs/state.h"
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

TEST_F(PlayHelpersTest, ADixPlayScoresFromTheHandInTheStockPhase) {
    const int dix = Card(kHearts, kNine), plainNine = Card(kClubs, kNine);
    GameState& g = Game();
    PrefsState& p = Prefs();
    SetSide(kPlayerSide, {dix, plainNine});
    EXPECT_TRUE(ScoreableDixPlay(dix));  // no meld group at all
    EXPECT_FALSE(ScoreableDixPlay(plainNine));
    SetSide(kPlayerSide, {dix, plainNine}, {{{Card(kClubs, kQueen), Card(kClubs, kKing)}, kMarriage, kClassMarriage}});
    EXPECT_TRUE(ScoreableDixPlay(dix));
    SetSide(kPlayerSide, {plainNine}, {{{dix}, kDix, kClassDix}});
    EXPECT_FALSE(ScoreableDixPlay(dix));  // the dix lies in a meld group on the table
    SetSide(kPlayerSide, {dix});
    p.DixMeld = true;
    EXPECT_FALSE(ScoreableDixPlay(dix));
    p.DixMeld = false;
    g.PlayPhase = 2;
    EXPECT_FALSE(ScoreableDixPlay(dix));
}

TEST_F(PlayHelpersTest, DixPointsStillToBeHad) {
    PrefsState& p = Prefs();
    SetSide(kOpponentSide, {Card(kHearts, kNine, 1), Card(kHearts, kNine, 2), Card(kClubs, kAce)});
    Analyse(5);
    struct Case {
        bool dixMeld, dixPlus;
        int points;
    };
    for (const Case& c : {Case{false, false, 10}, Case{true, true, 20}, Case{true, false, 0}}) {
        p.DixMeld = c.dixMeld;
        p.DixPlus = c.dixPlus;
        EXPECT_EQ(ExtraDixPoints(), c.points) << c.dixMeld << c.dixPlus;
    }
    SetSide(kOpponentSide, {Card(kClubs, kAce)});
    Analyse(5);
    p.DixMeld = false;
    EXPECT_EQ(ExtraDixPoints(), 0);
}

TEST_F(PlayHelpersTest, TheTrumpFlushIsUsable) {
    const int a = Card(kHearts, kAce), t = Card(kHearts, kTen), k = Card(kHearts, kKing), q = Card(kHearts, kQueen),
              j = Card(kHearts, kJack, 2);
    const auto usable = [&](int stock, const std::vector<int>& hand, const std::vector<testing::TableMeld>& table) {
        SetRound(kHearts, Card(kHearts, kNine), stock);
        SetSide(kOpponentSide, hand, table);
        Analyse(5);
        return CheckUsableFlush();
    };
    EXPECT_TRUE(usable(20, {a, t, k, q, j}, {}));
    EXPECT_TRUE(usable(3, {a, t, k, q, j}, {}));
    EXPECT_FALSE(usable(2, {a, t, k, q, j}, {}));
    EXPECT_FALSE(usable(20, {a, t, k, q}, {}));
    // Flush cards melded in other classes still serve a flush, when one of them comes from the hand.
    const testing::TableMeld marriage{{k, q}, kRoyalMarriage, kClassMarriage};
    EXPECT_TRUE(usable(20, {a, t, j}, {marriage}));
    // A card already in a flush does not.
    EXPECT_FALSE(usable(20, {Card(kHearts, kTen, 2), j}, {{{a, t, k, q, Card(kHearts, kJack)}, kFlush, kClassFlush}}));
    // None from the hand: only without the hand requirement.
    const std::vector<testing::TableMeld> allOnTable{{{a, t, k, q, j}, kRoyalMarriage, kClassMarriage}};
    EXPECT_FALSE(usable(20, {Card(kClubs, kSeven)}, allOnTable));
    Prefs().NoHandReq = true;
    EXPECT_TRUE(usable(20, {Card(kClubs, kSeven)}, allOnTable));
}

TEST_F(PlayHelpersTest, BothCopiesKeptOnlyOneKeepsItsValue) {
    const int k1 = Card(kClubs, kKing, 1), k2 = Card(kClubs, kKing, 2);
    const int t1 = Card(kSpades, kTen, 1), t2 = Card(kSpades, kTen, 2);
    const int h1 = Card(kHearts, kKing, 1), h2 = Card(kHearts, kKing, 2);
    SetSide(kOpponentSide, {k1, t1, h1, k2, t2, h2});
    MeldSearchState& s = MeldSearch();
    const auto keep = [&](std::initializer_list<int> values) {
        Analyse(5);
        int slot = 0;
        for (int v : values) {
            ++slot;
            s.CardHoldState[slot] = kHoldKept;
            s.CardKeepValue[slot] = v;
        }
    };
    keep({30, 15, 40, 30, 35, 40});
    CombineDupPartials();
    // The kings of clubs: the first copy is freed. The tens: the second keeps twice its points,
    // the surplus goes to the first. Trumps are left alone.
    EXPECT_EQ(s.CardHoldState[1], kHoldFree);
    EXPECT_EQ(s.CardKeepValue[1], 0);
    EXPECT_EQ(s.CardKeepValue[4], 30);
    EXPECT_EQ(s.CardKeepValue[2], 15 + 35 - 20);
    EXPECT_EQ(s.CardKeepValue[5], 20);
    EXPECT_EQ(s.CardHoldState[2], kHoldKept);
    EXPECT_EQ(s.CardKeepValue[3], 40);
    EXPECT_EQ(s.CardHoldState[3], kHoldKept);
    // A ten whose copy is kept for no more than twice its points is freed like a low card.
    keep({30, 15, 40, 30, 20, 40});
    CombineDupPartials();
    EXPECT_EQ(s.CardHoldState[2], kHoldFree);
    // Holding out for a roundhouse keeps queens and kings.
    keep({30, 15, 40, 30, 35, 40});
    s.RoundhouseProspect = true;
    CombineDupPartials();
    EXPECT_EQ(s.CardHoldState[1], kHoldKept);
    EXPECT_EQ(s.CardKeepValue[1], 30);
}

TEST_F(PlayHelpersTest, TrickPointsFromTheLeadersSide) {
    const int ac1 = Card(kClubs, kAce, 1), ac2 = Card(kClubs, kAce, 2);
    EXPECT_EQ(PtsFromLead(ac1, ac2, 0), 22);  // the equal card loses to the lead
    EXPECT_EQ(PtsFromLead(Card(kClubs, kTen), ac1, 0), -21);
    EXPECT_EQ(PtsFromLead(ac1, Card(kHearts, kNine), 10), -21);  // trumped
    EXPECT_EQ(PtsFromLead(Card(kHearts, kNine), ac1, 10), 21);
    EXPECT_EQ(PtsFromLead(Card(kClubs, kNine), Card(kSpades, kNine), 0), 0);
}

}  // namespace
}  // namespace rvz
