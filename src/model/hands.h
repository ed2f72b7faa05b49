// Look-ups and small changes on both sides' hand arrays (the layout is described in state.h).
// They raise on a slot outside the arrays; the caller's error handler reports it.
#pragma once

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
// Yes when the opponent's slot lies in its melded part (at or after its first meld group's start).
bool OppCardIsMelded(int slot);
// Recounts HiliteCount from the highlight flags of slots 1..PlayerCardCount.
void CheckPlayerHiliteCount();

}  // namespace rvz
