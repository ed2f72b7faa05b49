// Two copies of the game play each other over 127.0.0.1: the helper online_peer run twice, each
// under its own root, one hosting and one joining, directly, through a host directory that is a
// plain folder, and through a relay that cuts every frame into pieces. Both play by AutoPilot; the
// test compares what each wrote: the same pack deal by deal, each game's totals mirrored, no error,
// and the offline scoreboard as it was before. A guest that leaves by Online > Disconnect is told to
// the host, whose offline game comes back as it was put aside. A peer of the test's own that sends a
// frame without end leaves each copy's memory bounded and the link ended with the box that says so;
// one that says less than a guest's hello holds the host only until its limit for a silent guest.

#include "hostile_guests.h"

#include "platform/events.h"
#include "platform/folders.h"
#include "support/free_port.h"
#include "support/qstring_print.h"
#include "support/sanitizer.h"
#include "support/temp_root.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace rvz::testing {
namespace {

// Safety limits, generous for a loaded machine; never a verdict on speed. A game's limit counts
// from the last thing either copy wrote (each frame the link sends or takes writes a line).
constexpr int kStartLimitMs = 60000;
constexpr int kGamesLimitMs = 400000;


struct PeerRecord {
    QStringList packs;
    // The chat: the window's steps ("shown", "hidden", "open", "sending", "sent"), and the lines
    // received and sent, each in order.
    QStringList chat;
    QStringList heard;
    QStringList said;
    QStringList games;
    QStringList boxes;
    QStringList window;
    QStringList errors;
    QString offline;
    QStringList offgame;
    qint64 peakKb = 0;
    bool ended = false;
};

class Peer {
public:
    Peer(const QString& root, const QString& output) : root_(root), output_(output) { QDir().mkpath(root); }
    ~Peer() {
        if (process_ && process_->state() != QProcess::NotRunning) {
            process_->kill();
            process_->waitForFinished(5000);
        }
    }
    void Start(const QStringList& arguments) {
        process_ = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(folders::kRootVariable), root_);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process_->setProcessEnvironment(env);
        process_->setProcessChannelMode(QProcess::ForwardedChannels);
        process_->start(QStringLiteral(RVZ_ONLINE_PEER), arguments + QStringList{});
        ASSERT_TRUE(process_->waitForStarted(kStartLimitMs));
    }
    QStringList Lines() const {
        QFile file(output_);
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    bool Wrote(const QString& start) const {
        for (const QString& line : Lines())
            if (line.startsWith(start)) return true;
        return false;
    }
    // The copy ended. False when it still runs after neither it nor its partner (if given) wrote
    // anything for limitMs: a game standing still, never a game slowed by a loaded machine.
    bool Finished(int limitMs, const Peer* partner = nullptr) {
        const auto written = [&] { return Written() + (partner != nullptr ? partner->Written() : 0); };
        for (;;) {
            const qint64 before = written();
            if (WaitFor([&] { return process_->state() == QProcess::NotRunning || written() != before; }, limitMs) &&
                process_->state() == QProcess::NotRunning)
                return true;
            if (written() == before) return false;
        }
    }
    int ExitCode() const { return process_->exitCode(); }
    // What the copy has written so far, in bytes.
    qint64 Written() const { return QFileInfo(output_).size(); }
    void Kill() {
        process_->kill();
        process_->waitForFinished(10000);
    }
    PeerRecord Record() const {
        PeerRecord r;
        for (const QString& line : Lines()) {
            if (line.startsWith(QLatin1String("pack "))) r.packs << line.mid(5);
            if (line.startsWith(QLatin1String("chat "))) r.chat << line.mid(5);
            if (line.startsWith(QLatin1String("heard "))) r.heard << line.mid(6);
            if (line.startsWith(QLatin1String("said "))) r.said << line.mid(5);
            if (line.startsWith(QLatin1String("game "))) r.games << line.mid(5);
            if (line.startsWith(QLatin1String("box "))) r.boxes << line.mid(4);
            if (line.startsWith(QLatin1String("window "))) r.window << line.mid(7);
            if (line.startsWith(QLatin1String("error "))) r.errors << line.mid(6);
            if (line.startsWith(QLatin1String("offline "))) r.offline = line.mid(8);
            if (line.startsWith(QLatin1String("offgame "))) r.offgame << line.mid(8);
            if (line.startsWith(QLatin1String("peak "))) r.peakKb = line.mid(5).toLongLong();
            if (line == QLatin1String("end")) r.ended = true;
        }
        return r;
    }

private:
    QString root_;
    QString output_;
    std::unique_ptr<QProcess> process_;
};

// Between a guest and the host: every chunk either side writes reaches the other cut at random
// points into pieces of up to kMaxPiece bytes, each after a short pause (as TCP may deliver it over
// a real network), in order and whole; a side's close reaches the other after its last piece.
// Each guest that comes gets a connection of its own to the host.
class Relay {
public:
    static constexpr int kMaxPiece = 40;
    static constexpr int kMaxPauseMs = 8;
    static constexpr int kReconnectMs = 50;

    Relay(quint16 listenPort, quint16 hostPort, quint32 seed) : hostPort_(hostPort), random_(seed) {
        listening_ = server_.listen(QHostAddress::LocalHost, listenPort);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] { Take(); });
    }
    bool Listening() const { return listening_; }
    // The bytes relayed, guest to host and host to guest.
    qint64 toHost = 0;
    qint64 toGuest = 0;
    // From now on the host's chat lines stay in the relay, each copy it sends: the line stalls on
    // its way to the guest, while the rest of what the host says (its receipts among it) and all
    // the guest says, its close too, pass as before. The frames of the game end in CR LF.
    void HoldToGuest() { holdToGuest_ = true; }
    // From now on the guest's next move reaches the host emptied, "OR=PC222/" as "OR=", and so does
    // every copy of it the guest sends again (a man in the middle that tampers with it); MoveEmptied
    // once it did. The frames of the game end in CR LF.
    void EmptyTheGuestsNextMove() { emptyNextMove_ = true; }
    bool MoveEmptied() const { return moveEmptied_; }
    // The bytes of the host's chat lines that the relay holds.
    qint64 HeldToGuest() const { return heldToGuest_.size(); }

