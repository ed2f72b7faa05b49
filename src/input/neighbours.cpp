/*
 * Keeps the one shared, replaceable set of main-window answers.
 */
#include "input/neighbours.h"

namespace rvz {

namespace {

InputNeighbourSet Neutral() {
    // Static, since the set keeps only its address.
    static InputMenusNeighbour menus;
    return {&menus};
}

}  // namespace

InputNeighbourSet& InputNeighbours() {
    static InputNeighbourSet set = Neutral();
    return set;
}

void ResetInputNeighbours() { InputNeighbours() = Neutral(); }

}  // namespace rvz
