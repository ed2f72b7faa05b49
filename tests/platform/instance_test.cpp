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

#include <cerrno>
#include <csignal>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What other processes do between two lock calls of a look at the lock (`Acquire`): `step` runs
// after the look's call numbered `call` (from 1) has been answered. Without a step every lock call
// goes straight to the system.
struct BetweenLockCalls {
    std::function<void(int call)> step;
    int calls = 0;
    bool inStep = false;
};

BetweenLockCalls& Between() {
    static BetweenLockCalls between;
    return between;
}

}  // namespace

// Every flock of this test program passes here, on to the system's. Inside a step it goes straight
// through: the step's own locks are not the look's calls.
extern "C" int flock(int fd, int operation) noexcept {
    using Flock = int (*)(int, int);
    static const Flock system = reinterpret_cast<Flock>(::dlsym(RTLD_NEXT, "flock"));
    const int result = system(fd, operation);
    BetweenLockCalls& between = Between();
    if (!between.step || between.inStep) return result;
    const int error = errno;
    between.inStep = true;
    between.step(++between.calls);
    between.inStep = false;
    errno = error;
    return result;
}

namespace rvz::instance {

void PrintTo(LockResult result, std::ostream* os) {
    static const char* const kNames[] = {"Acquired", "HeldElsewhere", "HeldForRemoval", "Failed"};
    *os << kNames[static_cast<int>(result)];
}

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

// Who else holds the game's lock: a copy of the game (exclusively), a second copy, the uninstaller
// (shared), each through a descriptor of its own, as another process would.
class OtherHolders {
public:
    enum Who { Copy, SecondCopy, Uninstaller };
    ~OtherHolders() {
        for (const auto& [who, fd] : held_) ::close(fd);
    }
    bool Take(Who who) {
        const QString lock = folders::Join(folders::RuntimeFolder(), LockFileName(kName));
        QDir().mkpath(folders::RuntimeFolder());
        const int fd = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0 || ::flock(fd, who == Uninstaller ? LOCK_SH | LOCK_NB : LOCK_EX | LOCK_NB) != 0) {
            if (fd >= 0) ::close(fd);
            return false;
        }
        held_[who] = fd;
        return true;
    }
    void LetGo(Who who) {
        if (held_.count(who) > 0) ::close(held_[who]);
        held_.erase(who);
    }

private:
    std::map<Who, int> held_;
};

// A look at the lock while others take it and let it go between its calls: the uninstaller is
// named only while it holds the lock, a copy that ended meanwhile leaves the lock to this one, and
// a copy that took it meanwhile is another copy. Whatever the answer, the look keeps nothing it
// did not win.
TEST_F(InstanceTest, TheLooksAnswerFollowsWhoHoldsTheLockWhileItLooks) {
    using Who = OtherHolders::Who;
    struct Change {
        int afterCall;  // the look's lock call after which it comes
        std::vector<Who> letGo, take;
    };
    const struct {
        const char* name;
        std::vector<Who> holding;  // before the look
        std::vector<Change> changes;
        LockResult answer;
    } cases[] = {
        {"nobody", {}, {}, LockResult::Acquired},
        {"a copy runs", {Who::Copy}, {}, LockResult::HeldElsewhere},
        {"the uninstaller works", {Who::Uninstaller}, {}, LockResult::HeldForRemoval},
        {"a copy ends as the look begins", {Who::Copy}, {{1, {Who::Copy}, {}}}, LockResult::Acquired},
        {"a copy ends, the uninstaller starts", {Who::Copy}, {{1, {Who::Copy}, {Who::Uninstaller}}}, LockResult::HeldForRemoval},
        {"a copy ends, a second copy starts", {Who::Copy}, {{1, {Who::Copy}, {Who::SecondCopy}}}, LockResult::HeldElsewhere},
        {"a copy ends, the uninstaller starts after the shared try",
         {Who::Copy},
         {{1, {Who::Copy}, {}}, {2, {}, {Who::Uninstaller}}},
         LockResult::HeldForRemoval},
        {"the uninstaller ends as the look begins", {Who::Uninstaller}, {{1, {Who::Uninstaller}, {}}}, LockResult::Acquired},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OtherHolders others;
        for (const Who who : c.holding) ASSERT_TRUE(others.Take(who));
        Between() = {[&](int call) {
            for (const Change& change : c.changes) {
                if (change.afterCall != call) continue;
                for (const Who who : change.letGo) others.LetGo(who);
                for (const Who who : change.take) ASSERT_TRUE(others.Take(who)) << "taken between the look's calls";
            }
        }};
        const LockResult answer = Acquire(kName);
        const int calls = Between().calls;
        Between() = {};
        EXPECT_EQ(answer, c.answer) << "after " << calls << " lock calls";
        EXPECT_EQ(Held(), c.answer == LockResult::Acquired);
        Release();
        for (const Who who : {Who::Copy, Who::SecondCopy, Who::Uninstaller}) others.LetGo(who);
        EXPECT_TRUE(others.Take(Who::Copy)) << "the look kept nothing";
    }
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
