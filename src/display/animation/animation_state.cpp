/*
 * Holds one animation state, made on first use and reset in place.
 */
#include "display/animation/animation_state.h"

namespace rvz {

AnimationState& AnimState() {
    static AnimationState state;
    return state;
}

void ResetAnimState() { AnimState() = AnimationState{}; }

}  // namespace rvz