private:
    struct Way {
        QTcpSocket* from = nullptr;
        QTcpSocket* to = nullptr;
        QByteArray queue;
        bool pumping = false;
        bool closed = false;
        qint64* count = nullptr;
        // The way to the host: its connection stood once (a refused one is tried again until then).
        bool reached = false;
    };

    // The start of a frame that is or may yet become a move: "~FX/<digit>%OR=".
    static bool MayBeAMove(QByteArrayView frame) {
        constexpr QByteArrayView kMove = "~FX/0%OR=";
        for (qsizetype i = 0; i < std::min(frame.size(), kMove.size()); ++i) {
            const bool fits = i == 4 ? frame[i] >= '0' && frame[i] <= '9' : frame[i] == kMove[i];
            if (!fits) return false;
        }
        return true;
    }

    void Take() {
        while (QTcpSocket* guest = server_.nextPendingConnection()) {
            auto* host = new QTcpSocket(guest);
            ways_.push_back(std::make_unique<Way>(Way{guest, host, {}, false, false, &toHost, false}));
            Way* toTheHost = ways_.back().get();
            ways_.push_back(std::make_unique<Way>(Way{host, guest, {}, false, false, &toGuest, false}));
            Way* toTheGuest = ways_.back().get();
            // What the guest says waits until the host's end stands.
            QObject::connect(host, &QTcpSocket::connected, &alive_, [this, host, toTheHost] {
                toTheHost->reached = true;
                host->setSocketOption(QAbstractSocket::LowDelayOption, 1);
                Pump(toTheHost);
            });
            // A host that has just let a guest go listens again a moment later: a guest that comes
            // meanwhile is refused, and its way to the host is tried again (as a person tries
            // again), its bytes and its close kept for the host until then.
            QObject::connect(host, &QTcpSocket::errorOccurred, &alive_, [this, host, toTheHost](QAbstractSocket::SocketError) {
                if (toTheHost->reached) return;
                QTimer::singleShot(kReconnectMs, &alive_, [this, host, toTheHost] {
                    if (!toTheHost->reached && host->state() == QAbstractSocket::UnconnectedState)
                        host->connectToHost(QHostAddress::LocalHost, hostPort_);
                });
            });
            guest->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            host->connectToHost(QHostAddress::LocalHost, hostPort_);
            for (Way* w : {toTheHost, toTheGuest}) {
                QObject::connect(w->from, &QTcpSocket::readyRead, &alive_, [this, w] {
                    w->queue += w->from->readAll();
                    Pump(w);
                });
                QObject::connect(w->from, &QTcpSocket::disconnected, &alive_, [this, w] {
                    w->queue += w->from->readAll();
                    w->closed = true;
                    Pump(w);
                });
            }
            toTheHost->queue += guest->readAll();
        }
    }
    void Pump(Way* w) {
        if (w->pumping || w->to->state() != QAbstractSocket::ConnectedState) return;
        qsizetype ready = w->queue.size();
        if (holdToGuest_ && w->count == &toGuest) {
            for (qsizetype line = w->queue.indexOf("%CV="); line >= 0; line = w->queue.indexOf("%CV=")) {
                const qsizetype start = w->queue.lastIndexOf("~FX", line);
                const qsizetype end = w->queue.indexOf("\r\n", line);
                if (start < 0 || end < 0) break;
                heldToGuest_ += w->queue.mid(start, end + 2 - start);
                w->queue.remove(start, end + 2 - start);
            }
            ready = w->queue.size();
            // A frame not whole yet stays until it is (it may be a chat line).
            const qsizetype last = w->queue.lastIndexOf("~FX");
            if (last >= 0 && w->queue.indexOf("\r\n", last) < 0) ready = last;
        }
        if ((emptyNextMove_ || !emptiedMove_.isEmpty()) && w->count == &toHost) {
            for (qsizetype move = w->queue.indexOf("%OR="); move >= 1; move = w->queue.indexOf("%OR=", move + 4)) {
                const qsizetype end = w->queue.indexOf("\r\n", move);
                if (end < 0) break;
                // The move as the guest sent it, its digit first: a copy the guest sends again
                // (its receipt was late, or the host passed the first over) is emptied as well.
                const QByteArray sent = w->queue.mid(move - 1, end - (move - 1));
                if (emptyNextMove_) {
                    emptiedMove_ = sent;
                    emptyNextMove_ = false;
                    moveEmptied_ = true;
                }
                if (sent == emptiedMove_) w->queue.remove(move + 4, end - (move + 4));
            }
            // A move not whole yet stays until it is. Only a move: the frames of the handshake
            // have no end mark.
            const qsizetype last = w->queue.lastIndexOf("~FX");
            if (last >= 0 && w->queue.indexOf("\r\n", last) < 0 && MayBeAMove(QByteArrayView(w->queue).sliced(last))) ready = last;
        }
        if (w->queue.isEmpty()) {
            if (w->closed) w->to->disconnectFromHost();
            return;
        }
        if (ready == 0) return;  // the rest of the frame comes with the next read
        const int length = 1 + static_cast<int>(random_.bounded(std::min<qsizetype>(ready, kMaxPiece)));
        w->to->write(w->queue.left(length));
        w->to->flush();
        *w->count += length;
        w->queue.remove(0, length);
        w->pumping = true;
        QTimer::singleShot(static_cast<int>(random_.bounded(kMaxPauseMs + 1)), &alive_, [this, w] {
            w->pumping = false;
            Pump(w);
        });
    }

    QTcpServer server_;
    quint16 hostPort_;
    QRandomGenerator random_;
    bool listening_ = false;
    bool holdToGuest_ = false;
    QByteArray heldToGuest_;
    bool emptyNextMove_ = false;
    bool moveEmptied_ = false;
    QByteArray emptiedMove_;
    std::vector<std::unique_ptr<Way>> ways_;
    // The context of every connection to the sockets and the pauses: the last member, it goes
    // first, so the sockets the server still holds say nothing to the ways gone before them.
    QObject alive_;
};

// A copy of the game's peer played by the test on a raw socket: it goes through the handshake as
// a guest or a host of the game would, then sends the start of a frame and never its end.
class EndlessPeer {
public:
    // The start of a chat frame at level 4, and what follows it: far more than a frame's bound.
    static constexpr int kFloodMegabytes = 100;

