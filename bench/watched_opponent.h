// The opponent's own moves with a look at the game before each turn: the benchmarks that let
// AutoPlay play on stop it from there once they have their games, as its stop button would. While
// one is alive it stands in the game flow's place of the opponent; the flow's own comes back after.
#pragma once

#include "game/game_flow.h"

#include <functional>
#include <utility>

namespace rvz::bench {

class WatchedOpponent final : public OpponentMoves {
public:
    explicit WatchedOpponent(std::function<void()> beforeTurn)
        : beforeTurn_(std::move(beforeTurn)), before_(GameFlow().opponent) {
        GameFlow().opponent = this;
    }
    ~WatchedOpponent() override { GameFlow().opponent = before_; }
    WatchedOpponent(const WatchedOpponent&) = delete;
    WatchedOpponent& operator=(const WatchedOpponent&) = delete;

    bool OpponentsTurn() override {
        beforeTurn_();
        return OpponentMoves::OpponentsTurn();
    }

private:
    std::function<void()> beforeTurn_;
    OpponentMoves* before_;
};

}  // namespace rvz::bench
