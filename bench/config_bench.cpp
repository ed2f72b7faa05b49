// The preferences window: made, filled from the preferences and set up by its first activation,
// then closed again (goal: under 150 ms); the rules between the boxes run once for each of the 115
// boxes, as after a click on each (goal: under 1 ms in all); the card-size list filled for a design
// among 20 on disk, its sizes checked on disk first (goal: under 2 ms); a built-in back's preview
// (goal: under 2 ms); the file selector's thumbnail of a 4000 x 3000 JPEG (goal: under 150 ms),
// as a table picture and as a card back. An opening as the menu command makes it (filled, the
// snapshot taken, shown and set up) with 20 card designs on disk (goal: under 300 ms); an Apply
// with nothing changed (goal: under 20 ms) and one changing every colour (goal: under 100 ms), on
// the table's off-screen boxes. The openings run with about 300 font families in the font list:
// the installed ones and renamed copies of a small installed face added to the program's font
// database (bench_fonts.h). The Colors panel's Preview with every target changed (goal: under
// 100 ms) and another deck design chosen on the Cards panel, the back design linked to it, the
// lists refilled and the back's preview redrawn (goal: under 20 ms).
// The QuickSet's "All On" and "All Off", each from the other's
// state so that every box's handler and its rules run (goal: under 50 ms each); a click on
// another sound effect, its file shown (goal: under 1 ms).
#include "core/neighbours.h"
#include "core/selector.h"
#include "core/state.h"
#include "display/cards/card_state.h"
#include "display/neighbours.h"
#include "display/table/card_sizes.h"
#include "display/table/table_link.h"
#include "model/state.h"
#include "platform/events.h"
#include "platform/folders.h"
#include "platform/forms.h"
#include "platform/picturebox.h"
#include "prefs/state.h"
#include "ui/config.h"
#include "support/main_window_double.h"
#include "ui/config_link.h"
#include "ui/menu_bar.h"
#include "ui/options.h"
#include "ui/options_lists.h"
#include "ui/options_pictures.h"
#include "ui/options_state.h"

#include "bench_fonts.h"
#include "bench_host.h"
#include "bench_table.h"

#include <QDir>
#include <QFontDatabase>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace rvz;

// The main window's card-sized picture box, which pictures are fitted into.
class FloatCardWindow final : public MainWindowNeighbour {
public:
    FloatCardWindow() : card_(std::make_unique<PictureBox>(form_)) { card_->Move(0, 0, 71, 96); }
    PictureBox* PicFloatCard() override { return card_.get(); }

private:
    Form form_;
    std::unique_ptr<PictureBox> card_;
};

// The font families the openings see, about as many as a desktop with many fonts has.
constexpr int kFontFamilies = 300;

QString& BenchRoot() {
    static QString root;
    return root;
}

// The window made, filled with its snapshot, Apply disabled, shown and set up by its first
// activation, as the menu command opens it; closed again untimed.
void OpenAndClose(benchmark::State& state) {
    int fonts = 0;
    for (auto _ : state) {
        Config& config = FormInstance<Config>();
        SetConfigSelector();
        config.cmdApply.SetEnabled(false);
        Options().ConfigActivated = false;
        config.Show();
        benchmark::DoNotOptimize(Options().ConfigActivated);
        state.PauseTiming();
        fonts = config.cboFont.ListCount();
        config.Unload(CloseReason::Program);
        DoEvents();
        state.ResumeTiming();
    }
    if (fonts < kFontFamilies - 10) state.SkipWithError("the font list is short of the families");
    state.counters["fonts"] = fonts;
}

void BM_ConfigFirstOpening(benchmark::State& state) { OpenAndClose(state); }
BENCHMARK(BM_ConfigFirstOpening)->Unit(benchmark::kMillisecond);

void BM_CheckEnabledEveryBox(benchmark::State& state) {
    Config& config = FormInstance<Config>();
    SetConfigSelector();
    for (auto _ : state)
        for (int box = kFirstBox; box <= kLastBox; ++box) CheckEnabled(box);
    config.Unload(CloseReason::Program);
    DoEvents();
}
BENCHMARK(BM_CheckEnabledEveryBox)->Unit(benchmark::kMicrosecond);

