// The entry of the computer's card choice and the preparation before it. The computer's turn and
// the hint load the side to move into the test hand, set SkillInEffect, prepare the strategy
// (Phase1PrepareStrategy in the stock phase, SetBlocker into BlockerValue), plan the melds on a
// meld turn and then ask SelectPlayCard for the card. The choice leaves PlayIntent,
// SkippedMeldType, ScenarioSkipCount and DixSearchBlocked for the hint's texts and the planning
// that follows.
#pragma once

namespace rvz {

// The card the analysed side plays next; sets PlayIntent. In the stock phase the top skill asks
// the stock-phase choice twice, scanning the hand from either end, and reconciles the answers.
int SelectPlayCard();

// One run of the stock-phase choice as the reconciliation weighs it: the card, the PlayIntent it
// left, and the hold state and keep value of the first test-hand slot holding the card (0 and 0
// when none does).
struct StockPhaseRun {
    int card = 0;
    int intent = 0;
    int holdState = 0;
    int keepValue = 0;
};
// The card of the two runs that the top skill plays.
int ReconcileStockRuns(const StockPhaseRun& first, const StockPhaseRun& second);

// Judges, at skill 3 and above in the stock phase, whether holding out for a double rovavuzi or a
// roundhouse is worthwhile and whether the trump flush is free (FlushUsable), for the side
// `side` (10 the human, any other value the computer). Clears MarriageHeldForFlush.
void Phase1PrepareStrategy(int side);

// The value (4 jack, 5 queen, 6 king) of a four of a kind that costs the side melds when it is
// laid before its rovavuzis and marriages, 0 none. Its trial searches leave their melds in the
// plan and their cards locked: the caller reloads or resets the test hand before its next search.
int SetBlocker();

}  // namespace rvz
