// A TCP socket control in place of the system's socket control: one object listens, takes a
// connection offered to it, connects to a host from a chosen local port, writes and reads bytes,
// and closes; its State() is a number the game tests, and what happens to it arrives as events.
//
// Events come through the event loop, never inside the call that caused them: each is posted when
// the socket notices it and runs at the next turn of the loop (so a handler may yield, show a
// modal box or close the socket; arrivals meanwhile post events of their own). Once the socket is
// closed, nothing more of that connection is delivered. The socket's own Close() raises no Close
// event: that event means the peer closed.
//
// Bytes only: what the bytes mean (text, frames) is the caller's.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>

#include <functional>

class QTcpServer;
class QTcpSocket;

namespace rvz::net {

// The states the game acts on.
inline constexpr int kClosed = 0;
inline constexpr int kListening = 2;
// A connection was asked for and has not been made or refused yet.
inline constexpr int kConnecting = 6;
inline constexpr int kConnected = 7;
// The peer closed the connection; the socket waits for its own Close().
inline constexpr int kClosing = 8;
inline constexpr int kError = 9;

struct SocketError {
    // The toolkit's code of the failure; refused is told apart by its own flag.
    int number = 0;
    QString description;
    // Nobody listened at the address: the host refused the connection.
    bool refused = false;
};

class Socket : public QObject {
    Q_OBJECT

public:
    explicit Socket(QObject* parent = nullptr);
    ~Socket() override;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    int State() const { return state_; }
    // The connection stands as far as the system knows: State() is kConnected, and the system
    // has not seen the connection end (its event, which changes State(), may still be to come).
    bool ConnectionStands() const;

    // The port to listen on or to connect from (0: any); while listening or connected, the port
    // in use.
    int LocalPort() const;
    void SetLocalPort(int port) { localPort_ = port; }
    // Where Connect() goes: a host name or a numeric address, and a port.
    QString RemoteHost() const { return remoteHost_; }
    void SetRemoteHost(const QString& host) { remoteHost_ = host; }
    int RemotePort() const { return remotePort_; }
    void SetRemotePort(int port) { remotePort_ = port; }
    // The numeric address of the connected peer ("" when not connected).
    QString RemoteHostIP() const;

    // Listens on LocalPort at the given address (every IPv4 interface by default). False when
    // the port cannot be had (in use, invalid) or the socket is not closed; LastErrorText() says
    // why, and the socket stays as it was.
    bool Listen(const QHostAddress& address = QHostAddress(QHostAddress::AnyIPv4));
    // Takes the connection of a request event (any listener or connection of this socket is
    // closed first). A request taken by nobody is refused once its event has run.
    void Accept(int requestId);
    // Takes over the connection another socket holds, with the bytes it has not read yet (this
    // socket's own listener or connection is closed first); the other socket is left closed. A
    // connection can so be looked at before the socket the game tests takes it. Nothing happens
    // when the other socket holds no connection.
    void TakeConnection(Socket& other);
    // Connects to RemoteHost:RemotePort, from LocalPort when it is not 0. False when the socket
    // is not closed or the local port cannot be bound (nothing started, LastErrorText() says
    // why); otherwise the state is kConnecting until the Connect or the Error event.
    bool Connect();
    // Ends the listener or the connection (bytes written already still go out) and returns to
    // kClosed. Events of the old connection not yet run are dropped.
    void Close();

    // Writes the bytes on the connection and hands them to the system at once. False when not
    // connected (also when the connection went down and its event is still to come) or the write
    // failed.
    bool SendData(const QByteArray& bytes);
    // Bytes received and not read yet.
    qint64 BytesReceived() const;
    // Every byte received and not read yet.
    QByteArray GetData();

    QString LastErrorText() const { return lastError_; }

    // A connection was offered to the listener; pass the id to Accept() to take it.
    std::function<void(int requestId)> OnConnectionRequest;
    // The connection asked for by Connect() stands.
    std::function<void()> OnConnect;
    // Bytes arrived; the count is what was waiting when the event ran.
    std::function<void(qint64 bytesTotal)> OnDataArrival;
    // The peer closed its end: nothing more will arrive. Runs in the close's event, just before
    // OnClose, while the state is still kConnected and every byte before the close has been told
    // (a reader holding the start of a text may take it as whole now). OnClose does not follow
    // when the handler closed the socket; a handler that yields to the event loop has OnClose
    // (and kClosing) come meanwhile, once.
    std::function<void()> OnPeerFinished;
    // The peer closed the connection (state kClosing).
    std::function<void()> OnClose;
    // The connection failed or broke (state kError).
    std::function<void(const SocketError& error)> OnError;

private:
    // Closed, with a valid local port: a listener or a connection may start (else LastErrorText
    // says why not).
    bool MayOpen();
    void Adopt(QTcpSocket* connection);
    // Holds a connection that stands (or stood): connected, its unread bytes and a close that came
    // meanwhile told as events.
    void Hold(QTcpSocket* connection);
    void Release();
    void Post(std::function<void()> event);
    void PostArrival();
    // The peer's close told: OnPeerFinished, then (unless that closed the socket) kClosing and
    // OnClose.
    void PeerClosed();
    // kClosing and OnClose, once, while the connection still counts as standing.
    void TellClosed();
    void TakeRequests();
    void Refuse(int requestId);

    int state_ = kClosed;
    int localPort_ = 0;
    QString remoteHost_;
    int remotePort_ = 0;
    QString lastError_;
    QTcpServer* server_ = nullptr;
    QTcpSocket* connection_ = nullptr;
    // Bumped at every close: events posted for an earlier connection are dropped.
    quint64 generation_ = 0;
    bool arrivalPosted_ = false;
};

}  // namespace rvz::net
