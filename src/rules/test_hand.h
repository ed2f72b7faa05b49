// Loading one side's cards into the test hand of the meld search state, the suit profiles of the
// test hand, and small look-ups on it.
#pragma once

#include "prefs/state.h"
#include "rules/search_state.h"

namespace rvz {

// Load the computer's side (the human is then the other side), or the human's side. The caller
// sets SkillInEffect first: it decides the prospect threshold.
void SetTestOpponent();
void SetTestPlayer();
// Per suit the highest and lowest value of the test hand with their first slots, and the count.
void Phase1SetSuitProfiles();
// May the test-hand card at `slot` go into a new meld; `handEnd` is the last slot of the hand part.
// Inline: the recognisers ask it of every copy they choose.
bool WithinHand(int slot, int handEnd);
// The same for a slot outside the test hand's tables: the subscript error is reported, the answer
// is false.
bool WithinHandOutside(int slot, int handEnd);
// The first test-hand slot holding exactly this code (units digit included); 0 when none.
int GetTestSeq(int card);
// Orders the cards gathered for a meld (MeldBuild) by value, then suit; five cards (a flush or a
// sequence) are then laid out ten, jack, queen, king, ace.
void SortMeldTest();

inline bool WithinHand(int slot, int handEnd) {
    if (slot < SlotValues::LBound || slot > SlotValues::UBound) return WithinHandOutside(slot, handEnd);
    const MeldSearchState& s = MeldSearch();
    const int card = s.TestHand[slot];
    const int mask = s.CardMeldClassMask[slot];
    // The turned-up card a test exchange of the dix took into the hand counts as a hand card.
    if (s.DixExchangeTaken != 0 && card == s.DixExchangeTaken && (mask == 0 || mask == 1) && !Prefs().DixMeld) {
        return true;
    }
    if (mask > 0 && mask != kEmptyMask && !s.AnalysisOnly) return false;
    return slot <= handEnd && (s.DixExchangeTaken == 0 || card != s.DixExchangeTaken);
}

}  // namespace rvz