// Twenty of the player's own designs, each in the four sizes.
void WriteDesigns() {
    const QString folder = folders::Join(Core().ScoreboardFolder, QStringLiteral("CustomCards/Layouts"));
    QDir().mkpath(folder);
    for (int design = 1; design <= 20; ++design)
        for (int size = 1; size <= 4; ++size) {
            QFile file(folders::Join(folder, QStringLiteral("Design%1%2.txt").arg(design, 2, 10, QLatin1Char('0')).arg(size)));
            if (file.open(QIODevice::WriteOnly)) file.write("BackName1=Sky\n");
        }
}

void BM_SetCardSizeControl(benchmark::State& state) {
    WriteDesigns();
    Config& config = FormInstance<Config>();
    Prefs().CardSizeAvailable.Fill(true);
    Prefs().CardSizeCurrent[3] = true;
    for (auto _ : state) {
        CheckPlusCards(QStringLiteral("Design07 *"));
        SetCardSizeControl(4);
        benchmark::DoNotOptimize(config.cboCardSize.ListIndex());
    }
    if (config.cboCardSize.ListCount() != 4) state.SkipWithError("the design's sizes were not found");
    config.Unload(CloseReason::Program);
    DoEvents();
}
BENCHMARK(BM_SetCardSizeControl)->Unit(benchmark::kMicrosecond);

void BM_ShowStandardBack(benchmark::State& state) {
    Config& config = FormInstance<Config>();
    const TableLayoutLink& table = TheTableLayoutLink();
    CardDisplayState& cards = CardDisplay();
    cards.CardImages = gdi::Surface(13 * table.cardSize, 5 * table.cardHeight, RGB(0, 0, 160));
    cards.AltCardBacksApplied = true;
    int back = 0;
    for (auto _ : state) ShowStandardBack(back++ % 6 + 1);
    config.Unload(CloseReason::Program);
    DoEvents();
}
BENCHMARK(BM_ShowStandardBack)->Unit(benchmark::kMicrosecond);

// A photograph-sized JPEG with detail in it, so that its decoding is not trivial.
QString LargeJpeg() {
    const QString path = folders::Join(BenchRoot(), QStringLiteral("large.jpg"));
    if (QFile::exists(path)) return path;
    QImage image(4000, 3000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 4000, 3000);
    gradient.setColorAt(0, Qt::darkGreen);
    gradient.setColorAt(1, Qt::yellow);
    painter.fillRect(image.rect(), gradient);
    for (int i = 0; i < 400; ++i) painter.fillRect((i * 97) % 4000, (i * 61) % 3000, 120, 80, QColor::fromHsv((i * 37) % 360, 200, 220));
    painter.end();
    image.save(path, "JPG", 90);
    return path;
}

void SelectorPic(benchmark::State& state, const QString& kind) {
    FloatCardWindow window;
    Neighbours().mainWindow = &window;
    Selector& selector = FormInstance<Selector>();
    selector.SetCaption(kind + QStringLiteral(" File Selector"));
    selector.txtSearchSpec.SetText(QStringLiteral("*.jpg;*.wmf;*.bmp"));
    selector.Label2.SetCaption(LargeJpeg());
    for (auto _ : state) {
        GetSelectorPic();
        benchmark::DoNotOptimize(selector.Picture1.Width());
    }
    if (!selector.Label3.Caption().isEmpty() && !selector.Label3.Caption().contains(QStringLiteral("Adjust")))
        state.SkipWithError("the picture was not drawn");
    selector.Unload(CloseReason::Program);
    DoEvents();
    ResetNeighbours();
}

void BM_ConfigOpening(benchmark::State& state) {
    WriteDesigns();
    OpenAndClose(state);
}
BENCHMARK(BM_ConfigOpening)->Unit(benchmark::kMillisecond);

// An Apply on an open window, every colour edited first when asked (back and text moved by one,
// alternately, so that each Apply has them all changed).
void Apply(benchmark::State& state, bool everyColour) {
    const auto table = bench::UnwatchedTable();
    // The main window with its menus, which an Apply brings up to date and repaints.
    Form window;
    MainMenus menus{window};
    RegisterMenus(&menus);
    testing::MainWindowDouble main;
    main.mainForm = &window;
    MainWindowNeighbour* const kept = Neighbours().mainWindow;
    Neighbours().mainWindow = &main;
    Prefs().AutoSave = false;
    Config& config = FormInstance<Config>();
    SetConfigSelector();
    Options().ConfigActivated = false;
    config.Show();
    int step = 0;
    for (auto _ : state) {
        if (everyColour) {
            ++step;
            for (int i = 0; i <= 10; ++i) Options().EditColors[i] = {step % 2 ? 0x102030 + i : 0x203040 + i, step % 2 ? 0x405060 : 0x506070};
        }
        config.cmdApply_Click();
        benchmark::DoNotOptimize(Prefs().MainTableColor);
    }
    if (everyColour && Prefs().MainTableColor != Options().EditColors[0].Back) state.SkipWithError("the colours were not applied");
    config.Unload(CloseReason::Program);
    DoEvents();
    Neighbours().mainWindow = kept;
    RegisterMenus(nullptr);
}

