// Figures for the music device's MIDI side, with no output device: the sound font's loading
// (done once a run), the time from opening one of our pieces to its first sounding samples (the
// part of starting music the device itself takes; the output adds its buffer, `sink_buffer_ms`),
// and how much faster than real time the window thread renders a piece.
#include "platform/music.h"

#include <QCoreApplication>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const QString kPiece = QStringLiteral(RVZ_ASSETS "/music/afternoon.mid");

// The sound font read afresh each time: the first start of MIDI music in a run pays this once.
void BM_SoundFontLoad(benchmark::State& state) {
    const QString font = rvz::music::SoundFontPath();
    if (font.isEmpty()) {
        state.SkipWithError("no General MIDI sound font installed");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        rvz::music::SetSoundFontPath(QString());
        rvz::music::LoadSoundFont();
        state.ResumeTiming();
        rvz::music::SetSoundFontPath(font);
        benchmark::DoNotOptimize(rvz::music::LoadSoundFont());
    }
    rvz::music::SetSoundFontPath(std::nullopt);
}
BENCHMARK(BM_SoundFontLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

// From the file's name to the first samples that sound, the font loaded: the file read, the
// play set up at its start, blocks of 10 ms rendered until one is not silent.
void BM_MidiFirstSound(benchmark::State& state) {
    if (!rvz::music::LoadSoundFont()) {
        state.SkipWithError("no General MIDI sound font installed");
        return;
    }
    qint64 silentMs = 0;
    for (auto _ : state) {
        auto song = rvz::music::ReadMidiFile(kPiece);
        if (!song) {
            state.SkipWithError("the piece cannot be read");
            return;
        }
        rvz::music::MidiStream stream(std::move(*song));
        stream.Start(0, stream.LengthMs());
        const qint64 block = rvz::music::kMidiRate / 100 * 4;
        bool sounding = false;
        QByteArray samples(block, '\0');
        while (!sounding && !stream.Exhausted()) {
            const qint64 taken = stream.Take(samples.data(), block, 4);
            const auto* s = reinterpret_cast<const qint16*>(samples.constData());
            for (qint64 i = 0; i < taken / 2 && !sounding; ++i) sounding = s[i] != 0;
        }
        silentMs = stream.RenderedMs();
    }
    state.counters["sounding_at_ms"] = double(silentMs);
    state.counters["sink_buffer_ms"] = rvz::music::kMidiOutputBufferMs;
}
BENCHMARK(BM_MidiFirstSound)->Unit(benchmark::kMillisecond);

// Ten seconds of a piece rendered in blocks of 20 ms, as the output pulls them.
void BM_MidiRenderTenSeconds(benchmark::State& state) {
    if (!rvz::music::LoadSoundFont()) {
        state.SkipWithError("no General MIDI sound font installed");
        return;
    }
    auto song = rvz::music::ReadMidiFile(kPiece);
    if (!song) {
        state.SkipWithError("the piece cannot be read");
        return;
    }
    rvz::music::MidiRenderer renderer(*song);
    std::vector<qint16> buffer(size_t(rvz::music::kMidiRate / 50) * 2);
    for (auto _ : state) {
        renderer.Start(20'000, 30'000);
        while (renderer.Render(buffer.data(), rvz::music::kMidiRate / 50) > 0) {
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["x_real_time"] =
        benchmark::Counter(10.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MidiRenderTenSeconds)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
