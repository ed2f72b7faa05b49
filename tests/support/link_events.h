// What a copy of the game in a two-copy test observes of its link as it happens: `look` runs after
// each event of the link's socket (a guest's request, the connection made, data, the peer's close,
// an error) once the program has handled it, so a copy notes what the event changed (the link
// standing, lost, the handshake done) at the event itself, never by looking now and then.
#pragma once

#include "online/link_socket.h"

#include <functional>
#include <utility>

namespace rvz::testing {

inline void AfterEachLinkEvent(std::function<void()> look) {
    net::Socket& socket = Winsock();
    socket.OnConnectionRequest = [handler = std::move(socket.OnConnectionRequest), look](int requestId) {
        if (handler) handler(requestId);
        look();
    };
    socket.OnConnect = [handler = std::move(socket.OnConnect), look] {
        if (handler) handler();
        look();
    };
    socket.OnDataArrival = [handler = std::move(socket.OnDataArrival), look](qint64 bytesTotal) {
        if (handler) handler(bytesTotal);
        look();
    };
    socket.OnPeerFinished = [handler = std::move(socket.OnPeerFinished), look] {
        if (handler) handler();
        look();
    };
    socket.OnClose = [handler = std::move(socket.OnClose), look] {
        if (handler) handler();
        look();
    };
    socket.OnError = [handler = std::move(socket.OnError), look](const net::SocketError& error) {
        if (handler) handler(error);
        look();
    };
}

}  // namespace rvz::testing
