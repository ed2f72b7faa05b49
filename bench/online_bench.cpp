// Online play's benchmarks. The game link: a level-4 frame built and taken apart again, the strip
// of repeated copies at the front of a received text, and a thousand level-2 frames over
// 127.0.0.1 each way (a raw peer sends them and the link takes each, with its receipt going back;
// the link sends them with the peer receipting each as it comes). The link's waits: a move ("OR")
// sent at level 4 until its receipt came (the peer answering at once), the share of a core one
// second of waiting for a receipt uses (cpu_percent), and the time from the peer's message to
// the game flow's waiting loop seeing what it set. The forum server kestrow,
// driven as the game drives it over the local link against a real FTP server on this computer: a
// whole listing of 100 waiting hosts, and one "RESV" round trip (the reservation a guest makes
// when it joins a host); both once with the game's side played plainly, once through the game's
// own forum link (LocalIPOpen, LocalIPSend and the waits on ForumReply). The public address found
// in a page of a megabyte of dotted numbers, and the offline game put aside and brought back with
// a full scoreboard. The online rule options' window: each preset and "Clear" pressed, with the
// box rules each press runs. The connection's life: the tear-down of an online game until the
// offline game is back, and one tick of the waiting host's timer. The online window: a chat line
// received and drawn, and the host-list layout opened with 100 hosts of a folder directory. The
// meeting of two copies: a direct host taking a guest on 127.0.0.1 until both settle level 4 with
// the fewest boxes (the guest played by a raw socket), and a whole online game of two copies of the
// game (two processes of the tests' online_peer) played by AutoPilot, in moves per second.
#include "core/state.h"
#include "display/table/layout_state.h"
#include "display/table/table_link.h"
#include "kestrow/forum_harness.h"
#include "model/game_seed.h"
#include "model/link_state.h"
#include "model/score_records.h"
#include "model/scoreboard_lines.h"
#include "model/state.h"
#include "online/addresses.h"
#include "online/comm_form.h"
#include "online/connect.h"
#include "online/neighbours.h"
#include "online/forum_link.h"
#include "online/frames.h"
#include "online/host_dir.h"
#include "online/host_list.h"
#include "online/lifecycle.h"
#include "online/window_view.h"
#include "online/link_socket.h"
#include "online/online_settings.h"
#include "online/pref_neg.h"
#include "online/state.h"
#include "online/waits.h"
#include "platform/events.h"
#include "platform/folders.h"
#include "platform/forms.h"
#include "prefs/state.h"
#include "scoring/scoreboard_file.h"
#include "support/free_port.h"
#include "support/loopback_peer.h"
#include "support/patience.h"
#include "support/test_peer.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPainter>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include "bench_host.h"
#include "bench_round.h"
#include "bench_table.h"

#include <benchmark/benchmark.h>
#include <cstdio>

#include <algorithm>
#include <chrono>

