#include "rules/draw_chance.h"

#include "core/error.h"
#include "model/cards.h"
#include "model/state.h"
#include "rules/search_state.h"

#include <algorithm>

namespace rvz {

namespace {

// How many of the played cards, the earliest first, the side no longer remembers.
int ForgottenPlayedCards(int skill, int playedCount) {
    switch (skill) {
        case 0: return playedCount - 2;
        case 1: return CInt(playedCount * 0.8 - 2);
        case 2: return CInt(playedCount * 0.55 - 2);
        case 3: return CInt(playedCount * 0.3 - 2);
        default: return 0;
    }
}

bool SameCard(int card, int value, int suit) { return card != kEmptySlot && ValueOf(card) == value && SuitOf(card) == suit; }

}  // namespace

int ProbabilityCardInStock(int value, int suit) {
    try {
        const GameState& g = Game();
        const int skill = MeldSearch().SkillInEffect;
        const bool playerToMove = g.WhoseTurn == kPlayerSide;
        const CardSlots& other = playerToMove ? g.OpponentCards : g.PlayerCards;
        const int otherCount = playerToMove ? g.OpponentCardCount : g.PlayerCardCount;
        const int otherStart = playerToMove ? g.OpponentMeldStart[1] : g.PlayerMeldStart[1];
        const int otherHandEnd = otherStart >= 1 ? otherStart - 1 : otherCount;

        // Copies the side has not seen: in the forgotten tricks, in the stock (the turned-up card
        // included) and in the other side's hand.
        int unseen = 0;
        const int forgotten = ForgottenPlayedCards(skill, g.PlayedCount);
        for (int i = 1; i <= forgotten; ++i) {
            if (SameCard(g.PlayedCards[i], value, suit)) ++unseen;
        }
        for (int i = std::max(g.StockPointer, 1); i <= g.DeckSize; ++i) {
            if (SameCard(g.Deck[i], value, suit)) ++unseen;
        }
        int handShare = 0;
        for (int slot = 1; slot <= otherHandEnd; ++slot) {
            if (other[slot] == kEmptySlot) continue;
            ++handShare;
            if (SameCard(other[slot], value, suit)) ++unseen;
        }
        if (unseen == 0) return 0;

        // The share of the unseen cards that lies in the other hand rather than in the stock. The
        // side draws every other stock card: one copy in the stock gives one chance in two, both
        // give three in four.
        const float p = static_cast<float>(handShare) / static_cast<float>(g.DeckSize - g.StockPointer + 1 + handShare);
        float t;
        if (unseen == 1) {
            t = (1.0f - p) / 2.0f;
        } else {
            const float p2 = p * p;
            const float q2 = (1.0f - p) * (1.0f - p);
            t = 0.5f * (1.0f - p2 - q2) + 0.75f * q2;
        }
        if (skill == 5) return CInt(t * 120.0f);
        float factor = 1.0f;
        if (skill == 0) factor = 100.0f;
        if (skill == 1) factor = 5.0f;
        if (skill == 4) factor = 1.1f;
        const float x = t * factor;
        return x >= 0.5f ? 100 : 0;
    } catch (...) {
        ReportCurrentError(Where("Melding:ProbabilityCardInStock", value, suit));
    }
    return 0;
}

}  // namespace rvz
