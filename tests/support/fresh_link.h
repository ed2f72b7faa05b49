// The game link fresh for a test: its state (the model's flags and online play's own) as at the
// start, its socket closed, and the seam of what is not built yet blank again.
#pragma once

#include "model/link_state.h"
#include "online/link_seam.h"
#include "online/state.h"

namespace rvz::testing {

inline void FreshLink() {
    GameLink() = LinkSeam{};
    ResetLinkState();
    ResetOnline();
}

}  // namespace rvz::testing