    void Use(QTcpSocket* socket) {
        socket_.reset(socket);
        QObject::connect(socket, &QTcpSocket::readyRead, [this] { got_ += socket_->readAll(); });
    }
    void Write(const QByteArray& bytes) {
        socket_->write(bytes);
        socket_->flush();
    }
    // The game wrote this text (a safety limit; never a verdict).
    bool Got(const QByteArray& text) {
        return WaitFor([&] { return got_.contains(text) || socket_->state() != QAbstractSocket::ConnectedState; }, 60000) &&
               got_.contains(text);
    }
    // The frame that never ends: written while the game keeps the connection.
    void Flood() {
        Write("~FX/1%CV=");
        const QByteArray megabyte(1024 * 1024, 'x');
        for (int i = 0; i < kFloodMegabytes && socket_->state() == QAbstractSocket::ConnectedState; ++i) {
            socket_->write(megabyte);
            WaitFor([&] { return socket_->bytesToWrite() < megabyte.size() || socket_->state() != QAbstractSocket::ConnectedState; },
                    60000);
        }
    }
    QTcpSocket& Socket() { return *socket_; }

private:
    std::unique_ptr<QTcpSocket> socket_;
    QByteArray got_;
};

// A raw connection of the test's own to a waiting host's port (or a relay before it). The host
// listens again a moment after it let the last guest go: a refused attempt is tried again.
std::unique_ptr<QTcpSocket> ConnectedTo(int port, int limitMs) {
    auto socket = std::make_unique<QTcpSocket>();
    WaitFor(
        [&] {
            if (socket->state() == QAbstractSocket::ConnectedState) return true;
            if (socket->state() == QAbstractSocket::UnconnectedState)
                socket->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
            return false;
        },
        limitMs, 50);
    return socket;
}

// What a copy wrote but its packs, one line each: enough to see where two copies parted.
std::string Unpacked(const QStringList& lines) {
    std::string text;
    for (const QString& line : lines)
        if (!line.startsWith(QLatin1String("pack "))) text += line.toStdString() + '\n';
    return text;
}

// "n own opponent" as the other side wrote it.
QString Mirrored(const QString& game) {
    const QStringList f = game.split(u' ');
    return f.size() == 3 ? f[0] + u' ' + f[2] + u' ' + f[1] : game;
}

class OnlinePair : public TempRootTest {
protected:
    void SetUp() override {
        TempRootTest::SetUp();
        port = FreePortPair();
        ASSERT_NE(port, 0);
        directory = Root().File(QStringLiteral("directory"));
        QDir().mkpath(directory);
        host = std::make_unique<Peer>(Root().File(QStringLiteral("host")), Root().File(QStringLiteral("host.txt")));
        guest = std::make_unique<Peer>(Root().File(QStringLiteral("guest")), Root().File(QStringLiteral("guest.txt")));
    }
    QStringList Arguments(const char* role, const char* mode, int games, const char* name, const char* output) {
        // The guest that leaves watches the host's output, the host that holds its starter box the
        // guest's; the others may use the folder.
        const bool leaving = qstrcmp(mode, "leave") == 0 && qstrcmp(role, "guest") == 0;
        const bool holding = qstrcmp(mode, "starter") == 0 && qstrcmp(role, "host") == 0;
        const QString watched = leaving ? Root().File(QStringLiteral("host.txt"))
                                : holding ? Root().File(QStringLiteral("guest.txt"))
                                          : directory;
        return {QString::fromLatin1(role), QString::fromLatin1(mode), QString::number(port),
                QString::number(games),    QString::fromLatin1(name), Root().File(QString::fromLatin1(output)),
                watched};
    }
    // The host started and listening.
    void StartHost(const char* mode, int games) {
        host->Start(Arguments("host", mode, games, "Hazel", "host.txt"));
        ASSERT_TRUE(WaitFor([this] { return host->Wrote(QStringLiteral("listening")) || host->Wrote(QStringLiteral("end")); },
                            kStartLimitMs));
        ASSERT_TRUE(host->Wrote(QStringLiteral("listening")));
    }
    // The host listening, then the guest started.
    void StartBoth(const char* mode, int games) {
        ASSERT_NO_FATAL_FAILURE(StartHost(mode, games));
        guest->Start(Arguments("guest", mode, games, "Gideon", "guest.txt"));
    }
    // A relay before the host's port, at a port of the test's own (relayPort, 0 when none was
    // found) and cutting by a fresh seed (relaySeed, for the failure's report), or the one
    // RVZ_RELAY_SEED gives.
    std::unique_ptr<Relay> RelayBeforeTheHost() {
        relayPort = 0;
        for (int attempt = 0; attempt < 20 && (relayPort == 0 || std::abs(relayPort - port) <= 1); ++attempt) relayPort = FreePortPair();
        // RVZ_RELAY_SEED cuts as a failure's report said.
        bool given = false;
        relaySeed = qEnvironmentVariable("RVZ_RELAY_SEED").toUInt(&given);
        if (!given) relaySeed = QRandomGenerator::system()->generate();
        return std::make_unique<Relay>(static_cast<quint16>(relayPort), static_cast<quint16>(port), relaySeed);
    }
    // Until done(): false when neither copy wrote anything for limitMs meanwhile (the game stands
    // still), however long the game takes while it goes on.
    bool WhileTheGameGoesOn(const std::function<bool()>& done, int limitMs = kGamesLimitMs) {
        const auto written = [this] { return host->Written() + guest->Written(); };
        for (;;) {
            const qint64 before = written();
            if (WaitFor([&] { return done() || written() != before; }, limitMs) && done()) return true;
            if (written() == before) return done();
        }
    }
    // The lines the host wrote into its online window's log that let a guest go.
    int GuestsLetGo() const { return static_cast<int>(host->Record().window.filter(QStringLiteral("A guest was let go")).size()); }
    // The host, having let guests go and waited on, plays a game with a guest of this game (through
    // the port given) and accepted only that one.
    void ExpectTheNextGuestPlays(int guestPort) {
        QStringList guestArguments = Arguments("guest", "direct", 1, "Gideon", "guest.txt");
        guestArguments[2] = QString::number(guestPort);
        guest->Start(guestArguments);
        PeerRecord h, g;
        ASSERT_NO_FATAL_FAILURE(ExpectPlayedAlike(1, h, g));
        EXPECT_EQ(h.boxes.filter(QStringLiteral("Guest Acceptance")).size(), 1) << h.boxes.join(u'\n').toStdString();
        for (const QString& box : h.boxes) {
            EXPECT_FALSE(box.contains(QStringLiteral("cannot read")) || box.contains(QStringLiteral("Waiting For Remote Opponent")) ||
                         box.contains(QStringLiteral("Timed Out")))
                << box.toStdString();
        }
        EXPECT_EQ(h.offline, QStringLiteral("same"));
        EXPECT_EQ(g.offline, QStringLiteral("same"));
    }
    // Both copies ended in order, without an error, having played `games` games alike: each game's
    // totals mirrored and, deal by deal, the same pack (at least one deal a game). What each wrote
    // is left in `h` and `g`.
    void ExpectPlayedAlike(int games, PeerRecord& h, PeerRecord& g) {
        ASSERT_TRUE(host->Finished(kGamesLimitMs, guest.get()));
        ASSERT_TRUE(guest->Finished(kStartLimitMs, host.get()));
        EXPECT_EQ(host->ExitCode(), 0);
        EXPECT_EQ(guest->ExitCode(), 0);
        h = host->Record();
        g = guest->Record();
        EXPECT_TRUE(h.ended && g.ended);
        EXPECT_TRUE(h.errors.isEmpty()) << h.errors.join(u'\n').toStdString();
        EXPECT_TRUE(g.errors.isEmpty()) << g.errors.join(u'\n').toStdString();
        ASSERT_EQ(h.games.size(), games) << host->Lines().join(u'\n').toStdString();
        ASSERT_EQ(g.games.size(), games) << guest->Lines().join(u'\n').toStdString();
        for (int i = 0; i < games; ++i)
            EXPECT_EQ(Mirrored(h.games[i]), g.games[i]) << "host:\n" << Unpacked(host->Lines()) << "guest:\n" << Unpacked(guest->Lines());
        EXPECT_GE(h.packs.size(), games);
        EXPECT_EQ(h.packs, g.packs);
    }
    void PlayGames(const char* mode) {
        constexpr int kGames = 3;
        StartBoth(mode, kGames);
        PeerRecord h, g;
        ASSERT_NO_FATAL_FAILURE(ExpectPlayedAlike(kGames, h, g));
        EXPECT_EQ(h.offline, QStringLiteral("same"));
        EXPECT_EQ(g.offline, QStringLiteral("same"));
        // The guest was told that the host left.
        EXPECT_TRUE(g.boxes.filter(QStringLiteral("Your opponent has disconnected.")).size() >= 1) << g.boxes.join(u'\n').toStdString();
    }

