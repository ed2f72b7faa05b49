// The speaker mixer: with no sound server nothing opens and nothing can be read (the null mixer);
// the tests' mixer reads what a test sets and sends its notices through the event loop.
#include "platform/events.h"
#include "platform/mixer.h"
#include "support/platform_doubles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace rvz::mixer {
namespace {

TEST(PulseMixer, WithoutASoundServerItIsTheNullMixer) {
    // The client library is pointed at a server that is not there (and never starts one).
    QTemporaryDir dir;
    const QByteArray before = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", "unix:" + dir.filePath(QStringLiteral("no-server")).toUtf8());
    PulseMixer mixer;
    EXPECT_FALSE(mixer.Open());
    EXPECT_FALSE(mixer.IsOpen());
    EXPECT_EQ(mixer.FindControl(kMuteControl), 0);
    EXPECT_EQ(mixer.FindControl(kVolumeControl), 0);
    std::int32_t value = -1;
    EXPECT_FALSE(mixer.ReadControl(kMuteControl, value));
    EXPECT_EQ(value, -1);
    mixer.Close();
    mixer.Close();
    if (before.isNull())
        qunsetenv("PULSE_SERVER");
    else
        qputenv("PULSE_SERVER", before);
}

TEST(ScriptedMixer, ControlsAreReadAsSetAndNoticesArriveThroughTheLoop) {
    ScriptedMixer mixer;
    std::int32_t value = -1;
    EXPECT_EQ(mixer.FindControl(kMuteControl), 0) << "not open";
    ASSERT_TRUE(mixer.Open());
    EXPECT_EQ(mixer.FindControl(kMuteControl), kMuteControl);
    EXPECT_EQ(mixer.FindControl(kVolumeControl), kVolumeControl);
    EXPECT_EQ(mixer.FindControl(7), 0);
    mixer.mute = 1;
    EXPECT_TRUE(mixer.ReadControl(kMuteControl, value));
    EXPECT_EQ(value, 1);
    mixer.volumeReadFails = true;
    EXPECT_FALSE(mixer.ReadControl(kVolumeControl, value));

    QList<int> notices;
    QObject::connect(&mixer, &Mixer::ControlChanged, [&](int id) { notices << id; });
    mixer.Notify(kVolumeControl);
    EXPECT_TRUE(notices.isEmpty());
    DoEvents();
    EXPECT_EQ(notices, QList<int>{kVolumeControl});

    mixer.Close();
    mixer.serverRunning = false;
    EXPECT_FALSE(mixer.Open());
    EXPECT_EQ(mixer.calls, (QStringList{QStringLiteral("Open"), QStringLiteral("Close"), QStringLiteral("Open")}));
}

}  // namespace
}  // namespace rvz::mixer
