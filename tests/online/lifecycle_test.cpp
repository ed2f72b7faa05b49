// The connection's life on 127.0.0.1: the host listening (a port in use told), one guest taken and
// the listener gone for any other, the host timer's watch (listening again, letting a silent or
// departed guest go, ending hosting when the port is lost, stopping once hosting ends), the
// guest's first messages and its lost reservation, and the three ends of a link (this side, the
// peer's message, the connection lost) with one report per loss, deferred while an action runs
// and told after a message box that was up when the peer was lost.

#include "link_fixture.h"

#include "audio/icons.h"
#include "core/error_report.h"
#include "core/waiting.h"
#include "host_view.h"
#include "model/auto_state.h"
#include "online/host_dir.h"
#include "online/lifecycle.h"
#include "online/online_commands.h"
#include "online/window_view.h"
#include "prefs/rule_masks.h"
#include "prefs/state.h"
#include "support/call_record.h"
#include "support/loop_top.h"
#include "support/message_recorder.h"
#include "support/offscreen_table.h"
#include "support/qstring_print.h"
#include "support/sound_recorder.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace rvz::testing {
namespace {

const QString kOffline = QStringLiteral("Zodazoda & Ruvuduz - Offline");
const QString kPeerLeft = QStringLiteral("Your opponent has disconnected.\r\n\r\nYou are no longer online.");

// What the link asks of the main window's menus and of the game flow, and how it unloads the online
// window.
class LifeMenus final : public OnlineMenusNeighbour {
public:
    QStringList calls;
    void OnlineMenusEnable(bool enable) override { calls << CallText("OnlineMenusEnable", enable); }
    void CheckOnlineButtons() override { calls << CallText("CheckOnlineButtons"); }
};

class LifeFlow final : public GameFlowNeighbour {
public:
    QStringList calls;
    int PlayStatus() const override { return 0; }
    void SetPlayStatus(int status) override { calls << CallText("SetPlayStatus", status); }
};

class LifeWindow final : public OnlineWindowView {
public:
    int unloads = 0;
    void Unload() override { ++unloads; }
};

class LifecycleTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        ResetPrefs();
        RecordMessageBoxes();
        ReportedErrors().clear();
        Neighbours().sound = &sound;
        Neighbours().gameFlow = &flow;
        OnlineNeighbours().menus = &lifeMenus;
        SetOnlineWindowView(&window);
        Core().PlayerName = QStringLiteral("Anna");
        AddressSources& s = AddressLookup();
        s.HostName = [] { return QStringLiteral("annabox"); };
        s.Resolve = [](const QString&) { return QList<QHostAddress>{QHostAddress(QStringLiteral("192.0.2.5"))}; };
        s.InterfaceAddresses = [] { return QList<QHostAddress>{}; };
    }
    void TearDown() override {
        EXPECT_TRUE(ReportedErrors().empty());
        SetOnlineWindowView(nullptr);
        ClearModalAnswers();
        ResetAddressLookup();
        ResetLinkState();
        LinkTest::TearDown();
        ResetPrefs();
    }

    // This side waits as host on a free port, listening.
    int Host() {
        const int port = FreePort();
        EXPECT_NE(port, 0);
        Online().ListenPort = port;
        IPListen(port);
        EXPECT_EQ(Winsock().State(), net::kListening);
        LinkState().WaitingAsHost = true;
        return port;
    }
    // A guest of the test connected to the host's port and taken by it.
    std::unique_ptr<QTcpSocket> Guest(int port) {
        auto guest = std::make_unique<QTcpSocket>();
        guest->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
        EXPECT_TRUE(WaitFor([&] { return Winsock().State() == net::kConnected; }, kPatience));
        return guest;
    }
    bool Said(const QString& text) const { return sound.calls.contains(QStringLiteral("SpeakOut(0, %1)").arg(text)); }

    SoundRecorder sound;
    LifeFlow flow;
    LifeMenus lifeMenus;
    LifeWindow window;
};

// Listening, taking a guest, the port in use.

TEST_F(LifecycleTest, OneGuestIsTakenWhileListeningAndASecondFindsNoListener) {
    const int port = Host();
    EXPECT_EQ(LinkState().OnlineRole, kRoleHost);
    auto first = Guest(port);
    EXPECT_EQ(Winsock().RemoteHostIP(), QStringLiteral("127.0.0.1"));
    EXPECT_GE(Online().GuestTakenTick, 0);

    QTcpSocket second;
    second.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
    ASSERT_TRUE(WaitFor([&] { return second.state() == QAbstractSocket::UnconnectedState; }, kPatience))
        << "nobody listens any more";
    EXPECT_EQ(Winsock().State(), net::kConnected) << "the first guest kept";

    // The first guest is the one the host hears.
    first->write("~FX/xL=4%Gus%");
    first->flush();
    ASSERT_TRUE(WaitFor([] { return !Dispatched().isEmpty(); }, kPatience));
    EXPECT_EQ(Dispatched(), QStringList{"xL=4%Gus%"});
}

