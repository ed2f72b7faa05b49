// The sound layer's costs: a ten-word remark from Speak to its first buffer of samples on the
// real espeak-ng (the wait the player hears before speech begins), listing espeak-ng's voices,
// and a mixer's mute notice until SoundIsOff answers the new state (through the event loop, as
// the sound server's notice arrives).
#include "audio/icons.h"
#include "audio/mute_checker.h"
#include "audio/state.h"
#include "platform/mixer.h"
#include "platform/sound.h"
#include "platform/speech.h"

#include <QCoreApplication>

#include "bench_host.h"

#include <benchmark/benchmark.h>

#include <chrono>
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

}  // namespace

int main(int argc, char** argv) {
    rvz::bench::BenchHost host(argc, argv);
    return rvz::bench::RunBenchmarks(argc, argv);
}
