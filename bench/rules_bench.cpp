// The meld planning of the computer: planning every meld a hand holds, and the search of melds
// now and in prospect that the stock-phase card choice runs, at several skills, over positions
// dealt from a set of seeds.
#include "core/error_report.h"
#include "display/cards.h"
#include "game/deck.h"
#include "game/state.h"
#include "prefs/state.h"
#include "rules/meld_planning.h"
#include "rules/search_state.h"

#include <benchmark/benchmark.h>

namespace {

using namespace rvz;

// A position of the stock phase: 12 cards each from the pack of a seed, many rule options on.
void Deal(double seed) {
    ResetPrefs();
    PrefsState& p = Prefs();
    p.GameType = 0;
    p.Roundhouse = p.DoubleMarriage = p.DoubleRovavuzi = p.DoubleSet = p.DoubleSequence = true;
    p.CommonSequence = p.GrandBinokel = true;
    ResetGame();
    ResetMeldSearch();
    BuildPack(seed);
    GameState& g = Game();
    g.TrumpSuit = SuitOf(g.Deck[g.DeckSize]);
    for (int i = 1; i <= 12; ++i) {
        g.OpponentCards[i] = g.Deck[i];
        g.PlayerCards[i] = g.Deck[12 + i];
    }
    g.OpponentCardCount = g.PlayerCardCount = 12;
    g.StockPointer = 25;
    g.PointsGoal = 1000;
    g.WhoseTurn = kOpponentSide;
    g.PlayPhase = 1;
}

void PlanEveryMeld(benchmark::State& state) {
    const int skill = static_cast<int>(state.range(0));
    int seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        Deal(seed++ % 50 + 1);
        MeldSearch().SkillInEffect = skill;
        state.ResumeTiming();
        ResetTestMeldCheck();
        ResetTestNoRecheck();
        benchmark::DoNotOptimize(SeekScenarioMelds(4));
    }
}
BENCHMARK(PlanEveryMeld)->Arg(2)->Arg(3)->Arg(5);

void SeekMeldsNowAndInProspect(benchmark::State& state) {
    const int skill = static_cast<int>(state.range(0));
    int seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        Deal(seed++ % 50 + 1);
        MeldSearch().SkillInEffect = skill;
        state.ResumeTiming();
        benchmark::DoNotOptimize(SeekAllTestMeldables());
    }
}
BENCHMARK(SeekMeldsNowAndInProspect)->Arg(2)->Arg(3)->Arg(5);

}  // namespace

int main(int argc, char** argv) {
    rvz::SetErrorReportQuiet(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
