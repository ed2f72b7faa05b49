#include "core/files.h"
#include "core_fixture.h"

#include "platform/folders.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace rvz {
namespace {

using FilesTest = testing::CoreTest;

TEST_F(FilesTest, FileExistsAnswersOnlyForOrdinaryFiles) {
    Root().Write(QStringLiteral("f/Game.psb"), "x");
    Root().Write(QStringLiteral("f/.hidden"), "x");
    QDir().mkpath(Root().File(QStringLiteral("f/sub")));
    QDir().mkpath(Root().File(QStringLiteral("empty")));
    const QString f = Root().File(QStringLiteral("f"));
    const struct {
        QString path;
        bool exists;
    } cases[] = {
        {f + QStringLiteral("/Game.psb"), true},
        {f + QStringLiteral("/game.PSB"), true},              // letter case ignored
        {f + QStringLiteral("\\Game.psb"), true},             // a stored "\" separates too
        {QString(), false},
        {QStringLiteral("   "), false},
        {f + QStringLiteral("/missing.psb"), false},
        {f + QStringLiteral("/.hidden"), false},              // hidden files are not files
        {f + QStringLiteral("/sub"), false},                  // a folder is not a file
        {f + QStringLiteral("/"), true},                      // the folder holds an ordinary file
        {Root().File(QStringLiteral("empty/")), false},
        {f + QStringLiteral("/*.psb"), true},
        {f + QStringLiteral("/*.PSK"), false},
        {f + QStringLiteral("/Gam?.psb"), true},
        {QStringLiteral("/no/such/drive/x.txt"), false},
        {QString(QChar(0)) + QStringLiteral("bad"), false},
        {QStringLiteral("/dev/null"), false},                 // a device is not an ordinary file
    };
    for (const auto& c : cases) EXPECT_EQ(FileExists(c.path), c.exists) << qPrintable(c.path);
}

TEST_F(FilesTest, KillFileDeletesAndIgnoresWhatIsMissing) {
    Root().Write(QStringLiteral("a/Fred.tmp"), "x");
    KillFile(Root().File(QStringLiteral("a/fred.tmp")));
    EXPECT_FALSE(QFile::exists(Root().File(QStringLiteral("a/Fred.tmp"))));
    KillFile(Root().File(QStringLiteral("a/fred.tmp")));
    KillFile(QString());
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(FilesTest, KillFileGivesUpOnAFileThatWillNotGo) {
    // Nobody, not even root, can delete a file of the kernel's own folder.
    const QString undeletable = QStringLiteral("/proc/version");
    if (!FileExists(undeletable)) GTEST_SKIP() << "no /proc here";
    KillFile(undeletable);  // returns: the wait is bounded
    EXPECT_TRUE(FileExists(undeletable));
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(FilesTest, KillFileStopsWaitingAtShutDown) {
    testing::FakeClock clock;  // time stands still: only the shut-down can end the wait
    Core().ShuttingDown = true;
    const QString undeletable = QStringLiteral("/proc/version");
    if (!FileExists(undeletable)) GTEST_SKIP() << "no /proc here";
    KillFile(undeletable);
    EXPECT_TRUE(FileExists(undeletable));
}

TEST_F(FilesTest, KillTempFileDeletesTheSessionRecord) {
    QFile file(Core().WorkFolder + QStringLiteral("/rovavuzi.tmp"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    KillTempFile();
    EXPECT_FALSE(file.exists());
}

TEST(PathSplitters, SplitAtTheLastSeparator) {
    const struct {
        QString path, folder, name;
    } cases[] = {
        {QStringLiteral("/home/fred/Game.psb"), QStringLiteral("/home/fred"), QStringLiteral("Game.psb")},
        {QStringLiteral("C:\\Games\\x.wav"), QStringLiteral("C:\\Games"), QStringLiteral("x.wav")},
        {QStringLiteral("/home/fred/"), QStringLiteral("/home/fred"), QString()},
        {QStringLiteral("x.wav"), QString(), QStringLiteral("x.wav")},
        {QStringLiteral("/x.wav"), QString(), QStringLiteral("x.wav")},
        {QString(), QString(), QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FilePath(c.path), c.folder) << qPrintable(c.path);
        EXPECT_EQ(PathFile(c.path), c.name) << qPrintable(c.path);
    }
}

TEST(PathSplitters, CheckPathPutsABareNameInTheProgramFolder) {
    EXPECT_EQ(CheckPath(QStringLiteral("x.wav")), folders::ProgramFolder() + QStringLiteral("/x.wav"));
    EXPECT_EQ(CheckPath(QStringLiteral("/sounds/x.wav")), QStringLiteral("/sounds/x.wav"));
    EXPECT_EQ(CheckPath(QString()), QString());
    EXPECT_TRUE(GetWindowsSysDir().endsWith(QLatin1Char('/')));
    EXPECT_FALSE(GetWindowsSysDir().endsWith(QStringLiteral("//")));
}

}  // namespace
}  // namespace rvz
