#include "model/state.h"

namespace rvz {

namespace {
GameState FreshGame() {
    GameState g;
    g.PlayerMeldStart.Fill(kNoGroup);
    g.OpponentMeldStart.Fill(kNoGroup);
    g.PlayerCards.Fill(kEmptySlot);
    g.OpponentCards.Fill(kEmptySlot);
    return g;
}
}  // namespace

GameState& Game() {
    static GameState state = FreshGame();
    return state;
}

void ResetGame() { Game() = FreshGame(); }

}  // namespace rvz
