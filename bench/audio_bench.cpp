// The sound layer's costs: a ten-word remark from Speak to its first buffer of samples on the
// real espeak-ng (the wait the player hears before speech begins), listing espeak-ng's voices,
// and a mixer's mute notice until SoundIsOff answers the new state (through the event loop, as
// the sound server's notice arrives).
//
// Speech output and effects: the next utterance after one that lasts 200 ms (from the engine's
// end event to the next Speak, and the share of a core used while waiting, cpu_percent), the give-up
// of a wait on an engine that never ends (the time beyond the 4000 ms), engine detection over
// espeak-ng's voices and over 131 voices listed in reverse name order, and an effect played right
// after another (from the first's end to the second's start, and from the request to the samples
// reaching the output on the real player).
//
// Remarks and music: one remark drawn in Standard mode, the next track of a folder of 10,000
// music files by cycle and by random play (on the recording device), listing a folder of 5,000
// files by the music pattern, and a short wave file on repeat play through the real music device
// into a private sound server (the share of a core used).
#include "audio/chat_lines.h"
#include "audio/engine_detection.h"
#include "audio/icons.h"
#include "audio/music.h"
#include "audio/mute_checker.h"
#include "audio/sound_effects.h"
#include "audio/speech_output.h"
#include "audio/state.h"
#include "core/state.h"
#include "platform/mixer.h"
#include "platform/music.h"
#include "platform/sound.h"
#include "platform/speech.h"
#include "prefs/state.h"
#include "support/platform_doubles.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "bench_host.h"
#include "support/sound_server.h"
#include "support/tone_wave.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <thread>

