// The socket control over real connections on 127.0.0.1: listening and taking one request,
// connecting from a chosen local port, bytes both ways, the states and the events, each arriving
// through the event loop in the order things happened.

#include "platform/net.h"

#include "platform/events.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace rvz::net {
namespace {

// A safety limit for the waits below, never a verdict: generous, for a machine under load.
constexpr int kPatience = 60000;

// A port nobody listens on now: one the system handed out and took back.
int FreePort() {
    QTcpServer probe;
    // With no port named, the system picks a free one. A failed listen gives 0, which cannot be a
    // real listening port, so a caller can test for it.
    if (!probe.listen(QHostAddress::LocalHost)) return 0;
    // The number is read before probe goes out of scope. Its destructor then closes the listener,
    // which is what frees the port for the caller.
    return probe.serverPort();
}

// A host socket listening on 127.0.0.1 that takes the first request, as a host that waits for one
// guest does: it closes its listener and accepts on the same control.
struct Host {
    Socket socket;
    std::vector<int> states;
    QByteArray received;
    int closes = 0;

    Host() {
        // The id has to stay good across Close(): the listener is gone by the time Accept(id)
        // runs, yet the waiting request must still be there to take.
        socket.OnConnectionRequest = [this](int id) {
            socket.Close();
            socket.Accept(id);
        };
        // The state is noted on entry, before the bytes are taken. Together with the entry OnClose
        // adds, states gives both the order of the events and what the control reported during
        // each.
        socket.OnDataArrival = [this](qint64) {
            states.push_back(socket.State());
            received += socket.GetData();
        };
        socket.OnClose = [this] {
            states.push_back(socket.State());
            ++closes;
        };
    }
    bool Listen() { return socket.Listen(QHostAddress::LocalHost); }
};

// The connection is finished by the event loop, so a caller has to wait before relying on it. The
// client closes when the returned pointer is destroyed, so tests keep it in a local.
std::unique_ptr<QTcpSocket> ConnectTo(int port) {
    auto client = std::make_unique<QTcpSocket>();
    client->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
    return client;
}

TEST(Net, AHostTakesOneGuestAndASecondFindsNoListener) {
    Host host;
    ASSERT_TRUE(host.Listen()) << host.socket.LastErrorText().toStdString();
    EXPECT_EQ(host.socket.State(), kListening);
    // No local port was set, so the system chose one and LocalPort() is the only way to learn it.
    const int port = host.socket.LocalPort();
    ASSERT_GT(port, 0);

    auto guest = ConnectTo(port);
    ASSERT_TRUE(WaitFor([&] { return host.socket.State() == kConnected; }, kPatience));
    EXPECT_EQ(host.socket.RemoteHostIP(), QStringLiteral("127.0.0.1"));

    auto second = ConnectTo(port);
    bool refused = false;
    QObject::connect(second.get(), &QTcpSocket::errorOccurred, [&](QAbstractSocket::SocketError e) {
        // Only a refusal counts. Another error, such as a timeout, leaves the flag false and the
        // wait below fails.
        refused = e == QAbstractSocket::ConnectionRefusedError;
    });
    ASSERT_TRUE(WaitFor([&] { return refused; }, kPatience)) << "the listener went with the first guest";

    ASSERT_TRUE(host.socket.SendData("hello"));
    // TCP keeps no message borders, so the wait counts bytes: "hello" is 5 of them, in however
    // many pieces they come.
    ASSERT_TRUE(WaitFor([&] { return guest->bytesAvailable() >= 5; }, kPatience));
    EXPECT_EQ(guest->readAll(), QByteArray("hello"));
    guest->write("back");
    ASSERT_TRUE(WaitFor([&] { return host.received.size() >= 4; }, kPatience));
    EXPECT_EQ(host.received, QByteArray("back"));
    // One entry means that "back" came in a single data event and that no close was told.
    EXPECT_EQ(host.states, std::vector<int>{kConnected});
}

TEST(Net, ARequestNobodyTakesIsRefused) {
    Socket host;
    ASSERT_TRUE(host.Listen(QHostAddress::LocalHost));
    int requests = 0;
    host.OnConnectionRequest = [&](int) { ++requests; };
    auto guest = ConnectTo(host.LocalPort());
    // The handler returns without calling Accept, and that alone drops the guest. Both conditions
    // are needed: an unconnected guest by itself would also fit an attempt that never raised a
    // request.
    ASSERT_TRUE(WaitFor([&] { return requests == 1 && guest->state() == QAbstractSocket::UnconnectedState; }, kPatience));
    EXPECT_EQ(host.State(), kListening);
}

TEST(Net, AConnectionLookedAtByAnotherSocketIsTakenOverWithItsUnreadBytes) {
    // The listener stays open while a second socket takes a request and reads what came; the
    // socket the game tests then takes the connection over, and what came after still arrives.
    Socket listener;
    Socket look;
    ASSERT_TRUE(listener.Listen(QHostAddress::LocalHost));
    // The id comes from listener but is accepted on look, so a request is not tied to the control
    // that announced it.
    listener.OnConnectionRequest = [&](int id) { look.Accept(id); };
    QByteArray seen;
    look.OnDataArrival = [&](qint64) { seen += look.GetData(); };
    auto guest = ConnectTo(listener.LocalPort());
    guest->write("token");
    ASSERT_TRUE(WaitFor([&] { return seen == "token"; }, kPatience));
    EXPECT_EQ(listener.State(), kListening);

    guest->write("more");
    // This wait must end between the arrival of the bytes and look's data event. Once that handler
    // runs, GetData() empties the buffer and the count falls from 4 to 0.
    ASSERT_TRUE(WaitFor([&] { return look.BytesReceived() == 4; }, kPatience));
    QByteArray taken;
    listener.OnDataArrival = [&](qint64) { taken += listener.GetData(); };
    int closes = 0;
    listener.OnClose = [&] { ++closes; };
    // The four bytes reached look, not listener, so the takeover has to carry them along and still
    // raise a data event for them on listener.
    listener.TakeConnection(look);
    EXPECT_EQ(listener.State(), kConnected) << "its own listener closed first";
    EXPECT_EQ(look.State(), kClosed);
    ASSERT_TRUE(WaitFor([&] { return taken == "more"; }, kPatience));
    ASSERT_TRUE(listener.SendData("hi"));
    ASSERT_TRUE(WaitFor([&] { return guest->bytesAvailable() >= 2; }, kPatience));
    EXPECT_EQ(guest->readAll(), QByteArray("hi"));
    guest->disconnectFromHost();
    ASSERT_TRUE(WaitFor([&] { return closes == 1; }, kPatience));
    EXPECT_EQ(listener.State(), kClosing);

    Socket empty;
    // After the guest's disconnect the state is kClosing. Closing first gives a plain kClosed,
    // which taking from an unconnected socket must leave as it is.
    listener.Close();
    listener.TakeConnection(empty);
    EXPECT_EQ(listener.State(), kClosed) << "nothing to take";
}

TEST(Net, AGuestConnectsFromTheLocalPortItChose) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const int localPort = FreePort();
    ASSERT_GT(localPort, 0);

