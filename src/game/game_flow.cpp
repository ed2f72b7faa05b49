#include "game/game_flow.h"

#include "game/opponent_actions.h"
#include "game/opponent_turn.h"

namespace rvz {

namespace {

GameFlowState Fresh() {
    static OpponentMoves own;
    return {&own};
}

}  // namespace

bool OpponentMoves::OpponentsTurn() { return rvz::OpponentsTurn(); }
void OpponentMoves::OpponentTakeCard() { rvz::OpponentTakeCard(); }

GameFlowState& GameFlow() {
    static GameFlowState state = Fresh();
    return state;
}

void ResetGameFlow() { GameFlow() = Fresh(); }

}  // namespace rvz
