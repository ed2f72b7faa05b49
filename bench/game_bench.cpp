// Whole games per second: complete offline games, the human's side played by the automatic mode
// at a skill and the opponent's by its turn, headless, in each of the three games with both packs.
// Each iteration plays the next game number, so every iteration deals from a new seed. Then
// AutoPlay's own games per second, the mode started and finished as the player would. Then the
// hint the player asks for on the first move of a game: from the click to its box shown.
#include "core/state.h"
#include "game/hint_action.h"
#include "prefs/state.h"
#include "rules/hint.h"
#include "support/whole_game.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "bench_hint.h"
#include "bench_host.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace rvz;
using namespace rvz::testing;

// Arguments: the game (0 rovavuzi, 1 bezique, 2 binokel), the pack (48 or 64), the skill of both
// sides, and whether the game is checked between the actions (1) or only played (0).
void BM_WholeGame(benchmark::State& state) {
    const int gameType = static_cast<int>(state.range(0));
    const bool stock64 = state.range(1) == 64;
    const int skill = static_cast<int>(state.range(2));
    WholeGameOptions options;
    options.games = 1;
    options.playerSkill = skill;
    options.opponentSkill = skill;
    options.audit = state.range(3) != 0;
    options.rules = [gameType, stock64](PrefsState& p) {
        p.GameType = gameType;
        p.Stock64 = stock64;
    };
    int game = 1;
    int rounds = 0;
    int games = 0;
    for (auto _ : state) {
        options.firstGame = game++;
        const WholeGameResult result = PlayWholeGames(options);
        if (!result.faults.isEmpty()) {
            state.SkipWithError(result.faults.front().toStdString().c_str());
            break;
        }
        rounds += result.roundsPlayed;
        games += result.gamesPlayed;
    }
    state.SetItemsProcessed(games);
    state.counters["rounds/game"] = games > 0 ? static_cast<double>(rounds) / games : 0.0;
}

BENCHMARK(BM_WholeGame)
    ->ArgNames({"game", "pack", "skill", "audit"})
    ->Args({0, 48, 3, 0})
    ->Args({0, 64, 3, 0})
    ->Args({1, 48, 3, 0})
    ->Args({1, 64, 3, 0})
    ->Args({2, 48, 3, 0})
    ->Args({2, 64, 3, 0})
    ->Args({0, 48, 0, 0})
    ->Args({0, 48, 5, 0})
    ->Args({0, 48, 3, 1})
    ->Unit(benchmark::kMillisecond);

// AutoPlay itself ("Quickly", headless, unchecked) at a skill of the auto player: the games it plays
// a second, from the start of the mode to its finish, three games an iteration (game n is always
// dealt alike from the seed 44 n).
void BM_AutoPlay(benchmark::State& state) {
    WholeGameOptions options;
    options.games = 3;
    options.playerSkill = static_cast<int>(state.range(0));
    options.opponentSkill = 3;
    options.audit = false;
    int games = 0;
    for (auto _ : state) {
        const WholeGameResult result = PlayAutoPlay(options);
        if (!result.faults.isEmpty()) {
            state.SkipWithError(result.faults.front().toStdString().c_str());
            break;
        }
        games += result.gamesPlayed;
    }
    state.SetItemsProcessed(games);
}

BENCHMARK(BM_AutoPlay)->ArgName("skill")->Arg(0)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond);

// The hint on the player's first move of each of games 1 .. 8 in turn (rovavuzi, 48 cards; the
// opponent at skill 3, the hint at its own top skill): the processor time from the call of the
// hint to its box on the screen, and the time on the clock (`wall_ms`).
void BM_HintToBox(benchmark::State& state) {
    WholeGameOptions options;
    options.opponentSkill = 3;
    int game = 0;
    rvz::bench::TimeHintToBox(
        state,
        [&] {
            options.firstGame = 1 + game++ % 8;
            return DealToThePlayersTurn(options);
        },
        "the player is not to move", [] { DoHint(kHintAdvice); });
}
BENCHMARK(BM_HintToBox)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    rvz::bench::BenchHost host(argc, argv);
    ResetCore();
    Core().WorkFolder = host.Root() + QStringLiteral("/work");
    Core().ScoreboardFolder = host.Root() + QStringLiteral("/documents");
    Core().PlayerName = QStringLiteral("Anna");
    QDir().mkpath(Core().WorkFolder);

    return rvz::bench::RunBenchmarks(argc, argv);
}
