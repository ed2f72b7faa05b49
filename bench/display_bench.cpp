// The card images at the extra-large size (class 4) of the program's design "Standard": building
// the whole card bitmap, drawing one card, redrawing the aces and court cards for another index
// notation, loading the design when every load rebuilds (another design's backs), the card
// blitter plain and tinted with rounded corners; the player's hand drawn into an off-screen
// PlayerArea whole (whole cards with rounded corners and the meld tint, or strips) and around one
// slot; the player's card moves without animation: a card moved within the hand and a meld of four
// cards laid (the game's check and registration with them), each with its redraw. The cards on
// the table: the trick area's piles of 24 tricks and their review spread, the whole pack of 64
// spread over the mat for "Doctor Player &Hand", the stock's back. The table's
// surfaces: the window's picture tiled over a whole usable screen at its first application, the
// status bar's extra-large button set recoloured to the bar's background, and the same call when
// the colours already agree. The table's geometry: the whole layout of a 1280 x 962 window with the
// extra-large cards and both background pictures on, the place computation alone, and the layout's
// share of a change of card size from 72 to 112. The status bar: the meld field in the stock phase
// with a full hand of the 64-card pack (a whole meld search), a caption of 200 characters shortened
// into 100 pixels; the whole bar redrawn with and without the meld field. The player's hand area
// cleared to the window's picture. The whole table repainted at the extra-large size with full
// hands, a meld on the table and a trick half played.
#include "core/neighbours.h"
#include "core/state.h"
#include "display/cards/blitter.h"
#include "display/cards/card_bitmap.h"
#include "display/cards/card_state.h"
#include "display/cards/doctor_hand.h"
#include "display/cards/draw_card.h"
#include "display/cards/hand_drawing.h"
#include "display/cards/hand_layout.h"
#include "display/cards/layout_file.h"
#include "display/cards/load_cards.h"
#include "display/cards/player_moves.h"
#include "display/cards/stock_display.h"
#include "display/cards/trick_display.h"
#include "display/table/backgrounds.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/master_font.h"
#include "display/table/status_bar_draw.h"
#include "display/table/status_bar_geometry.h"
#include "display/table/status_bar_labels.h"
#include "display/table/table_geometry.h"
#include "display/table/table_redraw.h"
#include "display/table/table_link.h"
#include "game/display_link.h"
#include "model/auto_state.h"
#include "model/cards.h"
#include "model/deck.h"
#include "model/hand_geometry.h"
#include "model/score_records.h"
#include "model/state.h"
#include "platform/folders.h"
#include "platform/forms.h"
#include "platform/screen.h"
#include "prefs/state.h"
#include "support/offscreen_table.h"
#include "support/main_window_double.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "bench_host.h"
#include "bench_table.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace rvz;

void BuildStandard() {
    CardDisplay().CurrentLayoutFile = LayoutFilePath(QStringLiteral("Standard"), 4);
    CreateCards();
}

// The card images at 112 as the design loading leaves them.
void LoadAt112() {
    TheTableLayoutLink().SetCardDimensions(112, 111, 149);
    TheTableLayoutLink().cardImagesBuilt = true;
    int size = 112;
    LoadCards(size);
}

// As at the program's start: the design's picture is read from its file (not from the pictures
// kept from the build before).
void BM_CreateCards(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        gdi::ForgetPictures();
        state.ResumeTiming();
        BuildStandard();
    }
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

// The player's slots from 1 (0 an empty slot), the first meld group starting at `meldStart`
// (0 none), drawn at 112 into a PlayerArea of 1260 pixels, fitted and centred.
void LayOutHand(const std::vector<int>& slots, int meldStart) {
    GameState& g = Game();
    g.PlayerCardCount = 0;
    g.PlayerMeldedCount = 0;
    for (const int card : slots) {
        g.PlayerCards[++g.PlayerCardCount] = card == 0 ? kEmptySlot : card;
        if (card == 0) ++g.PlayerMeldedCount;
    }
    g.PlayerHandCount = g.PlayerCardCount - g.PlayerMeldedCount;
    g.PlayerMeldStart.Fill(kNoGroup);
    if (meldStart != 0) g.PlayerMeldStart[1] = meldStart;
    PlayerArea().Move(0, 0, 1260, 160);
    SetSlices();
    AdjustPlayerDisplay(1, true);
}

