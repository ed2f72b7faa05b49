/*
 * Keeps one shared set of neighbour pointers, neutral from first use; a reset overwrites it in
 * place, so references stay valid.
 */
#include "game/neighbours.h"

namespace rvz {

namespace {

GameNeighbourSet Neutral() {
    static GameAutoModeNeighbour autoModes;
    static GameMenusNeighbour menus;
    static GameInputNeighbour input;
    return {&autoModes, &menus, &input};
}

}  // namespace

GameNeighbourSet& GameNeighbours() {
    static GameNeighbourSet set = Neutral();
    return set;
}

void ResetGameNeighbours() { GameNeighbours() = Neutral(); }

}  // namespace rvz
