// The computer player: the meld planning and the card choice at every skill, over positions dealt
// from a set of seeds, in the stock phase (leading and following, from a full stock to its last
// cards) and in the play-out (from twelve cards each to the penultimate trick).
#include "core/error_report.h"
#include "model/cards.h"
#include "model/deck.h"
#include "model/state.h"
#include "prefs/state.h"
#include "rules/card_choice.h"
#include "rules/meld_planning.h"
#include "rules/search_state.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace rvz;

constexpr int kPositions = 60;

void RuleOptions() {
    ResetPrefs();
    PrefsState& p = Prefs();
    p.GameType = 0;
    p.Roundhouse = p.DoubleMarriage = p.DoubleRovavuzi = p.DoubleSet = p.DoubleSequence = true;
    p.CommonSequence = p.GrandBinokel = true;
}

// Both sides' first `n` cards of the pack of a seed.
void Deal(int seed, int n) {
    ResetGame();
    BuildPack(seed);
    GameState& g = Game();
    g.TrumpSuit = SuitOf(g.Deck[g.DeckSize]);
    for (int i = 1; i <= n; ++i) {
        g.OpponentCards[i] = g.Deck[i];
        g.PlayerCards[i] = g.Deck[12 + i];
    }
    g.OpponentCardCount = g.PlayerCardCount = n;
    g.OpponentHandCount = g.PlayerHandCount = n;
    g.OpponentMayMeld = -1;
    g.PointsGoal = 1000;
    g.OpponentGameTotal = seed * 131 % 900;
    g.PlayerGameTotal = seed * 71 % 900;
    g.WhoseTurn = kOpponentSide;
    g.TrickLeader = kOpponentSide;
}

// The human leads its last card (odd seeds), or the computer leads.
void HumanLeadsOnOddSeeds(int seed) {
    GameState& g = Game();
    if (seed % 2 == 0) return;
    g.TrickLeader = kPlayerSide;
    g.PlayedCards[1] = g.PlayerCards[g.PlayerCardCount];
    g.PlayedCount = 1;
    g.PlayerCards[g.PlayerCardCount] = kEmptySlot;
    g.PlayerCardCount = --g.PlayerHandCount;
}

// A position of the stock phase: 12 cards each, between 24 and 5 cards left in the stock.
GameState StockPosition(int seed) {
    Deal(seed, 12);
    GameState& g = Game();
    g.StockPointer = 25 + seed % 20;
    g.PlayPhase = 1;
    HumanLeadsOnOddSeeds(seed);
    return g;
}

// A position of the play-out: 2 to 12 cards each.
GameState PlayoutPosition(int seed) {
    Deal(seed, 2 + seed % 11);
    GameState& g = Game();
    g.StockPointer = g.DeckSize + 1;
    g.PlayPhase = 2;
    HumanLeadsOnOddSeeds(seed);
    return g;
}

std::vector<GameState> Positions(GameState (*make)(int)) {
    RuleOptions();
    std::vector<GameState> positions;
    for (int seed = 1; seed <= kPositions; ++seed) positions.push_back(make(seed));
    return positions;
}

// The computer's turn up to the card choice, as the game prepares it.
void Prepare(const GameState& position, int skill, bool planMelds) {
    Game() = position;
    ResetMeldSearch();
    MeldSearchState& s = MeldSearch();
    s.SkillInEffect = skill;
    if (position.PlayPhase == 1) Phase1PrepareStrategy(kOpponentSide);
    ResetTestMeldCheck();
    ResetTestNoRecheck();
    s.BlockerValue = SetBlocker();
    ResetTestMeldCheck();
    ResetTestNoRecheck();
    if (planMelds) SeekScenarioMelds(1);
}

void ChooseCard(benchmark::State& state, const std::vector<GameState>& positions) {
    const int skill = static_cast<int>(state.range(0));
    std::size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const GameState& position = positions[i++ % positions.size()];
        Prepare(position, skill, position.PlayPhase == 1 && position.PlayedCount == 0);
        state.ResumeTiming();
        benchmark::DoNotOptimize(SelectPlayCard());
    }
}

void SelectPlayCardStockPhase(benchmark::State& state) {
    static const std::vector<GameState> positions = Positions(StockPosition);
    ChooseCard(state, positions);
}
BENCHMARK(SelectPlayCardStockPhase)->DenseRange(0, 5);

void SelectPlayCardPlayout(benchmark::State& state) {
    static const std::vector<GameState> positions = Positions(PlayoutPosition);
    ChooseCard(state, positions);
}
BENCHMARK(SelectPlayCardPlayout)->DenseRange(0, 5);

// Times one search over the stock-phase positions at the benchmark's skill.
template <typename Search>
void TimeSearch(benchmark::State& state, Search search) {
    static const std::vector<GameState> positions = Positions(StockPosition);
    const int skill = static_cast<int>(state.range(0));
    std::size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Prepare(positions[i++ % positions.size()], skill, false);
        state.ResumeTiming();
        benchmark::DoNotOptimize(search());
    }
}

// The meld planning of the computer's turn (one meld, a free dix beside it).
void PlanTheTurnsMeld(benchmark::State& state) {
    TimeSearch(state, [] { return SeekScenarioMelds(1); });
}
BENCHMARK(PlanTheTurnsMeld)->DenseRange(0, 5);

// Planning every meld the hand holds, as the hand analysis does.
void PlanEveryMeld(benchmark::State& state) {
    TimeSearch(state, [] { return SeekScenarioMelds(4); });
}
BENCHMARK(PlanEveryMeld)->DenseRange(0, 5);

// The search of melds now and in prospect that the stock-phase choice runs.
void SeekMeldsNowAndInProspect(benchmark::State& state) {
    TimeSearch(state, [] { return SeekAllTestMeldables(); });
}
BENCHMARK(SeekMeldsNowAndInProspect)->DenseRange(0, 5);

}  // namespace

int main(int argc, char** argv) {
    rvz::SetErrorReportQuiet(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
