// The host directory in its FTP form: the game's listing, adding, reserving, putting back and
// closing through the real kestrow against a real FTP server on 127.0.0.1, and a listed host's
// entries at the end of its hosting.

#include "host_view.h"
#include "link_fixture.h"

#include "core/error_report.h"
#include "kestrow/forum_harness.h"
#include "model/link_state.h"
#include "online/addresses.h"
#include "online/connect.h"
#include "online/forum_link.h"
#include "online/host_dir.h"
#include "online/forum_password.h"
#include "online/host_list.h"
#include "online/lifecycle.h"
#include "online/link_socket.h"
#include "online/online_settings.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "prefs/state.h"
#include "support/message_recorder.h"
#include "support/qstring_print.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QLineEdit>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

const QString kUser = QStringLiteral("fdg");
const QString kPassword = QStringLiteral("pw:Secret9");
const QString kAnna = QStringLiteral("10d0d0d2c54001XAnna.pxh");
const QString kFred = QStringLiteral("192d0d2d17c54001XFred.pxh");

class HostDirFtpTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        ResetPrefs();
        SetOnlineWindowView(&view);
        RecordMessageBoxes();
        ReportedErrors().clear();
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        ForumSetup().port = probe.serverPort();
        probe.close();
        ForumSetup().program = KestrowProgram();

        ASSERT_TRUE(served.isValid());
        ASSERT_TRUE(QDir(served.path()).mkpath(QStringLiteral("hosts")));
        Served(kAnna);
        ASSERT_TRUE(ftp.Start(served.path(), kUser, kPassword)) << ftp.Error().toStdString();
        FredHostsAt(QStringLiteral("ftp.localhost:%1/hosts:%2:%3").arg(ftp.Port()).arg(kUser, kPassword));
    }
    void TearDown() override {
        EXPECT_TRUE(ReportedErrors().empty());
        SetOnlineWindowView(nullptr);
        ClearModalAnswers();
        ResetAddressLookup();
        ResetLinkState();
        ResetPrefs();
        LinkTest::TearDown();
        shell::EndAllChildren();
    }

    void Served(const QString& name) {
        QFile file(served.filePath(QStringLiteral("hosts/") + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\"FN=" + name.toUtf8() + "\"\r\n");
    }
    bool IsServed(const QString& name) const { return QFile::exists(served.filePath(QStringLiteral("hosts/") + name)); }

    HostLogView view;
    QTemporaryDir served;
    FtpServer ftp;
};

