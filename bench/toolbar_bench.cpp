// The toolbar's costs: building the full set with its closing calls, the sound buttons' renewal
// at every pointer move over the bar (and whether it repaints when nothing changed), putting the
// player's arrangement back, and the menus and every button enabled again.
#include "audio/core_link.h"
#include "core/neighbours.h"
#include "core/state.h"
#include "model/state.h"
#include "platform/events.h"
#include "platform/forms.h"
#include "platform/toolbar.h"
#include "prefs/state.h"
#include "ui/menu_bar.h"
#include "ui/menus_availability.h"
#include "ui/toolbar.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include "bench_host.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace rvz;

// A window with the program's menus and a toolbar of the full set, shown.
struct Window {
    Form form;
    MainMenus menus{form};
    Toolbar bar{form};
    Window() {
        RegisterMenus(&menus);
        RegisterToolbar(&bar);
        Prefs().EnableToolbar = true;
        Prefs().FullToolbar = true;
        bar.SetImageList(QImage(ToolbarPicturesFile()));
        LoadToolbarButtons();
        ShowToolbar();
        form.Show();
        DoEvents();
    }
    ~Window() {
        RegisterToolbar(nullptr);
        RegisterMenus(nullptr);
    }
};

void BM_LoadToolbarButtonsFull(benchmark::State& state) {
    Window w;
    for (auto _ : state) LoadToolbarButtons();
}
BENCHMARK(BM_LoadToolbarButtonsFull)->Unit(benchmark::kMillisecond);

void BM_CheckMuteButtons(benchmark::State& state) {
    Window w;
    CheckMuteButtons();
    DoEvents();
    const int paints = w.bar.Paints();
    for (auto _ : state) CheckMuteButtons();
    DoEvents();
    state.counters["repaints"] = w.bar.Paints() - paints;
}
BENCHMARK(BM_CheckMuteButtons)->Unit(benchmark::kMicrosecond);

void BM_RecoverBar(benchmark::State& state) {
    Window w;
    Core().PlayerName = QStringLiteral("Fred");
    std::vector<ToolbarButton*> set = w.bar.Set();
    std::reverse(set.begin(), set.end());
    w.bar.Arrange(set);
    SaveBar();
    for (auto _ : state) RecoverBar();
}
BENCHMARK(BM_RecoverBar)->Unit(benchmark::kMillisecond);

void BM_EnableMenusFull(benchmark::State& state) {
    Window w;
    for (auto _ : state) EnableMenus();
}
BENCHMARK(BM_EnableMenusFull)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    rvz::bench::BenchHost host(argc, argv);
    ResetCore();
    ResetGame();
    Neighbours().sound = &TheAudioForCore();

    return rvz::bench::RunBenchmarks(argc, argv);
}
