#include "rules/stock_choice.h"

#include "model/state.h"
#include "prefs/state.h"
#include "rules/card_choice.h"
#include "rules/meld_table.h"
#include "rules/search_state.h"
#include "rules/stock_choice_context.h"
#include "rules_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace rvz {
namespace {

using testing::Card;

// Trumps are hearts (the dix the nine of hearts), the jack of hearts is turned up; the computer
// is to move.
class StockChoiceTest : public testing::RulesTest {
protected:
    void Leading() {
        GameState& g = Game();
        g.TrickLeader = kOpponentSide;
        g.PlayedCount = 0;
    }
    void Following(int led) {
        GameState& g = Game();
        g.TrickLeader = kPlayerSide;
        g.PlayedCards[1] = led;
        g.PlayedCount = 1;
    }
    // A working context over the test hand as analysed, every slot free.
    StockChoice Context(int mode, int bestMeldPoints = 0) {
        StockChoice c;
        c.mode = mode;
        c.bestMeldPoints = bestMeldPoints;
        return c;
    }
    static int CardOf(int slot) { return slot == kNoCandidate ? kNoCandidate : MeldSearch().TestHand[slot]; }
    static void Hold(int card, int holdState, int keepValue = 0) {
        MeldSearch().CardHoldState[SlotOf(card)] = holdState;
        MeldSearch().CardKeepValue[SlotOf(card)] = keepValue;
    }
};

// ---------------------------------------------------------------- the early decisions

TEST_F(StockChoiceTest, TheLowestSkillPlaysAtRandomAndGivesTheTrickAway) {
    const std::vector<int> hand{Card(kClubs, kAce), Card(kSpades, kNine), Card(kHearts, kKing), Card(kDiamonds, kTen)};
    SetSide(kOpponentSide, hand);
    Following(Card(kClubs, kKing));
    for (int i = 0; i < 20; ++i) {
        Analyse(0);
        const int card = Phase1SelectPlayCard(1);
        EXPECT_NE(std::find(hand.begin(), hand.end(), card), hand.end()) << card;
        EXPECT_EQ(MeldSearch().PlayIntent, kIntentGiveAway);
    }
}

TEST_F(StockChoiceTest, TheDixThatReachesTheGoalIsPlayedAtOnce) {
    GameState& g = Game();
    const int dix = Card(kHearts, kNine);
    SetSide(kOpponentSide, {Card(kClubs, kNine), dix, Card(kSpades, kAce)});
    Leading();
    struct Case {
        int total;
        bool dixMeld;
        bool played;
    };
    for (const Case& c : {Case{992, false, true}, Case{990, false, true}, Case{989, false, false}, Case{992, true, false}}) {
        g.OpponentGameTotal = c.total;
        Prefs().DixMeld = c.dixMeld;
        for (int skill = 1; skill <= 5; ++skill) {
            Analyse(skill);
            const int card = Phase1SelectPlayCard(1);
            EXPECT_EQ(card == dix && MeldSearch().PlayIntent == kIntentDixForGoal, c.played)
                << c.total << " / " << c.dixMeld << " / skill " << skill;
        }
    }
}

TEST_F(StockChoiceTest, WinningTheTrickWinsTheGame) {
    GameState& g = Game();
    const int ah = Card(kHearts, kAce), ns = Card(kSpades, kNine);
    // The marriage of clubs brings the computer from 980 to the goal.
    g.OpponentGameTotal = 980;
    SetSide(kOpponentSide, {Card(kClubs, kKing), Card(kClubs, kQueen), ah, ns});
    Leading();
    Analyse(3);
    EXPECT_EQ(Phase1SelectPlayCard(1), ah);
    EXPECT_EQ(MeldSearch().PlayIntent, kIntentLeadToWin);
    Following(Card(kDiamonds, kNine));
    Analyse(3);
    EXPECT_EQ(Phase1SelectPlayCard(1), ah);
    EXPECT_EQ(MeldSearch().PlayIntent, kIntentTake);
    // The other ace of trumps led: nothing takes it, and the choice goes on to throw low.
    Following(Card(kHearts, kAce, 2));
    Analyse(3);
    EXPECT_EQ(Phase1SelectPlayCard(1), ns);
    EXPECT_EQ(MeldSearch().PlayIntent, kIntentGiveAway);
    // Without the ace, the first card that takes the trick.
    SetSide(kOpponentSide, {Card(kClubs, kKing), Card(kClubs, kQueen), ns, Card(kDiamonds, kTen)});
    Following(Card(kDiamonds, kNine));
    Analyse(3);
    EXPECT_EQ(Phase1SelectPlayCard(1), Card(kDiamonds, kTen));
    EXPECT_EQ(MeldSearch().PlayIntent, kIntentTake);
}

TEST_F(StockChoiceTest, LeadingWithNothingToMeldThrowsLow) {
    SetSide(kOpponentSide, {Card(kClubs, kAce), Card(kDiamonds, kKing), Card(kSpades, kNine), Card(kDiamonds, kTen)});
    Leading();
    Analyse(4);
    EXPECT_EQ(Phase1SelectPlayCard(1), Card(kSpades, kNine));
    EXPECT_EQ(MeldSearch().PlayIntent, kIntentGiveAway);
}

TEST_F(StockChoiceTest, TheTopSkillLeadsToWinOnlyWithAGoodEnoughChance) {
    // Four kings (80) are above the lead-to-win threshold of 10 cards in the stock (60). The ace
    // of trumps wins for sure (75 at the top skill); five low cards are beaten by the other side's
    // trumps (1 each): the average 13 asks for 80.
    SetRound(kHearts, Card(kHearts, kJack), 10);
    SetSide(kPlayerSide, {Card(kHearts, kKing, 2), Card(kHearts, kQueen, 2), Card(kHearts, kTen, 2), Card(kHearts, kJack, 2)});
    const std::vector<int> kings{Card(kClubs, kKing), Card(kDiamonds, kKing), Card(kSpades, kKing), Card(kHearts, kKing)};
    std::vector<int> hand = kings;
    for (int card : {Card(kHearts, kAce), Card(kClubs, kNine), Card(kClubs, kNine, 2), Card(kDiamonds, kNine),
                     Card(kSpades, kNine), Card(kSpades, kNine, 2)}) {
        hand.push_back(card);
    }
    SetSide(kOpponentSide, hand);
    Leading();
    Analyse(5);
    const int card = Phase1SelectPlayCard(1);
    EXPECT_EQ(MeldSearch().PlayIntent, kIntentGiveAway);
    EXPECT_EQ(MeldSearch().BestWinChance, 75);
    EXPECT_EQ(MeldSearch().AverageWinChance, 13);
    EXPECT_EQ(std::count(kings.begin(), kings.end(), card), 0);
}

TEST_F(StockChoiceTest, WithTwoCardsInTheStockTheTopSkillSkipsTheFullAnalysis) {
    MeldSearchState& s = MeldSearch();
    SetSide(kOpponentSide, {Card(kClubs, kKing), Card(kClubs, kQueen), Card(kSpades, kNine)});
    Leading();
    for (int stock : {2, 3}) {
        SetRound(kHearts, Card(kHearts, kJack), stock);
        Analyse(5);
        s.LeadToWinThreshold = 777;
        Phase1SelectPlayCard(1);
        EXPECT_EQ(s.LeadToWinThreshold == 777, stock == 2) << stock;
    }
}

TEST_F(StockChoiceTest, LateInTheStockAPlannedMeldIsGivenUpWhenTheTrickIsLost) {
    // Following a led ace of spades with no trump: the trick is lost, so the marriage is given up
    // and the choice thinks again; with nothing left to meld a final pass brings it back.
    MeldSearchState& s = MeldSearch();
    SetRound(kHearts, Card(kHearts, kJack), 4);
    SetSide(kOpponentSide, {Card(kClubs, kKing), Card(kClubs, kQueen), Card(kDiamonds, kNine), Card(kSpades, kJack)});
    Following(Card(kSpades, kAce));
    Analyse(4);
    EXPECT_EQ(Phase1SelectPlayCard(1), Card(kDiamonds, kNine));
    EXPECT_EQ(s.PlayIntent, kIntentGiveAway);
    EXPECT_EQ(s.SkippedMeldType, kMarriage);
    EXPECT_EQ(s.ScenarioSkipCount, 0);
    // Earlier in the stock nothing is given up.
    SetRound(kHearts, Card(kHearts, kJack), 5);
    Analyse(4);
    Phase1SelectPlayCard(1);
    EXPECT_EQ(s.SkippedMeldType, -1);
}

// ---------------------------------------------------------------- taking a led trick

TEST_F(StockChoiceTest, TheCheapestCardTakesTheTrick) {
    const int ac = Card(kClubs, kAce), kc = Card(kClubs, kKing), kh = Card(kHearts, kKing);
    // Skill 2: the king of the led suit, whichever end the scan starts from.
    SetSide(kOpponentSide, {ac, kc});
    Following(Card(kClubs, kQueen));
    for (int mode : {1, 2}) {
        Analyse(2);
        MeldSearch().PlayIntent = kIntentTake;
        StockChoice c = Context(mode, 20);
        SeekTakingCard(c);
        EXPECT_EQ(CardOf(c.freeCandidate), kc) << mode;
    }
    // Skill 3: the king of trumps met first stays against the ace of the led suit for a meld of
    // 20 or less; for more the ace, which the king of trumps beats, replaces it.
    SetSide(kOpponentSide, {kh, ac});
    Following(Card(kClubs, kNine));
    struct Case {
        int skill, points, taken;
    };
    for (const Case& t : {Case{3, 20, kh}, Case{3, 40, ac}, Case{4, 20, kh}, Case{2, 20, ac}, Case{1, 40, kh}}) {
        Analyse(t.skill);
        MeldSearch().PlayIntent = kIntentTake;
        StockChoice c = Context(1, t.points);
        SeekTakingCard(c);
        EXPECT_EQ(CardOf(c.freeCandidate), t.taken) << t.skill << " / " << t.points;
    }
}

TEST_F(StockChoiceTest, TheTopSkillTakesWithTheCardItValuesLeast) {
    const int ac = Card(kClubs, kAce), kc = Card(kClubs, kKing), th = Card(kHearts, kTen);
    SetSide(kOpponentSide, {ac, kc, th});
    Following(Card(kClubs, kQueen));
    Analyse(5);
    MeldSearchState& s = MeldSearch();
    s.PlayIntent = kIntentTake;
    Hold(ac, kHoldFree, 30);
    Hold(kc, kHoldFree, 10);
    Hold(th, kHoldKept, 5);
    StockChoice c = Context(1, 40);
    s.AceTakeThreshold = 40;
    SeekTakingCard(c);
    EXPECT_EQ(CardOf(c.freeCandidate), kc);
    EXPECT_EQ(CardOf(c.heldCandidate), th);
    // Scanned from the end the king comes first: the ace, valued less, displaces it only for a
    // meld above the threshold (or with the goal in reach).
    struct Case {
        int points;
        bool goalInReach;
        int taken;
    };
    for (const Case& t : {Case{40, false, kc}, Case{60, false, ac}, Case{40, true, ac}}) {
        Analyse(5);
        s.PlayIntent = kIntentTake;
        Hold(ac, kHoldFree, 30);
        Hold(kc, kHoldFree, 40);
        Hold(th, kHoldKept, 5);
        s.AceTakeThreshold = 40;
        s.GoalInReach = t.goalInReach;
        StockChoice d = Context(2, t.points);
        SeekTakingCard(d);
        EXPECT_EQ(CardOf(d.freeCandidate), t.taken) << t.points << " / " << t.goalInReach;
    }
}

TEST_F(StockChoiceTest, EarlyInTheStockTheTopSkillKeepsItsKeptTrumpAce) {
    const int ah = Card(kHearts, kAce);
    SetRound(kHearts, Card(kHearts, kJack), 15);
    SetSide(kOpponentSide, {ah, Card(kClubs, kNine)});
    Following(Card(kSpades, kKing));
    Analyse(5);
    MeldSearchState& s = MeldSearch();
    s.PlayIntent = kIntentTake;
    Hold(ah, kHoldKept, 40);
    Hold(Card(kClubs, kNine), kHoldKept, 0);
    StockChoice c = Context(1, 20);
    SeekTakingCard(c);
    EXPECT_EQ(c.heldCandidate, kNoCandidate);
    EXPECT_EQ(s.PlayIntent, kIntentGiveAway);
    // With 11 cards in the stock it takes the trick.
    SetRound(kHearts, Card(kHearts, kJack), 11);
    Analyse(5);
    s.PlayIntent = kIntentTake;
    Hold(ah, kHoldKept, 40);
    StockChoice d = Context(1, 20);
    SeekTakingCard(d);
    EXPECT_EQ(CardOf(d.heldCandidate), ah);
    EXPECT_EQ(s.PlayIntent, kIntentTake);
}

// ---------------------------------------------------------------- leading to win

TEST_F(StockChoiceTest, TheLeadMustReachTheChanceThreshold) {
    // Chances: nine of clubs 40, king of spades 60, ace of spades 90 (the only spade above the
    // king). The king is led whichever end the scan starts from; the nine never.
    const int nc = Card(kClubs, kNine), ks = Card(kSpades, kKing), as = Card(kSpades, kAce);
    SetRound(kHearts, Card(kHearts, kJack), 10);
    SetSide(kOpponentSide, {nc, ks, as});
    Leading();
    for (int mode : {1, 2}) {
        Analyse(5);
        MeldSearchState& s = MeldSearch();
        s.PlayIntent = kIntentLeadToWin;
        s.CardWinChance[SlotOf(nc)] = 40;
        s.CardWinChance[SlotOf(ks)] = 60;
        s.CardWinChance[SlotOf(as)] = 90;
        StockChoice c = Context(mode, 100);
        c.chanceThreshold = 50;
        SeekLeadingCard(c);
        EXPECT_EQ(CardOf(c.freeCandidate), ks) << mode;
    }
}

TEST_F(StockChoiceTest, LowerSkillsLeadTheirHighestCard) {
    const int nc = Card(kClubs, kNine), ks = Card(kSpades, kKing), ac = Card(kClubs, kAce);
    SetSide(kOpponentSide, {nc, ks, ac});
    Leading();
    struct Case {
        int skill, points, led;
    };
    for (const Case& t : {Case{1, 40, nc}, Case{2, 20, ac}, Case{3, 20, ks}, Case{3, 40, ac}, Case{4, 20, ks}}) {
        Analyse(t.skill);
        MeldSearch().PlayIntent = kIntentLeadToWin;
        StockChoice c = Context(1, t.points);
        SeekLeadingCard(c);
        EXPECT_EQ(CardOf(c.freeCandidate), t.led) << t.skill << " / " << t.points;
    }
}

TEST_F(StockChoiceTest, NearTheEndKeptCardsMayLead) {
    const int kc = Card(kClubs, kKing);
    SetSide(kOpponentSide, {kc, Card(kClubs, kQueen)});
    Leading();
    Analyse(3);
    MeldSearchState& s = MeldSearch();
    s.PlayIntent = kIntentLeadToWin;
    Hold(kc, kHoldKept, 20);
    Hold(Card(kClubs, kQueen), kHoldKept, 20);
    StockChoice c = Context(1, 20);
    c.gameWinningMeld = true;
    SeekLeadingCard(c);
    EXPECT_EQ(CardOf(c.freeCandidate), kc);
    EXPECT_EQ(c.heldCandidate, kNoCandidate);
    EXPECT_EQ(s.CardHoldState[SlotOf(kc)], kHoldFree);
}

// ---------------------------------------------------------------- giving the trick away

TEST_F(StockChoiceTest, TheCardToLose) {
    const int nc = Card(kClubs, kNine), jd = Card(kDiamonds, kJack), ks = Card(kSpades, kKing), as = Card(kSpades, kAce);
    SetSide(kOpponentSide, {ks, jd, nc, as});
    Leading();
    // Skills 2 to 4: the lowest value of the free cards, the kept ones only without a free card.
    Analyse(3);
    MeldSearchState& s = MeldSearch();
    Hold(nc, kHoldKept, 0);
    StockChoice c = Context(1);
    SeekCardToLose(c);
    EXPECT_EQ(s.PlayIntent, kIntentGiveAway);
    EXPECT_EQ(CardOf(c.freeCandidate), jd);
    EXPECT_EQ(CardOf(c.heldCandidate), nc);
    // Skill 5: 3 x value + keep value; the ace becomes kept, and the king guarding it is worth 10
    // more.
    Analyse(5);
    Hold(jd, kHoldFree, 20);  // 12 + 20
    Hold(nc, kHoldFree, 25);  // 9 + 25
    StockChoice d = Context(1);
    SeekCardToLose(d);
    EXPECT_EQ(CardOf(d.freeCandidate), ks);  // 18 + 0 + 10
    EXPECT_EQ(s.CardHoldState[SlotOf(as)], kHoldKept);
    EXPECT_EQ(s.CardKeepValue[SlotOf(as)], 24);
    EXPECT_EQ(s.CardKeepValue[SlotOf(ks)], 10);
    // Cards of the best meld are never lost; a locked card outside it is, unless it is the
    // turned-up card a test exchange of the dix took into the test hand.
    Analyse(5);
    StockChoice e = Context(1);
    for (int card : {ks, jd, nc, as}) e.bestMeldMark[SlotOf(card)] = card != as;
    const int aceSlot = SlotOf(as);
    s.CardHoldState[aceSlot] = kHoldLocked;
    SeekCardToLose(e);
    EXPECT_EQ(CardOf(e.meldCandidate), as);
    StockChoice f = Context(1);
    f.bestMeldMark = e.bestMeldMark;
    s.TestHand[aceSlot] = Game().Deck[Game().DeckSize];
    SeekCardToLose(f);
    EXPECT_EQ(f.meldCandidate, kNoCandidate);
}

TEST_F(StockChoiceTest, TheTopSkillThrowsTheSecondCopyOfALowCard) {
    const int n1 = Card(kClubs, kNine, 1), n2 = Card(kClubs, kNine, 2);
    SetSide(kOpponentSide, {n1, Card(kDiamonds, kJack), n2});
    Leading();
    Analyse(5);
    StockChoice c = Context(1);
    SeekCardToLose(c);
    EXPECT_EQ(CardOf(c.freeCandidate), n2);
}

TEST_F(StockChoiceTest, TheLastTricksOfTheStock) {
    MeldSearchState& s = MeldSearch();
    const int jh = Card(kHearts, kJack, 2), kh = Card(kHearts, kKing), nd = Card(kDiamonds, kNine), as = Card(kSpades, kAce);
    // Two cards in the stock, leading for a meld of 40: the lowest trump that nothing unseen
    // beats (the other side's highest trump is the queen).
    SetRound(kHearts, Card(kHearts, kNine), 2);
    SetSide(kPlayerSide, {Card(kHearts, kQueen)});
    SetSide(kOpponentSide, {Card(kHearts, kAce), kh, jh, nd});
    Leading();
    Analyse(3);
    s.PlayIntent = kIntentLeadToWin;
    StockChoice c = Context(1, 40);
    LastTricksOfTheStock(c);
    EXPECT_EQ(CardOf(c.freeCandidate), kh);
    // Three cards in the stock, throwing low: a plain suit held as a single nine goes.
    SetRound(kHearts, Card(kHearts, kNine), 3);
    SetSide(kOpponentSide, {as, Card(kSpades, kKing), nd, Card(kClubs, kJack), Card(kClubs, kQueen)});
    Analyse(4);
    s.PlayIntent = kIntentGiveAway;
    StockChoice d = Context(1);
    d.freeCandidate = SlotOf(Card(kClubs, kJack));
    LastTricksOfTheStock(d);
    EXPECT_EQ(CardOf(d.freeCandidate), nd);
}

TEST_F(StockChoiceTest, TheChosenCard) {
    const int a = Card(kClubs, kAce), b = Card(kDiamonds, kKing), c3 = Card(kSpades, kQueen);
    SetSide(kOpponentSide, {a, b, c3});
    Analyse(3);
    MeldSearchState& s = MeldSearch();
    StockChoice c = Context(1);
    c.heldCandidate = SlotOf(b);
    c.meldCandidate = SlotOf(a);
    ChooseCard(c);
    EXPECT_EQ(c.chosen, b);
    // Every card in the best meld: the lowest keep value, the first on ties.
    StockChoice d = Context(1);
    s.CardKeepValue[SlotOf(a)] = 40;
    s.CardKeepValue[SlotOf(b)] = 20;
    s.CardKeepValue[SlotOf(c3)] = 20;
    ChooseCard(d);
    EXPECT_EQ(d.chosen, b);
}

TEST_F(StockChoiceTest, TheLoneAceOfTheLastStockTrick) {
    const int ac = Card(kClubs, kAce), nd = Card(kDiamonds, kNine);
    SetRound(kHearts, Card(kHearts, kNine), 2);
    SetSide(kOpponentSide, {nd, ac, Card(kDiamonds, kKing)});
    Leading();
    Analyse(2);
    MeldSearchState& s = MeldSearch();
    s.PlayIntent = kIntentGiveAway;
    StockChoice c = Context(1);
    c.chosen = nd;
    FinalTouches(c);
    EXPECT_EQ(c.chosen, ac);
    EXPECT_EQ(s.PlayIntent, kIntentGiveAway);
    // Not when it belongs to the best meld, nor with more cards in the stock.
    StockChoice d = Context(1);
    d.chosen = nd;
    d.bestMeldMark[SlotOf(ac)] = true;
    FinalTouches(d);
    EXPECT_EQ(d.chosen, nd);
    SetRound(kHearts, Card(kHearts, kNine), 3);
    StockChoice e = Context(1);
    e.chosen = nd;
    FinalTouches(e);
    EXPECT_EQ(e.chosen, nd);
}

TEST_F(StockChoiceTest, AThrownCardThatTakesTheTrickTakesIt) {
    SetSide(kOpponentSide, {Card(kClubs, kAce)});
    Following(Card(kClubs, kNine));
    Analyse(3);
    MeldSearch().PlayIntent = kIntentGiveAway;
    StockChoice c = Context(1);
    c.chosen = Card(kClubs, kAce);
    FinalTouches(c);
    EXPECT_EQ(MeldSearch().PlayIntent, kIntentTake);
}

// ---------------------------------------------------------------- giving up planned melds

class GiveUpTest : public StockChoiceTest {
protected:
    const int kDixCard = Card(kHearts, kNine);
    const int kQc = Card(kClubs, kQueen), kKc = Card(kClubs, kKing);

