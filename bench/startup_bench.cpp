// The start to the shown main window, against a bare QMainWindow with a menu bar on the same
// machine and in the same run, and the end from Game > Exit to the end of the process. Each start
// is a process of its own, this program run again in one of three modes, so that both pay what a
// start pays (the toolkit, the fonts, the platform):
//   --game <home>          the program's own start (as its main() makes it) in a fresh home, until
//                          its main window is shown and ready for the player (the step after
//                          loading, which shows it, run to its end);
//   --bare                 a QMainWindow with a menu bar, until it is shown;
//   --exit <home> <sound>  the program's start as --game, the greeting let finish, then Game > Exit
//                          answered "Yes"; it prints the moment of the click (the monotonic clock)
//                          and the process ends as the program ends it.
// Each iteration times one such process from its start to its end at the shown window; the ratio
// of the two medians (of five repetitions) is printed at the end. The start-up's deliberate pause after the start screen
// (a quarter of a second, so that the screen is seen) is left out: it is not work, and it would
// hide what the start spends.
//   BM_GameStartToShownMainWindowWithSound: the start with a sound server, the tests' private
//     PulseAudio with one null sink (started afresh for each repetition and reached by
//     PULSE_SERVER): the entry sound and the greeting are played and waited for on the way.
//   BM_ExitToProcessEnd/<sound>: the time from the click on Game > Exit (the question answered at
//     once) to the end of the process, the greeting over and the server quiet for 3 s before: 0
//     without a sound server, 1 with it and sound effects on (the two farewell effects), 2 with
//     speech on as well (the spoken farewells and the exit effect).
// --other=<program> runs each benchmark also with that program as the process measured (another
// build of this benchmark program, an older version's say), named ".../other": before and after on
// the same machine in the same run.
#include "ui/main_window.h"
#include "app/wiring.h"
#include "core/entry.h"
#include "core/state.h"
#include "core/waiting.h"
#include "model/auto_state.h"
#include "platform/controls.h"
#include "platform/events.h"
#include "platform/folders.h"
#include "platform/forms.h"
#include "platform/heap.h"
#include "platform/registry.h"
#include "support/sound_server.h"
#include "support/patience.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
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

// The sound the --exit mode asks for: none (no server is given), effects, effects and speech.
enum Sound { kSilent = 0, kEffects = 1, kSpeech = 2 };

std::int64_t MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The game's start in this process, as its main() makes it (`before` run just before it starts),
// then `then` once the main window is shown; the process ends with 2 when it was not shown within
// 20 seconds (said on stderr).
int RunGame(int argc, char** argv, const char* home, const std::function<void()>& before,
            const std::function<void(MainWindowForm&)>& then) {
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
    QTimer::singleShot(0, [&window, &before, &then] {
        before();
        Main();
        const bool shown = WaitFor([&window] { return window.isVisible(); }, rvz::testing::kPatienceMs);
        if (!shown) {
            std::fputs("bench_startup: the main window was not shown within two minutes\n", stderr);
            std::fflush(stderr);
            ::_exit(2);
        }
        then(window);
    });
    return app.exec();
}

// The game's start, ending the process once the main window is shown: 0 then.
int RunGameStart(int argc, char** argv, const char* home) {
    return RunGame(argc, argv, home, [] {}, [](MainWindowForm&) {
        std::fflush(stdout);
        std::fflush(stderr);
        ::_exit(0);
    });
}

