// The float card and the hand slide at the extra-large card size (112) of the program's design
// "Standard", in the off-screen table of the tests' support (run under Xvfb with
// QT_QPA_PLATFORM=xcb the table is shown on that screen): a drawn turn-over step (the stretch, the
// move, the outline and the repaint; with a flight's last step the corners too), one step of the
// hand slide (the band of 16 cards and two meld groups composed staggered with rounded corners and
// shown with the float card moved and cut), the reading and painting of the corners, a flight at
// rate 2 on the real clock with the steps it drew, and the share of a core a one-second flight
// uses; a drag step over that hand by the mouse with the slide; the stepped animations' drawn
// steps and the return of a full table to the stock; a drag step from the stock over that hand and a
// move over the status bar with its hover.
#include "core/neighbours.h"
#include "core/state.h"
#include "display/animation/animation_state.h"
#include "display/animation/float_card.h"
#include "display/animation/flights_play.h"
#include "display/animation/flights_stock.h"
#include "display/animation/float_corners.h"
#include "display/animation/hand_slide.h"
#include "display/cards/card_state.h"
#include "display/cards/hand_layout.h"
#include "display/cards/layout_file.h"
#include "display/cards/load_cards.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/table_link.h"
#include "display/cards/table_cards.h"
#include "display/table/status_bar_tips.h"
#include "input/deck_mouse.h"
#include "input/hand_mouse.h"
#include "input/status_bar_mouse.h"
#include "model/cards.h"
#include "model/hand_geometry.h"
#include "model/state.h"
#include "platform/clock.h"
#include "prefs/state.h"
#include "support/offscreen_table.h"
#include "support/main_window_double.h"

#include <QApplication>
#include <QEvent>
#include <QTemporaryDir>

#include "bench_host.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>

namespace {

using namespace rvz;

// A clock that moves on by one step's time at each reading, so that every step of a flight is
// due at once and drawn: the flight then costs what its drawing costs.
class OnTimeClock final : public ClockSource {
public:
    std::int64_t Ticks() override { return now += 20; }
    QDateTime Now() override { return QDateTime::currentDateTime(); }
    std::int64_t now = 0;
};

// A clock that moves on by a millisecond at every second reading: each step of a stepped animation
// (due at i ms, read once before it is drawn and once after) is on time and drawn, and none waits.
class SteppedClock final : public ClockSource {
public:
    std::int64_t Ticks() override { return ++reads / 2; }
    QDateTime Now() override { return QDateTime::currentDateTime(); }
    std::int64_t reads = 0;
};

// Counts the moves of a widget (each drawn step of a flight moves the float card).
class MoveCounter final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Move) ++moves;
        return false;
    }
    int moves = 0;
};