    int port = 0;
    int relayPort = 0;
    quint32 relaySeed = 0;
    QString directory;
    std::unique_ptr<Peer> host;
    std::unique_ptr<Peer> guest;
};

TEST_F(OnlinePair, ThreeGamesDirect) { PlayGames("direct"); }

TEST_F(OnlinePair, ThreeGamesThroughAFolderDirectory) {
    PlayGames("folder");
    // Once the host accepted, neither its entry nor the guest's reserved copy is left.
    EXPECT_TRUE(QDir(directory).entryList(QDir::Files).isEmpty()) << QDir(directory).entryList(QDir::Files).join(u' ').toStdString();
}

TEST_F(OnlinePair, AGameWhoseEveryFrameIsCutIntoPiecesOnItsWay) {
    // The guest joins through the relay, which passes everything on to the host's port.
    const auto relay = RelayBeforeTheHost();
    SCOPED_TRACE(::testing::Message() << "relay seed " << relaySeed);
    ASSERT_NE(relayPort, 0);
    ASSERT_TRUE(relay->Listening());
    constexpr int kGames = 1;
    ASSERT_NO_FATAL_FAILURE(StartHost("direct", kGames));
    QStringList guestArguments = Arguments("guest", "direct", kGames, "Gideon", "guest.txt");
    guestArguments[2] = QString::number(relayPort);
    guest->Start(guestArguments);
    PeerRecord h, g;
    ASSERT_NO_FATAL_FAILURE(ExpectPlayedAlike(kGames, h, g));
    // Nothing was lost on the way: no box of a broken link before the host left.
    for (const PeerRecord* r : {&h, &g}) {
        for (const QString& box : r->boxes) {
            EXPECT_FALSE(box.contains(QStringLiteral("cannot read")) || box.contains(QStringLiteral("Timed Out")) ||
                         box.contains(QStringLiteral("no longer communicate")))
                << box.toStdString();
        }
    }
    EXPECT_TRUE(g.boxes.filter(QStringLiteral("Your opponent has disconnected.")).size() >= 1) << g.boxes.join(u'\n').toStdString();
    EXPECT_TRUE(h.boxes.filter(QStringLiteral("Your opponent has disconnected.")).isEmpty()) << h.boxes.join(u'\n').toStdString();
    EXPECT_GT(relay->toHost, 0);
    EXPECT_GT(relay->toGuest, 0);
}