// Preview on an open Colors panel, every target's colours other than the table shows (back and
// text moved by one, alternately).
void BM_PreviewEveryTarget(benchmark::State& state) {
    const auto table = bench::UnwatchedTable();
    Form window;
    testing::MainWindowDouble main;
    main.mainForm = &window;
    MainWindowNeighbour* const kept = Neighbours().mainWindow;
    Neighbours().mainWindow = &main;
    Config& config = FormInstance<Config>();
    SetConfigSelector();
    Options().ConfigActivated = false;
    config.Show();
    config.ShowPage(kColorsPage);
    int step = 0;
    for (auto _ : state) {
        ++step;
        for (int i = 0; i <= 10; ++i) Options().EditColors[i] = {step % 2 ? 0x102030 + i : 0x203040 + i, step % 2 ? 0x405060 : 0x506070};
        config.Preview_Click();
        benchmark::DoNotOptimize(Prefs().MeldColor);
    }
    if (Prefs().MeldColor != Options().EditColors[6].Back) state.SkipWithError("the colours were not previewed");
    // The next opening starts on the Screen panel, which does not test colours on the status bar.
    config.ShowPage(kScreenPage);
    config.Unload(CloseReason::Program);
    DoEvents();
    Neighbours().mainWindow = kept;
}
BENCHMARK(BM_PreviewEveryTarget)->Unit(benchmark::kMillisecond);

// Two of the player's own designs in every size, with six back names and back pictures.
void WriteBackDesigns() {
    const QString custom = folders::Join(Core().ScoreboardFolder, QStringLiteral("CustomCards"));
    const QString layouts = folders::Join(custom, QStringLiteral("Layouts"));
    const QString images = folders::Join(custom, QStringLiteral("Images"));
    QDir().mkpath(layouts);
    QDir().mkpath(images);
    const TableLayoutLink& table = TheTableLayoutLink();
    for (const char* design : {"Ashwood", "Birchley"}) {
        for (int size = 1; size <= 4; ++size) {
            QFile file(folders::Join(layouts, QStringLiteral("%1%2.txt").arg(QLatin1String(design)).arg(size)));
            if (file.open(QIODevice::WriteOnly))
                file.write("BackName1=Sky\nBackName2=Sea\nBackName3=Sand\nBackName4=Moss\nBackName5=Rust\nBackName6=Ash\n");
            QImage backs(4 * table.cardWidth, 6 * table.cardHeight, QImage::Format_RGB32);
            backs.fill(QColor(20, 40 * size, 90));
            backs.save(folders::Join(images, QStringLiteral("%1%2.bmp").arg(QLatin1String(design)).arg(size)));
        }
    }
}

void BM_ChooseDeckDesign(benchmark::State& state) {
    WriteBackDesigns();
    // The display fills the window's design lists through the window's link, as in the program.
    PrefsDialogNeighbour* const keptDialog = DisplayNeighbours().prefsDialog;
    DisplayNeighbours().prefsDialog = &ThePrefsWindowLink();
    CardDisplayState& cards = CardDisplay();
    cards.CardDesignsListed = false;
    cards.CardLayout.CardSizeClass = 2;
    Prefs().CardDeckDesign = QStringLiteral("Ashwood *");
    Prefs().CardBackDesign = QStringLiteral("Ashwood *");
    Prefs().AutoCardBack = true;
    Options().PreferencesPage = 2;
    Options().PreferencesNode = Options().PanelTreeMap[2];
    Config& config = FormInstance<Config>();
    SetConfigSelector();
    Options().ConfigActivated = false;
    config.Show();
    const int ashwood = config.cboCardDesign.ListIndex();
    const int birchley = ashwood + 1;
    if (ashwood < 0 || birchley >= config.cboCardDesign.ListCount()) {
        state.SkipWithError("the designs were not listed");
        config.Unload(CloseReason::Program);
        DisplayNeighbours().prefsDialog = keptDialog;
        return;
    }
    int step = 0;
    for (auto _ : state) {
        ++step;
        config.cboCardDesign.SetListIndex(step % 2 ? birchley : ashwood);
        benchmark::DoNotOptimize(config.CardBack[0].Point(35, 48));
    }
    if (config.cboCardBack.ListIndex() != config.cboCardDesign.ListIndex() || config.Combo1.ListCount() != 6)
        state.SkipWithError("the back design did not follow");
    config.Unload(CloseReason::Program);
    DoEvents();
    DisplayNeighbours().prefsDialog = keptDialog;
}
BENCHMARK(BM_ChooseDeckDesign)->Unit(benchmark::kMillisecond);

