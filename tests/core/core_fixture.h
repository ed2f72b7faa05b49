// The fixture of the core tests: a temporary root with the work and scoreboard folders, a fresh
// core state, and the seams of the neighbouring subsystems installed so each test sets the flags
// it needs and reads the calls the core made.
#pragma once

#include "core/error_report.h"
#include "support/call_record.h"
#include "core/state.h"
#include "prefs/state.h"
#include "support/game_flow_double.h"
#include "support/link_stand_in.h"
#include "support/prefs_double.h"
#include "support/sound_recorder.h"
#include "support/temp_root.h"
#include "table_stand_in.h"
#include "support/main_window_double.h"

#include <functional>

namespace rvz::testing {

// The automatic modes and the saved games as the core sees them: flags a test sets, the stored
// game's answer it chooses, the calls recorded.
class AutoModesStandIn final : public AutoModeNeighbour {
public:
    bool autoActive = false;
    bool autoFullSpeed = false;
    bool autoNoPause = false;
    bool autoPlayMode = false;
    bool autoSessionOn = false;
    bool tutorialMode = false;
    int tutorialNarration = 0;
    bool tutorialSkipping = false;
    // What reading the player's saved game answers (4: nothing to resume).
    int readBackupResult = 4;
    QStringList calls;
    // Lets a test see when the saved game is written.
    std::function<void()> onWriteBackup;

    bool AutoActive() const override { return autoActive; }
    bool AutoFullSpeed() const override { return autoFullSpeed; }
    bool AutoNoPause() const override { return autoNoPause; }
    bool AutoPlayMode() const override { return autoPlayMode; }
    bool AutoSessionOn() const override { return autoSessionOn; }
    bool TutorialMode() const override { return tutorialMode; }
    int TutorialNarration() const override { return tutorialNarration; }
    bool TutorialSkipping() const override { return tutorialSkipping; }
    void SetTutorialSkipping(bool on) override { tutorialSkipping = on; }
    void WriteBackup(int kind) override {
        calls << CallText("WriteBackup", kind);
        if (onWriteBackup) onWriteBackup();
    }
    void AddTurnFilesToDiag() override { calls << CallText("AddTurnFilesToDiag"); }
    void SizeUndoStack(int top) override { calls << CallText("SizeUndoStack", top); }
    int ReadBackup(int kind) override {
        calls << CallText("ReadBackup", kind);
        return readBackupResult;
    }
    bool SavingTurns() const override { return !autoActive && !Neighbours().online->OnlineGame() && !Prefs().NoTurnSave; }
    // As the program's: AutoStep's or the tutorial's game given back, the mode's flags cleared.
    void PlayersGameBack() override {
        calls << CallText("PlayersGameBack");
        if (!autoActive || autoPlayMode) return;
        autoActive = false;
        autoSessionOn = false;
        tutorialMode = false;
    }
};

class CoreTest : public TempRootTest {
protected:
    void SetUp() override;
    void TearDown() override;

    AutoModesStandIn autoModes;
    GameFlowDouble gameFlow;
    TableStandIn table;
    MainWindowDouble mainWindow;
    SoundRecorder sound;
    LinkStandIn link;
    PrefsDouble prefs;
};

}  // namespace rvz::testing
