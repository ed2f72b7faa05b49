// The animation tells the watcher tests install (float_card.h, WatchAnimation) of each operation it
// begins. Nothing is built while nobody watches.
#pragma once

#include "display/step_watch.h"

namespace rvz {

// The watcher WatchAnimation installed (empty while nobody watches).
const StepWatcher& AnimationWatcher();

template <class... Args>
void AnimationStep(const char* name, const Args&... args) {
    TellStep(AnimationWatcher(), name, args...);
}

}  // namespace rvz
