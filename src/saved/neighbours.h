// What the saved games ask of the subsystems built on top of them: the score sheet redrawn after a
// restore, the game flow's undo of the player's turn and its restart of a round, the computer
// player's plan count kept in an undo snapshot, and the main window's "Undo &Last Action" item.
//
// Those subsystems store and restore the game through the saved games, so these cannot call them
// by name. Each hands an object of the matching class below over at start-up (`SavedNeighbours()`,
// app/wiring.cpp); the saved games call through it. Until one is handed over the base class
// answers neutrally: every number 0, every call does nothing.
#pragma once

namespace rvz {

// Scoring and players.
class SavedScoringNeighbour {
public:
    virtual ~SavedScoringNeighbour() = default;
    virtual void RedrawScoresheet() {}
};

// The game flow.
class SavedGameFlowNeighbour {
public:
    virtual ~SavedGameFlowNeighbour() = default;
    // Takes the player's actions back: 0 the whole turn, n the last action.
    virtual void UndoPlayer(int /*n*/) {}
    // Deals the round in play again from its pack.
    virtual void DoRoundRestart() {}
};

// The computer player: the number of records of its plan, which an undo snapshot keeps.
class SavedRulesNeighbour {
public:
    virtual ~SavedRulesNeighbour() = default;
    virtual int ScenarioCount() const { return 0; }
    virtual void SetScenarioCount(int) {}
};

// The main window.
class SavedMainWindowNeighbour {
public:
    virtual ~SavedMainWindowNeighbour() = default;
    // Enables or disables the menu item "Undo &Last Action".
    virtual void EnableUndoAction(bool) {}
};

struct SavedNeighbourSet {
    SavedScoringNeighbour* scoring;
    SavedGameFlowNeighbour* gameFlow;
    SavedRulesNeighbour* rules;
    SavedMainWindowNeighbour* mainWindow;
};

// Never null: the neutral neighbours until others are handed over.
SavedNeighbourSet& SavedNeighbours();
// Back to the neutral neighbours (tests).
void ResetSavedNeighbours();

}  // namespace rvz
