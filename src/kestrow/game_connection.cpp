#include "kestrow/game_connection.h"

#include <QCoreApplication>
#include <QHostAddress>

#include <sys/socket.h>

namespace rvz::kestrow {

std::optional<quint16> PortFromArguments(const QStringList& arguments) {
    if (arguments.size() != 1 || !arguments[0].startsWith(QLatin1String("PN"))) return std::nullopt;
    const QString digits = arguments[0].mid(2);
    if (digits.isEmpty() || digits.size() > 5) return std::nullopt;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9') return std::nullopt;
    }
    const int port = digits.toInt();
    if (port < 1 || port > 65535) return std::nullopt;
    return quint16(port);
}

GameConnection::GameConnection(QByteArray token) : token_(std::move(token)) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connectLimit_.setSingleShot(true);
    connectLimit_.setInterval(kConnectMs);
    server_.SetAbortCheck([this] { return GameGone(); });
    QObject::connect(&socket_, &QTcpSocket::connected, this, [this] { Connected(); });
    QObject::connect(&socket_, &QTcpSocket::readyRead, this, [this] { Arrived(); });
    QObject::connect(&settle_, &QTimer::timeout, this, [this] { Work(true); });
    QObject::connect(&socket_, &QTcpSocket::disconnected, this,
                     [] { QCoreApplication::exit(kExitConnectionLost); });
    QObject::connect(&socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        if (socket_.state() != QAbstractSocket::ConnectedState) QCoreApplication::exit(kExitConnectionLost);
    });
    QObject::connect(&connectLimit_, &QTimer::timeout, this,
                     [] { QCoreApplication::exit(kExitConnectionLost); });
}

void GameConnection::Start(quint16 port) {
    connectLimit_.start();
    socket_.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
}

void GameConnection::Connected() {
    connectLimit_.stop();
    // Replies are short and each is awaited: send them at once.
    socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket_.write(token_);
    socket_.flush();
}

void GameConnection::Arrived() {
    reader_.Feed(socket_.readAll());
    Work(false);
}

void GameConnection::Work(bool settled) {
    // An FTP operation blocks, and nothing re-enters meanwhile; still, one pass at a time.
    if (working_) return;
    working_ = true;
    settle_.stop();
    while (std::optional<Command> command = reader_.Next(settled)) {
        const std::optional<QByteArray> reply = server_.Handle(*command);
        if (GameGone()) {
            working_ = false;
            QCoreApplication::exit(kExitConnectionLost);
            return;
        }
        if (reply) {
            socket_.write(*reply);
            socket_.flush();
        }
        if (server_.ShutDown()) {
            socket_.waitForBytesWritten(1000);
            working_ = false;
            QCoreApplication::exit(kExitShut);
            return;
        }
        // Commands that came while the FTP work ran.
        reader_.Feed(socket_.readAll());
    }
    if (reader_.Pending()) settle_.start();
    working_ = false;
}

bool GameConnection::GameGone() const {
    if (socket_.state() != QAbstractSocket::ConnectedState) return true;
    // The event loop does not run during an FTP operation: look at the connection itself. A
    // closed end reads as zero bytes, while commands still waiting to be read keep it open.
    char byte = 0;
    const ssize_t got = ::recv(int(socket_.socketDescriptor()), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return got == 0;
}

}  // namespace rvz::kestrow