TEST_F(LifecycleTest, ARequestWhileTheLinksSocketIsClosedIsNotTaken) {
    // Another listener hands its requests to the link's handler while the link's socket is closed.
    net::Socket other;
    other.SetLocalPort(0);
    ASSERT_TRUE(other.Listen(QHostAddress(QHostAddress::LocalHost)));
    int requests = 0;
    other.OnConnectionRequest = [&](int id) {
        ++requests;
        Winsock_ConnectionRequest(id);
    };
    QTcpSocket guest;
    guest.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(other.LocalPort()));
    ASSERT_TRUE(WaitFor([&] { return requests == 1 && guest.state() == QAbstractSocket::UnconnectedState; }, kPatience));
    EXPECT_EQ(Winsock().State(), net::kClosed);
}

TEST_F(LifecycleTest, APortInUseOrInvalidIsToldAndTheSocketStaysClosed) {
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::AnyIPv4, 0));
    for (const int port : {static_cast<int>(taken.serverPort()), 70000}) {
        ShownMessages().clear();
        IPListen(port);
        EXPECT_EQ(Winsock().State(), net::kClosed) << port;
        ASSERT_EQ(ShownMessages().size(), 1u) << port;
        const ShownMessage& box = ShownMessages()[0];
        EXPECT_EQ(box.message, QStringLiteral("Could not initialize IP port: %1.\r\n\r\nIt is probably in use or invalid.").arg(port));
        EXPECT_EQ(box.title, QStringLiteral("Initialization Failed"));
        EXPECT_EQ(box.buttons, (QStringList{"OK", "", "", ""}));
        EXPECT_EQ(box.kind, 2);
        EXPECT_NE(LinkState().OnlineRole, kRoleHost);
    }
}

// The host timer.

