// A peer for the game link on 127.0.0.1: a listener at a port the system chose, to which the
// link's own socket (Winsock()) connects, and the raw socket of the peer's end, through which a
// test or a benchmark reads what the link wrote and writes what the peer sends. A test whose
// online game needs a connection that stands keeps one alive and leaves the peer silent.
#pragma once

#include "online/link_socket.h"
#include "platform/events.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace rvz::testing {

class LoopbackPeer {
public:
    LoopbackPeer() = default;
    ~LoopbackPeer() { peer_.reset(); }
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    // Connects the link's socket to a new peer (an earlier one is dropped). False when no
    // connection stood within a few seconds.
    bool Connect() {
        peer_.reset();
        server_.close();
        if (!server_.listen(QHostAddress::LocalHost)) return false;
        net::Socket& socket = Winsock();
        socket.Close();
        socket.SetLocalPort(0);
        socket.SetRemoteHost(QStringLiteral("127.0.0.1"));
        socket.SetRemotePort(server_.serverPort());
        if (!socket.Connect()) return false;
        // A safety limit; never a verdict.
        if (!WaitFor([&] { return socket.State() == net::kConnected && server_.hasPendingConnections(); }, 5000)) return false;
        peer_.reset(server_.nextPendingConnection());
        peer_->setParent(nullptr);
        server_.close();
        return true;
    }
    QTcpSocket& Socket() { return *peer_; }

private:
    QTcpServer server_;
    std::unique_ptr<QTcpSocket> peer_;
};

}  // namespace rvz::testing
