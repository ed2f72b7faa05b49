// The game link fresh for a test: its socket closed and its state (the model's flags and online
// play's own) as at the start.
#pragma once

#include "model/link_state.h"
#include "online/link_socket.h"
#include "online/state.h"
#include "platform/net.h"

namespace rvz::testing {

inline void FreshLink() {
    Winsock().Close();
    ResetLinkState();
    ResetOnline();
}

}  // namespace rvz::testing