TEST_F(LifecycleTest, TheHostTimerBlinksTheChatButtonWhileWaitingAndStopsWhenWaitingEnds) {
    OffScreenTable table;
    // The sixth button, as the status bar's layout numbers it.
    TableLayout().ChatButtonIndex = 6;
    Host();
    TheLinkForDisplay().StartHostWaitingTimer();
    EXPECT_TRUE(HostWaitingTimer().Enabled());
    EXPECT_EQ(HostWaitingTimer().Interval(), 1000);
    EXPECT_EQ(LinkState().HostWaitingTimerTag, 1);

    table.statusItems.clear();
    HostWaitingTimer_Timer();
    EXPECT_EQ(LinkState().HostWaitingTimerTag, -1);
    EXPECT_TRUE(table.statusItems.contains(QStringLiteral("DrawButtonUp(6)")));
    EXPECT_FALSE(table.statusItems.contains(QStringLiteral("RedrawStatusBar(True)"))) << "the chat button only";
    HostWaitingTimer_Timer();
    EXPECT_EQ(LinkState().HostWaitingTimerTag, 1);
    EXPECT_TRUE(HostWaitingTimer().Enabled());
    EXPECT_EQ(Winsock().State(), net::kListening);

    // Waiting ended (withdrawn) with the socket closed: the tick neither listens nor re-arms.
    LinkState().WaitingAsHost = false;
    Winsock().Close();
    HostWaitingTimer_Timer();
    EXPECT_FALSE(HostWaitingTimer().Enabled());
    EXPECT_FALSE(LinkState().HostWaitingTimerEnabled);
    EXPECT_EQ(Winsock().State(), net::kClosed);
    EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(LifecycleTest, AListenerClosedUnderTheHostListensAgainAtTheNextTickStillAsHost) {
    const int port = Host();
    Winsock().Close();
    LinkState().OnlineRole = 0;
    HostWaitingTimer_Timer();
    EXPECT_EQ(Winsock().State(), net::kListening);
    EXPECT_EQ(Winsock().LocalPort(), port);
    EXPECT_EQ(LinkState().OnlineRole, kRoleHost);
    EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(LifecycleTest, AListenerThatCannotListenAgainEndsHostingWithinAboutASecond) {
    OffScreenTable table;
    const int port = Host();
    TheLinkForDisplay().StartHostWaitingTimer();
    Winsock().Close();
    QTcpServer thief;
    ASSERT_TRUE(thief.listen(QHostAddress::AnyIPv4, static_cast<quint16>(port)));
    // The real timer's tick; the limit is only a safety net.
    ASSERT_TRUE(WaitFor([] { return !LinkState().WaitingAsHost; }, kPatience));
    EXPECT_EQ(ShownTitles(), (QStringList{"Initialization Failed", "Can No Longer Listen."}));
    EXPECT_EQ(ShownMessages()[1].message, QStringLiteral("A port error has occured.\r\n\r\nYou are no longer connected."));
    EXPECT_FALSE(HostWaitingTimer().Enabled());
    EXPECT_EQ(Winsock().State(), net::kClosed);
    EXPECT_EQ(LinkState().OnlineRole, 0) << "offline";
    EXPECT_TRUE(lifeMenus.calls.contains(QStringLiteral("CheckOnlineButtons")));
    EXPECT_TRUE(flow.calls.contains(QStringLiteral("SetPlayStatus(0)")));
}

TEST_F(LifecycleTest, AGuestThatStaysSilentIsLetGoAndOneThatSaysItsWholeHelloIsKept) {
    FakeClock clock;
    const int port = Host();
    auto silent = Guest(port);
    clock.Advance(kSilentGuestLimitMs - 1);
    HostWaitingTimer_Timer();
    EXPECT_EQ(Winsock().State(), net::kConnected) << "not yet";
    clock.Advance(1);
    HostWaitingTimer_Timer();
    EXPECT_EQ(Winsock().State(), net::kListening) << "the host waits for the next guest";
    ASSERT_TRUE(WaitFor([&] { return silent->state() == QAbstractSocket::UnconnectedState; }, kPatience));

    // Its whole hello, its level and its offer, ends the limit: a person is deciding from then on.
    auto speaking = Guest(port);
    speaking->write("~FX/xL=4%Bob%~FX/PF=Y0&512");
    speaking->flush();
    ASSERT_TRUE(WaitFor([] { return Online().GuestHeard; }, kPatience)) << "the hello was heard";
    clock.Advance(kSilentGuestLimitMs * 2);
    HostWaitingTimer_Timer();
    EXPECT_EQ(Winsock().State(), net::kConnected);
    EXPECT_EQ(speaking->state(), QAbstractSocket::ConnectedState);
    EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(LifecycleTest, AGuestThatLeavesBeforeItIsAcceptedMakesTheHostListenAgainWithoutABox) {
    const int port = Host();
    auto guest = Guest(port);
    guest->disconnectFromHost();
    ASSERT_TRUE(WaitFor([] { return Winsock().State() == net::kListening; }, kPatience));
    EXPECT_TRUE(LinkState().WaitingAsHost);
    EXPECT_EQ(LinkState().OnlineRole, kRoleHost);
    EXPECT_TRUE(ShownMessages().empty());
    Guest(port);
}

// The tear-down of a waiting host.

TEST_F(LifecycleTest, TheTearDownOfAWaitingHostClosesTheListenerStopsTheTimerAndLeavesTheFolder) {
    OffScreenTable table;
    const QString folder = Root().File(QStringLiteral("hosts"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString entry = QStringLiteral("192d0d2d5c54001XAnna.pxh");
    QFile file(QDir(folder).filePath(entry));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    Online().ForumLocation = folder;
    Online().HostEntryName = entry;
    Online().ChatLineCount = 4;
    Host();
    TheLinkForDisplay().StartHostWaitingTimer();

    bool notice = true;
    IPLinkDisconnect(notice);
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(entry)));
    EXPECT_EQ(Winsock().State(), net::kClosed);
    EXPECT_FALSE(HostWaitingTimer().Enabled());
    EXPECT_FALSE(LinkState().WaitingAsHost);
    EXPECT_EQ(LinkState().OnlineRole, 0);
    EXPECT_EQ(Online().ChatLineCount, 0);
    EXPECT_GE(window.unloads, 1);
    EXPECT_TRUE(lifeMenus.calls.contains(QStringLiteral("OnlineMenusEnable(True)")));
    EXPECT_TRUE(lifeMenus.calls.contains(QStringLiteral("CheckOnlineButtons")));
    EXPECT_TRUE(table.statusItems.contains(QStringLiteral("RedrawStatusBar(True)")));
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("You are no longer online."));
    EXPECT_EQ(ShownMessages()[0].title, kOffline);
    EXPECT_TRUE(notice);

    // The next tick, should one still come, does nothing.
    HostWaitingTimer_Timer();
    EXPECT_EQ(Winsock().State(), net::kClosed);
}

TEST_F(LifecycleTest, ATearDownDuringTheShutDownRestoresNothingButResetsTheLink) {
    Connect();
    LinkState().OnlineGame = true;
    LinkState().OnlineRole = kRoleGuest;
    Core().PlayerName = FinishingSentinel;
    AutoState().AutoPilotOn = true;
    AutoState().AutoActive = true;
    bool notice = false;
    IPLinkDisconnect(notice);
    EXPECT_TRUE(flow.calls.isEmpty()) << "no status line";
    EXPECT_FALSE(lifeMenus.calls.contains(QStringLiteral("CheckOnlineButtons")));
    EXPECT_EQ(Winsock().State(), net::kClosed);
    EXPECT_EQ(LinkState().OnlineRole, 0);
    EXPECT_FALSE(LinkState().OnlineGame);
    EXPECT_FALSE(AutoState().AutoPilotOn);
    EXPECT_FALSE(AutoState().AutoActive);
    EXPECT_TRUE(ShownMessages().empty());
}

// A host listed in a folder directory: every end of its hosting takes both its entry and a guest's
// reserved copy of it, and a guest that leaves unaccepted gives the entry back.

class ListedHostTest : public LifecycleTest {
protected:
    void SetUp() override {
        LifecycleTest::SetUp();
        folder = Root().File(QStringLiteral("hosts"));
        ASSERT_TRUE(QDir().mkpath(folder));
        FredHostsAt(folder);
        Online().ForumLocation = folder;
    }
    // This side listens (on the same port each time) and lists itself, as Be A Host does; its
    // entry's name.
    QString BeListed() {
        if (port == 0) port = FreePort();
        Online().ListenPort = port;
        IPListen(port);
        EXPECT_EQ(Winsock().State(), net::kListening);
        LinkState().WaitingAsHost = true;
        Online().HostingMode = 2;
        EXPECT_TRUE(FTPAddHost());
        return Online().HostEntryName;
    }
    // A guest of the list connected and holding the entry, as the program's guest does.
    std::unique_ptr<QTcpSocket> GuestReserves(const QString& entry) {
        auto guest = Guest(port);
        EXPECT_TRUE(FTPReserveHost(entry)) << "the guest holds the entry";
        return guest;
    }
    QStringList Files() const { return QDir(folder).entryList(QDir::Files, QDir::Name); }

    QString folder;
    int port = 0;
};

TEST_F(ListedHostTest, TheHostsDisconnectTakesTheReservedCopyTooSoItsNextListingCanBeReserved) {
    const QString entry = BeListed();
    auto guest = GuestReserves(entry);
    ASSERT_EQ(Files(), QStringList{FTPBackupName(entry)});

    // The guest opens, has the host's offer, and asks to play; the host answers "Disconnect".
    guest->write("~FX/xL=4%Gus%~FX/PF=Y0&512");
    guest->flush();
    QByteArray offer;
    ASSERT_TRUE(WaitFor(
        [&] {
            offer += guest->readAll();
            return offer.contains("PF=");
        },
        kPatience));
    QueuedMessageAnswers().push_back(1);
    guest->write("~FX/HC=gbox (10.0.0.5:54002)Gus");
    guest->flush();
    ASSERT_TRUE(WaitFor([] { return !LinkState().WaitingAsHost; }, kPatience));
    EXPECT_TRUE(ShownTitles().contains(QStringLiteral("Zodazoda & Ruvuduz - Guest Acceptance")));
    EXPECT_EQ(Files(), QStringList()) << "both names gone";

    // Listed again under the same name, the host can be reserved by the next guest.
    EXPECT_EQ(BeListed(), entry);
    EXPECT_TRUE(FTPReserveHost(entry));
}

TEST_F(ListedHostTest, AGuestThatLeavesUnacceptedGivesTheEntryBackAndTheEndOfHostingTakesBothNames) {
    const QString entry = BeListed();
    auto first = GuestReserves(entry);
    first->disconnectFromHost();
    ASSERT_TRUE(WaitFor([] { return Winsock().State() == net::kListening; }, kPatience));
    EXPECT_EQ(Files(), QStringList{entry}) << "listed again";

    auto second = GuestReserves(entry);
    bool notice = false;
    IPLinkDisconnect(notice);
    EXPECT_EQ(Files(), QStringList());

    // A reserved copy some earlier session left behind does not stop the host's next listing.
    QFile stale(QDir(folder).filePath(FTPBackupName(entry)));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    EXPECT_EQ(BeListed(), entry);
    EXPECT_TRUE(FTPReserveHost(entry));
}

// The guest.

class GuestTest : public LifecycleTest {
protected:
    void SetUp() override {
        LifecycleTest::SetUp();
        ASSERT_TRUE(host.listen(QHostAddress::LocalHost, 0));
        LinkState().OnlineRole = kRoleGuest;
        Online().ListenPort = 54001;
    }
    // The link's socket connects to the host of the test; the host's end once it stands.
    QTcpSocket* Join() {
        net::Socket& socket = Winsock();
        socket.SetLocalPort(0);
        socket.SetRemoteHost(QStringLiteral("127.0.0.1"));
        socket.SetRemotePort(host.serverPort());
        EXPECT_TRUE(socket.Connect());
        EXPECT_TRUE(WaitFor([&] { return host.hasPendingConnections(); }, kPatience));
        QTcpSocket* end = host.nextPendingConnection();
        EXPECT_TRUE(WaitFor([&] { return socket.State() != net::kConnecting; }, kPatience));
        return end;
    }
    // What the host's end read until the guest closed or the text holds `count` frames.
    static QByteArray HostReads(QTcpSocket& end, int count) {
        QByteArray got;
        WaitFor(
            [&] {
                got += end.readAll();
                return got.count("~FX") >= count || end.state() != QAbstractSocket::ConnectedState;
            },
            kPatience);
        return got + end.readAll();
    }
    QTcpServer host;
};

TEST_F(GuestTest, AGuestWhoseConnectionStandsSendsItsLevelNameAndRuleMasks) {
    Online().GuestMode = 1;
    Online().CommFormMode = kCommFormDirect;
    QTcpSocket* end = Join();
    ASSERT_NE(end, nullptr);
    const QString masks = QStringLiteral("Y%1&%2").arg(OnlinePrefsEncodeA()).arg(OnlinePrefsEncodeB());
    EXPECT_EQ(QString::fromUtf8(HostReads(*end, 2)), QStringLiteral("~FX/xL=4%Anna%~FX/PF=") + masks);
    EXPECT_EQ(Online().OwnHostText, QStringLiteral("annabox (192.0.2.5:54001)"));
    EXPECT_EQ(Online().DefaultRuleMaskA, OnlinePrefsEncodeA());
    EXPECT_EQ(window.unloads, 0) << "the window the guest waits in stays up while the host decides";
    EXPECT_EQ(Winsock().State(), net::kConnected);
}

TEST_F(GuestTest, AListedHostIsReservedFirstAndAGuestThatLostItLetsTheHostGo) {
    const QString folder = Root().File(QStringLiteral("hosts"));
    ASSERT_TRUE(QDir().mkpath(folder));
    FredHostsAt(folder);
    Online().ForumLocation = folder;
    const QString entry = QStringLiteral("127d0d0d1c54001XFred.pxh");
    QFile file(QDir(folder).filePath(entry));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    Online().HostCount = 1;
    Online().SelectedHost = 1;
    Online().HostEntryNames[1] = entry;

    // Connecting to the chosen host (3): this guest takes the entry and speaks.
    Online().GuestMode = 3;
    QTcpSocket* first = Join();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(HostReads(*first, 2).startsWith("~FX/xL=4%Anna%"));
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(FTPBackupName(entry))));
    EXPECT_TRUE(ShownMessages().empty());

    // Another try finds the entry held: nothing is sent and the connection is closed.
    Winsock().Close();
    Online().GuestMode = 2;
    QTcpSocket* second = Join();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(HostReads(*second, 1).isEmpty());
    EXPECT_EQ(second->state(), QAbstractSocket::UnconnectedState) << "the host is not kept waiting";
    EXPECT_EQ(Winsock().State(), net::kClosed);
    ASSERT_FALSE(ShownMessages().empty());
    EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("Another guest beat you to it."));
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Host No Longer Available"));
}

