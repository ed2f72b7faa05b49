// One handled resize of a 1920 x 1080 main window (ResizeWindow): the minimum size kept, the card
// size kept, the window's size recorded and saved in one replace of the settings file, the table
// laid out and drawn again with both background pictures on. Each round alternates between two
// sizes, so that every resize is a real one.
#include "core/neighbours.h"
#include "core/state.h"
#include "display/table/layout_state.h"
#include "display/table/table_link.h"
#include "display/table/window_size.h"
#include "platform/forms.h"
#include "platform/screen.h"
#include "prefs/state.h"
#include "support/offscreen_table.h"

#include <QApplication>
#include <QTemporaryDir>

#include "bench_host.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace rvz;

class BenchWindow final : public MainWindowNeighbour {
public:
    Form* form = nullptr;
    Form* MainForm() override { return form; }
};

Form* g_main = nullptr;

void BM_ResizeWindow(benchmark::State& state) {
    const int tx = TwipsPerPixelX(), ty = TwipsPerPixelY();
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        g_main->Move(0, 0, (wide ? 1920 : 1900) * tx, (wide ? 1080 : 1060) * ty);
        ResizeWindow(0);
    }
}
BENCHMARK(BM_ResizeWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    rvz::bench::BenchHost host(argc, argv);
    ResetCore();
    ResetPrefs();
    Core().PlayerName = QStringLiteral("Bench");
    Core().FullyStarted = true;
    screen::UseScreen(QSize(1920, 1080), QRect(0, 0, 1920, 1080));
    Form main;
    g_main = &main;
    BenchWindow window;
    window.form = &main;
    Neighbours().mainWindow = &window;
    Neighbours().table = &TheTableLayoutLink();
    // Both pictures in their stores and on; the cards stay at 72; the size is saved.
    const auto areas = std::make_unique<testing::OffScreenTable>();
    Prefs().TableEffect = true;
    Prefs().MatEffect = true;
    Prefs().AutoSave = true;
    return rvz::bench::RunBenchmarks(argc, argv);
}