// n different cards from the card number `first` on.
std::vector<int> Run(int first, int n) {
    std::vector<int> cards;
    for (int i = 0; i < n; ++i) cards.push_back(10 * (first + i));
    return cards;
}

void Append(std::vector<int>& slots, const std::vector<int>& more) { slots.insert(slots.end(), more.begin(), more.end()); }

// Arguments: the slots (16 or 40) and whether they are whole cards with rounded corners and the
// meld tint (1) or plain strips (0). 16 slots: 16 cards, the last four melded behind a gap, or
// 16 hand cards as strips; 40 slots: 16 hand cards and four groups.
void BM_ShowPlayer(benchmark::State& state) {
    LoadAt112();
    const bool whole = state.range(1) != 0;
    Prefs().TrueCorners = whole;
    HandGeometry().MeldsColored = whole;
    std::vector<int> slots;
    int meldStart = 0;
    if (state.range(0) == 16 && whole) {
        slots = Run(1, 12);
        Append(slots, {0, 0, 0, 0, 0});
        meldStart = static_cast<int>(slots.size()) + 1;
        Append(slots, Run(20, 4));
    } else {
        slots = Run(1, 16);
    }
    if (state.range(0) == 40) {
        Append(slots, {0, 0, 0, 0, 0});
        meldStart = static_cast<int>(slots.size()) + 1;
        for (int group = 0; group < 4; ++group) {
            if (group > 0) Append(slots, {0, 0});
            Append(slots, Run(30 + 5 * group, group == 3 ? 4 : 3));
        }
    }
    LayOutHand(slots, meldStart);
    for (auto _ : state) ShowPlayer(true, 1);
    state.counters["slots"] = static_cast<double>(Game().PlayerCardCount);
    Prefs().TrueCorners = false;
    HandGeometry().MeldsColored = false;
}
BENCHMARK(BM_ShowPlayer)->ArgNames({"slots", "whole"})->Args({16, 1})->Args({40, 1})->Args({16, 0})->Unit(benchmark::kMillisecond);

// One slot of a hand of 16 strips drawn again (a card selected).
void BM_UpdatePlayer(benchmark::State& state) {
    LoadAt112();
    Prefs().TrueCorners = false;
    LayOutHand(Run(1, 16), 0);
    Game().PlayerHilites[5] = true;
    for (auto _ : state) UpdatePlayer(5, false);
    Game().PlayerHilites[5] = false;
}
BENCHMARK(BM_UpdatePlayer)->Unit(benchmark::kMicrosecond);

// A stock-phase turn of the player with 16 cards in the hand, free to meld, without animation.
void PlayersTurnOf16(const std::vector<int>& hand) {
    LoadAt112();
    Prefs().TrueCorners = true;
    Prefs().NoAnimation = true;
    ResetGame();
    ResetScores();
    GameState& g = Game();
    g.DeckSize = 48;
    g.StockPointer = 30;
    g.TrumpSuit = kHearts;
    g.PlayPhase = 1;
    g.PlayStatus = 2;
    g.PlayerMayMeld = -1;
    g.PlayerHilites.Fill(false);
    g.HiliteCount = 0;
    LayOutHand(hand, 0);
}

