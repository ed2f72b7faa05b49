#include "core/files.h"
#include "core_fixture.h"

#include "platform/file_bytes.h"
#include "platform/folders.h"
#include "support/message_recorder.h"
#include "support/special_entries.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <vector>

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

// One of the game's folders: a folder of its own stands there afterwards, made when missing. What
// stood in its place that is no folder is kept aside whole (a link as the link itself, never
// followed: nothing is made or removed where it leads) and told once; a folder there stays as it is.
TEST_F(FilesTest, AGameFolderIsAFolderOfItsOwnAndWhatStoodThereIsKeptAside) {
    testing::RecordMessageBoxes();
    Root().Write(QStringLiteral("outside/kept.pnt"), "its own bytes");
    const QString outside = Root().File(QStringLiteral("outside"));
    // Nothing standing there (no maker), then each kind of thing.
    std::vector<testing::SpecialEntry> things = {{"nothing", nullptr}};
    for (const testing::SpecialEntry& thing :
         testing::SpecialEntries(outside, {testing::Special::File, testing::Special::Pipe, testing::Special::LinkToDevice,
                                           testing::Special::LinkToNothing, testing::Special::LinkToFolder}))
        things.push_back(thing);
    const QString folder = folders::Join(Core().WorkFolder, QStringLiteral("Turn Data"));
    for (const auto& thing : things) {
        SCOPED_TRACE(thing.name);
        testing::ShownMessages().clear();
        if (thing.make) {
            ASSERT_TRUE(thing.make(folder));
        }
        EXPECT_TRUE(EnsureGameFolder(folder, QStringLiteral("turn folder")));
        EXPECT_TRUE(EnsureGameFolder(folder, QStringLiteral("turn folder"))) << "and again: nothing more to do";
        EXPECT_TRUE(folders::FolderStandsAt(folder));
        const QStringList aside = QDir(Core().WorkFolder).entryList({QStringLiteral("Turn Data.damaged-*")}, QDir::AllEntries | QDir::System);
        if (!thing.make) {
            EXPECT_TRUE(aside.isEmpty());
            EXPECT_TRUE(testing::ShownMessages().empty());
        } else {
            ASSERT_EQ(aside.size(), 1);
            const QString keptAs = folders::Join(Core().WorkFolder, aside[0]);
            EXPECT_NE(folders::StandingAt(keptAs), folders::Standing::Nothing) << "kept whole";
            ASSERT_EQ(testing::ShownMessages().size(), 1u);
            EXPECT_EQ(testing::ShownMessages()[0].message, QStringLiteral("The game's turn folder\r\n") + folder +
                                                                 QStringLiteral("\r\nwas not a folder. It was kept as\r\n") + keptAs +
                                                                 QStringLiteral("\r\nand a fresh one is used."));
            ASSERT_TRUE(QFile::remove(keptAs));
        }
        EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("kept.pnt")});
        EXPECT_EQ(Root().Read(QStringLiteral("outside/kept.pnt")), "its own bytes");
        ASSERT_TRUE(QDir(folder).removeRecursively());
    }
    // A folder already there is the game's, with what it holds.
    Root().Write(QStringLiteral("data/Farrowdale Games/Turn Data/anna~g1r1t1.pnt"), "5");
    testing::ShownMessages().clear();
    EXPECT_TRUE(EnsureGameFolder(folder, QStringLiteral("turn folder")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/anna~g1r1t1.pnt")));
    EXPECT_TRUE(testing::ShownMessages().empty());
    EXPECT_TRUE(ReportedErrors().empty());
    ClearModalAnswers();
}

// A folder that cannot be made (a file stands where a folder above it belongs) is told once, not at
// every try; once it has stood again, a new failure is told again.
TEST_F(FilesTest, AGameFolderThatCannotBeMadeIsToldOnceUntilItStands) {
    testing::RecordMessageBoxes();
    const QString blocker = Root().File(QStringLiteral("blocker"));
    const QString folder = blocker + QStringLiteral("/Turn Data");
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        testing::ShownMessages().clear();
        Root().Write(QStringLiteral("blocker"), "a file where a folder belongs");
        for (int attempt = 0; attempt < 3; ++attempt) EXPECT_FALSE(EnsureGameFolder(folder, QStringLiteral("turn folder")));
        ASSERT_EQ(testing::ShownMessages().size(), 1u);
        EXPECT_EQ(testing::ShownMessages()[0].message, QStringLiteral("The game's turn folder\r\n") + folder +
                                                             QStringLiteral("\r\ncould not be made (Not a directory).\r\n"
                                                                            "Nothing is kept in it until it can be."));
        EXPECT_EQ(Root().Read(QStringLiteral("blocker")), "a file where a folder belongs") << "nothing set aside above it";
        ASSERT_TRUE(QFile::remove(blocker));
        EXPECT_TRUE(EnsureGameFolder(folder, QStringLiteral("turn folder")));
        ASSERT_TRUE(QDir(blocker).removeRecursively());
    }
    EXPECT_TRUE(ReportedErrors().empty());
    ClearModalAnswers();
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
