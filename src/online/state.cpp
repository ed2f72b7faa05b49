/*
 * Owns the one online state, built on first use, and resets it.
 */
#include "online/state.h"

#include "online/forum_link.h"
#include "online/lifecycle.h"
#include "online/link_socket.h"

namespace rvz {

OnlineState& Online() {
    static OnlineState state;
    return state;
}

void ResetOnline() {
    ResetForumLink();
    HostWaitingTimer().SetEnabled(false);
    // Assigned in place, so references from Online() stay valid.
    Online() = OnlineState{};
    ResetLinkSocket();
}

}  // namespace rvz
