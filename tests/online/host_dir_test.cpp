// The host directory in its folder form and the host list in the online window's log: entry
// names made and read back, the location's choice, listing, adding, reserving (two guests, one
// winner), putting back, closing, and the list's lines, selection and buttons.

#include "host_view.h"
#include "speech_said.h"

#include "core/error_report.h"
#include "core/neighbours.h"
#include "core/state.h"
#include "model/link_state.h"
#include "online/addresses.h"
#include "online/host_dir.h"
#include "online/host_list.h"
#include "online/state.h"
#include "platform/folders.h"
#include "prefs/state.h"
#include "support/message_recorder.h"
#include "support/qstring_print.h"
#include "support/temp_root.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

// Checks the host directory when its location is a plain folder, so that what an operation did can
// be read from the file names left there. The fixture makes the folder under the temporary root,
// sets the hosting side up as Fred and records the window's lines, buttons, boxes and speech. A
// listing runs from the folder's files through the entry check into the lists and counts of
// Online(), and from there to the recorded view. That state is global, so it is reset before and
// after each fixture test. Tests that add or reserve set Online().ForumLocation themselves first.
const QString kFred = QStringLiteral("192d0d2d17c54001XFred.pxh");
// The same entry once a guest holds it: only the last letter differs, "pxh" becoming "pxp", so
// both names can lie in the folder side by side.
const QString kFredReserved = QStringLiteral("192d0d2d17c54001XFred.pxp");

class HostDirTest : public TempRootTest {
protected:
    // The resets come first because the steps after them fill the same global state: the sound
    // neighbour, the view and Fred's hosting details.
    void SetUp() override {
        TempRootTest::SetUp();
        ResetCore();
        ResetPrefs();
        ResetOnline();
        ResetNeighbours();
        ResetAddressLookup();
        ResetLinkState();
        Neighbours().sound = &speech;
        SetOnlineWindowView(&view);
        RecordMessageBoxes();
        ReportedErrors().clear();
        folder = Root().File(QStringLiteral("hosts"));
        // A failure here ends SetUp at once; the test body is then skipped, but TearDown still
        // runs.
        ASSERT_TRUE(QDir().mkpath(folder));
        FredHostsAt(folder);
        // Raised for every test, since those that call FTPAddHost rely on it without setting it.
        Online().HostListingPending = true;
    }
    void TearDown() override {
        // Makes "no error was reported" a condition of every test in this fixture, including those
        // that provoke failures: these must show in the window or in a box instead.
        EXPECT_TRUE(ReportedErrors().empty());
        // The view is a member of the fixture and dies with it, so the global pointer to it has to
        // be dropped here.
        SetOnlineWindowView(nullptr);
        ClearModalAnswers();
        ResetAddressLookup();
        ResetNeighbours();
        ResetOnline();
        ResetLinkState();
        ResetPrefs();
        ResetCore();
        // One test resets the folders after writing a location file into its root; this reset
        // keeps later tests from working with folders of a root that is gone.
        folders::Reset();
        TempRootTest::TearDown();
    }

