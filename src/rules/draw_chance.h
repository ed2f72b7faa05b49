// The chance that the side to move draws a copy of a card before the stock runs out, judged from
// what that side can know at the skill in effect.
#pragma once

namespace rvz {

// Value 1..8 and suit 1..4 of the card. At skill 5 a graded chance 0..90; below it 0 or 100: the
// weaker players forget played cards and only guess whether the card will come.
int ProbabilityCardInStock(int value, int suit);

}  // namespace rvz
