// A round of 48 cards in play, as the benchmarks that save, put aside or replay a game need one:
// twelve cards a hand, twenty played, six tricks to four, the player to play.
#pragma once

#include "model/state.h"

namespace rvz::bench {

inline void DealRoundInPlay() {
    GameState& g = Game();
    g.NoRoundInPlay = false;
    g.DeckSize = 48;
    for (int i = 1; i <= 48; ++i) g.Deck[i] = 10 * (16 * ((i - 1) % 4) + 4 + (i - 1) / 4);
    g.StockPointer = 35;
    for (int slot = 1; slot <= 12; ++slot) {
        g.PlayerCards[slot] = g.Deck[slot];
        g.OpponentCards[slot] = g.Deck[12 + slot];
    }
    g.PlayerCardCount = g.PlayerHandCount = 12;
    g.OpponentCardCount = g.OpponentHandCount = 12;
    g.PlayedCount = 20;
    for (int i = 1; i <= 20; ++i) g.PlayedCards[i] = g.Deck[24 + i] + 1;
    g.PlayerTricks = 6;
    g.OpponentTricks = 4;
    g.TurnCounter = 11;
    g.PlayPhase = 1;
    g.PlayStatus = kStatusPlayerPlays;
    g.WhoseTurn = kPlayerSide;
    g.TurnUpCard = g.Deck[48];
}

}  // namespace rvz::bench
