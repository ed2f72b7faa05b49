// The sound server lost while the game sounds: the program's window under a real window manager
// (Openbox) on the test's X server, with the real sound layer (espeak-ng's engine, the effect
// player, the music device and the mixer) on a private PulseAudio, killed or stopped at a moment
// of the game's sound: as the start-up's greeting starts, in the middle of a remark, while the
// start button waits, as a card's sound starts, while the music plays, as the farewell of the exit
// starts; it comes back a moment later. The game goes on silently: nothing is reported, the start
// button deals at the first click, the exit ends the program; and once the server is back the
// speakers no longer count as muted.
//
// Each moment in a run of its own (app_sound_lost_screen_<moment>): Qt Multimedia meets the sound
// server once per process, and finds a lost one again only in its own time.
#include "app/sound_server_screen.h"
#include "audio/mute_checker.h"
#include "audio/speech_output.h"
#include "audio/state.h"
#include "core/error_report.h"
#include "core/state.h"
#include "model/parameters.h"
#include "platform/mixer.h"
#include "platform/music.h"
#include "platform/sound.h"
#include "platform/speech.h"
#include "support/patience.h"
#include "support/platform_doubles.h"
#include "support/sound_server.h"
#include "support/window_manager.h"
#include "support/x_pointer.h"

#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace rvz {
namespace {

// The default device output with the test's hand on it: each play is handed on to a real
// DeviceOutput, the test told just before (beforePlay) and once it has begun (afterPlay).
class WatchedOutput final : public sound::PcmOutput {
public:
    WatchedOutput() { connect(&device_, &sound::PcmOutput::Finished, this, &sound::PcmOutput::Finished); }
    bool Play(const QAudioFormat& format, sound::PcmStream* stream) override {
        ++plays;
        if (beforePlay) beforePlay();
        const bool playing = device_.Play(format, stream);
        if (playing && afterPlay) afterPlay();
        return playing;
    }
    void Stop() override { device_.Stop(); }
    bool Playing() const override { return device_.Playing(); }

    int plays = 0;
    std::function<void()> beforePlay, afterPlay;

private:
    sound::DeviceOutput device_;
};

// Counts the releases of a mouse button that reach a widget.
class ReleaseCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) ++releases;
        return false;
    }
    int releases = 0;
};

enum class Moment { Greeting, MidRemark, AtTheStartButton, CardSound, Music, Farewell };

struct LostCase {
    const char* name;
    Moment moment;
    // SIGKILL, else SIGTERM.
    bool killed;
};

void PrintTo(const LostCase& c, std::ostream* out) { *out << c.name; }

const LostCase kLostCases[] = {
    {"StartUpGreetingKilled", Moment::Greeting, true},
    {"StartUpGreetingTerminated", Moment::Greeting, false},
    {"MidRemarkKilled", Moment::MidRemark, true},
    {"AtTheStartButtonKilled", Moment::AtTheStartButton, true},
    {"AtTheStartButtonTerminated", Moment::AtTheStartButton, false},
    {"CardSoundKilled", Moment::CardSound, true},
    {"MusicKilled", Moment::Music, true},
    {"ExitFarewellKilled", Moment::Farewell, true},
};

class SoundServerLostOnScreen : public SoundServerOnScreenTest, public ::testing::WithParamInterface<LostCase> {
protected:
    void SetUp() override {
        SoundServerOnScreenTest::SetUp();
        if (SetUpCutShort()) return;
        if (GetParam().moment == Moment::Music && music::SoundFontPath().isEmpty())
            GTEST_SKIP() << "no General MIDI sound font (fluid-soundfont-gm) to play music with";
        qputenv("PULSE_SERVER", Server().Address());
        // The real sound layer, each output watched by the test.
        auto speechOutput = std::make_unique<WatchedOutput>();
        speech = speechOutput.get();
        speech::SetEngine(speech::kVersion5Engine, std::make_unique<speech::EspeakEngine>(std::move(speechOutput)));
        auto effectOutput = std::make_unique<WatchedOutput>();
        effects = effectOutput.get();
        sound::SetEffectPlayer(std::make_unique<sound::WavePlayer>(std::move(effectOutput)));
        mixer::SetMixer(std::make_unique<mixer::PulseMixer>());
        music::SetPlayer(nullptr);
        installed = true;
    }
    void TearDown() override {
        SoundServerOnScreenTest::TearDown();
        qunsetenv("PULSE_SERVER");
        if (installed) {
            // The stand-ins every other test has.
            speech::SetEngine(speech::kVersion5Engine, std::make_unique<speech::ScriptedEngine>(speech::kVersion5Engine));
            sound::SetEffectPlayer(std::make_unique<sound::ScriptedEffectPlayer>());
            mixer::SetMixer(std::make_unique<mixer::ScriptedMixer>());
            music::SetPlayer(std::make_unique<music::RecordingMusicPlayer>());
        }
    }

    // The server gone as the case says, at once, and back a moment later (as a desktop's sound
    // server is started again), while the program goes on.
    void EndServer() {
        if (gone) return;
        gone = true;
        if (GetParam().killed)
            Server().Kill();
        else
            Server().Stop();
        QTimer::singleShot(kAwayMs, &comeback, [this] { back = Server().Restart(); });
    }

    static constexpr int kAwayMs = 1500;

    static bool AtTheStartButton() { return TableLayout().AwaitingStartClick && !Core().MustWait && Game().CuttingForDeal == 0; }
    static bool Dealt() { return !Game().NoRoundInPlay && Game().PlayerCardCount == GetDealSize() && !Core().MustWait; }

