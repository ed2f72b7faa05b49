/*
 * Checks the routines behind the computer's choice of a lead: point thresholds, sensible leads,
 * lone and exposed aces, duplicates to throw and counts over the test hand. Except for
 * SensibleLead, a test lays out the round or the opponent's cards, runs Analyse for a skill level
 * and then calls the routine, which works on the shared MeldSearchState. Fields set by hand, such
 * as the exchange taken or a hold state, are set after Analyse, so that they are what the routine
 * sees.
 */
#include "rules/lead_routines.h"

#include "model/state.h"
#include "prefs/state.h"
#include "rules/search_state.h"
#include "rules_fixture.h"

#include <gtest/gtest.h>

namespace rvz {
namespace {

using testing::Card;

using LeadRoutinesTest = testing::RulesTest;

TEST_F(LeadRoutinesTest, TheLeadStrategyByStockAndExchange) {
    struct Case {
        int skill;
        int stock;
        int exchangeTaken;
        int aceTake, leadToWin;
    };
    // At skill 5 the stock picks the row: 12 cards still give a LeadToWinThreshold of 100, 11 give
    // 60, 9 and 4 give 40, and 3 gives 20. A jack taken in the exchange lowers stock 15 from 40
    // and 100 to 20 and 40; a queen lowers both to 0, as skills 3 and 4 do.
    const Case cases[] = {
        {5, 18, 0, 40, 500}, {5, 15, 0, 40, 100}, {5, 12, 0, 40, 100}, {5, 11, 0, 40, 60},  {5, 10, 0, 40, 60},
        {5, 9, 0, 20, 40},   {5, 4, 0, 20, 40},   {5, 3, 0, 0, 20},    {5, 15, Card(kHearts, kJack), 20, 40},
        {5, 15, Card(kHearts, kQueen), 0, 0},     {4, 15, 0, 0, 0},    {3, 3, 0, 0, 0},
    };
    MeldSearchState& s = MeldSearch();
    for (const Case& c : cases) {
        SetRound(kHearts, Card(kHearts, kNine), c.stock);
        Analyse(c.skill);
        s.DixExchangeTaken = c.exchangeTaken;
        SetLeadStrategy(1);
        EXPECT_EQ(s.AceTakeThreshold, c.aceTake) << c.skill << " / " << c.stock << " / " << c.exchangeTaken;
        EXPECT_EQ(s.LeadToWinThreshold, c.leadToWin) << c.skill << " / " << c.stock << " / " << c.exchangeTaken;
    }
}

TEST_F(LeadRoutinesTest, NearTheGoal) {
    GameState& g = Game();
    MeldSearchState& s = MeldSearch();
    g.PointsGoal = 1000;
    g.OpponentGameTotal = 900;
    g.OpponentRoundMeldPoints = 70;  // 30 from the goal
    g.OpponentRoundScore = 500;      // trick points do not count
    SetRound(kHearts, Card(kHearts, kNine), 15);
    Analyse(5);
    SetLeadStrategy(1);
    EXPECT_EQ(s.PointsToGoal, 30);
    EXPECT_TRUE(s.GoalInReach);
    EXPECT_FALSE(s.BothNearGoal);
    // The distance, 1000 - 900 - 70 = 30, replaces the 40 and 100 that the table gives for skill 5
    // and stock 15.
    EXPECT_EQ(s.AceTakeThreshold, 30);
    EXPECT_EQ(s.LeadToWinThreshold, 30);
    // Nothing to meld: the goal is not in reach.
    SetLeadStrategy(0);
    EXPECT_FALSE(s.GoalInReach);
    // Without knocking the distance is not counted and the table stands.
    Prefs().NoKnock = true;
    // The 7 is a marker: if it survives the call, PointsToGoal was not written.
    s.PointsToGoal = 7;
    SetLeadStrategy(1);
    EXPECT_EQ(s.PointsToGoal, 7);
    EXPECT_EQ(s.AceTakeThreshold, 40);
    EXPECT_EQ(s.LeadToWinThreshold, 100);
}

TEST_F(LeadRoutinesTest, BothSidesNearTheGoalLateInTheStock) {
    GameState& g = Game();
    MeldSearchState& s = MeldSearch();
    g.PointsGoal = 1000;
    g.OpponentGameTotal = 950;
    g.PlayerGameTotal = 920;
    struct Case {
        int skill, stock, meldable;
        bool both;
    };
    // The opponent is 50 from the goal and the player 80. Stock 9 is late enough and 10 is not;
    // skill 4 accepts something to meld, skill 5 wants nothing to meld, and skill 3 does not
    // qualify.
    for (const Case& c : {Case{4, 9, 1, true}, Case{4, 10, 1, false}, Case{3, 9, 1, false}, Case{5, 9, 0, true},
                          Case{5, 9, 1, false}}) {
        SetRound(kHearts, Card(kHearts, kNine), c.stock);
        Analyse(c.skill);
        SetLeadStrategy(c.meldable);
        EXPECT_EQ(s.BothNearGoal, c.both) << c.skill << " / " << c.stock << " / " << c.meldable;
    }
    // Exactly 100 away no longer counts as near, where 80 did.
    g.PlayerGameTotal = 900;  // 100 from the goal
    SetRound(kHearts, Card(kHearts, kNine), 9);
    Analyse(4);
    SetLeadStrategy(1);
    EXPECT_FALSE(s.BothNearGoal);
}

TEST_F(LeadRoutinesTest, SensibleLeads) {
    struct Case {
        int card, meldPoints;
        bool sensible;
    };
    // The pairs sit around the limits: a trump jack needs 40 points and a plain queen 20, so 39
    // and 19 fail. The nines and the seven need none.
    const Case cases[] = {
        {Card(kHearts, kTen), 60, false}, {Card(kHearts, kTen), 80, true},   {Card(kHearts, kJack), 39, false},
        {Card(kHearts, kJack), 40, true}, {Card(kHearts, kNine), 0, true},   {Card(kClubs, kTen), 30, false},
        {Card(kClubs, kTen), 40, true},   {Card(kClubs, kQueen), 19, false}, {Card(kClubs, kQueen), 20, true},
        {Card(kClubs, kSeven), 0, true},
    };
    for (const Case& c : cases) EXPECT_EQ(SensibleLead(c.card, c.meldPoints), c.sensible) << c.card << " / " << c.meldPoints;
}

TEST_F(LeadRoutinesTest, LoneAcesAndExposedAces) {
    const int ah = Card(kHearts, kAce), ac = Card(kClubs, kAce), kc = Card(kClubs, kKing), as = Card(kSpades, kAce);
    SetSide(kOpponentSide, {kc, ac, ah, Card(kDiamonds, kNine)});
    Analyse(5);
    EXPECT_EQ(LoneAce(), kHearts);  // the only trump, and no lone ace in a lower suit
    EXPECT_TRUE(WouldExposeAce(SlotOf(kc)));
    EXPECT_FALSE(WouldExposeAce(SlotOf(ac)));
    // The aces of spades and hearts both stand alone; the lower suit is reported.
    SetSide(kOpponentSide, {as, kc, ac, Card(kClubs, kAce, 2), ah});
    Analyse(5);
    EXPECT_EQ(LoneAce(), kSpades);
    EXPECT_FALSE(WouldExposeAce(SlotOf(kc)));  // two aces stay
    // The king keeps the ace company, so no suit is found and the result is 0.
    SetSide(kOpponentSide, {kc, ac});
    Analyse(5);
    EXPECT_EQ(LoneAce(), 0);
}

TEST_F(LeadRoutinesTest, TheSecondCopyOfALowPlainCardIsThrown) {
    const int n1 = Card(kClubs, kNine, 1), n2 = Card(kClubs, kNine, 2);
    const int t1 = Card(kClubs, kTen, 1), t2 = Card(kClubs, kTen, 2);
    const int h1 = Card(kHearts, kNine, 1), h2 = Card(kHearts, kNine, 2);
    // The copies lie apart on purpose: the second nine of clubs is in slot 6, behind the second
    // ten and the second trump nine, which must be passed over.
    SetSide(kOpponentSide, {n1, t1, h1, t2, h2, n2});
    Analyse(5);
    EXPECT_EQ(GetDuplicatePlay(), SlotOf(n2));
    MeldSearchState& s = MeldSearch();
    s.CardHoldState[SlotOf(n2)] = kHoldLocked;
    EXPECT_EQ(GetDuplicatePlay(), kEmptySlot);  // tens and trumps are not thrown this way
    // The rovavuzi's cards while holding out for a double rovavuzi, queens and kings for a
    // roundhouse.
    const int jd1 = Card(kDiamonds, kJack, 1), jd2 = Card(kDiamonds, kJack, 2);
    const int kc1 = Card(kClubs, kKing, 1), kc2 = Card(kClubs, kKing, 2);
    // Slot 3 holds the second jack and slot 4 the second king, so each prospect set below removes
    // one candidate from the search.
    SetSide(kOpponentSide, {jd1, kc1, jd2, kc2});
    Analyse(5);
    EXPECT_EQ(GetDuplicatePlay(), 3);
    s.DoubleRovavuziProspect = true;
    EXPECT_EQ(GetDuplicatePlay(), 4);
    s.RoundhouseProspect = true;
    EXPECT_EQ(GetDuplicatePlay(), kEmptySlot);
}

TEST_F(LeadRoutinesTest, CountsOfTheTestHand) {
    const int ah1 = Card(kHearts, kAce, 1), ah2 = Card(kHearts, kAce, 2);
    SetSide(kOpponentSide, {ah1, Card(kClubs, kNine), ah2});
    Analyse(5);
    MeldSearchState& s = MeldSearch();
    EXPECT_TRUE(HasTwoTopTrumps());
    // Slots 1 and 3 stay free, which gives the 2 free cards and 1 kept card expected below.
    s.CardHoldState[2] = kHoldKept;
    EXPECT_EQ(HowManyDiscardables(kHoldFree), 2);
    EXPECT_EQ(HowManyDiscardables(kHoldKept), 1);
    // Empty slots do not count, whatever their hold state.
    s.TestHand[2] = kEmptySlot;
    EXPECT_EQ(HowManyDiscardables(kHoldKept), 0);
    SetSide(kOpponentSide, {ah1, Card(kClubs, kNine)});
    Analyse(5);
    EXPECT_FALSE(HasTwoTopTrumps());
}

}  // namespace
}  // namespace rvz
