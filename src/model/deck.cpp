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
constexpr int kMaxSeedDigits = 10;
}  // namespace

void BuildPack(double seed) {
    GameState& g = Game();
    g.DeckSize = kFullPack;
    g.ShuffleSeed = seed;

    Random& generator = GameRandom();
    generator.Restart();
    generator.Reseed(ReverseDigits(g.RoundNumber * 70.0 + seed));
    for (int slot = 1; slot <= kFullPack; ++slot) g.Deck[slot] = 0;
    for (int card = 10; card <= 10 * kFullPack; card += 10) {
        int slot = 0;
        do {
            slot = generator.NextIndex(kFullPack);
        } while (g.Deck[slot] != 0);
        g.Deck[slot] = card;
    }

    if (g.RoundNumber == 1) g.GameSeed = seed;
    g.DeckSize = GetStockSize();
    if (g.DeckSize < kFullPack) {
        // Without sevens and eights: the rest keep their order from slot 1; slots past the pack
        // keep what they held and are never read.
        int next = 1;
        for (int slot = 1; slot <= kFullPack; ++slot) {
            if (ValueOf(g.Deck[slot]) > kEight) g.Deck[next++] = g.Deck[slot];
        }
    }
    g.TurnUpCard = g.Deck[g.DeckSize];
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
