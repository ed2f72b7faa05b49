/*
 * Keeps the automatic modes' one shared state, built on first use.
 */
#include "automode/state.h"

namespace rvz {

AutoplayState& Autoplay() {
    static AutoplayState state;
    return state;
}

// Assigns in place, so references taken earlier stay valid.
void ResetAutoplay() { Autoplay() = AutoplayState{}; }

}  // namespace rvz
