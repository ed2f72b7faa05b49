#include "online/link_socket.h"

#include "online/frames.h"

#include <QCoreApplication>

namespace rvz {

namespace {

void InstallHandlers(net::Socket& socket) { socket.OnDataArrival = [](qint64 bytesTotal) { Winsock_DataArrival(bytesTotal); }; }

}  // namespace

net::Socket& Winsock() {
    static net::Socket* socket = [] {
        auto* made = new net::Socket(QCoreApplication::instance());
        InstallHandlers(*made);
        return made;
    }();
    return *socket;
}

void ResetLinkSocket() {
    net::Socket& socket = Winsock();
    socket.Close();
    socket.OnConnectionRequest = nullptr;
    socket.OnConnect = nullptr;
    socket.OnClose = nullptr;
    socket.OnError = nullptr;
    InstallHandlers(socket);
    ResetLinkText();
}

}  // namespace rvz
