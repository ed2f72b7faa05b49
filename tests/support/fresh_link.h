// The game link fresh for a test: its state (the model's flags and online play's own) as at the
// start, its socket closed, and the joins' seam blank again.
#pragma once

#include "model/link_state.h"
#include "online/connect_seam.h"
#include "online/state.h"

namespace rvz::testing {

inline void FreshLink() {
    JoinSeam() = {};
    ResetLinkState();
    ResetOnline();
}

}  // namespace rvz::testing
