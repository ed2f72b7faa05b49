/*
 * Holds the one replaceable set of objects through which online play calls upward.
 */
#include "online/neighbours.h"

namespace rvz {

namespace {

OnlineNeighbourSet Neutral() {
    static OnlineMenusNeighbour menus;
    static OnlineAutoModeNeighbour autoModes;
    return {&menus, &autoModes, NeutralOnlineGame()};
}

}  // namespace

OnlineNeighbourSet& OnlineNeighbours() {
    static OnlineNeighbourSet set = Neutral();
    return set;
}

// Overwrites the set in place, so references already taken see the neutral pointers.
void ResetOnlineNeighbours() { OnlineNeighbours() = Neutral(); }

}  // namespace rvz
