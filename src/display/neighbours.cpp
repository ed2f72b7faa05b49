#include "display/neighbours.h"

namespace rvz {

namespace {

DisplayNeighbourSet Neutral() {
    static PrefsDialogNeighbour prefsDialog;
    return {&prefsDialog};
}

}  // namespace

DisplayNeighbourSet& DisplayNeighbours() {
    static DisplayNeighbourSet set = Neutral();
    return set;
}

void ResetDisplayNeighbours() { DisplayNeighbours() = Neutral(); }

}  // namespace rvz
