#include "platform/instance.h"

#include "support/temp_root.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

namespace rvz::instance {
namespace {

const QString kName = QStringLiteral("FDGROVAVUZI");

// The helper program holding the lock as the first copy of the game would.
class FirstCopy {
public:
    FirstCopy() {
        process_.setProgram(QStringLiteral(RVZ_PLATFORM_HELPER));
        process_.setArguments({QStringLiteral("hold"), kName});
        process_.start();
    }
    ~FirstCopy() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    // The line it printed next ("" after 10 s without one).
    QString NextLine() {
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(10000)) return {};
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
    EXPECT_EQ(RunningIdentity(kName), identity);
    EXPECT_TRUE(AskToShow(kName));
    EXPECT_EQ(first.NextLine(), QStringLiteral("shown"));
    ASSERT_TRUE(first.Process().waitForFinished(10000));
    EXPECT_EQ(first.Process().exitCode(), 0);

    // With the first copy gone, the lock is free and nobody answers.
    EXPECT_EQ(RunningIdentity(kName, 300), 0);
    EXPECT_EQ(Acquire(kName), LockResult::Acquired);
    EXPECT_TRUE(Held());
    EXPECT_EQ(Acquire(kName), LockResult::Acquired);
}

TEST_F(InstanceTest, TheSystemFreesTheLockOfACopyThatDies) {
    FirstCopy first;
    ASSERT_TRUE(first.NextLine().startsWith(QStringLiteral("held ")));
    EXPECT_EQ(Acquire(kName), LockResult::HeldElsewhere);
    ::kill(static_cast<pid_t>(first.Process().processId()), SIGKILL);
    ASSERT_TRUE(first.Process().waitForFinished(10000));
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

}  // namespace
}  // namespace rvz::instance
