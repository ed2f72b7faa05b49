// What online play asks of the subsystems built on top of it.
//
// The online subsystem lies below the game flow and the main window, so it cannot call them by
// name. Each of them hands it an object of the matching class below at start-up
// (`OnlineNeighbours()`, app/wiring.cpp); online play calls through it. Until one is handed over
// the base class answers neutrally: every call does nothing.
#pragma once

#include <QString>

namespace rvz {

// The main window's menus.
class OnlineMenusNeighbour {
public:
    virtual ~OnlineMenusNeighbour() = default;
    // The caption of the Online menu's AutoPilot item ("&AutoPilot" or "&AutoPilot Off").
    virtual void SetAutopilotCaption(const QString& /*caption*/) {}

    // The link's life: what an online game forbids, off (false) or on again (true); the toolbar
    // against the online state.
    virtual void OnlineMenusEnable(bool /*enable*/) {}
    virtual void CheckOnlineButtons() {}

    // The online commands: the preferences window opened on a page (15 the Online page).
    virtual void OpenPreferencesPage(int /*page*/) {}
};

// The automatic modes.
class OnlineAutoModeNeighbour {
public:
    virtual ~OnlineAutoModeNeighbour() = default;
    // Switches the rule, dealing and scoring options off in memory for the standard game.
    virtual void ClearOptions() {}
};

// The game flow and the Game menu, as the first online deal needs them.
class OnlineGameNeighbour {
public:
    virtual ~OnlineGameNeighbour() = default;
    // Builds the next round's pack (the first online deal's: drawn on the host, taken from the
    // host's seed on the guest); no when no pack was built.
    virtual bool Shuffle() { return false; }
    // Starts a game from its first round; with replay the pack just shuffled is dealt.
    virtual void InitiateRedeal(bool /*replay*/) {}
    // The Game menu brought up to date with the session's counters.
    virtual void CheckGameMenu() {}
};

// The neutral one, also where a set is made without it.
inline OnlineGameNeighbour* NeutralOnlineGame() {
    static OnlineGameNeighbour neutral;
    return &neutral;
}

struct OnlineNeighbourSet {
    OnlineMenusNeighbour* menus;
    OnlineAutoModeNeighbour* autoModes;
    OnlineGameNeighbour* game = NeutralOnlineGame();
};

// Never null: the neutral neighbours until others are handed over.
OnlineNeighbourSet& OnlineNeighbours();
// Back to the neutral neighbours (tests).
void ResetOnlineNeighbours();

}  // namespace rvz
