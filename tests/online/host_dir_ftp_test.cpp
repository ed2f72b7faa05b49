// The host directory in its FTP form: the game's listing, adding, reserving, putting back and
// closing through the real kestrow against a real FTP server on 127.0.0.1, and a listed host's
// entries at the end of its hosting.

#include "host_view.h"
#include "link_fixture.h"

#include "core/error_report.h"
#include "kestrow/forum_harness.h"
#include "model/link_state.h"
#include "online/addresses.h"
#include "online/forum_link.h"
#include "online/host_dir.h"
#include "online/host_list.h"
#include "online/lifecycle.h"
#include "online/link_socket.h"
#include "platform/shell.h"
#include "prefs/state.h"
#include "support/message_recorder.h"
#include "support/qstring_print.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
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

TEST_F(HostDirFtpTest, AForumServerThatDoesNotStartFailsTheListingWithItsLine) {
    ForumSetup().program = Root().File(QStringLiteral("program/online/missing"));
    FTPGetHostList(false);
    EXPECT_EQ(Online().HostCount, -1);
    EXPECT_EQ(view.lines, QStringList{"Could not communicate with the Forum Server, please try later."});
    EXPECT_FALSE(view.buttons[OnlineButton::Request].enabled);
    EXPECT_FALSE(view.buttons[OnlineButton::BeHost].enabled);
    EXPECT_FALSE(Online().ForumOpen);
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

}  // namespace
}  // namespace rvz::testing