// The game's start, then Game > Exit once the start has handed over and the greeting has ended, the
// question answered "Yes": the moment of the click is printed ("exit <ns>"), and the program ends
// the process itself (3 when it does not).
int RunGameExit(int argc, char** argv, const char* home, int sound) {
    // Speech is the player's preference, stored before the start reads it: on with espeak-ng (the
    // engine named, else the best engine is taken with speech on), or off as the Speech panel
    // leaves it switched off.
    const auto speech = [sound] {
        const QString player = QStringLiteral("Software\\Farrowdale Games\\Rovavuzi\\Player");
        registry::WriteText(player, QStringLiteral("SpeechEngine"), QStringLiteral("3"));
        registry::WriteText(player, QStringLiteral("SpeechModeType"), sound == kSpeech ? QStringLiteral("2") : QStringLiteral("-2"));
    };
    return RunGame(argc, argv, home, speech, [](MainWindowForm& window) {
        if (!WaitFor([] { return Core().FullyStarted; }, rvz::testing::kPatienceMs)) {
            std::fputs("bench_startup: the start did not hand over within two minutes\n", stderr);
            ::_exit(2);
        }
        // The greeting over, and the server quiet for a while, as when a player leaves.
        WaitForSilence();
        Wait(3000);
        SetModalAnswerer([](Form& form) {
            for (QPushButton* child : form.findChildren<QPushButton*>()) {
                auto* button = dynamic_cast<CommandButton*>(child);
                if (button && button->Visible() && button->Caption() == QLatin1String("Yes")) {
                    button->Click();
                    return;
                }
            }
            std::fprintf(stderr, "bench_startup: a box came up at the exit and was closed: %s\n", qUtf8Printable(form.Caption()));
            if (!form.Unload(CloseReason::User)) form.Hide();
        });
        std::printf("exit %lld\n", static_cast<long long>(MonotonicNs()));
        std::fflush(stdout);
        window.menus.MenuQuit.Click();
        std::fputs("bench_startup: the program did not end at Game > Exit\n", stderr);
        std::fflush(stderr);
        ::_exit(3);
    });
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
        const bool shown = WaitFor([&window] { return window.isVisible(); }, rvz::testing::kPatienceMs);
        DoEvents();
        ::_exit(shown ? 0 : 2);
    });
    return app.exec();
}

QString& Self() {
    static QString self;
    return self;
}

// Another build of this program, whose processes are measured too (--other).
QString& Other() {
    static QString other;
    return other;
}

// A child's run: why it failed (empty when it ended well) and what it printed.
struct ChildRun {
    std::string failure;
    QByteArray output;
};

// Runs a program in a mode and waits for it to end, with the sound server's address when given.
ChildRun RunChild(const QString& program, const QStringList& arguments, const QByteArray& soundServer = {}) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A sound server only where one is given: none found otherwise.
    env.remove(QStringLiteral("PULSE_SERVER"));
    if (!soundServer.isEmpty()) env.insert(QStringLiteral("PULSE_SERVER"), QString::fromUtf8(soundServer));
    child.setProcessEnvironment(env);
    child.start(program, arguments);
    ChildRun run;
    if (!child.waitForFinished(rvz::testing::kPatienceMs)) {
        child.kill();
        child.waitForFinished();
        run.failure = "it did not end within 60 seconds";
        return run;
    }
    run.output = child.readAllStandardOutput();
    if (child.exitStatus() != QProcess::NormalExit) run.failure = "it crashed";
    else if (child.exitCode() != 0) run.failure = "it ended with " + std::to_string(child.exitCode());
    return run;
}

// A private sound server for one repetition, or why there is none.
std::unique_ptr<testing::SoundServer> StartSoundServer(benchmark::State& state) {
    auto server = std::make_unique<testing::SoundServer>();
    if (!server->Running()) {
        state.SkipWithError(("no sound server: " + server->Reason().toStdString()).c_str());
        return nullptr;
    }
    return server;
}

void GameStart(benchmark::State& state, const QString& program, bool withSound) {
    std::unique_ptr<testing::SoundServer> server;
    if (withSound && !(server = StartSoundServer(state))) return;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir home;  // a first start: the settings, the folders and the player made anew
        state.ResumeTiming();
        const ChildRun run = RunChild(program, {QStringLiteral("--game"), home.path()}, server ? server->Address() : QByteArray());
        if (!run.failure.empty()) {
            state.SkipWithError(("the game's start failed: " + run.failure).c_str());
            break;
        }
    }
}

void BM_GameStartToShownMainWindow(benchmark::State& state, const QString& program) { GameStart(state, program, false); }
void BM_GameStartToShownMainWindowWithSound(benchmark::State& state, const QString& program) { GameStart(state, program, true); }

