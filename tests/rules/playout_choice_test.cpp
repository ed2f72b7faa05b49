#include "rules/playout_choice.h"

#include "model/state.h"
#include "prefs/state.h"
#include "rules/card_choice.h"
#include "rules/search_state.h"
#include "rules_fixture.h"

#include <gtest/gtest.h>

namespace rvz {
namespace {

using testing::Card;

// The play-out with hearts as trumps; the computer is to move.
class PlayoutTest : public testing::RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        SetRound(kHearts, Card(kHearts, kNine, 2), 0);
        Game().PlayPhase = 2;
    }
    void Leading() {
        Game().TrickLeader = kOpponentSide;
        Game().PlayedCount = 0;
    }
    void Following(int led) {
        GameState& g = Game();
        g.TrickLeader = kPlayerSide;
        g.PlayedCards[1] = led;
        g.PlayedCount = 1;
    }
    // The choice as the game asks it: the entry corrects the reason of a follow by the card.
    int Choose(int skill) {
        Analyse(skill);
        return SelectPlayCard();
    }
    // Three filler cards for the other side, so that no test reaches the penultimate trick.
    static std::vector<int> Others(std::initializer_list<int> cards) {
        std::vector<int> hand = cards;
        hand.push_back(Card(kDiamonds, kJack, 2));
        hand.push_back(Card(kDiamonds, kQueen, 2));
        hand.push_back(Card(kDiamonds, kKing, 2));
        return hand;
    }
};

TEST_F(PlayoutTest, LeadingAtTheLowerSkills) {
    const int nc = Card(kClubs, kNine), as = Card(kSpades, kAce), ac = Card(kClubs, kAce);
    SetSide(kPlayerSide, Others({}));
    SetSide(kOpponentSide, {nc, as, ac});
    Leading();
    EXPECT_EQ(Choose(1), nc);
    EXPECT_EQ(MeldSearch().PlayIntent, kIntentTake);
    for (int skill : {2, 3}) {
        EXPECT_EQ(Choose(skill), as) << skill;
        EXPECT_EQ(MeldSearch().PlayIntent, kIntentLeadToWin);
    }
    SetSide(kOpponentSide, {as, nc});
    EXPECT_EQ(Choose(2), as);
    EXPECT_EQ(MeldSearch().PlayIntent, kIntentTake);  // the first card is the highest
    // Skill 0 leads at random, to win.
    const int card = Choose(0);
    EXPECT_TRUE(card == as || card == nc);
    EXPECT_EQ(MeldSearch().PlayIntent, kIntentLeadToWin);
}

TEST_F(PlayoutTest, FollowingAceAndTenAgainstALedKing) {
    // The other side holds no further club: the ace and ten are two winners against one card.
    const int tc = Card(kClubs, kTen), ac = Card(kClubs, kAce);
    SetSide(kPlayerSide, Others({Card(kSpades, kNine)}));
    SetSide(kOpponentSide, {tc, ac, Card(kSpades, kJack)});
    Following(Card(kClubs, kKing));
    for (int skill : {0, 1, 2, 3}) {
        EXPECT_EQ(Choose(skill), tc) << skill;
        EXPECT_EQ(MeldSearch().PlayIntent, kIntentTake);
    }
    for (int skill : {4, 5}) {
        EXPECT_EQ(Choose(skill), ac) << skill;
        EXPECT_EQ(MeldSearch().PlayIntent, kIntentTake);
    }
    // The other side holds the other ace as well: the suit no longer runs, so the lowest winner.
    SetSide(kPlayerSide, Others({Card(kClubs, kAce, 2)}));
    EXPECT_EQ(Choose(5), tc);
}

