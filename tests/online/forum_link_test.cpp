// The forum link: the game starting its forum server and taking its connection back on 127.0.0.1,
// commands sent one at a time and replies received whole, the waits' limits and the lost link.
// Against the real kestrow with a real FTP server on this computer, and against a stand-in
// (fake_forum_server.cpp) that plays what a test asks of it.

#include "link_fixture.h"

#include "core/error_report.h"
#include "core/pointer.h"
#include "core/programs.h"
#include "kestrow/forum_harness.h"
#include "online/forum_link.h"
#include "online/window_view.h"
#include "platform/basic.h"
#include "platform/folders.h"
#include "platform/shell.h"
#include "support/message_recorder.h"
#include "support/qstring_print.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace rvz::testing {
namespace {

const QString kFake = QStringLiteral(FAKE_FORUM_SERVER);
const QString kUser = QStringLiteral("fdg");
const QString kPassword = QStringLiteral("pw:Secret9");
const QString kJose = QStringLiteral("192d0d2d17c54001XJos\u00e9.pxh");

// The online window's log as the link writes into it.
class LogView final : public OnlineWindowView {
public:
    bool shown = true;
    QStringList lines;
    int clears = 0;
    bool Shown() const override { return shown; }
    void Clear() override {
        ++clears;
        lines.clear();
    }
    void Print(const QString& line) override { lines << line; }
};

// A view whose log fails as it is written to.
class FailingView final : public OnlineWindowView {
public:
    bool Shown() const override { return true; }
    void Print(const QString&) override { Raise(5); }
};

class ForumLinkTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        SetOnlineWindowView(&view);
        ForumSetup().program = kFake;
        ForumSetup().port = FreePort();
        ASSERT_NE(ForumSetup().port, 0);
        // Every accepted arrival, as the exchange's forum-server side.
        LocalWinsock().OnDataArrival = [this](qint64 bytes) {
            LocalWinsock_DataArrival(bytes);
            ++forumArrivals;
            if (Online().ForumProcessRunning) exchange << QStringLiteral("< ") + Online().ForumReply;
        };
        ReportedErrors().clear();
    }
    void TearDown() override {
        for (const char* name : {"FAKE_FORUM_RECORD", "FAKE_FORUM_DELAY", "FAKE_FORUM_HELLO", "FAKE_FORUM_REPLIES"}) qunsetenv(name);
        SetOnlineWindowView(nullptr);
        ClearModalAnswers();
        LinkTest::TearDown();
        shell::EndAllChildren();
    }

    // The stand-in's part, through the environment it inherits.
    static void Fake(const char* name, const QByteArray& value) { qputenv(name, value); }

    // A command as the game sends it, noted in the exchange.
    void Send(const QString& text) {
        exchange << QStringLiteral("> ") + text;
        LocalIPSend(text);
    }
    // Sends and waits for the reply.
    QString Ask(const QString& text) {
        Online().AwaitingAck = false;
        Send(text);
        EXPECT_TRUE(WaitFor([] { return !Online().AwaitingAck; }, kForumLimit));
        return Online().ForumReply;
    }

    // The listing conversation as the game holds it, from "OPEN" (or, the directory already open,
    // from "CONN"): every reply answered as the conversation's table says, "" and "ACK" waited
    // past. The entry names found; the exchange word for word in `exchange`.
    QStringList Listing(const QString& location) {
        OnlineState& o = Online();
        if (!o.ForumOpen) {
            o.ForumOpen = true;
            Send(QStringLiteral("OPEN") + location);
        } else {
            o.ForumReply = QStringLiteral("ACCS");
        }
        QStringList names;
        for (int round = 0; round < 200; ++round) {
            const bool replied = WaitFor(
                [] {
                    const QString& r = Online().ForumReply;
                    return (!r.isEmpty() && r != QLatin1String("ACK")) || LocalWinsock().State() != net::kConnected;
                },
                kForumLimit);
            if (!replied || LocalWinsock().State() != net::kConnected) {
                ADD_FAILURE() << "no reply, or the link went down";
                return names;
            }
            const QString reply = o.ForumReply;
            o.ForumReply.clear();
            if (reply == QLatin1String("ICON") || reply == QLatin1String("SERV") || reply == QLatin1String("SCAN")) {
                Send(QStringLiteral("ACK"));
            } else if (reply == QLatin1String("ACCS")) {
                o.AwaitingAck = false;
                Send(QStringLiteral("CONN"));
            } else if (reply == QLatin1String("RETR")) {
                Send(QStringLiteral("LIST"));
            } else if (reply == QLatin1String("FTPFAIL")) {
                ADD_FAILURE() << "the forum server failed";
                return names;
            } else if (reply == QLatin1String("<end filelist>")) {
                Send(QStringLiteral("ACK"));
                return names;
            } else {
                names << reply;
                Send(QStringLiteral("ACK"));
            }
        }
        ADD_FAILURE() << "the listing did not end";
        return names;
    }

    // Nothing arrives from the forum server for a while.
    bool QuietFor(int ms) {
        const int before = forumArrivals;
        Wait(ms);
        return forumArrivals == before;
    }

    // A safety limit for the waits on the real forum server (it bounds its own FTP work below it).
    static constexpr int kForumLimit = 30000;

    LogView view;
    QStringList exchange;
    int forumArrivals = 0;
};