TEST_F(HostDirFtpTest, ListAddReserveReinstateAndTheWaitingHostsClose) {
    FTPGetHostList(false);
    ASSERT_EQ(Online().HostCount, 1);
    EXPECT_EQ(Online().HostEntryNames[1], kAnna);
    EXPECT_EQ(Online().SelectedHost, 1);
    EXPECT_TRUE(Online().ForumOpen);
    EXPECT_EQ(view.history.mid(0, 5),
              (QStringList{"Establishing Internet connection...", "Connecting to server (typically 10-20 seconds)...",
                           "Accessing server...", "Connecting to online directory...", "Retrieving waiting hosts..."}));
    EXPECT_EQ(view.lines, (QStringList{"Select a partner and press \"Connect\".", " Anna"}));

    // This side's entry goes in (hosting listens on 54001, which the forum link's start, sharing
    // the port's variable, has changed), and the next listing (the directory open) starts from
    // "CONN".
    Online().ListenPort = 54001;
    Online().HostListingPending = true;
    EXPECT_TRUE(FTPAddHost());
    EXPECT_EQ(Online().HostEntryName, kFred);
    EXPECT_TRUE(IsServed(kFred));
    view.history.clear();
    Online().HostListFetched = true;
    FTPGetHostList(false);
    EXPECT_EQ(view.history.first(), QStringLiteral("Accessing server..."));
    EXPECT_TRUE(view.history.contains(QStringLiteral("Rescanning...")));
    EXPECT_EQ(Online().HostCount, 2);

    // Of two reservations of one entry the first wins; putting it back makes it a host again.
    EXPECT_TRUE(FTPReserveHost(kAnna));
    EXPECT_FALSE(IsServed(kAnna));
    EXPECT_TRUE(IsServed(QStringLiteral("10d0d0d2c54001XAnna.pxp")));
    EXPECT_FALSE(FTPReserveHost(kAnna));
    EXPECT_TRUE(FTPReInstateHost(kAnna));
    EXPECT_TRUE(IsServed(kAnna));

    // A guest has reserved this host; the host accepts and closes: both its names go, the forum
    // server ends.
    ASSERT_TRUE(FTPReserveHost(kFred));
    LinkState().WaitingAsHost = true;
    const shell::ChildId child = Online().ForumProcessId;
    ASSERT_NE(child, 0);
    FTPClose();
    EXPECT_FALSE(IsServed(kFred));
    EXPECT_FALSE(IsServed(FTPBackupName(kFred)));
    EXPECT_TRUE(IsServed(kAnna));
    EXPECT_FALSE(Online().ForumOpen);
    EXPECT_FALSE(Online().ForumProcessRunning);
    EXPECT_TRUE(WaitFor([child] { return !shell::ChildRunning(child); }, kPatience));
    EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(HostDirFtpTest, TheHostsDisconnectTakesTheReservedCopyTooAndAGuestThatLeavesGivesTheEntryBack) {
    FTPGetHostList(false);
    Online().ListenPort = 54001;
    Online().HostListingPending = true;
    ASSERT_TRUE(FTPAddHost());
    LinkState().WaitingAsHost = true;
    Online().HostingMode = 2;
    ASSERT_TRUE(FTPReserveHost(kFred)) << "a guest holds the host";

    // The host answers the guest "Disconnect": the dispatcher takes the entry out, then the link's
    // tear-down.
    FTPRemoveHost(kFred);
    bool notice = false;
    IPLinkDisconnect(notice);
    EXPECT_FALSE(IsServed(kFred));
    EXPECT_FALSE(IsServed(FTPBackupName(kFred))) << "the reserved copy goes with the hosting";

    // Listed again under its name, the host is reserved by the next guest; that guest leaves
    // unaccepted and the host, listening again (here on a port of the test's), is listed again.
    FTPGetHostList(false);
    Online().ListenPort = 54001;
    ASSERT_TRUE(FTPAddHost());
    LinkState().WaitingAsHost = true;
    EXPECT_TRUE(FTPReserveHost(kFred));
    Online().ListenPort = FreePort();
    IPListenAgain();
    EXPECT_EQ(Winsock().State(), net::kListening);
    EXPECT_TRUE(IsServed(kFred));
    EXPECT_FALSE(IsServed(FTPBackupName(kFred)));
    EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(HostDirFtpTest, AForumServerThatDoesNotStartFailsTheListingWithItsLineAndRefreshTriesAgain) {
    ForumSetup().program = Root().File(QStringLiteral("program/online/missing"));
    FTPGetHostList(false);
    EXPECT_EQ(Online().HostCount, -1);
    EXPECT_EQ(view.lines, QStringList{"Could not communicate with the Forum Server, please try later."});
    EXPECT_FALSE(view.buttons[OnlineButton::Request].enabled);
    EXPECT_FALSE(view.buttons[OnlineButton::BeHost].enabled);
    EXPECT_FALSE(Online().ForumOpen);
    // Not a dead end: Refresh is offered, and lists once the forum server starts.
    EXPECT_EQ(view.buttons[OnlineButton::ButtButton].caption, QStringLiteral("Refresh"));
    EXPECT_TRUE(view.buttons[OnlineButton::ButtButton].visible && view.buttons[OnlineButton::ButtButton].enabled);
    ForumSetup().program = KestrowProgram();
    FTPGetHostList(false);
    EXPECT_EQ(Online().HostCount, 1);
    EXPECT_EQ(view.lines, (QStringList{"Select a partner and press \"Connect\".", " Anna"}));
}

// A server that closes a session idle past its limit (as every server does, after a minute or a few):
// the waiting host that a guest left gets its entry back, the host that withdraws leaves none behind,
// and a guest's listing after the pause lists.
TEST_F(HostDirFtpTest, AfterTheServerClosedTheIdleSessionEveryOperationIsCarriedOut) {
    ASSERT_TRUE(ftp.StartWithIdleLimit(served.path(), kUser, kPassword, 1)) << ftp.Error().toStdString();
    FredHostsAt(QStringLiteral("ftp.localhost:%1/hosts:%2:%3").arg(ftp.Port()).arg(kUser, kPassword));
    // Idle until the server has closed the session past its limit of 1 s.
    const auto idle = [this] {
        const auto closed = [this] { return ftp.Log().count(QStringLiteral("Control connection timed out.")); };
        const qsizetype before = closed();
        ASSERT_TRUE(WaitFor([&] { return closed() > before; }, kPatience)) << "the server closed the idle session";
    };
    FTPGetHostList(false);
    ASSERT_EQ(Online().HostCount, 1);
    Online().ListenPort = 54001;
    Online().HostListingPending = true;
    ASSERT_TRUE(FTPAddHost());
    LinkState().WaitingAsHost = true;
    ASSERT_TRUE(FTPReserveHost(kFred)) << "a guest holds the host";

    idle();
    EXPECT_TRUE(FTPReInstateHost(kFred)) << "the guest left";
    EXPECT_TRUE(IsServed(kFred));
    // Listed whatever came of that, the host waits a while longer and withdraws.
    Served(kFred);
    idle();
    FTPRemoveOwnHost();
    EXPECT_FALSE(IsServed(kFred)) << "the host withdrew";
    EXPECT_FALSE(IsServed(FTPBackupName(kFred)));
    LinkState().WaitingAsHost = false;
    idle();
    FTPGetHostList(false);
    EXPECT_EQ(Online().HostCount, 1);
    EXPECT_EQ(view.lines, (QStringList{"Select a partner and press \"Connect\".", " Anna"}));
    EXPECT_TRUE(ftp.Log().contains(QStringLiteral("Control connection timed out."))) << ftp.Log().toStdString();
    EXPECT_TRUE(ShownMessages().empty());
}

// The FTP server goes down while this side hosts: the withdrawal says its entry may still be
// listed and the window shows the hosting ended (Cancel, and Refresh to try again); hosting anew
// fails with its two boxes and leaves the list's ways on (Refresh, Be A Host, the host chosen).
TEST_F(HostDirFtpTest, WhenTheServerIsDownTheHostingsEndAndStartLeaveTheWindowAWayOn) {
    FTPGetHostList(false);
    ASSERT_EQ(Online().HostCount, 1);
    Online().ListenPort = 54001;
    Online().HostListingPending = true;
    ASSERT_TRUE(FTPAddHost());
    LinkState().WaitingAsHost = true;
    FTPGetHostList(false);
    ASSERT_EQ(view.buttons[OnlineButton::StopDiscon].caption, QStringLiteral("Withdraw"));

    ftp.Stop();
    // Withdraw, as the window's button does it.
    EXPECT_FALSE(FTPRemoveOwnHost()) << "the entry may still be there";
    EXPECT_TRUE(IsServed(kFred));
    LinkState().WaitingAsHost = false;
    FTPGetHostList(false);
    EXPECT_EQ(view.lines, QStringList{"Error returned from the Forum Server, please try later."});
    EXPECT_EQ(view.buttons[OnlineButton::StopDiscon].caption, QStringLiteral("Cancel")) << "no longer hosting";
    EXPECT_TRUE(view.buttons[OnlineButton::ButtButton].visible && view.buttons[OnlineButton::ButtButton].enabled);
    EXPECT_TRUE(ShownMessages().empty());

    // Be A Host after a listing that worked, as the window's button starts it (Refresh and Be A
    // Host hidden meanwhile).
    view.buttons.clear();
    Online().HostCount = 1;
    Online().SelectedHost = 1;
    for (const OnlineButton b : {OnlineButton::Request, OnlineButton::ButtButton, OnlineButton::BeHost})
        view.buttons[b] = ButtonSeen{{}, b == OnlineButton::Request, true};
    ConnectSettings().listedPort = FreePort();
    Online().HostingMode = 2;
    Online().HostListingPending = true;
    ConnectAsHost();
    EXPECT_EQ(ShownTitles(), (QStringList{"Connection Failure", "Problem Initiating Connection"}));
    EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("Unable to add host.  Reason Unknown."));
    EXPECT_FALSE(LinkState().WaitingAsHost);
    EXPECT_EQ(Winsock().State(), net::kClosed);
    for (const OnlineButton b : {OnlineButton::Request, OnlineButton::ButtButton, OnlineButton::BeHost}) {
        EXPECT_TRUE(view.buttons[b].visible && view.buttons[b].enabled) << static_cast<int>(b);
    }
    EXPECT_EQ(Online().SelectedHost, 1) << "the host chosen before";
}

// A private location given on the Online page without its password: the listing asks for it
// before anything connects, as after a start, rather than trying the server with none.
TEST_F(HostDirFtpTest, ALocationGivenWithoutItsPasswordAsksForItFirst) {
    const QString typed = QStringLiteral("ftp.localhost:%1/hosts:%2:").arg(ftp.Port()).arg(kUser);
    Core().PlayerName = QStringLiteral("Fred");
    Online().ForumPasswords.clear();
    for (const bool hadOne : {false, true}) {
        SCOPED_TRACE(hadOne ? "the password kept cleared" : "none typed yet");
        if (hadOne) Online().ForumPasswords.insert(typed, kPassword);
        Prefs().PrivateServer.Set(typed);
        OnlineOptionsSave();  // the preferences' OK
        int asked = 0;
        QueuedWindowAnswers().push_back([&asked](Form& form) {
            ++asked;
            auto& question = dynamic_cast<ForumPasswordForm&>(form);
            question.Password.SetText(kPassword);
            question.cmdOK.Click();
        });
        FTPGetHostList(false);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(view.lines, (QStringList{"Select a partner and press \"Connect\".", " Anna"}));
    }
}

TEST_F(HostDirFtpTest, ClosingTheWindowDuringAListingShutsTheForumServerDownWithoutAWord) {
    view.onPrint = [](const QString& line) {
        if (line == QLatin1String("Accessing server...")) Online().OnlineWindowClosed = true;
    };
    FTPGetHostList(false);
    EXPECT_EQ(Online().HostCount, -1);
    EXPECT_EQ(view.lines.last(), QStringLiteral("Accessing server..."));
    EXPECT_FALSE(Online().ForumProcessRunning);
    EXPECT_EQ(Online().ForumProcessId, 0);
    EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(HostDirFtpTest, WithoutTheForumServerAddingSaysTheConnectionDroppedAndNothingIsSent) {
    Online().ForumLocation = Prefs().PrivateServer.Text();
    Online().HostListingPending = true;
    EXPECT_FALSE(FTPAddHost());
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("Your connection has dropped."));
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Connection Lost"));
    EXPECT_FALSE(FTPReserveHost(kAnna));
    EXPECT_FALSE(FTPReInstateHost(kAnna));
    EXPECT_TRUE(IsServed(kAnna));
}

// After a start the private location comes back from the settings without its password: each
// listing asks for it (masked) before anything connects while none is kept; one refused by the
// server is said, and asked for again at Refresh; the password typed is kept for the session only
// and never written, logged or shown.
TEST_F(HostDirFtpTest, AfterAStartThePasswordIsAskedForARefusedOneIsSaidAndNoneIsWritten) {
    const QString stored = QStringLiteral("ftp.localhost:%1/hosts:%2:").arg(ftp.Port()).arg(kUser);
    Core().PlayerName = QStringLiteral("Fred");
    Prefs().PrivateServer.Set(stored);
    Online().ForumPasswords.clear();
    QStringList prompts;
    const auto answer = [&prompts](const char* typed) {
        QueuedWindowAnswers().push_back([&prompts, typed](Form& form) {
            auto& question = dynamic_cast<ForumPasswordForm&>(form);
            prompts << question.Prompt.Caption();
            const auto* box = question.Password.findChild<QLineEdit*>();
            EXPECT_TRUE(box != nullptr && box->echoMode() == QLineEdit::Password) << "masked";
            if (typed == nullptr) {
                question.cmdCancel.Click();
                return;
            }
            question.Password.SetText(QString::fromUtf8(typed));
            question.cmdOK.Click();
        });
    };
    struct Attempt {
        const char* what;
        const char* typed;  // nullptr: the question cancelled
        QStringList lines;
        int hostCount;
    };
    const QStringList listed{"Select a partner and press \"Connect\".", " Anna"};
    const std::vector<Attempt> attempts{
        {"cancelled", nullptr, {"The host list's password was not given.", "Press \"Refresh\" to type it."}, -1},
        {"refused", "wrong", {"The Forum Server refused the password.", "Press \"Refresh\" to type it again."}, -1},
        {"taken", "pw:Secret9", listed, 1},
    };
    for (const Attempt& a : attempts) {
        SCOPED_TRACE(a.what);
        prompts.clear();
        view.buttons.clear();
        answer(a.typed);
        FTPGetHostList(false);
        ASSERT_EQ(prompts.size(), 1);
        EXPECT_EQ(prompts[0], QStringLiteral("Password for the host list at\n") + stored.chopped(1) + u':');
        EXPECT_EQ(view.lines, a.lines);
        EXPECT_EQ(Online().HostCount, a.hostCount);
        // Never a dead end: Refresh is offered whatever came of it.
        EXPECT_TRUE(view.buttons[OnlineButton::ButtButton].visible && view.buttons[OnlineButton::ButtButton].enabled);
        if (a.typed == nullptr) {
            EXPECT_EQ(Online().ForumProcessId, 0) << "nothing connects without the password";
        }
    }
    // The password taken is this session's: the next listing asks nothing, the Online panel's
    // location holds it, and the settings get the location without it.
    EXPECT_EQ(Online().ForumPasswords.value(stored), kPassword);
    EXPECT_EQ(Prefs().PrivateServer.Text(), stored + kPassword);
    prompts.clear();
    FTPGetHostList(false);
    EXPECT_TRUE(prompts.isEmpty());
    EXPECT_EQ(view.lines, listed);
    OnlineOptionsSave();
    registry::WriteHeldChanges();
    QFile settings(registry::StoreFile());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray written = settings.readAll();
    EXPECT_TRUE(written.contains(stored.toUtf8())) << written.toStdString();
    for (const char* password : {"Secret9", "wrong"}) {
        EXPECT_FALSE(written.contains(password)) << password;
        EXPECT_TRUE(view.history.filter(QString::fromUtf8(password)).isEmpty()) << password;
    }
}

}  // namespace
}  // namespace rvz::testing
