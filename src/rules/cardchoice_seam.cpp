/*
 * Keeps one counter record for the whole program, created on first use; the blocker trial raises
 * it before answering 0, while the trump-ace test reads only the test hand and trump suit.
 */
#include "rules/cardchoice_seam.h"

#include "display/cards.h"
#include "game/state.h"
#include "rules/search_state.h"

namespace rvz {

CardChoiceSeam& CardChoice() {
    static CardChoiceSeam seam;
    return seam;
}

int SetBlocker() {
    ++CardChoice().setBlockerCalls;
    return 0;
}

bool HasTwoTopTrumps() {
    const MeldSearchState& s = MeldSearch();
    int aces = 0;
    for (int slot = 1; slot <= s.TestHandCount; ++slot) {
        const int card = s.TestHand[slot];
        if (card != kEmptySlot && SuitOf(card) == Game().TrumpSuit && ValueOf(card) == kAce) ++aces;
    }
    return aces == 2;
}

}  // namespace rvz
