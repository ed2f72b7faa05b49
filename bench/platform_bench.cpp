// Figures for the generator: the shuffle draws at least 64 fractions per deal.
#include "platform/random.h"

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

BENCHMARK_MAIN();
