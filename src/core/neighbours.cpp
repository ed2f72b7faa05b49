/*
 * Holds the one shared set of neighbour pointers, filled at first use.
 */
#include "core/neighbours.h"

namespace rvz {

namespace {

// The objects are static, so the pointers stay valid and each call returns the same ones.
NeighbourSet Neutral() {
    static AutoModeNeighbour autoModes;
    static GameFlowNeighbour gameFlow;
    static TableNeighbour table;
    static MainWindowNeighbour mainWindow;
    static SoundNeighbour sound;
    static OnlineNeighbour online;
    static PrefsNeighbour prefs;
    return {&autoModes, &gameFlow, &table, &mainWindow, &sound, &online, &prefs};
}

}  // namespace

NeighbourSet& Neighbours() {
    static NeighbourSet set = Neutral();
    return set;
}

void ResetNeighbours() { Neighbours() = Neutral(); }

}  // namespace rvz