    // The start button clicked once on the X server; true once the click has reached the status bar.
    bool ClickStartButton() {
        const TableLayoutState& bar = TableLayout();
        const int before = barReleases.releases;
        testing::UserClicks(window->picStatusBar, QPoint(bar.StatusButtonsLeft + bar.StatusButtonSize / 2, 3 + bar.StatusButtonSize / 2));
        return WaitFor([&] { return barReleases.releases > before; }, testing::kPatienceMs);
    }

    WatchedOutput* speech = nullptr;
    WatchedOutput* effects = nullptr;
    ReleaseCounter barReleases;
    bool installed = false;
    bool gone = false;
    bool back = false;
    QObject comeback;
};

TEST_P(SoundServerLostOnScreen, TheGameGoesOnSilentlyAndHearsTheSpeakersAgainOnceTheServerIsBack) {
    const LostCase& c = GetParam();
    const std::size_t errorsBefore = ReportedErrors().size();
    bool exiting = false;
    SeedKnownPlayer();
    const QString player = kProgramKey + QStringLiteral("\\Player");
    // The player's settings as a new player has them (speech and music on), but for the remark
    // that is to be heard on the server: no music then.
    if (c.moment == Moment::MidRemark) registry::WriteText(player, QStringLiteral("MusicEnabled"), QStringLiteral("0"));

    // The moment's hand on the outputs.
    QTimer listen;
    listen.setInterval(5);
    QObject::connect(&listen, &QTimer::timeout, [&] {
        if (Server().Heard(500)) {
            listen.stop();
            EndServer();
        }
    });
    switch (c.moment) {
        case Moment::Greeting:
            speech->beforePlay = [&] { EndServer(); };
            break;
        case Moment::MidRemark:
            speech->afterPlay = [&] {
                if (!gone && !listen.isActive()) listen.start();
            };
            Server().StartRecording();
            break;
        case Moment::CardSound:
            effects->beforePlay = [&] {
                if (TableLayout().AwaitingStartClick) return;
                EndServer();
            };
            break;
        case Moment::AtTheStartButton: break;
        case Moment::Music: Server().StartRecording(); break;
        case Moment::Farewell:
            speech->beforePlay = [&] {
                if (exiting) EndServer();
            };
            break;
    }

    StartHere();
    ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
    ASSERT_TRUE(WaitFor([this] { return window->windowHandle() && window->windowHandle()->isExposed(); }, testing::kPatienceMs));
    ASSERT_TRUE(Core().WaveDevicePresent);
    ASSERT_GT(Audio().SpeechData.SpeechModeType, 0) << "the game speaks";
    window->picStatusBar.installEventFilter(&barReleases);
    AutoState().AutoNoPause = false;  // the bar takes no press while pauses are skipped

    if (c.moment == Moment::Music) {
        // The music heard, then the server gone while it plays.
        ASSERT_TRUE(Server().Hears(500, testing::kPatienceMs)) << "the music was heard";
        ASSERT_TRUE(music::Player().IsPlaying());
        EndServer();
    }
    if (c.moment == Moment::Greeting || c.moment == Moment::MidRemark) {
        EXPECT_TRUE(WaitFor([&] { return gone; }, testing::kPatienceMs)) << "the greeting was spoken";
    }

    // The start button deals at the first click that reaches it.
    ASSERT_TRUE(WaitFor(&AtTheStartButton, testing::kPatienceMs));
    if (c.moment == Moment::AtTheStartButton) {
        // The greeting has been spoken: the server goes while the button waits, and the mixer's
        // word of it has come.
        ASSERT_TRUE(WaitFor([&] { return speech->plays > 0 && !Audio().MS5Speaking; }, testing::kPatienceMs)) << "the greeting was spoken";
        EndServer();
        ASSERT_TRUE(WaitFor([] { return Audio().SpeakersMuted; }, testing::kPatienceMs));
    }
    ASSERT_TRUE(ClickStartButton());
    EXPECT_TRUE(WaitFor(&Dealt, testing::kPatienceMs)) << "the first click dealt: start button waiting " << TableLayout().AwaitingStartClick
                                        << ", busy " << Core().MustWait;
    if (c.moment == Moment::CardSound) {
        EXPECT_TRUE(gone) << "a card's sound was played";
    }

    if (c.moment != Moment::Farewell) {
        ASSERT_TRUE(gone);
        // Back: the mixer is read again, and sound is let through once more.
        ASSERT_TRUE(WaitFor([&] { return back; }, testing::kPatienceMs)) << "the server came back";
        EXPECT_TRUE(WaitFor([] { return !Audio().SpeakersMuted && !SoundIsOff(); }, testing::kPatienceMs)) << "the speakers count as on again";
    }

    // The exit ends the program (in the farewell's case with the server gone as it begins).
    WaitForQuiet();
    exiting = true;
    EXPECT_FALSE(window->Unload(CloseReason::User)) << "the window stays until the process ends";
    EXPECT_EQ(ended, std::vector<int>{0});
    if (c.moment == Moment::Farewell) {
        EXPECT_TRUE(gone) << "the farewell was spoken";
        EXPECT_TRUE(WaitFor([&] { return back; }, testing::kPatienceMs)) << "the server came back";
    }
    for (std::size_t i = errorsBefore; i < ReportedErrors().size(); ++i)
        ADD_FAILURE() << ReportedErrors()[i].location.toStdString() << ": " << ReportedErrors()[i].description.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Moments, SoundServerLostOnScreen, ::testing::ValuesIn(kLostCases),
                         [](const ::testing::TestParamInfo<LostCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace rvz
