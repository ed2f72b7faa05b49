// Figures for the generator: the shuffle draws at least 64 fractions per deal. A short print on a
// picture box, as the score sheet and the status bar print their fields: the same few texts again
// and again. Then the turn of the message loop the game takes between its steps (hundreds of times
// a game): DoEvents back to back, a queued call waiting at each turn, and the full turn that asks
// the window system, the timers and the sockets every time.
#include "bench_host.h"
#include "platform/events.h"
#include "platform/picturebox.h"
#include "platform/random.h"

#include <QCoreApplication>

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

namespace {

class Sheet : public rvz::Form {
public:
    Sheet() { Box.Move(0, 0, 320, 200); }
    rvz::PictureBox Box{*this};
};

// Short lines printed as the score sheet prints a row: each half centred in its column (so at a
// place in half pixels), bold on and off, the widths measured first, the row ended by an empty print.
void BM_PrintShortText(benchmark::State& state) {
    Sheet sheet;
    rvz::PictureBox& box = sheet.Box;
    box.SetFontName(QStringLiteral("Arial"));
    box.SetFontSize(9);
    const QString texts[] = {QStringLiteral("Game 12"), QStringLiteral("250"), QStringLiteral("You"),
                             QStringLiteral("Stock: 31")};
    int i = 0;
    for (auto _ : state) {
        const QString& left = texts[i % 4];
        const QString& right = texts[(i + 1) % 4];
        box.SetFontBold(++i % 2 == 0);
        box.SetCurrentY(20.0 + (i % 5));
        box.SetCurrentX((160 - box.TextWidth(left)) / 2.0);
        box.Print(left, false);
        box.SetCurrentX((160 - box.TextWidth(right)) / 2.0 + 160);
        box.Print(right, false);
        box.Print(QString());
    }
}
BENCHMARK(BM_PrintShortText);

}  // namespace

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
