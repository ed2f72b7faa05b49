// The opponent's melds on the table: where its cards lie, the meld groups its melds open (cards a
// new meld reuses move from their old group into the new one), groups that play has emptied, and
// the scoring of its melds with the classes each card has served.
//
// The look-ups compare card numbers (code \ 10), so the units digit of either copy is ignored.
#pragma once

namespace rvz {

// The first of the opponent's slots 1..OpponentCardCount holding the card's number; 0 none.
int FindOppCardSeq(int card);
// The same slot; OpponentCardCount + 1 when the opponent does not hold the card.
int GetOppAreaSeq(int card);
// The same slot; 0 none.
int OpponentMeldCard(int card);
// Is the card one of the meld being laid (MeldBuild 1..MeldBuildCount).
bool ToBeMelded(int card);

// Lays the meld's cards into a new group: mode 1 (and mode 9 without animation) opens the group
// in the first free entry; without animation every card of MeldBuild moves, with animation only
// the card in flight, MeldBuild(MeldPlaceIndex). The last group is then put in order, emptied
// groups dropped, the cards sorted and drawn. When every entry of the group table is taken the
// cards join the last group.
void ShiftOpponentCards(int mode, int meldType);
// With the opponent's cards face down, moves the hand cards of MeldBuild to the right end of the
// hand, where the flights of the meld start.
void RightJustifyOppMelds();
// Drops the groups none of whose slots holds a card; the later groups move down one entry.
void DefragOpponentMelds();
// Scores the meld laid from MeldBuild: its points (less, with ScoreDifferences, those of the
// earlier melds it completes among its cards), the classes of its cards, the round's entry and
// score, and what the opponent may still meld in this turn.
void RegisterOpponentMeld(int meldType);

}  // namespace rvz
