/*
 * Turns the scores, the stock count and the test hand into the limits and answers by which a lead
 * is weighed. SetLeadStrategy writes its results into the shared search state, so the side to
 * move, the skill and DixExchangeTaken must be set before it runs. The other routines only read
 * that state and expect the test hand to be loaded. Errors are reported here and do not reach the
 * caller, who gets a neutral answer instead.
 */
#include "rules/lead_routines.h"

#include "core/error.h"
#include "model/cards.h"
#include "model/deck.h"
#include "model/state.h"
#include "prefs/state.h"
#include "rules/search_state.h"

namespace rvz {

namespace {

// Thresholds of the top skill: the best-meld points up to which an ace does not displace another
// card that takes the trick, and those above which the side leads to win.
struct LeadThresholds {
    int aceTake;
    int leadToWin;
};

// A card taken in the dix exchange decides alone, whatever the stock: up to a jack it gives 20 and
// 40, above that 0 and 0. Otherwise both limits shrink with the stock: 10 cards left give 40 and
// 60, 9 give 20 and 40, 3 give 0 and 20.
LeadThresholds TopSkillThresholds() {
    const int taken = MeldSearch().DixExchangeTaken;
    if (taken != 0) return ValueOf(taken) <= kJack ? LeadThresholds{20, 40} : LeadThresholds{0, 0};
    const int stock = StockCount();
    if (stock < 4) return {0, 20};
    if (stock <= 9) return {20, 40};
    if (stock <= 11) return {40, 60};
    if (stock <= 17) return {40, 100};
    return {40, 500};
}

}  // namespace

void SetLeadStrategy(int meldableCount) {
    try {
        const GameState& g = Game();
        MeldSearchState& s = MeldSearch();
        const int playerSum = g.PlayerRoundMeldPoints + g.PlayerGameTotal;
        const int opponentSum = g.OpponentRoundMeldPoints + g.OpponentGameTotal;
        const bool human = g.WhoseTurn == kPlayerSide;
        const int own = human ? playerSum : opponentSum;
        const int other = human ? opponentSum : playerSum;
        const bool knocking = !Prefs().NoKnock;
        const int skill = s.SkillInEffect;

        // With NoKnock on nobody reads it, so it keeps what it had.
        if (knocking) s.PointsToGoal = g.PointsGoal - own;
        // The distance is worked out again here because PointsToGoal may be stale when NoKnock is
        // on. GoalInReach must be set first, since BothNearGoal is true only when it is false.
        s.GoalInReach = skill == 5 && g.PointsGoal - own < 100 && meldableCount > 0;
        s.BothNearGoal = (skill == 4 || skill == 5) && StockCount() < 10 && g.PointsGoal - own < 100 &&
                         g.PointsGoal - other < 100 && !s.GoalInReach;
        s.AceTakeThreshold = 0;
        s.LeadToWinThreshold = 0;
        if (skill == 5) {
            const LeadThresholds t = TopSkillThresholds();
            s.AceTakeThreshold = t.aceTake;
            s.LeadToWinThreshold = t.leadToWin;
            // Close to the goal, fewer meld points suffice. With 8 stock cards and 15 points to
            // go, limits of 20 and 40 both become 15; with 30 to go they stay.
            if (knocking && s.PointsToGoal <= s.AceTakeThreshold) {
                s.AceTakeThreshold = s.PointsToGoal;
                s.LeadToWinThreshold = s.PointsToGoal;
            }
        }
    } catch (...) {
        ReportCurrentError(Where("Melding:SetLeadStrategy", meldableCount));
    }
}

// Cards below a jack always pass. At 50 meld points a trump jack passes, but a trump of kTen or
// higher needs 80; in a side suit the bars are 20 and 40.
bool SensibleLead(int card, int meldPoints) {
    try {
        const int value = ValueOf(card);
        if (IsTrump(card)) {
            return !((meldPoints < 40 && value >= kJack) || (meldPoints < 80 && value >= kTen));
        }
        return !((meldPoints < 20 && value >= kJack) || (meldPoints < 40 && value >= kTen));
    } catch (...) {
        ReportCurrentError(Where("Melding:SensibleLead", card, meldPoints));
    }
    return false;
}

// Reads the per-suit tables, not the hand, so they must match it. Trumps count too, and the lowest
// suit number wins; 0 means none.
int LoneAce() {
    try {
        const MeldSearchState& s = MeldSearch();
        for (int suit = 1; suit <= 4; ++suit) {
            if (s.SuitHighValue[suit] == kAce && s.TestSuitCount[suit] == 1) return suit;
        }
    } catch (...) {
        ReportCurrentError(Where("Melding:LoneAce"));
    }
    return 0;
}

// Counts the suit as if the slot were already empty. Playing the king from ace and king gives
// true, as does playing one of two bare aces; with two aces and a king, playing the king gives
// false.
bool WouldExposeAce(int slot) {
    try {
        const MeldSearchState& s = MeldSearch();
        const int suit = SuitOf(s.TestHand[slot]);
        int aces = 0;
        int others = 0;
        for (int i = 1; i <= s.TestHandCount; ++i) {
            const int card = s.TestHand[i];
            if (i == slot || card == kEmptySlot || SuitOf(card) != suit) continue;
            if (ValueOf(card) == kAce) {
                ++aces;
            } else {
                ++others;
            }
        }
        return aces == 1 && others == 0;
    } catch (...) {
        ReportCurrentError(Where("Melding:WouldExposeAce", slot));
    }
    return false;
}

// Returns a slot, not a card: the later of two equal side-suit cards below a ten, or kEmptySlot.
// Both copies must be kept or free, so a pair with one locked copy is passed over.
int GetDuplicatePlay() {
    try {
        const MeldSearchState& s = MeldSearch();
        const int jackSuit = PinJackSuit();
        const int queenSuit = PinQueenSuit();
        const auto loose = [&](int slot) {
            return s.TestHand[slot] != kEmptySlot &&
                   (s.CardHoldState[slot] == kHoldKept || s.CardHoldState[slot] == kHoldFree);
        };
        for (int i = 1; i <= s.TestHandCount - 1; ++i) {
            const int card = s.TestHand[i];
            const int value = ValueOf(card);
            const int suit = SuitOf(card);
            // A double rovavuzi needs both copies of its jack and queen, so neither counts as a
            // spare.
            if (s.DoubleRovavuziProspect &&
                ((value == kJack && suit == jackSuit) || (value == kQueen && suit == queenSuit))) {
                continue;
            }
            if (s.RoundhouseProspect && (value == kQueen || value == kKing)) continue;
            if (!loose(i)) continue;
            for (int j = i + 1; j <= s.TestHandCount; ++j) {
                const int other = s.TestHand[j];
                if (loose(j) && ValueOf(other) == value && SuitOf(other) == suit && value < kTen &&
                    suit != Game().TrumpSuit) {
                    return j;
                }
            }
        }
    } catch (...) {
        ReportCurrentError(Where("Melding:GetDuplicatePlay"));
    }
    return kEmptySlot;
}

// The count lives outside the try, so an error midway returns what was counted so far.
int HowManyDiscardables(int holdState) {
    int count = 0;
    try {
        const MeldSearchState& s = MeldSearch();
        for (int slot = 1; slot <= s.TestHandCount; ++slot) {
            if (s.TestHand[slot] != kEmptySlot && s.CardHoldState[slot] == holdState) ++count;
        }
    } catch (...) {
        ReportCurrentError(Where("Melding:HowManyDiscardables", holdState));
    }
    return count;
}

// Hold states are ignored, so an ace locked in a meld counts as well.
bool HasTwoTopTrumps() {
    try {
        const MeldSearchState& s = MeldSearch();
        int aces = 0;
        for (int slot = 1; slot <= s.TestHandCount; ++slot) {
            const int card = s.TestHand[slot];
            if (card != kEmptySlot && IsTrump(card) && ValueOf(card) == kAce) ++aces;
        }
        return aces == 2;
    } catch (...) {
        ReportCurrentError(Where("Melding:HasTwoTopTrumps"));
    }
    return false;
}

}  // namespace rvz