TEST_F(OnlinePair, AMoveEmptiedOnItsWayIsRefusedAndEndsTheSessionTellingTheHostOnce) {
    // A man in the middle turns one of the guest's moves into "OR=": the host acknowledges the
    // frame but refuses the move as it refuses every move it cannot read, tells its player once,
    // and ends the link; neither side waits on in silence.
    const auto relay = RelayBeforeTheHost();
    SCOPED_TRACE(::testing::Message() << "relay seed " << relaySeed);
    ASSERT_NE(relayPort, 0);
    ASSERT_TRUE(relay->Listening());
    // Only the game's turns send moves: the first the guest sends is emptied, whenever it comes.
    relay->EmptyTheGuestsNextMove();
    ASSERT_NO_FATAL_FAILURE(StartHost("direct", 1));
    QStringList guestArguments = Arguments("guest", "direct", 1, "Gideon", "guest.txt");
    guestArguments[2] = QString::number(relayPort);
    guest->Start(guestArguments);
    ASSERT_TRUE(host->Finished(kGamesLimitMs, guest.get()));
    ASSERT_TRUE(guest->Finished(kGamesLimitMs, host.get()));
    EXPECT_TRUE(relay->MoveEmptied());
    const PeerRecord h = host->Record();
    const PeerRecord g = guest->Record();
    const std::string both = "host:\n" + h.boxes.join(u'\n').toStdString() + "\nguest:\n" + g.boxes.join(u'\n').toStdString();
    EXPECT_EQ(h.boxes.filter(QStringLiteral("Protocol error: the online opponent's move was refused (an empty move).")).size(), 1)
        << both;
    EXPECT_EQ(h.boxes.filter(QStringLiteral("Protocol error")).size(), 1) << both;
    EXPECT_TRUE(h.games.isEmpty()) << "the game ended at the refused move";
    EXPECT_TRUE(h.errors.isEmpty()) << h.errors.join(u'\n').toStdString();
    EXPECT_TRUE(g.errors.isEmpty()) << g.errors.join(u'\n').toStdString();
    // The guest learns that the link ended.
    EXPECT_EQ(g.boxes.filter(QStringLiteral("Your opponent has disconnected.")).size() +
                  g.boxes.filter(QStringLiteral("Can no longer communicate with opponent.")).size(),
              1)
        << both;
    EXPECT_EQ(host->ExitCode(), 0);
    EXPECT_EQ(guest->ExitCode(), 0);
    EXPECT_EQ(h.offline, QStringLiteral("same"));
    EXPECT_EQ(g.offline, QStringLiteral("same"));
}

TEST_F(OnlinePair, AGuestThatSkipsTheHandshakeIsLetGoAndTheNextPlaysThroughARelayThatCutsFrames) {
    // Guests that send only a request to play, cut into pieces on their way, and leave at once or a
    // moment later: none is taken, the host notices each close and waits on, and a guest of this
    // game that comes next through the same relay plays a game to its end.
    const auto relay = RelayBeforeTheHost();
    SCOPED_TRACE(::testing::Message() << "relay seed " << relaySeed);
    ASSERT_NE(relayPort, 0);
    ASSERT_TRUE(relay->Listening());
    ASSERT_NO_FATAL_FAILURE(StartHost("direct", 1));
    const QByteArray requests[] = {"(" + QByteArray(5000, '9') + ")", "(1.2.3.4)" + QByteArray(5000, 'N'),
                                   "evilbox (127.0.0.1:54002)Evil"};
    int letGo = 0;
    for (const QByteArray& request : requests) {
        for (const int leaveAfterMs : {0, 300}) {
            SCOPED_TRACE(::testing::Message() << request.left(12).constData() << " leaving after " << leaveAfterMs << " ms");
            const auto skipping = ConnectedTo(relayPort, kStartLimitMs);
            ASSERT_EQ(skipping->state(), QAbstractSocket::ConnectedState);
            skipping->write("~FX/HC=" + request);
            skipping->flush();
            QTimer::singleShot(leaveAfterMs, skipping.get(), [&skipping] { skipping->disconnectFromHost(); });
            ++letGo;
            ASSERT_TRUE(WaitFor([&] { return GuestsLetGo() == letGo || host->Wrote(QStringLiteral("end")); }, kStartLimitMs))
                << host->Lines().join(u'\n').toStdString();
            ASSERT_EQ(GuestsLetGo(), letGo) << host->Lines().join(u'\n').toStdString();
            ASSERT_TRUE(WaitFor([&] { return skipping->state() == QAbstractSocket::UnconnectedState; }, kStartLimitMs));
            ASSERT_TRUE(host->Record().boxes.filter(QStringLiteral("Guest Acceptance")).isEmpty())
                << "the host's player was asked nothing: " << host->Lines().join(u'\n').toStdString();
        }
    }
    ASSERT_NO_FATAL_FAILURE(ExpectTheNextGuestPlays(relayPort));
    EXPECT_EQ(GuestsLetGo(), letGo);
}

TEST_F(OnlinePair, AWaitingHostLetsEachHostileGuestGoAndTheNextGuestPlaysAGame) {
    ASSERT_NO_FATAL_FAILURE(StartHost("direct", 1));
    int letGo = 0;
    for (const HostileGuest& c : HostileGuests()) {
        SCOPED_TRACE(c.what);
        const auto hostile = ConnectedTo(port, kStartLimitMs);
        ASSERT_EQ(hostile->state(), QAbstractSocket::ConnectedState);
        hostile->write(c.bytes);
        QByteArray read;
        ASSERT_TRUE(WaitFor(
            [&] {
                read += hostile->readAll();
                return hostile->state() == QAbstractSocket::UnconnectedState;
            },
            kStartLimitMs))
            << host->Lines().join(u'\n').toStdString();
        read += hostile->readAll();
        for (const char* code : {"AK=", "OK=", "DF=", "DE="}) EXPECT_FALSE(read.contains(code)) << code;
        if (!c.leaves) ++letGo;
        ASSERT_TRUE(WaitFor([&] { return GuestsLetGo() == letGo; }, kStartLimitMs)) << host->Lines().join(u'\n').toStdString();
        ASSERT_FALSE(host->Wrote(QStringLiteral("end")));
        ASSERT_TRUE(host->Record().boxes.filter(QStringLiteral("Guest Acceptance")).isEmpty())
                << "the host's player was asked nothing: " << host->Lines().join(u'\n').toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(ExpectTheNextGuestPlays(port));
    EXPECT_TRUE(host->Record().boxes.filter(QStringLiteral("Your guest is no longer connected")).isEmpty());
}

TEST_F(OnlinePair, AGuestThatSaysLessThanItsHelloIsLetGoAtTheLimitAndASlowGuestThenPlays) {
    // Connections of the test's own that say a part of a guest's hello (its level and its offer)
    // or nothing, then stay quiet: the host's watch lets each go at its limit for a silent guest,
    // and meanwhile the next guest is refused. Then a guest of this game whose player takes longer
    // than that limit over the rules box is held, accepted and plays a game.
    ASSERT_NO_FATAL_FAILURE(StartHost("direct", 1));
    const auto silentLetGo = [this] {
        return host->Record().window.filter(QStringLiteral("A guest was let go: it did not introduce itself in time.")).size();
    };
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {{"nothing at all", ""}, {"its level alone", "~FX/xL=4%Eve%"}, {"its offer alone", "~FX/PF=Y0&512"}};
    qsizetype letGo = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto partial = ConnectedTo(port, kStartLimitMs);
        ASSERT_EQ(partial->state(), QAbstractSocket::ConnectedState);
        partial->write(c.bytes);
        partial->flush();
        // The next guest finds nobody: refused, or (had it come before the host took the first from
        // the system's queue) closed as the host stops listening.
        QTcpSocket refused;
        refused.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
        ASSERT_TRUE(WaitFor([&] { return refused.state() == QAbstractSocket::UnconnectedState; }, kStartLimitMs))
            << "the next guest's attempt ended";
        EXPECT_TRUE(refused.error() == QAbstractSocket::ConnectionRefusedError || refused.error() == QAbstractSocket::RemoteHostClosedError)
            << refused.errorString().toStdString();
        EXPECT_TRUE(refused.readAll().isEmpty());
        QByteArray read;
        ASSERT_TRUE(WaitFor(
            [&] {
                read += partial->readAll();
                return partial->state() == QAbstractSocket::UnconnectedState;
            },
            kStartLimitMs))
            << "the host let the guest go: " << host->Lines().join(u'\n').toStdString();
        read += partial->readAll();
        for (const char* code : {"AK=", "OK=", "DF=", "DE="}) EXPECT_FALSE(read.contains(code)) << code;
        ++letGo;
        ASSERT_TRUE(WaitFor([&] { return silentLetGo() == letGo; }, kStartLimitMs)) << host->Lines().join(u'\n').toStdString();
        ASSERT_FALSE(host->Wrote(QStringLiteral("end")));
        ASSERT_TRUE(host->Record().boxes.filter(QStringLiteral("Guest Acceptance")).isEmpty())
            << "the host's player was asked nothing: " << host->Lines().join(u'\n').toStdString();
    }

    guest->Start(Arguments("guest", "slow", 1, "Gideon", "guest.txt"));
    PeerRecord h, g;
    ASSERT_NO_FATAL_FAILURE(ExpectPlayedAlike(1, h, g));
    EXPECT_TRUE(guest->Wrote(QStringLiteral("rules held"))) << g.boxes.join(u'\n').toStdString();
    EXPECT_EQ(h.boxes.filter(QStringLiteral("Guest Acceptance")).size(), 1) << h.boxes.join(u'\n').toStdString();
    EXPECT_EQ(silentLetGo(), letGo) << "the slow guest was held";
    EXPECT_EQ(h.offline, QStringLiteral("same"));
    EXPECT_EQ(g.offline, QStringLiteral("same"));
}

