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

inline void AtEachLinkEvent(const std::function<void()>& look) {
    net::Socket& socket = Winsock();
    socket.OnConnectionRequest = [handler = std::move(socket.OnConnectionRequest), look](int requestId) {
        look();
        if (handler) handler(requestId);
        look();
    };
    socket.OnConnect = [handler = std::move(socket.OnConnect), look] {
        look();
        if (handler) handler();
        look();
    };
    socket.OnDataArrival = [handler = std::move(socket.OnDataArrival), look](qint64 bytesTotal) {
        look();
        if (handler) handler(bytesTotal);
        look();
    };
    socket.OnPeerFinished = [handler = std::move(socket.OnPeerFinished), look] {
        look();
        if (handler) handler();
        look();
    };
    socket.OnClose = [handler = std::move(socket.OnClose), look] {
        look();
        if (handler) handler();
        look();
    };
    socket.OnError = [handler = std::move(socket.OnError), look](const net::SocketError& error) {
        look();
        if (handler) handler(error);
        look();
    };
}

}  // namespace rvz::testing