namespace {

using namespace rvz;
using Clock = std::chrono::steady_clock;

// An output that keeps nothing and lets the benchmark see the stream fill.
class WatchedOutput final : public sound::PcmOutput {
public:
    bool Play(const QAudioFormat&, sound::PcmStream* played) override {
        stream = played;
        return true;
    }
    void Stop() override { stream = nullptr; }
    bool Playing() const override { return stream != nullptr; }
    sound::PcmStream* stream = nullptr;
};

const QString kRemark = QStringLiteral("<pitch absmiddle=\"0\">The opponent melds a royal marriage for forty points ");

void BM_SpeakToFirstBuffer(benchmark::State& state) {
    auto made = std::make_unique<WatchedOutput>();
    WatchedOutput& output = *made;
    speech::EspeakEngine engine(std::move(made));
    if (!engine.Present()) {
        state.SkipWithError("espeak-ng's data is not installed");
        return;
    }
    engine.SetRate(2);
    // The library's start and the voice's first load are not the remark's.
    engine.Speak(kRemark);
    while (!output.stream || output.stream->Written() == 0) std::this_thread::yield();
    engine.Stop();
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        engine.Speak(kRemark);
        while (output.stream->Written() == 0) std::this_thread::yield();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        engine.Stop();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_SpeakToFirstBuffer)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ListVoices(benchmark::State& state) {
    speech::EspeakEngine engine(std::make_unique<WatchedOutput>());
    qsizetype voices = 0;
    for (auto _ : state) voices = engine.Voices().size();
    state.counters["voices"] = static_cast<double>(voices);
}
BENCHMARK(BM_ListVoices)->Unit(benchmark::kMillisecond);

void BM_MuteNoticeToSoundIsOff(benchmark::State& state) {
    auto made = std::make_unique<mixer::ScriptedMixer>();
    mixer::ScriptedMixer& mixer = *made;
    mixer::SetMixer(std::move(made));
    ResetAudio();
    InitMuteCheck();
    for (auto _ : state) {
        const bool muted = !SoundIsOff();
        mixer.mute = muted ? 1 : 0;
        mixer.Notify(mixer::kMuteControl);
        while (SoundIsOff() != muted) QCoreApplication::processEvents();
    }
    CloseMuteCheck();
    mixer::SetMixer(nullptr);
}
BENCHMARK(BM_MuteNoticeToSoundIsOff)->Unit(benchmark::kMicrosecond);

double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The newest engine's stand-in with two voices, found and in use: host and opponent speak.
speech::ScriptedEngine& UseScriptedEngine(int speakMs) {
    auto made = std::make_unique<speech::ScriptedEngine>(speech::kVersion5Engine);
    speech::ScriptedEngine& engine = *made;
    engine.voices = {{QStringLiteral("Anna"), QStringLiteral("Stand-in"), QStringLiteral("en")},
                     {QStringLiteral("Mary"), QStringLiteral("Stand-in"), QStringLiteral("en")}};
    engine.speakMs = speakMs;
    speech::SetEngine(speech::kVersion5Engine, std::move(made));
    ResetAudio();
    Core().WaveDevicePresent = true;
    Audio().EngineInstalled[0] = Audio().EngineInstalled[3] = CheckMS5Installed();
    SpeechSettings& d = Audio().SpeechData;
    d.SpeechEngine = 3;
    d.SpeechModeType = 2;
    d.VoiceNumber[0] = 0;
    d.VoiceNumber[1] = 1;
    d.Volume[0] = d.Volume[1] = 100;
    return engine;
}

void BM_NextUtteranceAfterAnEnd(benchmark::State& state) {
    speech::ScriptedEngine& engine = UseScriptedEngine(200);
    Clock::time_point ended;
    Clock::time_point started;
    QObject::connect(&engine, &speech::SpeechEngine::Ended, [&ended](int) { ended = Clock::now(); });
    engine.onCall = [&started](const QString& call) {
        if (call.startsWith(QStringLiteral("Speak("))) started = Clock::now();
    };
    double cpu = 0;
    double waited = 0;
    for (auto _ : state) {
        SpeakOut(0, QStringLiteral("The first remark"));
        const double cpu0 = ProcessSeconds();
        const Clock::time_point wait0 = Clock::now();
        SpeakOut(1, QStringLiteral("The second remark"));
        cpu += ProcessSeconds() - cpu0;
        waited += Seconds(Clock::now() - wait0);
        state.SetIterationTime(Seconds(started - ended));
        WaitForQuiet();
    }
    state.counters["cpu_percent"] = 100.0 * cpu / waited;
    speech::SetEngine(speech::kVersion5Engine, nullptr);
}
// Each iteration lasts two utterances of 200 ms, while the time measured is a few microseconds: a
// fixed count keeps the run short.
BENCHMARK(BM_NextUtteranceAfterAnEnd)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_GiveUpOnAnEngineThatNeverEnds(benchmark::State& state) {
    speech::ScriptedEngine& engine = UseScriptedEngine(-1);
    for (auto _ : state) {
        SpeakOut(0, QStringLiteral("Never ends"));
        const Clock::time_point start = Clock::now();
        WaitForQuiet();
        state.SetIterationTime(Seconds(Clock::now() - start) - kQuietLimitMs / 1000.0);
        engine.FinishUtterance();
        QCoreApplication::processEvents();
    }
    speech::SetEngine(speech::kVersion5Engine, nullptr);
}
BENCHMARK(BM_GiveUpOnAnEngineThatNeverEnds)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CheckEnginesOverEspeakVoices(benchmark::State& state) {
    speech::SetEngine(speech::kVersion5Engine, std::make_unique<speech::EspeakEngine>(std::make_unique<WatchedOutput>()));
    if (!speech::Engine(speech::kVersion5Engine).Present()) {
        state.SkipWithError("espeak-ng's data is not installed");
        return;
    }
    Core().WaveDevicePresent = true;
    for (auto _ : state) CheckEngines();
    state.counters["listed"] = Audio().MS5VoiceCount;
    speech::SetEngine(speech::kVersion5Engine, nullptr);
}
BENCHMARK(BM_CheckEnginesOverEspeakVoices)->Unit(benchmark::kMillisecond);

void BM_CheckEngines131VoicesReversed(benchmark::State& state) {
    auto made = std::make_unique<speech::ScriptedEngine>(speech::kVersion5Engine);
    for (int i = 130; i >= 0; --i)
        made->voices << speech::SpeechVoice{QStringLiteral("Voice %1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Stand-in"),
                                            QStringLiteral("en")};
    speech::SetEngine(speech::kVersion5Engine, std::move(made));
    Core().WaveDevicePresent = true;
    for (auto _ : state) CheckEngines();
    state.counters["listed"] = Audio().MS5VoiceCount;
    speech::SetEngine(speech::kVersion5Engine, nullptr);
}
BENCHMARK(BM_CheckEngines131VoicesReversed)->Unit(benchmark::kMillisecond);

// A wave file of 100 ms.
QString WriteEffect() {
    const QString path = qEnvironmentVariable("ROVAVUZI_ROOT") + QStringLiteral("/effect.wav");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(rvz::testing::ToneWave(100));
    return path;
}

void BM_RepeatedEffectAfterTheFirstEnds(benchmark::State& state) {
    const QString file = WriteEffect();
    auto made = std::make_unique<sound::ScriptedEffectPlayer>();
    sound::ScriptedEffectPlayer& player = *made;
    player.durationMs = 100;
    sound::SetEffectPlayer(std::move(made));
    ResetAudio();
    Core().WaveDevicePresent = true;
    Prefs().SoundEnabled = true;
    Clock::time_point ended;
    Clock::time_point started;
    QObject::connect(&player, &sound::EffectPlayer::Finished, [&ended] { ended = Clock::now(); });
    player.onCall = [&started](const QString&) { started = Clock::now(); };
    for (auto _ : state) {
        PlaySoundEffect(file, false, false);
        PlaySoundEffect(file, false, false);
        state.SetIterationTime(Seconds(started - ended));
        WaitForQuiet();
    }
    sound::SetEffectPlayer(nullptr);
}
BENCHMARK(BM_RepeatedEffectAfterTheFirstEnds)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// The real player: from the request to the samples handed to the output, the device free.
void BM_EffectRequestToOutput(benchmark::State& state) {
    const QString file = WriteEffect();
    auto output = std::make_unique<sound::CaptureOutput>();
    sound::CaptureOutput& capture = *output;
    sound::SetEffectPlayer(std::make_unique<sound::WavePlayer>(std::move(output)));
    ResetAudio();
    Core().WaveDevicePresent = true;
    Prefs().SoundEnabled = true;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        PlaySoundEffect(file, false, false);
        while (capture.Captured().isEmpty()) QCoreApplication::processEvents();
        state.SetIterationTime(Seconds(Clock::now() - start));
        WaitForQuiet();
    }
    sound::SetEffectPlayer(nullptr);
}
BENCHMARK(BM_EffectRequestToOutput)->UseManualTime()->Unit(benchmark::kMillisecond);

