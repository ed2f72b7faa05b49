// The player's offline game through a history of the program: AutoStep ended "As Is" or "As Was",
// online sessions with a second copy of the game ended each way (this side's Disconnect, the other
// side's, the other copy killed), and the end of the program (the Exit command, the desktop's
// SIGTERM, a SIGKILL), after the sessions or in the middle of one. The copy that lives the history
// is history_copy, run in this test's root; the other copy runs in a root of its own. Then the
// program starts here, in the same root: it must show the player's game and score sheet as the
// copy last had them (a kill, which nothing can save at, as when its session began), with no word
// of a damaged or mismatched saved game, and no copy an automatic mode set aside left behind.

#include "program_fixture.h"

#include "saved/backups.h"
#include "ui/menu_bar.h"
#include "ui/menu_player.h"
#include "support/free_port.h"
#include "support/players_game_text.h"
#include "support/qstring_print.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <signal.h>

#include <memory>

namespace rvz {
namespace {

// Safety limits, generous for a loaded machine; never a verdict on speed.
constexpr int kStepLimitMs = 240000;
constexpr int kStartLimitMs = 60000;

// One history_copy process and what it writes.
class Copy {
public:
    Copy(const QString& root, const QString& output, const QString& signals) : root_(root), output_(output), signals_(signals) {
        QDir().mkpath(root);
        QDir().mkpath(signals);
    }
    ~Copy() { Kill(); }
    Copy(const Copy&) = delete;
    Copy& operator=(const Copy&) = delete;