TEST_F(GuestTest, ARefusedConnectionOnlyMarksItAndAnotherErrorEndsTheAttempt) {
    const int closedPort = FreePort();
    net::Socket& socket = Winsock();
    socket.SetLocalPort(0);
    socket.SetRemoteHost(QStringLiteral("127.0.0.1"));
    socket.SetRemotePort(closedPort);
    ASSERT_TRUE(socket.Connect());
    ASSERT_TRUE(WaitFor([] { return Online().ConnectRefused; }, kPatience));
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_EQ(LinkState().OnlineRole, kRoleGuest) << "the connecting loop gives up, not the event";

    Winsock_Error({5, QStringLiteral("broken"), false});
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("Cannot communicate with specified host."));
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral(" - Cannot Connect"));
    EXPECT_EQ(LinkState().OnlineRole, 0) << "torn down";
    EXPECT_GE(window.unloads, 1);
}

// The ends of a link during a game.

class DropTest : public LifecycleTest {
protected:
    void SetUp() override {
        LifecycleTest::SetUp();
        Connect();
        SetLevel(3);
        testPeer.receipts = testPeer.confirms = true;
        LinkState().OnlineGame = true;
        LinkState().OnlineRole = kRoleHost;
    }
    void TearDown() override {
        // The status box's watch loads the hidden form that owns it.
        if (FormLoaded<IconsForm>()) Icons().Unload();
        LifecycleTest::TearDown();
    }
    // The peer's end has closed and this side, idle in its event loop, has handled what followed.
    void PeerCloses() {
        testPeer.Close();
        WaitAtLoopTop([] { return false; }, 200);
    }
    // What the link left for the loop's top (the tear-down once the action has unwound) is done.
    static bool TornDownAtTheLoopsTop() {
        return WaitAtLoopTop([] { return !LinkState().OnlineGame && Online().PendingDrop == 0; }, kPatience);
    }
    static int Reports() {
        int n = 0;
        for (const ShownMessage& m : ShownMessages()) n += m.message == kPeerLeft ? 1 : 0;
        return n;
    }
    // Online > Show Status brings its box up; `lose` loses the peer under it, and the box closes
    // once the link's events have run, its watch (the EventCatcher, which the box's activation
    // starts in the program) ticking meanwhile. The reports the box lets through are counted.
    void LoseThePeerUnderTheStatusBox(const std::function<void()>& lose) {
        bool boxUp = false;
        AnswerNextModal([&](Form& form) {
            boxUp = true;
            Icons().EventCatcher.SetEnabled(true);
            lose();
            EXPECT_TRUE(WaitFor([] { return (Online().LinkDropped || !LinkState().OnlineGame) && !Icons().EventCatcher.Enabled(); },
                                kPatience));
            // Under the box the loss is only noted: the vanished peer, told once, no drop pending
            // yet (the box's close carries it out, or sets it pending for the action below).
            EXPECT_TRUE(LinkState().OnlineGame);
            EXPECT_TRUE(Online().LinkDropped);
            EXPECT_EQ(Online().DisconnectCause, kCausePeerVanished);
            EXPECT_TRUE(Online().DropReported);
            EXPECT_EQ(Online().PendingDrop, 0);
            form.Unload(CloseReason::User);
        });
        ClickOnlineStatus();
        EXPECT_TRUE(boxUp);
    }
};

