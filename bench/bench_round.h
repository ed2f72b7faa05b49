// A round of 48 cards in play, as the benchmarks that save, put aside or replay a game need one:
// twelve cards a hand, twenty played, four in the stock (the last the turned-up trump), six tricks
// to four, the player to play, no melds. Each card lies in one place, as the reader of a stored
// game asks.
#pragma once

#include "model/cards.h"
#include "model/state.h"

namespace rvz::bench {

inline void DealRoundInPlay() {
    GameState& g = Game();
    g.NoRoundInPlay = false;
    g.DeckSize = 48;
    for (int i = 1; i <= 48; ++i) g.Deck[i] = 10 * (16 * ((i - 1) % 4) + 5 + (i - 1) / 4);  // the nines to the aces
    g.StockPointer = 45;
    for (int slot = 1; slot <= 12; ++slot) {
        g.PlayerCards[slot] = g.Deck[slot];
        g.OpponentCards[slot] = g.Deck[12 + slot];
    }
    g.PlayerCardCount = g.PlayerHandCount = 12;
    g.OpponentCardCount = g.OpponentHandCount = 12;
    g.PlayedCount = 20;
    for (int i = 1; i <= 20; ++i) g.PlayedCards[i] = g.Deck[24 + i] + (i % 2 == 0 ? kPlayedByPlayer : kPlayedByOpponent);
    for (int group = 1; group <= MeldGroupTable::UBound; ++group) {
        g.PlayerMeldStart[group] = g.PlayerMeldType[group] = kNoGroup;
        g.OpponentMeldStart[group] = g.OpponentMeldType[group] = kNoGroup;
    }
    g.PlayerTricks = 6;
    g.OpponentTricks = 4;
    g.TurnCounter = 11;
    g.PlayPhase = 1;
    g.PlayStatus = kStatusPlayerPlays;
    g.WhoseTurn = kPlayerSide;
    g.TrickLeader = kPlayerSide;
    g.GameLeader = kPlayerSide;
    g.TurnUpCard = g.Deck[48];
    g.TrumpSuit = SuitOf(g.TurnUpCard);
}

}  // namespace rvz::bench