// The card of slot 2 moved behind slot 10 and back, one move per iteration, with the undo step
// and the redraw of the hand.
void BM_ReorderHand(benchmark::State& state) {
    PlayersTurnOf16(Run(17, 16));
    bool there = false;
    for (auto _ : state) {
        AutoState().UndoDepth = 0;
        ShiftPlayerCards(there ? 10 : 2, there ? 1 : 10);
        there = !there;
    }
}
BENCHMARK(BM_ReorderHand)->Unit(benchmark::kMillisecond);

// The four kings of a hand of 16 laid as a meld: the check, the score, the cards into their group,
// the hand laid out and drawn again. The hand is put back between iterations.
void BM_LayFourCardMeld(benchmark::State& state) {
    std::vector<int> hand;
    for (const int value : {kNine, kTen, kAce, kKing}) {
        for (int suit = 1; suit <= 4; ++suit) hand.push_back(CardCodeOf(suit, value, 1));
    }
    PlayersTurnOf16(hand);
    const GameState dealt = Game();
    const ScoreState scores = Scores();
    for (auto _ : state) {
        state.PauseTiming();
        Game() = dealt;
        Scores() = scores;
        AutoState().UndoDepth = 0;
        for (int slot = 13; slot <= 16; ++slot) Game().PlayerHilites[slot] = true;
        Game().HiliteCount = 4;
        state.ResumeTiming();
        if (!ShiftPlayerCards(-1, kLayMeld)) {
            state.SkipWithError("the four kings were refused");
            break;
        }
    }
    state.counters["groups"] = Game().PlayerMeldStart[1] != kNoGroup ? 1 : 0;
}
BENCHMARK(BM_LayFourCardMeld)->Unit(benchmark::kMillisecond);

// 24 tricks won in the phase, alternately by each side, their 48 cards played, in a trick area
// of the size the table gives it at 112 (two cards and 2 pixels high).
void WinTwentyFourTricks() {
    GameState& g = Game();
    g.OpponentTricks = 12;
    g.PlayerTricks = 12;
    g.PlayedCount = 48;
    for (int t = 1; t <= 24; ++t) g.TrickWinners[t] = t % 2 == 0 ? kPlayerSide : kOpponentSide;
    for (int i = 1; i <= 48; ++i) g.PlayedCards[i] = 10 * i;
    DiscardArea().Move(0, 0, 640, 300);
    DiscardArea().SetVisible(true);
    // The piles' heights as the table lays them out for the card of 112 (149 pixels high).
    TableLayout().TrickOffsetLarge = 124;
    TableLayout().TrickOffsetSmall = 25;
}

// Arguments: 4 the face-down piles, 1 the review spread.
void BM_ShowTricks(benchmark::State& state) {
    LoadAt112();
    WinTwentyFourTricks();
    const int mode = static_cast<int>(state.range(0));
    for (auto _ : state) ShowTricks(mode);
    state.counters["tricks"] = 24;
}
BENCHMARK(BM_ShowTricks)->ArgName("mode")->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond);

// The 64 cards spread over a mat of 1000 x 700, the player's 16 cards tinted.
void BM_DoctorHandSpread(benchmark::State& state) {
    LoadAt112();
    GameState& g = Game();
    g.DeckSize = 64;
    for (int i = 1; i <= 64; ++i) g.Deck[i] = 10 * i;
    LayOutHand(Run(1, 16), 0);
    TableMat().Move(0, 0, 1000, 700);
    ShowCardsOnTable(true, 1);
    for (auto _ : state) ShowCardsOnTable(true, 4);
    ShowCardsOnTable(false, 0);
    state.counters["cards"] = 64;
}
BENCHMARK(BM_DoctorHandSpread)->Unit(benchmark::kMillisecond);

// The stock's back with its white pixel, in the stock phase of a round.
void BM_ShowDeckBack(benchmark::State& state) {
    LoadAt112();
    GameState& g = Game();
    g.DeckSize = 64;
    g.StockPointer = 30;
    g.PlayPhase = 1;
    g.NoRoundInPlay = false;
    TableMat().SetVisible(true);
    for (auto _ : state) ShowDeckBack(kSrcCopy);
    g.NoRoundInPlay = true;
}
BENCHMARK(BM_ShowDeckBack)->Unit(benchmark::kMicrosecond);

