// Seam: what the meld planning asks of the computer's card choice until that is built. The
// blocker trial answers that no four of a kind blocks (and records that it was asked); the test
// for two trump aces answers from the test hand as it stands.
#pragma once

namespace rvz {

struct CardChoiceSeam {
    int setBlockerCalls = 0;
};

CardChoiceSeam& CardChoice();

// The value of a four of a kind that would cost the side melds if laid before its marriages.
int SetBlocker();
// Exactly two slots of the test hand hold an ace of trumps.
bool HasTwoTopTrumps();

}  // namespace rvz
