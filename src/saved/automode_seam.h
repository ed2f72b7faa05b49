// Seam: the automatic modes, the tutorial and the stored game state, as the application core
// and the game flow see them, until the autoplay and saved-game subsystem is built. The flags are
// plain values a test sets; the calls are recorded. The game flow reaches the one instance through
// AutoModes(); start-up hands the same instance to the core.
#pragma once

#include "core/neighbours.h"
#include "core/seam_record.h"
#include "model/score_records.h"
#include "model/state.h"
#include "online/link_seam.h"
#include "prefs/state.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace rvz {

// DescribeScenarioTrack's mode that narrates the track so far.
inline constexpr int kNarrateTrack = 4;

// What an undo snapshot of the seam holds: the whole game state and the scores.
struct GameSnapshot {
    GameState game;
    ScoreState scores;
};

class AutoModeSeam final : public AutoModeNeighbour {
public:
    // The undo snapshots kept in memory: the player's turn base and stack of single actions (30 at
    // most), and the opponent's one.
    static constexpr int kUndoDepth = 30;
    std::optional<GameSnapshot> turnBase;
    std::vector<GameSnapshot> undoStack;
    std::optional<GameSnapshot> opponentSnapshot;
    bool autoActive = false;
    bool autoFullSpeed = false;
    bool autoNoPause = false;
    bool autoPlayMode = false;
    // AutoPlay plays the human's hand in an online game.
    bool autoPilotOn = false;
    bool autoSessionOn = false;
    // The opponent's moves run without pauses (from the preference QuickDisplay; the automatic
    // modes clear it for their run).
    bool quickDisplayActive = false;
    // Automatic play runs quietly (the players window's "Quietly").
    bool autoDisplayQuiet = false;
    bool tutorialMode = false;
    int tutorialNarration = 0;
    bool tutorialSkipping = false;
    bool briefOverviewShown = false;
    // The turn whose turn file was written last in this round, and the one before; -99 none.
    int turnFileNumber = -99;
    int lastTurnFileNumber = -99;
    // What reading stored game state answers: the player's saved game (1; 4 nothing to resume)
    // and the turn file of turn returnTurnNumber (5); 0 read.
    int readBackupResult = 4;
    int returnTurnNumber = 0;
    // Auto-step: it stops after each step; the state of its first step button (2 paused).
    bool autoStepPaused = false;
    int autoStepState = 0;
    // An automatic mode presses the start button itself.
    bool autoStartPress = false;
    // The tutorial's track of events, records 1..scenarioTrackCount (25 at most).
    ActionList scenarioTrack{};
    int scenarioTrackCount = 0;
    QStringList calls;

    bool AutoActive() const override { return autoActive; }
    bool AutoFullSpeed() const override { return autoFullSpeed; }
    bool AutoNoPause() const override { return autoNoPause; }
    bool AutoPlayMode() const override { return autoPlayMode; }
    bool AutoSessionOn() const override { return autoSessionOn; }
    bool TutorialMode() const override { return tutorialMode; }
    int TutorialNarration() const override { return tutorialNarration; }
    bool TutorialSkipping() const override { return tutorialSkipping; }
    void SetTutorialSkipping(bool on) override { tutorialSkipping = on; }
    void WriteBackup(int kind) override { calls << QStringLiteral("WriteBackup(%1)").arg(kind); }
    void AddTurnFilesToDiag() override { calls << QStringLiteral("AddTurnFilesToDiag"); }
    void SizeUndoStack(int top) override { calls << SeamCall("SizeUndoStack", top); }
    int ReadBackup(int kind) override {
        calls << SeamCall("ReadBackup", kind);
        return readBackupResult;
    }

    // An AutoPlay or tutorial session is being finished: the game flow stops where it stands.
    bool SessionFinishing() const { return (autoPlayMode || tutorialMode) && autoActive && !autoSessionOn; }
    // Appends an event to the tutorial's track (the event in element 0, the side in element 14);
    // the caller may fill further elements of the record just added. A full track takes nothing.
    void AddScenarioTrack(int side, int event) {
        calls << SeamCall("AddScenarioTrack", side, event);
        if (scenarioTrackCount >= kMaxActionRecords) return;
        ActionRecord& record = scenarioTrack[++scenarioTrackCount];
        record.Fill(0);
        record[kRecType] = event;
        record[kRecSide] = side;
    }
    // Tells the round's events so far in the tutorial.
    void DescribeScenarioTrack(int mode) { calls << SeamCall("DescribeScenarioTrack", mode); }
    // Ends one auto-step step; waits for the next step to be asked for.
    void StepEnd() { calls << SeamCall("StepEnd"); }
    void WaitForStepStart() { calls << SeamCall("WaitForStepStart"); }
    // Starts (true) the automatic mode that autoPlayMode and tutorialMode choose.
    void EnactAutoPlay(bool start) { calls << SeamCall("EnactAutoPlay", start); }
    // Shows the tutorial's overview of the rules once.
    void ShowBriefOverview() {
        calls << SeamCall("ShowBriefOverview");
        briefOverviewShown = true;
    }
    // Turn files are written: no automatic mode, no online game, turn saving not switched off.
    bool SavingTurns() const override { return !autoActive && !GameLink().onlineGame && !Prefs().NoTurnSave; }
    // Deletes the player's turn files except those of the current game and round.
    void CleanupTurnBackups() { calls << SeamCall("CleanupTurnBackups"); }
    // The undo snapshots. The player's side (10): 1 saves the turn's base and empties the stack,
    // 2 pushes a snapshot (refused at the full depth), 3 restores the base and empties the stack,
    // 4 restores the top snapshot and drops it. The opponent's side: 1 saves, any other restores.
    void BackupGameStatus(int side, int action) {
        calls << SeamCall("BackupGameStatus", side, action);
        const auto take = [] { return GameSnapshot{Game(), Scores()}; };
        const auto restore = [](const GameSnapshot& snapshot) {
            Game() = snapshot.game;
            Scores() = snapshot.scores;
        };
        if (side != kPlayerSide) {
            if (action == 1) {
                opponentSnapshot = take();
            } else if (opponentSnapshot) {
                restore(*opponentSnapshot);
            }
            return;
        }
        switch (action) {
            case 1:
                turnBase = take();
                undoStack.clear();
                break;
            case 2:
                if (static_cast<int>(undoStack.size()) < kUndoDepth) undoStack.push_back(take());
                break;
            case 3:
                if (turnBase) restore(*turnBase);
                undoStack.clear();
                break;
            case 4:
                if (!undoStack.empty()) {
                    restore(undoStack.back());
                    undoStack.pop_back();
                }
                break;
            default: break;
        }
    }
    // The number of single actions that can be undone.
    int UndoDepth() const { return static_cast<int>(undoStack.size()); }
};

// The instance the game flow uses.
inline AutoModeSeam& AutoModes() {
    static AutoModeSeam seam;
    return seam;
}

}  // namespace rvz