double Seconds(clockid_t id) {
    timespec t{};
    clock_gettime(id, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void ShowCard() {
    PictureBox& fc = FloatCard();
    fc.Move(300, 200, 111, 149);
    ShowFloatCard(CardCodeOf(kHearts, kKing, 1));
}

// A turn-over in place at rate 2 on a clock that keeps every step on time; the time per step.
void BM_TurnOverStep(benchmark::State& state) {
    Prefs().TrueCorners = state.range(0) != 0;
    OnTimeClock clock;
    SetClockSource(&clock);
    for (auto _ : state) {
        ShowCard();
        SetFlipInfo(1, 1, CardCodeOf(kSpades, kAce, 1));
        const auto start = std::chrono::steady_clock::now();
        MoveFloatCard(kFlightTurn, true, 300, 200);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 10);
    }
    SetClockSource(nullptr);
    state.SetLabel(Prefs().TrueCorners ? "with corners" : "square");
}
BENCHMARK(BM_TurnOverStep)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Sixteen cards and two meld groups of three, staggered, with rounded corners, at the player's
// play.
void LaySlideHand() {
    Prefs().TrueCorners = true;
    GameState& g = Game();
    g.PlayStatus = kStatusPlayerPlays;
    g.PlayerCardCount = 0;
    for (int i = 1; i <= 16; ++i) g.PlayerCards[++g.PlayerCardCount] = CardCodeOf((i - 1) % 4 + 1, (i - 1) / 4 + 4, 1);
    for (int i = 0; i < 4; ++i) g.PlayerCards[++g.PlayerCardCount] = kEmptySlot;
    for (int group = 0; group < 2; ++group) {
        g.PlayerMeldStart[group + 1] = g.PlayerCardCount + 1;
        for (int i = 0; i < 3; ++i) g.PlayerCards[++g.PlayerCardCount] = CardCodeOf(group + 1, 3, 2);
        if (group == 0) g.PlayerCards[++g.PlayerCardCount] = kEmptySlot, g.PlayerCards[++g.PlayerCardCount] = kEmptySlot;
    }
    g.PlayerMeldStart[3] = kNoGroup;
    PlayerArea().SetWidth(1260);
    SetSlices();
    AdjustPlayerDisplay(1, true);
    CardDisplayGeometry& hand = HandGeometry();
    hand.HandStaggered = true;
    for (int suit = 0; suit < 4; ++suit) hand.PlayerSuitStagger[suit] = (3 - suit) * 8;
}

// On that hand the float card dragged to and fro over the band, each step composed and shown with
// the card moved and cut.
void BM_SlideStep(benchmark::State& state) {
    LaySlideHand();
    CardDisplayGeometry& hand = HandGeometry();
    ShowCard();
    SuperSlideInit(hand.PlayerHandLeft, kNoSlideImage, 4, false);
    const PictureBox& area = PlayerArea();
    bool right = false;
    for (auto _ : state) {
        const int x = area.Left() + hand.PlayerHandLeft + (right ? 9 : 3) * hand.PlayerCardStep;
        SuperSlidePrepare(0, x, area.Top() - 40);
        SuperSlideApply(4, true);
        right = !right;
    }
    if (!AnimState().SuperSlideActive || TheTableLayoutLink().cardWidth != 111) state.SkipWithError("no slide at 112");
    state.counters["cut_to"] = AnimState().SuperSlideFloatHeight;
    HideFloatCard();
}
BENCHMARK(BM_SlideStep)->Unit(benchmark::kMicrosecond);

// A drag step over the hand (the mouse's move on PlayerArea) with the hand slide: the float card
// moved, the colours under its corners read, the band of the 16 cards and two meld groups
// composed and shown, the boxes repainted at once; the card dragged to and fro.
void BM_DragStep(benchmark::State& state) {
    Prefs().TrueCorners = true;
    Prefs().NoSuperSlide = false;
    HideFloatCard();
    LaySlideHand();
    const CardDisplayGeometry& hand = HandGeometry();
    const int y = 40;
    const int x = hand.PlayerHandLeft + 5 * hand.PlayerCardStep + 5;
    PlayerMouseDown(1, 0, x, y);
    PlayerMouseMove(1, 0, x + 10, y);
    bool right = false;
    for (auto _ : state) {
        PlayerMouseMove(1, 0, x + (right ? 6 : -4) * hand.PlayerCardStep, y - 30);
        right = !right;
    }
    if (!AnimState().SuperSlideActive || !FloatCard().Visible()) state.SkipWithError("no slide under the drag");
    PlayerMouseUp(1, 0, x, y);
    HideFloatCard();
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMicrosecond);

// A drag step from the stock over that hand (the mouse's move on DeckBox) with the hand slide: the
// card taken up from the stock follows the pointer to and fro over the band of the 16 cards and
// two meld groups, the band composed and shown, the pointer set by place.
void BM_StockDragStep(benchmark::State& state) {
    Prefs().TrueCorners = true;
    Prefs().NoSuperSlide = false;
    Prefs().NoFlip = true;
    HideFloatCard();
    LaySlideHand();
    GameState& g = Game();
    g.NoRoundInPlay = false;
    g.PlayPhase = 1;
    g.PlayStatus = kStatusPlayerTakes;
    g.DeckSize = 48;
    for (int i = 1; i <= g.DeckSize; ++i) g.Deck[i] = CardCodeOf((i - 1) % 4 + 1, (i - 1) % 8 + 1, 2);
    g.StockPointer = 30;
    const CardDisplayGeometry& hand = HandGeometry();
    const PictureBox& deck = DeckBox();
    const PictureBox& area = PlayerArea();
    // The hand's row in the stock box's pixels.
    const int x = area.Left() - deck.Left() + hand.PlayerHandLeft + 5 * hand.PlayerCardStep;
    const int y = area.Top() - deck.Top() + 20;
    DeckMouseDown(1, 0, 10, 10);
    DeckMouseMove(1, 0, x, y);
    bool right = false;
    for (auto _ : state) {
        DeckMouseMove(1, 0, x + (right ? 6 : -4) * hand.PlayerCardStep, y);
        right = !right;
    }
    if (!AnimState().SuperSlideActive || !FloatCard().Visible()) state.SkipWithError("no slide under the drag");
    SuperSlideEnd();
    HideFloatCard();
    TableCards().DeckFaceUp = false;
}
BENCHMARK(BM_StockDragStep)->Unit(benchmark::kMicrosecond);

// A move over the status bar from one icon button to the next: the hover look moved (the old
// button drawn flat, the new one raised) and the tip's delay armed.
void BM_StatusBarMove(benchmark::State& state) {
    TableLayoutState& bar = TableLayout();
    if (bar.StatusButtonSize == 0) {
        bar.StatusButtonsLeft = 300;
        bar.StatusButtonSize = 16;
        bar.StatusButtonCount = 5;
        bar.ChatButtonIndex = 6;
    }
    const double y = 3 + bar.StatusButtonSize / 2.0;
    const double pitch = bar.StatusButtonSize + 2;
    int button = 1;
    for (auto _ : state) {
        StatusBarMouseMove(0, 0, bar.StatusButtonsLeft + (button - 1) * pitch + 4, y);
        button = button % 4 + 1;
    }
    if (bar.StatusHoverZone == 0) state.SkipWithError("no hover");
    ClearButtonHilite();
}
BENCHMARK(BM_StatusBarMove)->Unit(benchmark::kMicrosecond);

void BM_Corners(benchmark::State& state) {
    Prefs().TrueCorners = true;
    ShowCard();
    for (auto _ : state) {
        GetFloatCorners(300, 200, 111, 149);
        SetFloatCorners(false);
    }
}
BENCHMARK(BM_Corners)->Unit(benchmark::kMicrosecond);

// A flight at rate 2 across half the table on the real clock (200 ms): its time and the steps it
// drew.
void BM_FlightAtRateTwo(benchmark::State& state) {
    Prefs().TrueCorners = true;
    Prefs().ConstantSpeed = true;
    MoveCounter counter;
    FloatCard().Widget().installEventFilter(&counter);
    int flights = 0;
    for (auto _ : state) {
        ShowCard();
        counter.moves = 0;
        MoveFloatCard(kFlightPlay, false, 700, 400);
        ++flights;
        state.counters["steps"] = counter.moves;
    }
    FloatCard().Widget().removeEventFilter(&counter);
}
BENCHMARK(BM_FlightAtRateTwo)->Unit(benchmark::kMillisecond)->Iterations(5);

// A flight of one second (rate 8, a turn-over in place): the share of a core the process used.
void BM_OneSecondFlightCpu(benchmark::State& state) {
    Prefs().AnimationRate = 8;
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        ShowCard();
        SetFlipInfo(1, 1, CardCodeOf(kSpades, kAce, 1));
        const double c0 = Seconds(CLOCK_PROCESS_CPUTIME_ID), w0 = Seconds(CLOCK_MONOTONIC);
        MoveFloatCard(kFlightTurn, true, 300, 200);
        cpu += Seconds(CLOCK_PROCESS_CPUTIME_ID) - c0;
        wall += Seconds(CLOCK_MONOTONIC) - w0;
    }
    state.counters["cpu_percent"] = 100.0 * cpu / wall;
    Prefs().AnimationRate = 2;
}
BENCHMARK(BM_OneSecondFlightCpu)->Unit(benchmark::kMillisecond)->Iterations(3);

