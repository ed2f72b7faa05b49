// What the game flow keeps beside the game state: the opponent whose moves the player's routines
// hand over to, whether AutoMeld is laying the player's selection, and how far the end of the last
// round has gone.
#pragma once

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
};

GameFlowState& GameFlow();
// The flow's own opponent again, AutoMeld idle (tests).
void ResetGameFlow();

}  // namespace rvz
