// The fixture of the core tests: a temporary root with the work and scoreboard folders, a fresh
// core state, and the seams of the neighbouring subsystems installed so each test sets the flags
// it needs and reads the calls the core made.
#pragma once

#include "audio/sound_seam.h"
#include "core/error_report.h"
#include "core/state.h"
#include "display/table/table_seam.h"
#include "game/gameflow_seam.h"
#include "online/link_seam.h"
#include "prefs/prefs_seam.h"
#include "saved/automode_seam.h"
#include "support/temp_root.h"
#include "ui/mainwindow_seam.h"

namespace rvz::testing {

class CoreTest : public TempRootTest {
protected:
    void SetUp() override;
    void TearDown() override;

    AutoModeSeam autoModes;
    GameFlowSeam gameFlow;
    TableSeam table;
    MainWindowSeam mainWindow;
    SoundSeam sound;
    LinkSeam link;
    PrefsSeam prefs;
};

}  // namespace rvz::testing
