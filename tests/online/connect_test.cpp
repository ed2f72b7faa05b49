// Joining and hosting on 127.0.0.1: the guest's connection (its own port the host's + 1, its first
// messages), nobody answering (the direct guest's "Wait" and "OK", a listed host taken out of the
// directory), an address that does not resolve, and the direct host's box before it listens.

#include "link_fixture.h"

#include "model/link_state.h"
#include "online/addresses.h"
#include "online/connect.h"
#include "online/window_view.h"
#include "prefs/state.h"
#include "support/message_recorder.h"
#include "support/free_port.h"
#include "support/qstring_print.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

// Runs the connecting calls for guest and host against real local sockets, while message boxes are
// recorded and answered from a queue instead of being shown. The fixture fills global state before
// each test (names, ports, address lookup, window view, time limit), and each test then adds the
// mode and the answers it needs. A connecting call returns with its outcome settled, so the tests
// read the link's state, the recorded boxes and the window straight afterwards.
class ShownWindow final : public OnlineWindowView {
public:
    // Starts as true, so a false value after a test proves that the link unloaded the window.
    bool shown = true;
    QStringList printed;
    bool Shown() const override { return shown; }
    void Unload() override { shown = false; }
    void Clear() override { printed.clear(); }
    void Print(const QString& line) override { printed << line; }
};


class ConnectTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        RecordMessageBoxes();
        ResetAddressLookup();
        AddressLookup().Pages.clear();
        SetOnlineWindowView(&window);
        Core().PlayerName = QStringLiteral("Anna");
        Prefs().OnlineName = QStringLiteral("Gideon");
        Prefs().OnlineIPPort = 54001;
        // Two neighbouring ports are needed: the host takes port and the guest connects from port
        // + 1.
        port = FreePortPair();
        ASSERT_NE(port, 0);
        // Refused at once on 127.0.0.1; the limit only guards a host that takes no connection.
        ConnectSettings().guestLimitMs = kPatience;
    }
    // The window view is a raw pointer to a member of this fixture, so it is withdrawn here,
    // before the fixture is destroyed. Assigning a default ConnectSetup undoes both guestLimitMs
    // and the listedPort that one test sets.
    void TearDown() override {
        ConnectSettings() = ConnectSetup{};
        SetOnlineWindowView(nullptr);
        ResetAddressLookup();
        ClearModalAnswers();
        ResetPrefs();
        LinkTest::TearDown();
    }
    static QStringList Messages() {
        QStringList texts;
        for (const ShownMessage& m : ShownMessages()) texts << m.message;
        return texts;
    }

    ShownWindow window;
    int port = 0;
};