    void Start(const char* role, int port, int sessions, const char* name, const char* autoStep, const char* moment = nullptr) {
        process_ = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(folders::kRootVariable), root_);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process_->setProcessEnvironment(env);
        process_->setProcessChannelMode(QProcess::ForwardedChannels);
        QStringList args{QString::fromLatin1(role), QString::number(port), QString::number(sessions), QString::fromLatin1(name),
                         output_, signals_, QString::fromLatin1(autoStep)};
        if (moment != nullptr) args << QString::fromLatin1(moment);
        process_->start(QStringLiteral(RVZ_HISTORY_COPY), args);
        ASSERT_TRUE(process_->waitForStarted(kStartLimitMs));
    }
    QStringList Lines() const {
        QFile file(output_);
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    // What it wrote, and how it ended when it did: for a failure's report.
    std::string Report() const {
        QString text = Lines().join(u'\n');
        if (process_ && !Running())
            text += QStringLiteral("\n(ended: %1 %2)").arg(process_->exitStatus() == QProcess::NormalExit ? "exit" : "crash").arg(process_->exitCode());
        return text.toStdString();
    }
    int Count(const QString& start) const { return static_cast<int>(Lines().filter(QRegularExpression(u'^' + QRegularExpression::escape(start))).size()); }
    // Waits until the copy has written `times` lines starting so (or has ended).
    bool WaitToWrite(const QString& start, int times = 1) {
        return WaitFor([&] { return Count(start) >= times || !Running(); }, kStepLimitMs) && Count(start) >= times;
    }
    // The text after the last line starting so.
    QString Last(const QString& start) const {
        QString found;
        for (const QString& line : Lines())
            if (line.startsWith(start)) found = line.mid(start.size());
        return found;
    }
    bool Running() const { return process_ && process_->state() != QProcess::NotRunning; }
    // The exit code of a copy that ended of itself (-1 when a signal ended it).
    int ExitCode() const { return process_->exitStatus() == QProcess::NormalExit ? process_->exitCode() : -1; }
    void Command(const char* name) {
        QFile file(QDir(signals_).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    void Signal(int signal) {
        ASSERT_TRUE(Running());
        ::kill(static_cast<pid_t>(process_->processId()), signal);
    }
    bool Ended() { return WaitFor([this] { return !Running(); }, kStepLimitMs); }
    void Kill() {
        if (!Running()) return;
        process_->kill();
        process_->waitForFinished(testing::kPatienceMs);
    }

private:
    QString root_;
    QString output_;
    QString signals_;
    std::unique_ptr<QProcess> process_;
};

enum class SessionEnd { OwnDisconnect, PeersDisconnect, PeerKilled };
enum class ProgramEnd { Exit, SigTerm, SigKill };

struct History {
    const char* name;
    const char* autoStep;  // "asis", "aswas"
    bool hosts;            // the player's copy hosts the sessions (else it joins)
    int sessions;
    SessionEnd sessionEnd;
    ProgramEnd programEnd;
    bool midSession;  // the program ends during the last session, which is not ended first
};

class OfflineHistory : public ProgramTest {
protected:
    // The player's copy (here, "Player") and its partner of the sessions (a root of its own).
    void Live(const History& h) {
        const int port = testing::FreePortPair();
        ASSERT_NE(port, 0);
        player = std::make_unique<Copy>(Root().Path(), Root().File(QStringLiteral("player.txt")), Root().File(QStringLiteral("player-signals")));
        const auto startPartner = [&](int session) {
            partner = std::make_unique<Copy>(Root().File(QStringLiteral("partner")),
                                             Root().File(QStringLiteral("partner%1.txt").arg(session)),
                                             Root().File(QStringLiteral("partner-signals%1").arg(session)));
            partner->Start(h.hosts ? "guest" : "host", port, 1, "Petra", "none");
        };
        if (h.hosts) {
            player->Start("host", port, h.sessions, "Player", h.autoStep);
        } else {
            ASSERT_EQ(h.sessions, 1) << "a guest joins once";
            startPartner(1);
            ASSERT_TRUE(partner->WaitToWrite(QStringLiteral("listening")));
            player->Start("guest", port, 1, "Player", h.autoStep);
        }
        for (int session = 1; session <= h.sessions; ++session) {
            SCOPED_TRACE(session);
            if (h.hosts) {
                ASSERT_TRUE(player->WaitToWrite(QStringLiteral("listening"), session)) << player->Report();
                startPartner(session);
            }
            ASSERT_TRUE(player->WaitToWrite(QStringLiteral("session %1 playing").arg(session))) << player->Report();
            if (h.midSession && session == h.sessions) return;
            switch (h.sessionEnd) {
                case SessionEnd::OwnDisconnect: player->Command("leave"); break;
                case SessionEnd::PeersDisconnect: partner->Command("leave"); break;
                case SessionEnd::PeerKilled: partner->Kill(); break;
            }
            ASSERT_TRUE(player->WaitToWrite(QStringLiteral("offgame back "), session))
                << player->Report() << "\n---- the other copy:\n" << partner->Report();
            partner->Kill();
        }
    }
    // One session, after AutoStep's "As Is", in which the player's copy holds at the moment named
    // (history_copy's <moment>: in the middle of an action, or while a box of the session is up).
    void HoldAt(const char* moment, bool hosts) {
        const int port = testing::FreePortPair();
        ASSERT_NE(port, 0);
        player = std::make_unique<Copy>(Root().Path(), Root().File(QStringLiteral("player.txt")), Root().File(QStringLiteral("player-signals")));
        partner = std::make_unique<Copy>(Root().File(QStringLiteral("partner")), Root().File(QStringLiteral("partner.txt")),
                                         Root().File(QStringLiteral("partner-signals")));
        if (hosts) {
            player->Start("host", port, 1, "Player", "asis", moment);
            ASSERT_TRUE(player->WaitToWrite(QStringLiteral("listening"))) << player->Report();
            partner->Start("guest", port, 1, "Petra", "none");
        } else {
            partner->Start("host", port, 1, "Petra", "none");
            ASSERT_TRUE(partner->WaitToWrite(QStringLiteral("listening")));
            player->Start("guest", port, 1, "Player", "asis", moment);
        }
        ASSERT_TRUE(player->WaitToWrite(QStringLiteral("moment "))) << player->Report() << "\n---- the other copy:\n" << partner->Report();
    }
    // One session in which the other copy is killed while the player's copy is in the middle of
    // the action the moment names.
    void LoseTheSessionAt(const char* moment, bool hosts) {
        ASSERT_NO_FATAL_FAILURE(HoldAt(moment, hosts));
        partner->Signal(SIGKILL);
        ASSERT_TRUE(player->WaitToWrite(QStringLiteral("offgame back "))) << player->Report();
    }

    void End(ProgramEnd end) {
        switch (end) {
            case ProgramEnd::Exit: player->Command("exit"); break;
            case ProgramEnd::SigTerm: player->Signal(SIGTERM); break;
            case ProgramEnd::SigKill: player->Signal(SIGKILL); break;
        }
        ASSERT_TRUE(player->Ended()) << player->Report();
        if (end == ProgramEnd::SigTerm) {
            // The desktop's close ends in order within its limit (past it the copy ends with 1).
            EXPECT_EQ(player->ExitCode(), 0) << player->Report();
            EXPECT_EQ(Stored(kProgramKey, QStringLiteral("LastExitOK")), QStringLiteral("-1")) << "a normal end recorded";
        }
        if (partner) partner->Kill();
    }

    // The next start, as after a normal end (after a kill the player chose the normal start): no box,
    // and the player's saved game resumed.
    void StartAgain() {
        registry::WriteText(kProgramKey, QStringLiteral("LastExitOK"), QStringLiteral("-1"));
        SeedKnownPlayer();
        QStringList titles;
        SetModalAnswerer([&titles](Form& form) {
            titles << form.Caption();
            form.Unload(CloseReason::User);
        });
        StartHere();
        ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, kStartLimitMs)) << titles.join(u'|').toStdString();
        EXPECT_TRUE(titles.isEmpty()) << titles.join(u'|').toStdString();
        EXPECT_EQ(Core().PlayerName, QStringLiteral("Player"));
        EXPECT_EQ(Core().ResumeResult, kBackupRestored);
    }

    std::unique_ptr<Copy> player;
    std::unique_ptr<Copy> partner;
};

TEST_F(OfflineHistory, TheNextStartShowsThePlayersGameAndSheetWhateverCameBefore) {
    using enum SessionEnd;
    using enum ProgramEnd;
    const History histories[] = {
        {"As Is, own Disconnect, Exit", "asis", true, 1, OwnDisconnect, Exit, false},
        {"As Is, the peer's Disconnect, SIGTERM", "asis", false, 1, PeersDisconnect, SigTerm, false},
        {"As Is, the peer killed, SIGKILL", "asis", true, 1, PeerKilled, SigKill, false},
        {"As Was, own Disconnect, SIGKILL", "aswas", false, 1, OwnDisconnect, SigKill, false},
        {"As Is, two sessions, Exit", "asis", true, 2, PeersDisconnect, Exit, false},
        {"As Is, Exit during the session", "asis", true, 1, OwnDisconnect, Exit, true},
        {"As Is, SIGTERM during the session", "asis", false, 1, OwnDisconnect, SigTerm, true},
        {"As Is, SIGKILL during the session", "asis", true, 1, OwnDisconnect, SigKill, true},
        {"As Was, SIGKILL during the session", "aswas", false, 1, OwnDisconnect, SigKill, true},
    };
    for (const History& h : histories) {
        SCOPED_TRACE(h.name);
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(Live(h));
        const QString kept = player->Last(QStringLiteral("offgame kept "));
        ASSERT_FALSE(kept.isEmpty()) << player->Report();
        ASSERT_TRUE(kept.contains(QLatin1String(" player "))) << "AutoStep left a round in play: " << kept.toStdString();
        if (QString(h.autoStep) == QLatin1String("aswas")) {
            EXPECT_EQ(kept, player->Last(QStringLiteral("offgame before "))) << "\"As Was\" gives the game back";
        } else {
            EXPECT_FALSE(kept.contains(QLatin1String("sheet []"))) << "AutoStep put a round on the sheet: " << kept.toStdString();
        }
        // The game the player had last: as the session brought it back, or as it was set aside for
        // the session the program ended in.
        const QString expected = h.midSession ? kept : player->Last(QStringLiteral("offgame back "));
        if (!h.midSession) {
            EXPECT_EQ(expected, kept) << "each session brings the game back as it was\n" << player->Report();
        }
        ASSERT_NO_FATAL_FAILURE(End(h.programEnd));
        EXPECT_TRUE(player->Lines().filter(QStringLiteral("error ")).isEmpty()) << player->Report();

        // Nothing an automatic mode set aside is left; nothing was put aside as damaged.
        const QString work = Root().File(QStringLiteral("data/Farrowdale Games"));
        const QString scores = Root().File(kScoresFolder);
        EXPECT_TRUE(QDir(work).entryList({QStringLiteral("*.psktmp"), QStringLiteral("*.psbtmp")}, QDir::Files).isEmpty())
            << QDir(work).entryList(QDir::Files).join(u' ').toStdString();
        EXPECT_TRUE(QDir(scores).entryList({QStringLiteral("*.damaged*")}, QDir::Files).isEmpty())
            << QDir(scores).entryList(QDir::Files).join(u' ').toStdString();

        ASSERT_NO_FATAL_FAILURE(StartAgain());
        EXPECT_EQ(testing::PlayersGameText(), expected);
    }
}

// The offline round has turns kept in their files before the session (the player's own moves). The
// session's deals delete none of them: the game comes back with its turns to go back to, and so
// does the next start after an end of the program in the session or after it. Player > "Undo
// Previous Turn" is offered as before the session.
TEST_F(OfflineHistory, TheOfflineRoundsTurnsCanBeGoneBackToAfterTheSession) {
    using enum SessionEnd;
    using enum ProgramEnd;
    const History histories[] = {
        {"host, own Disconnect, Exit", "turns", true, 1, OwnDisconnect, Exit, false},
        {"guest, the peer's Disconnect, SIGTERM", "turns", false, 1, PeersDisconnect, SigTerm, false},
        {"host, two sessions, SIGKILL", "turns", true, 2, PeersDisconnect, SigKill, false},
        {"host, Exit during the session", "turns", true, 1, OwnDisconnect, Exit, true},
        {"guest, SIGTERM during the session", "turns", false, 1, OwnDisconnect, SigTerm, true},
        {"host, SIGKILL during the session", "turns", true, 1, OwnDisconnect, SigKill, true},
    };
    for (const History& h : histories) {
        SCOPED_TRACE(h.name);
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(Live(h));
        const QStringList kept = player->Last(QStringLiteral("turnfiles kept ")).split(u' ');
        ASSERT_EQ(kept.size(), 3) << player->Report();
        const QStringList files = kept[2].split(u',');
        ASSERT_GE(files.size(), 3) << player->Report();
        ASSERT_GT(kept[1].toInt(), 0) << "a turn to go back to before the session";
        if (!h.midSession) {
            EXPECT_EQ(player->Last(QStringLiteral("turnfiles back ")), kept.join(u' ')) << "the game back with its turns\n" << player->Report();
            EXPECT_EQ(player->Last(QStringLiteral("offgame back ")), player->Last(QStringLiteral("offgame kept ")));
        }
        ASSERT_NO_FATAL_FAILURE(End(h.programEnd));
        EXPECT_TRUE(player->Lines().filter(QStringLiteral("error ")).isEmpty()) << player->Report();

        ASSERT_NO_FATAL_FAILURE(StartAgain());
        EXPECT_EQ(testing::PlayersGameText(), player->Last(QStringLiteral("offgame kept ")));
        for (const QString& file : files)
            EXPECT_TRUE(QFileInfo(folders::Join(TurnDataFolder(), file)).isFile()) << file.toStdString();
        EXPECT_EQ(AutoState().TurnFileNumber, kept[0].toInt());
        EXPECT_EQ(AutoState().LastTurnFileNumber, kept[1].toInt());
        ClickmenuPlayer();
        EXPECT_TRUE(Menus().menuReturnTurn.Enabled()) << "Undo Previous Turn is offered";
    }
}

// The other copy is lost while this one is in the middle of an action: the socket's close is
// handled inside the action's waits. The offline game comes back only once the action has unwound,
// and whole: nothing of the online round is laid over it, in memory, on the table or in the files
// the Exit and the next start read.
TEST_F(OfflineHistory, ASessionLostInTheMiddleOfAnActionBringsTheOfflineGameBackWhole) {
    struct Moment {
        const char* moment;
        bool hosts;
        const char* what;
    };
    const Moment moments[] = {
        {"deal", true, "during the host's first deal"},
        {"deal", false, "during the guest's answer to the host's deal"},
        {"flight", true, "while a card flies"},
        {"move", false, "during the opponent's move"},
        {"take", true, "during the opponent's take"},
        {"meld", true, "during the opponent's meld"},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.what);
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(LoseTheSessionAt(m.moment, m.hosts));
        const QString kept = player->Last(QStringLiteral("offgame kept "));
        ASSERT_TRUE(kept.contains(QLatin1String(" player "))) << player->Report();
        EXPECT_EQ(player->Last(QStringLiteral("offgame back ")), kept) << "the game in memory as it was put aside\n" << player->Report();
        EXPECT_TRUE(player->Lines().filter(QStringLiteral("|Protocol error")).isEmpty())
            << "nothing of the online round is checked against the offline game\n" << player->Report();

        ASSERT_NO_FATAL_FAILURE(End(ProgramEnd::Exit));
        EXPECT_TRUE(player->Lines().filter(QStringLiteral("error ")).isEmpty()) << player->Report();
        ASSERT_NO_FATAL_FAILURE(StartAgain());
        EXPECT_EQ(testing::PlayersGameText(), kept) << "the game the Exit kept";
    }
}

// The program ends while a box of the online session is up (the round's end, the game's end, the
// deal's): the player's offline game, kept in the player's files as the session began, is what
// the next start resumes, whatever the end.
TEST_F(OfflineHistory, AnEndAtABoxOfTheSessionKeepsTheOfflineGame) {
    struct Case {
        const char* moment;
        bool hosts;
        ProgramEnd end;
    };
    const Case cases[] = {
        {"dealbox", true, ProgramEnd::SigTerm},
        {"dealbox", false, ProgramEnd::SigKill},
        {"roundend", true, ProgramEnd::SigTerm},
        {"roundend", false, ProgramEnd::SigTerm},
        {"roundend", true, ProgramEnd::SigKill},
        {"gameend", false, ProgramEnd::SigTerm},
        {"gameend", true, ProgramEnd::SigKill},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.moment) + (c.hosts ? " host " : " guest ") + std::to_string(static_cast<int>(c.end)));
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(HoldAt(c.moment, c.hosts));
        const QString kept = player->Last(QStringLiteral("offgame kept "));
        ASSERT_TRUE(kept.contains(QLatin1String(" player "))) << player->Report();
        ASSERT_NO_FATAL_FAILURE(End(c.end));
        EXPECT_TRUE(player->Lines().filter(QStringLiteral("error ")).isEmpty()) << player->Report();
        ASSERT_NO_FATAL_FAILURE(StartAgain());
        EXPECT_EQ(testing::PlayersGameText(), kept) << player->Report();
    }
}

