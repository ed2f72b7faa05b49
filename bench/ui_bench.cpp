// The main window's costs: a move over the hand with no button held (the commonest event of all),
// a move queued while a drag step runs, the opening work of each menu of the bar, the Player
// menu's list built from a folder of 1,000 files, and the recall and deduce report of a round in
// its play-out.
#include "core/state.h"
#include "display/table/table_link.h"
#include "model/state.h"
#include "platform/forms.h"
#include "ui/menu_bar.h"
#include "ui/menu_routing.h"
#include "ui/menu_explore.h"
#include "ui/menu_player.h"
#include "ui/mouse_gate.h"
#include "model/cards.h"
#include "platform/folders.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "bench_host.h"

#include <benchmark/benchmark.h>

namespace {

using namespace rvz;

void BM_HandMoveNoButton(benchmark::State& state) {
    ResetMouseGate();
    int k = 0;
    for (auto _ : state) {
        PlayerArea_MouseMove(0, 0, 100 + (k & 63), 40);
        ++k;
    }
}
BENCHMARK(BM_HandMoveNoButton);

// A drag step is running (it holds MustWait): each move only takes the queue's place.
void BM_MoveQueuedDuringStep(benchmark::State& state) {
    ResetMouseGate();
    MouseGate().MoveInProgress = true;
    Core().MustWait = true;
    int k = 0;
    for (auto _ : state) {
        PlayerArea_MouseMove(1, 0, 100.5 + (k & 63), 40.5);
        ++k;
    }
    Core().MustWait = false;
    ResetMouseGate();
}
BENCHMARK(BM_MoveQueuedDuringStep);

void BM_MenuOpening(benchmark::State& state) {
    Form window;
    MainMenus menus(window);
    RegisterMenus(&menus);
    RouteMenus(menus);
    Menu& menu = *menus.BarMenus[state.range(0)];
    for (auto _ : state) {
        menu.Click();
        }
    state.SetLabel(menu.Caption().toStdString());
    RegisterMenus(nullptr);
}
BENCHMARK(BM_MenuOpening)->DenseRange(0, 8)->Unit(benchmark::kMicrosecond);

// A scoreboard folder of 1,000 files: 600 players' scoreboards and 400 other files.
void BM_SetPlayerMenu(benchmark::State& state) {
    Form window;
    MainMenus menus(window);
    RegisterMenus(&menus);
    const QString folder = Core().ScoreboardFolder;
    QDir().mkpath(folder);
    for (int i = 0; i < 1000; ++i) {
        QFile file(folders::Join(folder, QStringLiteral("p%1.%2").arg(i, 4, 10, QLatin1Char('0')).arg(i % 5 < 3 ? QStringLiteral("psb") : QStringLiteral("psk"))));
        (void)file.open(QIODevice::WriteOnly);
    }
    Core().PlayerName = QStringLiteral("P0005");
    for (auto _ : state) SetPlayerMenu();
    state.SetLabel(menus.menuplayname[12].Caption().toStdString());
    RegisterMenus(nullptr);
}
BENCHMARK(BM_SetPlayerMenu)->Unit(benchmark::kMillisecond);

// A round of the 48-card pack in its play-out: the stock gone, 20 cards played, each side with
// eight cards in hand and two meld groups on the table.
void PlayOutRound() {
    GameState& g = Game();
    g.DeckSize = 48;
    int n = 0;
    for (int suit = 1; suit <= 4; ++suit)
        for (int value = 3; value <= 8; ++value)
            for (int copy = 1; copy <= 2; ++copy) g.Deck[++n] = CardCodeOf(suit, value, copy);
    g.StockPointer = 49;
    g.PlayedCount = 20;
    for (int i = 1; i <= 20; ++i) g.PlayedCards[i] = g.Deck[i];
    const auto side = [&g](CardSlots& cards, int& count, MeldGroupTable& starts, int first) {
        int slot = 0;
        for (int i = 0; i < 8; ++i) cards[++slot] = g.Deck[first + i];
        cards[++slot] = kEmptySlot;
        starts.Fill(kNoGroup);
        starts[1] = slot + 1;
        for (int i = 8; i < 10; ++i) cards[++slot] = g.Deck[first + i];
        cards[++slot] = kEmptySlot;
        cards[++slot] = kEmptySlot;
        starts[2] = slot + 1;
        for (int i = 10; i < 14; ++i) cards[++slot] = g.Deck[first + i];
        count = slot;
    };
    side(g.PlayerCards, g.PlayerCardCount, g.PlayerMeldStart, 21);
    side(g.OpponentCards, g.OpponentCardCount, g.OpponentMeldStart, 35);
}

void BM_RecallReport(benchmark::State& state) {
    PlayOutRound();
    for (auto _ : state) benchmark::DoNotOptimize(RecallReport(kRecallAndDeduce));
    ResetGame();
}
BENCHMARK(BM_RecallReport)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    rvz::bench::BenchHost host(argc, argv);
    ResetCore();
    ResetGame();

    return rvz::bench::RunBenchmarks(argc, argv);
}