namespace {

using namespace rvz;
using rvz::bench::ProcessSeconds;
using rvz::bench::WallSeconds;
using rvz::testing::FtpServer;
using rvz::testing::GameSide;

constexpr int kFrames = 1000;
// A safety limit for the waits, generous for a loaded machine; never a measure.
constexpr int kPatience = rvz::testing::kPatienceMs;

void SetLevel(int level) {
    Online().ProtocolLevel = level;
    Online().FrameTerminator = level >= 3 ? QStringLiteral("\r\n") : QString();
}

// The link fresh, its socket connected to a raw peer on 127.0.0.1.
class Peer {
public:
    Peer() {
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

// The peer sends a thousand data frames one after the other, as a level-2 peer does (it waits for
// no receipt); the link takes each as the next one begins, the last once the peer is quiet, and
// receipts it.
void BM_ThousandLevel2FramesReceived(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Peer peer;
        if (!peer.AtLevel2(state)) break;
        const qsizetype receiptSize = FrameText(QStringLiteral("xR"), QStringLiteral("1"), 1, QString()).size();
        QByteArray frames;
        for (int sent = 0, digit = 0; sent < kFrames; ++sent) {
            digit = IPNextPacketSeq(digit);
            frames += FrameText(QStringLiteral("Dr"), QString::number(sent), digit, QString()).toUtf8();
        }
        QByteArray receipts;
        QObject::connect(&peer.Socket(), &QTcpSocket::readyRead, &peer.Socket(), [&] { receipts += peer.Socket().readAll(); });
        state.ResumeTiming();

        peer.Socket().write(frames);
        peer.Socket().flush();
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

// ------------------------------------------------------------------ the waits

// The link connected to a peer that answers as the other copy does, both at the level given, in
// an online game.
class AnsweringPeer {
public:
    explicit AnsweringPeer(int level) {
        ResetLinkState();
        ResetOnline();
        connected_ = peer.Connect();
        peer.SetLevel(level);
        LinkState().OnlineGame = true;
    }
    ~AnsweringPeer() {
        ResetOnline();
        ResetLinkState();
    }
    AnsweringPeer(const AnsweringPeer&) = delete;
    AnsweringPeer& operator=(const AnsweringPeer&) = delete;
    bool Ready(benchmark::State& state) const {
        if (!connected_) state.SkipWithError("no connection on 127.0.0.1");
        return connected_;
    }

    rvz::testing::TestPeer peer;

private:
    bool connected_ = false;
};

// One "OR" at level 4, from IPSend to its return: the frame out, the peer's receipt back, the
// confirmation out.
void BM_Level4MoveUntilItsReceipt(benchmark::State& state) {
    AnsweringPeer link(4);
    if (!link.Ready(state)) return;
    for (auto _ : state) {
        if (!IPSend(QStringLiteral("OR"), QStringLiteral("PC182/#MR3536240/#TS0/"))) state.SkipWithError("the send failed");
        if (Online().AwaitingReceipt) state.SkipWithError("the send returned without its receipt");
    }
}
BENCHMARK(BM_Level4MoveUntilItsReceipt)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer holds its receipt for a second, so the send waits that long (inside its first wait,
// before any resend); the share of one core used meanwhile.
void BM_OneSecondAwaitingTheReceipt(benchmark::State& state) {
    AnsweringPeer link(4);
    if (!link.Ready(state)) return;
    link.peer.leaveUnanswered = [](const rvz::testing::TestPeer::Message&) { return true; };
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        const int digit = IPNextPacketSeq(Online().OutSequence);
        QTimer::singleShot(1000, [&link, digit] {
            link.peer.SendRaw(FrameText(QStringLiteral("xR"), QString::number(digit), digit, QStringLiteral("\r\n")).toUtf8());
        });
        const double cpu0 = ProcessSeconds();
        const double wall0 = WallSeconds();
        IPSend(QStringLiteral("OR"), QStringLiteral("PC182/"));
        cpu += ProcessSeconds() - cpu0;
        wall += WallSeconds() - wall0;
        if (Online().AwaitingReceipt) state.SkipWithError("the wait ended without its receipt");
    }
    state.counters["cpu_percent"] = 100.0 * cpu / wall;
}
BENCHMARK(BM_OneSecondAwaitingTheReceipt)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer says it waits for this side's move ("MA" "TRUE") while the game flow's loop waits for
// that (at level 4, the level the game plays): from the peer's write to the loop seeing it.
void BM_ArrivalSeenByTheWaitingLoop(benchmark::State& state) {
    AnsweringPeer link(4);
    if (!link.Ready(state)) return;
    for (auto _ : state) {
        Online().PeerAwaitingMove = false;
        std::chrono::steady_clock::time_point sent;
        QTimer::singleShot(5, [&] {
            sent = std::chrono::steady_clock::now();
            link.peer.Send(QStringLiteral("MA"), QStringLiteral("TRUE"));
        });
        if (!WaitOnPeer([] { return Online().PeerAwaitingMove; })) state.SkipWithError("the wait stopped");
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count());
    }
}
BENCHMARK(BM_ArrivalSeenByTheWaitingLoop)->Unit(benchmark::kMillisecond)->UseManualTime();

// ------------------------------------------------------------------ the forum server

const QString kUser = QStringLiteral("fdg");
const QString kPassword = QStringLiteral("bench");

// A folder of `hosts` entry files below `root`: "" when they were written, else why not.
QString WriteEntries(const QTemporaryDir& root, int hosts) {
    if (!root.isValid() || !QDir(root.path()).mkpath(QStringLiteral("hosts"))) return QStringLiteral("no folder");
    for (int i = 0; i < hosts; ++i) {
        const QString name = QStringLiteral("10d0d%1d%2c54001XHost %3.pxh").arg(i / 200).arg(i % 200 + 1).arg(i);
        QFile file(root.filePath(QStringLiteral("hosts/") + name));
        if (!file.open(QIODevice::WriteOnly)) return QStringLiteral("no entry file");
        file.write("\"FN=" + name.toUtf8() + "\"\r\n");
    }
    return {};
}

// Both ways of playing the game's side answer the same three: a command and its reply ("" none in
// time or the link down), a command sent with no reply awaited (the listing's last "ACK"), and
// "SHUT" at the end.

// A folder of `hosts` entries served by the FTP server, and kestrow opened on it, the game's side
// played plainly.
struct ForumBench {
    QTemporaryDir root;
    FtpServer ftp;
    GameSide game;
    QString error;

    bool Start(int hosts) {
        if (const QString why = WriteEntries(root, hosts); !why.isEmpty()) return Fail(why);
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
    QString Ask(const QString& command) {
        const QByteArray reply = game.Ask(command.toUtf8());
        return reply == "<no reply>" ? QString() : QString::fromUtf8(reply);
    }
    void Tell(const QString& command) { game.Send(command.toUtf8()); }
    void Shut() { game.Ask("SHUT"); }
};

// The same through the game's own forum link: kestrow started by LocalIPOpen on a free port,
// every command sent with LocalIPSend, every reply waited for as the game waits (yielding until
// ForumReply holds one that is not "ACK").
struct LinkBench {
    QTemporaryDir root;
    FtpServer ftp;
    QString error;

    ~LinkBench() { ResetOnline(); }

    bool Start(int hosts) {
        ResetLinkState();
        ResetOnline();
        if (const QString why = WriteEntries(root, hosts); !why.isEmpty()) return Fail(why);
        if (!ftp.Start(root.path(), kUser, kPassword)) return Fail(ftp.Error());
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost)) return Fail(QStringLiteral("no free port"));
        ForumSetup().program = rvz::testing::KestrowProgram();
        ForumSetup().port = probe.serverPort();
        probe.close();
        if (!LocalIPOpen()) return Fail(QStringLiteral("kestrow did not connect"));
        Online().ForumOpen = true;
        LocalIPSend(QStringLiteral("OPEN") + ftp.Location(QStringLiteral("hosts"), kUser, kPassword));
        if (Reply() != QLatin1String("ICON") || Ask(QStringLiteral("ACK")) != QLatin1String("SERV") ||
            Ask(QStringLiteral("ACK")) != QLatin1String("ACCS")) {
            return Fail(QStringLiteral("kestrow did not open the directory"));
        }
        return true;
    }
    bool Fail(const QString& why) {
        error = why;
        return false;
    }
    // The next reply that is not "ACK", taken.
    static QString Reply() {
        WaitFor(
            [] {
                const QString& r = Online().ForumReply;
                return (!r.isEmpty() && r != QLatin1String("ACK")) || LocalWinsock().State() != net::kConnected;
            },
            kPatience);
        const QString reply = Online().ForumReply;
        Online().ForumReply.clear();
        return reply;
    }
    QString Ask(const QString& command) {
        Online().AwaitingAck = false;
        LocalIPSend(command);
        return Reply();
    }
    void Tell(const QString& command) { LocalIPSend(command); }
    void Shut() {
        if (LocalWinsock().State() == net::kConnected) Ask(QStringLiteral("SHUT"));
    }
};

// A listing from "CONN" to "<end filelist>" and its last "ACK": the number of names, -1 on failure.
template <class Bench>
int List(Bench& bench) {
    if (bench.Ask(QStringLiteral("CONN")) != QLatin1String("SCAN") || bench.Ask(QStringLiteral("ACK")) != QLatin1String("RETR")) {
        return -1;
    }
    int names = 0;
    for (QString reply = bench.Ask(QStringLiteral("LIST")); reply != QLatin1String("<end filelist>");
         reply = bench.Ask(QStringLiteral("ACK"))) {
        if (reply.isEmpty() || reply == QLatin1String("FTPFAIL")) return -1;
        ++names;
    }
    bench.Tell(QStringLiteral("ACK"));
    return names;
}

template <class Bench>
void ListOneHundredHosts(benchmark::State& state) {
    Bench bench;
    if (!bench.Start(100)) {
        state.SkipWithError(bench.error.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        if (List(bench) != 100) {
            state.SkipWithError("the listing did not bring the 100 hosts");
            return;
        }
    }
    bench.Shut();
}

// Only the reservation is timed; putting the entry back for the next round is not.
template <class Bench>
void ReserveRoundTrip(benchmark::State& state) {
    Bench bench;
    if (!bench.Start(1)) {
        state.SkipWithError(bench.error.toStdString().c_str());
        return;
    }
    const QString entry = QStringLiteral("10d0d0d1c54001XHost 0.pxh");
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const QString reply = bench.Ask(QStringLiteral("RESV") + entry);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (reply != QLatin1String("DONE")) {
            state.SkipWithError(("the reservation failed: " + reply).toStdString().c_str());
            return;
        }
        const QString back = bench.Ask(QStringLiteral("REIN") + entry);
        if (back != QLatin1String("DONE")) {
            state.SkipWithError(("the entry did not come back: " + back).toStdString().c_str());
            return;
        }
    }
    bench.Shut();
}

void BM_KestrowListsOneHundredHosts(benchmark::State& state) { ListOneHundredHosts<ForumBench>(state); }
BENCHMARK(BM_KestrowListsOneHundredHosts)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_KestrowReserveRoundTrip(benchmark::State& state) { ReserveRoundTrip<ForumBench>(state); }
BENCHMARK(BM_KestrowReserveRoundTrip)->Unit(benchmark::kMillisecond)->UseManualTime();
void BM_ForumLinkListsOneHundredHosts(benchmark::State& state) { ListOneHundredHosts<LinkBench>(state); }
BENCHMARK(BM_ForumLinkListsOneHundredHosts)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_ForumLinkReserveRoundTrip(benchmark::State& state) { ReserveRoundTrip<LinkBench>(state); }
BENCHMARK(BM_ForumLinkReserveRoundTrip)->Unit(benchmark::kMillisecond)->UseManualTime();

// ------------------------------------------------------------------ the addresses and the put-aside

// A megabyte of runs of digits and dots that are no address (too many fields, a field above 255,
// a version number), the address at its very end.
void BM_ExtractIPsFromAMegabytePage(benchmark::State& state) {
    const QString noise = QStringLiteral("1.2.3.4.5 256.1.1.1 v2.10 ... 10.0.0 ");
    // The page opens with markup: a run of digits at the very start would end the search there.
    QString page = QStringLiteral("<p>");
    while (page.size() < (1 << 20)) page += noise;
    page += QStringLiteral("203.0.113.5<br>");
    for (auto _ : state) {
        if (ExtractIPs(page) != QStringLiteral("203.0.113.5")) state.SkipWithError("the address was not found");
    }
    state.counters["chars"] = static_cast<double>(page.size());
}
BENCHMARK(BM_ExtractIPsFromAMegabytePage)->Unit(benchmark::kMillisecond);

// A round in play with a full scoreboard: 100 finished games and 80 rounds of the game in progress
// (the most a scoreboard holds), 12 cards each, 20 cards played.
void SetUpOfflineGame() {
    constexpr int kFinishedGames = 100;
    constexpr int kRounds = 80;
    QByteArray file;
    for (int game = 0; game < kFinishedGames; ++game)
        file += ScoreLineText({48, 4000.0 + game, 3, 9000.0 + game, 1000.0 + game % 50, 900.0 + game % 70});
    file += ScoreLineText({-1, -1, -1, -1, -1, -1});
    for (int r = 0; r < kRounds; ++r) file += ScoreLineText({48, 4711, 3, 9500, 10.0 + r % 7, 8.0 + r % 5});
    QFile scoreboard(ScoreboardFile(Core().PlayerName));
    if (scoreboard.open(QIODevice::WriteOnly | QIODevice::Truncate)) scoreboard.write(file);
    scoreboard.close();
    ResetGame();
    ResetScores();
    ResetScoreboard(kPlayerScoreboard);
    ReadScoreboard(kPlayerScoreboard);
    rvz::bench::DealRoundInPlay();
}

// Out and back once: both off copies written, then read into the game again; no notice (the
// minimal dialog), no rule option on.
void BM_OfflineGameOutAndBack(benchmark::State& state) {
    SetUpOfflineGame();
    Prefs().OnlineMinDialog = 1;
    for (auto _ : state) {
        OfflineGameState(kPutOfflineGameAside, kAnnounceOptionsOff);
        OfflineGameState(3, 4);
    }
    if (Scores().RoundCount != 80 || Game().PlayedCount != 20 || Online().OfflineGameAside)
        state.SkipWithError("the game did not come back");
}
BENCHMARK(BM_OfflineGameOutAndBack)->Unit(benchmark::kMillisecond);

// The end of an online game: the tear-down of a link connected on 127.0.0.1 until the offline game
// (put aside with a full scoreboard) is back and the status bar redrawn; the put-aside and the
// connection are made outside the measure. No notice (the minimal dialog).
void BM_TearDownWithTheOfflineGameBack(benchmark::State& state) {
    SetUpOfflineGame();
    Prefs().OnlineMinDialog = 1;
    rvz::testing::LoopbackPeer peer;
    for (auto _ : state) {
        state.PauseTiming();
        OfflineGameState(kPutOfflineGameAside, 0);
        if (!peer.Connect()) {
            state.SkipWithError("no connection on 127.0.0.1");
            break;
        }
        LinkState().OnlineGame = true;
        LinkState().OnlineRole = kRoleHost;
        state.ResumeTiming();
        bool notice = true;
        IPLinkDisconnect(notice);
    }
    if (Online().OfflineGameAside || LinkState().OnlineGame || Winsock().State() != net::kClosed || Scores().RoundCount != 80)
        state.SkipWithError("the offline game did not come back");
}
BENCHMARK(BM_TearDownWithTheOfflineGameBack)->Unit(benchmark::kMillisecond);

// One tick of the host timer while this side waits as host on 127.0.0.1: the listener looked at,
// the chat button drawn in its other picture and the status bar shown, one yield.
void BM_HostTimerTick(benchmark::State& state) {
    ResetOnline();
    ResetLinkState();
    IPListen(0);
    LinkState().WaitingAsHost = true;
    Online().ListenPort = Winsock().LocalPort();
    // The status bar's buttons of a waiting host: six of 16 pixels, the sixth the chat button.
    TableLayoutState& bar = TableLayout();
    bar.StatusButtonCount = 6;
    bar.ChatButtonIndex = 6;
    bar.StatusButtonSize = 16;
    bar.StatusButtonsLeft = 200;
    for (auto _ : state) HostWaitingTimer_Timer();
    if (Winsock().State() != net::kListening || !HostWaitingTimer().Enabled()) state.SkipWithError("the host stopped listening");
    LinkState().WaitingAsHost = false;
    SetHostWaitingTimerEnabled(false);
    IPClose();
}
BENCHMARK(BM_HostTimerTick)->Unit(benchmark::kMicrosecond);

// The online window's log off the screen: the lines drawn into a picture as the window draws them.
class PictureLog final : public OnlineWindowView {
public:
    PictureLog() : picture_(400, 300, QImage::Format_RGB32) { picture_.fill(Qt::white); }
    bool Shown() const override { return true; }
    void Clear() override {
        picture_.fill(Qt::white);
        y_ = 0;
        x_ = 0;
    }
    void Print(const QString& line) override {
        QPainter painter(&picture_);
        QFont font = painter.font();
        font.setBold(bold_);
        painter.setFont(font);
        painter.setPen(ToQColor(colour_));
        for (const QString& part : line.split(QStringLiteral("\r\n"))) {
            painter.drawText(x_, y_ + QFontMetrics(font).ascent(), part);
            y_ += TextHeight();
        }
        x_ = 0;
    }
    void SetForeColor(Color color) override { colour_ = color; }
    void SetBold(bool on) override { bold_ = on; }
    void SetCurrentX(int pixels) override { x_ = pixels; }
    void FillLine(Color color) override {
        QPainter painter(&picture_);
        painter.fillRect(0, y_, picture_.width(), TextHeight(), ToQColor(color));
    }
    int TextHeight() const override { return 16; }

private:
    QImage picture_;
    Color colour_ = kBlack;
    bool bold_ = false;
    int x_ = 0;
    int y_ = 0;
};

// A host directory folder of 100 waiting hosts.
class HostFolder {
public:
    HostFolder() {
        ResetOnline();
        ResetLinkState();
        for (int i = 1; i <= 100; ++i) {
            QFile file(QDir(folder_.path()).filePath(QStringLiteral("10d0d0d%1c54001XHost %1.pxh").arg(i)));
            if (file.open(QIODevice::WriteOnly)) file.write("\"FN=\"\r\n");
        }
        Prefs().OnlinePrivate = 1;
        Prefs().PrivateServer.Set(folder_.path());
        Online().CommFormMode = kCommFormHostList;
    }
    ~HostFolder() {
        Prefs().OnlinePrivate = 0;
        Prefs().PrivateServer.Set({});
        ResetOnline();
    }
    HostFolder(const HostFolder&) = delete;
    HostFolder& operator=(const HostFolder&) = delete;

private:
    QTemporaryDir folder_;
};

// The folder form's listing of 100 entries into the list (the log is not drawn).
void BM_FolderListingOf100Hosts(benchmark::State& state) {
    HostFolder folder;
    for (auto _ : state) FTPGetHostList(false);
    if (Online().HostCount != 100) state.SkipWithError("the list is not 100 hosts");
}
BENCHMARK(BM_FolderListingOf100Hosts)->Unit(benchmark::kMillisecond);

// The list of 100 hosts drawn into an off-screen log, one of them selected.
void BM_HostListDisplayOf100Hosts(benchmark::State& state) {
    HostFolder folder;
    FTPGetHostList(false);
    PictureLog log;
    SetOnlineWindowView(&log);
    Online().SelectedHost = 50;
    for (auto _ : state) HostListDisplay();
    SetOnlineWindowView(nullptr);
    if (Online().HostCount != 100) state.SkipWithError("the list is not 100 hosts");
}
BENCHMARK(BM_HostListDisplayOf100Hosts)->Unit(benchmark::kMillisecond);

// The online rule options' window on the screen, loaded from the default masks.
class PrefNegOnScreen {
public:
    PrefNegOnScreen() {
        ResetOnline();
        Online().DefaultRuleMaskA = 0;
        Online().DefaultRuleMaskB = 512;
        Online().PrefNegMode = kPrefNegEditing;
        window_.Show();
        DoEvents();
    }
    ~PrefNegOnScreen() {
        window_.Unload();
        DoEvents();
        ResetOnline();
    }
    PrefNegOnScreen(const PrefNegOnScreen&) = delete;
    PrefNegOnScreen& operator=(const PrefNegOnScreen&) = delete;

