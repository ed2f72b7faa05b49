/*
 * Makes the link's single socket on first use and forwards its six events to the frame and
 * lifecycle functions, keeping no link logic here.
 */
#include "online/link_socket.h"

#include "online/frames.h"
#include "online/lifecycle.h"

#include <QCoreApplication>

namespace rvz {

namespace {

void InstallHandlers(net::Socket& socket) {
    socket.OnConnectionRequest = [](int requestId) { Winsock_ConnectionRequest(requestId); };
    socket.OnConnect = [] { Winsock_Connect(); };
    socket.OnDataArrival = [](qint64 bytesTotal) { Winsock_DataArrival(bytesTotal); };
    socket.OnPeerFinished = [] { Winsock_PeerFinished(); };
    socket.OnClose = [] { Winsock_Close(); };
    socket.OnError = [](const net::SocketError& error) { Winsock_Error(error); };
}

}  // namespace

net::Socket& Winsock() {
    static net::Socket* socket = [] {
        // Runs once, so the application object must exist before the first call; a null instance
        // would stay the socket's constructor argument for good.
        auto* made = new net::Socket(QCoreApplication::instance());
        InstallHandlers(*made);
        return made;
    }();
    return *socket;
}

void ResetLinkSocket() {
    net::Socket& socket = Winsock();
    socket.Close();
    // After Close, so an event raised during the closing still meets the previous handlers.
    InstallHandlers(socket);
    ResetLinkText();
}

}  // namespace rvz