    // Makes an empty file, which is enough because a listing goes by names. The assertion returns
    // from this helper only, so a test whose entry could not be made runs on and fails at its
    // later checks.
    void Entry(const QString& name) {
        QFile file(QDir(folder).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    bool Exists(const QString& name) const { return QFile::exists(QDir(folder).filePath(name)); }

    HostLogView view;
    SpeechRecorder speech;
    QString folder;
};

TEST(FiledAddress, DecodesTheEntryFormAndTheDottedFormTakingOnlyAPortThatEndsTheText) {
    struct Case {
        const char* text;
        const char* address;
        int port;  // RemotePort afterwards; it starts at 7
    };
    // The port counts only when its digits run to the end: ")Fre" or "XFred.pxh" after them leaves
    // 7 in place, as does a "c" with nothing behind it, while the address is still taken. The "e"
    // in "192d0e2d17" breaks the address, and then neither address nor port is taken.
    const Case cases[] = {
        {"192d0d2d17c54001", "192.0.2.17", 54001},
        {"192.0.2.17:54001)Fre", "192.0.2.17", 7},
        {"192.0.2.17:54001", "192.0.2.17", 54001},
        {"192d0d2d17c54001XFred.pxh", "192.0.2.17", 7},
        {"192d0d2d17", "192.0.2.17", 7},
        {"192d0e2d17c54001", "", 7},
        {"192d0d2d17c", "192.0.2.17", 7},
    };
    for (const Case& c : cases) {
        ResetOnline();
        // 7 occurs as a port in none of the texts, so finding it afterwards proves that the port
        // was left alone.
        Online().RemotePort = 7;
        EXPECT_EQ(IPDecodeFiledAddress(QString::fromLatin1(c.text)), QString::fromLatin1(c.address)) << c.text;
        // The address is stored as well as returned, and a text that fails to decode leaves the
        // stored one empty.
        EXPECT_EQ(Online().PeerAddress, QString::fromLatin1(c.address)) << c.text;
        EXPECT_EQ(Online().RemotePort, c.port) << c.text;
    }
}

TEST_F(HostDirTest, TheEntryNameItsReservedCopyAndTheFileItWrites) {
    EXPECT_EQ(HostEntryNameFor(QStringLiteral("192.0.2.17"), 54001, QStringLiteral("Fred")), kFred);
    EXPECT_EQ(FTPBackupName(kFred), kFredReserved);
    // An address that is not four numbers gives an empty name instead of a malformed entry.
    EXPECT_EQ(HostEntryNameFor(QStringLiteral("192.0.2.x"), 54001, QStringLiteral("Fred")), QString());

    // No listing runs before the add here, so nothing else has chosen the location yet.
    Online().ForumLocation = folder;
    EXPECT_TRUE(FTPAddHost());
    EXPECT_EQ(Online().HostEntryName, kFred);
    QFile file(QDir(folder).filePath(kFred));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is opened without text mode, so the comparison covers the exact bytes, including
    // the CR LF at the end.
    EXPECT_EQ(file.readAll(), QByteArray("\"FN=192d0d2d17c54001XFred.pxh\"\r\n"));
    EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(HostDirTest, TheLocationIsChosenByOnlinePrivateAndItsFirstFourLetters) {
    Root().Write(QStringLiteral("program/online/location.txt"), "ftp.builtin.example/htdocs/f:u:p\n");
    // Comes after the file is written, so that the choice is made with location.txt in place.
    folders::Reset();
    struct Case {
        int onlinePrivate;
        const char* server;
        const char* location;
        bool ftp;
    };
    // Only 1 takes the player's own server; 0 and 2 both fall back to the location file. The
    // prefix check is case-sensitive, so "FTP.example" counts as a folder.
    const Case cases[] = {
        {1, "ftp.example/x:u:p", "ftp.example/x:u:p", true},
        {1, "FTP.example", "FTP.example", false},
        {1, "\\\\share\\hosts", "\\\\share\\hosts", false},
        {2, "ftp.example/x:u:p", "ftp.builtin.example/htdocs/f:u:p", true},
        {0, "/srv/hosts", "ftp.builtin.example/htdocs/f:u:p", true},
    };
    for (const Case& c : cases) {
        Prefs().OnlinePrivate = c.onlinePrivate;
        Prefs().PrivateServer.Set(QString::fromLatin1(c.server));
        EXPECT_EQ(ChooseForumLocation(), QString::fromLatin1(c.location)) << c.server;
        EXPECT_EQ(IsFtpLocation(ChooseForumLocation()), c.ftp) << c.server;
    }
}

TEST_F(HostDirTest, AFolderWithBackslashesIsReadThroughItsNativePath) {
    Entry(kFred);
    QString windowsStyle = folder;
    // Where "/" separates folders a backslash is an ordinary character in a name, so without
    // conversion this path would name a folder that does not exist.
    windowsStyle.replace(u'/', u'\\');
    Prefs().PrivateServer.Set(windowsStyle);
    FTPGetHostList(false);
    EXPECT_EQ(Online().HostCount, 1);
    // Host entries are numbered from 1, which leaves 0 free to mean that no host is selected.
    EXPECT_EQ(Online().HostEntryNames[1], kFred);
}

TEST_F(HostDirTest, AnEmptyFolderListsNoHostsHidesConnectAndShowsBeAHost) {
    FTPGetHostList(false);
    // 0 means a listing that worked and found nobody; a listing that failed leaves -1, and Be A
    // Host is then disabled.
    EXPECT_EQ(Online().HostCount, 0);
    EXPECT_EQ(Online().SelectedHost, 0);
    EXPECT_EQ(view.lines, QStringList{"There are no hosts waiting online."});
    EXPECT_FALSE(view.buttons[OnlineButton::Request].visible);
    EXPECT_TRUE(view.buttons[OnlineButton::BeHost].visible);
    EXPECT_EQ(view.buttons[OnlineButton::BeHost].caption, QStringLiteral("Be A Host"));
    EXPECT_TRUE(view.buttons[OnlineButton::BeHost].enabled);
    EXPECT_TRUE(view.buttons[OnlineButton::ButtButton].visible);
    EXPECT_TRUE(view.buttons[OnlineButton::ButtButton].enabled);
    EXPECT_EQ(view.buttons[OnlineButton::StopDiscon].caption, QStringLiteral("Cancel"));
}

TEST_F(HostDirTest, AFolderThatCannotBeReadFailsTheListingLosesNothingAndRefreshTriesAgain) {
    const QString later = Root().File(QStringLiteral("later"));
    Prefs().PrivateServer.Set(later);
    // Put in to see what a failed listing does with earlier text: afterwards the log holds the
    // error line alone.
    view.lines << QStringLiteral("kept?");
    FTPGetHostList(true);
    EXPECT_EQ(Online().HostCount, -1);
    EXPECT_EQ(view.lines, QStringList{"Could not access the Forum Server, please try later."});
    EXPECT_FALSE(view.buttons[OnlineButton::Request].enabled);
    EXPECT_FALSE(view.buttons[OnlineButton::BeHost].enabled);
    EXPECT_EQ(view.buttons[OnlineButton::ButtButton].caption, QStringLiteral("Refresh"));
    EXPECT_TRUE(view.buttons[OnlineButton::ButtButton].visible && view.buttons[OnlineButton::ButtButton].enabled);
    // The folder is there a moment later: Refresh lists it.
    ASSERT_TRUE(QDir().mkpath(later));
    FTPGetHostList(false);
    EXPECT_EQ(Online().HostCount, 0);
    EXPECT_EQ(view.lines, QStringList{"There are no hosts waiting online."});
    EXPECT_TRUE(view.buttons[OnlineButton::BeHost].enabled);
}

TEST_F(HostDirTest, WithoutAHostListTheLogSaysSoAndWhereOneIsSet) {
    // No private location in use (or none given), and the deployment has none.
    struct Case {
        int onlinePrivate;
        const char* server;
    };
    // The middle case names a folder, but with OnlinePrivate at 0 it is ignored, and this test
    // writes no location file to fall back on.
    const Case cases[] = {{0, ""}, {0, "/srv/hosts"}, {1, ""}};
    for (const Case& c : cases) {
        Prefs().OnlinePrivate = c.onlinePrivate;
        Prefs().PrivateServer.Set(QString::fromLatin1(c.server));
        // Cleared for each case, so that lines from the case before cannot satisfy the check.
        view.lines.clear();
        FTPGetHostList(true);
        EXPECT_EQ(view.lines, (QStringList{"No host list has been set up.", "To use one, tick \"Use Private Forum\" and",
                                           "give its Forum Location on the Online page", "(Online > Online Preferences).",
                                           "Direct Host and Direct Guest need none."}))
            << c.server;
        EXPECT_EQ(Online().HostCount, -1) << c.server;
        EXPECT_FALSE(view.buttons[OnlineButton::Request].enabled) << c.server;
        EXPECT_FALSE(view.buttons[OnlineButton::BeHost].enabled) << c.server;
    }
}

TEST_F(HostDirTest, OnlyWellFormedHostNamesAreListedAndTheFirstJoinableIsSelected) {
    // Reserved copies, other files, names without the flag letter, bad addresses and names the
    // entry check refuses are left out; an online name holding "X" reads back whole; two hosts
    // of one name are two lines.
    const QString xavier = QStringLiteral("10d0d0d1c54001XMaXX.pxh");
    const QString fred2 = QStringLiteral("10d0d0d2c54001XFred.pxh");
    // Nine files go in and three come out. In "10d0d0d1c54001XMaXX.pxh" the first X ends the port
    // and the rest, "MaXX", is the name. "192d0d2d999" fails on its last number and "Fr..ed" on
    // its double dot.
    for (const QString& name : {kFred, xavier, fred2, kFredReserved, QStringLiteral("notes.txt"),
                                QStringLiteral("192d0d2d17c54001Fred.pxh"), QStringLiteral("192d0d2d999c54001XFred.pxh"),
                                QStringLiteral("192d0d2d17c54001XFr..ed.pxh"), QStringLiteral("a.pxh")})
        Entry(name);
    FTPGetHostList(false);
    ASSERT_EQ(Online().HostCount, 3);
    QStringList names, onlineNames;
    for (int i = 1; i <= 3; ++i) {
        names << Online().HostEntryNames[i];
        onlineNames << Online().HostOnlineNames[i];
        EXPECT_EQ(Online().HostKinds[i], kHostJoinable);
    }
    // Sorted because the test does not rely on the order in which the folder yields its files.
    names.sort();
    onlineNames.sort();
    EXPECT_EQ(names, (QStringList{xavier, fred2, kFred}));
    EXPECT_EQ(onlineNames, (QStringList{"Fred", "Fred", "MaXX"}));
    EXPECT_EQ(Online().SelectedHost, 1);
    // The heading and one line for each of the three hosts.
    EXPECT_EQ(view.lines.size(), 4);
    EXPECT_EQ(view.lines[0], QStringLiteral("Select a partner and press \"Connect\"."));
    // The bar is recorded ahead of the host's text, so the text is drawn on top of it.
    EXPECT_EQ(view.drawn[1], QStringLiteral("bar %1").arg(QBColor(10)));
    EXPECT_TRUE(view.drawn[2].startsWith(QStringLiteral("0|b|10| "))) << view.drawn[2].toStdString();
    EXPECT_TRUE(view.buttons[OnlineButton::Request].visible);
    EXPECT_TRUE(view.buttons[OnlineButton::Request].enabled);
}

// Feeds the list directly, since a folder cannot hold one name twice. Duplicates are told by the
// whole entry name: two Freds at different addresses stay two hosts.
TEST_F(HostDirTest, AHostWhoseNameComesTwiceInOneListingIsListedOnce) {
    const QString anna = QStringLiteral("10d0d0d2c54001XAnna.pxh");
    HostListStart();
    HostListAdd(anna);
    HostListAdd(kFred);
    HostListAdd(anna);
    ASSERT_EQ(Online().HostCount, 2);
    EXPECT_EQ(Online().HostEntryNames[1], anna);
    EXPECT_EQ(Online().HostEntryNames[2], kFred);
    // A dropped duplicate is not a host left out, so it must not add to the "more hosts wait"
    // line.
    EXPECT_EQ(HostsLeftOut(), 0);
}

TEST_F(HostDirTest, TheListKeepsTheFirstHundredAndSaysThatMoreWait) {
    // Gives 101 distinct names, so none is dropped as a duplicate. i / 200 stays 0 throughout, and
    // the last number runs from 1 to 101.
    for (int i = 1; i <= 101; ++i) Entry(QStringLiteral("10d0d%1d%2c54001XH%3.pxh").arg(i / 200).arg(i % 200).arg(i));
    FTPGetHostList(false);
    EXPECT_EQ(Online().HostCount, 100);
    EXPECT_EQ(HostsLeftOut(), 1);
    EXPECT_EQ(view.lines.last(), QStringLiteral("(1 more hosts wait online.)"));
    // The heading, 100 hosts and the closing note.
    EXPECT_EQ(view.lines.size(), 102);
}

TEST_F(HostDirTest, ClicksSelectAHostAndBelowTheListOnTheOwnEntryOrTheSelectedOneDeselect) {
    Entry(kFred);
    Entry(QStringLiteral("10d0d0d2c54001XAnna.pxh"));
    Entry(QStringLiteral("10d0d0d3c54001XBert.pxh"));
    // Makes Bert's entry this side's own, so the listing marks it as self and leaves Anna and Fred
    // joinable.
    Online().HostEntryName = QStringLiteral("10d0d0d3c54001XBert.pxh");
    FTPGetHostList(false);
    ASSERT_EQ(Online().HostCount, 3);
    view.SetCaption(OnlineButton::Request, QStringLiteral("Connect"));
    int own = 0, other = 0;
    // The listing order is not fixed, so the rows are looked up. Of the three, one is this side's
    // own and one was selected by the listing; the one remaining is "other".
    for (int i = 1; i <= 3; ++i) {
        if (Online().HostKinds[i] == kHostSelf) own = i;
        else if (i != Online().SelectedHost) other = i;
    }
    ASSERT_NE(own, 0);
    ASSERT_NE(other, 0);
    EXPECT_TRUE(view.drawn.contains(QStringLiteral("%1|-|10| (Bert - Self )").arg(QBColor(8))));

    const int h = view.textHeight;
    struct Click {
        double y;
        // The selection expected after the click, with 0 for none.
        int selected;
        bool connect;
    };
    const Click clicks[] = {
        {other * h + 3.0, other, true},   // a host line selects it
        {other * h + 3.0, 0, false},      // the selected one again deselects
        {other * h + 3.0, other, true},
        {own * h + 1.0, 0, false},        // the own entry never
        {other * h + 3.0, other, true},
        {4 * h + 2.0, 0, false},          // below the list
        {other * h + 3.0, other, true},
        {2.0, other, true},               // the heading line does nothing
    };
    // The clicks build on one another: "other" is selected again before each click that should
    // deselect, so a 0 shows that this very click cleared it.
    for (const Click& c : clicks) {
        HostListSelect(c.y);
        EXPECT_EQ(Online().SelectedHost, c.selected) << c.y;
        EXPECT_EQ(view.buttons[OnlineButton::Request].enabled, c.connect) << c.y;
    }
    EXPECT_TRUE(view.drawn.contains(QStringLiteral("bar %1").arg(QBColor(10))));

    // Outside the host-list layout a click does nothing.
    Online().CommFormMode = kCommFormDirect;
    // In the host-list layout this click on the own entry would deselect, so an unchanged
    // selection proves that it was ignored.
    HostListSelect(own * h + 1.0);
    EXPECT_EQ(Online().SelectedHost, other);
}

TEST_F(HostDirTest, WhileWaitingAsHostTheListTellsTheHostAndAsksForConfirmation) {
    Online().ForumLocation = folder;
    // The entry has to be in the folder before the listing, which then finds it and recognises it
    // as this side's own.
    ASSERT_TRUE(FTPAddHost());
    LinkState().WaitingAsHost = true;
    FTPGetHostList(false);
    ASSERT_EQ(Online().HostCount, 1);
    EXPECT_EQ(Online().HostKinds[1], kHostSelf);
    // The own entry cannot be joined, so nothing is selected although the list has one host.
    EXPECT_EQ(Online().SelectedHost, 0);
    EXPECT_EQ(view.lines[0], QStringLiteral("Host status prepared.\r\nPress \"Hide\" to continue playing offline while you wait for a guest."));
    EXPECT_EQ(view.lines[1], QStringLiteral(" (Fred - Self )"));
    EXPECT_EQ(speech.said, QStringList{"1:Please confirm."});
    EXPECT_EQ(view.buttons[OnlineButton::StopDiscon].caption, QStringLiteral("Withdraw"));
    // The button that otherwise reads "Be A Host" serves as "Hide" while the host waits.
    EXPECT_EQ(view.buttons[OnlineButton::BeHost].caption, QStringLiteral("Hide"));
    EXPECT_TRUE(view.buttons[OnlineButton::BeHost].enabled) << "the waiting host can hide the window";
    EXPECT_FALSE(view.buttons[OnlineButton::Request].visible);
    EXPECT_FALSE(view.buttons[OnlineButton::ButtButton].visible);
}

TEST_F(HostDirTest, OfTwoGuestsReservingOneEntryExactlyOneWinsAndItComesBack) {
    Entry(kFred);
    Online().ForumLocation = folder;
    EXPECT_TRUE(FTPReserveHost(kFred));
    // The first reservation took the .pxh name away, so the second guest finds nothing to reserve;
    // this is how one winner is decided.
    EXPECT_FALSE(FTPReserveHost(kFred));
    EXPECT_FALSE(Exists(kFred));
    EXPECT_TRUE(Exists(kFredReserved));
    EXPECT_TRUE(FTPReInstateHost(kFred));
    EXPECT_TRUE(Exists(kFred));
    EXPECT_FALSE(Exists(kFredReserved));

    // A reserved copy already there (a guest's, left behind) is never replaced.
    Entry(kFredReserved);
    // Both names exist now. A plain POSIX rename would silently overwrite the reserved copy, so
    // the refusal has to be deliberate, and the open entry must stay as it was.
    EXPECT_FALSE(FTPReserveHost(kFred));
    EXPECT_TRUE(Exists(kFred));
}

TEST_F(HostDirTest, NamesTheEntryCheckRefusesAreNeverUsedAsPaths) {
    Online().ForumLocation = folder;
    // Seen from the hosts folder, "../victim.pxh" is exactly this file, so a removal or
    // reservation that followed the path would make it disappear.
    const QString outside = Root().File(QStringLiteral("victim.pxh"));
    Root().Write(QStringLiteral("victim.pxh"), "x");
    FTPRemoveHost(QStringLiteral("../victim.pxh"));
    EXPECT_FALSE(FTPReserveHost(QStringLiteral("../victim.pxh")));
    EXPECT_TRUE(QFile::exists(outside));

    // An online name that may not become a path: no file is made.
    Prefs().OnlineName = QStringLiteral("../x");
    EXPECT_FALSE(FTPAddHost());
    // The refusal comes before anything is written, so the folder stays empty.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList());
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("Unable to add host.  Reason Unknown."));
}

TEST_F(HostDirTest, AnUnwritableFolderSaysNoWithItsBox) {
    // The parent is missing too, so the entry's file cannot be created.
    Online().ForumLocation = Root().File(QStringLiteral("missing/folder"));
    EXPECT_FALSE(FTPAddHost());
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("Unable to add host.  Reason Unknown."));
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Connection Failure"));
    EXPECT_EQ(ShownMessages()[0].buttons.value(0), QStringLiteral("OK"));
    EXPECT_EQ(ShownMessages()[0].buttons.value(1), QString());
    // The entry name is set even though the add failed.
    EXPECT_EQ(Online().HostEntryName, kFred) << "later removals name it";
}

TEST_F(HostDirTest, TheHostsCloseRemovesItsEntryAndTheReservedCopy) {
    Online().ForumLocation = folder;
    ASSERT_TRUE(FTPAddHost());
    LinkState().WaitingAsHost = true;
    // Puts the reserved copy beside the open entry, so the close has to remove both names and not
    // just whichever it finds first.
    Entry(kFredReserved);
    // Another host's entry, which the close must leave alone.
    Entry(QStringLiteral("10d0d0d2c54001XAnna.pxh"));
    FTPClose();
    EXPECT_FALSE(Exists(kFred));
    EXPECT_FALSE(Exists(kFredReserved));
    EXPECT_TRUE(Exists(QStringLiteral("10d0d0d2c54001XAnna.pxh")));

    // Not waiting: nothing of the directory is touched.
    Entry(kFred);
    // Online().HostEntryName still names kFred, so it is this flag alone that keeps the close from
    // removing the file.
    LinkState().WaitingAsHost = false;
    FTPClose();
    EXPECT_TRUE(Exists(kFred));
}

}  // namespace
}  // namespace rvz::testing