// What a copy that was sent a frame without end wrote: the link ended and was told (by the box that
// says the peer sent what it cannot read, or, where the flood came under a box of the game, by the
// lost opponent's once that box had gone), its memory bounded all the while, the offline game back.
void ExpectEndedBounded(const PeerRecord& r) {
    EXPECT_TRUE(r.ended);
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join(u'\n').toStdString();
    const qsizetype unreadable = r.boxes.filter(QStringLiteral("cannot read")).size();
    EXPECT_TRUE(unreadable == 1 || (unreadable == 0 && !r.boxes.filter(QStringLiteral("Your opponent has disconnected")).isEmpty()))
        << r.boxes.join(u'\n').toStdString();
    EXPECT_GT(r.peakKb, 0);
    if (!kAddressSanitizer) {  // its allocator's quarantine holds what the program let go
        EXPECT_LT(r.peakKb, 100 * 1024) << "kB at the peak";
    }
    EXPECT_EQ(r.offline, QStringLiteral("same"));
}

TEST_F(OnlinePair, AHostSentAFrameWithoutEndDropsTheGuestAndStaysBounded) {
    host->Start(Arguments("host", "direct", 1, "Hazel", "host.txt"));
    ASSERT_TRUE(WaitFor([this] { return host->Wrote(QStringLiteral("listening")) || host->Wrote(QStringLiteral("end")); },
                        kStartLimitMs));
    EndlessPeer guestPeer;
    auto* socket = new QTcpSocket;
    socket->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
    ASSERT_TRUE(socket->waitForConnected(kStartLimitMs));
    guestPeer.Use(socket);
    guestPeer.Write("~FX/xL=4%Raw%");
    guestPeer.Write("~FX/PF=Y0&512");
    ASSERT_TRUE(guestPeer.Got("~FX/PF="));
    guestPeer.Write("~FX/HC=raw (127.0.0.1:" + QByteArray::number(port + 1) + ")Raw");
    ASSERT_TRUE(guestPeer.Got("~FX/DF="));
    guestPeer.Write("~FX/AK=DEAL");
    ASSERT_TRUE(WaitFor([this] { return host->Wrote(QStringLiteral("online")) || host->Wrote(QStringLiteral("end")); }, kStartLimitMs));
    guestPeer.Flood();
    ASSERT_TRUE(host->Finished(kGamesLimitMs, guest.get()));
    EXPECT_EQ(host->ExitCode(), 0);
    ExpectEndedBounded(host->Record());
}

TEST_F(OnlinePair, AGuestSentAFrameWithoutEndDropsTheHostAndStaysBounded) {
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost, static_cast<quint16>(port)));
    guest->Start(Arguments("guest", "direct", 1, "Gideon", "guest.txt"));
    ASSERT_TRUE(WaitFor([&] { return listener.hasPendingConnections(); }, kStartLimitMs));
    EndlessPeer hostPeer;
    QTcpSocket* socket = listener.nextPendingConnection();
    socket->setParent(nullptr);
    hostPeer.Use(socket);
    ASSERT_TRUE(hostPeer.Got("~FX/PF="));
    hostPeer.Write("~FX/xL=4%Raw%");
    hostPeer.Write("~FX/PF=Y0&512");
    ASSERT_TRUE(hostPeer.Got("~FX/HC="));
    hostPeer.Write("~FX/OK=raw (127.0.0.1)Raw");
    hostPeer.Write("~FX/DF=1234567");
    ASSERT_TRUE(hostPeer.Got("~FX/AK=DEAL")) << guest->Lines().join(u'\n').toStdString();
    ASSERT_TRUE(WaitFor([this] { return guest->Wrote(QStringLiteral("online")) || guest->Wrote(QStringLiteral("end")); }, kStartLimitMs));
    hostPeer.Flood();
    ASSERT_TRUE(guest->Finished(kGamesLimitMs, host.get()));
    EXPECT_EQ(guest->ExitCode(), 0);
    ExpectEndedBounded(guest->Record());
}

