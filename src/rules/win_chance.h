// How likely the analysed side's cards are to win the tricks they lead, judged from the cards it
// cannot see, and whether a meld would still leave the side to move short of the goal.
#pragma once

namespace rvz {

// The chance in percent that the card wins the trick when the analysed side leads it; 0 when a
// melded card of the other side beats it.
float GetProbWin(int card);
// Fills CardWinChance, BestWinChance and AverageWinChance for the test hand as loaded.
void SetProbWin();
// The highest value (1..8) among the trumps of the other side's cards and of the stock; 0 none.
int GetHighestUnseenTrump();
// Yes when the meld's points, with the side to move's meld points of the round and game total,
// stay below the points goal.
bool NotEnoughToWin(int meldType);

}  // namespace rvz