    Socket guest;
    guest.SetLocalPort(localPort);
    guest.SetRemoteHost(QStringLiteral("127.0.0.1"));
    guest.SetRemotePort(server.serverPort());
    int connects = 0;
    guest.OnConnect = [&] {
        ++connects;
        EXPECT_EQ(guest.State(), kConnected);
    };
    // True means only that the attempt has started. Success is told later through OnConnect, which
    // cannot run until the wait below turns the event loop.
    ASSERT_TRUE(guest.Connect()) << guest.LastErrorText().toStdString();
    EXPECT_EQ(guest.State(), kConnecting) << "the connection is told by its event";
    EXPECT_EQ(connects, 0);
    // The two ends learn of the connection separately. Without the second condition,
    // nextPendingConnection() could return null.
    ASSERT_TRUE(WaitFor([&] { return connects == 1 && server.hasPendingConnections(); }, kPatience));
    QTcpSocket* peer = server.nextPendingConnection();
    // The server's view of the port shows what was really used on the connection, not just what
    // guest reports about itself.
    EXPECT_EQ(peer->peerPort(), localPort);
    EXPECT_EQ(guest.LocalPort(), localPort);
}

TEST(Net, ARefusedConnectionIsToldApartFromOtherErrors) {
    Socket guest;
    guest.SetRemoteHost(QStringLiteral("127.0.0.1"));
    guest.SetRemotePort(FreePort());
    std::vector<SocketError> errors;
    guest.OnError = [&](const SocketError& e) { errors.push_back(e); };
    // A refusal is not a failed call: Connect() still returns true and the refusal comes through
    // OnError. The state then stays kError until Close().
    ASSERT_TRUE(guest.Connect());
    ASSERT_TRUE(WaitFor([&] { return !errors.empty(); }, kPatience));
    EXPECT_TRUE(errors.front().refused);
    EXPECT_FALSE(errors.front().description.isEmpty());
    EXPECT_EQ(guest.State(), kError);
    guest.Close();
    EXPECT_EQ(guest.State(), kClosed);
}

