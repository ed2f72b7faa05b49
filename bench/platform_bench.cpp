// Figures for the generator: the shuffle draws at least 64 fractions per deal. Then the turn of
// the message loop the game takes between its steps (hundreds of times a game): DoEvents back to
// back, a queued call waiting at each turn, and the full turn that asks the window system, the
// timers and the sockets every time.
#include "platform/events.h"
#include "platform/random.h"

#include <QCoreApplication>

#include "bench_host.h"

#include <benchmark/benchmark.h>

static void BM_RandomNext(benchmark::State& state) {
    rvz::Random r;
    r.Reseed(411);
    for (auto _ : state) benchmark::DoNotOptimize(r.Next());
}
BENCHMARK(BM_RandomNext);

static void BM_RandomFillPack(benchmark::State& state) {
    rvz::Random r;
    for (auto _ : state) {
        r.Restart();
        r.Reseed(411);
        int deck[65] = {};
        for (int c = 10; c <= 640; c += 10) {
            int p;
            do p = r.NextIndex(64);
            while (deck[p] != 0);
            deck[p] = c;
        }
        benchmark::DoNotOptimize(deck);
    }
}
BENCHMARK(BM_RandomFillPack);

// Argument: whether a queued call waits at each turn (posting it wakes the loop: a write of its own).
template <void (*turn)()>
static void BM_EventTurn(benchmark::State& state) {
    const bool post = state.range(0) != 0;
    int ran = 0;
    for (auto _ : state) {
        if (post) QMetaObject::invokeMethod(QCoreApplication::instance(), [&ran] { ++ran; }, Qt::QueuedConnection);
        turn();
    }
    if (post && ran != static_cast<int>(state.iterations())) state.SkipWithError("a queued call did not run at its turn");
}
BENCHMARK(BM_EventTurn<rvz::DoEvents>)->Name("BM_DoEvents")->ArgName("posted")->Arg(0)->Arg(1);
BENCHMARK(BM_EventTurn<rvz::FullEventTurn>)->Name("BM_FullEventTurn")->ArgName("posted")->Arg(0)->Arg(1);

int main(int argc, char** argv) {
    rvz::bench::BenchHost host(argc, argv);
    return rvz::bench::RunBenchmarks(argc, argv);
}
