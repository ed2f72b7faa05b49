/*
 * Supplies the do-nothing defaults the display starts with, held in one shared set of pointers
 * that subsystems overwrite through the reference.
 */
#include "display/neighbours.h"

#include "model/link_state.h"
#include "prefs/state.h"

namespace rvz {

// At most one offset is nonzero: a shown toolbar 30 high gives top 30, left 0.
int DisplayMainWindowNeighbour::ToolBarTopOffset() const { return ToolbarVisible() && !Prefs().LeftToolbar ? ToolbarHeight() : 0; }

int DisplayMainWindowNeighbour::ToolBarLeftOffset() const { return ToolbarVisible() && Prefs().LeftToolbar ? ToolbarWidth() : 0; }

void DisplayOnlineNeighbour::StartHostWaitingTimer() {
    GameLinkState& link = LinkState();
    link.HostWaitingTimerTag = 1;
    link.HostWaitingTimerEnabled = true;
}

namespace {

// Static objects keep the returned pointers valid after the call.
DisplayNeighbourSet Neutral() {
    static PrefsDialogNeighbour prefsDialog;
    static DisplayAutoModeNeighbour autoModes;
    static DisplayGameNeighbour game;
    static DisplayRulesNeighbour rules;
    static DisplaySavedNeighbour saved;
    static DisplayMainWindowNeighbour mainWindow;
    static DisplayOnlineNeighbour online;
    return {&prefsDialog, &autoModes, &game, &rules, &saved, &mainWindow, &online};
}

}  // namespace

DisplayNeighbourSet& DisplayNeighbours() {
    static DisplayNeighbourSet set = Neutral();
    return set;
}

// Overwrites the set in place, so references already held see the change; replaced objects are not
// deleted.
void ResetDisplayNeighbours() { DisplayNeighbours() = Neutral(); }

}  // namespace rvz