TEST(Net, ThePeersCloseComesAfterWhatItSentAndLeavesTheSocketClosing) {
    Host host;
    ASSERT_TRUE(host.Listen());
    auto guest = ConnectTo(host.socket.LocalPort());
    ASSERT_TRUE(WaitFor([&] { return host.socket.State() == kConnected; }, kPatience));
    guest->write("last words");
    guest->flush();
    // Qt sends what is still unwritten before it disconnects, so the close follows "last words" on
    // the wire.
    guest->disconnectFromHost();
    ASSERT_TRUE(WaitFor([&] { return host.closes == 1; }, kPatience));
    EXPECT_EQ(host.received, QByteArray("last words"));
    EXPECT_EQ(host.states, (std::vector<int>{kConnected, kClosing})) << "the bytes arrive while the connection still stands";
    EXPECT_EQ(host.socket.State(), kClosing);
    host.socket.Close();
    EXPECT_EQ(host.socket.State(), kClosed);
}

TEST(Net, ThePeerFinishingIsToldBeforeItsCloseWhileTheConnectionStands) {
    // With false, the close is told after the finish: one close, state kClosing. With true, the
    // handler's own Close() ends the link first: no close event, state kClosed.
    for (const bool closeThere : {false, true}) {
        Host host;
        std::vector<int> finished;
        // A reader that takes what it holds as whole may end the link right there.
        host.socket.OnPeerFinished = [&] {
            finished.push_back(host.socket.State());
            if (closeThere) host.socket.Close();
        };
        ASSERT_TRUE(host.Listen());
        auto guest = ConnectTo(host.socket.LocalPort());
        ASSERT_TRUE(WaitFor([&] { return host.socket.State() == kConnected; }, kPatience));
        guest->write("the end of it");
        guest->flush();
        guest->disconnectFromHost();
        ASSERT_TRUE(WaitFor([&] { return !finished.empty(); }, kPatience)) << closeThere;
        // The wait ends as soon as the finish is told. This lets a close that is still queued run
        // before the counts are checked.
        DoEvents();
        EXPECT_EQ(host.received, QByteArray("the end of it")) << "every byte before it: " << closeThere;
        EXPECT_EQ(finished, std::vector<int>{kConnected}) << closeThere;
        EXPECT_EQ(host.closes, closeThere ? 0 : 1);
        EXPECT_EQ(host.socket.State(), closeThere ? kClosed : kClosing);
    }
}

