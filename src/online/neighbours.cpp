#include "online/neighbours.h"

namespace rvz {

namespace {

OnlineNeighbourSet Neutral() {
    static OnlineMenusNeighbour menus;
    return {&menus};
}

}  // namespace

OnlineNeighbourSet& OnlineNeighbours() {
    static OnlineNeighbourSet set = Neutral();
    return set;
}

void ResetOnlineNeighbours() { OnlineNeighbours() = Neutral(); }

}  // namespace rvz
