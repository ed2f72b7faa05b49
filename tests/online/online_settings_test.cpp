// The online settings read from and saved to the player's section: their defaults, what is always
// written and what only when on, the AutoPilot menu item, the working rule masks, the stored
// names and ports that are not used as they stand, and the forum password kept for the session
// and never written. Online play's answer to the preference store.

#include "online/online_settings.h"

#include "core/error_report.h"
#include "core/state.h"
#include "online/prefs_link.h"
#include "online/state.h"
#include "platform/registry.h"
#include "prefs/neighbours.h"
#include "prefs/rule_masks.h"
#include "prefs/state.h"
#include "support/qstring_print.h"
#include "support/temp_root.h"
#include "support/main_window_prefs_double.h"

#include <QFile>

#include <gtest/gtest.h>

#include <optional>

namespace rvz::testing {
namespace {

// Serves both as the current player's name and as the last part of Key(), so the tests write to
// the same section that OnlineOptionsRead and OnlineOptionsSave use.
const QString kFred = QStringLiteral("Fred");

// Tests here put raw text in the player's section with Store, run the read or save, then look at
// Prefs(), Online() and the stored text. Store and Stored go straight to the registry layer, so a
// mistake shared by the read and the save can't hide itself.
class OnlineSettingsTest : public TempRootTest {
protected:
    void SetUp() override {
        TempRootTest::SetUp();
        ResetCore();
        ResetPrefs();
        ResetOnline();
        // Set after the resets, so that the name lands on fresh state. The neighbour pointer below
        // likewise follows the resets.
        Core().PlayerName = kFred;
        PrefsNeighbours().mainWindow = &mainWindow;
        // Leaves only errors reported from here on for the check in TearDown.
        ReportedErrors().clear();
    }
    // Adds a check to each test of the fixture: no error was reported. A refused name or port must
    // therefore fall back to its default silently. The neighbours are reset here because they
    // point at mainWindow, a member that dies with the fixture.
    void TearDown() override {
        EXPECT_TRUE(ReportedErrors().empty());
        ResetPrefsNeighbours();
        ResetOnline();
        ResetPrefs();
        ResetCore();
        TempRootTest::TearDown();
    }

