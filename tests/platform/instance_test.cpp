#include "platform/instance.h"

#include "platform/folders.h"
#include "support/patience.h"
#include "support/special_entries.h"
#include "support/temp_root.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rvz::instance {
namespace {

const QString kName = QStringLiteral("FDGROVAVUZI");

// The helper program holding the lock as the first copy of the game would.
class FirstCopy {
public:
    // openFiles: the most files it may have open (0: as inherited).
    explicit FirstCopy(rlim_t openFiles = 0) {
        if (openFiles > 0)
            process_.setChildProcessModifier([openFiles] {
                const rlimit limit{openFiles, openFiles};
                ::setrlimit(RLIMIT_NOFILE, &limit);
            });
        process_.setProgram(QStringLiteral(RVZ_PLATFORM_HELPER));
        process_.setArguments({QStringLiteral("hold"), kName});
        process_.start();
    }
    ~FirstCopy() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    // The line it printed next ("" when none came: a safety limit).
    QString NextLine() {
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(rvz::testing::kPatienceMs)) return {};
        return QString::fromLocal8Bit(process_.readLine()).trimmed();
    }
    QProcess& Process() { return process_; }

private:
    QProcess process_;
};

class InstanceTest : public rvz::testing::TempRootTest {
protected:
    void TearDown() override {
        Release();
        TempRootTest::TearDown();
    }
};

TEST_F(InstanceTest, TheSecondCopyWakesTheFirst) {
    FirstCopy first;
    const QString held = first.NextLine();
    ASSERT_TRUE(held.startsWith(QStringLiteral("held "))) << qPrintable(held);
    const std::int64_t identity = held.mid(5).toLongLong();
    EXPECT_EQ(identity, first.Process().processId());

    // This process is the second copy now.
    EXPECT_EQ(Acquire(kName), LockResult::HeldElsewhere);
    EXPECT_FALSE(Held());
    EXPECT_EQ(RunningIdentity(kName, rvz::testing::kPatienceMs), identity);
    EXPECT_TRUE(AskToShow(kName, rvz::testing::kPatienceMs));
    EXPECT_EQ(first.NextLine(), QStringLiteral("shown"));
    ASSERT_TRUE(first.Process().waitForFinished(rvz::testing::kPatienceMs));
    EXPECT_EQ(first.Process().exitCode(), 0);

    // With the first copy gone, the lock is free and nobody answers.
    EXPECT_EQ(RunningIdentity(kName, 300), 0);
    EXPECT_EQ(Acquire(kName), LockResult::Acquired);
    EXPECT_TRUE(Held());
    EXPECT_EQ(Acquire(kName), LockResult::Acquired);
}

TEST_F(InstanceTest, IdleConnectionsNeitherExhaustNorSilenceTheRunningCopy) {
    FirstCopy first(128);
    const QString held = first.NextLine();
    ASSERT_TRUE(held.startsWith(QStringLiteral("held "))) << qPrintable(held);
    const std::int64_t identity = held.mid(5).toLongLong();
    const QString path = folders::Join(folders::RuntimeFolder(), kName + QStringLiteral(".socket"));

    // One idle connection is closed after its deadline.
    {
        QLocalSocket idle;
        idle.connectToServer(path);
        ASSERT_TRUE(idle.waitForConnected(rvz::testing::kPatienceMs));
        EXPECT_TRUE(idle.waitForDisconnected(rvz::testing::kPatienceMs));
    }

    // A flood of connections that send nothing, far more than the copy may have files open.
    std::vector<std::unique_ptr<QLocalSocket>> flood;
    for (int i = 0; i < 1000; ++i) {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(path);
        socket->waitForConnected(200);
        flood.push_back(std::move(socket));
    }
    ::usleep(300 * 1000);
    flood.clear();
    // The channel answers as before: who it is, and the request to show itself.
    EXPECT_EQ(RunningIdentity(kName, rvz::testing::kPatienceMs), identity);
    EXPECT_TRUE(AskToShow(kName, rvz::testing::kPatienceMs));
    EXPECT_EQ(first.NextLine(), QStringLiteral("shown"));
}

TEST_F(InstanceTest, TheSystemFreesTheLockOfACopyThatDies) {
    FirstCopy first;
    ASSERT_TRUE(first.NextLine().startsWith(QStringLiteral("held ")));
    EXPECT_EQ(Acquire(kName), LockResult::HeldElsewhere);
    ::kill(static_cast<pid_t>(first.Process().processId()), SIGKILL);
    ASSERT_TRUE(first.Process().waitForFinished(rvz::testing::kPatienceMs));
    EXPECT_EQ(Acquire(kName), LockResult::Acquired);
}

TEST_F(InstanceTest, ACopyHoldingTheLockRefusesAnotherAndReleasesForIt) {
    ASSERT_EQ(Acquire(kName), LockResult::Acquired);
    FirstCopy other;
    EXPECT_EQ(other.NextLine(), QStringLiteral("refused"));
    Release();
    Release();
    EXPECT_FALSE(Held());
    FirstCopy again;
    EXPECT_TRUE(again.NextLine().startsWith(QStringLiteral("held ")));
}

