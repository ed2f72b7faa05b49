// Small judgements on the test hand and the trick that the meld planning, the recognisers, the
// hint and the computer's card choice share.
#pragma once

namespace rvz {

// Playing this card now scores the dix's 10 points: the trump dix from the player's hand part in
// the stock phase while dixes need not be melded.
bool ScoreableDixPlay(int card);
// The dix points still to be had from the test hand's hand part (0 while the dix cannot score).
int ExtraDixPoints();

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
// The ace, ten, king, queen and jack of trumps are all free for a flush in the test hand, one of
// them from the hand part (or any with NoHandReq), and the stock still holds more than 2 cards.
bool CheckUsableFlush();
// Where both copies of a plain-suit card are kept for prospective melds, one copy keeps the value:
// a low card's first copy is freed; a ten or ace whose second copy is kept for more than twice
// its card points passes that surplus to the first copy.
void CombineDupPartials();
// The trick points of a lead and its follow plus `points`: positive when the lead wins the trick,
// negative when the follow does.
int PtsFromLead(int leadCard, int followCard, int points);
// A test-hand slot chosen at random among those neither empty nor locked in a meld; 0 when there
// is none.
int RandomCard();

}  // namespace rvz
