/*
 * Holds the one shared set the saved games call through, filled on first use with do-nothing
 * objects.
 */
#include "saved/neighbours.h"

namespace rvz {

namespace {

SavedNeighbourSet Neutral() {
    static SavedScoringNeighbour scoring;
    static SavedGameFlowNeighbour gameFlow;
    static SavedRulesNeighbour rules;
    static SavedMainWindowNeighbour mainWindow;
    return {&scoring, &gameFlow, &rules, &mainWindow};
}

}  // namespace

SavedNeighbourSet& SavedNeighbours() {
    static SavedNeighbourSet set = Neutral();
    return set;
}

// Overwrites the set in place, so references already held see the change.
void ResetSavedNeighbours() { SavedNeighbours() = Neutral(); }

}  // namespace rvz
