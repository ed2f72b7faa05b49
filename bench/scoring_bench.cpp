// Scoring: reading and saving a scoreboard of 5,000 games with 80 rounds of the game in progress
// (the read redraws the score sheet after every round), redrawing the sheet with 80 rounds (as
// unchanged, and drawn anew), redrawing it after a trick late in a round, and
// the hall of fame over 12 such scoreboards with its message box answered at once; opening the
// scoreboard window on 10,000 finished games and one click of its skill filter, and the league
// table over 12 scoreboards of 10,000 games. The table's boxes (the sheet's panel, the status bar)
// are placed as the program places them in an 800 x 600 window.
#include "core/state.h"
#include "display/table/table_link.h"
#include "model/score_records.h"
#include "model/scoreboard_lines.h"
#include "model/state.h"
#include "platform/folders.h"
#include "platform/forms.h"
#include "platform/events.h"
#include "scoring/league_table.h"
#include "scoring/round_details.h"
#include "scoring/score_sheet.h"
#include "scoring/scoreboard_file.h"
#include "scoring/scoreboard_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "bench_host.h"
#include "bench_table.h"

#include <benchmark/benchmark.h>

namespace {

using namespace rvz;

constexpr int kGames = 5000;
constexpr int kWindowGames = 10000;
constexpr int kRounds = 80;
constexpr int kPlayers = 12;

QByteArray FinishedGames(int games) {
    QByteArray file;
    for (int g = 0; g < games; ++g) {
        const double player = 900 + (g * 37) % 400;
        const double opponent = 900 + (g * 53) % 400;
        file += ScoreLineText({48, 100000.0 + g, static_cast<double>(g % 6), 9000.0 + g, player, opponent});
    }
    return file;
}

QByteArray BigScoreboard(int games = kGames) {
    QByteArray file = FinishedGames(games);
    file += ScoreLineText({-1, -1, -1, -1, -1, -1});
    for (int r = 0; r < kRounds; ++r) file += ScoreLineText({48, 4711, 3, 9500, 10.0 + r % 7, 8.0 + r % 5});
    return file;
}

void WriteFile(const QString& path, const QByteArray& contents) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(contents);
}

void WriteScoreboard(const QString& player, int games = kGames) { WriteFile(ScoreboardFile(player), BigScoreboard(games)); }

void BM_ReadScoreboard(benchmark::State& state) {
    WriteScoreboard(Core().PlayerName);
    for (auto _ : state) {
        state.PauseTiming();
        ResetScoreboard(kPlayerScoreboard);
        state.ResumeTiming();
        ReadScoreboard(kPlayerScoreboard);
    }
    if (Game().GameNumber != kGames + 1 || Scores().RoundCount != kRounds) state.SkipWithError("the scoreboard did not read");
}

void BM_SaveScoreboard(benchmark::State& state) {
    WriteScoreboard(Core().PlayerName);
    ResetScoreboard(kPlayerScoreboard);
    ReadScoreboard(kPlayerScoreboard);
    for (auto _ : state) SaveScoreboard(kPlayerScoreboard);
    if (Scores().SavedGameCount != kGames) state.SkipWithError("the scoreboard was not saved");
}

void BM_RedrawScoresheet(benchmark::State& state) {
    ScoreState& s = Scores();
    s.RoundCount = 0;
    for (int r = 0; r < kRounds; ++r) AddRoundToScoreboard(10 + r % 7, 8 + r % 5);
    Game().PlayerRoundMeldPoints = 40;
    for (auto _ : state) {
        RedrawScoresheet();
    }
}

// The sheet drawn whole each time, as on its first redraw or after the panel changed.
void BM_RedrawScoresheetAnew(benchmark::State& state) {
    ScoreState& s = Scores();
    s.RoundCount = 0;
    for (int r = 0; r < kRounds; ++r) AddRoundToScoreboard(10 + r % 7, 8 + r % 5);
    Game().PlayerRoundMeldPoints = 40;
    for (auto _ : state) {
        ForgetScoresheetDrawing();
        RedrawScoresheet();
    }
}

// The redraw at the end of a trick late in a round: three rounds played, the round's points at
// the foot change by the trick's.
void BM_RedrawScoresheetAfterTrick(benchmark::State& state) {
    ScoreState& s = Scores();
    s.RoundCount = 0;
    for (int r = 0; r < 3; ++r) AddRoundToScoreboard(120 + 10 * r, 90 + 20 * r);
    GameState& g = Game();
    g.PlayerRoundMeldPoints = 0;
    g.PlayPhase = 2;
    g.PlayerRoundScore = 60;
    g.OpponentRoundScore = 40;
    int trick = 0;
    for (auto _ : state) {
        (++trick % 2 ? g.PlayerRoundScore : g.OpponentRoundScore) += 10;
        if (g.PlayerRoundScore > 600) g.PlayerRoundScore = g.OpponentRoundScore = 0;
        RedrawScoresheet();
    }
    g.PlayPhase = 1;
}

void BM_ShowHOF(benchmark::State& state) {
    QFile::remove(ScoreboardFile(Core().PlayerName));
    for (int i = 0; i < kPlayers; ++i) WriteScoreboard(QStringLiteral("player%1").arg(i));
    SetModalAnswerer([](Form& box) { box.Unload(); });
    for (auto _ : state) ShowHOF();
    rvz::bench::AnswerModalBoxes();
}

// The window is loaded (its rows read and drawn) and unloaded, as each opening does.
void BM_OpenScoreboardWindow(benchmark::State& state) {
    WriteFile(FinishedGamesFile(), FinishedGames(kWindowGames));
    for (auto _ : state) {
        FormInstance<Scoreboard>().Unload();
        DoEvents();
    }
}

void BM_ScoreboardFilterClick(benchmark::State& state) {
    WriteFile(FinishedGamesFile(), FinishedGames(kWindowGames));
    Scoreboard& window = FormInstance<Scoreboard>();
    int skill = 0;
    for (auto _ : state) window.SkillOption[skill++ % 6].click();
    window.Unload();
    DoEvents();
}

void BM_LeagueTable(benchmark::State& state) {
    for (int i = 0; i < kPlayers; ++i) WriteScoreboard(QStringLiteral("player%1").arg(i), kWindowGames);
    for (auto _ : state) {
        FormInstance<LeagueTable>().Unload();
        DoEvents();
    }
}

BENCHMARK(BM_ReadScoreboard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveScoreboard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawScoresheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawScoresheetAnew)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawScoresheetAfterTrick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowHOF)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenScoreboardWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScoreboardFilterClick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeagueTable)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    rvz::bench::BenchHost host(argc, argv);
    ResetCore();
    QDir().mkpath(Core().WorkFolder);
    QDir().mkpath(Core().ScoreboardFolder);
    Core().PlayerName = QStringLiteral("Fred");
    // The score sheet's panel beside the table and the status bar's labels, as the program has them.
    const auto table = rvz::bench::UnwatchedTable();

    return rvz::bench::RunBenchmarks(argc, argv);
}
