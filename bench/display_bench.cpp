// The card images at the extra-large size (class 4) of the program's design "Standard": building
// the whole card bitmap, drawing one card, redrawing the aces and court cards for another index
// notation, loading the design when every load rebuilds (another design's backs), and the card
// blitter plain and tinted with rounded corners.
#include "core/state.h"
#include "display/cards/blitter.h"
#include "display/cards/card_bitmap.h"
#include "display/cards/card_state.h"
#include "display/cards/draw_card.h"
#include "display/cards/layout_file.h"
#include "display/cards/load_cards.h"
#include "display/table/table_seam.h"
#include "platform/folders.h"
#include "prefs/state.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace rvz;

void BuildStandard() {
    CardDisplay().CurrentLayoutFile = LayoutFilePath(QStringLiteral("Standard"), 4);
    CreateCards();
}

// The card images at 112 as the design loading leaves them.
void LoadAt112() {
    TableDisplay().SetCardDimensions(112, 111, 149);
    TableDisplay().cardImagesBuilt = true;
    int size = 112;
    LoadCards(size);
}

void BM_CreateCards(benchmark::State& state) {
    for (auto _ : state) BuildStandard();
    state.counters["cells"] = 65;
}
BENCHMARK(BM_CreateCards)->Unit(benchmark::kMillisecond);

void BM_DrawCardTen(benchmark::State& state) {
    BuildStandard();
    for (auto _ : state) DrawCard(10, 1, 4);
}
BENCHMARK(BM_DrawCardTen)->Unit(benchmark::kMicrosecond);

void BM_MakeCardMapCourts(benchmark::State& state) {
    BuildStandard();
    Prefs().CardLang = QStringLiteral("German (A/K/D/B)");
    for (auto _ : state) MakeCardMap(4);
    Prefs().CardLang.clear();
}
BENCHMARK(BM_MakeCardMapCourts)->Unit(benchmark::kMillisecond);

// Every call rebuilds: the backs come from another design (the player's own copy of Standard).
void BM_LoadCardsOtherBacks(benchmark::State& state) {
    Prefs().CardBackDesign = QStringLiteral("Mine *");
    for (auto _ : state) LoadAt112();
    Prefs().CardBackDesign = Prefs().CardDeckDesign;
}
BENCHMARK(BM_LoadCardsOtherBacks)->Unit(benchmark::kMillisecond);

void BM_CrdBlt(benchmark::State& state) {
    LoadAt112();
    Prefs().TrueCorners = true;
    gdi::Surface table(400, 300, RGB(0, 100, 0));
    const std::uint32_t rop = state.range(0) != 0 ? kTintWithMeldColor : gdi::rop::SrcCopy;
    SetImageCoords(410);
    for (auto _ : state) CrdBlt(table, 20, 30, 111, 149, CardDisplay().ImageSourceX, CardDisplay().ImageSourceY, rop);
}
BENCHMARK(BM_CrdBlt)->ArgName("tinted")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_SetCardCorners(benchmark::State& state) {
    LoadAt112();
    Prefs().CardLang = QStringLiteral("French/Spanish (A/R/D/V)");
    for (auto _ : state) SetCardCorners();
    Prefs().CardLang.clear();
}
BENCHMARK(BM_SetCardCorners)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Headless, with the settings and the player's folder in a folder of its own; the program
    // folder stays the build's (the source tree's assets).
    QTemporaryDir root;
    qputenv("ROVAVUZI_ROOT", root.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ResetCore();
    ResetPrefs();
    Core().ScoreboardFolder = root.path() + QStringLiteral("/scores");
    const QString own = Core().ScoreboardFolder + QStringLiteral("/CustomCards/");
    if (!QDir().mkpath(own + QStringLiteral("Images")) || !QDir().mkpath(own + QStringLiteral("Layouts")) ||
        !QFile::copy(folders::ProgramFolder() + QStringLiteral("/cards/images/Standard4.bmp"), own + QStringLiteral("Images/Mine4.bmp"))) {
        std::fprintf(stderr, "cannot find the design Standard in %s\n", qPrintable(folders::ProgramFolder()));
        return 1;
    }
    TableDisplay().CheckPlusCards(QStringLiteral("Standard"));
    // The size is the preference store's to keep: nothing is written.
    TableDisplay().startupCardLoad = true;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
