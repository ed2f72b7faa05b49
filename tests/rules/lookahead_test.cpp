#include "rules/lookahead.h"

#include "model/state.h"
#include "prefs/state.h"
#include "rules/search_state.h"
#include "rules_fixture.h"

#include <gtest/gtest.h>

namespace rvz {
namespace {

using testing::Card;

// Trumps are hearts; the stock is gone.
class LookaheadTest : public testing::RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        SetRound(kHearts, Card(kHearts, kNine, 2), 0);
        Game().PlayPhase = 2;
    }
};

TEST_F(LookaheadTest, TheFollowRulesOfThePenultimateTrick) {
    PrefsState& p = Prefs();
    const int kc = Card(kClubs, kKing), qc = Card(kClubs, kQueen), ac = Card(kClubs, kAce), nc = Card(kClubs, kNine);
    const int kh = Card(kHearts, kKing), qh = Card(kHearts, kQueen), ah = Card(kHearts, kAce), ns = Card(kSpades, kNine);
    struct Case {
        bool overPlay, overTrump, needNotTrump;
        int lead, play, other;
        bool legal;
    };
    const Case cases[] = {
        // Both cards of the led suit: with MustOverPlay the lower one only when the other cannot beat.
        {false, false, false, kc, qc, ac, true},
        {true, false, false, kc, qc, ac, false},
        {true, false, false, kc, ac, qc, true},
        {true, false, false, kc, qc, nc, true},
        {true, false, false, kc, Card(kClubs, kKing, 2), ac, false},  // the equal card does not beat
        // With MustOverTrump the duty holds only when trumps were led.
        {true, true, false, kc, qc, ac, true},
        {true, true, false, kh, qh, ah, false},
        // Suit must be followed.
        {false, false, false, kc, ns, qc, false},
        {false, false, false, kc, qc, ns, true},
        // Without the led suit a trump must be played, unless NeedNotTrump.
        {false, false, false, kc, ns, qh, false},
        {false, false, true, kc, ns, qh, true},
        {false, false, false, kc, qh, ns, true},
        {false, false, false, kc, ns, Card(kDiamonds, kNine), true},
    };
    for (const Case& c : cases) {
        p.MustOverPlay = c.overPlay;
        p.MustOverTrump = c.overTrump;
        p.NeedNotTrump = c.needNotTrump;
        EXPECT_EQ(ValidPenFollow(c.lead, c.play, c.other), c.legal)
            << c.overPlay << c.overTrump << c.needNotTrump << " " << c.lead << " " << c.play << " " << c.other;
    }
}

TEST_F(LookaheadTest, TheFollowWithTheLargerNet) {
    const int as = Card(kSpades, kAce), ks = Card(kSpades, kKing), td = Card(kDiamonds, kTen), nd = Card(kDiamonds, kNine);
    // Lead the king of spades, keep the ace of clubs; the follower holds the ace of spades and the
    // nine of diamonds: the ace takes 15, then the nine leads and the ace of clubs cannot follow:
    // 11 more, net 26 (against -15 for throwing the nine).
    const int ac = Card(kClubs, kAce);
    EXPECT_EQ(Phase2FPTFollow(ks, ac, nd, as), as);
    EXPECT_EQ(MeldSearch().PenultimateScore, 26);
    // With the last trick worth 10 more, the follower's last trick too.
    Prefs().LastTrick = true;
    EXPECT_EQ(Phase2FPTFollow(ks, ac, nd, as), as);
    EXPECT_EQ(MeldSearch().PenultimateScore, 36);
    Prefs().LastTrick = false;
    // Equal nets: the first follow.
    EXPECT_EQ(Phase2FPTFollow(Card(kClubs, kNine), ac, td, nd), td);
}

