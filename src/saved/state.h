// The state of the saved games that only they read: the player's undo stack, the turn a return
// reads back, and what the return window offers. One instance for the
// whole run, reached through Saved(). (What other layers read, the turn-file numbers and the undo
// depth, is in AutoState(), model/auto_state.h.)
#pragma once

#include "model/score_records.h"
#include "model/state.h"

#include <vector>

namespace rvz {

// The player's undo stack grows by this many slots at a time.
inline constexpr int kUndoStackGrowth = 5;

// One side's part of the game: its cards, melds and points.
struct SideSnapshot {
    int RoundScore = 0;
    CardSlots Cards{};
    int CardCount = 0;
    int MeldedCount = 0;
    int RoundMeldPoints = 0;
    MeldGroupTable MeldStart{};
    MeldGroupTable MeldType{};
    CardSlots MeldUse{};
    int MayMeld = 0;
};

// The game as a turn found it: every value of the saved game's record that play changes within a
// round (both sides, the pack's turned-up place, the stock, the cards played, the tricks, the
// scoring events, the turn), and the player's turn's own values beside them.
struct UndoSnapshot {
    SideSnapshot Player;
    SideSnapshot Opponent;
    // Deck(DeckSize), the turned-up trump card's slot, which the dix exchange changes.
    int LastPackCard = 0;
    int StockPointer = 0;
    // The cards played since are simply forgotten.
    int PlayedCount = 0;
    int PlayerTricks = 0;
    int OpponentTricks = 0;
    VbArray<int, 0, 30> TrickWinners{};
    int ScoreEntryCount = 0;
    VbArray<ScoreEntry, 1, kMaxScoreEntries> ScoreEntries{};
    // The turn: its counter (the status bar's trick), the play status, the phase, who leads the
    // trick, whose turn it is, the last trick's winner.
    int TurnCounter = 0;
    int PlayStatus = 0;
    int PlayPhase = 0;
    int TrickLeader = 0;
    int WhoseTurn = 0;
    int LastTrickWinner = 0;
    // The player's turn: the group of the incomplete meld, a meld laid this turn, the selected
    // meld count, the queued actions, the computer player's plan count and the draw.
    int MeldGroupCount = 0;
    bool MeldedThisTurn = false;
    int SelectedMeldCount = 0;
    int ActionCount = 0;
    int ScenarioCount = 0;
    int DrawStage = 0;
};

// RestartFormMode: a return to an earlier turn of the round, a restart of an earlier round.
inline constexpr int kReturnToTurn = 1;
inline constexpr int kRestartRound = 2;

struct SavedState {
    // Slots 0..5 from the start; grown as the depth needs, never shrunk.
    std::vector<UndoSnapshot> UndoStack = std::vector<UndoSnapshot>(kUndoStackGrowth + 1);
    // The turn a turn file is read for (ReadBackup kind 5), set by whoever asks for the return.
    int ReturnTurnNumber = 0;
    // What the Restart window offers (kReturnToTurn, kRestartRound), set before it is shown.
    int RestartFormMode = kReturnToTurn;
};

SavedState& Saved();
// A fresh state (tests, and nothing else: the state lives for the whole run).
void ResetSaved();

}  // namespace rvz
