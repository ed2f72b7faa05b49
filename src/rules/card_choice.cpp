#include "rules/card_choice.h"

#include "core/error.h"
#include "model/cards.h"
#include "model/deck.h"
#include "model/state.h"
#include "prefs/state.h"
#include "rules/meld_table.h"
#include "rules/play_helpers.h"
#include "rules/playout_choice.h"
#include "rules/recognisers.h"
#include "rules/search_state.h"
#include "rules/stock_choice.h"
#include "rules/test_hand.h"

namespace rvz {

namespace {

StockPhaseRun StockRun(int mode) {
    StockPhaseRun run;
    run.card = Phase1SelectPlayCard(mode);
    const MeldSearchState& s = MeldSearch();
    run.intent = s.PlayIntent;
    const int slot = GetTestSeq(run.card);
    if (slot > 0) {
        run.holdState = s.CardHoldState[slot];
        run.keepValue = s.CardKeepValue[slot];
    }
    return run;
}


bool IsHighTrump(int card) { return IsTrump(card) && ValueOf(card) >= kTen; }

// A following card that does not beat the led card gives the trick away; one that beats it takes
// the trick whatever the choice meant. The dix played for the goal keeps its reason.
void CorrectFollowIntent(int chosen) {
    const GameState& g = Game();
    MeldSearchState& s = MeldSearch();
    if (g.PlayedCount % 2 == 0) return;
    const int led = g.PlayedCards[g.PlayedCount];
    const bool beats = BetterCard(chosen, led, 1);
    if ((s.PlayIntent == kIntentTake || s.PlayIntent == kIntentLeadToWin) && !beats) {
        s.PlayIntent = kIntentGiveAway;
    } else if (beats && s.PlayIntent == kIntentGiveAway) {
        s.PlayIntent = kIntentTake;
    }
}

// One of the two answers of a trial pass: melds found by calling a recogniser twice (the second
// call only after the first found one).
int FindTwice(const auto& recogniser) {
    if (!recogniser()) return 0;
    return recogniser() ? 2 : 1;
}

// The points the side to move still needs to reach the goal; 0 when neither side is to move.
int PointsStillNeeded() {
    const GameState& g = Game();
    if (g.WhoseTurn == kPlayerSide) return g.PointsGoal - g.PlayerGameTotal - g.PlayerRoundScore;
    if (g.WhoseTurn == kOpponentSide) return g.PointsGoal - g.OpponentGameTotal - g.OpponentRoundScore;
    return 0;
}

void LoadSide(int side) {
    if (side == kPlayerSide) {
        SetTestPlayer();
    } else {
        SetTestOpponent();
    }
}

}  // namespace

int ReconcileStockRuns(const StockPhaseRun& first, const StockPhaseRun& second) {
    const int c1 = first.card;
    const int c2 = second.card;
    if (c1 == c2) return c1;
    if (first.intent == kIntentTake && second.intent == kIntentGiveAway) return c1;
    if (first.intent == kIntentGiveAway && second.intent == kIntentTake) return c2;
    // The last trick before the stock runs out: a high trump led to win it is worth the lead.
    if (StockCount() == 2 && second.intent == kIntentLeadToWin) {
        if (IsHighTrump(c2)) return c2;
        if (IsHighTrump(c1)) return c1;
    }
    const int h1 = first.holdState;
    const int h2 = second.holdState;
    if ((h1 == kHoldLocked || h1 == kHoldKept) && h2 == kHoldFree) return c2;
    if (h1 == kHoldLocked && h2 == kHoldKept) return c2;
    if (h1 == h2) {
        if (first.keepValue > second.keepValue) return c2;
        if (first.keepValue < second.keepValue) return c1;
        if (IsTrump(c1) && !IsTrump(c2)) return c2;
        if (!IsTrump(c1) && !IsTrump(c2) && ValueOf(c2) < ValueOf(c1)) return c2;
        return c1;
    }
    return c1;
}

int SelectPlayCard() {
    int chosen = 0;
    try {
        MeldSearchState& s = MeldSearch();
        if (Game().PlayPhase == 1) {
            const StockPhaseRun first = StockRun(1);
            chosen = first.card;
            if (s.SkillInEffect == 5) {
                // The second run's effects (intent, plan, hold states) stand whichever card is
                // played.
                const StockPhaseRun second = StockRun(2);
                chosen = ReconcileStockRuns(first, second);
            }
        } else {
            chosen = Phase2SelectPlayCard();
        }
        if (s.PlayIntent != kIntentDixForGoal) CorrectFollowIntent(chosen);
    } catch (...) {
        ReportCurrentError(Where("Melding:SelectPlayCard"));
    }
    return chosen;
}

void Phase1PrepareStrategy(int side) {
    try {
        MeldSearchState& s = MeldSearch();
        if (s.StatusMeldSearch) {
            s.RoundhouseProspect = false;
            s.DoubleRovavuziProspect = false;
            s.MarriageHeldForFlush = false;
            return;
        }
        const bool preparing = Game().PlayPhase == 1 && s.SkillInEffect >= 3;
        if (preparing && Prefs().DoubleRovavuzi) {
            LoadSide(side);
            s.BlockerValue = SetBlocker();
            ResetTestMeldCheck();
            ResetTestNoRecheck();
            s.FlushUsable = CheckUsableFlush() ? -1 : 0;
            s.DoubleRovavuziProspect = FoundDoubleRovavuzi(kProspectPass);
        } else {
            s.DoubleRovavuziProspect = false;
        }
        if (preparing && !s.NearGameEnd && Prefs().Roundhouse) {
            LoadSide(side);
            s.BlockerValue = SetBlocker();
            ResetTestMeldCheck();
            ResetTestNoRecheck();
            s.RoundhouseProspect = FoundRoundhouse(kProspectPass);
        } else {
            s.RoundhouseProspect = false;
        }
        s.MarriageHeldForFlush = false;
    } catch (...) {
        ReportCurrentError(Where("Melding:Phase1PrepareStrategy", side));
    }
}

int SetBlocker() {
    try {
        MeldSearchState& s = MeldSearch();
        if (s.StatusMeldSearch) return 0;
        bool trumpAce = false;
        for (int slot = 1; slot <= s.TestHandCount; ++slot) {
            const int card = s.TestHand[slot];
            if (card != kEmptySlot && IsTrump(card) && ValueOf(card) == kAce) trumpAce = true;
        }
        const int stock = StockCount();
        if (stock <= 2 || s.SkillInEffect < 3 || (stock < 12 && !trumpAce)) return 0;

        // The trial: the melds found with the fours of a kind laid first (A) against those found
        // with the rovavuzis and marriages first (B). While BlockerTest is set a card that already
        // serves any meld does not count.
        s.BlockerTest = true;
        ResetTestMeldCheck();
        ResetTestNoRecheck();
        int value = 0;
        int a = 0;
        for (int v = kJack; v <= kKing; ++v) {
            const int found = FindTwice([v] { return FoundSet(v, kAnyMeld); });
            if (found > 0) value = v;
            a += found;
        }
        a += FindTwice([] { return FoundRovavuzi(kAnyMeld); });
        for (int suit = 1; suit <= 4; ++suit) a += FindTwice([suit] { return FoundMarriage(suit, 0, kAnyMeld); });

        ResetTestMeldCheck();
        ResetTestNoRecheck();
        int b = FindTwice([] { return FoundRovavuzi(kAnyMeld); });
        for (int suit = 1; suit <= 4; ++suit) b += FindTwice([suit] { return FoundMarriage(suit, 0, kAnyMeld); });
        for (int v = kKing; v >= kJack; --v) b += FindTwice([v] { return FoundSet(v, kAnyMeld); });

        // A four of a kind that wins the game is never a blocker.
        int result = a < b && value > 0 ? value : 0;
        if (value > 0 && MeldPointScore(kFourJacks + value - kJack) >= PointsStillNeeded()) result = 0;
        s.BlockerTest = false;
        return result;
    } catch (...) {
        ReportCurrentError(Where("Melding:SetBlocker"));
    }
    return 0;
}

}  // namespace rvz
