// The test double of the opponent's moves (the game flow's OpponentMoves): tests of a routine that
// hands over to the opponent stand in for its turn and its take with a hook and read which were
// asked for in `calls`. Without a hook the flow's own move runs. UseOpponentDouble puts a fresh
// double in the flow's place; the game fixtures, the rules' human-meld fixture and the program
// tests do so.
#pragma once

#include "support/call_record.h"
#include "game/game_flow.h"

#include <functional>

namespace rvz::testing {

class OpponentDouble final : public OpponentMoves {
public:
    // The turn (yes carried out, no abandoned) and the take from the stock after the player took
    // first; no hook: the flow's own.
    std::function<bool()> opponentsTurn;
    std::function<void()> opponentTakeCard;
    CallRecord calls;

    bool OpponentsTurn() override {
        calls << CallText("OpponentsTurn");
        return opponentsTurn ? opponentsTurn() : OpponentMoves::OpponentsTurn();
    }
    void OpponentTakeCard() override {
        calls << CallText("OpponentTakeCard");
        if (opponentTakeCard) {
            opponentTakeCard();
        } else {
            OpponentMoves::OpponentTakeCard();
        }
    }
};

inline OpponentDouble& TheOpponentDouble() {
    static OpponentDouble opponent;
    return opponent;
}

// The flow fresh (AutoMeld idle) with a fresh double as its opponent.
inline void UseOpponentDouble() {
    ResetGameFlow();
    TheOpponentDouble() = OpponentDouble{};
    GameFlow().opponent = &TheOpponentDouble();
}

}  // namespace rvz::testing
