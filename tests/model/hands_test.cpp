/*
 * Checks the lookups and counters that work on the two hands: finding a card, removing one,
 * counting highlights, the smallest stagger of a meld and which opponent slots are melded. Slots
 * are numbered from 1, and a removed card leaves kEmptySlot behind, so the slot count is live
 * cards plus holes. SetPlayerCards writes the slots and the three counters into the shared game
 * state, which the functions under test then read.
 */
#include "model/hands.h"

#include "model/cards.h"
#include "model/hand_geometry.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace rvz {
namespace {

using HandsTest = testing::GameTest;

void SetPlayerCards(std::initializer_list<int> cards) {
    GameState& g = Game();
    int slot = 0;
    int empty = 0;
    for (const int card : cards) {
        g.PlayerCards[++slot] = card;
        if (card == kEmptySlot) ++empty;
    }
    g.PlayerCardCount = slot;
    g.PlayerMeldedCount = empty;
    g.PlayerHandCount = slot - empty;
}

TEST_F(HandsTest, FirstLiveCardSkipsEmptySlots) {
    SetPlayerCards({kEmptySlot, kEmptySlot, 420});
    EXPECT_EQ(FirstPlayerLiveCard(), 3);
    // Slot 3 still holds 420 from the first call, but the count is now 2, so the search stops
    // there and gives 2 + 1.
    SetPlayerCards({kEmptySlot, kEmptySlot});
    EXPECT_EQ(FirstPlayerLiveCard(), 3) << "none: one past the count";
}

TEST_F(HandsTest, PlayerSeqMatchesTheCardNumberAndPlayerSequenceTheWholeCode) {
    SetPlayerCards({170, 422, kEmptySlot, 640});
    // The units digit is ignored: 420 and 422 both reduce to 42, which lies in slot 2. A miss is 0
    // here but kEmptySlot from PlayerSequence.
    EXPECT_EQ(PlayerSeq(420), 2) << "any units digit finds the card";
    EXPECT_EQ(PlayerSequence(420), kEmptySlot) << "the exact code is not held";
    EXPECT_EQ(PlayerSequence(422), 2);
    EXPECT_EQ(PlayerSeq(430), 0);
    EXPECT_EQ(PlayerSequence(430), kEmptySlot);
    EXPECT_EQ(PlayerSeq(640), 4);
}

TEST_F(HandsTest, RemovingACardLeavesAHole) {
    SetPlayerCards({170, 420, 640});
    RemovePlayer(2);
    const GameState& g = Game();
    EXPECT_EQ(g.PlayerCards[2], kEmptySlot);
    // The later cards do not move up, so the count stays 3 = 1 hole + 2 live cards.
    EXPECT_EQ(g.PlayerCardCount, 3);
    EXPECT_EQ(g.PlayerMeldedCount, 1);
    EXPECT_EQ(g.PlayerHandCount, 2);
}

TEST_F(HandsTest, HighlightsAreCountedUpToTheSlotCount) {
    SetPlayerCards({170, 420, 640});
    Game().PlayerHilites[1] = true;
    Game().PlayerHilites[3] = true;
    Game().PlayerHilites[5] = true;  // beyond the count
    CheckPlayerHiliteCount();
    EXPECT_EQ(Game().HiliteCount, 2);
}

TEST_F(HandsTest, SmallestStaggerOfTheMeldBeingBuilt) {
    EXPECT_EQ(MinPlayerStagger(), 0) << "an empty meld";
    HandGeometry().PlayerSuitStagger[kClubs - 1] = 12;
    HandGeometry().PlayerSuitStagger[kSpades - 1] = 4;
    HandGeometry().PlayerSuitStagger[kHearts - 1] = 8;
    GameState& g = Game();
    g.MeldBuild[1] = CardCodeOf(kClubs, kKing, 1);
    g.MeldBuild[2] = CardCodeOf(kHearts, kQueen, 1);
    g.MeldBuildCount = 2;
    // Clubs give 12 and hearts 8; the 4 of spades has no say until a spade joins the meld.
    EXPECT_EQ(MinPlayerStagger(), 8);
    g.MeldBuild[3] = CardCodeOf(kSpades, kJack, 2);
    g.MeldBuildCount = 3;
    EXPECT_EQ(MinPlayerStagger(), 4);
}

TEST_F(HandsTest, AnOpponentSlotIsMeldedFromTheFirstGroupOn) {
    GameState& g = Game();
    g.OpponentCardCount = 9;
    EXPECT_FALSE(OppCardIsMelded(4)) << "no group on the table";
    g.OpponentMeldStart[1] = 6;
    g.OpponentMeldStart[2] = 8;
    // The first group's start, 6, is the boundary: slot 5 lies before it, while slot 9 counts
    // although it belongs to the group starting at 8.
    EXPECT_FALSE(OppCardIsMelded(5));
    EXPECT_TRUE(OppCardIsMelded(6));
    EXPECT_TRUE(OppCardIsMelded(9)) << "a later group too";
}

}  // namespace
}  // namespace rvz
