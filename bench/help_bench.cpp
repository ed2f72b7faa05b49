// The main window's help and tips: reading a tips file of 1,000 lines, choosing the tip when only
// one of 1,000 is due (the walk yields to the event loop at every step), and a help page shown in
// the help window.
#include "core/state.h"
#include "platform/folders.h"
#include "platform/forms.h"
#include "ui/help_asst.h"
#include "ui/help_state.h"
#include "ui/help_window.h"
#include "ui/tip_day.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "bench_host.h"

#include <benchmark/benchmark.h>

namespace {

using namespace rvz;

constexpr int kTips = 1000;

void BM_LoadTips(benchmark::State& state) {
    for (auto _ : state) {
        HelpAsst().TipsLoaded = false;
        LoadTips();
    }
    if (HelpAsst().TipCount != kTips) state.SkipWithError("the tips were not read");
}
BENCHMARK(BM_LoadTips)->Unit(benchmark::kMillisecond);

// Every tip but the one before the start shown: the walk goes round all the others.
void BM_NextTipOneDue(benchmark::State& state) {
    LoadTips();
    HelpAsstState& h = HelpAsst();
    for (auto _ : state) {
        state.PauseTiming();
        h.TipShown.assign(kTips + 1, 1);
        h.MinShown = 1;
        h.TipShown[2] = 0;
        state.ResumeTiming();
        // An odd start walks up: from 3 over the other 998 tips round to 2.
        ShowTipFrom(3);
    }
    if (h.CurrentTip != 2) state.SkipWithError("the due tip was not found");
}
BENCHMARK(BM_NextTipOneDue)->Unit(benchmark::kMillisecond);

void BM_ShowHelpPage(benchmark::State& state) {
    CheckCanDoHTMLHelp();
    ShowHelp(QStringLiteral("Introduction"));
    int page = 0;
    for (auto _ : state) {
        // Two pages in turn, so each request loads a page.
        ShowHelp(page++ % 2 == 0 ? QStringLiteral("Card Back Options") : QStringLiteral("Playing Rovavuzi"));
    }
    if (!OpenHelpWindow() || OpenHelpWindow()->PageText().isEmpty()) state.SkipWithError("no page shown");
}
BENCHMARK(BM_ShowHelpPage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    rvz::bench::BenchHost host(argc, argv);
    // The help of the source tree's program folder, and a program folder of our own with the tips.
    const QString help = HelpFolder();
    const QString program = QDir(host.Root()).filePath(QStringLiteral("program"));
    QDir().mkpath(QDir(program).filePath(QStringLiteral("help")));
    for (const QString& name : QDir(help).entryList(QDir::Files))
        QFile::copy(QDir(help).filePath(name), QDir(program).filePath(QStringLiteral("help/") + name));
    QFile tips(QDir(program).filePath(QStringLiteral("FDGTips.txt")));
    if (tips.open(QIODevice::WriteOnly)) {
        for (int i = 1; i <= kTips; ++i)
            tips.write(QStringLiteral("Z:%1|Tip number %2 of <gn>, a line of ordinary length for a tip.\r\n")
                           .arg(2000 + i % 21)
                           .arg(i)
                           .toUtf8());
    }
    tips.close();
    folders::Reset();
    ResetCore();
    return rvz::bench::RunBenchmarks(argc, argv);
}
