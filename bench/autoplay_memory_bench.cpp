// The memory AutoPlay holds as it plays on: the program started as its main() makes it (its window
// off-screen, its own wiring), AutoPlay started from its menu item with "Quickly" and left to play
// game after game. At the first turn of each new game the heap in use is counted (the allocator's
// own count of bytes handed out, mallinfo2), and the figures are the growth per game from the
// thirtieth game on (the first games fill caches and the seams' records of their calls, which then
// stay as they are) and the bytes in use at the thirtieth and the last game. Counts, not times: a
// flat line is a growth per game near zero.
//
// The argument is the number of games: 200 for the figure, 40 for the smoke run.
#include "app/wiring.h"
#include "audio/icons.h"
#include "core/entry.h"
#include "core/state.h"
#include "game/neighbours.h"
#include "model/auto_state.h"
#include "model/state.h"
#include "platform/events.h"
#include "platform/forms.h"
#include "platform/registry.h"
#include "ui/main_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "autoplay_quickly.h"
#include "support/patience.h"
#include "bench_host.h"
#include "watched_opponent.h"

namespace {

using namespace rvz;

// The first game whose heap counts as the start of the line.
constexpr int kSettledGame = 30;

double HeapInUse() {
    const struct mallinfo2 info = ::mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

// The program's window, started once for every run of the benchmark. It lives as long as the
// application, not until the static destructors run: a window destroyed after the application
// would reach into a toolkit that has already gone.
std::unique_ptr<MainWindowForm> theProgram;

MainWindowForm* Program() {
    if (theProgram) return theProgram.get();
    const QString program = QStringLiteral("Software\\Farrowdale Games\\Rovavuzi");
    registry::WriteText(program, QStringLiteral("FirstRun"), QStringLiteral("0"));
    registry::WriteText(program, QStringLiteral("V14Checked"), QStringLiteral("-1"));
    registry::WriteText(program + QStringLiteral("\\Player"), QStringLiteral("ShowTipOfTheDay"), QStringLiteral("0"));
    theProgram = std::make_unique<MainWindowForm>();
    InstallNeighbours(*theProgram);
    Main();
    if (!WaitFor([] { return Core().FullyStarted; }, rvz::testing::kPatienceMs)) std::fputs("bench_autoplay_memory: the program did not start\n", stderr);
    return theProgram.get();
}

void BM_AutoPlayHeapPerGame(benchmark::State& state) {
    const int games = static_cast<int>(state.range(0));
    MainWindowForm* window = Program();
    std::vector<double> heap;
    for (auto _ : state) {
        heap.clear();
        rvz::bench::AnswerWithTheAutoPlayerQuickly();
        int game = -1;
        const rvz::bench::WatchedOpponent watched([&] {
            if (Game().GameNumber != game && AutoState().AutoSessionOn) {
                game = Game().GameNumber;
                heap.push_back(HeapInUse());
                if (static_cast<int>(heap.size()) > games) GameNeighbours().autoModes->EnactAutoPlay(false);
            }
        });
        QTimer::singleShot(0, [window] { window->menus.menuAutoPlay.Click(); });
        WaitFor([&] { return static_cast<int>(heap.size()) > games; }, 3600 * 1000);
        WaitFor([] { return !AutoState().AutoActive; }, rvz::testing::kPatienceMs);
        rvz::bench::AnswerModalBoxes();
    }
    const int settled = std::min<int>(kSettledGame, static_cast<int>(heap.size()) - 1);
    const int last = static_cast<int>(heap.size()) - 1;
    if (settled < 0 || last <= settled) {
        state.SkipWithError("fewer games were played than asked for");
        return;
    }
    state.counters["games"] = last;
    state.counters["heap_at_settled_game"] = heap[static_cast<std::size_t>(settled)];
    state.counters["heap_at_last_game"] = heap[static_cast<std::size_t>(last)];
    state.counters["growth_per_game"] = (heap[static_cast<std::size_t>(last)] - heap[static_cast<std::size_t>(settled)]) / (last - settled);
}

BENCHMARK(BM_AutoPlayHeapPerGame)->ArgName("games")->Arg(40)->Arg(200)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    rvz::bench::BenchHost host(argc, argv);
    const int result = rvz::bench::RunBenchmarks(argc, argv);
    // The hidden form the program made on its way goes before the window: whatever is still held
    // when the process ends counts as a leak in the sanitized build.
    if (rvz::FormLoaded<rvz::IconsForm>()) rvz::Icons().Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    theProgram.reset();
    return result;
}