TEST_F(DropTest, ThePeersExFollowedAtOnceByItsCloseIsReportedOnce) {
    testPeer.Close();
    IPLinkDroppedByThem(QStringLiteral("EX"));
    WaitFor([] { return false; }, 200);
    EXPECT_EQ(Reports(), 1);
    EXPECT_EQ(ShownTitles(), QStringList{kOffline});
    EXPECT_TRUE(Said(QStringLiteral("Your opponent has disconnected.")));
    EXPECT_EQ(Winsock().State(), net::kClosed);
    EXPECT_FALSE(LinkState().OnlineGame);
    EXPECT_TRUE(flow.calls.contains(QStringLiteral("SetPlayStatus(0)"))) << "the offline status line";
}

TEST_F(DropTest, APeerThatVanishesIsReportedOnceAndTheLinkEnds) {
    PeerCloses();
    EXPECT_EQ(Reports(), 1);
    EXPECT_EQ(Winsock().State(), net::kClosed);
    EXPECT_FALSE(LinkState().OnlineGame);
    EXPECT_TRUE(lifeMenus.calls.contains(QStringLiteral("CheckOnlineButtons")));

    // A second loss of the same connection (a late error) adds no report.
    Online().DropReported = true;
    Winsock_Error({7, QStringLiteral("reset"), false});
    EXPECT_EQ(ShownMessages().size(), 1u);
}

