// The animation afresh for a test: the seam of its parts not built yet, the state of the built
// parts (the float card, its corners, the hand slide, the gesture), and the built parts'
// operations noted in the seam's record of calls beside the seam's own, so that a test reads one
// record of every flight and slide in order.
#pragma once

#include "display/animation/animation_seam.h"
#include "display/animation/animation_state.h"
#include "display/animation/float_card.h"

namespace rvz::testing {

inline void FreshAnimation() {
    Animation() = AnimationSeam{};
    ResetAnimState();
    WatchAnimation([](const QString& call) { Animation().calls << call; });
}

}  // namespace rvz::testing
