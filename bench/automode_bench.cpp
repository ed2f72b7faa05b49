// The automatic modes' costs. The waits (the tutorial's underbar waiting for "Next >>", AutoStep
// paused before a move, the AutoPilot while the peer is to move) sleep in the event loop: each run
// waits one second, ended by a timer as a button or the link would end it, and reports the share
// of one core the process used meanwhile (cpu_percent).
#include "automode/autopilot.h"
#include "automode/narration.h"
#include "automode/state.h"
#include "automode/steps.h"
#include "automode/tutorial_underbar.h"
#include "core/state.h"
#include "game/neighbours.h"
#include "model/auto_state.h"
#include "model/link_state.h"
#include "model/state.h"
#include "online/state.h"
#include "platform/forms.h"
#include "support/fresh_link.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include "bench_host.h"
#include "bench_table.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <functional>

namespace {

using namespace rvz;
using rvz::bench::ProcessSeconds;
using rvz::bench::WallSeconds;

class UnderbarWindow : public Form {
public:
    TutorialUnderbar underbar{*this};
};

// Runs `wait` for one second (the timer's `end` ends it); adds the processor time used to the
// state's counters.
void TimeOneSecond(benchmark::State& state, const std::function<void()>& wait, const std::function<void()>& end) {
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        QTimer::singleShot(1000, end);
        const double cpu0 = ProcessSeconds();
        const double wall0 = WallSeconds();
        wait();
        cpu += ProcessSeconds() - cpu0;
        wall += WallSeconds() - wall0;
    }
    state.counters["cpu_percent"] = 100.0 * cpu / wall;
}

void BM_UnderbarWait(benchmark::State& state) {
    UnderbarWindow& window = FormInstance<UnderbarWindow>();
    TheTutorialUnderbar() = &window.underbar;
    AutoModeState& a = AutoState();
    a.TutorialMode = true;
    a.AutoActive = true;
    a.AutoSessionOn = true;
    a.TutorialNarration = 1;
    TimeOneSecond(
        state,
        [] {
            AddScenarioTrack(kOpponentSide, kEventOpponentDraws);
            DescribeScenarioTrack(kNarrateAndPause);
        },
        // "Next >>" ends the wait, as the main window answers the button.
        [] { AutoState().TutorialUnderbarState = false; });
    ResetAutoState();
}
BENCHMARK(BM_UnderbarWait)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StepWait(benchmark::State& state) {
    AutoModeState& a = AutoState();
    TimeOneSecond(
        state,
        [&a] {
            a.AutoActive = true;
            a.AutoSessionOn = true;
            a.AutoStepPaused = true;
            a.AutoStepStates[0] = kStepButtonsPaused;
            WaitForStepStart();
        },
        [] { TheTableLayoutLink().ProcessAPButton(2, 1); });
    ResetAutoState();
}
BENCHMARK(BM_StepWait)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The AutoPilot while the peer is to move: nothing to do but wait; the link drops after a second.
void BM_AutopilotWait(benchmark::State& state) {
    TimeOneSecond(
        state,
        [] {
            rvz::testing::FreshLink();
            LinkState().OnlineGame = true;
            GameState& g = Game();
            g.PlayPhase = 2;
            g.PlayStatus = kStatusOpponentMoves;
            OnlineAutoLoop(true);
        },
        [] { Online().LinkDropped = true; });
    ResetAutoState();
}
BENCHMARK(BM_AutopilotWait)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    rvz::bench::BenchHost host(argc, argv);
    ResetCore();
    Core().PlayerName = QStringLiteral("Anna");
    Game().WhoseTurn = kPlayerSide;
    // The table's boxes, as the program has them: AutoStep's pause presses its status-bar button.
    const auto table = rvz::bench::UnwatchedTable();

    return rvz::bench::RunBenchmarks(argc, argv);
}
