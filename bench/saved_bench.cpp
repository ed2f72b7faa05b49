// The saved games' costs: a turn file written (replaced whole and flushed to disk) and read back
// into the game, the clean-up of the turn files among 300 stale ones, and an undo snapshot pushed
// and restored. The game is one in the middle of a round: 12 cards each, the pack of 48, ten
// tricks played and twenty scoring events.
#include "core/state.h"
#include "display/table/table_link.h"
#include "model/auto_state.h"
#include "model/cards.h"
#include "model/score_records.h"
#include "model/state.h"
#include "platform/folders.h"
#include "saved/backups.h"
#include "saved/state.h"
#include "saved/turn_files.h"
#include "saved/undo_snapshots.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "bench_host.h"
#include "bench_round.h"
#include "bench_table.h"

#include <benchmark/benchmark.h>

namespace {

using namespace rvz;

void SetUpRound() {
    ResetGame();
    ResetScores();
    ResetAutoState();
    ResetSaved();
    rvz::bench::DealRoundInPlay();
    GameState& g = Game();
    g.GameNumber = 2;
    g.RoundNumber = 3;
    // The reader takes only a round a game could have left: each trick led by the last one's
    // winner. The player leads each of the ten tricks with the card of the pair the deal's order
    // gives, and the opponent follows with one of another suit that is no trump, so the player wins
    // them all and leads the eleventh, both sides having taken.
    for (int t = 1; t <= 10; ++t) {
        const int lead = g.Deck[24 + 2 * t];
        const int follow = g.Deck[24 + 2 * t - 1];
        g.PlayedCards[2 * t - 1] = lead + kPlayedByPlayer;
        g.PlayedCards[2 * t] = follow + kPlayedByOpponent;
        g.TrickWinners[t] = kPlayerSide;
    }
    g.PlayerTricks = 10;
    g.OpponentTricks = 0;
    for (int i = 1; i <= 20; ++i) AddScoreEntry(i % 2 == 0 ? kPlayerSide : kOpponentSide, QStringLiteral("Trick"), 10, 0, 0, 0, 0);
    g.PlayerRoundScore = 100;
    g.OpponentRoundScore = 100;
}

void BM_TurnFileWrite(benchmark::State& state) {
    SetUpRound();
    for (auto _ : state) {
        AutoState().TurnFileNumber = kNoTurnFile;
        WriteBackup(kTurnFile);
    }
    state.counters["bytes"] = static_cast<double>(QFile(TurnFileName(CurrentTurnNumber())).size());
}
BENCHMARK(BM_TurnFileWrite)->Unit(benchmark::kMillisecond);

void BM_TurnFileRead(benchmark::State& state) {
    SetUpRound();
    WriteBackup(kTurnFile);
    Saved().ReturnTurnNumber = CurrentTurnNumber();
    for (auto _ : state) {
        if (ReadBackup(kTurnFile) != kBackupRestored) {
            state.SkipWithError("the turn file was not restored");
            break;
        }
    }
}
BENCHMARK(BM_TurnFileRead)->Unit(benchmark::kMicrosecond);

// Among 300 turn files of earlier rounds and games, every one goes.
void BM_CleanupTurnBackups(benchmark::State& state) {
    SetUpRound();
    const QString folder = TurnDataFolder();
    QDir().mkpath(folder);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 300; ++i) {
            QFile file(folders::Join(folder, QStringLiteral("anna~g1r%1t%2.pnt").arg(1 + i / 25).arg(1 + i % 25)));
            file.open(QIODevice::WriteOnly);
        }
        state.ResumeTiming();
        CleanupTurnBackups();
    }
}
BENCHMARK(BM_CleanupTurnBackups)->Unit(benchmark::kMillisecond);

void BM_SnapshotPushAndRestore(benchmark::State& state) {
    SetUpRound();
    BackupGameStatus(kPlayerSide, kSnapshotSave);
    for (auto _ : state) {
        BackupGameStatus(kPlayerSide, kSnapshotPush);
        BackupGameStatus(kPlayerSide, kSnapshotPop);
    }
}
BENCHMARK(BM_SnapshotPushAndRestore)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    rvz::bench::BenchHost host(argc, argv);
    ResetCore();
    Core().PlayerName = QStringLiteral("Anna");
    Core().WorkFolder = host.Root() + QStringLiteral("/work");
    Core().ScoreboardFolder = host.Root() + QStringLiteral("/documents");
    QDir().mkpath(Core().WorkFolder);
    QDir().mkpath(Core().ScoreboardFolder);
    // The table's boxes, as the program has them: writing a turn file lifts the status bar's save
    // button and hides its tip.
    const auto table = rvz::bench::UnwatchedTable();

    return rvz::bench::RunBenchmarks(argc, argv);
}
