// Speech output: when SpeakOut speaks, the texts each engine is given, one sound after the other
// through the wait for quiet, the engines' events, the cut-off and the closing of WinSpeech.
#include "audio_fixture.h"

#include "audio/engine_detection.h"
#include "audio/speech_output.h"
#include "audio/speech_settings.h"
#include "support/platform_doubles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace rvz::testing {
namespace {

// Speaks through scripted engines and checks what each was asked to do, along with the speaking
// flags, SoundState and MustWait. Set-up gives engines 3 and 2 their voices, then has the engines
// checked and the settings read, so every test starts from voices that exist. An utterance leaves
// its flag set until the end event arrives, so tests call WaitForQuiet, finish the utterance or
// stop the engine before they look for silence.
class SpeechOutputTest : public SpeechTest {
protected:
    void SetUp() override {
        SpeechTest::SetUp();
        // Positions count from 0: Anna is 0 and Mary is 1, the number later expected in
        // SelectVoice(1) for the second speaker.
        Engine(3).voices = {{QStringLiteral("Anna"), QStringLiteral("eSpeak NG"), QStringLiteral("en")},
                            {QStringLiteral("Mary"), QStringLiteral("eSpeak NG"), QStringLiteral("en")}};
        Engine(2).voices = {{QStringLiteral("Sam"), QString::fromLatin1(kTts4VoiceEngine), QString()}};
        CheckEngines();
        ReadSpeechRegistry();
    }
    // The utterances an engine was asked to speak.
    QStringList Spoken(int code) { return Engine(code).calls.filter(QStringLiteral("Speak(")); }
};

// Keeps the mode of every call in order, so a test can tell one call from two and none from one.
struct NarrationRecorder final : AudioAutoModeNeighbour {
    QList<int> modes;
    void DescribeScenarioTrack(int mode) override { modes << mode; }
};

TEST_F(SpeechOutputTest, SpeakOutSpeaksOnlyWhenEveryGateIsOpen) {
    struct Case {
        const char* what;
        QString text;
        std::function<void()> set;
        bool spoken;
        // Whether the text waiting in Core().SpeechText is gone afterwards. It is separate from
        // being spoken, as some closed gates use the text up and others leave it.
        bool pendingUsedUp;
    };
    const auto none = [] {};
    const Case cases[] = {
        {"an ordinary text", QStringLiteral("Hi"), none, true, true},
        {"marked <none>", QStringLiteral("<none>Hi"), none, false, false},
        {"<NONE> in capitals is no mark", QStringLiteral("<NONE>Hi"), none, true, true},
        {"a blank before <none>", QStringLiteral(" <none>Hi"), none, true, true},
        {"an empty text", QString(), none, false, true},
        {"speech off", QStringLiteral("Hi"), [] { Audio().SpeechData.SpeechModeType = 0; }, false, true},
        {"speech off, Standard remembered", QStringLiteral("Hi"), [] { Audio().SpeechData.SpeechModeType = -2; }, false, true},
        {"terse mode", QStringLiteral("Hi"), [] { Audio().SpeechData.SpeechModeType = 1; }, true, true},
        {"a quiet AutoPlay", QStringLiteral("Hi"), [] { AutoState().AutoActive = AutoState().AutoDisplayQuiet = true; }, false, true},
        {"an AutoPlay that is not quiet", QStringLiteral("Hi"), [] { AutoState().AutoActive = true; }, true, true},
        {"speech muted on the toolbar", QStringLiteral("Hi"), [] { Audio().SpeechMuted = true; }, false, false},
        {"started asleep", QStringLiteral("Hi"), [] { Core().StartAsleep = true; }, false, false},
        {"the desktop's close or a forced end under way", QStringLiteral("Hi"), [] { Core().ForcedEnd = true; }, false, false},
        {"no wave device", QStringLiteral("Hi"), [] { Core().WaveDevicePresent = false; }, false, false},
        {"the speakers muted", QStringLiteral("Hi"), [] { Audio().SpeakersMuted = true; }, false, false},
        {"the speakers at no volume", QStringLiteral("Hi"), [] { Audio().SpeakersVolumeZero = true; }, false, false},
        {"no engine", QStringLiteral("Hi"), [] { Audio().SpeechData.SpeechEngine = 0; }, false, true},
    };
    const SpeechSettings settings = Audio().SpeechData;
    for (const Case& c : cases) {
        // Every gate is opened again before the case closes its own, so no case depends on the one
        // before.
        Audio().SpeechData = settings;
        Audio().SpeechMuted = Audio().SpeakersMuted = Audio().SpeakersVolumeZero = false;
        Core().StartAsleep = Core().ForcedEnd = false;
        Core().WaveDevicePresent = true;
        AutoState().AutoActive = AutoState().AutoDisplayQuiet = false;
        Engine(3).calls.clear();
        c.set();
        // Set after the case's own change and just before the call, so that only SpeakOut can have
        // emptied it.
        Core().SpeechText = QStringLiteral("pending");
        SpeakOut(0, c.text);
        EXPECT_EQ(!Spoken(3).isEmpty(), c.spoken) << c.what;
        EXPECT_EQ(Core().SpeechText.isEmpty(), c.pendingUsedUp) << c.what;
        // Lets a spoken text end here, so that the next case does not begin with a sound still
        // running.
        WaitForQuiet();
    }
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(SpeechOutputTest, EachEngineIsGivenTheSpeakersVoiceAndItsMarkedText) {
    // A reference to the live settings, so each assignment below takes effect at the next
    // SpeakOut.
    SpeechSettings& d = Audio().SpeechData;
    d.Volume[0] = 50;
    d.Pitch[0] = 100;
    d.Speed[0] = 150;

    d.SpeechEngine = 2;
    d.VoiceNumber[0] = 1;
    SpeakOut(0, QStringLiteral("Hi"));
    // Engine 2 gets everything as marks within the text. Volume 50 is written as 500, ten times
    // the setting, while pitch 100 and speed 150 go in unchanged.
    EXPECT_EQ(Spoken(2), QStringList{QStringLiteral("Speak(\\vol=500\\\\pit=100\\\\spd=150\\Hi)")});
    // The stored voice number 1 leads to the engine's position 0, as Sam is its only voice.
    EXPECT_EQ(Engine(2).SelectedVoice(), 0) << "Sam's mode";
    EXPECT_EQ(Audio().SoundState, kKindTts4);
    WaitForQuiet();

    d.SpeechEngine = 3;
    d.Pitch[1] = 0;
    d.Speed[1] = -3;
    d.Volume[1] = 80;
    SpeakOut(1, QStringLiteral("Hi"));
    const QStringList calls = Engine(3).calls;
    // Only the last four calls are compared, so earlier ones do not matter but the order does:
    // voice, rate and volume are set before the text is spoken. Pitch has no call of its own here
    // and goes into the text as a mark.
    EXPECT_EQ(calls.mid(calls.size() - 4),
              (QStringList{QStringLiteral("SelectVoice(1)"), QStringLiteral("SetRate(-3)"), QStringLiteral("SetVolume(80)"),
                           QStringLiteral("Speak(<pitch absmiddle=\"0\">Hi)")}));
    EXPECT_TRUE(Audio().MS5Speaking) << "speaking asynchronously: SpeakOut returned before the end";
    WaitForQuiet();
    EXPECT_FALSE(Audio().MS5Speaking);

    d.SpeechEngine = 1;
    SpeakOut(0, QStringLiteral("Hi"));
    // Engine 1 takes pitch, rate and volume as calls, so its text carries no mark at all.
    EXPECT_EQ(Engine(1).calls.mid(Engine(1).calls.size() - 4),
              (QStringList{QStringLiteral("SetPitch(100)"), QStringLiteral("SetRate(150)"), QStringLiteral("SetVolume(50)"),
                           QStringLiteral("Speak(Hi)")}));
    EXPECT_TRUE(Audio().WSSpeaking);
    WaitForQuiet();
    EXPECT_FALSE(Audio().WSSpeaking) << "the end notice reached the hidden form";
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(SpeechOutputTest, ASoundThatCannotStartSpeaksNothingAndReportsNothing) {
    struct Case {
        const char* what;
        std::function<void()> play;
    };
    SpeechSettings& d = Audio().SpeechData;
    // The faults lie at different depths: a kind without an engine, a voice number that cannot be
    // used, a speaker without a slot, and an engine that refuses at the last moment.
    const Case cases[] = {
        {"kind 0", [] { SoundPlay(0, 0, QStringLiteral("Hi")); }},
        {"kind 5", [] { SoundPlay(5, 0, QStringLiteral("Hi")); }},
        {"a version-4 voice beyond the table",
         [&d] {
             d.VoiceNumber[0] = 101;
             MS4Speak(0, QStringLiteral("Hi"));
         }},
        {"a version-4 voice never set",
         [&d] {
             d.VoiceNumber[0] = kVoiceNotStored;
             MS4Speak(0, QStringLiteral("Hi"));
         }},
        {"a voice the newest engine does not have",
         [&d] {
             d.VoiceNumber[1] = 5;
             MS5Speak(1, QStringLiteral("Hi"));
         }},
        {"a speaker without a voice slot", [] { WSSpeak(3, QStringLiteral("Hi")); }},
        {"the engine's own failure",
         [this] {
             Engine(3).failSpeak = true;
             MS5Speak(0, QStringLiteral("Hi"));
         }},
    };
    const SpeechSettings settings = d;
    for (const Case& c : cases) {
        d = settings;
        // Cleared for each case, so a value left by an earlier one cannot be taken for this one's.
        Core().MustWait = false;
        for (const int code : {1, 2, 3}) Engine(code).calls.clear();
        c.play();
        // An engine told to fail may still have noted the Speak call, so for that engine the list
        // need not be empty.
        for (const int code : {1, 2, 3}) EXPECT_TRUE(Spoken(code).isEmpty() || Engine(code).failSpeak) << c.what;
        const AudioState& a = Audio();
        // State, flags and MustWait must all be back at rest; a flag left set would make the next
        // sound wait for an end that never comes.
        EXPECT_EQ(a.SoundState, 0) << c.what;
        EXPECT_FALSE(a.WSSpeaking || a.MS4Speaking || a.MS5Speaking) << c.what;
        EXPECT_FALSE(Core().MustWait) << c.what;
        // Reset only after the checks, because the check of the spoken texts reads it.
        Engine(3).failSpeak = false;
    }
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(SpeechOutputTest, TheSecondTextStartsWhenTheFirstHasEnded) {
    // With -1 an utterance does not end by itself; it lasts until FinishUtterance or Stop.
    Engine(3).speakMs = -1;
    QElapsedTimer clock;
    qint64 ended = -1;
    qint64 secondStarted = -1;
    bool waitRefusedInput = false;
    // The condition on "ended" skips the first text's own Speak call, so only the second start is
    // timed.
    Engine(3).onCall = [&](const QString& call) {
        if (call.startsWith(QStringLiteral("Speak(")) && ended >= 0) secondStarted = clock.elapsed();
    };
    clock.start();
    SpeakOut(0, QStringLiteral("First"));
    ASSERT_TRUE(Audio().MS5Speaking);
    // This can run only because the second SpeakOut handles events while it waits. The time is
    // noted before the utterance is finished, so a second start caused by that end cannot appear
    // earlier than it.
    QTimer::singleShot(150, [&] {
        waitRefusedInput = Core().MustWait;
        ended = clock.elapsed();
        Engine(3).FinishUtterance();
    });
    SpeakOut(1, QStringLiteral("Second"));
    // If the timer had not run, "ended" would still be -1 and the comparisons below would mean
    // nothing, so the test stops here.
    ASSERT_GE(ended, 0);
    EXPECT_GE(secondStarted, ended);
    EXPECT_LT(secondStarted - ended, kQuietLimitMs) << "started on the first's end, not given up on";
    EXPECT_TRUE(waitRefusedInput) << "input is refused while the next sound waits";
    EXPECT_FALSE(Core().MustWait);
    EXPECT_EQ(Spoken(3).size(), 2);
}

TEST_F(SpeechOutputTest, AnEngineThatNeverEndsIsGivenUpAfterFourSeconds) {
    Engine(3).speakMs = -1;
    SpeakOut(0, QStringLiteral("First"));
    QElapsedTimer clock;
    clock.start();
    // The first text is still going, so this call itself spends the whole limit waiting and then
    // speaks all the same.
    SpeakOut(0, QStringLiteral("Second"));
    EXPECT_GE(clock.elapsed(), kQuietLimitMs);
    EXPECT_LT(clock.elapsed(), 2 * kQuietLimitMs) << "given up at the limit, however busy the machine";
    EXPECT_EQ(Spoken(3).size(), 2);
}

TEST_F(SpeechOutputTest, TheEnginesEventsSetAndClearTheFlagAStopMidUtteranceClearsIt) {
    Engine(3).speakMs = -1;
    MS5Speak(1, QStringLiteral("Hi"));
    // Cleared by hand, so that only the engine's start event, delivered by DoEvents, can set it
    // again.
    Audio().MS5Speaking = false;
    DoEvents();
    EXPECT_TRUE(Audio().MS5Speaking) << "the start event";
    // The engine gives up half-way: its end event still comes.
    Engine(3).Stop();
    DoEvents();
    EXPECT_FALSE(Audio().MS5Speaking);
    QElapsedTimer clock;
    clock.start();
    WaitForQuiet();
    // Had the end event been missed, the wait would have run to the limit.
    EXPECT_LT(clock.elapsed(), kQuietLimitMs) << "no wait for an end that has come";
}

TEST_F(SpeechOutputTest, ShutSpeechUpCutsOffOnlyWhenThePlayerWantsIt) {
    Engine(3).speakMs = -1;
    SpeakOut(0, QStringLiteral("A long remark"));
    // Without the player's consent the call changes nothing: no Stop reaches the engine and the
    // flag stays set.
    Prefs().SpeechInterrupt = false;
    ShutSpeechUp();
    EXPECT_FALSE(Engine(3).calls.contains(QStringLiteral("Stop")));
    EXPECT_TRUE(Audio().MS5Speaking);

    Prefs().SpeechInterrupt = true;
    ShutSpeechUp();
    EXPECT_TRUE(Engine(3).calls.contains(QStringLiteral("Stop")));
    EXPECT_FALSE(Audio().MS5Speaking);
    // Cutting off clears the flag but not the kind of sound, so the next WaitForQuiet still has a
    // state to settle and finds nothing speaking.
    EXPECT_EQ(Audio().SoundState, kKindSapi5) << "left for the next wait";
    QElapsedTimer clock;
    clock.start();
    WaitForQuiet();
    EXPECT_LT(clock.elapsed(), kQuietLimitMs) << "the next wait ends at once, not at the limit";
}

TEST_F(SpeechOutputTest, WinSpeechIsClosedOnceItHasFinishedAndAClosedOneIsLeftAlone) {
    Engine(3).speakMs = -1;
    SpeakOut(0, QStringLiteral("Still talking"));
    // Engine 3 is still talking at this point. Had the call waited for quiet, SoundState would no
    // longer hold its kind, so the unchanged value proves an early return.
    Audio().WSEngineOpen = false;
    Engine(1).calls.clear();
    CheckWSEngineClosed();
    EXPECT_TRUE(Engine(1).calls.isEmpty());
    EXPECT_EQ(Audio().SoundState, kKindSapi5) << "no wait";

    // Ends the utterance first, so that the wait before closing does not run to its limit.
    Engine(3).FinishUtterance();
    Audio().WSEngineOpen = true;
    CheckWSEngineClosed();
    EXPECT_FALSE(Audio().WSEngineOpen);
    EXPECT_EQ(Engine(1).calls, QStringList{QStringLiteral("Stop")});
    EXPECT_EQ(Audio().SoundState, 0) << "it waited for quiet first";
}

TEST_F(SpeechOutputTest, TheTutorialsNarrationIsToldBeforeEveryTextEvenWhenTheEngineFails) {
    NarrationRecorder narration;
    // The recorder is a local object reached through this pointer, so it has to outlive the
    // SpeakOut calls below.
    AudioNeighbours().autoModes = &narration;
    AutoState().TutorialMode = true;
    AutoState().TutorialNarration = 1;
    Engine(3).failSpeak = true;
    SpeakOut(0, QStringLiteral("Your turn"));
    EXPECT_EQ(narration.modes, QList<int>{4});
    AutoState().TutorialNarration = 0;
    SpeakOut(0, QStringLiteral("Your turn"));
    // The list still holds the single 4 from the first call, so the second added nothing.
    EXPECT_EQ(narration.modes, QList<int>{4}) << "no narration, no telling";
}

TEST_F(SpeechOutputTest, TheWaitAlwaysYieldsOnceAndTheShutDownReleasesTheVoices) {
    bool ran = false;
    // A queued call runs only when events are handled. Nothing is speaking, so its running shows
    // that WaitForQuiet yields even with nothing to wait for.
    QMetaObject::invokeMethod(qApp, [&ran] { ran = true; }, Qt::QueuedConnection);
    WaitForQuiet();
    EXPECT_TRUE(ran);

    ReleaseVoices();
    // Releasing selects voice -1, which stands for no voice.
    EXPECT_EQ(Engine(3).SelectedVoice(), -1);
    EXPECT_TRUE(Engine(3).calls.contains(QStringLiteral("SelectVoice(-1)")));
}

TEST_F(SpeechOutputTest, TheCoreHearsTheSpeechModeAndSpeaksThroughTheAudio) {
    Audio().SpeechData.SpeechModeType = -1;
    EXPECT_EQ(TheAudioForCore().SpeechModeType(), -1);
    Audio().SpeechData.SpeechModeType = 2;
    TheAudioForCore().SpeakOut(1, QStringLiteral("Hello"));
    EXPECT_EQ(Spoken(3), QStringList{QStringLiteral("Speak(<pitch absmiddle=\"0\">Hello)")});
    EXPECT_TRUE(TheAudioForCore().EngineInstalled(3));
    // The array is indexed by the engine's own code, so slot 2 answers for engine 2.
    Audio().EngineInstalled[2] = false;
    EXPECT_FALSE(TheAudioForCore().EngineInstalled(2));
}

TEST_F(SpeechOutputTest, ANewPlayerHearsTheHostInAnEnglishVoiceOfEspeakNg) {
    auto output = std::make_unique<sound::CaptureOutput>();
    // The engine takes ownership of the output, so this plain pointer is kept to read the samples;
    // it is valid only while that engine lives.
    sound::CaptureOutput* capture = output.get();
    auto made = std::make_unique<speech::EspeakEngine>(std::move(output));
    // Skipped before the engine is installed, so a machine without the data leaves the scripted
    // one in place.
    if (!made->Present()) GTEST_SKIP() << "espeak-ng's data is not installed";
    speech::SetEngine(speech::kVersion5Engine, std::move(made));
    // With the other two absent, engine 3 is the only one left to choose.
    Engine(1).present = Engine(2).present = false;
    // Drops what set-up read from the scripted engines; the engines are then checked and the
    // settings read afresh, as for a new player.
    ResetAudio();
    CheckEngines();
    ReadSpeechRegistry();
    const SpeechSettings& d = Audio().SpeechData;
    ASSERT_EQ(d.SpeechEngine, 3);
    EXPECT_EQ(Audio().MS5VoiceCount, kMaxListedVoices) << "espeak-ng offers more voices than are listed";
    EXPECT_TRUE(d.VoiceName[0].startsWith(QStringLiteral("English"))) << qPrintable(d.VoiceName[0]);
    EXPECT_TRUE(d.VoiceName[1].startsWith(QStringLiteral("English"))) << qPrintable(d.VoiceName[1]);
    EXPECT_NE(d.VoiceName[0], d.VoiceName[1]);

    SpeakOut(0, QStringLiteral("Your turn"));
    WaitForQuiet();
    EXPECT_FALSE(Audio().MS5Speaking) << "the engine's end event came";
    const QList<qint16> samples = capture->Samples16();
    // The count comes first, as the loudness check needs sound to measure.
    ASSERT_GT(samples.size(), 1000);
    qint16 loudest = 0;
    for (const qint16 v : samples) loudest = std::max<qint16>(loudest, static_cast<qint16>(std::abs(v)));
    // 16-bit samples reach 32767, so 1000 is about three per cent of full scale: low enough for
    // quiet speech, too high for silence.
    EXPECT_GT(loudest, 1000) << "words, not silence";
    EXPECT_TRUE(ReportedErrors().empty());
}

}  // namespace
}  // namespace rvz::testing
