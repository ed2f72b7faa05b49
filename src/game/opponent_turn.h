// The opponent's turn. Against the computer the computer player chooses the move (its melds after
// a stock-phase trick it won, or the card it plays) and the move is carried out; online the peer's
// "OR" message is awaited, read into the same action list and carried out. The turn then hands
// back to the player with the play status the player's next action needs.
//
// The caller sets OpponentAction: 2 the opponent is to draw (it won the stock-phase trick, so it
// may meld first), 3 it is to play a card. Turns nest: the opponent's card that wins a trick runs
// its next turn (inside EndTrick) before the turn that played it ends.
#pragma once

namespace rvz {

// The computer's meld turn before its draw, and the kind of any other turn (the play).
inline constexpr int kMeldTurn = 30;
inline constexpr int kPlayTurn = 20;

// Yes when the move was carried out and the turn handed back; no when the turn was abandoned (the
// link is gone or the peer's move was refused, or a new deal began during the opponent's move).
bool OpponentsTurn();
// The computer chooses its move at SkillInEffect and carries it out: kind kMeldTurn plans its melds
// (at skills 0 and 1 only in every other meld turn), any other kind chooses the card it plays.
void PlayOpponentTurn(int kind);

}  // namespace rvz
