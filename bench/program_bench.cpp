// The program itself in this process, its main window as main() makes it (offscreen), started as a
// known player in a temporary root: what the player waits for on the program's own window.
//   BM_HintClickToBox: the status bar's hint button pressed and released (Qt's mouse events on the
//     bar, through the window's mouse gate) on the player's move, until the hint's box is up;
//     processor time (the box answered "No Thanks", so that the position stays); `wall_ms` the
//     time on the clock.
//   BM_AutoPlayQuicklyGame: AutoPlay started from its menu item, the player window answered with
//     the auto player at skill 3 and "Quickly", three games played and the mode stopped once the
//     third is decided (as its stop button would); the time on the clock per game from the menu
//     item to that stop, `cpu_ms` the processor time per game and `cpu_share` the share of a core
//     over the same span. The mode's finish after the stop is paid once a session, not per game:
//     its time on the clock is `finish_ms` (with the preferences back, the start button's stock
//     slides to its place as an animated flight).
#include "ui/main_window.h"
#include "app/wiring.h"
#include "core/entry.h"
#include "core/state.h"
#include "display/table/layout_state.h"
#include "game/neighbours.h"
#include "model/auto_state.h"
#include "model/state.h"
#include "platform/events.h"
#include "platform/forms.h"
#include "platform/registry.h"
#include "prefs/state.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "autoplay_quickly.h"
#include "support/patience.h"
#include "bench_hint.h"
#include "bench_host.h"
#include "watched_opponent.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace rvz;

constexpr int kStartButton = 1;
constexpr int kHintButton = 2;

MainWindowForm*& Window() {
    static MainWindowForm* window = nullptr;
    return window;
}

// The centre of a status bar button, in the bar's pixels.
QPoint StatusButton(int index) {
    const TableLayoutState& bar = TableLayout();
    return QPoint(bar.StatusButtonsLeft + (index - 1) * (bar.StatusButtonSize + 2) + bar.StatusButtonSize / 2,
                  3 + bar.StatusButtonSize / 2);
}

void ClickStatusButton(int index) {
    PictureBox& bar = Window()->picStatusBar;
    QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, StatusButton(index));
    QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, StatusButton(index));
}

// The program started once for the whole run, as a player who has run it before (no welcome, no
// tip of the day); false when its window did not come up.
bool ProgramStarted() {
    static const bool started = [] {
        const QString program = QStringLiteral("Software\\Farrowdale Games\\Rovavuzi");
        registry::WriteText(program, QStringLiteral("FirstRun"), QStringLiteral("0"));
        registry::WriteText(program, QStringLiteral("V14Checked"), QStringLiteral("-1"));
        registry::WriteText(program + QStringLiteral("\\Player"), QStringLiteral("ShowTipOfTheDay"), QStringLiteral("0"));
        Window() = new MainWindowForm;
        InstallNeighbours(*Window());
        AutoState().AutoNoPause = true;  // the start screen's pause is not waited for
        Main();
        return WaitFor([] { return Core().FullyStarted; }, rvz::testing::kPatienceMs);
    }();
    return started;
}

// The player is to move in a round dealt with the start button, nothing under way; the boxes on
// the way answer their defaults.
bool PlayersMove() {
    SetModalAnswerer([](Form& form) { form.Unload(CloseReason::User); });
    if (TableLayout().AwaitingStartClick) {
        AutoState().AutoNoPause = false;
        ClickStatusButton(kStartButton);
    }
    return WaitFor(
        [] {
            const GameState& g = Game();
            return !Core().MustWait && !TableLayout().AwaitingStartClick && !g.NoRoundInPlay &&
                   g.WhoseTurn == kPlayerSide && (g.PlayStatus == 2 || g.PlayStatus == 3);
        },
        rvz::testing::kPatienceMs);
}

void BM_HintClickToBox(benchmark::State& state) {
    if (!ProgramStarted() || !PlayersMove()) {
        state.SkipWithError("the program did not come to the player's move");
        return;
    }
    rvz::bench::TimeHintToBox(state, nullptr, "", [] { ClickStatusButton(kHintButton); });
}
BENCHMARK(BM_HintClickToBox)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_AutoPlayQuicklyGame(benchmark::State& state) {
    constexpr int kGames = 3;
    if (!ProgramStarted()) {
        state.SkipWithError("the program did not start");
        return;
    }
    rvz::bench::AnswerWithTheAutoPlayerQuickly();
    int games = 0;
    double cpuSeconds = 0;
    double wallSeconds = 0;
    double finishSeconds = 0;
    for (auto _ : state) {
        int first = 0;
        double start = 0;
        double startOnClock = 0;
        double stopOnClock = 0;
        const rvz::bench::WatchedOpponent watched([&] {
            const GameState& g = Game();
            if (first == 0) first = g.GameNumber;
            if (g.GameNumber >= first + kGames && AutoState().AutoSessionOn) {
                if (stopOnClock == 0) {
                    stopOnClock = rvz::bench::WallSeconds();
                    cpuSeconds += rvz::bench::ProcessSeconds() - start;
                }
                GameNeighbours().autoModes->EnactAutoPlay(false);
            }
        });
        start = rvz::bench::ProcessSeconds();
        startOnClock = rvz::bench::WallSeconds();
        // The menu's command runs the whole session before it returns.
        bool done = false;
        QTimer::singleShot(0, [&done] {
            Window()->menus.menuAutoPlay.Click();
            done = true;
        });
        const bool ended = WaitFor([&done] { return done; }, 600000) && first != 0 && stopOnClock != 0 && !AutoState().AutoActive;
        if (!ended) {
            state.SkipWithError("AutoPlay did not play its games to their end");
            break;
        }
        const double wall = stopOnClock - startOnClock;
        wallSeconds += wall;
        finishSeconds += rvz::bench::WallSeconds() - stopOnClock;
        games += kGames;
        state.SetIterationTime(wall / kGames);
    }
    state.SetItemsProcessed(games);
    state.counters["cpu_ms"] = benchmark::Counter(games > 0 ? cpuSeconds * 1000 / games : 0);
    state.counters["cpu_share"] = benchmark::Counter(wallSeconds > 0 ? cpuSeconds / wallSeconds : 0);
    state.counters["finish_ms"] = benchmark::Counter(games > 0 ? finishSeconds * 1000 * kGames / games : 0);
    rvz::bench::AnswerModalBoxes();
}
BENCHMARK(BM_AutoPlayQuicklyGame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    rvz::bench::BenchHost host(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Rovavuzi"));
    QApplication::setOrganizationName(QStringLiteral("Farrowdale Games"));
    QApplication::setQuitOnLastWindowClosed(false);
    return rvz::bench::RunBenchmarks(argc, argv);
}
