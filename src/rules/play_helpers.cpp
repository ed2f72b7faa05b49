/*
 * Answers yes-or-no questions, counts points and picks slots for the shared test hand, mostly by
 * scanning the slots from 1 up to the hand end or the test-hand count. The functions share the
 * state behind MeldSearch() and pass results through it: CountUnmeldedDixes stores DixCount, which
 * ExtraDixPoints later reads, so the count must be taken again after the hand changes.
 * CombineDupPartials rewrites the keep values and hold states in place, and RandomCard respects
 * the locked ones. A failure in any function is reported and answered with false or 0 where there
 * is a result, so callers see no exception from the guarded code.
 */
#include "rules/play_helpers.h"

#include "core/error.h"
#include "model/cards.h"
#include "model/deck.h"
#include "model/hands.h"
#include "model/parameters.h"
#include "model/sorting.h"
#include "model/state.h"
#include "platform/random.h"
#include "prefs/state.h"
#include "rules/meld_table.h"
#include "rules/search_state.h"
#include "rules/test_hand.h"

#include <algorithm>

namespace rvz {

namespace {


}  // namespace

bool ScoreableDixPlay(int card) {
    try {
        const GameState& g = Game();
        if (g.PlayPhase != 1 || Prefs().DixMeld || !IsTrumpDix(card)) return false;
        // Without a meld there is no first meld start to compare with, so this test must come
        // before PlayerMeldStart[1] is read.
        if (PlayerMeldCount() == 0) return true;
        // Cards before the first meld count as the hand part: with the first meld starting at 10,
        // sequence 9 passes and 10 does not.
        return PlayerSequence(card) < g.PlayerMeldStart[1];
    } catch (...) {
        ReportCurrentError(Where("Melding:ScoreableDixPlay", card));
    }
    return false;
}

int ExtraDixPoints() {
    try {
        if (!DicesAreFree()) return 0;
        const int count = MeldSearch().DixCount;
        // Two dixes give 20 points when they are melded, but only 10 under the other rule below.
        if (Prefs().DixMeld) return 10 * count;
        return count >= 1 ? 10 : 0;
    } catch (...) {
        ReportCurrentError(Where("Melding:ExtraDixPoints"));
    }
    return 0;
}

void CountUnmeldedDixes() {
    try {
        MeldSearchState& s = MeldSearch();
        const int handEnd = TestHandEnd();
        // The last occupied slot of the hand part (the hand end itself when all are empty).
        int last = handEnd;
        // Searching downwards skips only the empty slots at the end; gaps between cards stay in
        // the range, and the count below passes over them.
        for (int slot = handEnd; slot >= 1; --slot) {
            if (s.TestHand[slot] != kEmptySlot) {
                last = slot;
                break;
            }
        }
        // Reset before the scan so that no slot from an earlier hand survives. Element 2 is not
        // reset, so DixCount tells whether it is current.
        s.DixPositions[1] = -998;
        int count = 0;
        for (int slot = 1; slot <= last; ++slot) {
            const int card = s.TestHand[slot];
            if (IsTrumpDix(card)) {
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
        // Reaching the goal exactly is enough: 60 round meld points, a total of 750 and 190 for
        // both melds meet a goal of 1000. Only meld points and the game total enter the sum.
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
        // Scanning from the end finds the table copy of a card before its hand copy. With a hand
        // end of 12 and the queen in slots 3 and 15, slot 15 is kept and the test below answers
        // false, so neither card may have a copy on the table.
        for (int slot = s.TestHandCount; slot >= 1; --slot) {
            const int card = s.TestHand[slot];
            if (card == kEmptySlot) continue;
            if (queenSlot == 0 && ValueOf(card) == kQueen && SuitOf(card) == queenSuit) queenSlot = slot;
            if (jackSlot == 0 && ValueOf(card) == kJack && SuitOf(card) == jackSuit) jackSlot = slot;
        }
        const int handEnd = TestHandEnd();
        if (queenSlot == 0 || jackSlot == 0 || queenSlot > handEnd || jackSlot > handEnd) return false;
        // This scan runs upwards, so the first matching king decides: one in the hand gives false
        // even if its twin lies on the table. With no such king the answer is false as well.
        for (int slot = 1; slot <= s.TestHandCount; ++slot) {
            const int card = s.TestHand[slot];
            if (card != kEmptySlot && ValueOf(card) == kKing && SuitOf(card) == queenSuit) return slot > handEnd;
        }
    } catch (...) {
        ReportCurrentError(Where("Melding:PinPriorityOverMarriage"));
    }
    return false;
}

bool CheckUsableFlush() {
    try {
        if (StockCount() <= 2) return false;
        const MeldSearchState& s = MeldSearch();
        const int handEnd = TestHandEnd();
        const int flushClass = MeldUsedFlag(kFlush);
        // The values taken so far: jack, queen, king, ten and ace are values 4..8.
        VbArray<bool, kJack, kAce> taken{};
        int takenCount = 0;
        bool fromHand = false;
        for (int slot = 1; slot <= s.TestHandCount; ++slot) {
            const int card = s.TestHand[slot];
            if (card == kEmptySlot || !IsTrump(card)) continue;
            const int value = ValueOf(card);
            // The lower bound leaves the trump dix out, and `taken` stops a second copy from
            // counting as another value. Hand slots come first, so a free hand copy is taken ahead
            // of its table twin and can meet the hand requirement.
            if (value >= kJack && !taken[value] && !AlreadyMelded(slot, flushClass)) {
                taken[value] = true;
                ++takenCount;
                if (WithinHand(slot, handEnd) || Prefs().NoHandReq) fromHand = true;
            }
            if (takenCount == 5 && fromHand) break;
        }
        return takenCount == 5 && fromHand;
    } catch (...) {
        ReportCurrentError(Where("Melding:CheckUsableFlush"));
    }
    return false;
}

void CombineDupPartials() {
    try {
        MeldSearchState& s = MeldSearch();
        const int trumps = Game().TrumpSuit;
        // Cards whose two copies both serve a hoped-for meld: the rovavuzi's jack and queen for
        // the double, and queens and kings of any suit for the roundhouse. Testing the first copy
        // is enough, as its partner has the same face.
        const auto exempt = [&](int card) {
            const int value = ValueOf(card);
            const int suit = SuitOf(card);
            if (s.DoubleRovavuziProspect &&
                ((value == kJack && suit == PinJackSuit()) || (value == kQueen && suit == PinQueenSuit()))) {
                return true;
            }
            return s.RoundhouseProspect && (value == kQueen || value == kKing);
        };
        for (int i = 1; i <= s.TestHandCount - 1; ++i) {
            const int card = s.TestHand[i];
            if (card == kEmptySlot || exempt(card)) continue;
            for (int j = i + 1; j <= s.TestHandCount; ++j) {
                const int other = s.TestHand[j];
                if (other == kEmptySlot || ValueOf(other) != ValueOf(card) || SuitOf(other) != SuitOf(card)) continue;
                // The hold states are read again for each partner, so once the first copy has been
                // freed below, it is not combined any further.
                if (SuitOf(card) == trumps || s.CardHoldState[i] != kHoldKept || s.CardHoldState[j] != kHoldKept) continue;
                const int twiceItsPoints = 2 * ScoreValueOf(other);
                // The first copy is also freed for a ten or ace when the second is kept for no
                // more than twice its card points, as there is then no surplus to pass on.
                if (ValueOf(card) < kTen || s.CardKeepValue[j] <= twiceItsPoints) {
                    s.CardKeepValue[i] = 0;
                    s.CardHoldState[i] = kHoldFree;
                } else {
                    // The surplus must be added before the second value is overwritten. With 10
                    // card points and keep values of 30 and 50, the surplus is 50 - 20 = 30,
                    // giving 60 and 20; the sum stays 80.
                    s.CardKeepValue[i] += s.CardKeepValue[j] - twiceItsPoints;
                    s.CardKeepValue[j] = twiceItsPoints;
                }
            }
        }
    } catch (...) {
        ReportCurrentError(Where("Melding:CombineDupPartials"));
    }
}

int PtsFromLead(int leadCard, int followCard, int points) {
    try {
        const int total = ScoreValueOf(leadCard) + ScoreValueOf(followCard) + points;
        // With cards worth 10 and 11 and 10 further points, the result is 31 or -31. A total of 0
        // does not show who won the trick.
        return BetterCard(followCard, leadCard, 1) ? -total : total;
    } catch (...) {
        ReportCurrentError(Where("Melding:PtsFromLead", leadCard, followCard, points));
    }
    return 0;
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
        // A draw of 0.5 from 12 slots gives 6 + 1 = slot 7. The minimum keeps the slot in range
        // should the product reach the count, which would otherwise give 13.
        int slot = std::min(count, static_cast<int>(count * static_cast<double>(generator.Next())) + 1);
        // At most one round of the hand: a hand with no usable card gives 0 instead of a search
        // without end.
        for (int tried = 0; tried < count; ++tried) {
            if (s.TestHand[slot] != kEmptySlot && s.CardHoldState[slot] != kHoldLocked) return slot;
            // Wraps from the last slot to 1, so a start at slot 11 of 12 goes on with 12, 1, 2 and
            // so forth.
            slot = slot == count ? 1 : slot + 1;
        }
    } catch (...) {
        ReportCurrentError(Where("Melding:RandomCard"));
    }
    return 0;
}

}  // namespace rvz
