// Online play's benchmarks. The forum server kestrow, driven as the game drives it over the local
// link against a real FTP server on this computer: a whole listing of 100 waiting hosts, and one
// "RESV" round trip (the reservation a guest makes when it joins a host).
#include "kestrow/forum_harness.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using rvz::testing::FtpServer;
using rvz::testing::GameSide;

const QString kUser = QStringLiteral("fdg");
const QString kPassword = QStringLiteral("bench");

// A folder of `hosts` entries served by the FTP server, and kestrow opened on it.
struct ForumBench {
    QTemporaryDir root;
    FtpServer ftp;
    GameSide game;
    QString error;

    bool Start(int hosts) {
        if (!root.isValid() || !QDir(root.path()).mkpath(QStringLiteral("hosts"))) return Fail(QStringLiteral("no folder"));
        for (int i = 0; i < hosts; ++i) {
            const QString name = QStringLiteral("10d0d%1d%2c54001XHost %3.pxh").arg(i / 200).arg(i % 200 + 1).arg(i);
            QFile file(root.filePath(QStringLiteral("hosts/") + name));
            if (!file.open(QIODevice::WriteOnly)) return Fail(QStringLiteral("no entry file"));
            file.write("\"FN=" + name.toUtf8() + "\"\r\n");
        }
        if (!ftp.Start(root.path(), kUser, kPassword)) return Fail(ftp.Error());
        if (!game.Start()) return Fail(QStringLiteral("kestrow did not connect"));
        const QByteArray location = ftp.Location(QStringLiteral("hosts"), kUser, kPassword).toUtf8();
        if (game.Ask("OPEN" + location) != "ICON" || game.Ask("ACK") != "SERV" || game.Ask("ACK") != "ACCS") {
            return Fail(QStringLiteral("kestrow did not open the directory"));
        }
        return true;
    }
    bool Fail(const QString& why) {
        error = why;
        return false;
    }
    // A listing from "CONN" to "<end filelist>" and its last "ACK"; the number of names, -1 on failure.
    int List() {
        if (game.Ask("CONN") != "SCAN" || game.Ask("ACK") != "RETR") return -1;
        int names = 0;
        for (QByteArray reply = game.Ask("LIST"); reply != "<end filelist>"; reply = game.Ask("ACK")) {
            if (reply == "FTPFAIL" || reply == "<no reply>") return -1;
            ++names;
        }
        game.Send("ACK");
        return names;
    }
};

void BM_KestrowListsOneHundredHosts(benchmark::State& state) {
    ForumBench bench;
    if (!bench.Start(100)) {
        state.SkipWithError(bench.error.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        if (bench.List() != 100) {
            state.SkipWithError("the listing did not bring the 100 hosts");
            return;
        }
    }
    bench.game.Ask("SHUT");
}
BENCHMARK(BM_KestrowListsOneHundredHosts)->Unit(benchmark::kMillisecond)->UseRealTime();

// Only the reservation is timed; putting the entry back for the next round is not.
void BM_KestrowReserveRoundTrip(benchmark::State& state) {
    ForumBench bench;
    if (!bench.Start(1)) {
        state.SkipWithError(bench.error.toStdString().c_str());
        return;
    }
    const QByteArray entry = "10d0d0d1c54001XHost 0.pxh";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const QByteArray reply = bench.game.Ask("RESV" + entry);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (reply != "DONE") {
            state.SkipWithError(("the reservation failed: " + reply).constData());
            return;
        }
        const QByteArray back = bench.game.Ask("REIN" + entry);
        if (back != "DONE") {
            state.SkipWithError(("the entry did not come back: " + back).constData());
            return;
        }
    }
    bench.game.Ask("SHUT");
}
BENCHMARK(BM_KestrowReserveRoundTrip)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
