// The look-ahead of the penultimate trick of the play-out: every card still in play is known, so
// each possible card is played through the last two tricks and the one with the better outcome in
// trick points is chosen. It reads the hand arrays themselves, not the test hand.
#pragma once

namespace rvz {

// The card the side to move plays at the penultimate trick (each side holds two cards, or the
// leader one after its lead).
int Phase2ForcePenultimateTurn();
// The follow card (follow1 or follow2) with the larger net trick points for the follower over
// the last two tricks after `lead`, the leader keeping `leaderLast`; the net goes to
// PenultimateScore.
int Phase2FPTFollow(int lead, int leaderLast, int follow1, int follow2);
// The lead that needs no scoring: the side's only trump when the other side holds the other copy
// of it and no higher trump is in play; 0 when the test does not apply.
int Phase2FTPCheckSingleton(int mine1, int mine2, int theirs1, int theirs2);
// The follower may follow `lead` with `play` while its only other card is `other`.
bool ValidPenFollow(int lead, int play, int other);

}  // namespace rvz
