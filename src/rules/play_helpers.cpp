#include "rules/play_helpers.h"

#include "core/error.h"
#include "display/cards.h"
#include "game/deck.h"
#include "game/state.h"
#include "platform/random.h"
#include "rules/meld_table.h"
#include "rules/search_state.h"

#include <algorithm>

namespace rvz {

void CountUnmeldedDixes() {
    try {
        MeldSearchState& s = MeldSearch();
        const int handEnd = TestHandEnd();
        // The last occupied slot of the hand part (the hand end itself when all are empty).
        int last = handEnd;
        for (int slot = handEnd; slot >= 1; --slot) {
            if (s.TestHand[slot] != kEmptySlot) {
                last = slot;
                break;
            }
        }
        s.DixPositions[1] = -998;
        int count = 0;
        for (int slot = 1; slot <= last; ++slot) {
            const int card = s.TestHand[slot];
            if (SuitOf(card) == Game().TrumpSuit && ValueOf(card) == DixValue()) {
                ++count;
                s.DixPositions[count] = slot;
            }
        }
        s.DixCount = count;
    } catch (...) {
        ReportCurrentError(Where("Melding:CountUnmeldedDixes"));
    }
}

bool FlushMarriageEnough() {
    try {
        const GameState& g = Game();
        const int both = MeldPointScore(kRoyalMarriage) + MeldPointScore(kFlush);
        if (g.WhoseTurn == kOpponentSide) return g.OpponentRoundMeldPoints + g.OpponentGameTotal + both >= g.PointsGoal;
        if (g.WhoseTurn == kPlayerSide) return g.PlayerRoundMeldPoints + g.PlayerGameTotal + both >= g.PointsGoal;
    } catch (...) {
        ReportCurrentError(Where("Melding:FlushMarriageEnough"));
    }
    return false;
}

bool PinPriorityOverMarriage() {
    try {
        const MeldSearchState& s = MeldSearch();
        if (s.StatusMeldSearch || StockCount() < 9 || s.SkillInEffect < 5) return false;
        const int queenSuit = PinQueenSuit();
        const int jackSuit = PinJackSuit();
        int queenSlot = 0;
        int jackSlot = 0;
        for (int slot = s.TestHandCount; slot >= 1; --slot) {
            const int card = s.TestHand[slot];
            if (card == kEmptySlot) continue;
            if (queenSlot == 0 && ValueOf(card) == kQueen && SuitOf(card) == queenSuit) queenSlot = slot;
            if (jackSlot == 0 && ValueOf(card) == kJack && SuitOf(card) == jackSuit) jackSlot = slot;
        }
        const int handEnd = TestHandEnd();
        if (queenSlot == 0 || jackSlot == 0 || queenSlot > handEnd || jackSlot > handEnd) return false;
        for (int slot = 1; slot <= s.TestHandCount; ++slot) {
            const int card = s.TestHand[slot];
            if (card != kEmptySlot && ValueOf(card) == kKing && SuitOf(card) == queenSuit) return slot > handEnd;
        }
    } catch (...) {
        ReportCurrentError(Where("Melding:PinPriorityOverMarriage"));
    }
    return false;
}

int RandomCard() {
    try {
        // The random play of the lowest skill draws from a generator of its own, so it never
        // disturbs the sequence from which both copies of an online game build the pack.
        static Random generator;
        const MeldSearchState& s = MeldSearch();
        const int count = s.TestHandCount;
        if (count < 1) return 0;
        generator.Reseed(TimeOfDay());
        int slot = std::min(count, static_cast<int>(count * static_cast<double>(generator.Next())) + 1);
        // At most one round of the hand: a hand with no usable card gives 0 instead of a search
        // without end.
        for (int tried = 0; tried < count; ++tried) {
            if (s.TestHand[slot] != kEmptySlot && s.CardHoldState[slot] != kHoldLocked) return slot;
            slot = slot == count ? 1 : slot + 1;
        }
    } catch (...) {
        ReportCurrentError(Where("Melding:RandomCard"));
    }
    return 0;
}

}  // namespace rvz
