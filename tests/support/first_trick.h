// The first trick of a round just dealt, as play leaves it: led by the player and won by him, both
// cards gone from the hands (their slots empty), nobody taken yet, the player to take first.
#pragma once

#include "model/cards.h"
#include "model/state.h"

namespace rvz::testing {

// False (the state untouched) when no card of the player's wins against any of the opponent's.
inline bool PlayerWinsTheFirstTrick() {
    GameState& g = Game();
    if (g.PlayedCount != 0) return false;
    const int trump = SuitOf(g.Deck[g.DeckSize]);
    for (int p = 1; p <= g.PlayerCardCount; ++p) {
        for (int o = 1; o <= g.OpponentCardCount; ++o) {
            if (g.PlayerCards[p] == kEmptySlot || g.OpponentCards[o] == kEmptySlot) continue;
            if (FollowerWinsTrick(g.PlayerCards[p], g.OpponentCards[o], trump)) continue;
            g.PlayedCards[1] = g.PlayerCards[p] / 10 * 10 + kPlayedByPlayer;
            g.PlayedCards[2] = g.OpponentCards[o] / 10 * 10 + kPlayedByOpponent;
            g.PlayedCount = 2;
            g.PlayerCards[p] = kEmptySlot;
            ++g.PlayerMeldedCount;
            g.OpponentCards[o] = kEmptySlot;
            ++g.OpponentMeldedCount;
            g.PlayerTricks = 1;
            g.OpponentTricks = 0;
            g.TrickWinners[1] = kPlayerSide;
            g.TrickLeader = kNoSide;
            g.WhoseTurn = kPlayerSide;
            g.PlayStatus = kStatusPlayerTakes;
            return true;
        }
    }
    return false;
}

}  // namespace rvz::testing
