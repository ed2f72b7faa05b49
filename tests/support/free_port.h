// Ports nobody listens on now, as the system hands them out, for tests and benchmarks that listen
// on 127.0.0.1.
#pragma once

#include <QHostAddress>
#include <QTcpServer>

namespace rvz::testing {

// A free port whose next port is free too (a guest of the game link binds the host's port + 1);
// 0 when none was found.
inline int FreePortPair() {
    for (int attempt = 0; attempt < 50; ++attempt) {
        QTcpServer first;
        if (!first.listen(QHostAddress::AnyIPv4, 0)) continue;
        const quint16 port = first.serverPort();
        if (port >= 65535) continue;
        QTcpServer second;
        if (second.listen(QHostAddress::AnyIPv4, port + 1)) return port;
    }
    return 0;
}

}  // namespace rvz::testing