// One remark in Standard mode: the draw that never repeats the last variant and the wording.
void BM_GetRandomText(benchmark::State& state) {
    ResetAudio();
    ResetRemarkChoices();
    Audio().SpeechData.SpeechModeType = 2;
    Audio().SpeechData.SpeechEngine = kSapi5Engine;
    int situation = 0;
    const int situations[] = {2, 13, 17, 50, 12, 111};
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetRandomText(situations[situation]));
        situation = (situation + 1) % 6;
    }
}
BENCHMARK(BM_GetRandomText)->Unit(benchmark::kMicrosecond);

// A folder of `count` empty music files of the three kinds.
QString MusicFolder(QTemporaryDir& dir, int count) {
    for (int i = 0; i < count; ++i) {
        static const char* const kinds[] = {".mid", ".mp3", ".wma"};
        QFile file(dir.filePath(QStringLiteral("track%1").arg(i, 5, 10, QLatin1Char('0')) + QLatin1String(kinds[i % 3])));
        file.open(QIODevice::WriteOnly);
    }
    return dir.path();
}

// The next track of a folder of 10,000 files: range 2 cycle play, 3 random play.
void BM_SwitchMusic(benchmark::State& state) {
    QTemporaryDir dir;
    const QString folder = MusicFolder(dir, 10000);
    music::SetPlayer(std::make_unique<music::RecordingMusicPlayer>());
    ResetMusic();
    MusicData().MusicOn = true;
    Prefs().Music = QDir(folder).filePath(QStringLiteral("track05000.mp3"));
    for (auto _ : state) SwitchMusic(static_cast<int>(state.range(0)));
    ResetMusic();
    Prefs().Music.clear();
    music::SetPlayer(nullptr);
}
BENCHMARK(BM_SwitchMusic)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// A wave file of 200 ms on repeat play, through the real music device into a private sound
// server's null sink, the program at rest in its event loop: the share of a core the process uses
// meanwhile (cpu_percent, goal under 25; each play opens the file afresh in the media framework)
// and the plays a second.
void BM_ShortWaveOnRepeat(benchmark::State& state) {
    testing::SoundServer server;
    if (!server.Running()) {
        state.SkipWithError(qPrintable(server.Reason()));
        return;
    }
    const QByteArray before = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", server.Address());
    const QString file = qEnvironmentVariable("ROVAVUZI_ROOT") + QStringLiteral("/repeat.wav");
    QFile wave(file);
    if (wave.open(QIODevice::WriteOnly)) wave.write(rvz::testing::ToneWave(200));
    wave.close();
    music::SetPlayer(nullptr);
    ResetMusic();
    MusicData().MusicOn = true;
    MusicData().MusicPlayMethod = 1;
    Prefs().Music = file;
    server.StartRecording();
    StartMusic(file);
    double cpu = 0;
    double waited = 0;
    for (auto _ : state) {
        const double cpu0 = ProcessSeconds();
        const Clock::time_point wait0 = Clock::now();
        QEventLoop loop;
        QTimer::singleShot(3000, &loop, &QEventLoop::quit);
        loop.exec();
        cpu += ProcessSeconds() - cpu0;
        waited += Seconds(Clock::now() - wait0);
    }
    state.counters["cpu_percent"] = 100.0 * cpu / waited;
    int plays = 0;
    for (const testing::SoundServer::Stretch& stretch : server.Stretches(500)) plays += stretch.sound ? 1 : 0;
    server.StopRecording();
    state.counters["plays_a_second"] = plays / waited;
    StopMusic();
    ResetMusic();
    Prefs().Music.clear();
    music::SetPlayer(nullptr);
    if (before.isEmpty())
        qunsetenv("PULSE_SERVER");
    else
        qputenv("PULSE_SERVER", before);
}
BENCHMARK(BM_ShortWaveOnRepeat)->Iterations(3)->Unit(benchmark::kMillisecond);

// Listing a folder of 5,000 files by the three music patterns.
void BM_ListMusicFolder(benchmark::State& state) {
    QTemporaryDir dir;
    const QString folder = MusicFolder(dir, 5000);
    for (auto _ : state) benchmark::DoNotOptimize(ListMusicFolder(folder, QString::fromLatin1(kMusicPattern)));
}
BENCHMARK(BM_ListMusicFolder)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    rvz::bench::BenchHost host(argc, argv);
    return rvz::bench::RunBenchmarks(argc, argv);
}
