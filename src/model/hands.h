// Look-ups and small changes on both sides' hand arrays (the layout is described in state.h).
// They raise on a slot outside the arrays; the caller's error handler reports it.
#pragma once

#include "model/state.h"

namespace rvz {

// The first slot 1..PlayerCardCount that holds a card; PlayerCardCount + 1 when none does.
int FirstPlayerLiveCard();
// The first slot of PlayerCards holding the same card number (code \ 10); 0 when none does.
int PlayerSeq(int card);
// The first slot 1..PlayerCardCount holding exactly this code; 999 when none does.
int PlayerSequence(int card);
// The smallest per-suit stagger over the suits of the cards in MeldBuild; 0 when it is empty.
int MinPlayerStagger();
// Empties a slot of the player's array: one more empty slot, one card fewer held.
void RemovePlayer(int slot);
// Puts the card into a slot of the player's array (1..PlayerCardCount, the count already raised),
// moving the cards from that slot on one slot up, and every group start at or after it with them.
void InsertPlayerCard(int slot, int card);
// Drops from a side's table of meld groups every group none of whose slots (up to the next
// group's start, the last up to `count`) holds a card: the later groups move down one entry with
// their starts and types, the last entry ends. No slot moves: the emptied ones join the group
// before (or the hand) until the next sort.
void DropEmptyMeldGroups(const CardSlots& cards, int count, MeldGroupTable& starts, MeldGroupTable& types);
// Yes when the opponent's slot lies in its melded part (at or after its first meld group's start).
bool OppCardIsMelded(int slot);
// Recounts HiliteCount from the highlight flags of slots 1..PlayerCardCount.
void CheckPlayerHiliteCount();

}  // namespace rvz
