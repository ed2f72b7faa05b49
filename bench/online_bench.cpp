// The game link's costs: a level-4 frame built and taken apart again, the strip of repeated
// copies at the front of a received text, and a thousand level-2 frames over 127.0.0.1 each way:
// a raw peer sends them and the link takes each (with its receipt going back), and the link sends
// them with the peer receipting each as it comes.
#include "core/state.h"
#include "model/link_state.h"
#include "online/frames.h"
#include "online/link_seam.h"
#include "online/link_socket.h"
#include "online/state.h"
#include "platform/events.h"
#include "support/loopback_peer.h"

#include <QTcpSocket>

#include "bench_host.h"

#include <benchmark/benchmark.h>

namespace {

using namespace rvz;

constexpr int kFrames = 1000;
// A safety limit for the waits; never a measure.
constexpr int kPatience = 10000;

void SetLevel(int level) {
    Online().ProtocolLevel = level;
    Online().FrameTerminator = level >= 3 ? QStringLiteral("\r\n") : QString();
}

// The link fresh, its socket connected to a raw peer on 127.0.0.1.
class Peer {
public:
    Peer() {
        GameLink() = LinkSeam{};
        ResetLinkState();
        ResetOnline();
        connected_ = loopback_.Connect();
    }
    ~Peer() { ResetOnline(); }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    QTcpSocket& Socket() { return loopback_.Socket(); }
    // The link at level 2; no (the run failed) when no connection stands.
    bool AtLevel2(benchmark::State& state) {
        if (!connected_) {
            state.SkipWithError("no connection on 127.0.0.1");
            return false;
        }
        SetLevel(2);
        return true;
    }

private:
    rvz::testing::LoopbackPeer loopback_;
    bool connected_ = false;
};

void BM_Level4FrameBuiltAndTakenApart(benchmark::State& state) {
    const QString data = QStringLiteral("PC182/#MR3536240/#TS0/");
    const QString terminator = QStringLiteral("\r\n");
    int digit = 0;
    for (auto _ : state) {
        digit = IPNextPacketSeq(digit);
        const QString frame = FrameText(QStringLiteral("OR"), data, digit, terminator);
        const QString cut = frame.left(frame.indexOf(terminator));
        const FrameParts parts = SplitFrame(cut, false);
        benchmark::DoNotOptimize(FrameDigit(parts.frame));
        benchmark::DoNotOptimize(parts.data);
    }
}
BENCHMARK(BM_Level4FrameBuiltAndTakenApart)->Unit(benchmark::kMicrosecond);

void BM_DupStripOf150Copies(benchmark::State& state) {
    SetLevel(4);
    const QString frame = QStringLiteral("~FX/1%CV=") + QString(2048 - 11, QLatin1Char('c')) + QStringLiteral("\r\n");
    const QString text = frame.repeated(150);
    for (auto _ : state) {
        const QString stripped = IPDupStrip(text);
        if (stripped.size() != frame.size()) state.SkipWithError("the copies were not stripped");
    }
    ResetOnline();
}
BENCHMARK(BM_DupStripOf150Copies)->Unit(benchmark::kMillisecond);

// The peer sends a thousand data frames, each once the receipt of the one before has come back
// (a frame at level 2 must arrive whole); the link takes each and receipts it.
void BM_ThousandLevel2FramesReceived(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Peer peer;
        if (!peer.AtLevel2(state)) break;
        const qsizetype receiptSize = FrameText(QStringLiteral("xR"), QStringLiteral("1"), 1, QString()).size();
        int sent = 0;
        int digit = 0;
        QByteArray receipts;
        const auto sendNext = [&] {
            digit = IPNextPacketSeq(digit);
            peer.Socket().write(FrameText(QStringLiteral("Dr"), QString::number(sent), digit, QString()).toUtf8());
            peer.Socket().flush();
            ++sent;
        };
        QObject::connect(&peer.Socket(), &QTcpSocket::readyRead, &peer.Socket(), [&] {
            receipts += peer.Socket().readAll();
            if (receipts.size() >= receiptSize * sent && sent < kFrames) sendNext();
        });
        state.ResumeTiming();

        sendNext();
        const bool done = WaitFor([&] { return receipts.size() >= receiptSize * kFrames; }, kPatience);
        if (!done) state.SkipWithError("not every frame was receipted");
    }
}
BENCHMARK(BM_ThousandLevel2FramesReceived)->Unit(benchmark::kMillisecond)->UseRealTime();

// The link sends a thousand data frames; the peer receipts each as it arrives.
void BM_ThousandLevel2FramesSent(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Peer peer;
        if (!peer.AtLevel2(state)) break;
        QByteArray pending;
        QObject::connect(&peer.Socket(), &QTcpSocket::readyRead, &peer.Socket(), [&] {
            pending += peer.Socket().readAll();
            // Each whole "~FX/<digit>" is receipted under its digit; a frame whose digit has not
            // come yet waits for the next read.
            QByteArray answer;
            qsizetype at = 0;
            qsizetype keep = -1;
            while (true) {
                const qsizetype frame = pending.indexOf("~FX/", at);
                if (frame < 0) break;
                if (frame + 4 >= pending.size()) {
                    keep = frame;
                    break;
                }
                const char digit = pending.at(frame + 4);
                answer += QByteArray("~FX/") + digit + "%xR=" + digit;
                at = frame + 5;
            }
            pending = keep >= 0 ? pending.mid(keep) : pending.right(3);
            peer.Socket().write(answer);
            peer.Socket().flush();
        });
        state.ResumeTiming();

        for (int i = 0; i < kFrames; ++i) IPSend(QStringLiteral("Dr"), QString::number(i));
        WaitFor([] { return !Online().AwaitingReceipt; }, kPatience);
        if (Online().AwaitingReceipt) state.SkipWithError("the last frame was not receipted");
    }
}
BENCHMARK(BM_ThousandLevel2FramesSent)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    rvz::bench::BenchHost host(argc, argv);
    return rvz::bench::RunBenchmarks(argc, argv);
}