// The first application of the window's picture: a 128 x 128 tile over a 2560 x 1440 usable
// screen, a picture never tiled before each time (laid along its band, then copied row of tiles by
// row of tiles).
void BM_TileUsableScreen(benchmark::State& state) {
    gdi::Surface window(2560, 1440);
    gdi::Surface tile(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) tile.SetPixel(x, y, RGB(x, y, 7));
    for (auto _ : state) {
        state.PauseTiming();
        gdi::Surface picture = tile;
        picture.SetPixel(0, 0, RGB(0, 0, 7));  // a picture of its own, as a newly loaded one
        state.ResumeTiming();
        TileBackground(window, 0, 0, 2560, 1440, picture, 0, 0);
    }
    state.counters["rows of tiles"] = 12;
}
BENCHMARK(BM_TileUsableScreen)->Unit(benchmark::kMillisecond);

// The extra-large button set recoloured to the bar's background (the bar's colour changes every
// iteration), or left alone when the colours agree (agree = 1).
void BM_ColorButtons(benchmark::State& state) {
    const bool agree = state.range(0) != 0;
    LoadButtons();
    Prefs().CardSizeCurrent.Fill(false);
    Prefs().CardSizeCurrent[4] = true;
    PictureBox& bar = StatusBar();
    bar.Move(-1, 0, 1274, 33);
    const Color colours[] = {RGB(10, 20, 30), RGB(200, 180, 160)};
    int next = 0;
    bar.SetBackColor(colours[next]);
    bar.Cls();
    ColorButtons();
    for (auto _ : state) {
        if (!agree) {
            state.PauseTiming();
            next = 1 - next;
            bar.SetBackColor(colours[next]);
            bar.Cls();
            state.ResumeTiming();
        }
        ColorButtons();
    }
    Prefs().CardSizeCurrent.Fill(false);
}
BENCHMARK(BM_ColorButtons)->ArgName("agree")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A main window of 1280 x 962 with the extra-large cards, both background pictures on and the
// status bar's four fields; put back as it was afterwards.
class LargeTable {
public:
    LargeTable() {
        window.Move(0, 0, 1280 * TwipsPerPixelX(), 962 * TwipsPerPixelY());
        seam.mainForm = &window;
        previous = Neighbours().mainWindow;
        Neighbours().mainWindow = &seam;
        TheTableLayoutLink().SetCardDimensions(112, 111, 149);
        Prefs().TableEffect = Prefs().MatEffect = true;
        TableLayout().StatusFieldCount = 4;
        testing::OffScreenTable::PaintBackgrounds();
    }
    ~LargeTable() {
        Neighbours().mainWindow = previous;
        TheTableLayoutLink().SetCardDimensions(72, 71, 96);
        Prefs().TableEffect = Prefs().MatEffect = false;
        TableLayout().StatusFieldCount = 0;
    }
    LargeTable(const LargeTable&) = delete;
    LargeTable& operator=(const LargeTable&) = delete;

private:
    Form window;
    testing::MainWindowDouble seam;
    MainWindowNeighbour* previous = nullptr;
};

void BM_AdjustTableLayout(benchmark::State& state) {
    const LargeTable table;
    for (auto _ : state) AdjustTableLayout();
}
BENCHMARK(BM_AdjustTableLayout)->Unit(benchmark::kMillisecond);

void BM_TablePlaces(benchmark::State& state) {
    const LargeTable table;
    const TableLayoutInputs in = CurrentTableLayoutInputs();
    for (auto _ : state) benchmark::DoNotOptimize(TablePlacesFor(in));
}
BENCHMARK(BM_TablePlaces)->Unit(benchmark::kMicrosecond);

