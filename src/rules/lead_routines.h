// Small judgements the stock-phase card choice asks of the test hand: the lead strategy for the
// score, whether a lead is worth the meld points at stake, a lone ace, a card whose play would
// leave an ace alone, a duplicate low card to throw, and two counts.
#pragma once

namespace rvz {

// Fills the lead strategy of the search state (PointsToGoal, GoalInReach, BothNearGoal,
// AceTakeThreshold, LeadToWinThreshold) for the side to move, which can meld `meldableCount`
// melds now.
void SetLeadStrategy(int meldableCount);
// Leading the card is worth it for melds of `meldPoints`: high trumps and high plain cards are
// kept unless the meld at stake is large; nines and below are always fine.
bool SensibleLead(int card, int meldPoints);
// The first suit 1..4 in which the test hand holds one card only, an ace; 0 none.
int LoneAce();
// Playing the card at `slot` would leave an ace alone in its suit.
bool WouldExposeAce(int slot);
// The slot of the second copy of a plain low card (below the ten) of which the test hand holds
// both copies free or kept; 999 none.
int GetDuplicatePlay();
// The occupied test-hand slots in this hold state.
int HowManyDiscardables(int holdState);
// Exactly two slots of the test hand hold an ace of trumps.
bool HasTwoTopTrumps();

}  // namespace rvz