void BM_BareMainWindowWithMenuBar(benchmark::State& state) {
    for (auto _ : state) {
        if (const std::string failure = RunChild(Self(), {QStringLiteral("--bare")}).failure; !failure.empty()) {
            state.SkipWithError(("the bare window failed: " + failure).c_str());
            break;
        }
    }
}

// From the click on Game > Exit (the moment the process printed) to the end of the process.
void BM_ExitToProcessEnd(benchmark::State& state, const QString& program) {
    const int sound = static_cast<int>(state.range(0));
    std::unique_ptr<testing::SoundServer> server;
    if (sound != kSilent && !(server = StartSoundServer(state))) return;
    for (auto _ : state) {
        QTemporaryDir home;
        const ChildRun run = RunChild(program, {QStringLiteral("--exit"), home.path(), QString::number(sound)},
                                      server ? server->Address() : QByteArray());
        const std::int64_t ended = MonotonicNs();
        const qsizetype at = run.output.lastIndexOf("exit ");
        if (!run.failure.empty() || at < 0) {
            state.SkipWithError(("the exit failed: " + (run.failure.empty() ? std::string("no click printed") : run.failure)).c_str());
            break;
        }
        const std::int64_t clicked = run.output.mid(at + 5).trimmed().toLongLong();
        state.SetIterationTime(static_cast<double>(ended - clicked) / 1e9);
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
// taken instead (a single quick start each, say, to check that both run). The exits run once a
// repetition: each is a whole start as well.
void Register(int argc, char** argv) {
    const bool ownRepetitions = Given(argc, argv, "--benchmark_repetitions");
    const bool ownMinTime = Given(argc, argv, "--benchmark_min_time");
    for (const bool other : {false, true}) {
        if (other && Other().isEmpty()) break;
        const QString program = other ? Other() : Self();
        const std::string suffix = other ? "/other" : "";
        std::vector<benchmark::internal::Benchmark*> starts;
        if (!other) starts.push_back(benchmark::RegisterBenchmark("BM_BareMainWindowWithMenuBar", BM_BareMainWindowWithMenuBar));
        starts.push_back(benchmark::RegisterBenchmark(("BM_GameStartToShownMainWindow" + suffix).c_str(), BM_GameStartToShownMainWindow, program));
        starts.push_back(benchmark::RegisterBenchmark(("BM_GameStartToShownMainWindowWithSound" + suffix).c_str(),
                                                      BM_GameStartToShownMainWindowWithSound, program));
        for (auto* bench : starts) {
            bench->Unit(benchmark::kMillisecond)->UseRealTime();
            if (!ownMinTime) bench->MinTime(1.0);
            if (!ownRepetitions) bench->Repetitions(5);
        }
        auto* exit = benchmark::RegisterBenchmark(("BM_ExitToProcessEnd" + suffix).c_str(), BM_ExitToProcessEnd, program);
        exit->ArgName("sound")->DenseRange(kSilent, kSpeech)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
        if (!ownRepetitions) exit->Repetitions(5);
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
            const std::string name = run.benchmark_name();
            if (name.find("BareMainWindow") != std::string::npos) Mean(0) = ms;
            if (name.rfind("BM_GameStartToShownMainWindow/", 0) == 0 && name.find("/other") == std::string::npos) Mean(1) = ms;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--game") == 0) return RunGameStart(1, argv, argv[2]);
    if (argc >= 4 && std::strcmp(argv[1], "--exit") == 0) return RunGameExit(1, argv, argv[2], std::atoi(argv[3]));
    if (argc >= 2 && std::strcmp(argv[1], "--bare") == 0) return RunBareWindow(1, argv);
    // --other=<program> is ours, not the library's: taken out before it reads the rest.
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--other=", 8) == 0)
            Other() = QString::fromLocal8Bit(argv[i] + 8);
        else
            args.push_back(argv[i]);
    }
    argc = static_cast<int>(args.size());
    argv = args.data();
    QCoreApplication app(argc, argv);  // the sound servers' processes and waits
    Self() = QCoreApplication::applicationFilePath();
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
