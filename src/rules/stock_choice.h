// The computer's card choice while the stock lasts (SelectPlayCard asks it). It weighs the meld
// the side could make now if it won the trick (the best meld), the melds it builds towards (cards
// kept with their keep values) and the cards it can afford to lose; it decides why it plays
// (PlayIntent), finds the card that serves that reason, and late in the stock phase at the two
// highest skills may give up its first planned meld and think again.
#pragma once

namespace rvz {

// Mode 1 scans the test hand from slot 1 upwards, any other mode from the last slot downwards.
// Sets PlayIntent; may shorten the plan; leaves ScenarioSkipCount, SkippedMeldType and
// DixSearchBlocked, and the test hand's hold states and keep values of its last pass.
int Phase1SelectPlayCard(int mode);

}  // namespace rvz