TEST_F(DropTest, APeerLostUnderAMessageBoxIsToldOnceAfterItClosesAndTheLinkEnds) {
    struct Case {
        const char* loss;
        std::function<void()> lose;
    };
    const std::vector<Case> cases{
        {"the peer's close", [this] { testPeer.Close(); }},
        {"the peer's EX", [this] { testPeer.Send(QStringLiteral("EX"), QStringLiteral("OK")); }},
        {"a socket error", [] { Winsock_Error({7, QStringLiteral("reset"), false}); }},
    };
    for (const Case& c : cases) {
        if (Winsock().State() != net::kConnected) {
            Connect();
            SetLevel(3);
        }
        LinkState().OnlineGame = true;
        LinkState().OnlineRole = kRoleHost;
        Online().DropReported = false;
        ShownMessages().clear();
        sound.calls.clear();
        flow.calls.clear();
        LoseThePeerUnderTheStatusBox(c.lose);
        EXPECT_EQ(Reports(), 1) << c.loss;
        EXPECT_EQ(ShownTitles(), QStringList{kOffline}) << c.loss;
        EXPECT_TRUE(Said(QStringLiteral("Your opponent has disconnected."))) << c.loss;
        EXPECT_FALSE(LinkState().OnlineGame) << c.loss;
        EXPECT_EQ(Winsock().State(), net::kClosed) << c.loss;
        EXPECT_TRUE(flow.calls.contains(QStringLiteral("SetPlayStatus(0)"))) << c.loss << ": the offline status line";
        EXPECT_FALSE(Online().LinkDropped) << c.loss;
        EXPECT_EQ(Online().DisconnectCause, kCauseNone) << c.loss;
    }
}

