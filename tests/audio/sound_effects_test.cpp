// Sound effects: when an effect is allowed, one after the other with the speech, synchronous
// when asked, a missing file, the bell of an effect switched off while it waited, and an effect
// heard through the real player.
#include "audio_fixture.h"

#include "audio/engine_detection.h"
#include "audio/sound_effects.h"
#include "audio/speech_output.h"
#include "support/platform_doubles.h"
#include "support/tone_wave.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace rvz::testing {
namespace {

// Both effects are written as real wave files under the test root, since some tests read them back
// through the real player. The base SetUp runs first, and the two paths are then kept for the
// exact call texts the tests compare.
class SoundEffectsTest : public SpeechTest {
protected:
    void SetUp() override {
        SpeechTest::SetUp();
        Root().Write(QStringLiteral("sounds/card.wav"), ToneWave(200));
        Root().Write(QStringLiteral("sounds/knock.wav"), ToneWave(200));
        card = Root().File(QStringLiteral("sounds/card.wav"));
        knock = Root().File(QStringLiteral("sounds/knock.wav"));
    }
    // Only the play requests are kept, so other calls recorded by the player do not disturb the
    // counts and exact lists.
    QStringList Played() const { return effects->calls.filter(QStringLiteral("Play(")); }

    QString card;
    QString knock;
};

TEST_F(SoundEffectsTest, AnEffectPlaysOnlyWhenSoundIsAllowedAndOtherwiseNeitherPlaysNorWaits) {
    struct Case {
        const char* what;
        std::function<void()> set;
        bool plays;
    };
    // Each row changes one thing from the allowed state. The last row expects the effect to play,
    // because muting the speech is a separate switch from muting the effects.
    const Case cases[] = {
        {"allowed", [] {}, true},
        {"effects disabled", [] { Prefs().SoundEnabled = false; }, false},
        {"muted on the toolbar", [] { Audio().SoundMuted = true; }, false},
        {"the speakers muted", [] { Audio().SpeakersMuted = true; }, false},
        {"the speakers at no volume", [] { Audio().SpeakersVolumeZero = true; }, false},
        {"no wave device", [] { Core().WaveDevicePresent = false; }, false},
        {"started asleep", [] { Core().StartAsleep = true; }, false},
        {"a quiet AutoPlay", [] { AutoState().AutoActive = AutoState().AutoDisplayQuiet = true; }, false},
        {"speech muted does not matter", [] { Audio().SpeechMuted = true; }, true},
    };
    for (const Case& c : cases) {
        // The rows work on shared state, so each flag a row may change is put back first. One left
        // over would make a later row refuse the effect for the wrong reason.
        Prefs().SoundEnabled = true;
        Audio().SoundMuted = Audio().SpeakersMuted = Audio().SpeakersVolumeZero = Audio().SpeechMuted = false;
        Core().WaveDevicePresent = true;
        Core().StartAsleep = false;
        AutoState().AutoActive = AutoState().AutoDisplayQuiet = false;
        effects->calls.clear();
        // A sound that never ends is under way: an effect allowed waits for it, one refused does not.
        Audio().SoundState = kKindSapi5;
        Audio().MS5Speaking = true;
        // The bell flag starts false while the call passes true, so its value afterwards tells
        // whether the request got past the checks.
        Audio().EffectBell = false;
        c.set();
        QElapsedTimer clock;
        clock.start();
        // The allowed rows end the speech just before the call, since nothing else in the test
        // would end it and the call would wait until its limit.
        if (c.plays) Audio().MS5Speaking = false;
        PlaySoundEffect(card, true, false);
        EXPECT_EQ(Played(), c.plays ? QStringList{QStringLiteral("Play(%1, False)").arg(card)} : QStringList{}) << c.what;
        EXPECT_EQ(Audio().EffectBell, c.plays) << c.what << ": the request's values are noted only when allowed";
        if (!c.plays) {
            // The kind set above still stands, so a refused effect returned without clearing the
            // sound under way.
            EXPECT_EQ(Audio().SoundState, kKindSapi5) << c.what << ": no wait";
        }
        EXPECT_LT(clock.elapsed(), kQuietLimitMs) << c.what << ": not held until the wait gives up";
        Audio().SoundState = 0;
        Audio().MS5Speaking = false;
        effects->Finish();
    }
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(SoundEffectsTest, TwoEffectsInARowTheSecondStartsWhenTheFirstHasEnded) {
    // Long enough that a call that does not wait returns well within it, however busy the machine.
    effects->durationMs = 1000;
    bool firstStillPlaying = true;
    // The hook looks at the player when the second file is asked for. The flag starts true, so the
    // test also fails if that request never comes.
    effects->onCall = [&](const QString& call) {
        if (call.contains(knock)) firstStillPlaying = effects->IsPlaying();
    };
    QElapsedTimer clock;
    clock.start();
    PlaySoundEffect(card, false, false);
    EXPECT_LT(clock.elapsed(), 1000) << "an effect without wait plays on while the game goes on";
    EXPECT_TRUE(effects->IsPlaying());
    PlaySoundEffect(knock, false, false);
    EXPECT_FALSE(firstStillPlaying);
    // The second call has to sit out what is left of the first effect's 1000 ms; 990 leaves 10 ms
    // of tolerance for the timers.
    EXPECT_GE(clock.elapsed(), 990);
    EXPECT_EQ(Played(), (QStringList{QStringLiteral("Play(%1, False)").arg(card), QStringLiteral("Play(%1, False)").arg(knock)}));
}

TEST_F(SoundEffectsTest, AnEffectWithWaitReturnsAfterItsEndWithInputRefusedMeanwhile) {
    effects->durationMs = 150;
    bool refused = false;
    // The timer fires at 50 ms, inside the 150 ms effect, and can do so only if the waiting call
    // keeps handling events. It therefore proves two things: events still run during the wait, and
    // MustWait is set while they do.
    QTimer::singleShot(50, [&refused] { refused = Core().MustWait; });
    QElapsedTimer clock;
    clock.start();
    PlaySoundEffect(card, false, true);
    EXPECT_GE(clock.elapsed(), 140);
    EXPECT_FALSE(effects->IsPlaying());
    EXPECT_TRUE(refused);
    EXPECT_FALSE(Core().MustWait);
    EXPECT_EQ(Played(), QStringList{QStringLiteral("Play(%1, True)").arg(card)});
}

TEST_F(SoundEffectsTest, AnEffectWaitsForTheSpeechBeforeIt) {
    Engine(3).voices = {{QStringLiteral("Anna"), QStringLiteral("eSpeak NG"), QStringLiteral("en")}};
    CheckEngines();
    Audio().SpeechData.SpeechEngine = 3;
    Audio().SpeechData.SpeechModeType = 2;
    Engine(3).speakMs = 150;
    SpeakOut(0, QStringLiteral("Watch this"));
    // This starts true and is overwritten when the effect is asked for, so false means the engine
    // had finished its 150 ms of speech before the request reached the player.
    bool speaking = true;
    effects->onCall = [&](const QString&) { speaking = Engine(3).IsSpeaking(); };
    PlaySoundEffect(card, false, false);
    EXPECT_FALSE(speaking);
    EXPECT_EQ(Played().size(), 1);
}

TEST_F(SoundEffectsTest, AMissingFilePlaysNothingAndTheNextWaitEndsAtOnce) {
    // With this duration the player records the request but never reports that it is playing, as a
    // file that cannot be opened would leave it.
    effects->durationMs = -1;
    PlaySoundEffect(Root().File(QStringLiteral("sounds/gone.wav")), false, false);
    EXPECT_EQ(Played().size(), 1) << "asked";
    EXPECT_FALSE(effects->IsPlaying()) << "nothing sounds";
    // The device must count as free again, or the next effect would wait until kQuietLimitMs for a
    // sound that has no end to report.
    EXPECT_TRUE(SilenceExists());
    QElapsedTimer clock;
    clock.start();
    PlaySoundEffect(card, false, false);
    EXPECT_LT(clock.elapsed(), kQuietLimitMs) << "no wait for the sound that never came";
}

TEST_F(SoundEffectsTest, AnEffectSwitchedOffWhileItWaitedRingsTheBellWhenAsked) {
    Engine(3).voices = {{QStringLiteral("Anna"), QStringLiteral("eSpeak NG"), QStringLiteral("en")}};
    CheckEngines();
    Engine(3).speakMs = 100;
    for (const bool bell : {true, false}) {
        // The timer of the first round leaves effects switched off, so they are switched on again
        // before the second.
        Prefs().SoundEnabled = true;
        effects->calls.clear();
        // The bell counter runs on across both rounds, so the difference is compared: 1 when the
        // bell was asked for, 0 when not.
        const int rung = Core().BellsRung;
        // Speech sounds (its mode off, so that the bell may ring); effects go off meanwhile.
        MS5Speak(0, QStringLiteral("One moment"));
        // At 30 ms the speech of 100 ms is still sounding, so the effect has passed its first
        // check and is waiting. The setting is looked at again after the wait, which is why
        // nothing plays.
        QTimer::singleShot(30, [] { Prefs().SoundEnabled = false; });
        PlaySoundEffect(card, bell, false);
        EXPECT_TRUE(Played().isEmpty()) << bell;
        EXPECT_EQ(Core().BellsRung - rung, bell ? 1 : 0) << bell;
    }
}

TEST_F(SoundEffectsTest, WithoutADeviceTheDeviceIsNeverFree) {
    // Nothing is sounding here, yet the answer is false: a missing device is not the same as
    // silence.
    Core().WaveDevicePresent = false;
    EXPECT_FALSE(SilenceExists());
}

TEST_F(SoundEffectsTest, AnEffectIsHeardThroughTheRealPlayer) {
    auto output = std::make_unique<sound::CaptureOutput>();
    // The plain pointer is taken before the output is moved into the player, which owns it from
    // then on. It may be used only while that player is installed.
    sound::CaptureOutput* capture = output.get();
    sound::SetEffectPlayer(std::make_unique<sound::WavePlayer>(std::move(output)));
    // The call waits for the end, so the whole sound has been captured before it is compared.
    PlaySoundEffect(card, false, true);
    const std::optional<sound::WaveSound> wave = sound::ReadWaveFile(card);
    ASSERT_TRUE(wave);
    EXPECT_EQ(capture->Captured(), wave->samples);
    const QList<qint16> samples = capture->Samples16();
    // max_element on an empty list gives the end iterator, which must not be read, so the test
    // stops here if nothing was captured.
    ASSERT_FALSE(samples.isEmpty());
    EXPECT_GT(*std::max_element(samples.begin(), samples.end()), 7000) << "the tone, not silence";
    EXPECT_EQ(capture->Format().sampleRate(), 22050);
}

TEST_F(SoundEffectsTest, OurElevenEffectsAreHeardWholeOneAfterTheOther) {
    auto output = std::make_unique<sound::CaptureOutput>();
    sound::CaptureOutput* capture = output.get();
    sound::SetEffectPlayer(std::make_unique<sound::WavePlayer>(std::move(output)));
    // One player and one output serve the whole loop. The captured bytes are compared with a
    // single file each time, so the capture has to start over with each new sound.
    const QDir sounds(QStringLiteral(RVZ_ASSETS "/Sounds"));
    for (const char* name : {"fdenter.wav", "welcome.wav", "shuffle.wav", "card.wav", "knock.wav", "fdwnrnd.wav", "fdlsrnd.wav",
                             "fdwngame.wav", "fdlsgame.wav", "goodbye.wav", "fdexit.wav"}) {
        SCOPED_TRACE(name);
        const QString file = sounds.filePath(QLatin1String(name));
        PlaySoundEffect(file, false, true);
        EXPECT_TRUE(SilenceExists()) << "the call returned after the end";
        const std::optional<sound::WaveSound> wave = sound::ReadWaveFile(file);
        ASSERT_TRUE(wave);
        EXPECT_EQ(capture->Captured(), wave->samples) << "every sample reached the output";
        const QList<qint16> samples = capture->Samples16();
        ASSERT_FALSE(samples.isEmpty());
        int loudest = 0;
        // The troughs count as well as the peaks. As an int, -32768 becomes 32768, a value that
        // qint16 cannot hold.
        for (const qint16 v : samples) loudest = std::max(loudest, std::abs(int(v)));
        EXPECT_GT(loudest, 8000) << "a sound, not silence";
    }
    EXPECT_TRUE(ReportedErrors().empty());
}

}  // namespace
}  // namespace rvz::testing
