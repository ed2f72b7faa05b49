// The main window's commands that run often or over many files: CheckAdminMenu, which runs at every
// pointer move over the window's background and reads the player's "NoKnockPrompt" from the
// settings each time, and the count of the old install files over 1,000 files.
#include "core/state.h"
#include "platform/forms.h"
#include "platform/menus.h"
#include "prefs/typed_access.h"
#include "ui/menu_admin.h"
#include "ui/command_items.h"
#include "ui/update_check.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "bench_host.h"

#include <benchmark/benchmark.h>

namespace {

using namespace rvz;

void BM_CheckAdminMenu(benchmark::State& state) {
    IniWrite(Core().PlayerName, QStringLiteral("NoKnockPrompt"), true, 99);
    for (auto _ : state) CheckAdminMenu();
}
BENCHMARK(BM_CheckAdminMenu)->Unit(benchmark::kMicrosecond);

void BM_DownloadAdminCount(benchmark::State& state) {
    const QString folder = Core().WorkFolder + QStringLiteral("/downloads");
    QDir().mkpath(folder);
    for (int i = 0; i < 1000; ++i) {
        QFile file(folder + QStringLiteral("/setup%1.%2").arg(i).arg(i % 2 ? QStringLiteral("exe") : QStringLiteral("msi")));
        if (file.open(QIODevice::WriteOnly)) file.resize(1024 * (i + 1));
    }
    for (auto _ : state) benchmark::DoNotOptimize(DownloadAdmin(1));
}
BENCHMARK(BM_DownloadAdminCount)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    rvz::bench::BenchHost host(argc, argv);
    ResetCore();
    Core().PlayerName = QStringLiteral("Anna");
    Core().WorkFolder = host.Root() + QStringLiteral("/work");
    QDir().mkpath(Core().WorkFolder);
    // The items the two routines set, on a window of their own.
    Form window;
    Menu admin(window, QStringLiteral("Ad&min"));
    Menu oldInstall(admin, QStringLiteral("Old Install Files"));
    Menu reknockDiv(admin, QStringLiteral("-"));
    Menu reknock(admin, QStringLiteral("&Reinstate Knock Prompt"));
    CommandMenus() = {.menuoldinstall = &oldInstall, .menureknockdiv = &reknockDiv, .menureknock = &reknock};

    const int result = rvz::bench::RunBenchmarks(argc, argv);
    CommandMenus() = {};
    return result;
}
