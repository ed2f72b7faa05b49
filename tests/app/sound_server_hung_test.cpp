// A sound server that takes connections and answers none (a private PulseAudio stopped with
// SIGSTOP, as a wedged server stands) before the program starts: the program itself, a second copy
// on the test's X server under Openbox, finds it as PULSE_SERVER names it and as a session's socket
// offers it. Its window shows within seconds and its close ends it within seconds, as without a
// server.
//
// A wait on such a server lasts the client library's own time-out, half a minute, unless the
// program bounds it (the window used to stay away a minute: two such waits in a row). The bounded
// waits of the start and the exit add up to a few seconds and a loaded machine's start a few more:
// kAsWithoutAServerMs lies between the two.
#include "app/sound_server_screen.h"
#include "core/entry.h"
#include "support/patience.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace rvz {
namespace {

constexpr qint64 kAsWithoutAServerMs = 20000;

class SoundServerHungOnScreen : public SoundServerOnScreenTest {
protected:
    void TearDown() override {
        if (program && program->state() != QProcess::NotRunning) {
            program->kill();
            program->waitForFinished(testing::kPatienceMs);
        }
        Server().Thaw();
        SoundServerOnScreenTest::TearDown();
    }

    QHash<QString, xcb_window_t> ProgramWindows() const { return testing::WindowsOfProcess(program->processId()); }
};

TEST_F(SoundServerHungOnScreen, TheWindowShowsAndTheCloseEndsTheProgramWithinSeconds) {
    const QString mainCaption = QString::fromLatin1(kMainCaption);
    for (const testing::SoundServer::Way way : {testing::SoundServer::Way::PulseServer, testing::SoundServer::Way::SessionSocket}) {
        SCOPED_TRACE(testing::SoundServer::WayName(way));
        TearDown();
        SetUp();
        if (SetUpCutShort()) return;
        SeedKnownPlayer();
        ASSERT_TRUE(Server().Freeze());
        // The server found as the way says, on the test's X display.
        QProcessEnvironment env = Server().EnvironmentFinding(way);
        env.insert(QStringLiteral("DISPLAY"), qEnvironmentVariable("DISPLAY"));

        QElapsedTimer starting;
        starting.start();
        StartProgram({}, env, QStringLiteral("xcb"));
        // Shown, and the start over: the start screen gone.
        ASSERT_TRUE(WaitFor([&] {
            const QHash<QString, xcb_window_t> shown = ProgramWindows();
            return shown.contains(mainCaption) && shown.size() == 1;
        }, testing::kPatienceMs)) << "the window never showed alone: " << ProgramWindows().keys().join(QLatin1Char('|')).toStdString();
        EXPECT_LT(starting.elapsed(), kAsWithoutAServerMs) << "the start waited for the server";

        QElapsedTimer closing;
        closing.start();
        testing::UserClosesWindow(ProgramWindows().value(mainCaption));
        ASSERT_TRUE(ProgramEnds());
        EXPECT_LT(closing.elapsed(), kAsWithoutAServerMs) << "the exit waited for the server";
        EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program->exitCode(), 0);
        EXPECT_EQ(Stored(kProgramKey, QStringLiteral("LastExitOK")), QStringLiteral("-1"));
        Server().Thaw();
    }
}

}  // namespace
}  // namespace rvz
