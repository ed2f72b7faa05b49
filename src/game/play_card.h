// The player's card played to the trick. In the stock phase any card may be played; in the
// play-out the follower must follow suit, else trump (unless NeedNotTrump), and with MustOverPlay
// beat the led card when it can (with MustOverTrump only on a trump lead). The two copies of a
// card are equal, so the second copy does not beat the first.
#pragma once

#include "model/state.h"

namespace rvz {

// The follow rule that playing the card in `slot` of a side's cards (slots 1..count, either side)
// to the led card breaks: 15 follow suit, 13 play a trump, 9 play a higher card; 0 none.
int FollowRuleBreach(const CardSlots& cards, int count, int slot, int led);

// May the player follow the led card (the last of PlayedCards) with the card in PlayerSelect;
// a breach is told (15 follow suit, 13 play a trump, 9 play a higher card).
bool ValidDiscard();
// Plays the card in PlayerSelect: checks it against the follow rules, warns before giving up a
// meldable card or an undeclared dix, takes it out of the hand, scores a trump dix played from the
// hand in the stock phase, queues and sends the play online, offers the knock once the goal is
// reached, then completes the trick or lets the opponent follow. A refused card changes nothing.
void PlayerDiscard();

}  // namespace rvz
