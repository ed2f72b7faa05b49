// Booking the human's meld once the check has accepted it: its points (less, with
// ScoreDifferences, the points of the earlier melds it completes among its cards), the round's
// entry, the round score, the meld class of each of its cards, the record for the online peer,
// and whether the player may meld again in this turn.
#pragma once

#include "model/state.h"

#include <span>

namespace rvz {

// Books a meld of the cards the check left in SelectedMeldCards. For a dix scored by being played
// (DixPlayScoring) the caller sets FirstSelectedSlot to 999 and SelectedMeldCount to 0.
void RegisterPlayerMeld(int meldType);
// The points the meld of SelectedMeldCards does not score again under ScoreDifferences: the
// marriages, flushes or sequences, fours of a kind and rovavuzis completed among its cards.
int PromotedMeldPoints();
// The same for a meld of either side: its cards and the classes each card number had served
// before it (meldUse).
int PromotedMeldPoints(std::span<const int> cards, const CardSlots& meldUse);

// What a round entry keeps beside a meld of either side: the suit of a marriage, flush or
// sequence (that of its first card), the card value of a four of a kind; 0 for any other meld.
int MeldEntryDetail(int meldType, int firstCard);
// Whether a side may meld again after this meld, from what it might before (`mayMeld`): -1 yes,
// 1 only a dix, 0 no. After a dix it goes on as before while dixes are free; after another meld
// only a dix may follow, and only while dixes are free.
int MayMeldAfter(int meldType, int mayMeld);

}  // namespace rvz
