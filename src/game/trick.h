// The end of a trick and the start of the play-out.
//
// Who wins a trick is the model's FollowerWinsTrick (model/cards.h). The winner of a stock-
// phase trick may meld and takes first; TrickLeader stays 999 until both have taken, and the take
// sets the next leader. In the play-out the winner leads at once.
#pragma once

namespace rvz {

// Settles the trick whose cards are the last two of PlayedCards: the winner, the trick's points,
// its entry in the round's details, the next move (the opponent's runs inside), the turn file, and
// after the last trick the last-trick bonus and the end of the round.
void EndTrick();
// The stock is gone: the play-out begins, with the tricks counted afresh.
void SetPhase2();

}  // namespace rvz