void BM_ApplyNothingChanged(benchmark::State& state) { Apply(state, false); }
BENCHMARK(BM_ApplyNothingChanged)->Unit(benchmark::kMillisecond);

void BM_ApplyEveryColour(benchmark::State& state) { Apply(state, true); }
BENCHMARK(BM_ApplyEveryColour)->Unit(benchmark::kMillisecond);

void BM_GetSelectorPicTablePicture(benchmark::State& state) { SelectorPic(state, QStringLiteral("Main Effect")); }
BENCHMARK(BM_GetSelectorPicTablePicture)->Unit(benchmark::kMillisecond);

void BM_GetSelectorPicCardBack(benchmark::State& state) { SelectorPic(state, QStringLiteral("Custom Card Back")); }
BENCHMARK(BM_GetSelectorPicCardBack)->Unit(benchmark::kMillisecond);

// The window open on the QuickSet panel with a music file shown, so that music may go on.
Config& OpenOnQuickSet() {
    Config& config = FormInstance<Config>();
    SetConfigSelector();
    Options().ConfigActivated = false;
    config.Show();
    config.txtMusicFileName.SetText(folders::Join(BenchRoot(), QStringLiteral("tune.mid")));
    config.cmdApply.SetEnabled(false);
    return config;
}

// One preset of "All Of The Above", timed, each from the state the other leaves.
void QuickSetAll(benchmark::State& state, int index) {
    Config& config = OpenOnQuickSet();
    for (auto _ : state) {
        state.PauseTiming();
        config.allpreset_Click(1 - index);
        state.ResumeTiming();
        config.allpreset_Click(index);
    }
    if (config.optnum[20].Value() != (index == 0 ? 0 : 1)) state.SkipWithError("the preset did not switch animation");
    config.Unload(CloseReason::Program);
    DoEvents();
}

void BM_QuickSetAllOn(benchmark::State& state) { QuickSetAll(state, 0); }
BENCHMARK(BM_QuickSetAllOn)->Unit(benchmark::kMillisecond);

void BM_QuickSetAllOff(benchmark::State& state) { QuickSetAll(state, 1); }
BENCHMARK(BM_QuickSetAllOff)->Unit(benchmark::kMillisecond);

void BM_ChooseSoundEffect(benchmark::State& state) {
    Config& config = OpenOnQuickSet();
    for (int slot = 0; slot <= 10; ++slot) Options().DialogSoundFiles[slot] = slot % 3 == 0 ? QString() : QStringLiteral("/s/%1.wav").arg(slot);
    int button = 0;
    for (auto _ : state) {
        button = (button + 1) % 11;
        config.optSound[button].SetValue(true);
        benchmark::DoNotOptimize(config.txtSoundFileName.Text());
    }
    if (config.cmdApply.Enabled()) state.SkipWithError("choosing an effect enabled Apply");
    config.Unload(CloseReason::Program);
    DoEvents();
}
BENCHMARK(BM_ChooseSoundEffect)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    rvz::bench::BenchHost host(argc, argv);
    BenchRoot() = host.Root();
    ResetCore();
    Core().ScoreboardFolder = folders::Join(host.Root(), QStringLiteral("scores"));
    ResetPrefs();
    ResetGame();
    ResetOptions();
    SetTreeEquivs();
    Game().NoCardPlayedYet = true;
    const auto installed = static_cast<int>(QFontDatabase::families().size());
    if (installed < kFontFamilies) rvz::bench::AddFontFamilies(kFontFamilies - installed);
    return rvz::bench::RunBenchmarks(argc, argv);
}
