// The main window's costs: a move over the hand with no button held (the commonest event of all),
// a move queued while a drag step runs, and the opening work of each menu of the bar.
#include "core/state.h"
#include "display/animation/animation_seam.h"
#include "display/table/table_seam.h"
#include "model/state.h"
#include "platform/forms.h"
#include "ui/mainwindow_seam.h"
#include "ui/menu_bar.h"
#include "ui/menu_routing.h"
#include "ui/mouse_gate.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace rvz;

// The seams note every call; the notes are dropped now and then so that they cost no memory.
void DropNotes() {
    TableDisplay().calls.clear();
    Animation().calls.clear();
    MainWindow().calls.clear();
}

void BM_HandMoveNoButton(benchmark::State& state) {
    ResetMouseGate();
    int k = 0;
    for (auto _ : state) {
        PlayerArea_MouseMove(0, 0, 100 + (k & 63), 40);
        if ((++k & 1023) == 0) DropNotes();
    }
    DropNotes();
}
BENCHMARK(BM_HandMoveNoButton);

// A drag step is running (it holds MustWait): each move only takes the queue's place.
void BM_MoveQueuedDuringStep(benchmark::State& state) {
    ResetMouseGate();
    MouseGate().MoveInProgress = true;
    Core().MustWait = true;
    int k = 0;
    for (auto _ : state) {
        PlayerArea_MouseMove(1, 0, 100.5 + (k & 63), 40.5);
        if ((++k & 1023) == 0) DropNotes();
    }
    Core().MustWait = false;
    ResetMouseGate();
    DropNotes();
}
BENCHMARK(BM_MoveQueuedDuringStep);

void BM_MenuOpening(benchmark::State& state) {
    Form window;
    MainMenus menus(window);
    RegisterMenus(&menus);
    RouteMenus(menus);
    Menu& menu = *menus.BarMenus[state.range(0)];
    for (auto _ : state) {
        menu.Click();
        DropNotes();
    }
    state.SetLabel(menu.Caption().toStdString());
    RegisterMenus(nullptr);
}
BENCHMARK(BM_MenuOpening)->DenseRange(0, 8)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir root;
    qputenv("ROVAVUZI_ROOT", root.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ResetCore();
    ResetGame();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
