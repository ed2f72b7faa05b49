// The start to the shown main window, against a bare QMainWindow with a menu bar on the same
// machine and in the same run. Each start is a process of its own, this program run again in
// one of two modes, so that both pay what a start pays (the toolkit, the fonts, the platform):
//   --game <home>  the program's own start (as its main() makes it) in a fresh home, until its
//                  main window is shown and ready for the player (the step after loading, which
//                  shows it, run to its end);
//   --bare         a QMainWindow with a menu bar, until it is shown.
// Each iteration times one such process from its start to its end at the shown window; the ratio
// of the two medians (of five repetitions) is printed at the end. The start-up's deliberate pause after the start screen
// (a quarter of a second, so that the screen is seen) is left out: it is not work, and it would
// hide what the start spends.
#include "ui/main_window.h"
#include "app/wiring.h"
#include "core/entry.h"
#include "model/auto_state.h"
#include "platform/controls.h"
#include "platform/events.h"
#include "platform/folders.h"
#include "platform/forms.h"
#include "platform/heap.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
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

// The first start's boxes answered as a newcomer who wants to play answers them: the welcome's
// offer of the tutorial and the offer to rename the player skipped, the tip of the day closed.
// (Closing the welcome without a button answers its default, the tutorial, which then waits for
// its "Next >>" without end.) Any other box is printed on stderr and closed.
void AnswerFirstStartBoxes() {
    SetModalAnswerer([](Form& form) {
        for (QPushButton* child : form.findChildren<QPushButton*>()) {
            auto* button = dynamic_cast<CommandButton*>(child);
            const QString caption = button ? button->Caption() : QString();
            if (button && button->Visible() && (caption == QLatin1String("Skip") || caption == QLatin1String("Close"))) {
                button->Click();
                return;
            }
        }
        std::fprintf(stderr, "bench_startup: a box came up at the start and was closed: %s\n", qUtf8Printable(form.Caption()));
        if (!form.Unload(CloseReason::User)) form.Hide();
    });
}

// The game's start in this process, as its main() makes it, ending the process once the main
// window is shown: 0 then, 2 when it was not shown within 20 seconds (said on stderr).
int RunGameStart(int argc, char** argv, const char* home) {
    heap::PrepareForPictures();
    qputenv(folders::kRootVariable, home);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Rovavuzi"));
    QApplication::setOrganizationName(QStringLiteral("Farrowdale Games"));
    QApplication::setQuitOnLastWindowClosed(false);
    MainWindowForm window;
    InstallNeighbours(window);
    AutoState().AutoNoPause = true;  // the pause after the start screen is not counted
    AnswerFirstStartBoxes();
    QTimer::singleShot(0, [&window] {
        Main();
        const bool shown = WaitFor([&window] { return window.isVisible(); }, 20000);
        if (!shown) std::fputs("bench_startup: the main window was not shown within 20 seconds\n", stderr);
        std::fflush(stdout);
        std::fflush(stderr);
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

// Runs this program in a mode and waits for it to end: empty when it ended well, else why not.
std::string RunChild(const QStringList& arguments) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(Self(), arguments);
    if (!child.waitForFinished(30000)) {
        child.kill();
        child.waitForFinished();
        return "it did not end within 30 seconds";
    }
    if (child.exitStatus() != QProcess::NormalExit) return "it crashed";
    if (child.exitCode() != 0) return "it ended with " + std::to_string(child.exitCode());
    return {};
}

void BM_GameStartToShownMainWindow(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir home;  // a first start: the settings, the folders and the player made anew
        state.ResumeTiming();
        if (const std::string failure = RunChild({QStringLiteral("--game"), home.path()}); !failure.empty()) {
            state.SkipWithError(("the game's start failed: " + failure).c_str());
            break;
        }
    }
}

void BM_BareMainWindowWithMenuBar(benchmark::State& state) {
    for (auto _ : state) {
        if (const std::string failure = RunChild({QStringLiteral("--bare")}); !failure.empty()) {
            state.SkipWithError(("the bare window failed: " + failure).c_str());
            break;
        }
    }
}

// Whether the command line gives a flag of Google Benchmark's ("--benchmark_repetitions").
bool Given(int argc, char** argv, const char* flag) {
    const std::size_t length = std::strlen(flag);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], flag, length) == 0 && (argv[i][length] == '=' || argv[i][length] == '\0')) return true;
    return false;
}

// Medians of five repetitions of at least a second each: a start is a process, and the machine's
// other work shows in single ones. A repetition count or a least time on the command line is
// taken instead (a single quick start each, say, to check that both run).
void Register(int argc, char** argv) {
    const bool ownRepetitions = Given(argc, argv, "--benchmark_repetitions");
    const bool ownMinTime = Given(argc, argv, "--benchmark_min_time");
    for (auto* bench : {benchmark::RegisterBenchmark("BM_BareMainWindowWithMenuBar", BM_BareMainWindowWithMenuBar),
                        benchmark::RegisterBenchmark("BM_GameStartToShownMainWindow", BM_GameStartToShownMainWindow)}) {
        bench->Unit(benchmark::kMillisecond)->UseRealTime();
        if (!ownMinTime) bench->MinTime(1.0);
        if (!ownRepetitions) bench->Repetitions(5);
    }
}

// Notes the median time per start of the two benchmarks (a single run's own time when it ran once),
// for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // In colour on a terminal only, as the library's own display.
    RatioReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && runs.size() == 1;
            if (!median && !single) continue;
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
    Register(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (Mean(0) > 0 && Mean(1) > 0)
        std::printf("Start to shown main window: %.1f ms; bare main window with menu bar: %.1f ms; ratio %.2f\n",
                    Mean(1), Mean(0), Mean(1) / Mean(0));
    return 0;
}