TEST_F(ForumLinkTest, TheChildGetsTheOneArgumentPnAndThePortAndItsTokenOnlyInItsEnvironment) {
    const QString record = Root().File(QStringLiteral("arguments.txt"));
    Fake("FAKE_FORUM_RECORD", record.toLocal8Bit());
    // A host that lists itself waits on its own port.
    Online().ListenPort = 54001;
    ASSERT_TRUE(LocalIPOpen());

    const QString port = QString::number(ForumSetup().port);
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("PN") + port, QStringLiteral("token 32")}));
    EXPECT_FALSE(qEnvironmentVariableIsSet(kForumTokenVariable)) << "the token is the child's alone";

    const OnlineState& o = Online();
    EXPECT_EQ(o.ListenPort, 54001) << "the game link's port is the host's, not the forum's";
    EXPECT_TRUE(o.ForumProcessRunning);
    EXPECT_NE(o.ForumProcessId, 0);
    EXPECT_TRUE(shell::ChildRunning(o.ForumProcessId));
    EXPECT_EQ(LocalWinsock().State(), net::kConnected);
    EXPECT_EQ(LocalWinsock().RemoteHostIP(), QStringLiteral("127.0.0.1"));
    EXPECT_FALSE(o.ForumOpen);
    EXPECT_EQ(o.ForumReply, QString());

    // The listener closed with the one connection taken.
    QTcpSocket late;
    late.connectToHost(QHostAddress::LocalHost, quint16(ForumSetup().port));
    EXPECT_FALSE(late.waitForConnected(2000));
}

TEST_F(ForumLinkTest, ConnectionsWithoutTheTokenAreClosedAndChangeNothing) {
    // The stand-in connects late; meanwhile others come to the port.
    Fake("FAKE_FORUM_DELAY", "600");
    Fake("FAKE_FORUM_REPLIES", "SHUT=DONE");
    struct Intruder {
        QByteArray sends;
        bool closesAfter;
        std::unique_ptr<QTcpSocket> socket;
    };
    std::vector<Intruder> intruders;
    intruders.push_back({QByteArray(32, '0'), false, nullptr});  // as many bytes as the token, others
    intruders.push_back({QByteArray(40, 'a'), false, nullptr});  // more bytes than the token has
    intruders.push_back({"0123", true, nullptr});                // a few bytes, then gone
    intruders.push_back({"", false, nullptr});                   // connected and silent
    QTimer::singleShot(50, [&] {
        for (Intruder& i : intruders) {
            i.socket = std::make_unique<QTcpSocket>();
            i.socket->connectToHost(QHostAddress::LocalHost, quint16(ForumSetup().port));
            if (!i.socket->waitForConnected(kPatience)) continue;
            i.socket->write(i.sends);
            i.socket->flush();
            if (i.closesAfter) i.socket->disconnectFromHost();
        }
    });
    ASSERT_TRUE(LocalIPOpen());
    for (const Intruder& i : intruders) {
        ASSERT_TRUE(i.socket != nullptr);
        EXPECT_TRUE(WaitFor([&] { return i.socket->state() == QAbstractSocket::UnconnectedState; }, kPatience))
            << "closed: " << i.sends.constData();
    }
    EXPECT_EQ(Online().ForumReply, QString());
    EXPECT_FALSE(Online().AwaitingAck);
    EXPECT_EQ(forumArrivals, 0);
    // The connection kept is the forum server's own.
    EXPECT_EQ(Ask(QStringLiteral("SHUT")), QStringLiteral("DONE"));
}