// A drawn step of the stepped animations on a clock that keeps every step on time: the hand of
// 16 cards and two groups turned from aligned to staggered (SlideStagger), and the trick piles of
// 24 tricks closed up and shrunk (RemoveTricks, two animations, then its flight to the stock).
void BM_SlideStaggerStep(benchmark::State& state) {
    Prefs().TrueCorners = true;
    SteppedClock clock;
    SetClockSource(&clock);
    const int steps = NormalFightTime() / 2;
    bool staggered = false;
    for (auto _ : state) {
        staggered = !staggered;
        const auto start = std::chrono::steady_clock::now();
        SlideStagger(staggered ? 100 : 0);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / steps);
    }
    SetClockSource(nullptr);
}
BENCHMARK(BM_SlideStaggerStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

void WinTricks() {
    GameState& g = Game();
    g.OpponentTricks = 12;
    g.PlayerTricks = 12;
    g.PlayedCount = 48;
    for (int t = 1; t <= 24; ++t) g.TrickWinners[t] = t % 2 == 0 ? kPlayerSide : kOpponentSide;
    for (int i = 1; i <= 48; ++i) g.PlayedCards[i] = CardCodeOf((i - 1) % 4 + 1, (i - 1) % 8 + 1, 1);
    g.DeckSize = 64;
    TableLayout().TrickOffsetLarge = 124;
    TableLayout().TrickOffsetSmall = 25;
}

void BM_RemoveTricksStep(benchmark::State& state) {
    Prefs().TrueCorners = true;
    SteppedClock clock;
    SetClockSource(&clock);
    // Both animations draw every step but the closing up's last.
    const int steps = 2 * (NormalFightTime() / 2);
    for (auto _ : state) {
        WinTricks();
        const auto start = std::chrono::steady_clock::now();
        RemoveTricks();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / steps);
    }
    SetClockSource(nullptr);
}
BENCHMARK(BM_RemoveTricksStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A full table gathered into the stock before a new deal, on the real clock: 16 cards in each
// hand with a meld group each, the trump card turned up, 24 tricks on the mat; at rates 1 and 8.
void BM_ReturnCardsToStock(benchmark::State& state) {
    Prefs().TrueCorners = true;
    Prefs().AnimationRate = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        GameState& g = Game();
        WinTricks();
        g.PlayPhase = 1;
        g.StockPointer = 40;
        g.PlayStatus = kStatusPlayerPlays;
        g.PlayerCardCount = g.OpponentCardCount = 0;
        for (int i = 1; i <= 16; ++i) {
            g.PlayerCards[++g.PlayerCardCount] = CardCodeOf((i - 1) % 4 + 1, (i - 1) / 4 + 4, 1);
            g.OpponentCards[++g.OpponentCardCount] = CardCodeOf((i - 1) % 4 + 1, (i - 1) / 4 + 4, 2);
        }
        g.PlayerHandCount = g.OpponentHandCount = 16;
        g.PlayerMeldStart[1] = g.OpponentMeldStart[1] = kNoGroup;
        PlayerArea().SetWidth(1260);
        SetSlices();
        AdjustPlayerDisplay(1, true);
        for (PictureBox* box : {&PlayerArea(), &OpponentArea(), &Upcard(), &DeckBox(), &DiscardArea()}) box->SetVisible(true);
        state.ResumeTiming();
        ReturnCardsToStock();
    }
    Prefs().AnimationRate = 2;
}
BENCHMARK(BM_ReturnCardsToStock)->ArgName("rate")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir root;
    qputenv("ROVAVUZI_ROOT", root.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ResetCore();
    ResetPrefs();
    ResetGame();
    ResetAnimState();
    Prefs().AnimationRate = 2;
    Prefs().CardPicture = 1;
    const auto areas = std::make_unique<testing::OffScreenTable>();
    WatchCrdBlt({});
    static testing::MainWindowDouble mainWindow;
    mainWindow.mainForm = &areas->form;
    Neighbours().mainWindow = &mainWindow;
    areas->form.Move(0, 0, 1280 * Core().TwipsPerPixelX, 1000 * Core().TwipsPerPixelY);
    TheTableLayoutLink().CheckPlusCards(QStringLiteral("Standard"));
    TheTableLayoutLink().SetCardDimensions(112, 111, 149);
    TheTableLayoutLink().cardImagesBuilt = true;
    TheTableLayoutLink().startupCardLoad = true;
    int size = 112;
    LoadCards(size);
    areas->Register();
    areas->form.Show();
    return rvz::bench::RunBenchmarks(argc, argv);
}
