#include "display/neighbours.h"

namespace rvz {

namespace {

DisplayNeighbourSet Neutral() {
    static PrefsDialogNeighbour prefsDialog;
    static DisplayAutoModeNeighbour autoModes;
    return {&prefsDialog, &autoModes};
}

}  // namespace

DisplayNeighbourSet& DisplayNeighbours() {
    static DisplayNeighbourSet set = Neutral();
    return set;
}

void ResetDisplayNeighbours() { DisplayNeighbours() = Neutral(); }

}  // namespace rvz