TEST_F(PlayoutTest, FollowingTheLedSuitOrTrumpingLow) {
    const int nc = Card(kClubs, kNine), jc = Card(kClubs, kJack);
    SetSide(kPlayerSide, Others({}));
    // Nothing of the suit wins: the lowest of the suit, to give the trick away.
    SetSide(kOpponentSide, {jc, nc, Card(kHearts, kNine)});
    Following(Card(kClubs, kAce));
    for (int skill : {2, 5}) {
        EXPECT_EQ(Choose(skill), nc) << skill;
        EXPECT_EQ(MeldSearch().PlayIntent, kIntentGiveAway);
    }
    EXPECT_EQ(Choose(1), jc);  // below skill 2 the first card of the suit
    // Void in the led suit: the lowest trump.
    const int qh = Card(kHearts, kQueen), nh = Card(kHearts, kNine);
    SetSide(kOpponentSide, {qh, Card(kSpades, kAce), nh});
    Following(Card(kClubs, kKing));
    for (int skill : {2, 4, 5}) {
        EXPECT_EQ(Choose(skill), nh) << skill;
        EXPECT_EQ(MeldSearch().PlayIntent, kIntentTake);
    }
    EXPECT_EQ(Choose(1), qh);
    // Only trumps, with both copies of the next value up: the later of those.
    const int j1 = Card(kHearts, kJack, 1), j2 = Card(kHearts, kJack, 2);
    SetSide(kOpponentSide, {j1, nh, j2});
    EXPECT_EQ(Choose(3), j2);
    EXPECT_EQ(Choose(2), nh);
}

TEST_F(PlayoutTest, TheTopSkillThrowsWhereTheOtherSideCannotLeadBack) {
    // Neither clubs nor trumps, while the other side holds trumps and no diamond.
    const int ns = Card(kSpades, kNine), kd = Card(kDiamonds, kKing);
    SetSide(kPlayerSide, {Card(kHearts, kQueen), Card(kSpades, kAce), Card(kClubs, kNine), Card(kClubs, kTen)});
    SetSide(kOpponentSide, {ns, kd, Card(kSpades, kJack)});
    Following(Card(kClubs, kAce));
    EXPECT_EQ(Choose(5), kd);
    EXPECT_EQ(MeldSearch().PlayIntent, kIntentGiveAway);
    EXPECT_EQ(Choose(4), ns);
}

TEST_F(PlayoutTest, TheTopSkillMustTrumpUnderOverPlay) {
    Prefs().MustOverPlay = true;
    const int qh = Card(kHearts, kQueen), nh = Card(kHearts, kNine);
    SetSide(kPlayerSide, Others({}));
    SetSide(kOpponentSide, {qh, nh, Card(kSpades, kAce)});
    Following(Card(kClubs, kKing));
    Analyse(5);
    Phase2SetHandProfiles(false);
    EXPECT_EQ(MeldSearch().TestHand[Phase2BestFollow()], nh);
    Prefs().NeedNotTrump = true;
    EXPECT_EQ(Phase2BestFollow(), kEmptySlot);
}

TEST_F(PlayoutTest, ThePenultimateTrickIsPlayedThroughFromSkill4) {
    // With the last trick worth 10, the nine of clubs is the better lead (see the look-ahead).
    Prefs().LastTrick = true;
    SetSide(kOpponentSide, {Card(kSpades, kAce), Card(kClubs, kNine)});
    SetSide(kPlayerSide, {Card(kSpades, kTen), Card(kClubs, kKing)});
    Leading();
    for (int skill : {4, 5}) {
        EXPECT_EQ(Choose(skill), Card(kClubs, kNine)) << skill;
        EXPECT_EQ(MeldSearch().PlayIntent, kIntentLeadToWin);
    }
    EXPECT_EQ(Choose(3), Card(kSpades, kAce));
}

TEST_F(PlayoutTest, TheProfilesOfBothSides) {
    const int kc = Card(kClubs, kKing), ac = Card(kClubs, kAce), tc = Card(kClubs, kTen);
    SetSide(kPlayerSide, {tc, Card(kClubs, kNine), Card(kSpades, kQueen)});
    SetSide(kOpponentSide, {kc, ac, Card(kHearts, kJack)});
    Analyse(4);
    Phase2SetHandProfiles(true);
    const MeldSearchState& s = MeldSearch();
    EXPECT_EQ(s.SuitCardCount[kClubs], 2);
    EXPECT_EQ(s.SuitHighSlot[kClubs], SlotOf(ac));
    EXPECT_EQ(s.OtherSideSuitCount[kClubs], 2);
    EXPECT_EQ(s.OtherHighValue[kClubs], kTen);
    EXPECT_EQ(s.OtherHighPos[kClubs], 1);
    EXPECT_EQ(s.OtherLowValue[kClubs], kNine);
    EXPECT_EQ(s.OtherLowPos[kClubs], 2);
    EXPECT_EQ(s.OtherTopCount[kClubs], 0);
    EXPECT_EQ(s.SuitWinnerCount[kClubs], 1);
    EXPECT_NE(s.SuitOverTop[kClubs], 0);
    EXPECT_FALSE(s.SuitRunnable[kClubs]);
    EXPECT_EQ(s.SuitWinnerCount[kHearts], 1);  // nothing of the other side's to beat
    EXPECT_EQ(s.SuitRunnable[kHearts], false);
    // Following a led ace of clubs: it counts for the other side, and equal cards no longer win.
    Following(Card(kClubs, kAce, 2));
    Analyse(4);
    Phase2SetHandProfiles(false);
    EXPECT_EQ(s.OtherSideSuitCount[kClubs], 3);
    EXPECT_EQ(s.OtherHighValue[kClubs], kAce);
    EXPECT_EQ(s.OtherHighPos[kClubs], 1);
    EXPECT_EQ(s.OtherTopCount[kClubs], 1);
    EXPECT_EQ(s.SuitWinnerCount[kClubs], 0);
    EXPECT_EQ(s.SuitOverTop[kClubs], 0);
}

