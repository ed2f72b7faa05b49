/*
 * Builds the state a run starts from; a reset puts it back and drops the game seed.
 */
#include "model/state.h"

#include "model/game_seed.h"

namespace rvz {

GameState FreshGameState() {
    GameState g;
    g.PlayerMeldStart.Fill(kNoGroup);
    g.OpponentMeldStart.Fill(kNoGroup);
    g.PlayerCards.Fill(kEmptySlot);
    g.OpponentCards.Fill(kEmptySlot);
    return g;
}

void ResetGame() {
    Game() = FreshGameState();
    ForgetGameSeed();
}

}  // namespace rvz