TEST(Net, APeerFinishingThatYieldsHasTheCloseToldMeanwhileOnce) {
    // A reader that acts on the last bytes may wait for long (a box, a game it starts): the close
    // comes during that wait, not after it.
    Host host;
    std::vector<int> duringTheWait;
    bool waited = false;
    host.socket.OnPeerFinished = [&] {
        // This runs the event loop again from inside the handler. The close must be delivered in
        // that inner loop, or the wait runs out and waited stays false.
        waited = WaitFor([&] { return host.closes > 0; }, kPatience);
        duringTheWait.push_back(host.socket.State());
    };
    ASSERT_TRUE(host.Listen());
    auto guest = ConnectTo(host.socket.LocalPort());
    ASSERT_TRUE(WaitFor([&] { return host.socket.State() == kConnected; }, kPatience));
    guest->write("last");
    guest->flush();
    guest->disconnectFromHost();
    ASSERT_TRUE(WaitFor([&] { return !duringTheWait.empty(); }, kPatience));
    EXPECT_TRUE(waited);
    EXPECT_EQ(duringTheWait, std::vector<int>{kClosing});
    // A second close left in the queue would run here and make the count 2.
    DoEvents();
    EXPECT_EQ(host.closes, 1);
    EXPECT_EQ(host.received, QByteArray("last"));
}

TEST(Net, ItsOwnCloseRaisesNoEventAndDropsWhatWasStillToBeTold) {
    Host host;
    ASSERT_TRUE(host.Listen());
    auto guest = ConnectTo(host.socket.LocalPort());
    ASSERT_TRUE(WaitFor([&] { return host.socket.State() == kConnected; }, kPatience));
    guest->write("unread");
    guest->flush();
    // The bytes are waiting; the socket closes before their event runs.
    ASSERT_TRUE(WaitFor([&] { return host.socket.BytesReceived() > 0; }, kPatience));
    host.socket.Close();
    ASSERT_TRUE(WaitFor([&] { return guest->state() == QAbstractSocket::UnconnectedState; }, kPatience));
    // Gives a data or close event left over from before Close() its chance to run, so the checks
    // below show that it was dropped.
    DoEvents();
    EXPECT_TRUE(host.received.isEmpty());
    EXPECT_EQ(host.closes, 0);
    EXPECT_EQ(host.socket.State(), kClosed);
}

TEST(Net, WhatWasWrittenBeforeTheCloseStillGoesOut) {
    Host host;
    ASSERT_TRUE(host.Listen());
    auto guest = ConnectTo(host.socket.LocalPort());
    ASSERT_TRUE(WaitFor([&] { return host.socket.State() == kConnected; }, kPatience));
    // A large block makes it likely that part of it is still unsent when Close() is called right
    // after.
    const QByteArray goodbye(200000, 'x');
    ASSERT_TRUE(host.socket.SendData(goodbye));
    host.socket.Close();
    EXPECT_FALSE(host.socket.SendData("more")) << "nothing is written on a closed socket";
    QByteArray got;
    ASSERT_TRUE(WaitFor(
        [&] {
            // Each pass of the wait collects what has come so far, since the block may arrive in
            // many pieces.
            got += guest->readAll();
            return got.size() >= goodbye.size();
        },
        kPatience));
    EXPECT_EQ(got, goodbye);
}

TEST(Net, APortThatIsTakenCannotBeListenedOnOrConnectedFrom) {
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost));
    Socket socket;
    socket.SetLocalPort(other.serverPort());
    EXPECT_FALSE(socket.Listen(QHostAddress::LocalHost));
    EXPECT_FALSE(socket.LastErrorText().isEmpty());
    // A failed Listen() leaves the control kClosed, unlike a refused connection, which ends in
    // kError.
    EXPECT_EQ(socket.State(), kClosed);

    socket.SetRemoteHost(QStringLiteral("127.0.0.1"));
    socket.SetRemotePort(other.serverPort());
    // Here the failure is in claiming the local port, so Connect() itself returns false, where a
    // refusal by the far end comes later as an event.
    EXPECT_FALSE(socket.Connect()) << "the local port is the listener's";
    EXPECT_EQ(socket.State(), kClosed);

    // Ports end at 65535. Cut to 16 bits, 70000 would become 4464, a valid port, so the number has
    // to be rejected and not wrapped.
    socket.SetLocalPort(70000);
    EXPECT_FALSE(socket.Listen());
}

}  // namespace
}  // namespace rvz::net