// No box of a broken link: nothing was lost on the way, and no wait gave up.
void ExpectNoBrokenLink(const PeerRecord& r) {
    for (const QString& box : r.boxes) {
        EXPECT_FALSE(box.contains(QStringLiteral("cannot read")) || box.contains(QStringLiteral("Timed Out")) ||
                     box.contains(QStringLiteral("no longer communicate")) || box.contains(QStringLiteral("Waiting For Remote Opponent")))
            << box.toStdString();
    }
}

TEST_F(OnlinePair, TheHostsChatLinesMidRoundEachArriveOnceAndTheGameGoesOn) {
    // The host chats from its window while the guest is to move: several lines, one of them sent
    // by a double click on Send, one by Enter; the guest's window opens at the first and shows
    // them all while it is up, and the guest answers. Then both play the game to its end.
    StartBoth("chat", 1);
    PeerRecord h, g;
    ASSERT_NO_FATAL_FAILURE(ExpectPlayedAlike(1, h, g));
    const std::string both = "host:\n" + Unpacked(host->Lines()) + "guest:\n" + Unpacked(guest->Lines());
    ASSERT_EQ(h.said.size(), 4) << both;
    EXPECT_EQ(g.heard, h.said) << "each line once, in order: " << both;
    EXPECT_EQ(h.heard, g.said) << both;
    EXPECT_EQ(g.said.size(), 1) << both;
    // The guest's window came up once, at the first line, and had them all before it went.
    EXPECT_EQ(g.chat, (QStringList{QStringLiteral("shown"), QStringLiteral("hidden")})) << both;
    const QStringList guestLines = guest->Lines();
    const qsizetype hidden = guestLines.indexOf(QStringLiteral("chat hidden"));
    ASSERT_GE(hidden, 0) << both;
    for (const QString& line : h.said) EXPECT_LT(guestLines.indexOf(QStringLiteral("heard ") + line), hidden) << line.toStdString();
    EXPECT_EQ(h.chat, (QStringList{QStringLiteral("shown"), QStringLiteral("hidden")})) << both;
    ExpectNoBrokenLink(h);
    ExpectNoBrokenLink(g);
    EXPECT_EQ(h.offline, QStringLiteral("same"));
    EXPECT_EQ(g.offline, QStringLiteral("same"));
}

TEST_F(OnlinePair, ChatLinesDuringEveryKindOfWaitWithBothWindowsLeftUpWhileTheGameGoesOn) {
    // Each side says a line just before its first card, its first take and its first meld, while
    // the other waits for that move, and the guest one after a later deal while the host waits for
    // its answer. Each side's window, opened by the other side's line during such a wait, stays up
    // to the end while both sides play on under it; every move is acted on in its order.
    StartBoth("chatopen", 1);
    PeerRecord h, g;
    ASSERT_NO_FATAL_FAILURE(ExpectPlayedAlike(1, h, g));
    const std::string both = "host:\n" + Unpacked(host->Lines()) + "guest:\n" + Unpacked(guest->Lines());
    const QStringList kinds{QStringLiteral("card"), QStringLiteral("take"), QStringLiteral("meld")};
    for (const QString& kind : kinds) {
        EXPECT_TRUE(h.said.contains(QStringLiteral("host ") + kind)) << kind.toStdString() << "\n" << both;
        EXPECT_TRUE(g.said.contains(QStringLiteral("guest ") + kind)) << kind.toStdString() << "\n" << both;
    }
    EXPECT_TRUE(g.said.contains(QStringLiteral("guest deal"))) << both;
    EXPECT_EQ(g.heard, h.said) << "each line once, in order: " << both;
    EXPECT_EQ(h.heard, g.said) << both;
    // The host opened the talk and hid its window; then each window was opened by the other's
    // line (a side speaks only in a window so opened) and stayed up: a line after a hide would have
    // shown it again.
    EXPECT_EQ(h.chat, (QStringList{QStringLiteral("shown"), QStringLiteral("hidden"), QStringLiteral("shown")})) << both;
    EXPECT_EQ(g.chat, QStringList{QStringLiteral("shown")}) << both;
    ExpectNoBrokenLink(h);
    ExpectNoBrokenLink(g);
    for (const PeerRecord* r : {&h, &g}) EXPECT_TRUE(r->boxes.filter(QStringLiteral("Protocol error")).isEmpty()) << both;
    EXPECT_EQ(h.offline, QStringLiteral("same"));
    EXPECT_EQ(g.offline, QStringLiteral("same"));
}

TEST_F(OnlinePair, TheGuestsFirstCardHeldByTheHostsStarterBoxShowsItWaitsForTheOpponent) {
    // The guest leads while the host's "You dealt" box is still up: its card goes when the host
    // presses OK, and meanwhile the guest's status says it waits, not "Play a card.".
    StartBoth("starter", 1);
    PeerRecord h, g;
    ASSERT_NO_FATAL_FAILURE(ExpectPlayedAlike(1, h, g));
    const QStringList hostLines = host->Lines();
    const QStringList guestLines = guest->Lines();
    const std::string both = "host:\n" + Unpacked(hostLines) + "guest:\n" + Unpacked(guestLines);
    EXPECT_TRUE(hostLines.contains(QStringLiteral("starter released seen"))) << both;
    const qsizetype play = guestLines.indexOf(QStringLiteral("status Play a card."));
    const qsizetype waits = guestLines.indexOf(QStringLiteral("status Waiting for online opponent..."));
    ASSERT_GE(play, 0) << both;
    EXPECT_GT(waits, play) << both;
    ExpectNoBrokenLink(h);
    ExpectNoBrokenLink(g);
}