    void SetUp() override {
        StockChoiceTest::SetUp();
        SetRound(kHearts, Card(kHearts, kJack), 4);
        SetSide(kOpponentSide, {kQc, kKc, Card(kSpades, kNine), kDixCard});
        Following(Card(kClubs, kNine));
    }
    // The plan: the dix, then the marriage of clubs.
    void PlanDixAndMarriage() {
        MeldSearchState& s = MeldSearch();
        s.ScenarioCount = 3;
        s.Scenario[2].Fill(0);
        s.Scenario[2][kRecType] = kDix;
        s.Scenario[2][kRecCardCount] = 1;
        RecordCard(s.Scenario[2], 1) = kDixCard;
        s.Scenario[3].Fill(0);
        s.Scenario[3][kRecType] = kMarriage;
        s.Scenario[3][kRecCardCount] = 2;
        RecordCard(s.Scenario[3], 1) = kQc;
        RecordCard(s.Scenario[3], 2) = kKc;
    }
};

TEST_F(GiveUpTest, ThePlannedDixThatTakesTheTrickIsPlayed) {
    Analyse(5);
    PlanDixAndMarriage();
    MeldSearchState& s = MeldSearch();
    s.PlayIntent = kIntentGiveAway;
    StockChoice c = Context(1);
    c.meldableCount = 2;
    EXPECT_FALSE(GiveUpPlannedMeld(c));
    EXPECT_EQ(c.chosen, kDixCard);
    EXPECT_EQ(s.ScenarioCount, 2);
    EXPECT_EQ(s.Scenario[2][kRecType], kMarriage);
    EXPECT_EQ(s.DixSearchBlocked, kDixCard);
}

TEST_F(GiveUpTest, TheFirstPlannedMeldIsGivenUp) {
    Analyse(4);
    PlanDixAndMarriage();
    MeldSearchState& s = MeldSearch();
    s.Scenario[2] = s.Scenario[3];
    s.ScenarioCount = 2;
    s.PlayIntent = kIntentGiveAway;
    StockChoice c = Context(1);
    c.meldableCount = 1;
    EXPECT_TRUE(GiveUpPlannedMeld(c));
    EXPECT_EQ(s.SkippedMeldType, kMarriage);
    EXPECT_EQ(s.ScenarioSkipCount, 1);
    EXPECT_EQ(RecordCard(s.SkipScenario[1], 1), kQc);
    EXPECT_EQ(c.pass, 1);
    // The plan comes back with the same meld first: one final pass with every meld.
    EXPECT_TRUE(GiveUpPlannedMeld(c));
    EXPECT_EQ(s.ScenarioSkipCount, 0);
    EXPECT_EQ(c.pass, 2);
    EXPECT_FALSE(GiveUpPlannedMeld(c));
}

TEST_F(GiveUpTest, WhenNothingIsGivenUp) {
    MeldSearchState& s = MeldSearch();
    struct Case {
        const char* why;
        int skill, stock, intent, meldable;
    };
    for (const Case& t : {Case{"skill 3", 3, 4, kIntentGiveAway, 2}, Case{"5 in the stock", 5, 5, kIntentGiveAway, 2},
                          Case{"taking the trick", 5, 4, kIntentTake, 2}, Case{"nothing to meld", 5, 4, kIntentGiveAway, 0}}) {
        SetRound(kHearts, Card(kHearts, kJack), t.stock);
        Analyse(t.skill);
        PlanDixAndMarriage();
        s.PlayIntent = t.intent;
        StockChoice c = Context(1);
        c.meldableCount = t.meldable;
        c.chosen = kQc;
        EXPECT_FALSE(GiveUpPlannedMeld(c)) << t.why;
        EXPECT_EQ(c.chosen, kQc) << t.why;
        EXPECT_EQ(s.ScenarioCount, 3) << t.why;
    }
}

TEST_F(GiveUpTest, ThePlannedDixOfAFollowThatTakesTheTrick) {
    Analyse(3);
    PlanDixAndMarriage();
    MeldSearchState& s = MeldSearch();
    s.PlayIntent = kIntentTake;
    StockChoice c = Context(1);
    c.meldableCount = 3;
    ConsiderPlannedDix(c);
    ASSERT_TRUE(c.plannedDix);
    SeekCardToLose(c);
    EXPECT_EQ(s.PlayIntent, kIntentTake);
    EXPECT_FALSE(GiveUpPlannedMeld(c));
    EXPECT_EQ(c.chosen, kDixCard);
    EXPECT_EQ(s.ScenarioCount, 2);
    EXPECT_EQ(s.DixSearchBlocked, -1);
}

}  // namespace
}  // namespace rvz
