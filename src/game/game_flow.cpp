#include "game/game_flow.h"

#include "game/opponent_actions.h"
#include "game/opponent_turn.h"
#include "model/state.h"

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

PositionMark PositionInPlay() { return {Game().DealCounter, GameFlow().turnReturns}; }

bool PositionGone(const PositionMark& taken) {
    const PositionMark now = PositionInPlay();
    return now.deal != taken.deal || now.turnReturns != taken.turnReturns;
}

}  // namespace rvz
