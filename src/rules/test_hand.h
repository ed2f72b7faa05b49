// Loading one side's cards into the test hand of the meld search state, the suit profiles of the
// test hand, and small look-ups on it.
#pragma once

namespace rvz {

// Load the computer's side (the human is then the other side), or the human's side. The caller
// sets SkillInEffect first: it decides the prospect threshold.
void SetTestOpponent();
void SetTestPlayer();
// Per suit the highest and lowest value of the test hand with their first slots, and the count.
void Phase1SetSuitProfiles();
// May the test-hand card at `slot` go into a new meld; `handEnd` is the last slot of the hand part.
bool WithinHand(int slot, int handEnd);
// The first test-hand slot holding exactly this code (units digit included); 0 when none.
int GetTestSeq(int card);
// Orders the cards gathered for a meld (MeldBuild) by value, then suit; five cards (a flush or a
// sequence) are then laid out ten, jack, queen, king, ace.
void SortMeldTest();

}  // namespace rvz
