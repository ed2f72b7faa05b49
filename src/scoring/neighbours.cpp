/*
 * Holds the one set of objects through which scoring reaches the game flow and the menus, starting
 * with ones that do nothing.
 */
#include "scoring/neighbours.h"

namespace rvz {

namespace {

// The objects are static, so the pointers stay valid for the whole run and each reset returns the
// same two.
ScoringNeighbourSet Neutral() {
    static ScoringGameNeighbour game;
    static ScoringMenusNeighbour menus;
    return {&game, &menus};
}

}  // namespace

ScoringNeighbourSet& ScoringNeighbours() {
    static ScoringNeighbourSet set = Neutral();
    return set;
}

void ResetScoringNeighbours() { ScoringNeighbours() = Neutral(); }

}  // namespace rvz
