// The frame every benchmark program shares: headless, with the settings and the player's folder in a
// temporary folder of its own (the program folder stays the build's, so the source tree's assets),
// and Google Benchmark's own arguments.
#pragma once

#include <QApplication>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace rvz::bench {

class BenchHost {
public:
    BenchHost(int& argc, char** argv) : headless_(Headless(root_)), app_(argc, argv) {}
    QString Root() const { return root_.path(); }

private:
    static bool Headless(const QTemporaryDir& root) {
        qputenv("ROVAVUZI_ROOT", root.path().toUtf8());
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return true;
    }

    QTemporaryDir root_;
    bool headless_;
    QApplication app_;
};

// Runs the benchmarks the arguments pick; 1 for an argument Google Benchmark does not know.
inline int RunBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace rvz::bench