TEST_F(PlayoutTest, LeadRules) {
    struct Case {
        const char* rule;
        std::vector<int> mine, theirs;
        int led;
        int intent;
    };
    const int ks = Card(kSpades, kKing), ks2 = Card(kSpades, kKing, 2), ah = Card(kHearts, kAce), th = Card(kHearts, kTen);
    const int ac = Card(kClubs, kAce), kc = Card(kClubs, kKing), qc = Card(kClubs, kQueen);
    const Case cases[] = {
        {"a single card as high as theirs", {ks, Card(kClubs, kNine), Card(kDiamonds, kNine)},
         {ks2, Card(kSpades, kNine), Card(kHearts, kQueen)}, ks, kIntentTake},
        {"top trumps draw theirs", {ah, th, Card(kClubs, kNine)}, {Card(kHearts, kKing), Card(kClubs, kTen), Card(kClubs, kJack)},
         ah, kIntentTake},
        {"a suit that runs", {ac, Card(kClubs, kTen), Card(kSpades, kNine)}, {Card(kClubs, kKing), Card(kHearts, kNine), Card(kSpades, kTen)},
         ac, kIntentTake},
        {"the third card under a sure winner", {ac, kc, qc},
         {Card(kClubs, kTen), Card(kClubs, kNine), Card(kClubs, kJack), Card(kDiamonds, kNine)}, qc, kIntentTake},
    };
    for (const Case& c : cases) {
        SetSide(kOpponentSide, c.mine);
        SetSide(kPlayerSide, c.theirs);
        Leading();
        EXPECT_EQ(Choose(4), c.led) << c.rule;
        EXPECT_EQ(MeldSearch().PlayIntent, c.intent) << c.rule;
    }
}

TEST_F(PlayoutTest, ATopCardIsNotLeftAlone) {
    // Two spades, the king as high as the other side's: leading the nine would leave the king
    // alone against it.
    const int ks = Card(kSpades, kKing), ns = Card(kSpades, kNine);
    SetSide(kOpponentSide, {ns, ks, Card(kClubs, kNine)});
    SetSide(kPlayerSide, Others({Card(kSpades, kKing, 2)}));
    Leading();
    Analyse(4);
    Phase2SetHandProfiles(true);
    EXPECT_TRUE(WouldBlank(ns));
    EXPECT_FALSE(WouldBlank(ks));
    EXPECT_FALSE(WouldBlank(Card(kClubs, kNine)));
    Analyse(3);
    EXPECT_FALSE(WouldBlank(ns));
    // Whatever the other side leads, the side wins the lead back: a club is over its clubs, no
    // spade of the other side, and trumps cover the diamonds.
    SetSide(kOpponentSide, {Card(kClubs, kAce), Card(kHearts, kNine)});
    SetSide(kPlayerSide, {Card(kClubs, kKing), Card(kDiamonds, kNine), Card(kDiamonds, kTen)});
    Analyse(4);
    Phase2SetHandProfiles(true);
    EXPECT_TRUE(Phase2ComeBackCovered());
    SetSide(kPlayerSide, {Card(kClubs, kKing), Card(kHearts, kAce)});
    Analyse(4);
    Phase2SetHandProfiles(true);
    EXPECT_FALSE(Phase2ComeBackCovered());
}

}  // namespace
}  // namespace rvz
