// The end of a round: the penalty for a side that took no trick points, both game totals, the
// points goal, the result spoken and recorded, the end-of-round window and what it chose (go on,
// replay the round, take it back to its last turn, or online drop the link), and then the next
// deal, or the end of the game with its question "Play Another?" and a new game.
#pragma once

namespace rvz {

// Closes the round in play; byKnock: a side knocked, so no penalty applies. Returns once the next
// deal has been made (or the round replayed or taken back, the link dropped, the session ended).
void EndRound(bool byKnock);

// For a close (the desktop's, at any moment): the round as the player's next answers and the Exit
// command would keep it, so that what is saved goes on. An ended round on the score sheet (the
// end-of-round window or the end-of-game question up) is out of play and the next one's number
// taken; a decided game is on the list of finished games and moved past (the next game's number
// and leader, no rounds yet). A deal not yet handed to its first move is out of play (dealt again
// at the next start); a round with every card played whose end is not yet recorded goes back to
// the player's last turn file (out of play without one), as does a round whose move was half made
// when the close came (moveUnderWay). Nothing otherwise.
void SettleRoundForClose(bool moveUnderWay = false);

}  // namespace rvz
