// What a copy of the game in a two-copy test observes of its link as it happens: `look` runs as each
// event of the link's socket comes (a guest's request, the connection made, data, the peer's close,
// an error), before the program handles it and again once it has, so that a copy notes what the
// event changes (the link standing or lost, the handshake done, the state a session ends in) at the
// event itself, never by looking now and then.
#pragma once

#include "online/link_socket.h"

#include <functional>
#include <utility>

namespace rvz::testing {

namespace detail {
// The handler wrapped so that `look` runs before and after it.
template <class... Args>
void Around(std::function<void(Args...)>& handler, const std::function<void()>& look) {
    handler = [inner = std::move(handler), look](Args... args) {
        look();
        if (inner) inner(args...);
        look();
    };
}
}  // namespace detail

inline void AtEachLinkEvent(const std::function<void()>& look) {
    net::Socket& socket = Winsock();
    detail::Around(socket.OnConnectionRequest, look);
    detail::Around(socket.OnConnect, look);
    detail::Around(socket.OnDataArrival, look);
    detail::Around(socket.OnPeerFinished, look);
    detail::Around(socket.OnClose, look);
    detail::Around(socket.OnError, look);
}

}  // namespace rvz::testing
