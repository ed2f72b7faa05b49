/*
 * Keeps one process-wide set of pointers to the subsystems, filled with do-nothing objects on
 * first use.
 */
#include "prefs/neighbours.h"

namespace rvz {

namespace {

// The objects are static, so the pointers stay valid after the return and each reset restores the
// same ones.
PrefsNeighbourSet Neutral() {
    static PlayStateNeighbour playState;
    static CardDisplayNeighbour cardDisplay;
    static TableLayoutNeighbour tableLayout;
    static MainWindowPrefsNeighbour mainWindow;
    static PrefsWindowNeighbour prefsWindow;
    static SoundPrefsNeighbour sound;
    static OnlinePrefsNeighbour online;
    return {&playState, &cardDisplay, &tableLayout, &mainWindow, &prefsWindow, &sound, &online};
}

}  // namespace

PrefsNeighbourSet& PrefsNeighbours() {
    static PrefsNeighbourSet set = Neutral();
    return set;
}

void ResetPrefsNeighbours() { PrefsNeighbours() = Neutral(); }

}  // namespace rvz