TEST_F(ForumLinkTest, TheListenerIsOnLoopbackOnlyAndTakesNobodyWhileNoStartAwaitsIt) {
    LocalIPListen(ForumSetup().port);
    ASSERT_EQ(LocalWinsock().State(), net::kListening);

    // Another loopback address of this computer finds nobody listening there.
    QTcpSocket elsewhere;
    elsewhere.connectToHost(QHostAddress(QStringLiteral("127.0.0.2")), quint16(ForumSetup().port));
    EXPECT_FALSE(elsewhere.waitForConnected(2000));
    EXPECT_EQ(elsewhere.error(), QAbstractSocket::ConnectionRefusedError);

    // With no forum server being started no connection is kept, however it begins.
    QTcpSocket stranger;
    stranger.connectToHost(QHostAddress::LocalHost, quint16(ForumSetup().port));
    ASSERT_TRUE(stranger.waitForConnected(kPatience));
    stranger.write(QByteArray(32, 'f'));
    stranger.flush();
    EXPECT_TRUE(WaitFor([&] { return stranger.state() == QAbstractSocket::UnconnectedState; }, kPatience));
    EXPECT_EQ(LocalWinsock().State(), net::kListening);
    EXPECT_FALSE(Online().ForumProcessRunning);
}

TEST_F(ForumLinkTest, APortThatCannotBeHadShowsItsBoxAndStartsNothing) {
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, quint16(ForumSetup().port)));
    RecordMessageBoxes();
    EXPECT_FALSE(LocalIPOpen());
    ASSERT_EQ(ShownMessages().size(), 1u);
    const ShownMessage& box = ShownMessages().front();
    EXPECT_EQ(box.message, QStringLiteral("Could not initialize local IP port.\r\n\r\nIt is probably in use or invalid."));
    EXPECT_EQ(box.kind, 2);
    EXPECT_EQ(box.buttons, (QStringList{QStringLiteral("OK"), {}, {}, {}}));
    EXPECT_EQ(box.defaultAnswer, 1);
    EXPECT_EQ(box.title, QStringLiteral("Initialization Failed"));
    EXPECT_EQ(LocalWinsock().State(), net::kClosed);
    EXPECT_EQ(Online().ForumProcessId, 0);
    EXPECT_FALSE(Online().ForumProcessRunning);
}

