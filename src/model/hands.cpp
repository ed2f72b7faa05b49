#include "model/hands.h"

#include "display/cards/hand_display_seam.h"
#include "model/cards.h"
#include "model/state.h"

#include <algorithm>

namespace rvz {

int FirstPlayerLiveCard() {
    const GameState& g = Game();
    for (int slot = 1; slot <= g.PlayerCardCount; ++slot) {
        if (g.PlayerCards[slot] != kEmptySlot) return slot;
    }
    return g.PlayerCardCount + 1;
}

int PlayerSeq(int card) {
    const GameState& g = Game();
    for (int slot = 1; slot <= g.PlayerCardCount; ++slot) {
        if (g.PlayerCards[slot] / 10 == card / 10) return slot;
    }
    return 0;
}

int PlayerSequence(int card) {
    const GameState& g = Game();
    for (int slot = 1; slot <= g.PlayerCardCount; ++slot) {
        if (g.PlayerCards[slot] == card) return slot;
    }
    return kEmptySlot;
}

int MinPlayerStagger() {
    const GameState& g = Game();
    int smallest = 1000;
    for (int i = 1; i <= g.MeldBuildCount; ++i) smallest = std::min(smallest, HandDisplay().playerSuitStagger[SuitOf(g.MeldBuild[i])]);
    return smallest == 1000 ? 0 : smallest;
}

void RemovePlayer(int slot) {
    GameState& g = Game();
    g.PlayerCards[slot] = kEmptySlot;
    ++g.PlayerMeldedCount;
    g.PlayerHandCount = g.PlayerCardCount - g.PlayerMeldedCount;
}

void CheckPlayerHiliteCount() {
    GameState& g = Game();
    g.HiliteCount = 0;
    for (int slot = 1; slot <= g.PlayerCardCount; ++slot) {
        if (g.PlayerHilites[slot]) ++g.HiliteCount;
    }
}

}  // namespace rvz