TEST_F(DropTest, APeerLostUnderAMessageBoxDuringAnActionIsToldAfterItAndEndsWithTheAction) {
    // The player's move waits for the peer's (the game flow's busy state is on).
    Core().MustWait = true;
    LoseThePeerUnderTheStatusBox([this] { testPeer.Close(); });
    EXPECT_EQ(Reports(), 1) << "told as the box closed";
    EXPECT_TRUE(LinkState().OnlineGame) << "the action below the box still runs";
    EXPECT_EQ(Online().PendingDrop, kDropPeer);
    EXPECT_TRUE(Core().MustWait);

    ClearMustWait();
    EXPECT_EQ(Winsock().State(), net::kClosed);
    EXPECT_TRUE(TornDownAtTheLoopsTop());
    EXPECT_EQ(Reports(), 1);
}

TEST_F(DropTest, AnErrorDuringAGameIsReportedAsTheLostOpponent) {
    Winsock_Error({7, QStringLiteral("reset"), false});
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("Can no longer communicate with opponent.\r\n\r\nYou are no longer online."));
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral(" - Offline"));
    EXPECT_TRUE(Online().DropReported);
    EXPECT_EQ(Winsock().State(), net::kClosed);
}

TEST_F(DropTest, OwnDisconnectSendsExAndBringsTheOfflineGameBackWithoutABox) {
    IPLinkPrepareDrop(true);
    ASSERT_TRUE(WaitFor([this] { return testPeer.GotOf(QStringLiteral("EX")) == QStringList{"OK"}; }, kPatience));
    EXPECT_EQ(Winsock().State(), net::kClosed) << "closed by this side";
    EXPECT_TRUE(Said(QStringLiteral("Disconnecting")));
    EXPECT_FALSE(LinkState().OnlineGame);
    EXPECT_TRUE(flow.calls.contains(QStringLiteral("SetPlayStatus(0)")));
    WaitFor([] { return false; }, 200);
    EXPECT_TRUE(ShownMessages().empty()) << "no box: neither a notice nor the peer's close";
    EXPECT_GE(window.unloads, 1);
}

TEST_F(DropTest, ThePeersCloseAfterOwnDisconnectShowsNoBox) {
    Online().DisconnectCause = kCauseOwnDisconnect;
    PeerCloses();
    EXPECT_EQ(Reports(), 0);
    EXPECT_EQ(Winsock().State(), net::kClosed);
}

TEST_F(DropTest, ThePeersExDuringAFlightIsReportedAtOnceAndTornDownAfterIt) {
    Core().MustWait = true;
    IPLinkDroppedByThem(QStringLiteral("EX"));
    EXPECT_EQ(Reports(), 1) << "told at once";
    EXPECT_EQ(Online().PendingDrop, kDropPeer);
    EXPECT_TRUE(Prefs().NoAnimation);
    EXPECT_TRUE(Prefs().QuickDeal);
    EXPECT_TRUE(Game().QuickDisplayActive);
    EXPECT_EQ(Winsock().State(), net::kConnected) << "the tear-down waits";

    PeerCloses();
    EXPECT_EQ(Reports(), 1) << "the close meanwhile is silent";
    EXPECT_TRUE(LinkState().OnlineGame);

    ClearMustWait();
    EXPECT_EQ(Winsock().State(), net::kClosed);
    EXPECT_TRUE(TornDownAtTheLoopsTop());
    EXPECT_EQ(Reports(), 1);
}

TEST_F(DropTest, OwnDisconnectDuringAFlightSendsNothingUntilTheFlightEnds) {
    Core().MustWait = true;
    Game().PlayStatus = 2;
    IPLinkPrepareDrop(true);
    EXPECT_EQ(Online().PendingDrop, kDropOwn);
    EXPECT_TRUE(Online().PendingDropNotice);
    ASSERT_TRUE(testPeer.Drain());
    EXPECT_TRUE(testPeer.GotOf(QStringLiteral("EX")).isEmpty());
    EXPECT_EQ(Winsock().State(), net::kConnected);

    ClearMustWait();
    FullEventTurn();  // the peer (in this process) reads what came before the closed link's end
    EXPECT_EQ(testPeer.GotOf(QStringLiteral("EX")), QStringList{"OK"});
    EXPECT_EQ(Winsock().State(), net::kClosed);
    EXPECT_TRUE(TornDownAtTheLoopsTop());
    EXPECT_TRUE(ShownMessages().empty()) << "the online game's end needs no notice";
}

