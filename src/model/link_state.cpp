/*
 * Holds the single link state, created on first use.
 */
#include "model/link_state.h"

namespace rvz {

GameLinkState& LinkState() {
    static GameLinkState state;
    return state;
}

void ResetLinkState() { LinkState() = GameLinkState{}; }

}  // namespace rvz