// The host's chat line is on its way and unanswered (the link stalls before the guest) when the
// session ends: the guest leaves by Online > Disconnect, or its copy is gone. The host is told,
// its send ends with the link, and the host goes on offline: nothing reaches the window the end
// of the link unloaded meanwhile.
class OnlinePairChatEnd : public OnlinePair {
protected:
    void EndTheSessionWhileTheHostsLineIsUnderWay(bool guestLeaves) {
        const auto relay = RelayBeforeTheHost();
        SCOPED_TRACE(::testing::Message() << "relay seed " << relaySeed);
        ASSERT_NE(relayPort, 0);
        ASSERT_TRUE(relay->Listening());
        ASSERT_NO_FATAL_FAILURE(StartHost("chatleave", 1));
        QStringList guestArguments = Arguments("guest", "chatleave", 1, "Gideon", "guest.txt");
        guestArguments[2] = QString::number(relayPort);
        guest->Start(guestArguments);
        ASSERT_TRUE(WhileTheGameGoesOn([this] { return host->Wrote(QStringLiteral("chat open")) || host->Wrote(QStringLiteral("end")); }));
        ASSERT_TRUE(host->Wrote(QStringLiteral("chat open"))) << host->Lines().join(u'\n').toStdString();
        relay->HoldToGuest();
        const qint64 heldBefore = relay->HeldToGuest();
        // The line goes by a click on Send for the guest that leaves, by Enter for the one lost (the
        // file comes whole, under its name at once).
        QFile send(QDir(directory).filePath(QStringLiteral("send.part")));
        ASSERT_TRUE(send.open(QIODevice::WriteOnly));
        send.write(guestLeaves ? "click" : "enter");
        send.close();
        ASSERT_TRUE(send.rename(QDir(directory).filePath(QStringLiteral("send"))));
        ASSERT_TRUE(WaitFor([this] { return host->Wrote(QStringLiteral("chat sending")); }, kStartLimitMs));
        // The line is held, and sent again: its send waits for the receipt that cannot come.
        const auto held = [&] { return relay->HeldToGuest(); };
        ASSERT_TRUE(WaitFor([&] { return held() > heldBefore; }, kStartLimitMs));
        const qint64 once = held();
        ASSERT_TRUE(WaitFor([&] { return held() > once; }, kStartLimitMs));
        EXPECT_FALSE(host->Wrote(QStringLiteral("chat sent"))) << host->Lines().join(u'\n').toStdString();
        if (guestLeaves) {
            QFile(QDir(directory).filePath(QStringLiteral("leave"))).open(QIODevice::WriteOnly);
        } else {
            guest->Kill();
        }
        ASSERT_TRUE(host->Finished(kGamesLimitMs, guest.get()));
        EXPECT_EQ(host->ExitCode(), 0);
        const PeerRecord h = host->Record();
        EXPECT_TRUE(h.ended) << host->Lines().join(u'\n').toStdString();
        EXPECT_TRUE(h.errors.isEmpty()) << h.errors.join(u'\n').toStdString();
        EXPECT_EQ(h.chat, (QStringList{QStringLiteral("open"), QStringLiteral("sending"), QStringLiteral("sent")}));
        const qsizetype told = h.boxes.filter(QStringLiteral("Your opponent has disconnected.")).size() +
                               h.boxes.filter(QStringLiteral("Can no longer communicate with opponent.")).size();
        EXPECT_EQ(told, 1) << h.boxes.join(u'\n').toStdString();
        if (guestLeaves) {
            EXPECT_EQ(h.boxes.filter(QStringLiteral("Your opponent has disconnected.")).size(), 1) << h.boxes.join(u'\n').toStdString();
            ASSERT_TRUE(guest->Finished(kGamesLimitMs, host.get()));
            EXPECT_EQ(guest->ExitCode(), 0);
        }
        EXPECT_EQ(h.offline, QStringLiteral("same"));
    }
};

TEST_F(OnlinePairChatEnd, TheGuestDisconnectsWhileTheHostsChatLineIsUnderWay) {
    EndTheSessionWhileTheHostsLineIsUnderWay(true);
}

TEST_F(OnlinePairChatEnd, TheGuestIsLostWhileTheHostsChatLineIsUnderWay) {
    EndTheSessionWhileTheHostsLineIsUnderWay(false);
}

TEST_F(OnlinePair, GuestKilledMidRound) {
    StartBoth("direct", 50);
    // The second round of the first game has been dealt: the game is under way.
    ASSERT_TRUE(WhileTheGameGoesOn([this] { return host->Wrote(QStringLiteral("pack 1 2 ")) || host->Wrote(QStringLiteral("end")); }));
    guest->Kill();
    ASSERT_TRUE(host->Finished(kGamesLimitMs, guest.get()));
    EXPECT_EQ(host->ExitCode(), 0);
    const PeerRecord h = host->Record();
    EXPECT_TRUE(h.errors.isEmpty()) << h.errors.join(u'\n').toStdString();
    EXPECT_TRUE(h.boxes.filter(QStringLiteral("Your opponent has disconnected.")).size() >= 1 ||
                h.boxes.filter(QStringLiteral("Can no longer communicate with opponent.")).size() >= 1)
        << h.boxes.join(u'\n').toStdString();
    EXPECT_EQ(h.offline, QStringLiteral("same"));
}

TEST_F(OnlinePair, GuestDisconnectsWhileTheHostsBoxIsUp) {
    StartBoth("leave", 50);
    ASSERT_TRUE(guest->Finished(kGamesLimitMs, host.get()));
    ASSERT_TRUE(host->Finished(kGamesLimitMs, guest.get()));
    EXPECT_EQ(host->ExitCode(), 0);
    const PeerRecord h = host->Record();
    EXPECT_TRUE(h.ended);
    EXPECT_TRUE(h.errors.isEmpty()) << h.errors.join(u'\n').toStdString();
    // Told once, after the starter box the host had up.
    const QStringList told = h.boxes.filter(QStringLiteral("Your opponent has disconnected."));
    EXPECT_EQ(told.size(), 1) << h.boxes.join(u'\n').toStdString();
    const qsizetype starter = h.boxes.indexOf(QRegularExpression(QStringLiteral("^Game 1 - Round 1\\|.*")));
    ASSERT_GE(starter, 0) << h.boxes.join(u'\n').toStdString();
    EXPECT_GT(h.boxes.indexOf(told.value(0)), starter);
    // The offline game comes back with the same hands, turn, table and scores.
    ASSERT_EQ(h.offgame.size(), 2);
    EXPECT_TRUE(h.offgame[0].startsWith(QStringLiteral("before "))) << h.offgame[0].toStdString();
    EXPECT_EQ(h.offgame[1].mid(6), h.offgame[0].mid(7));
    EXPECT_EQ(h.offline, QStringLiteral("same"));
}

}  // namespace
}  // namespace rvz::testing
