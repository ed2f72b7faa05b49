/*
 * Moves a plan of melds between three lists of the shared search state and logs the melds given
 * up. The working plan is saved to the held copy, and from there it goes back to the working plan
 * or on to the final one, so a save has to come before either. Both ways back also overwrite the
 * one shared count. Melds given up are stored one by one and later turned into per-slot marks that
 * tell a search they were tried.
 */
#include "rules/scenario.h"

#include "core/error.h"
#include "rules/meld_table.h"
#include "rules/search_state.h"
#include "rules/test_hand.h"

namespace rvz {

int PointsInScen() {
    try {
        const MeldSearchState& s = MeldSearch();
        int points = 0;
        // Record 1 is the start entry, so a count of 3 adds records 2 and 3, and a count of 0 or 1
        // gives 0.
        for (int r = 2; r <= s.ScenarioCount; ++r) points += s.Scenario[r][kRecPoints];
        return points;
    } catch (...) {
        ReportCurrentError(Where("Melding:PointsInScen"));
    }
    return 0;
}

void HoldPlayerScenario() {
    try {
        MeldSearchState& s = MeldSearch();
        for (int r = 1; r <= s.ScenarioCount; ++r) CopyHeldFields(s.Scenario[r], s.HeldPlayerScenario[r]);
        // Records beyond this count may remain from an earlier, longer plan; the copy back stops
        // at the count and never reads them.
        s.HeldPlayerScenario[0][kRecCardCount] = s.ScenarioCount;
    } catch (...) {
        ReportCurrentError(Where("Melding:HoldPlayerScenario"));
    }
}

namespace {

// The kept plan copied into a plan (every record with all its cards); ScenarioCount becomes its
// count.
void CopyHeldPlan(ActionList& to) {
    MeldSearchState& s = MeldSearch();
    // Set before the loop, which uses it as its bound.
    s.ScenarioCount = s.HeldPlayerScenario[0][kRecCardCount];
    for (int r = 1; r <= s.ScenarioCount; ++r) CopyHeldFields(s.HeldPlayerScenario[r], to[r]);
}

}  // namespace

void SetFinalScenario() {
    try {
        CopyHeldPlan(MeldSearch().FinalScenario);
    } catch (...) {
        ReportCurrentError(Where("Melding:SetFinalScenario"));
    }
}

void RecoverPlayerScenario() {
    try {
        CopyHeldPlan(MeldSearch().Scenario);
    } catch (...) {
        ReportCurrentError(Where("Melding:RecoverPlayerScenario"));
    }
}

void UpdateSkipScenario() {
    try {
        MeldSearchState& s = MeldSearch();
        const ActionRecord& first = s.Scenario[2];
        ActionRecord& skip = s.SkipScenario[s.ScenarioSkipCount];
        for (int f = 0; f <= 2; ++f) skip[f] = first[f];
        // Copies every card field, not just the used ones, so no card of a meld stored here
        // earlier survives.
        for (int i = 1; i <= kMaxMeldCards; ++i) RecordCard(skip, i) = RecordCard(first, i);
    } catch (...) {
        ReportCurrentError(Where("Melding:UpdateSkipScenario"));
    }
}

void SetScenarioSkips(int n) {
    try {
        MeldSearchState& s = MeldSearch();
        for (int k = 1; k <= n; ++k) {
            const ActionRecord& skip = s.SkipScenario[k];
            const int classBit = MeldUsedFlag(skip[kRecType]);
            for (int c = 1; c <= skip[kRecCardCount]; ++c) {
                // A card that has left the test hand gives slot 0, which no search reads.
                const int slot = GetTestSeq(RecordCard(skip, c));
                // Or-ing the bit in keeps marks the slot already has for other meld classes.
                s.CardCheckedMask[slot] |= classBit;
            }
        }
    } catch (...) {
        ReportCurrentError(Where("Melding:SetScenarioSkips", n));
    }
}

}  // namespace rvz
