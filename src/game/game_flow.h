// What the game flow keeps beside the game state: the opponent whose moves the player's routines
// hand over to, whether AutoMeld is laying the player's selection, how far the end of the last
// round has gone, and the returns to a turn made at a round's end.
#pragma once

#include <cstdint>

namespace rvz {

// The opponent's move as the take, the play, the trick, the round's first move and a resumed
// game hand over to it: the whole turn (yes carried out, no abandoned) and the take from the stock
// after the player took first. The program's is the flow's own (OpponentsTurn, OpponentTakeCard);
// a test of a routine that hands over puts a double in its place.
class OpponentMoves {
public:
    virtual ~OpponentMoves() = default;
    virtual bool OpponentsTurn();
    virtual void OpponentTakeCard();
};

// How far the end of a round has gone while the next deal has not begun: what a close at that
// moment (the end-of-round window or the end-of-game question on screen) settles itself.
enum class RoundEnd {
    None,           // a round in play or being dealt, or the ended one moved past
    RoundRecorded,  // the ended round is on the score sheet (the game may be decided)
    GameRecorded,   // the decided game is on the list of finished games
};

struct GameFlowState {
    // Never null: the flow's own moves unless another is put in their place.
    OpponentMoves* opponent;
    // AutoMeld is laying the player's selection through the mouse procedures (the core asks).
    bool autoMeldActive = false;
    RoundEnd roundEnd = RoundEnd::None;
    // The returns to the round's last turn made at its end (Undo in the end-of-round window): each
    // puts another position in play, as a deal does (PositionInPlay).
    std::int32_t turnReturns = 0;
    // The side the box naming the round's leader names while it is up (0 none): the deal is made
    // and waits only for the box's answer to go to that side (HandDealToLeaderForClose).
    int leaderNamed = 0;
};

GameFlowState& GameFlow();
// The flow's own opponent again, AutoMeld idle (tests).
void ResetGameFlow();

// The position in play as a move finds it. The round can end inside a move that yields (its last
// trick, a knock), and its end runs nested there: it returns once play goes on from another
// position, the next deal or the player's return to the round's last turn. A move that can enclose
// a round's end takes the mark first and stops as soon as it is gone: nothing of the move may run
// on a position it was not made on.
struct PositionMark {
    std::int32_t deal = 0;
    std::int32_t turnReturns = 0;
};
PositionMark PositionInPlay();
// The position the mark was taken in is no longer in play.
bool PositionGone(const PositionMark& taken);

// The opponent's move (its whole turn, as OpponentMoves::OpponentsTurn) made from a position at
// rest that no turn file keeps: the round's first lead once the deal is handed to the opponent, the
// move a resumed game goes on with. While it is under way, a close that finds no turn file to go
// back to puts that position back (BackToRestForClose), so that the round is kept with its cards.
bool OpponentsTurnFromRest(OpponentMoves& opponent);
// For a close while such a move is under way: the game and its round's details put back as the
// move found them. No, and nothing done, when no such move is under way or play has gone on from
// another position meanwhile (the round ended inside it and the next was dealt).
bool BackToRestForClose();

}  // namespace rvz
