// Small judgements on the test hand that the meld planning, the recognisers and the computer's
// card choice share.
#pragma once

namespace rvz {

// Counts the dixes of the test hand's hand part into DixCount and keeps the slots of the first two
// in DixPositions (element 1 -998 when there is none).
void CountUnmeldedDixes();
// Would the side to move reach the goal with a royal marriage and a flush on top of its round's
// meld points and its game total.
bool FlushMarriageEnough();
// Should the rovavuzi be melded before the marriage that shares its queen: at the top skill with
// nine or more cards in the stock, when the rovavuzi's queen and jack lie in the hand and the king
// of the queen's suit already lies on the table.
bool PinPriorityOverMarriage();
// A test-hand slot chosen at random among those neither empty nor locked in a meld; 0 when there
// is none.
int RandomCard();

}  // namespace rvz
