#include "online/state.h"

#include "online/link_socket.h"

namespace rvz {

OnlineState& Online() {
    static OnlineState state;
    return state;
}

void ResetOnline() {
    Online() = OnlineState{};
    ResetLinkSocket();
}

}  // namespace rvz
