// What scoring asks of the subsystems built on top of it: the game flow and the main window's
// menus.
//
// Those subsystems record rounds and games and open the scoring windows, so scoring cannot call
// them by name. Each hands scoring an object of the matching class below at start-up
// (`ScoringNeighbours()`); scoring calls through it. Until one is handed over the base class
// answers neutrally: every call does nothing.
#pragma once

namespace rvz {

// The game flow (game subsystem).
class ScoringGameNeighbour {
public:
    virtual ~ScoringGameNeighbour() = default;
    // The end of the session (999: at once, without questions); the caller ends the process when
    // the program has finished.
    virtual void EndSession(int) {}
    // Deals a fresh round; plays a finished game again from its recorded seed, every round of it.
    virtual void StartRound(bool) {}
    virtual void ReplicateGame(double) {}
    // The play status and the status bar's message field.
    virtual void SetPlayStatus(int) {}
    virtual void ShowStatusDisplay(int) {}
};

// The main window's menus and toolbar (ui subsystem).
class ScoringMenusNeighbour {
public:
    virtual ~ScoringMenusNeighbour() = default;
    // Brings the Game menu's items up to date with the game number.
    virtual void CheckGameMenu() {}
    // The room the toolbar takes at the top of the window, in pixels.
    virtual int ToolBarTopOffset() const { return 0; }
    // The start screen stays on top of other windows (off while the player window asks at
    // start-up, so that it can come in front).
    virtual void SetIntroTopmost(bool) {}
};

struct ScoringNeighbourSet {
    ScoringGameNeighbour* game;
    ScoringMenusNeighbour* menus;
};

// Never null: the neutral neighbours until others are handed over.
ScoringNeighbourSet& ScoringNeighbours();
// Back to the neutral neighbours (tests).
void ResetScoringNeighbours();

}  // namespace rvz
