// Two uninstallers at once: each holds the game's lock shared, so both may remove, and each finds
// much of what it listed already taken by the other. They run as two processes of this test
// program ("--full-removal", see test_main.cpp) in the test's root, started together.
#include "uninstaller/uninstall_fixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace vandrel {
namespace {

using testing::kScores;
using testing::kSettings;
using testing::kWork;

class TwoRemovalsTest : public testing::UninstallTest {
protected:
    // One uninstaller of the root, its window standing and waiting for the button.
    std::unique_ptr<QProcess> StartUninstaller() const {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kRootVariable), Path(QString()));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--full-removal")});
        return process;
    }

    // Waits until the uninstaller has written `wanted` at the start of its output; false when it
    // ended or the time ran out first.
    static bool WaitForOutput(QProcess& process, const QByteArray& wanted, QByteArray& output, int timeoutMs) {
        const QDeadlineTimer deadline(timeoutMs);
        while (!output.startsWith(wanted)) {
            if (deadline.hasExpired() || process.state() == QProcess::NotRunning) return false;
            process.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())));
            output += process.readAllStandardOutput();
        }
        return true;
    }
};

// "Full Removal" pressed in two uninstallers in the same moment, on a home with thousands of the
// game's files: what the other removed first is gone, not left, and neither tells of it. Each tells
// only what neither could remove (a folder with a scoreboard's name is never emptied).
TEST_F(TwoRemovalsTest, WhatTheOtherRemovedFirstIsNotToldAsLeft) {
    const QString kept = kScores + QStringLiteral("/kept.psb");
    const QString expected = QStringLiteral("These files could not be removed and are still there:\n\n") + Path(kept);
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        QStringList files;
        for (int i = 0; i < 1500; ++i) files << kScores + QStringLiteral("/player%1.psb").arg(i, 4, 10, QLatin1Char('0'));
        for (int i = 0; i < 1000; ++i) files << kWork + QStringLiteral("/Turn Data/player~g%1r1t1.pnt").arg(i);
        for (int i = 0; i < 500; ++i) files << kWork + QStringLiteral("/notes%1.txt").arg(i);
        for (int i = 0; i < 200; ++i) files << kSettings + QStringLiteral("/registry.json.unreadable-%1").arg(i);
        Make(files);
        // And names that are no UTF-8, which are the game's all the same.
        QList<QByteArray> named;
        for (int i = 0; i < 100; ++i) named << "fr\xe9" "d" + QByteArray::number(i) + ".psb";
        for (const QByteArray& name : named) MakeNamed(kScores, name, Kind::File);
        MakeFolder(kept);

        std::array<std::unique_ptr<QProcess>, 2> uninstallers = {StartUninstaller(), StartUninstaller()};
        std::array<QByteArray, 2> outputs;
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(WaitForOutput(*uninstallers[i], "ready\n", outputs[i], 30000))
                << "uninstaller " << i << "'s window stands: " << outputs[i].toStdString();
        // Both pressed in the same moment: the line goes out at once to each, not when it is waited for.
        for (auto& uninstaller : uninstallers) uninstaller->write("go\n");
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(uninstallers[i]->waitForBytesWritten(10000)) << "uninstaller " << i << " was told to begin";
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(uninstallers[i]->waitForFinished(60000)) << "uninstaller " << i << " ended its removal";
            outputs[i] += uninstallers[i]->readAllStandardOutput();
            EXPECT_EQ(uninstallers[i]->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(uninstallers[i]->exitCode(), 0);
            EXPECT_EQ(outputs[i].mid(6).toStdString(), expected.toStdString()) << "uninstaller " << i << "'s box";
        }
        int stayed = 0;
        for (const QString& file : files) stayed += Exists(file) ? 1 : 0;
        for (const QByteArray& name : named) stayed += ExistsNamed(kScores, name) ? 1 : 0;
        EXPECT_EQ(stayed, 0);
        EXPECT_TRUE(Exists(kept));
        EXPECT_FALSE(Exists(kWork)) << "the work folder, emptied by the two, went";
        EXPECT_FALSE(Exists(kSettings));
        QDir(Path(kept)).removeRecursively();
    }
}

}  // namespace
}  // namespace vandrel
