// The forum server's connection to the game: it connects to the game's local port, proves it is
// the child the game started by sending the token the game put in its environment, then reads
// commands and writes each reply in one write. When the game's end closes, the program ends.
#pragma once

#include "kestrow/commands.h"
#include "kestrow/forum_server.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <QTcpSocket>
#include <QTimer>

#include <optional>

namespace rvz::kestrow {

// The environment variable that carries the token from the game to its forum server.
inline constexpr const char* kTokenVariable = "KESTROW_TOKEN";
// How long the game may be quiet before a command without a visible end is taken as it is.
inline constexpr int kSettleMs = 200;
// How long the game's port may take to answer the connection.
inline constexpr int kConnectMs = 10000;

// Exit codes: 0 after "SHUT"; 1 the game's connection failed or ended without "SHUT"; 2 a
// command line or environment the game never makes.
inline constexpr int kExitShut = 0;
inline constexpr int kExitConnectionLost = 1;
inline constexpr int kExitUsage = 2;

// The port of the one argument "PN<port>"; std::nullopt for any other command line.
std::optional<quint16> PortFromArguments(const QStringList& arguments);

class GameConnection : public QObject {
public:
    explicit GameConnection(QByteArray token);
    // Connects to 127.0.0.1 on `port`; the program's exit code comes through QCoreApplication.
    void Start(quint16 port);

private:
    void Connected();
    void Arrived();
    void Work(bool settled);
    // The game's end has closed (checked also while an FTP operation runs).
    bool GameGone() const;

    QByteArray token_;
    QTcpSocket socket_;
    QTimer settle_;
    QTimer connectLimit_;
    CommandReader reader_;
    ForumServer server_;
    bool working_ = false;
};

}  // namespace rvz::kestrow
