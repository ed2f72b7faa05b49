// The preferences window: made, filled from the preferences and set up by its first activation,
// then closed again (goal: under 150 ms); the rules between the boxes run once for each of the 115
// boxes, as after a click on each (goal: under 1 ms in all).
#include "core/state.h"
#include "model/state.h"
#include "platform/events.h"
#include "platform/forms.h"
#include "prefs/state.h"
#include "ui/config.h"
#include "ui/options.h"
#include "ui/options_state.h"

#include "bench_host.h"

#include <benchmark/benchmark.h>

namespace {

using namespace rvz;

void BM_ConfigFirstOpening(benchmark::State& state) {
    for (auto _ : state) {
        Config& config = FormInstance<Config>();
        SetConfigSelector();
        Options().ConfigActivated = false;
        config.Show();
        benchmark::DoNotOptimize(Options().ConfigActivated);
        state.PauseTiming();
        config.Unload(CloseReason::Program);
        DoEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ConfigFirstOpening)->Unit(benchmark::kMillisecond);

void BM_CheckEnabledEveryBox(benchmark::State& state) {
    Config& config = FormInstance<Config>();
    SetConfigSelector();
    for (auto _ : state)
        for (int box = kFirstBox; box <= kLastBox; ++box) CheckEnabled(box);
    config.Unload(CloseReason::Program);
    DoEvents();
}
BENCHMARK(BM_CheckEnabledEveryBox)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    rvz::bench::BenchHost host(argc, argv);
    ResetCore();
    ResetPrefs();
    ResetGame();
    ResetOptions();
    SetTreeEquivs();
    Game().NoCardPlayedYet = true;
    return rvz::bench::RunBenchmarks(argc, argv);
}