TEST_F(ForumLinkTest, AForumServerThatIsMissingEndsOrDoesNotConnectInTimeIsNo) {
    struct Case {
        const char* what;
        QString program;
        QByteArray hello;
        QByteArray delay;
    };
    ForumSetup().connectLimitMs = 1500;
    const std::vector<Case> cases = {
        {"missing", Root().File(QStringLiteral("program/online/kestrow")), "token", "0"},
        {"ends at once", kFake, "exit", "0"},
        {"brings another token", kFake, "wrong", "0"},
        {"keeps quiet", kFake, "none", "0"},
        {"connects too late", kFake, "token", "4000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ForumSetup().program = c.program;
        Fake("FAKE_FORUM_HELLO", c.hello);
        Fake("FAKE_FORUM_DELAY", c.delay);
        EXPECT_FALSE(LocalIPOpen());
        EXPECT_EQ(Online().ForumProcessId, 0);
        EXPECT_FALSE(Online().ForumProcessRunning);
        EXPECT_EQ(LocalWinsock().State(), net::kClosed);
    }
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(ForumLinkTest, TheForumServerIsFoundInTheProgramFolderElseBesideTheGame) {
    ForumSetup().program.clear();
    Root().Write(QStringLiteral("program/readme.txt"), "x");
    folders::Reset();
    EXPECT_EQ(ForumServerProgram(), QCoreApplication::applicationDirPath() + QStringLiteral("/kestrow"));
    Root().Write(QStringLiteral("program/online/kestrow"), "x");
    EXPECT_EQ(ForumServerProgram(), Root().File(QStringLiteral("program/online/kestrow")));
    folders::Reset();
}

TEST_F(ForumLinkTest, AFirstListingOfOneHostWordForWordThenASecondFromConn) {
    QTemporaryDir served;
    ASSERT_TRUE(QDir(served.path()).mkpath(QStringLiteral("hosts")));
    QFile entry(served.filePath(QStringLiteral("hosts/") + kJose));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("\"FN=" + kJose.toUtf8() + "\"\r\n");
    entry.close();
    FtpServer ftp;
    ASSERT_TRUE(ftp.Start(served.path(), kUser, kPassword)) << ftp.Error().toStdString();
    const QString location =
        QStringLiteral("ftp.localhost:%1/hosts:%2:%3").arg(ftp.Port()).arg(kUser, kPassword);

    ForumSetup().program = KestrowProgram();
    ASSERT_TRUE(LocalIPOpen());
    EXPECT_EQ(Listing(location), QStringList{kJose});
    EXPECT_EQ(exchange, (QStringList{
                            "> OPEN" + location, "< ICON", "> ACK", "< SERV", "> ACK", "< ACCS", "> CONN", "< SCAN",
                            "> ACK", "< RETR", "> LIST", "< " + kJose, "> ACK", "< <end filelist>", "> ACK"}));
    EXPECT_TRUE(QuietFor(400)) << "the last ACK is not answered";
    EXPECT_TRUE(Online().ForumOpen);

    exchange.clear();
    EXPECT_EQ(Listing(location), QStringList{kJose});
    EXPECT_EQ(exchange, (QStringList{"> CONN", "< SCAN", "> ACK", "< RETR", "> LIST", "< " + kJose, "> ACK",
                                     "< <end filelist>", "> ACK"}));

    // The location went to the forum server alone: nothing shown, nothing reported.
    EXPECT_TRUE(view.lines.isEmpty());
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(ForumLinkTest, ShutIsAnsweredAndTheServerEndsWhileAnotherStartEndsTheOneBefore) {
    ForumSetup().program = KestrowProgram();
    ASSERT_TRUE(LocalIPOpen());
    const shell::ChildId first = Online().ForumProcessId;
    ASSERT_TRUE(LocalIPOpen()) << "a second start while the first runs";
    const shell::ChildId second = Online().ForumProcessId;
    EXPECT_NE(second, first);
    EXPECT_FALSE(shell::ChildRunning(first)) << "the one before is gone";
    EXPECT_TRUE(shell::ChildRunning(second));

    Online().ForumOpen = true;
    EXPECT_EQ(Ask(QStringLiteral("SHUT")), QStringLiteral("DONE"));
    ASSERT_TRUE(WaitFor([&] { return shell::ChildExitCode(second) != shell::kStillActive; }, kPatience));
    EXPECT_EQ(shell::ChildExitCode(second), 0);
    // Its end closed the link on the game's side, without a word.
    ASSERT_TRUE(WaitFor([] { return LocalWinsock().State() == net::kClosed; }, kPatience));
    EXPECT_FALSE(Online().ForumProcessRunning);
    EXPECT_FALSE(Online().ForumOpen);
    EXPECT_TRUE(view.lines.isEmpty());

    // A running forum server is ended only by its id, and the link's flags go with it.
    ASSERT_TRUE(LocalIPOpen());
    Online().ForumOpen = true;
    EXPECT_TRUE(EndShelledProcess(Online().ForumProcessId));
    EXPECT_FALSE(Online().ForumProcessRunning);
    EXPECT_FALSE(Online().ForumOpen);
}

TEST_F(ForumLinkTest, AckRepliesAreWaitedPastAndEachArrivalIsOneWholeReply) {
    Fake("FAKE_FORUM_REPLIES", "CONN=ACK|SCAN;ACK=RETR;LIST=Anna.pxhBert.pxh");
    ASSERT_TRUE(LocalIPOpen());
    Online().ForumOpen = true;
    Online().ForumReply = QStringLiteral("ACCS");
    // The conversation stops at "RETR": the stand-in has nothing after it.
    Online().AwaitingAck = false;
    Send(QStringLiteral("CONN"));
    ASSERT_TRUE(WaitFor([] { return Online().ForumReply == QLatin1String("SCAN"); }, kPatience));
    EXPECT_EQ(exchange, (QStringList{"> CONN", "< ACK", "< SCAN"}));
    Online().ForumReply.clear();
    EXPECT_EQ(Ask(QStringLiteral("ACK")), QStringLiteral("RETR"));
    // What came in one piece is one reply, however many names it holds.
    EXPECT_EQ(Ask(QStringLiteral("LIST")), QStringLiteral("Anna.pxhBert.pxh"));
}

TEST_F(ForumLinkTest, ACommandWaitsForTheReplyToTheOneBefore) {
    // "SCAN" comes 150 ms after "CONN"; the "ACK" sent meanwhile goes out only once it is there,
    // in a write of its own (glued to "CONN" the stand-in would answer neither).
    Fake("FAKE_FORUM_REPLIES", "CONN=|SCAN;ACK=RETR");
    ASSERT_TRUE(LocalIPOpen());
    Online().AwaitingAck = false;
    Send(QStringLiteral("CONN"));
    EXPECT_TRUE(Online().AwaitingAck);
    LocalIPSend(QStringLiteral("ACK"));
    EXPECT_EQ(exchange, (QStringList{"> CONN", "< SCAN"})) << "the reply came before the send returned";
    EXPECT_TRUE(Online().AwaitingAck);
    ASSERT_TRUE(WaitFor([] { return !Online().AwaitingAck; }, kPatience));
    EXPECT_EQ(Online().ForumReply, QStringLiteral("RETR"));
}

TEST_F(ForumLinkTest, AReplyWhileTheServerIsNotRunningIsDroppedAndTheWaitGoesOn) {
    Fake("FAKE_FORUM_REPLIES", "CONN=SCAN");
    ASSERT_TRUE(LocalIPOpen());
    Online().ForumProcessRunning = false;
    Online().AwaitingAck = false;
    Send(QStringLiteral("CONN"));
    ASSERT_TRUE(WaitFor([&] { return forumArrivals == 1; }, kPatience));
    EXPECT_EQ(Online().ForumReply, QString());
    EXPECT_TRUE(Online().AwaitingAck);
}

TEST_F(ForumLinkTest, AReplyOverdueIsFtpFailButTheAckAfterTheListsEndAwaitsNone) {
    Fake("FAKE_FORUM_REPLIES", "LIST=<end filelist>");
    ASSERT_TRUE(LocalIPOpen());
    Online().ForumOpen = true;

    EXPECT_EQ(Ask(QStringLiteral("LIST")), QStringLiteral("<end filelist>"));
    // The limit is short only from here on: the listing's reply may come late on a busy machine.
    ForumSetup().replyLimitMs = 300;
    Online().ForumReply.clear();
    Send(QStringLiteral("ACK"));
    EXPECT_TRUE(QuietFor(900));
    EXPECT_EQ(Online().ForumReply, QString()) << "no reply was awaited";
    EXPECT_TRUE(Online().ForumOpen);

    // A command the forum server leaves unanswered.
    Online().AwaitingAck = false;
    Send(QStringLiteral("CONN"));
    EXPECT_TRUE(Online().AwaitingAck);
    ASSERT_TRUE(WaitFor([] { return !Online().AwaitingAck; }, kPatience));
    EXPECT_EQ(Online().ForumReply, QStringLiteral("FTPFAIL"));
    EXPECT_FALSE(Online().ForumOpen) << "the next listing starts the forum server afresh";
    EXPECT_TRUE(Online().ForumProcessRunning);
    EXPECT_EQ(LocalWinsock().State(), net::kConnected) << "the failure is the listing's to tell";
    EXPECT_TRUE(view.lines.isEmpty());
}

TEST_F(ForumLinkTest, ASendWithoutTheLinkClosesItAndLogsTheLostConnectionLine) {
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "the online window shows" : "no online window");
        view.shown = shown;
        view.lines = QStringList{QStringLiteral("Accessing server...")};
        view.clears = 0;
        OnlineState& o = Online();
        o.ForumProcessRunning = true;
        o.ForumOpen = true;
        o.AwaitingAck = true;
        Core().CurrentPointerCode = pointercode::PointerWait;
        LocalIPSend(QStringLiteral("CONN"));
        EXPECT_FALSE(o.ForumProcessRunning);
        EXPECT_FALSE(o.ForumOpen);
        EXPECT_FALSE(o.AwaitingAck);
        EXPECT_EQ(LocalWinsock().State(), net::kClosed);
        if (shown) {
            EXPECT_EQ(view.clears, 1);
            EXPECT_EQ(view.lines, QStringList{QString::fromLatin1(kLostForumConnection)});
        } else {
            EXPECT_EQ(view.clears, 0);
            EXPECT_EQ(view.lines, QStringList{QStringLiteral("Accessing server...")});
        }
        EXPECT_EQ(Core().CurrentPointerCode, pointercode::Normal);
    }
}

TEST_F(ForumLinkTest, AnErrorReportOfASendNeverCarriesTheLocation) {
    FailingView failing;
    SetOnlineWindowView(&failing);
    LocalIPSend(QStringLiteral("OPENftp.example.org/hosts:fdg:") + kPassword);
    LocalIPSend(QStringLiteral("REMH") + kJose);
    ASSERT_EQ(ReportedErrors().size(), 2u);
    EXPECT_EQ(ReportedErrors()[0].location, QStringLiteral("Commcode:LocalIPSend (OPEN)"));
    EXPECT_EQ(ReportedErrors()[1].location, QStringLiteral("Commcode:LocalIPSend (REMH") + kJose + u')');
    ReportedErrors().clear();
}

}  // namespace
}  // namespace rvz::testing
