// The start to the shown main window, against a bare QMainWindow with a menu bar on the same
// machine and in the same run. Each start is a process of its own, this program run again in
// one of two modes, so that both pay what a start pays (the toolkit, the fonts, the platform):
//   --game <home>  the program's own start (as its main() makes it) in a fresh home, until its
//                  main window is shown;
//   --bare         a QMainWindow with a menu bar, until it is shown.
// Each iteration times one such process from its start to its end at the shown window; the ratio
// of the two medians (of five repetitions) is printed at the end. The start-up's deliberate pause after the start screen
// (a quarter of a second, so that the screen is seen) is left out: it is not work, and it would
// hide what the start spends.
#include "ui/main_window.h"
#include "app/wiring.h"
#include "core/entry.h"
#include "model/auto_state.h"
#include "platform/events.h"
#include "platform/folders.h"
#include "platform/forms.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

using namespace rvz;

double& Mean(int which) {
    static double means[2] = {0, 0};
    return means[which];
}

// The game's start in this process, as its main() makes it, ending the process once the main
// window is shown.
int RunGameStart(int argc, char** argv, const char* home) {
    qputenv(folders::kRootVariable, home);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Rovavuzi"));
    QApplication::setOrganizationName(QStringLiteral("Farrowdale Games"));
    QApplication::setQuitOnLastWindowClosed(false);
    MainWindowForm window;
    InstallNeighbours(window);
    AutoState().AutoNoPause = true;  // the pause after the start screen is not counted
    // The first start's boxes (the welcome) are closed as soon as they show.
    SetModalAnswerer([](Form& form) { form.Unload(CloseReason::User); });
    QTimer::singleShot(0, [&window] {
        Main();
        const bool shown = WaitFor([&window] { return window.isVisible(); }, 20000);
        std::fflush(stdout);
        ::_exit(shown ? 0 : 2);
    });
    return app.exec();
}

int RunBareWindow(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    QMenu* menu = window.menuBar()->addMenu(QStringLiteral("&Game"));
    menu->addAction(QStringLiteral("&Deal"));
    menu->addAction(QStringLiteral("E&xit"));
    window.resize(800, 600);
    QTimer::singleShot(0, [&window] {
        window.show();
        const bool shown = WaitFor([&window] { return window.isVisible(); }, 20000);
        DoEvents();
        ::_exit(shown ? 0 : 2);
    });
    return app.exec();
}

QString& Self() {
    static QString self;
    return self;
}

// Runs this program in a mode and waits for it to end; false when it failed.
bool RunChild(const QStringList& arguments) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(Self(), arguments);
    return child.waitForFinished(30000) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

void BM_GameStartToShownMainWindow(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir home;  // a first start: the settings, the folders and the player made anew
        state.ResumeTiming();
        if (!RunChild({QStringLiteral("--game"), home.path()})) state.SkipWithError("the game's start failed");
    }
}

void BM_BareMainWindowWithMenuBar(benchmark::State& state) {
    for (auto _ : state)
        if (!RunChild({QStringLiteral("--bare")})) state.SkipWithError("the bare window failed");
}

// Medians of five repetitions each: a start is a process, and the machine's other work shows in
// single ones.
BENCHMARK(BM_BareMainWindowWithMenuBar)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_GameStartToShownMainWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(5);

// Notes the median time per start of the two benchmarks, for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
            const double ms = run.GetAdjustedRealTime();
            if (run.benchmark_name().find("BareMainWindow") != std::string::npos) Mean(0) = ms;
            if (run.benchmark_name().find("GameStart") != std::string::npos) Mean(1) = ms;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--game") == 0) return RunGameStart(1, argv, argv[2]);
    if (argc >= 2 && std::strcmp(argv[1], "--bare") == 0) return RunBareWindow(1, argv);
    {
        QCoreApplication probe(argc, argv);
        Self() = QCoreApplication::applicationFilePath();
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (Mean(0) > 0 && Mean(1) > 0)
        std::printf("Start to shown main window: %.1f ms; bare main window with menu bar: %.1f ms; ratio %.2f\n",
                    Mean(1), Mean(0), Mean(1) / Mean(0));
    return 0;
}