// The layout's share of a change from the standard to the extra-large cards (the card bitmap is
// not built); the way back is not timed.
void BM_CardSizeChangeLayout(benchmark::State& state) {
    const LargeTable table;
    for (auto _ : state) {
        TheTableLayoutLink().cardSize = 112;
        CheckCardBounds(3, 1);
        state.PauseTiming();
        TheTableLayoutLink().cardSize = 72;
        CheckCardBounds(1, 3);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CardSizeChangeLayout)->Unit(benchmark::kMillisecond);

// The status bar of a 1280 x 962 window with its four counter fields.
void StatusBarOf1280() {
    PictureBox& bar = StatusBar();
    bar.Move(-1, 936, 1274, 26);
    bar.SetBackColor(RGB(192, 192, 192));
    TableLayoutState& s = TableLayout();
    s.ChatButtonIndex = 6;
    s.StatusButtonCount = 5;
    s.StatusFieldCount = 4;
    Prefs().DisplayMeldablePoints = true;
    Prefs().DealIndicator = true;
    Prefs().DialogBackColor = static_cast<int>(RGB(236, 233, 216));
    SetButtonPositions();
}

// A stock-phase turn of the player with the 16 cards of a dealt 64-card pack, free to meld.
void FullHandOf64(int seed) {
    ResetGame();
    PrefsState& p = Prefs();
    p.GameType = 0;
    p.Stock64 = true;
    p.Deal16 = true;
    BuildPack(seed);
    GameState& g = Game();
    g.TrumpSuit = SuitOf(g.Deck[g.DeckSize]);
    for (int i = 1; i <= 16; ++i) {
        g.OpponentCards[i] = g.Deck[i];
        g.PlayerCards[i] = g.Deck[16 + i];
    }
    g.OpponentCardCount = g.PlayerCardCount = g.OpponentHandCount = g.PlayerHandCount = 16;
    g.StockPointer = 33;
    g.PlayPhase = 1;
    g.PlayStatus = 2;
    g.PlayerMayMeld = -1;
    g.WhoseTurn = kPlayerSide;
    g.RoundNumber = 1;
    g.NoRoundInPlay = false;
}

// The meld field: a whole meld search at the top skill for the player's hand, then the label.
void BM_MeldField(benchmark::State& state) {
    StatusBarOf1280();
    FullHandOf64(7);
    for (auto _ : state) DrawButtonDown(kMeldCounter);
    state.counters["cards"] = Game().PlayerHandCount;
}
BENCHMARK(BM_MeldField)->Unit(benchmark::kMicrosecond);

// A caption of 200 characters shortened at its end into a field of 100 pixels; the text is the
// one that cutting one character at a time gives.
void BM_ShortenCaption(benchmark::State& state) {
    StatusBarOf1280();
    const PictureBox& bar = StatusBar();
    QString text;
    while (text.size() < 200) text += QStringLiteral("The opponent melds a royal marriage. ");
    text.truncate(200);
    QString expected = text;
    while (!expected.isEmpty() && bar.TextWidth(expected + QStringLiteral("...")) >= 100) expected.chop(1);
    expected += QStringLiteral("...");
    if (FitCaption(bar, text, 100, false).text != expected) state.SkipWithError("not the one-at-a-time text");
    for (auto _ : state) benchmark::DoNotOptimize(FitCaption(bar, text, 100, false));
    state.counters["kept"] = static_cast<double>(expected.size() - 3);
}
BENCHMARK(BM_ShortenCaption)->Unit(benchmark::kMicrosecond);

// The whole status bar of a 1280 x 962 window redrawn after a clear: six buttons, the stock phase
// with a full hand; with the meld field (four fields, its meld search) or without it (three).
void BM_RedrawStatusBar(benchmark::State& state) {
    const bool meldField = state.range(0) != 0;
    StatusBarOf1280();
    Prefs().DisplayMeldablePoints = meldField;
    SetButtonPositions();
    TableLayout().StatusButtonCount = 6;
    FullHandOf64(7);
    for (auto _ : state) RedrawStatusBar(true);
    state.counters["fields"] = TableLayout().StatusFieldCount;
}
BENCHMARK(BM_RedrawStatusBar)->ArgName("meld")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The player's hand area at the extra-large size (1260 x 160) cleared to the window's picture
// (the program's 128 x 128 mahogany), the hand having been drawn there before each clear.
void BM_ClearPlayer(benchmark::State& state) {
    const LargeTable table;
    LoadAt112();
    Prefs().TrueCorners = true;
    LayOutHand(Run(1, 16), 0);
    TableLayout().picBackground = gdi::LoadPicture(folders::ProgramFolder() + QStringLiteral("/Effects/Mahogany.png"));
    for (auto _ : state) {
        state.PauseTiming();
        ShowPlayer(true, 1);
        state.ResumeTiming();
        ClearPlayer(false);
    }
    state.counters["pixels"] = PlayerArea().ScaleWidth() * PlayerArea().ScaleHeight();
    Prefs().TrueCorners = false;
}
BENCHMARK(BM_ClearPlayer)->Unit(benchmark::kMicrosecond);

// The whole table repainted at the extra-large size in a 1280 x 962 window with both background
// pictures: full hands (the player's last four cards melded on the table behind a gap), a trick
// half played (the opponent's lead on the mat), the stock phase.
void BM_RedrawDisplay(benchmark::State& state) {
    const LargeTable table;
    LoadAt112();
    AdjustTableLayout();
    StatusBarOf1280();
    FullHandOf64(7);
    GameState& g = Game();
    g.PlayerMeldStart.Fill(kNoGroup);
    g.PlayerMeldStart[1] = 13;
    g.PlayerMeldedCount = 4;
    g.PlayerHandCount = 12;
    g.PlayedCount = 1;
    g.PlayedCards[1] = g.OpponentCards[16] + kPlayedByOpponent;
    for (auto _ : state) RedrawDisplay();
    state.counters["cards"] = g.PlayerCardCount + g.OpponentCardCount;
}
BENCHMARK(BM_RedrawDisplay)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    rvz::bench::BenchHost host(argc, argv);
    ResetCore();
    ResetPrefs();
    Core().ScoreboardFolder = host.Root() + QStringLiteral("/scores");
    const QString own = Core().ScoreboardFolder + QStringLiteral("/CustomCards/");
    if (!QDir().mkpath(own + QStringLiteral("Images")) || !QDir().mkpath(own + QStringLiteral("Layouts")) ||
        !QFile::copy(folders::ProgramFolder() + QStringLiteral("/cards/images/Standard4.bmp"), own + QStringLiteral("Images/Mine4.bmp"))) {
        std::fprintf(stderr, "cannot find the design Standard in %s\n", qPrintable(folders::ProgramFolder()));
        return 1;
    }
    TheTableLayoutLink().CheckPlusCards(QStringLiteral("Standard"));
    // The size is the preference store's to keep: nothing is written.
    TheTableLayoutLink().startupCardLoad = true;
    // The core's view of the main window, whose form is set below (the status bar's positions and
    // the table's geometry ask it for the window).
    Neighbours().mainWindow = &testing::TheMainWindowDouble();
    // The card areas off-screen, copies of the blitter not noted.
    const auto areas = rvz::bench::UnwatchedTable();
    // The card moves and the status bar reach the game's drop, the meld search and the undo
    // snapshots as in the program.
    UseDisplayNeighbours();
    // A main window of 1280 x 962 pixels, whose width centres the status bar's buttons.
    Form main;
    main.Move(0, 0, 1280 * TwipsPerPixelX(), 962 * TwipsPerPixelY());
    testing::TheMainWindowDouble().mainForm = &main;
    return rvz::bench::RunBenchmarks(argc, argv);
}
