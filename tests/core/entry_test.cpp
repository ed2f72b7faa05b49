/*
 * Checks the program's start: where its folders lie, how the single-copy lock is taken and
 * released, and what Main does with the result. SetFileLocations fills the folder paths in Core
 * and makes the folders. Main either loads the main window or tells the player why not and ends;
 * the fixture records the exit codes in ended instead of leaving the process. The lock is a real
 * file in the runtime folder, so a test that wants it held or impossible to make has to arrange
 * that before calling Main.
 */
#include "core/entry.h"
#include "core/state.h"
#include "platform/folders.h"
#include "platform/instance.h"
#include "startup_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace rvz {
namespace {

class EntryTest : public testing::StartupTest {};

TEST_F(EntryTest, TheFoldersLieUnderTheUsersDataAndDocuments) {
    // A transfer file left from an earlier run: SetFileLocations is expected to delete it, as the
    // last check shows.
    Root().Write(QStringLiteral("data/Farrowdale Games/xferpend.pn"), "transfer");
    SetFileLocations();
    const CoreState& s = Core();
    EXPECT_EQ(s.WorkFolder, folders::AppDataFolder() + QStringLiteral("/Farrowdale Games"));
    EXPECT_EQ(s.ScoreboardFolder, folders::DocumentsFolder() + QStringLiteral("/Farrowdale Games/Zodazoda & Ruvuduz"));
    EXPECT_TRUE(QFileInfo(s.WorkFolder + QStringLiteral("/Turn Data")).isDir());
    EXPECT_TRUE(QFileInfo(s.WorkFolder + QStringLiteral("/Downloads")).isDir());
    EXPECT_TRUE(QFileInfo(s.ScoreboardFolder).isDir());
    EXPECT_FALSE(QFileInfo::exists(s.WorkFolder + QStringLiteral("/xferpend.pn")));
}

// A plain file already bearing the name of a folder is neither replaced nor reported as an error.
TEST_F(EntryTest, AFileWhereAFolderBelongsCountsAsPresent) {
    QDir(Root().Path()).mkpath(QStringLiteral("data/Farrowdale Games"));
    Root().Write(QStringLiteral("data/Farrowdale Games/Downloads"), "a file");
    SetFileLocations();
    EXPECT_TRUE(QFileInfo(Core().WorkFolder + QStringLiteral("/Downloads")).isFile());
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(EntryTest, SpecialFoldersComeWithoutATrailingSeparator) {
    EXPECT_EQ(GetSpecialfolder(26), folders::AppDataFolder());
    EXPECT_EQ(GetSpecialfolder(5), folders::DocumentsFolder());
    EXPECT_FALSE(GetSpecialfolder(26).endsWith(QLatin1Char('/')));
    // A number that has no folder here gives an empty string, so callers must not join a file name
    // to it unchecked.
    EXPECT_EQ(GetSpecialfolder(36), QString());
}

// AppAlreadyRunning does more than ask: when it answers false, it has taken the lock for this
// copy. Closing a second time does nothing, so the shut-down may call CloseMutex more than once.
TEST_F(EntryTest, TheFirstCopyTakesTheLockAndReleasesItOnce) {
    EXPECT_FALSE(AppAlreadyRunning());
    EXPECT_TRUE(instance::Held());
    CloseMutex();
    EXPECT_FALSE(instance::Held());
    CloseMutex();
    EXPECT_FALSE(instance::Held());
}

TEST_F(EntryTest, ALockThatCannotBeMadeIsToldAndTheProgramStartsAnyway) {
    // With a file in the folder's place, the lock file cannot be created. That is a different case
    // from a lock held by another copy: the player is warned, but the main window loads.
    Root().Write(QStringLiteral("run"), "a file where the lock's folder belongs");
    folders::Reset();
    Main();
    ASSERT_EQ(testing::ShownMessages().size(), 1u);
    EXPECT_TRUE(testing::ShownMessages()[0].message.contains(QStringLiteral("another copy")));
    EXPECT_FALSE(instance::Held());
    EXPECT_TRUE(main->IsLoaded());
    EXPECT_TRUE(ended.empty());
}

// While the uninstaller removes the game's files it holds the game's lock, shared: a copy started
// then tells the player and ends, having made nothing (least of all the folders being removed),
// and not even a developer's second copy runs.
TEST_F(EntryTest, WhileTheUninstallerHoldsTheLockACopySaysSoAndEndsMakingNothing) {
    // The folders have to be gone beforehand, or the checks at the end of the loop could not tell
    // whether Main had made them.
    for (const char* folder : {"data/Farrowdale Games", "documents/Farrowdale Games"})
        ASSERT_TRUE(QDir(Root().File(QLatin1String(folder))).removeRecursively());
    // Opening with O_CREAT makes the lock file but not the folder it lies in.
    QDir().mkpath(folders::RuntimeFolder());
    const QString lock = folders::Join(folders::RuntimeFolder(), instance::LockFileName());
    // Opened here directly and not through instance. An flock lock belongs to the open file
    // description, so this one conflicts with the program's own attempt although both are made in
    // the same process.
    const int uninstaller = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(uninstaller, 0);
    ASSERT_EQ(::flock(uninstaller, LOCK_SH | LOCK_NB), 0);
    // The run without the marker has to come first, because the marker file stays in place once it
    // is written.
    for (const bool devMode : {false, true}) {
        SCOPED_TRACE(devMode ? "the developer marker" : "no marker");
        if (devMode) Root().Write(QStringLiteral("program/devmode.fdg"), "");
        testing::ShownMessages().clear();
        ended.clear();
        Main();
        ASSERT_EQ(testing::ShownMessages().size(), 1u);
        EXPECT_EQ(testing::ShownMessages()[0].title, QStringLiteral("Zodazoda & Ruvuduz"));
        // The message doubles the ampersand so that it is shown as a character and not taken as a
        // shortcut mark; the title has a single one.
        EXPECT_EQ(testing::ShownMessages()[0].message,
                  QStringLiteral("Zodazoda && Ruvuduz cannot start now: its uninstaller is removing its files.\n\n"
                                 "Please let the uninstaller finish, then start the game again\nif it is still installed."));
        // Ending here is an orderly refusal, so the exit code is 0, unlike the 1 of a program
        // error.
        EXPECT_EQ(ended, std::vector<int>{0});
        EXPECT_FALSE(main->IsLoaded());
        EXPECT_FALSE(instance::Held());
        EXPECT_FALSE(QFileInfo::exists(Root().File(QStringLiteral("data/Farrowdale Games"))));
        EXPECT_FALSE(QFileInfo::exists(Root().File(QStringLiteral("documents/Farrowdale Games"))));
    }
    ::close(uninstaller);
}

TEST_F(EntryTest, MainLoadsTheMainWindowOfTheFirstCopy) {
    Main();
    EXPECT_TRUE(main->IsLoaded());
    EXPECT_TRUE(Core().FormLoadStarted);
    EXPECT_FALSE(Core().DevMode);
    EXPECT_TRUE(ended.empty());
}

TEST_F(EntryTest, TheDeveloperMarkerIsNoted) {
    // The marker is an empty file: its presence is what counts, not its content.
    Root().Write(QStringLiteral("program/devmode.fdg"), "");
    Main();
    EXPECT_TRUE(Core().DevMode);
}

}  // namespace
}  // namespace rvz
