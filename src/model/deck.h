// The pack of a round as a pure function of its seed, the round number and the pack size, and
// the small card routines around it.
//
// Both copies of an online game build the same pack from one seed, so every step here is fixed:
// x = RoundNumber x 70 + seed, its digits reversed, the game's generator restarted and reseeded
// from x, then the 64 codes 10, 20 .. 640 placed in turn at random free slots (a draw that hits a
// filled slot is drawn again). The 48-card pack keeps the nines and above of that order.
#pragma once

#include "model/cards.h"
#include "model/state.h"

#include <QString>

#include <optional>

namespace rvz {

// Builds Deck from a seed for RoundNumber: sets ShuffleSeed, DeckSize (the pack size of the rule
// options) and TurnUpCard. The game's seed is the deal's to keep (game_seed.h).
void BuildPack(double seed);
// Whether a round's pack as it was dealt (its Deck, with the turned-up card in the last slot, where
// an exchange has put the dix since) is the one the seed makes for its round and pack size: a
// seed named for a game read back is the game's only when it made the round resumed.
bool DealtFromSeed(const GameState& round, double seed);

// The value of the dix, the lowest trump: the seven with the 64-card pack, else the nine.
int DixValue();
// Whether a card is of the trump suit; whether it is the dix of trumps. Inline, as the card
// decoders.
inline bool IsTrump(int card) { return SuitOf(card) == Game().TrumpSuit; }
inline bool IsTrumpDix(int card) { return IsTrump(card) && ValueOf(card) == DixValue(); }
// Whether a card played scores as a declared dix, for either side: a trump dix from the hand in
// the stock phase when dixes need not be melded, and never the card that lies turned up. That is
// the pack's, not the one a meld search left after a trial exchange: the two copies of an online
// game search different sides and would otherwise score the same play apart.
bool PlayedDixScores(int card, bool fromHand);

// The opponent's own copy of a card named by the online peer: the first of the opponent's slots
// with the same card number; nothing for a card the opponent does not hold.
std::optional<int> NormalizeOppCardNum(int card);

// A deal seed as it goes on the link: plain decimal digits, never an exponent.
QString DealSeedText(double seed);
// Reads a deal seed received from the peer: 1 to 10 decimal digits and nothing else.
std::optional<double> ReadDealSeed(const QString& text);

}  // namespace rvz
