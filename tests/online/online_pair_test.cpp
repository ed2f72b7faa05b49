// Two copies of the game play each other over 127.0.0.1: the helper online_peer run twice, each
// under its own root, one hosting and one joining, directly and through a host directory that is a
// plain folder. Both play by AutoPilot; the test compares what each wrote: the same pack deal by
// deal, each game's totals mirrored, no error, and the offline scoreboard as it was before. A
// guest that leaves by Online > Disconnect is told to the host, whose offline game comes back as
// it was put aside.

#include "platform/events.h"
#include "platform/folders.h"
#include "support/free_port.h"
#include "support/qstring_print.h"
#include "support/temp_root.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <memory>

namespace rvz::testing {
namespace {

// Safety limits, generous for a loaded machine; never a verdict on speed.
constexpr int kStartLimitMs = 60000;
constexpr int kGamesLimitMs = 400000;


struct PeerRecord {
    QStringList packs;
    QStringList games;
    QStringList boxes;
    QStringList errors;
    QString offline;
    QStringList offgame;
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
    bool Finished(int limitMs) {
        return WaitFor([this] { return process_->state() == QProcess::NotRunning; }, limitMs);
    }
    int ExitCode() const { return process_->exitCode(); }
    void Kill() {
        process_->kill();
        process_->waitForFinished(10000);
    }
    PeerRecord Record() const {
        PeerRecord r;
        for (const QString& line : Lines()) {
            if (line.startsWith(QLatin1String("pack "))) r.packs << line.mid(5);
            if (line.startsWith(QLatin1String("game "))) r.games << line.mid(5);
            if (line.startsWith(QLatin1String("box "))) r.boxes << line.mid(4);
            if (line.startsWith(QLatin1String("error "))) r.errors << line.mid(6);
            if (line.startsWith(QLatin1String("offline "))) r.offline = line.mid(8);
            if (line.startsWith(QLatin1String("offgame "))) r.offgame << line.mid(8);
            if (line == QLatin1String("end")) r.ended = true;
        }
        return r;
    }

private:
    QString root_;
    QString output_;
    std::unique_ptr<QProcess> process_;
};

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
        // The guest that leaves watches the host's output; the others may use the folder.
        const bool leaving = qstrcmp(mode, "leave") == 0 && qstrcmp(role, "guest") == 0;
        return {QString::fromLatin1(role),        QString::fromLatin1(mode),
                QString::number(port),            QString::number(games),
                QString::fromLatin1(name),        Root().File(QString::fromLatin1(output)),
                leaving ? Root().File(QStringLiteral("host.txt")) : directory};
    }
    // The host listening, then the guest started.
    void StartBoth(const char* mode, int games) {
        host->Start(Arguments("host", mode, games, "Hazel", "host.txt"));
        ASSERT_TRUE(WaitFor([this] { return host->Wrote(QStringLiteral("listening")) || host->Wrote(QStringLiteral("end")); },
                            kStartLimitMs));
        ASSERT_TRUE(host->Wrote(QStringLiteral("listening")));
        guest->Start(Arguments("guest", mode, games, "Gideon", "guest.txt"));
    }
    void PlayGames(const char* mode) {
        constexpr int kGames = 3;
        StartBoth(mode, kGames);
        ASSERT_TRUE(host->Finished(kGamesLimitMs));
        ASSERT_TRUE(guest->Finished(kStartLimitMs));
        EXPECT_EQ(host->ExitCode(), 0);
        EXPECT_EQ(guest->ExitCode(), 0);
        const PeerRecord h = host->Record();
        const PeerRecord g = guest->Record();
        EXPECT_TRUE(h.ended && g.ended);
        EXPECT_TRUE(h.errors.isEmpty()) << h.errors.join(u'\n').toStdString();
        EXPECT_TRUE(g.errors.isEmpty()) << g.errors.join(u'\n').toStdString();
        ASSERT_EQ(h.games.size(), kGames) << h.games.join(u'\n').toStdString();
        ASSERT_EQ(g.games.size(), kGames) << g.games.join(u'\n').toStdString();
        for (int i = 0; i < kGames; ++i) EXPECT_EQ(Mirrored(h.games[i]), g.games[i]);
        // Deal by deal the same pack; at least one deal a game.
        EXPECT_GE(h.packs.size(), kGames);
        EXPECT_EQ(h.packs, g.packs);
        EXPECT_EQ(h.offline, QStringLiteral("same"));
        EXPECT_EQ(g.offline, QStringLiteral("same"));
        // The guest was told that the host left.
        EXPECT_TRUE(g.boxes.filter(QStringLiteral("Your opponent has disconnected.")).size() >= 1) << g.boxes.join(u'\n').toStdString();
    }

    int port = 0;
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

TEST_F(OnlinePair, GuestKilledMidRound) {
    StartBoth("direct", 50);
    // The second round of the first game has been dealt: the game is under way.
    ASSERT_TRUE(WaitFor([this] { return host->Wrote(QStringLiteral("pack 1 2 ")) || host->Wrote(QStringLiteral("end")); },
                        kGamesLimitMs));
    guest->Kill();
    ASSERT_TRUE(host->Finished(kGamesLimitMs));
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
    ASSERT_TRUE(guest->Finished(kGamesLimitMs));
    ASSERT_TRUE(host->Finished(kGamesLimitMs));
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
