#include "model/deck.h"

#include "core/error.h"
#include "core/values.h"
#include "model/cards.h"
#include "model/parameters.h"
#include "model/state.h"
#include "platform/random.h"
#include "prefs/state.h"

#include <cstdint>

namespace rvz {

namespace {
constexpr int kFullPack = 64;
constexpr int kShortPack = 48;
constexpr int kMaxSeedDigits = 10;

// The pack a seed makes for a round, in dealing order in slots 1..size, from the generator given.
void MakePack(Random& generator, double seed, int round, int size, CardSlots& deck) {
    generator.Restart();
    generator.Reseed(ReverseDigits(round * 70.0 + seed));
    for (int slot = 1; slot <= kFullPack; ++slot) deck[slot] = 0;
    for (int card = 10; card <= 10 * kFullPack; card += 10) {
        int slot = 0;
        do {
            slot = generator.NextIndex(kFullPack);
        } while (deck[slot] != 0);
        deck[slot] = card;
    }
    if (size < kFullPack) {
        // Without sevens and eights: the rest keep their order from slot 1; slots past the pack
        // keep what they held and are never read.
        int next = 1;
        for (int slot = 1; slot <= kFullPack; ++slot) {
            if (ValueOf(deck[slot]) > kEight) deck[next++] = deck[slot];
        }
    }
}

}  // namespace

void BuildPack(double seed) {
    GameState& g = Game();
    g.ShuffleSeed = seed;
    g.DeckSize = GetStockSize();
    MakePack(GameRandom(), seed, g.RoundNumber, g.DeckSize, g.Deck);
    g.TurnUpCard = g.Deck[g.DeckSize];
}

bool DealtFromSeed(const GameState& round, double seed) {
    if (seed < 0 || (round.DeckSize != kFullPack && round.DeckSize != kShortPack)) return false;
    // A generator of its own: the game's goes on undisturbed.
    Random generator;
    CardSlots made{};
    MakePack(generator, seed, round.RoundNumber, round.DeckSize, made);
    // The pack's last slot holds the dix once it was exchanged for the turned-up card.
    for (int slot = 1; slot < round.DeckSize; ++slot) {
        if (round.Deck[slot] / 10 != made[slot] / 10) return false;
    }
    return round.TurnUpCard / 10 == made[round.DeckSize] / 10;
}

int DixValue() {
    try {
        return GetStockSize() == 64 ? kSeven : kNine;
    } catch (...) {
        ReportCurrentError(Where("Cardctrl:DixValue"));
    }
    return 0;
}

bool PlayedDixScores(int card, bool fromHand) {
    const GameState& g = Game();
    return fromHand && IsTrumpDix(card) && g.PlayPhase == 1 && !Prefs().DixMeld && card / 10 != g.Deck[g.DeckSize] / 10;
}

std::optional<int> NormalizeOppCardNum(int card) {
    try {
        const GameState& g = Game();
        for (int slot = 1; slot <= g.OpponentCardCount; ++slot) {
            const int held = g.OpponentCards[slot];
            if (held != kEmptySlot && held / 10 == card / 10) return held;
        }
    } catch (...) {
        ReportCurrentError(Where("Cardctrl:NormalizeOppCardNum", card));
    }
    return std::nullopt;
}

QString DealSeedText(double seed) { return QString::number(static_cast<std::int64_t>(seed)); }

std::optional<double> ReadDealSeed(const QString& text) {
    if (text.isEmpty() || text.size() > kMaxSeedDigits) return std::nullopt;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    }
    return text.toDouble();
}

}  // namespace rvz
