// The card images: building the whole card bitmap of a class-4 design, drawing one card, and
// redrawing the aces and court cards for another index notation. The design is drawn here, in a
// program folder of the benchmark's own: a picture in every cell and a disc in every glyph cell
// on the transparent colour, so every transparent copy does its whole work.
#include "core/state.h"
#include "display/cards/card_bitmap.h"
#include "display/cards/card_state.h"
#include "display/cards/draw_card.h"
#include "display/cards/layout_file.h"
#include "platform/folders.h"
#include "prefs/state.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace rvz;

QString BenchLayout() { return folders::ProgramFolder() + QStringLiteral("/Cards/Layouts/Bench4.txt"); }

bool WriteBenchDesign() {
    const DesignGeometry g = GeometryOfClass(4);
    const int w = g.cellWidth, h = g.cellHeight, m = g.glyphSize + 1;
    QImage design(5 * w, 6 * h, QImage::Format_RGB32);
    design.fill(QColor(255, 0, 255));
    QPainter p(&design);
    p.setRenderHint(QPainter::Antialiasing);
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 5; ++column)
            if (column < 4 || row >= 4) p.fillRect(column * w + 1, row * h + 1, w - 2, h - 2, QColor(40 * column, 30 * row, 90));
    for (int row = 0; row <= 18; ++row)
        for (int column = 0; column <= 3; ++column)
            p.drawEllipse(4 * w + 1 + column * m + 2, 1 + row * m + 2, g.glyphSize - 4, g.glyphSize - 4);
    p.end();
    design.setPixel(1, 0, qRgb(0, 255, 255));
    const QString folder = folders::ProgramFolder() + QStringLiteral("/Cards");
    if (!QDir().mkpath(folder + QStringLiteral("/Images")) || !QDir().mkpath(folder + QStringLiteral("/Layouts")) ||
        !design.save(folder + QStringLiteral("/Images/Bench4.bmp"), "BMP"))
        return false;
    QFile layout(BenchLayout());
    if (!layout.open(QIODevice::WriteOnly)) return false;
    layout.write("ImageSource = Cards\r\nImageFile = Bench4.bmp\r\nPipSuitX = 32\r\nPipSuitY = 28\r\n"
                 "PicSuitX = 36\r\nPicSuitY = 24\r\nCorners = 4\r\nCornerWidth = 24\r\nCornerHeight = 52\r\n"
                 "CardIndNumY = 3\r\nCardIndSuitY = 28\r\nPicSuitSide = 3, 3, 3\r\nCardOverlay = 1, 4\r\n");
    return true;
}

void BuildBenchDesign() {
    CardDisplay().CurrentLayoutFile = BenchLayout();
    CreateCards();
}

void BM_CreateCards(benchmark::State& state) {
    for (auto _ : state) BuildBenchDesign();
    state.counters["cells"] = 65;
}
BENCHMARK(BM_CreateCards)->Unit(benchmark::kMillisecond);

void BM_DrawCardTen(benchmark::State& state) {
    BuildBenchDesign();
    for (auto _ : state) DrawCard(10, 1, 4);
}
BENCHMARK(BM_DrawCardTen)->Unit(benchmark::kMicrosecond);

void BM_MakeCardMapCourts(benchmark::State& state) {
    BuildBenchDesign();
    Prefs().CardLang = QStringLiteral("German (A/K/D/B)");
    for (auto _ : state) MakeCardMap(4);
    Prefs().CardLang.clear();
}
BENCHMARK(BM_MakeCardMapCourts)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Headless, in a folder of its own.
    QTemporaryDir root;
    qputenv("ROVAVUZI_ROOT", root.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QDir().mkpath(root.path() + QStringLiteral("/program"));
    QApplication app(argc, argv);
    ResetCore();
    ResetPrefs();
    if (!WriteBenchDesign()) {
        std::fprintf(stderr, "cannot write the benchmark's design\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