// The peer's close, its error or this side's own end handled inside a yield (the waits of a deal,
// a flight, the opponent's move) or while the program is busy: an action may still run below, and
// would go on with the online round over the offline game brought back. The link counts as dropped
// at once (the action's waits end, the socket is closed), and the session ends only at the event
// loop's top.
TEST_F(DropTest, ALossInsideAnActionEndsTheSessionOnlyOnceTheActionHasUnwound) {
    struct Case {
        const char* loss;
        bool busy;  // the program busy (MustWait) rather than inside a yield
        std::function<void(TestPeer&)> lose;
    };
    const std::vector<Case> cases{
        {"the peer's close in a yield", false,
         [](TestPeer& peer) {
             peer.Close();
             WaitFor([] { return Online().LinkDropped; }, kPatience);
         }},
        {"a socket error in a yield", false,
         [](TestPeer&) {
             QTimer::singleShot(0, [] { Winsock_Error({7, QStringLiteral("reset"), false}); });
             WaitFor([] { return Online().LinkDropped; }, kPatience);
         }},
        {"this side's disconnect while the opponent moves", true,
         [](TestPeer&) {
             Game().PlayStatus = kStatusOpponentMoves;
             IPLinkPrepareDrop(false);
             Game().PlayStatus = 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loss);
        if (Winsock().State() != net::kConnected) {
            Connect();
            SetLevel(3);
        }
        LinkState().OnlineGame = true;
        LinkState().OnlineRole = kRoleHost;
        Online().DropReported = false;
        flow.calls.clear();
        Core().MustWait = c.busy;
        c.lose(testPeer);

        EXPECT_TRUE(LinkState().OnlineGame) << "the online game stays the game in memory under the action";
        EXPECT_TRUE(Online().LinkDropped);
        EXPECT_NE(Online().PendingDrop, 0) << "every wait of the action ends";
        EXPECT_EQ(Winsock().State(), net::kClosed) << "the peer learns of the end at once";
        EXPECT_FALSE(flow.calls.contains(QStringLiteral("SetPlayStatus(0)"))) << "no offline status yet";

        // A wait further inside the action still does not end the session.
        WaitFor([] { return false; }, 100);
        EXPECT_TRUE(LinkState().OnlineGame);

        Core().MustWait = false;
        EXPECT_TRUE(TornDownAtTheLoopsTop());
        EXPECT_FALSE(Online().LinkDropped);
        EXPECT_TRUE(flow.calls.contains(QStringLiteral("SetPlayStatus(0)"))) << "the offline status line";
        EXPECT_FALSE(Core().MustWait);
    }
}

TEST_F(DropTest, WrongGameAndDeclineAreToldByTheirOwnBoxes) {
    struct Case {
        QString code;
        QString data;
        QString message;
        QString title;
        QString spoken;
    };
    const QString older = QStringLiteral("The host is waiting with an older version player.\r\n\r\nYou are not online.");
    const std::vector<Case> cases{
        {"WG", "~F3", older, "Zodazoda & Ruvuduz - Game Mismatch", "Wrong game."},
        {"WG", "~FC", older, "Zodazoda & Ruvuduz - Game Mismatch", "Wrong game."},
        {"WG", "~FQ", "The host is not waiting for a Zodazoda && Ruvuduz player.\r\n\r\nYou are not online.",
         "Zodazoda & Ruvuduz - Game Mismatch", "Wrong game."},
        {"DE", "OK", "The host party has declined.\r\n\r\nYou are not online.", kOffline, "Your opponent has declined."},
    };
    for (const Case& c : cases) {
        ShownMessages().clear();
        sound.calls.clear();
        LinkState().OnlineGame = false;
        LinkState().OnlineRole = kRoleGuest;
        Online().ReceivedData = c.data;
        IPLinkDroppedByThem(c.code);
        ASSERT_EQ(ShownMessages().size(), 1u) << c.data.toStdString();
        EXPECT_EQ(ShownMessages()[0].message, c.message) << c.data.toStdString();
        EXPECT_EQ(ShownMessages()[0].title, c.title) << c.data.toStdString();
        EXPECT_TRUE(Said(c.spoken)) << c.data.toStdString();
        EXPECT_EQ(LinkState().OnlineRole, 0) << c.data.toStdString();
        EXPECT_FALSE(Online().DropReported) << "a refusal is no lost link";
    }
}

}  // namespace
}  // namespace rvz::testing