TEST_F(LookaheadTest, ATrickWorthNothingGoesToTheCardThatWinsIt) {
    // The nine of clubs is led, the leader keeps the ace of spades; the follower holds the ten and
    // the nine of diamonds and cannot follow. Thrown on the nine, the nine of diamonds loses a
    // trick worth nothing: the leader keeps the lead and takes the ten with the ace (-21). Thrown
    // on it, the ten loses 10 and the ace takes the nine (-21). Equal: the first follow.
    const int lead = Card(kClubs, kNine), as = Card(kSpades, kAce), td = Card(kDiamonds, kTen), nd = Card(kDiamonds, kNine);
    EXPECT_EQ(Phase2FPTFollow(lead, as, td, nd), td);
    EXPECT_EQ(MeldSearch().PenultimateScore, -21);
    EXPECT_EQ(Phase2FPTFollow(lead, as, nd, td), nd);
    EXPECT_EQ(MeldSearch().PenultimateScore, -21);
}

TEST_F(LookaheadTest, TheLoneTrumpAgainstItsOtherCopy) {
    const int kh1 = Card(kHearts, kKing, 1), kh2 = Card(kHearts, kKing, 2);
    const int nc = Card(kClubs, kNine), ns = Card(kSpades, kNine);
    EXPECT_EQ(Phase2FTPCheckSingleton(nc, kh1, ns, kh2), kh1);
    EXPECT_EQ(Phase2FTPCheckSingleton(kh1, nc, kh2, ns), kh1);
    // A higher trump in play, two trumps, or no copy on the other side: the test does not apply.
    EXPECT_EQ(Phase2FTPCheckSingleton(nc, kh1, kh2, Card(kHearts, kAce)), 0);
    EXPECT_EQ(Phase2FTPCheckSingleton(Card(kHearts, kQueen), kh1, kh2, ns), 0);
    EXPECT_EQ(Phase2FTPCheckSingleton(nc, kh1, ns, Card(kClubs, kKing)), 0);
}

TEST_F(LookaheadTest, TheLeadIsPlayedThrough) {
    GameState& g = Game();
    g.WhoseTurn = kOpponentSide;
    g.PlayedCount = 0;
    // With the last trick worth 10, leading the nine of clubs gives the king to the other side
    // but the ace takes the ten and the last trick (-27 for the other side); the ace first lets the
    // king take the last trick (-7).
    SetSide(kOpponentSide, {Card(kSpades, kAce), Card(kClubs, kNine)});
    SetSide(kPlayerSide, {Card(kSpades, kTen), Card(kClubs, kKing)});
    Prefs().LastTrick = true;
    EXPECT_EQ(Phase2ForcePenultimateTurn(), Card(kClubs, kNine));
    // Without it both leads leave the other side -17: the first card.
    Prefs().LastTrick = false;
    EXPECT_EQ(Phase2ForcePenultimateTurn(), Card(kSpades, kAce));
    // The lone trump against its other copy is led at once; with a higher trump on the other side
    // the two leads are scored instead.
    SetSide(kOpponentSide, {Card(kClubs, kNine), Card(kHearts, kKing, 1)});
    SetSide(kPlayerSide, {Card(kHearts, kKing, 2), Card(kSpades, kNine)});
    EXPECT_EQ(Phase2ForcePenultimateTurn(), Card(kHearts, kKing, 1));
    SetSide(kPlayerSide, {Card(kHearts, kKing, 2), Card(kHearts, kAce)});
    EXPECT_EQ(Phase2ForcePenultimateTurn(), Card(kClubs, kNine));
}

TEST_F(LookaheadTest, TheFollowIsPlayedThroughForTheSideToMove) {
    GameState& g = Game();
    // The human follows (the hint): the computer led the king of spades and keeps the ace of
    // clubs.
    g.WhoseTurn = kPlayerSide;
    g.PlayedCards[1] = Card(kSpades, kKing);
    g.PlayedCount = 1;
    SetSide(kOpponentSide, {Card(kClubs, kAce)});
    SetSide(kPlayerSide, {Card(kDiamonds, kNine), Card(kSpades, kAce)});
    EXPECT_EQ(Phase2ForcePenultimateTurn(), Card(kSpades, kAce));
}

}  // namespace
}  // namespace rvz
