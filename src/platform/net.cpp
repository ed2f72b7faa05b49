#include "platform/net.h"

#include "platform/net_activity.h"

#include <QMetaObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <map>
#include <vector>

namespace rvz::net {

namespace {

// Connections offered to a listener and not yet taken or refused, by request id. Any socket may
// take one (the game closes its listener before it takes the request on the same control).
struct PendingRequests {
    std::map<int, QPointer<QTcpSocket>> connections;
    int nextId = 1;
};

PendingRequests& Requests() {
    static PendingRequests requests;
    return requests;
}

QString NumericAddress(const QHostAddress& address) {
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : address.toString();
}

void Discard(QTcpSocket* connection) {
    if (connection->state() == QAbstractSocket::UnconnectedState) {
        connection->deleteLater();
        return;
    }
    // What was written still goes out; the object goes once the connection is down.
    QObject::connect(connection, &QAbstractSocket::disconnected, connection, &QObject::deleteLater);
    connection->disconnectFromHost();
    if (connection->state() == QAbstractSocket::UnconnectedState) connection->deleteLater();
}

}  // namespace

namespace {

// Every Socket alive, for AnySocketInUse.
std::vector<const Socket*>& LiveSockets() {
    static std::vector<const Socket*> sockets;
    return sockets;
}

}  // namespace

Socket::Socket(QObject* parent) : QObject(parent) { LiveSockets().push_back(this); }

Socket::~Socket() {
    Release();
    std::erase(LiveSockets(), this);
}

bool AnySocketInUse() {
    return std::ranges::any_of(LiveSockets(), [](const Socket* s) {
        const int state = s->State();
        return state == kListening || state == kConnecting || state == kConnected || state == kClosing;
    });
}

int Socket::LocalPort() const {
    if (server_ != nullptr && server_->isListening()) return server_->serverPort();
    if (connection_ != nullptr && connection_->localPort() != 0) return connection_->localPort();
    return localPort_;
}

QString Socket::RemoteHostIP() const {
    if (connection_ == nullptr || state_ != kConnected) return {};
    return NumericAddress(connection_->peerAddress());
}

bool Socket::MayOpen() {
    lastError_.clear();
    if (state_ != kClosed) {
        lastError_ = QStringLiteral("The socket is not closed.");
        return false;
    }
    if (localPort_ < 0 || localPort_ > 65535) {
        lastError_ = QStringLiteral("The port is invalid.");
        return false;
    }
    return true;
}

bool Socket::Listen(const QHostAddress& address) {
    if (!MayOpen()) return false;
    auto* server = new QTcpServer(this);
    if (!server->listen(address, static_cast<quint16>(localPort_))) {
        lastError_ = server->errorString();
        delete server;
        return false;
    }
    server_ = server;
    connect(server_, &QTcpServer::newConnection, this, [this] { TakeRequests(); });
    state_ = kListening;
    return true;
}

void Socket::TakeRequests() {
    while (server_ != nullptr && server_->hasPendingConnections()) {
        QTcpSocket* connection = server_->nextPendingConnection();
        // Kept by this socket, not the listener, so that closing the listener in the request's
        // event does not take the connection with it.
        connection->setParent(this);
        PendingRequests& requests = Requests();
        const int id = requests.nextId++;
        requests.connections[id] = connection;
        // The request is told whatever the socket's state meanwhile: the handler decides.
        QMetaObject::invokeMethod(
            this,
            [this, id] {
                if (OnConnectionRequest) OnConnectionRequest(id);
                Refuse(id);
            },
            Qt::QueuedConnection);
    }
}

void Socket::Refuse(int requestId) {
    PendingRequests& requests = Requests();
    const auto it = requests.connections.find(requestId);
    if (it == requests.connections.end()) return;
    QPointer<QTcpSocket> connection = it->second;
    requests.connections.erase(it);
    if (connection) {
        connection->abort();
        connection->deleteLater();
    }
}

void Socket::Accept(int requestId) {
    PendingRequests& requests = Requests();
    const auto it = requests.connections.find(requestId);
    if (it == requests.connections.end() || !it->second) {
        if (it != requests.connections.end()) requests.connections.erase(it);
        lastError_ = QStringLiteral("No such connection request.");
        return;
    }
    QTcpSocket* connection = it->second;
    requests.connections.erase(it);
    Hold(connection);
}

void Socket::TakeConnection(Socket& other) {
    if (&other == this || other.connection_ == nullptr ||
        (other.state_ != kConnected && other.state_ != kClosing)) {
        lastError_ = QStringLiteral("No connection to take.");
        return;
    }
    QTcpSocket* connection = other.connection_;
    other.connection_ = nullptr;
    QObject::disconnect(connection, nullptr, &other, nullptr);
    other.Close();
    Hold(connection);
}

void Socket::Hold(QTcpSocket* connection) {
    Release();
    connection->setParent(this);
    Adopt(connection);
    state_ = kConnected;
    if (connection->bytesAvailable() > 0) PostArrival();
    // A peer that left before it was taken is told as its close.
    if (connection->state() != QAbstractSocket::ConnectedState) Post([this] { PeerClosed(); });
}

bool Socket::Connect() {
    if (!MayOpen()) return false;
    auto* connection = new QTcpSocket(this);
    if (localPort_ != 0 &&
        !connection->bind(QHostAddress(QHostAddress::AnyIPv4), static_cast<quint16>(localPort_), QAbstractSocket::ReuseAddressHint)) {
        lastError_ = connection->errorString();
        delete connection;
        return false;
    }
    Adopt(connection);
    state_ = kConnecting;
    connection->connectToHost(remoteHost_, static_cast<quint16>(std::clamp(remotePort_, 0, 65535)));
    return true;
}

void Socket::Close() {
    Release();
    state_ = kClosed;
}

bool Socket::ConnectionStands() const {
    return state_ == kConnected && connection_ != nullptr && connection_->state() == QAbstractSocket::ConnectedState;
}

bool Socket::SendData(const QByteArray& bytes) {
    // The system may know the connection is down before its event has run.
    if (!ConnectionStands()) return false;
    if (connection_->write(bytes) != bytes.size()) return false;
    connection_->flush();
    return true;
}

qint64 Socket::BytesReceived() const { return connection_ != nullptr ? connection_->bytesAvailable() : 0; }

QByteArray Socket::GetData() { return connection_ != nullptr ? connection_->readAll() : QByteArray(); }

void Socket::Adopt(QTcpSocket* connection) {
    connection_ = connection;
    // The game's messages are short and answered at once: each goes out as it is written, not
    // held back until the peer acknowledges the one before (which a delayed acknowledgement makes
    // tens of milliseconds).
    connection->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(connection, &QTcpSocket::connected, this, [this, connection] {
        connection->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        Post([this] {
            if (state_ != kConnecting) return;
            state_ = kConnected;
            if (OnConnect) OnConnect();
        });
    });
    connect(connection, &QTcpSocket::readyRead, this, [this] { PostArrival(); });
    // The state changes as each event runs, in the order things happened, so the bytes that came
    // before the peer's close are still read as an arrival of the open connection.
    connect(connection, &QTcpSocket::disconnected, this, [this] { Post([this] { PeerClosed(); }); });
    connect(connection, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError code) {
        // The peer's orderly close is the Close event, not an error.
        if (code == QAbstractSocket::RemoteHostClosedError) return;
        SocketError error;
        error.number = static_cast<int>(code);
        error.description = connection_ != nullptr ? connection_->errorString() : QString();
        error.refused = code == QAbstractSocket::ConnectionRefusedError;
        Post([this, error] {
            if (state_ != kConnecting && state_ != kConnected) return;
            state_ = kError;
            if (OnError) OnError(error);
        });
    });
}