    static QString Key() { return QStringLiteral("Software\\Farrowdale Games\\Rovavuzi\\") + kFred; }
    static void Store(const char* name, const QString& text) { registry::WriteText(Key(), QString::fromLatin1(name), text); }
    // An absent value gives nullopt, which differs from a value stored as empty text. Comparing
    // with QString() thus passes only if the value was written.
    static std::optional<QString> Stored(const char* name) { return registry::ReadText(Key(), QString::fromLatin1(name)); }
    // The settings file as it lies on the disk.
    static QByteArray SettingsFile() {
        // Changes may still be held in memory; without this the file could lag behind what the
        // test has just written. A file that can't be opened reads as no bytes.
        registry::WriteHeldChanges();
        QFile file(registry::StoreFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    MainWindowPrefsDouble mainWindow;
};

TEST_F(OnlineSettingsTest, AnEmptySectionReadsTheDefaultsAndSavesTheValuesAlwaysWritten) {
    Prefs().OnlineDirectHost = QStringLiteral("held.example");  // the value in memory is its default
    OnlineOptionsRead();
    const PrefsState& p = Prefs();
    EXPECT_EQ(p.PrivateServer.Text(), QString());
    EXPECT_EQ(p.OnlineName, QStringLiteral("Name Withheld"));
    EXPECT_EQ(p.OnlineDirectHost, QStringLiteral("held.example"));
    EXPECT_EQ(p.OnlineIPPort, 54001);
    EXPECT_EQ(p.OnlineMinDialog, 0);
    EXPECT_EQ(p.OnlinePrivate, 0);
    EXPECT_EQ(p.OnlineAutoPilotEnable, 0);
    EXPECT_EQ(p.OnlinePrefsA, 0);
    EXPECT_EQ(p.OnlinePrefsB, 512);
    EXPECT_EQ(Online().DefaultRuleMaskA, 0);
    EXPECT_EQ(Online().DefaultRuleMaskB, 512);
    // Asserted before the lookup, since indexing a missing entry would yield false and pass even
    // if the read had never set the menu item.
    ASSERT_TRUE(mainWindow.menuVisible.contains(QStringLiteral("menuAutopilot")));
    EXPECT_FALSE(mainWindow.menuVisible[QStringLiteral("menuAutopilot")]);

    // Emptied to show that a host without text is still written, as an empty value, rather than
    // left out.
    Prefs().OnlineDirectHost.clear();
    OnlineOptionsSave();
    EXPECT_EQ(Stored("PrivateServer"), QString());
    EXPECT_EQ(Stored("OnlineName"), QStringLiteral("Name Withheld"));
    EXPECT_EQ(Stored("OnlineDirectHost"), QString());
    EXPECT_EQ(Stored("OnlineIPPort"), QStringLiteral("54001"));
    EXPECT_EQ(Stored("OnlinePrefsA"), QStringLiteral("0"));
    EXPECT_EQ(Stored("OnlinePrefsB"), QStringLiteral("512"));
    // A switch that is off leaves no value behind, and the read above has shown that a missing one
    // comes back as 0.
    for (const char* off : {"OnlineMinDialog", "OnlinePrivate", "OnlineAutoPilotEnable"}) EXPECT_FALSE(Stored(off)) << off;
}

TEST_F(OnlineSettingsTest, StoredValuesReadAsStoredAndTheStoredMasksBecomeTheWorkingOnes) {
    Store("PrivateServer", QStringLiteral("ftp.example.org/hosts"));
    Store("OnlineName", QStringLiteral("Anna X."));
    Store("OnlineDirectHost", QStringLiteral("198.51.100.7"));
    Store("OnlineIPPort", QStringLiteral("50123"));
    Store("OnlineMinDialog", QStringLiteral("1"));
    Store("OnlinePrivate", QStringLiteral("1"));
    Store("OnlineAutoPilotEnable", QStringLiteral("1"));
    Store("OnlinePrefsA", QStringLiteral("136"));
    Store("OnlinePrefsB", QStringLiteral("640"));
    // A leftover working mask, there to show that the read replaces it: 5 must become 136.
    Online().DefaultRuleMaskA = 5;
    OnlineOptionsRead();
    const PrefsState& p = Prefs();
    EXPECT_EQ(p.PrivateServer.Text(), QStringLiteral("ftp.example.org/hosts"));
    EXPECT_EQ(p.OnlineName, QStringLiteral("Anna X."));
    EXPECT_EQ(p.OnlineDirectHost, QStringLiteral("198.51.100.7"));
    EXPECT_EQ(p.OnlineIPPort, 50123);
    // Three switches stored as 1 add up to 3; losing one would give 2.
    EXPECT_EQ(p.OnlineMinDialog + p.OnlinePrivate + p.OnlineAutoPilotEnable, 3);
    EXPECT_TRUE(mainWindow.menuVisible[QStringLiteral("menuAutopilot")]);
    EXPECT_EQ(Online().DefaultRuleMaskA, 136);
    EXPECT_EQ(Online().DefaultRuleMaskB, 640);

    // Saved, the switches on are written too; the stored masks, not the working ones.
    Online().DefaultRuleMaskA = 8;
    // Without the deletion the values put there by Store would still be found, and the checks
    // below would pass even if the save wrote nothing. The 136 can now come only from the
    // preferences, as the working mask is 8.
    registry::DeleteKey(Key());
    OnlineOptionsSave();
    for (const char* on : {"OnlineMinDialog", "OnlinePrivate", "OnlineAutoPilotEnable"}) EXPECT_EQ(Stored(on), QStringLiteral("1")) << on;
    EXPECT_EQ(Stored("OnlinePrefsA"), QStringLiteral("136"));
    EXPECT_EQ(Stored("OnlineIPPort"), QStringLiteral("50123"));
}

// Name and port are judged separately: the row with port 1 loses its name but keeps its port.
TEST_F(OnlineSettingsTest, ANameOrPortThatCouldLeadElsewhereReadsAsTheDefault) {
    struct Case {
        QString name;
        const char* port;
        QString readName;
        int readPort;
    };
    const QString withheld = QStringLiteral("Name Withheld");
    // The rows sit on the limits. Ports 1 and 65535 are kept, while -1, 0 and 65536 read as 54001.
    // A name of 32 characters is kept and one of 33 is refused. Letters outside ASCII, spaces and
    // an ampersand are allowed.
    const Case cases[] = {
        {QStringLiteral("a/b"), "0", withheld, 54001},
        {QStringLiteral("a\\b"), "65536", withheld, 54001},
        {QStringLiteral("..anna"), "-1", withheld, 54001},
        {QStringLiteral("a=b"), "1", withheld, 1},
        {QStringLiteral("100%"), "65535", withheld, 65535},
        {QStringLiteral("tab\there"), "54002", withheld, 54002},
        {QString(33, QLatin1Char('n')), "54001", withheld, 54001},
        {QString(32, QLatin1Char('n')), "54001", QString(32, QLatin1Char('n')), 54001},
        {QStringLiteral("Zoë & Ruv"), "54001", QStringLiteral("Zoë & Ruv"), 54001},
    };
    // Both values are overwritten on each pass, so no row reads what an earlier one stored.
    for (const Case& c : cases) {
        Store("OnlineName", c.name);
        Store("OnlineIPPort", QString::fromLatin1(c.port));
        OnlineOptionsRead();
        EXPECT_EQ(Prefs().OnlineName, c.readName) << c.name.toStdString();
        EXPECT_EQ(Prefs().OnlineIPPort, c.readPort) << c.port;
    }
}

// The password starts after the second colon that follows the folder; a colon before the port
// doesn't count, and later colons belong to the password. In the first row 27 characters are kept,
// so the start is 27.
TEST(ForumLocationPassword, BeginsWhereTheForumServerTakesIt) {
    struct Case {
        const char* location;
        const char* kept;  // as the settings keep it
        // Tells apart rows whose text is kept whole: after a closing colon the start equals the
        // length, otherwise it is -1.
        bool place;        // a password may follow what is kept
    };
    const Case cases[] = {
        {"ftp.example.org/hosts:fred:pw", "ftp.example.org/hosts:fred:", true},
        {"ftp.example.org:2121/hosts:fred:pw:with:colons", "ftp.example.org:2121/hosts:fred:", true},
        {"ftp.example.org/hosts:fred:", "ftp.example.org/hosts:fred:", true},
        {"ftp.example.org/hosts:fred", "ftp.example.org/hosts:fred", false},
        {"ftp.example.org:2121/hosts", "ftp.example.org:2121/hosts", false},
        {"FTP.example.org/hosts:fred:pw", "FTP.example.org/hosts:fred:pw", false},  // a folder's name
        {"/srv/hosts:a:b", "/srv/hosts:a:b", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        const QString kept = QString::fromLatin1(c.kept);
        EXPECT_EQ(LocationWithoutPassword(QString::fromLatin1(c.location)), kept) << c.location;
        EXPECT_EQ(LocationPasswordStart(QString::fromLatin1(c.location)), c.place ? kept.size() : -1) << c.location;
    }
}

TEST_F(OnlineSettingsTest, TheForumPasswordIsKeptForTheSessionAndNeverWritten) {
    const QString location = QStringLiteral("ftp.example.org:2121/hosts:fred:pw:Secret9");
    const QString kept = QStringLiteral("ftp.example.org:2121/hosts:fred:");
    Prefs().PrivateServer.Set(location);
    OnlineOptionsSave();
    EXPECT_EQ(Stored("PrivateServer"), kept);
    // Searches the whole file, so a copy under another name or section would be noticed too.
    EXPECT_FALSE(SettingsFile().contains("Secret9"));
    EXPECT_EQ(Prefs().PrivateServer.Text(), location) << "still in use";

    // Read again in the session (the preferences reloaded), the location gets its password back.
    Prefs().PrivateServer.Set(QString());
    OnlineOptionsRead();
    EXPECT_EQ(Prefs().PrivateServer.Text(), location);

    // A new session knows none.
    ResetOnline();
    OnlineOptionsRead();
    EXPECT_EQ(Prefs().PrivateServer.Text(), kept);
}

TEST_F(OnlineSettingsTest, APasswordStoredInClearIsTakenForTheSessionAndRemovedFromTheSettings) {
    const QString location = QStringLiteral("ftp.example.org/hosts:fred:OldSecret");
    Store("PrivateServer", location);
    // A second section, named after the player's with a suffix, holds the same location; the read
    // has to strip the password there as well.
    registry::WriteText(Key() + QStringLiteral("-PreSafe"), QStringLiteral("PrivateServer"), location);
    // Proves that the password really is in the file beforehand, without which its absence at the
    // end would mean nothing.
    ASSERT_TRUE(SettingsFile().contains("OldSecret"));
    // No save follows: the read alone must take the password into memory and rewrite both stored
    // copies.
    OnlineOptionsRead();
    EXPECT_EQ(Prefs().PrivateServer.Text(), location);
    EXPECT_EQ(Stored("PrivateServer"), QStringLiteral("ftp.example.org/hosts:fred:"));
    EXPECT_EQ(registry::ReadText(Key() + QStringLiteral("-PreSafe"), QStringLiteral("PrivateServer")),
              QStringLiteral("ftp.example.org/hosts:fred:"));
    EXPECT_FALSE(SettingsFile().contains("OldSecret"));
}

TEST_F(OnlineSettingsTest, TheStoreSeesTheWorkingAndThePeersMasksThroughOnlinePlay) {
    // SetUp leaves this neighbour unset; from here the read and the save are called through it, as
    // the preference store would.
    PrefsNeighbours().online = &TheOnlineForPrefs();
    Store("OnlinePrefsA", QStringLiteral("8"));  // the player scores by round
    PrefsNeighbours().online->OnlineOptionsRead();
    EXPECT_EQ(Online().DefaultRuleMaskA, 8);
    // Same as the working masks: 8 was just read, and 512 is the default, as no OnlinePrefsB is
    // stored. Equal masks give an empty text.
    Online().PeerRuleMaskA = 8;
    Online().PeerRuleMaskB = 512;
    EXPECT_EQ(OnlinePrefsDiscrepencies(), QString());
    // The value 8 is bit 3 of mask A, on here and now off for the peer, so the text lists that one
    // rule's caption as disabled.
    Online().PeerRuleMaskA = 0;
    EXPECT_EQ(OnlinePrefsDiscrepencies(), QStringLiteral("\r\n     Disabled: ") + RuleMaskCaption('A', 3));

    registry::DeleteKey(Key());
    PrefsNeighbours().online->OnlineOptionsSave();
    EXPECT_EQ(Stored("OnlinePrefsA"), QStringLiteral("8"));
}

}  // namespace
}  // namespace rvz::testing
