// The end of a round: the penalty for a side that took no trick points, both game totals, the
// points goal, the result spoken and recorded, the end-of-round window and what it chose (go on,
// replay the round, take it back to its last turn, or online drop the link), and then the next
// deal, or the end of the game with its question "Play Another?" and a new game.
#pragma once

namespace rvz {

// Closes the round in play; byKnock: a side knocked, so no penalty applies. Returns once the next
// deal has been made (or the round replayed or taken back, the link dropped, the session ended).
void EndRound(bool byKnock);

}  // namespace rvz