// The desktop's close during a session whose other copy has sent a frame only in part, as over a
// slow link: the close waits for nothing of the other copy's, tells it that this side leaves and
// ends in order within its limit, a normal end recorded, and the next start resumes the offline
// game. The other copy is the test's, a guest at level 4 on a raw socket.
TEST_F(OfflineHistory, TheDesktopsCloseDuringASessionWaitsForNothingOfTheOtherCopy) {
    const int port = testing::FreePortPair();
    ASSERT_NE(port, 0);
    player = std::make_unique<Copy>(Root().Path(), Root().File(QStringLiteral("player.txt")), Root().File(QStringLiteral("player-signals")));
    player->Start("host", port, 1, "Player", "asis");
    ASSERT_TRUE(player->WaitToWrite(QStringLiteral("listening"))) << player->Report();
    const QString kept = player->Last(QStringLiteral("offgame kept "));
    ASSERT_TRUE(kept.contains(QLatin1String(" player "))) << player->Report();

    QTcpSocket guest;
    QByteArray got;
    const auto say = [&guest](const QByteArray& bytes) {
        guest.write(bytes);
        guest.flush();
    };
    // Each receipt of the host's is confirmed, as a guest at level 4 confirms it.
    QObject::connect(&guest, &QTcpSocket::readyRead, [&] {
        const qsizetype from = got.size();
        got += guest.readAll();
        for (qsizetype at = got.indexOf("%xR=", std::max<qsizetype>(0, from - 4)); at >= 1; at = got.indexOf("%xR=", at + 1))
            say("~FX/" + got.mid(at - 1, 1) + "%xZ=" + got.mid(at - 1, 1) + "\r\n");
    });
    guest.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
    ASSERT_TRUE(guest.waitForConnected(kStartLimitMs));
    const auto hears = [&](const QByteArray& text) {
        return WaitFor([&] { return got.contains(text) || !player->Running(); }, kStepLimitMs) && got.contains(text);
    };
    say("~FX/xL=4%Raw%");
    say("~FX/PF=Y0&512");
    ASSERT_TRUE(hears("~FX/PF=")) << player->Report();
    say("~FX/HC=raw (127.0.0.1:" + QByteArray::number(port + 1) + ")Raw");
    ASSERT_TRUE(hears("~FX/DF=")) << player->Report();
    say("~FX/AK=DEAL\r\n");
    // The host's first frame of the game (that it waits for this side's lead), left unreceipted.
    ASSERT_TRUE(hears("~FX/1%MA=TRUE")) << player->Report() << "\n" << got.toStdString();
    say("~FX/1%CV=a line cut sh");
    ASSERT_TRUE(player->WaitToWrite(QStringLiteral("held ~FX/1%CV=a line cut sh"))) << player->Report();

    player->Signal(SIGTERM);
    ASSERT_TRUE(player->Ended()) << player->Report();
    EXPECT_EQ(player->ExitCode(), 0) << "ended in order, not cut short at the close's limit\n" << player->Report();
    EXPECT_EQ(Stored(kProgramKey, QStringLiteral("LastExitOK")), QStringLiteral("-1")) << "a normal end recorded";
    EXPECT_TRUE(got.contains("%EX=OK")) << "the other copy told: " << got.toStdString();
    EXPECT_TRUE(player->Lines().filter(QStringLiteral("error ")).isEmpty()) << player->Report();

    ASSERT_NO_FATAL_FAILURE(StartAgain());
    EXPECT_EQ(testing::PlayersGameText(), kept);
}

}  // namespace
}  // namespace rvz