// The uninstaller holds the lock shared while it removes the game's files (a copy of the game holds
// it exclusively): a copy started meanwhile tells it from another copy of the game, takes nothing
// (its look gives back what it took), and once the uninstaller has let go the lock is free.
TEST_F(InstanceTest, TheUninstallersLockIsToldFromAnotherCopysAndKeptFromNoCopy) {
    QDir().mkpath(folders::RuntimeFolder());
    const QString lock = folders::Join(folders::RuntimeFolder(), LockFileName(kName));
    EXPECT_EQ(LockFileName(), kName + QStringLiteral(".lock")) << "the uninstaller's name of the lock file";
    const int uninstaller = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(uninstaller, 0);
    ASSERT_EQ(::flock(uninstaller, LOCK_SH | LOCK_NB), 0);
    EXPECT_EQ(Acquire(kName), LockResult::HeldForRemoval);
    EXPECT_FALSE(Held());
    FirstCopy other;
    EXPECT_EQ(other.NextLine(), QStringLiteral("refused"));
    ::close(uninstaller);
    EXPECT_EQ(Acquire(kName), LockResult::Acquired);
    Release();

    // A copy of the game holding it: the look for the uninstaller's finds nothing to share.
    FirstCopy first;
    ASSERT_TRUE(first.NextLine().startsWith(QStringLiteral("held ")));
    EXPECT_EQ(Acquire(kName), LockResult::HeldElsewhere);
}

// Whatever stands in the lock file's place that is no ordinary file is no lock: a link is never
// followed (nothing is made or locked where it leads), a pipe is not waited on. Whether another
// copy runs cannot be told, by this copy or by a second one.
TEST_F(InstanceTest, WhatIsNoOrdinaryFileInTheLocksPlaceIsNoLock) {
    const QString outside = Root().File(QStringLiteral("outside"));
    QDir().mkpath(outside);
    Root().Write(QStringLiteral("outside/file"), "its own bytes");
    using rvz::testing::Special;
    const std::vector<rvz::testing::SpecialEntry> things = rvz::testing::SpecialEntries(
        outside, {Special::Folder, Special::Pipe, Special::LinkToNothing, Special::LinkToFile, Special::LinkToDevice});
    // A wait on the pipe would hold this test for good: it ends the test program instead.
    ::alarm(2 * rvz::testing::kPatienceMs / 1000);
    for (const rvz::testing::SpecialEntry& thing : things) {
        SCOPED_TRACE(thing.name);
        const QString lock = folders::Join(folders::RuntimeFolder(), kName + QStringLiteral(".lock"));
        QDir().mkpath(folders::RuntimeFolder());
        ASSERT_TRUE(thing.make(lock));
        EXPECT_EQ(Acquire(kName), LockResult::Failed);
        EXPECT_FALSE(Held());
        FirstCopy second;
        EXPECT_EQ(second.NextLine(), QStringLiteral("refused"));
        EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("file")})
            << "nothing made through a link";
        EXPECT_EQ(Root().Read(QStringLiteral("outside/file")), "its own bytes");
        QFileInfo(lock).isDir() ? QDir(lock).removeRecursively() : QFile::remove(lock);
    }
    ::alarm(0);
    EXPECT_EQ(Acquire(kName), LockResult::Acquired) << "an ordinary file made in its place once it has gone";
}

// Whatever stands in the runtime folder's place that is no folder of its own is not used: a link,
// even to a folder, is not followed (that folder keeps its mode and nothing is made in it), and a
// file or a pipe is no folder. No lock is taken, by this copy or by a second one; once it has gone
// the folder is made, readable by the user only, and the lock taken there.
TEST_F(InstanceTest, WhatIsNoFolderOfItsOwnInTheRuntimeFoldersPlaceIsNotUsed) {
    const QString outside = Root().File(QStringLiteral("outside"));
    QDir().mkpath(outside);
    Root().Write(QStringLiteral("outside/file"), "its own bytes");
    ASSERT_EQ(::chmod(QFile::encodeName(outside).constData(), 0755), 0);
    const auto mode = [](const QString& path) {
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0u;
    };
    const QString run = folders::RuntimeFolder();
    QDir().mkpath(QFileInfo(run).path());
    using rvz::testing::Special;
    const std::vector<rvz::testing::SpecialEntry> things = rvz::testing::SpecialEntries(
        outside, {Special::File, Special::Pipe, Special::LinkToNothing, Special::LinkToFile, Special::LinkToFolder});
    // A wait on the pipe would hold this test for good: it ends the test program instead.
    ::alarm(2 * rvz::testing::kPatienceMs / 1000);
    for (const rvz::testing::SpecialEntry& thing : things) {
        SCOPED_TRACE(thing.name);
        ASSERT_TRUE(thing.make(run));
        EXPECT_EQ(Acquire(kName), LockResult::Failed);
        EXPECT_FALSE(Held());
        FirstCopy second;
        EXPECT_EQ(second.NextLine(), QStringLiteral("refused"));
        EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("file")})
            << "nothing made through a link";
        EXPECT_EQ(mode(outside), 0755u) << "the folder a link leads to keeps its mode";
        EXPECT_EQ(Root().Read(QStringLiteral("outside/file")), "its own bytes");
        QFile::remove(run);
    }
    ::alarm(0);
    EXPECT_EQ(Acquire(kName), LockResult::Acquired) << "a folder made in its place once it has gone";
    EXPECT_EQ(mode(run), 0700u);
}

}  // namespace
}  // namespace rvz::instance
