// The frame every benchmark program shares: headless, with the settings and the player's folder in a
// temporary folder of its own (the program folder stays the build's, so the source tree's assets),
// and Google Benchmark's own arguments.
//
// Nobody sits at a benchmark to answer a box: a modal window nobody expects (an error report, a
// question) is closed at once, its title and text printed on stderr, and the benchmark that was
// running when it came up is reported as failed ("ERROR OCCURRED") with that text. A benchmark
// that expects a box answers it itself (its own modal answer) and gives the standing answer back
// with AnswerModalBoxes() when it is done.
#pragma once

#include "platform/controls.h"
#include "platform/forms.h"

#include <QApplication>
#include <QEvent>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace rvz::bench {

// The processor time the process has used, and the monotonic wall clock, in seconds: a wait's
// share of a core is the one's growth over the other's.
inline double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

inline double WallSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The boxes closed since the last benchmark was reported, as "title: text".
inline QStringList& UnexpectedBoxes() {
    static QStringList boxes;
    return boxes;
}

// The box's title and the captions of its labels that show, one line.
inline QString BoxText(const Form& form) {
    QStringList text;
    for (QWidget* child : form.findChildren<QWidget*>()) {
        const auto* label = dynamic_cast<const Label*>(child);
        if (label && label->Visible() && !label->Caption().isEmpty()) text << label->Caption().simplified();
    }
    return form.Caption() + QStringLiteral(": ") + text.join(QLatin1Char(' '));
}

// Every modal window without an answer of its own is printed on stderr, noted and closed (hidden
// when it refuses to unload, which ends its modal loop just the same).
inline void AnswerModalBoxes() {
    SetModalAnswerer([](Form& form) {
        const QString text = BoxText(form);
        std::fprintf(stderr, "bench: a modal box came up and was closed: %s\n", qUtf8Printable(text));
        std::fflush(stderr);
        UnexpectedBoxes() << text;
        if (!form.Unload(CloseReason::User)) form.Hide();
    });
}

// The default display (console, or the format asked for), with the runs of a benchmark during
// which a box came up reported as failed with the box's text.
class BoxCheckingReporter : public benchmark::BenchmarkReporter {
public:
    BoxCheckingReporter() : display_(benchmark::CreateDefaultDisplayReporter()) {}
    bool ReportContext(const Context& context) override { return display_->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& report) override {
        QStringList& boxes = UnexpectedBoxes();
        if (boxes.isEmpty()) {
            display_->ReportRuns(report);
            return;
        }
        std::string message = "a modal box came up: " + boxes.first().toStdString();
        if (boxes.size() > 1) message += " (and " + std::to_string(boxes.size() - 1) + " more)";
        boxes.clear();
        std::vector<Run> failed = report;
        for (Run& run : failed) {
            run.error_occurred = true;
            run.error_message = message;
        }
        display_->ReportRuns(failed);
    }
    void Finalize() override { display_->Finalize(); }

private:
    benchmark::BenchmarkReporter* display_;  // the library's own, which keeps it
};

class BenchHost {
public:
    BenchHost(int& argc, char** argv) : headless_(Headless(root_)), app_(argc, argv) { AnswerModalBoxes(); }
    // The forms the benchmarks left loaded (the hidden form, a tip of the day) go while the
    // application lives: whatever is still held when the process ends counts as a leak in the
    // sanitized build.
    ~BenchHost() {
        UnloadAllForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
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
    AnswerModalBoxes();
    BoxCheckingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace rvz::bench
