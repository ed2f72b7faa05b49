#include "display/neighbours.h"

namespace rvz {

namespace {

DisplayNeighbourSet Neutral() {
    static PrefsDialogNeighbour prefsDialog;
    static DisplayAutoModeNeighbour autoModes;
    static DisplayGameNeighbour game;
    static DisplayRulesNeighbour rules;
    static DisplaySavedNeighbour saved;
    static DisplayMainWindowNeighbour mainWindow;
    return {&prefsDialog, &autoModes, &game, &rules, &saved, &mainWindow};
}

}  // namespace

DisplayNeighbourSet& DisplayNeighbours() {
    static DisplayNeighbourSet set = Neutral();
    return set;
}

void ResetDisplayNeighbours() { DisplayNeighbours() = Neutral(); }

}  // namespace rvz
