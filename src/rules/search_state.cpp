/*
 * Prepares the shared search state for a meld search and answers questions about cards and slots
 * while it runs. A full reset loads the side under analysis, derives the per-slot marks from that
 * hand, then clears the tried marks and sets again those of melds given up. The order matters,
 * since the marks depend on the loaded hand and its count. The remaining functions compare cards,
 * put a final meld's cards in order for laying, and pick the suits of the rovavuzi.
 */
#include "rules/search_state.h"

#include "core/error.h"
#include "model/cards.h"
#include "model/deck.h"
#include "model/hands.h"
#include "model/state.h"
#include "prefs/state.h"
#include "rules/meld_table.h"
#include "rules/scenario.h"
#include "rules/test_hand.h"

#include <utility>

namespace rvz {

void ResetMeldSearch() { MeldSearch() = MeldSearchState{}; }

void LoadAnalysedSide() {
    if (Game().WhoseTurn == kOpponentSide && !MeldSearch().StatusMeldSearch) {
        SetTestOpponent();
    } else {
        SetTestPlayer();
    }
}

int AnalysedSideScore() {
    const GameState& g = Game();
    // The same test as in LoadAnalysedSide, so that score and test hand belong to the same side;
    // change both together.
    if (g.WhoseTurn == kOpponentSide && !MeldSearch().StatusMeldSearch) {
        return g.OpponentGameTotal + g.OpponentRoundScore;
    }
    return g.PlayerGameTotal + g.PlayerRoundScore;
}

void ResetTestMeldCheck() {
    try {
        // Must come first: the class masks below are read from the hand and the meld table it
        // loads.
        LoadAnalysedSide();
        MeldSearchState& s = MeldSearch();
        s.DixSearchBlocked = 0;
        for (int slot = 0; slot <= 70; ++slot) {
            s.CardHoldState[slot] = kHoldFree;
            s.CardKeepValue[slot] = 0;
            const int card = s.TestHand[slot];
            // The empty code has to be caught before the division: 999 / 10 is 99, beyond the
            // table's last index 70.
            s.CardMeldClassMask[slot] = card == kEmptySlot || card == 0 ? kEmptyMask : s.TestMeldUse[card / 10];
        }
    } catch (...) {
        ReportCurrentError(Where("Melding:ResetTestMeldCheck"));
    }
}

void ResetTestNoRecheck() {
    try {
        MeldSearchState& s = MeldSearch();
        for (int slot = 1; slot <= s.TestHandCount; ++slot) s.CardCheckedMask[slot] = 0;
        // Has to follow the clearing, which would otherwise wipe these marks and make melds given
        // up count as untried.
        if (s.ScenarioSkipCount > 0) SetScenarioSkips(s.ScenarioSkipCount);
    } catch (...) {
        ReportCurrentError(Where("Melding:ResetTestNoRecheck"));
    }
}

void ReInitMeldSearch() {
    try {
        // The reset loads the analysed side first.
        ResetTestMeldCheck();
        ResetTestNoRecheck();
        MeldSearchState& s = MeldSearch();
        s.DixExchangeTaken = 0;
        // Puts back the real turned-up card, which a test exchange had replaced with the dix.
        s.TestTurnUpCard = Game().Deck[Game().DeckSize];
    } catch (...) {
        ReportCurrentError(Where("Melding:ReInitMeldSearch"));
    }
}

bool AlreadyCheckedOutside(int slot, int classBits) {
    try {
        return (MeldSearch().CardCheckedMask[slot] & classBits) != 0;
    } catch (...) {
        ReportCurrentError(Where("Melding:AlreadyChecked", slot, classBits));
    }
    return false;
}

bool AlreadyMeldedOutside(int slot, int classBits) {
    try {
        const int mask = MeldSearch().CardMeldClassMask[slot];
        // The empty mask needs its own test because 999 is also a bit pattern: 999 & 1 is 1, so an
        // empty slot would seem to be melded.
        return mask != kEmptyMask && (mask & classBits) != 0;
    } catch (...) {
        ReportCurrentError(Where("Melding:AlreadyMelded", slot, classBits));
    }
    return false;
}

bool CanCheck(int slot, int meldType) { return !AlreadyChecked(slot, MeldUsedFlag(meldType)); }

bool CardIsCovered(int card) {
    try {
        const int value = ValueOf(card);
        if (value == kAce) return true;
        const MeldSearchState& s = MeldSearch();
        const int suit = SuitOf(card);
        int higher = 0;
        for (int slot = 1; slot <= s.TestHandCount; ++slot) {
            const int other = s.TestHand[slot];
            if (other != kEmptySlot && SuitOf(other) == suit && ValueOf(other) > value) ++higher;
        }
        // Each card exists twice, so a card two ranks below the ace needs all 4 higher cards of
        // its suit in the hand. Its own twin is not higher and does not count.
        return higher == 2 * (kAce - value);
    } catch (...) {
        ReportCurrentError(Where("Melding:CardIsCovered", card));
    }
    return false;
}

bool BetterCard(int a, int b, int mode) {
    try {
        const bool sameSuit = SuitOf(a) == SuitOf(b);
        const bool higher = ValueOf(a) > ValueOf(b);
        switch (mode) {
            // Across suits the values are ignored: a low trump beats a plain ace, and a plain card
            // never beats another suit. Twins of one suit do not beat each other.
            case 1: return sameSuit ? higher : IsTrump(a);
            case 2: return sameSuit && higher;
            case 3: return higher;
            case 4: return sameSuit && higher && !CardIsCovered(b);
            default: return false;
        }
    } catch (...) {
        ReportCurrentError(Where("Melding:BetterCard", a, b, mode));
    }
    return false;
}

void CheckFirstInHand(int index) {
    try {
        const GameState& g = Game();
        ActionRecord& r = MeldSearch().FinalScenario[index];
        const int count = r[kRecCardCount];
        const int meldStart = g.PlayerMeldStart[1];
        // Acts only when the first card lies in the meld part. With melds starting at 9, a first
        // card at 11 and the third at 4, cards 1 and 3 change places; if no card comes from the
        // hand part, the order stays.
        if (meldStart != kNoGroup && count > 1 && PlayerSequence(RecordCard(r, 1)) >= meldStart) {
            for (int i = 2; i <= count; ++i) {
                if (PlayerSequence(RecordCard(r, i)) < meldStart) {
                    std::swap(RecordCard(r, 1), RecordCard(r, i));
                    break;
                }
            }
        }
        if (r[kRecType] == kRoundhouse) {
            // Read after the swap above, so the second card is matched to the final first card.
            // This step only moves cards 2 to 8 and leaves the first in place.
            const int first = RecordCard(r, 1);
            for (int i = 2; i <= 8; ++i) {
                const int card = RecordCard(r, i);
                if (SuitOf(card) != SuitOf(first) && ValueOf(card) != ValueOf(first)) {
                    if (i != 2) std::swap(RecordCard(r, 2), RecordCard(r, i));
                    break;
                }
            }
        }
    } catch (...) {
        ReportCurrentError(Where("Melding:CheckFirstInHand", index));
    }
}

int PinJackSuit() {
    const PrefsState& p = Prefs();
    const int trumps = Game().TrumpSuit;
    // RedefBezique matters only when diamonds or spades are trumps. With spades trumps the jack is
    // then hearts and, without RedRovavuzi, the queen clubs, so neither is a trump.
    const bool redefined = p.RedefBezique && (trumps == kDiamonds || trumps == kSpades);
    return redefined ? kHearts : kDiamonds;
}

int PinQueenSuit() {
    const PrefsState& p = Prefs();
    // Tested first, so it overrides RedefBezique and the trump suit for the queen.
    if (p.RedRovavuzi) return kHearts;
    const int trumps = Game().TrumpSuit;
    return p.RedefBezique && (trumps == kDiamonds || trumps == kSpades) ? kClubs : kSpades;
}

}  // namespace rvz
