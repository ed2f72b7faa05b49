// Seam: the automatic modes, the tutorial and the stored game state, as the application core
// and the game flow see them, until the autoplay and saved-game subsystem is built. The flags are
// plain values a test sets; the calls are recorded. The game flow reaches the one instance through
// AutoModes(); start-up hands the same instance to the core.
#pragma once

#include "core/neighbours.h"
#include "core/seam_record.h"
#include "online/link_seam.h"
#include "prefs/state.h"

#include <QStringList>

namespace rvz {

class AutoModeSeam final : public AutoModeNeighbour {
public:
    bool autoActive = false;
    bool autoFullSpeed = false;
    bool autoNoPause = false;
    bool autoPlayMode = false;
    bool autoSessionOn = false;
    bool tutorialMode = false;
    int tutorialNarration = 0;
    bool tutorialSkipping = false;
    bool briefOverviewShown = false;
    // The turn whose turn file was written last in this round, and the one before; -99 none.
    int turnFileNumber = -99;
    int lastTurnFileNumber = -99;
    // What reading the player's saved game answers (4: nothing to resume).
    int readBackupResult = 4;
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
    // Appends an event to the tutorial's track.
    void AddScenarioTrack(int side, int event) { calls << SeamCall("AddScenarioTrack", side, event); }
    // Tells the round's events so far in the tutorial.
    void DescribeScenarioTrack(int mode) { calls << SeamCall("DescribeScenarioTrack", mode); }
    // Shows the tutorial's overview of the rules once.
    void ShowBriefOverview() {
        calls << SeamCall("ShowBriefOverview");
        briefOverviewShown = true;
    }
    // Turn files are written: no automatic mode, no online game, turn saving not switched off.
    bool SavingTurns() const override { return !autoActive && !GameLink().onlineGame && !Prefs().NoTurnSave; }
    // Deletes the player's turn files except those of the current game and round.
    void CleanupTurnBackups() { calls << SeamCall("CleanupTurnBackups"); }
};

// The instance the game flow uses.
inline AutoModeSeam& AutoModes() {
    static AutoModeSeam seam;
    return seam;
}

}  // namespace rvz