TEST_F(ConnectTest, GuestConnectsFromTheNextPortAndSpeaksFirst) {
    QTcpServer host;
    ASSERT_TRUE(host.listen(QHostAddress::LocalHost, static_cast<quint16>(port)));
    Online().GuestMode = 1;
    ConnectAsGuest(QStringLiteral("127.0.0.1"), QString::number(port));
    ASSERT_EQ(Winsock().State(), net::kConnected);
    EXPECT_EQ(LinkState().OnlineRole, kRoleGuest);
    // The server runs in this same process and reports the connection only once events have been
    // processed, even though the guest's side is already connected.
    ASSERT_TRUE(WaitFor([&] { return host.hasPendingConnections(); }, kPatience));
    QTcpSocket* guest = host.nextPendingConnection();
    EXPECT_EQ(guest->peerPort(), port + 1);
    QByteArray said;
    // TCP may deliver the two frames in pieces, so the bytes are gathered until the second frame's
    // code has come.
    ASSERT_TRUE(WaitFor(
        [&] {
            said += guest->readAll();
            return said.contains("PF=");
        },
        kPatience));
    // The name sent is PlayerName (Anna), not OnlineName (Gideon), and the level frame goes before
    // the offer.
    EXPECT_TRUE(said.startsWith("~FX/xL=4%Anna%~FX/PF=Y")) << said.toStdString();
    EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(ConnectTest, DirectHostNotRespondingAsksToWaitAgain) {
    Online().GuestMode = 1;
    // Answers are button positions: 1 is "Wait", which leads to another attempt and the "still not
    // responding" box, and 2 is "OK", which gives up.
    QueuedMessageAnswers() = {1, 2};
    // The port is given inside the address here and the port argument is empty; the boxes name the
    // address without the port.
    ConnectAsGuest(QStringLiteral("127.0.0.1:") + QString::number(port), QString());
    EXPECT_EQ(Messages(), (QStringList{QStringLiteral("127.0.0.1 is not responding."), QStringLiteral("127.0.0.1 is still not responding.")}));
    for (const ShownMessage& m : ShownMessages()) {
        EXPECT_EQ(m.title, QStringLiteral("Connection Timed Out"));
        EXPECT_EQ(m.buttons, (QStringList{QStringLiteral("Wait"), QStringLiteral("OK"), QString(), QString()}));
    }
    EXPECT_EQ(Winsock().State(), net::kClosed);
    EXPECT_FALSE(window.shown);
}

TEST_F(ConnectTest, SilentListedHostLeavesTheDirectory) {
    const QString folder = Root().File(QStringLiteral("hosts"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString entry = QStringLiteral("127d0d0d1c54001XFred.pxh");
    QFile file(QDir(folder).filePath(entry));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("FN=" + entry.toUtf8() + "\r\n");
    file.close();
    // The private directory is a plain local folder, so taking the host out of it shows as a
    // missing file.
    Prefs().OnlinePrivate = 1;
    Prefs().PrivateServer.Set(folder);
    // Nothing listens on the fixture's port, which keeps the listed host silent.
    ConnectSettings().listedPort = port;
    OnlineState& o = Online();
    // As the host list's listing left it.
    o.ForumLocation = folder;
    o.GuestMode = 2;
    // The selection and both name lists share index 1, so they must be filled together.
    o.SelectedHost = 1;
    o.HostEntryNames[1] = entry;
    o.HostOnlineNames[1] = QStringLiteral("Fred");

    ConnectAsGuest(entry, QString());
    // Stops the test before index 0 is read from an empty list.
    ASSERT_FALSE(ShownMessages().empty());
    EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("\"Fred\" did not respond."));
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Connection Timed Out"));
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(o.GuestMode, 0);
    EXPECT_EQ(Winsock().State(), net::kClosed);
}

TEST_F(ConnectTest, AddressThatDoesNotResolveIsRefusedAndNoEntryIsTouched) {
    // An empty result stands for a failed lookup, so the test does not depend on a real name
    // server.
    AddressLookup().Resolve = [](const QString&) { return QList<QHostAddress>{}; };
    const QString folder = Root().File(QStringLiteral("hosts"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(QDir(folder).filePath(QStringLiteral("127d0d0d1c54001XFred.pxh")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    Prefs().OnlinePrivate = 1;
    Prefs().PrivateServer.Set(folder);
    Online().GuestMode = 1;
    // A list entry is left selected although the guest is direct (mode 1), so a removal that
    // looked at the selection alone would delete the file and fail the count below.
    Online().SelectedHost = 1;
    Online().HostEntryNames[1] = QStringLiteral("127d0d0d1c54001XFred.pxh");

    ConnectAsGuest(QStringLiteral("nowhere.example"), QString::number(port));
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("The IP address is not valid."));
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Invalid IP Address"));
    // A typed address is no host of the list: the list's entry stays.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(Winsock().State(), net::kClosed);
}

TEST_F(ConnectTest, DirectHostListensOnlyAfterItsBox) {
    Prefs().OnlineIPPort = port;
    Online().HostingMode = 1;
    // Button 1 leaves the box without hosting: the link stays closed and no waiting flag is set.
    QueuedMessageAnswers() = {1};
    ConnectAsHost();
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_TRUE(ShownMessages()[0].message.startsWith(QStringLiteral("You will be listening to...\r\nPort: ") + QString::number(port)));
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Wait For Zodazoda & Ruvuduz Guest (Direct)"));
    EXPECT_EQ(Winsock().State(), net::kClosed);
    EXPECT_FALSE(LinkState().WaitingAsHost);

    // Button 2 goes ahead. Calling again in the same test also shows that backing out left nothing
    // behind that blocks a later attempt.
    QueuedMessageAnswers() = {2};
    ConnectAsHost();
    EXPECT_EQ(Winsock().State(), net::kListening);
    EXPECT_TRUE(LinkState().WaitingAsHost);
    EXPECT_EQ(LinkState().OnlineRole, kRoleHost);
    // The host expects its guest on the next port, the same rule the guest follows when it
    // connects.
    EXPECT_EQ(Online().RemotePort, port + 1);
}

}  // namespace
}  // namespace rvz::testing
