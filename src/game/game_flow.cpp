/*
 * Keeps the program's one flow state and, while an opponent's move runs, a snapshot of the game
 * and score entries it began from. OpponentsTurnFromRest publishes the snapshot through `resting`;
 * BackToRestForClose copies it back only while the snapshot's mark still matches the position in
 * play.
 */
#include "game/game_flow.h"

#include "game/opponent_actions.h"
#include "game/opponent_turn.h"
#include "model/score_records.h"
#include "model/state.h"

#include <memory>
#include <utility>

namespace rvz {

namespace {

GameFlowState Fresh() {
    // Static, so the pointer stays valid in the state after this returns.
    static OpponentMoves own;
    return {&own};
}

// The position at rest the opponent's move under way began from (OpponentsTurnFromRest).
struct RestingPosition {
    GameState game;
    decltype(ScoreState::ScoreEntries) entries;
    int entryCount = 0;
    PositionMark mark;
};

const RestingPosition* resting = nullptr;

}  // namespace

bool OpponentsTurnFromRest(OpponentMoves& opponent) {
    // Declared before `scope`, so it is destroyed after it: `resting` is put back before the
    // snapshot is freed.
    const auto position = std::make_unique<const RestingPosition>(
        RestingPosition{Game(), Scores().ScoreEntries, Scores().ScoreEntryCount, PositionInPlay()});
    // A move nested in this one (the next round's first lead, dealt inside it) has its own.
    struct Resting {
        explicit Resting(const RestingPosition* position) : outer(std::exchange(resting, position)) {}
        // Also runs when the move throws, so `resting` cannot dangle.
        ~Resting() { resting = outer; }
        Resting(const Resting&) = delete;
        Resting& operator=(const Resting&) = delete;
        const RestingPosition* outer;
    } scope(position.get());
    return opponent.OpponentsTurn();
}

bool BackToRestForClose() {
    // A snapshot marked deal 7 is refused once the counter reads 8.
    if (resting == nullptr || PositionGone(resting->mark)) return false;
    Game() = resting->game;
    Scores().ScoreEntries = resting->entries;
    Scores().ScoreEntryCount = resting->entryCount;
    return true;
}

bool OpponentMoves::OpponentsTurn() { return rvz::OpponentsTurn(); }
void OpponentMoves::OpponentTakeCard() { rvz::OpponentTakeCard(); }

GameFlowState& GameFlow() {
    static GameFlowState state = Fresh();
    return state;
}

// Also zeroes turnReturns, so a mark taken after a return no longer matches.
void ResetGameFlow() { GameFlow() = Fresh(); }

PositionMark PositionInPlay() { return {Game().DealCounter, GameFlow().turnReturns}; }

bool PositionGone(const PositionMark& taken) {
    const PositionMark now = PositionInPlay();
    return now.deal != taken.deal || now.turnReturns != taken.turnReturns;
}

}  // namespace rvz
