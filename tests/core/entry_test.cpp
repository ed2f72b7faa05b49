#include "core/entry.h"
#include "core/state.h"
#include "platform/folders.h"
#include "platform/instance.h"
#include "startup_fixture.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace rvz {
namespace {

class EntryTest : public testing::StartupTest {};

TEST_F(EntryTest, TheFoldersLieUnderTheUsersDataAndDocuments) {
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
    EXPECT_EQ(GetSpecialfolder(36), QString());
}

TEST_F(EntryTest, TheFirstCopyTakesTheLockAndReleasesItOnce) {
    EXPECT_FALSE(AppAlreadyRunning());
    EXPECT_TRUE(instance::Held());
    CloseMutex();
    EXPECT_FALSE(instance::Held());
    CloseMutex();
    EXPECT_FALSE(instance::Held());
}

TEST_F(EntryTest, ALockThatCannotBeMadeIsToldAndTheProgramStartsAnyway) {
    Root().Write(QStringLiteral("run"), "a file where the lock's folder belongs");
    folders::Reset();
    Main();
    ASSERT_EQ(testing::ShownMessages().size(), 1u);
    EXPECT_TRUE(testing::ShownMessages()[0].message.contains(QStringLiteral("another copy")));
    EXPECT_FALSE(instance::Held());
    EXPECT_TRUE(main->IsLoaded());
    EXPECT_TRUE(ended.empty());
}

TEST_F(EntryTest, MainLoadsTheMainWindowOfTheFirstCopy) {
    Main();
    EXPECT_TRUE(main->IsLoaded());
    EXPECT_TRUE(Core().FormLoadStarted);
    EXPECT_FALSE(Core().DevMode);
    EXPECT_TRUE(ended.empty());
}

TEST_F(EntryTest, TheDeveloperMarkerIsNoted) {
    Root().Write(QStringLiteral("program/devmode.fdg"), "");
    Main();
    EXPECT_TRUE(Core().DevMode);
}

}  // namespace
}  // namespace rvz