void Socket::PeerClosed() {
    if (state_ != kConnected) return;
    if (OnPeerFinished) {
        const quint64 generation = generation_;
        // What the last bytes start may yield for long (a box, a whole game): the close is told
        // at the loop's first turn meanwhile, never held back until that ends.
        Post([this] { TellClosed(); });
        OnPeerFinished();
        if (generation != generation_) return;
    }
    TellClosed();
}

void Socket::TellClosed() {
    if (state_ != kConnected) return;
    state_ = kClosing;
    if (OnClose) OnClose();
}

void Socket::Release() {
    ++generation_;
    arrivalPosted_ = false;
    if (server_ != nullptr) {
        server_->close();
        server_->deleteLater();
        server_ = nullptr;
    }
    if (connection_ != nullptr) {
        QTcpSocket* connection = connection_;
        connection_ = nullptr;
        QObject::disconnect(connection, nullptr, this, nullptr);
        Discard(connection);
    }
}

void Socket::Post(std::function<void()> event) {
    QMetaObject::invokeMethod(
        this,
        [this, generation = generation_, event = std::move(event)] {
            if (generation == generation_) event();
        },
        Qt::QueuedConnection);
}

void Socket::PostArrival() {
    if (arrivalPosted_) return;
    arrivalPosted_ = true;
    Post([this] {
        arrivalPosted_ = false;
        const qint64 waiting = BytesReceived();
        if (waiting > 0 && OnDataArrival) OnDataArrival(waiting);
    });
}

}  // namespace rvz::net
