/*
 * Checks the preference backup by storing values, running ExportReg and reading the file it leaves
 * in the scoreboard folder. The number passed picks the kind: 4 writes fdgprefs.reg and reports
 * the result in a message box, 1 writes pindiag.tmp silently. The fixture records the boxes, so
 * tests can tell success from failure by their text. The first test checks the hiding of passwords
 * on its own, and the last checks the link through which the core reads preferences.
 */
#include "prefs/export.h"

#include "prefs/core_link.h"
#include "prefs/typed_access.h"
#include "prefs_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace rvz {
namespace {

using ExportTest = testing::PrefsNeighbourTest;

// A file that cannot be opened reads as empty text. A check that something is absent therefore
// proves something only beside one that finds text in the same file.
QString ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST_F(ExportTest, ThePasswordOfAPrivateHostListIsHidden) {
    // In these rows all that follows the second colon is hidden. A password with a colon of its
    // own, "s3cr:t", goes whole; with a port, the port's colon counts as the first, so the user
    // name goes too. With fewer than two colons, as in "C:\hosts", the text stays as it is.
    const struct {
        const char* location;
        const char* shown;
    } cases[] = {
        {"ftp.example.org/hosts:fred:s3cr:t", "ftp.example.org/hosts:fred:<hidden>"},
        {"ftp.example.org:21/hosts:fred:pw", "ftp.example.org:21/hosts:<hidden>"},
        {"/srv/share/hosts", "/srv/share/hosts"},
        {"C:\\hosts", "C:\\hosts"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RedactPrivateServer(QString::fromUtf8(c.location)), QString::fromUtf8(c.shown)) << c.location;
}

TEST_F(ExportTest, TheBackupHoldsEveryKeyAndSaysWhereItIs) {
    // An empty section is the key above the program's, while "Rovavuzi" is the program key itself,
    // as the headings expected below show.
    IniWriteString({}, QStringLiteral("LastGameRun"), QStringLiteral("Rovavuzi"), {});
    IniWrite(QStringLiteral("Rovavuzi"), QStringLiteral("LastExitOK"), -1, 99);
    IniWriteString(QStringLiteral("Fred"), QStringLiteral("CardLang"), QStringLiteral("Say \"hi\" \\ bye"), {});
    // The password sits in a section other than the player's own, so hiding it only for the
    // current player would fail here.
    IniWriteString(QStringLiteral("Fred-PreSafe"), QStringLiteral("PrivateServer"),
                   QStringLiteral("ftp.example.org/hosts:fred:topsecret"), {});
    registry::WriteBinary(Key(QStringLiteral("Current Toolbar")), QStringLiteral("Bar"), QByteArray("\x01\xff", 2));

    ExportReg(4);
    const QString file = Core().ScoreboardFolder + QStringLiteral("/fdgprefs.reg");
    const QString text = ReadAll(file);
    // Heading and value are matched as one piece, so the value must come straight after its
    // heading, with \r\n line ends.
    EXPECT_TRUE(
        text.contains(QStringLiteral("[HKEY_CURRENT_USER\\Software\\Farrowdale Games]\r\n"
                                     "\"LastGameRun\"=\"Rovavuzi\"\r\n")));
    EXPECT_TRUE(
        text.contains(QStringLiteral("[HKEY_CURRENT_USER\\Software\\Farrowdale Games\\Rovavuzi]\r\n"
                                     "\"LastExitOK\"=\"-1\"\r\n")));
    // Inside the quotes, each quote and each backslash gets a backslash before it.
    EXPECT_TRUE(text.contains(QStringLiteral("\"CardLang\"=\"Say \\\"hi\\\" \\\\ bye\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("\"PrivateServer\"=\"ftp.example.org/hosts:fred:<hidden>\"")));
    EXPECT_FALSE(text.contains(QStringLiteral("topsecret")));
    EXPECT_TRUE(text.contains(QStringLiteral("\"Bar\"=hex:01,ff")));
    // ASSERT, because the next lines index the first message.
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Preference Backup"));
    // The mask keeps the owner, group and other digits and drops Qt's separate one for the current
    // user, 0x0700. What is left must be 0x6000, owner read 0x4000 plus write 0x2000, with nothing
    // for group or others.
    EXPECT_EQ(QFile::permissions(file) & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner) << "it holds every setting";
    // The folder "Zodazoda & Ruvuduz" shows its "&": the box's text doubles it.
    ASSERT_TRUE(file.contains(QLatin1String(" & ")));
    EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("All Farrowdale Games preferences have been backed up to \r\n") +
                                              QString(file).replace(QStringLiteral("&"), QStringLiteral("&&")) + ".");
}

TEST_F(ExportTest, TheDiagnosticExportSaysNothing) {
    ExportReg(1);
    // Empty text would fail this too, so it also shows that the file was written.
    EXPECT_TRUE(
        ReadAll(Core().ScoreboardFolder + QStringLiteral("/pindiag.tmp")).startsWith(QStringLiteral("Zodazoda")));
    EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(ExportTest, AFailedBackupIsReportedAsOneEvenBesideAnOlderFile) {
    // The target cannot be written: a file has taken the scoreboard folder's name. (Anything that
    // stands in the file's own place is kept aside and a fresh backup written.)
    const QString file = Core().ScoreboardFolder + QStringLiteral("/fdgprefs.reg");
    // The fixture has already made this folder, and a plain file can take the name only once it is
    // gone.
    QDir(Core().ScoreboardFolder).removeRecursively();
    QFile folder(Core().ScoreboardFolder);
    ASSERT_TRUE(folder.open(QIODevice::WriteOnly));
    folder.close();
    ExportReg(4);
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_TRUE(ShownMessages()[0].message.startsWith(QStringLiteral("The preferences could not be backed up")));
    EXPECT_TRUE(ShownMessages()[0].message.contains(QStringLiteral("Zodazoda && Ruvuduz/fdgprefs.reg")));
    // The file in the way is still there: the export did not replace it with a folder.
    EXPECT_TRUE(QFileInfo(Core().ScoreboardFolder).isFile());
}

TEST_F(ExportTest, TheCoreSeesThePreferencesItReads) {
    Prefs().NoBell = true;
    Prefs().SuspendAutoSave = true;
    Prefs().DialogBackColor = 0x0000FF;  // &HBBGGRR: red
    // Fetched once and used to the end: the colour changed further down must show through it, so
    // the link may not hold a copy.
    const PrefsForCore& link = ThePrefsForCore();
    EXPECT_TRUE(link.NoBell());
    // This yes/no value reaches the core as a number, with -1 for on.
    EXPECT_EQ(link.SuspendAutoSave(), -1);
    // RGB() also puts red in the lowest byte, so 0x0000FF passes through unchanged.
    EXPECT_EQ(link.DialogBackColor(), RGB(255, 0, 0));
    // A desktop colour reaches the core as such: the message box compares it with its panel's.
    Prefs().DialogBackColor = static_cast<int>(kButtonFace);
    EXPECT_EQ(link.DialogBackColor(), kButtonFace);
}

}  // namespace
}  // namespace rvz