    PrefNeg& Window() { return window_; }

private:
    PrefNeg& window_ = FormInstance<PrefNeg>();
};

// One button pressed from the state another leaves (not measured); the box rules' runs per press
// (box_rule_runs, the most of any press in max_box_rule_runs).
void PressFrom(benchmark::State& state, CommandButton PrefNeg::*before, CommandButton PrefNeg::*pressed) {
    PrefNegOnScreen screen;
    PrefNeg& window = screen.Window();
    long runs = 0;
    long most = 0;
    for (auto _ : state) {
        state.PauseTiming();
        (window.*before).Click();
        const long start = window.BoxRuleRuns;
        state.ResumeTiming();
        (window.*pressed).Click();
        const long these = window.BoxRuleRuns - start;
        runs += these;
        most = std::max(most, these);
    }
    state.counters["box_rule_runs"] = benchmark::Counter(static_cast<double>(runs), benchmark::Counter::kAvgIterations);
    state.counters["max_box_rule_runs"] = static_cast<double>(most);
}

void BM_PrefNegRorizidPreset(benchmark::State& state) { PressFrom(state, &PrefNeg::Command3, &PrefNeg::Command2); }
BENCHMARK(BM_PrefNegRorizidPreset)->Unit(benchmark::kMillisecond);
void BM_PrefNegBinokelPreset(benchmark::State& state) { PressFrom(state, &PrefNeg::Command2, &PrefNeg::Command4); }
BENCHMARK(BM_PrefNegBinokelPreset)->Unit(benchmark::kMillisecond);
void BM_PrefNegRovavuziPreset(benchmark::State& state) { PressFrom(state, &PrefNeg::Command2, &PrefNeg::Command3); }
BENCHMARK(BM_PrefNegRovavuziPreset)->Unit(benchmark::kMillisecond);
void BM_PrefNegClear(benchmark::State& state) { PressFrom(state, &PrefNeg::Command2, &PrefNeg::ClrButt); }
BENCHMARK(BM_PrefNegClear)->Unit(benchmark::kMillisecond);

// The online window: one chat line received and drawn into the chat's history of 12 lines.
void BM_ChatLineReceivedAndDrawn(benchmark::State& state) {
    ResetOnline();
    ResetLinkState();
    LinkState().OnlineGame = true;
    LinkState().OnlineRole = kRoleGuest;
    CommFormSetup(kCommFormChat);
    for (int i = 0; i < kChatLinesKept; ++i) ChatUpdate(kChatSent, QStringLiteral("Line %1 of the conversation so far").arg(i));
    int n = 0;
    for (auto _ : state) {
        ChatUpdate(kChatReceived, QStringLiteral("Received line %1, a sentence of ordinary length").arg(++n));
        ChatShow();
    }
    FormInstance<CommForm>().Unload();
    ResetOnline();
    ResetLinkState();
}
BENCHMARK(BM_ChatLineReceivedAndDrawn)->Unit(benchmark::kMillisecond);

// The host-list layout opened with 100 hosts waiting in a folder directory: the window made, laid
// out and shown, its first scan listing and drawing them, then closed.
void BM_HostListLayoutOpenedWith100Hosts(benchmark::State& state) {
    HostFolder folder;
    for (auto _ : state) {
        Online().HostListFetched = false;
        // Shown without the modal loop, so that its activation (the scan) is through when Show
        // returns.
        CommFormSetup(kCommFormHostList);
        FormInstance<CommForm>().Show();
        FormInstance<CommForm>().Unload();
    }
    if (Online().HostCount != 100) state.SkipWithError("the list is not 100 hosts");
}
BENCHMARK(BM_HostListLayoutOpenedWith100Hosts)->Unit(benchmark::kMillisecond);
// The first deal as far as the link goes: the host's seed drawn, no game dealt.
class DealStandIn final : public OnlineGameNeighbour {
public:
    bool Shuffle() override {
        if (Game().DealSeedStatus == 1) SetGameSeed(1234567.0);
        Game().DealSeedStatus = 0;
        return true;
    }
};

using rvz::testing::FreePortPair;

// A direct host takes a guest: from the guest's connection to the host at level 4 ("OnlineMinDialog"
// on, every box answered at once). The guest is a raw socket speaking the handshake's frames.
void BM_HandshakeToLevel4(benchmark::State& state) {
    DealStandIn deal;
    OnlineNeighbours().game = &deal;
    SetModalAnswerer([](Form& form) { form.Unload(CloseReason::User); });
    PrefsState& p = Prefs();
    p.OnlineMinDialog = 1;
    p.OnlinePrefsA = 0;
    p.OnlinePrefsB = 512;
    p.OnlineName = QStringLiteral("Hazel");
    for (auto _ : state) {
        state.PauseTiming();
        ResetLinkState();
        ResetOnline();
        p.OnlineIPPort = FreePortPair();
        Online().HostingMode = 1;
        ConnectAsHost();
        if (Winsock().State() != net::kListening) {
            state.SkipWithError("the host does not listen");
            break;
        }
        QTcpSocket guest;
        QByteArray heard;
        QObject::connect(&guest, &QTcpSocket::readyRead, &guest, [&] { heard += guest.readAll(); });
        state.ResumeTiming();

        guest.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(p.OnlineIPPort));
        bool done = WaitFor([&] { return guest.state() == QAbstractSocket::ConnectedState; }, kPatience);
        guest.write("~FX/xL=4%Gwen%~FX/PF=Y0&512");
        guest.flush();
        done = done && WaitFor([&] { return heard.contains("PF="); }, kPatience);
        guest.write("~FX/HC=gbox (127.0.0.1:54002)Gwen");
        guest.flush();
        done = done && WaitFor([&] { return heard.contains("DF=") && Online().ProtocolLevel == 4; }, kPatience);
        if (!done) state.SkipWithError("the handshake did not reach level 4");

        state.PauseTiming();
        IPClose();
        state.ResumeTiming();
    }
    ClearModalAnswers();
    ResetOnlineNeighbours();
    ResetOnline();
}
BENCHMARK(BM_HandshakeToLevel4)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef RVZ_ONLINE_PEER
// Two copies of the game, each a process of its own under its own root, play one whole game by
// AutoPilot over 127.0.0.1; the moves both sent per second of the game (the processes' start and
// the handshake included in the time).
void BM_WholeOnlineAutoPilotGame(benchmark::State& state) {
    QTemporaryDir dir;
    double moves = 0;
    double seconds = 0;
    for (auto _ : state) {
        const int port = FreePortPair();
        const auto start = [&](const QString& role, const QString& name, QProcess& process) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            const QString root = dir.filePath(role);
            QDir().mkpath(root);
            env.insert(QString::fromLatin1(folders::kRootVariable), root);
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            process.setProcessEnvironment(env);
            process.start(QStringLiteral(RVZ_ONLINE_PEER), {role, QStringLiteral("direct"), QString::number(port), QStringLiteral("1"),
                                                            name, dir.filePath(role + QStringLiteral(".txt"))});
            process.waitForStarted(kPatience);
        };
        const auto lines = [&](const QString& role) {
            QFile file(dir.filePath(role + QStringLiteral(".txt")));
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(u'\n') : QStringList();
        };
        const auto began = std::chrono::steady_clock::now();
        QProcess host;
        QProcess guest;
        start(QStringLiteral("host"), QStringLiteral("Hazel"), host);
        WaitFor([&] { return lines(QStringLiteral("host")).contains(QStringLiteral("listening")); }, kPatience);
        start(QStringLiteral("guest"), QStringLiteral("Gideon"), guest);
        const bool ended = host.waitForFinished(300000) && guest.waitForFinished(60000);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        if (!ended) {
            // What each copy last wrote tells where the game stood.
            for (const QString& role : {QStringLiteral("host"), QStringLiteral("guest")}) {
                const QStringList written = lines(role);
                std::fprintf(stderr, "%s (%s):\n", qUtf8Printable(role),
                             (role == QLatin1String("host") ? host : guest).state() == QProcess::NotRunning ? "ended" : "running");
                for (qsizetype i = std::max<qsizetype>(0, written.size() - 12); i < written.size(); ++i)
                    if (!written[i].startsWith(QLatin1String("pack "))) std::fprintf(stderr, "  %s\n", qUtf8Printable(written[i]));
            }
            state.SkipWithError("the game did not end");
            break;
        }
        for (const QString& role : {QStringLiteral("host"), QStringLiteral("guest")})
            for (const QString& line : lines(role))
                if (line.startsWith(QLatin1String("moves "))) moves += line.mid(6).toDouble();
    }
    state.counters["moves"] = moves / std::max<double>(1, static_cast<double>(state.iterations()));
    state.counters["moves_per_second"] = seconds > 0 ? moves / seconds : 0;
}
BENCHMARK(BM_WholeOnlineAutoPilotGame)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
#endif


}  // namespace

int main(int argc, char** argv) {
    rvz::bench::BenchHost host(argc, argv);
    ResetCore();
    Core().PlayerName = QStringLiteral("Anna");
    QDir().mkpath(Core().WorkFolder);
    QDir().mkpath(Core().ScoreboardFolder);
    // The table's boxes, as the program has them: bringing the game back lays out and redraws it.
    const auto table = rvz::bench::UnwatchedTable();
    return rvz::bench::RunBenchmarks(argc, argv);
}
