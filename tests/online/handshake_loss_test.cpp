// Two copies of the game meet, and one of them is gone at a box of the handshake or of the rule
// negotiation: killed (SIGKILL), or closed as the desktop closes it (SIGTERM). The helper
// handshake_peer is each copy, run twice, each under its own root, with an offline round in play
// that is not yet in the player's files. The survivor is told as soon as its box is gone (a box that
// only waits for the peer goes by itself), and neither side loses its offline game: the survivor has
// it back as it was, and the copy that was ended finds it in the player's files. A copy that is
// closing sends no answer its player did not give.

#include "platform/events.h"
#include "platform/folders.h"
#include "support/free_port.h"
#include "support/patience.h"
#include "support/qstring_print.h"
#include "support/temp_root.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <memory>

namespace rvz::testing {
namespace {

// Each wait's limit is the tests' one limit: a guard against a hang, never a verdict on speed.
constexpr int kStepLimitMs = kPatienceMs;

// One handshake_peer process and what it writes.
class Copy {
public:
    Copy(const QString& root, const QString& output) : root_(root), output_(output) { QDir().mkpath(root); }
    ~Copy() { Kill(); }
    Copy(const Copy&) = delete;
    Copy& operator=(const Copy&) = delete;

    void Start(const QStringList& arguments) {
        process_ = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(folders::kRootVariable), root_);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process_->setProcessEnvironment(env);
        process_->setProcessChannelMode(QProcess::ForwardedChannels);
        process_->start(QStringLiteral(RVZ_HANDSHAKE_PEER), arguments);
        ASSERT_TRUE(process_->waitForStarted(kStepLimitMs));
    }
    QStringList Lines() const {
        QFile file(output_);
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    std::string Report() const { return Lines().join(u'\n').toStdString(); }
    bool Wrote(const QString& start) const {
        for (const QString& line : Lines())
            if (line.startsWith(start)) return true;
        return false;
    }
    // Waits until the copy has written a line starting so (or has ended).
    bool WaitToWrite(const QString& start) {
        return WaitFor([&] { return Wrote(start) || !Running(); }, kStepLimitMs) && Wrote(start);
    }
    // The text after the last line starting so.
    QString Last(const QString& start) const {
        QString found;
        for (const QString& line : Lines())
            if (line.startsWith(start)) found = line.mid(start.size());
        return found;
    }
    bool Running() const { return process_ && process_->state() != QProcess::NotRunning; }
    void Signal(int signal) {
        ASSERT_TRUE(Running());
        ::kill(static_cast<pid_t>(process_->processId()), signal);
    }
    bool Ended() { return WaitFor([this] { return !Running(); }, kStepLimitMs); }
    int ExitCode() const { return process_->exitCode(); }
    void Kill() {
        if (!Running()) return;
        process_->kill();
        process_->waitForFinished(10000);
    }

private:
    QString root_;
    QString output_;
    std::unique_ptr<QProcess> process_;
};

enum class Side { Host, Guest };
enum class End { Kill, Close };

// One box of the handshake at which one copy goes.
struct Step {
    const char* what;
    QStringList hostOptions;
    QStringList guestOptions;
    // The copy that goes, how, and once which copies hold their box.
    Side gone;
    End end;
    bool hostHolds;
    bool guestHolds;
    // What the survivor is told, first after its held box has gone or its link was lost (empty:
    // nothing, and no box at all after it).
    const char* told;
    // What the survivor never shows (nullptr: nothing in particular): an answer the copy that went
    // never gave, or a second telling.
    const char* never;
};

const char* const kDisconnected = "Your opponent has disconnected.";

class HandshakeLoss : public TempRootTest {
protected:
    void Meet(const Step& step) {
        const int port = FreePortPair();
        ASSERT_NE(port, 0);
        const QString tag = QString::number(++run);
        host = std::make_unique<Copy>(Root().File(QStringLiteral("host") + tag), Root().File(QStringLiteral("host%1.txt").arg(tag)));
        guest = std::make_unique<Copy>(Root().File(QStringLiteral("guest") + tag), Root().File(QStringLiteral("guest%1.txt").arg(tag)));
        ASSERT_NO_FATAL_FAILURE(host->Start(QStringList{QStringLiteral("host"), QString::number(port), QStringLiteral("Hazel"),
                                                        Root().File(QStringLiteral("host%1.txt").arg(tag))} +
                                            step.hostOptions));
        ASSERT_TRUE(host->WaitToWrite(QStringLiteral("listening"))) << host->Report();
        ASSERT_NO_FATAL_FAILURE(guest->Start(QStringList{QStringLiteral("guest"), QString::number(port), QStringLiteral("Gideon"),
                                                         Root().File(QStringLiteral("guest%1.txt").arg(tag))} +
                                             step.guestOptions));
        if (step.hostHolds) {
            ASSERT_TRUE(host->WaitToWrite(QStringLiteral("held "))) << host->Report() << "\n--- guest:\n" << guest->Report();
        }
        if (step.guestHolds) {
            ASSERT_TRUE(guest->WaitToWrite(QStringLiteral("held "))) << guest->Report() << "\n--- host:\n" << host->Report();
        }
    }

    // The copy that went finds its offline game in the player's files, as it was before the session.
    void ExpectKept(const QString& root, const QString& name, const Copy& copy) {
        const QString before = copy.Last(QStringLiteral("offgame before "));
        ASSERT_FALSE(before.isEmpty()) << copy.Report();
        const QString output = root + QStringLiteral(".read.txt");
        Copy reader(root, output);
        ASSERT_NO_FATAL_FAILURE(reader.Start({QStringLiteral("read"), name, output}));
        ASSERT_TRUE(reader.Ended());
        EXPECT_EQ(reader.Last(QStringLiteral("offgame read ")), before) << "the player's files after the end at the box";
    }

    void Live(const Step& step) {
        ASSERT_NO_FATAL_FAILURE(Meet(step));
        Copy& goes = step.gone == Side::Host ? *host : *guest;
        Copy& stays = step.gone == Side::Host ? *guest : *host;
        const QString goneRoot = Root().File((step.gone == Side::Host ? QStringLiteral("host") : QStringLiteral("guest")) + QString::number(run));
        const QString goneName = step.gone == Side::Host ? QStringLiteral("Hazel") : QStringLiteral("Gideon");
        // What the survivor shows from here on comes after the end of the other copy.
        const qsizetype atEnd = stays.Lines().size();
        if (step.end == End::Kill) {
            goes.Kill();
        } else {
            ASSERT_NO_FATAL_FAILURE(goes.Signal(SIGTERM));
            ASSERT_TRUE(goes.Ended()) << goes.Report();
        }
        // The survivor is told without waiting for anything of the player's but what its box asks.
        ASSERT_TRUE(stays.WaitToWrite(QStringLiteral("end"))) << stays.Report();
        EXPECT_EQ(stays.ExitCode(), 0) << stays.Report();
        const QStringList lines = stays.Lines();
        const std::string report = "survivor:\n" + stays.Report() + "\n--- the copy that went:\n" + goes.Report();
        EXPECT_TRUE(lines.filter(QStringLiteral("error ")).isEmpty()) << report;
        // Where the survivor's box went (by itself, or answered once the link was lost), the next box
        // is what it is told.
        // No box can show while the held one is up: what comes first after it is what was told.
        qsizetype from = atEnd - 1;
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].startsWith(QLatin1String("held ")) && lines[i] != QLatin1String("held closed")) from = std::max(from, i);
        const bool survivorHeld = step.gone == Side::Host ? step.guestHolds : step.hostHolds;
        if (survivorHeld) {
            EXPECT_TRUE(lines.contains(QStringLiteral("lost")) || lines.contains(QStringLiteral("held closed")))
                << "the survivor's box went, or the loss was seen under it\n" << report;
        }
        QString next;
        for (qsizetype i = from + 1; i < lines.size() && next.isEmpty(); ++i)
            if (lines[i].startsWith(QLatin1String("box "))) next = lines[i];
        if (*step.told != '\0') {
            EXPECT_TRUE(next.contains(QLatin1String(step.told))) << report;
            EXPECT_EQ(lines.filter(QLatin1String(step.told)).size(), 1) << "told once\n" << report;
        } else {
            EXPECT_TRUE(next.isEmpty() || next.contains(QLatin1String("Resuming Offline Game"))) << report;
        }
        if (step.never != nullptr) {
            EXPECT_TRUE(lines.filter(QLatin1String(step.never)).isEmpty()) << report;
        }
        // The survivor's offline game is back as it was.
        EXPECT_EQ(stays.Last(QStringLiteral("offgame back ")), stays.Last(QStringLiteral("offgame before "))) << report;
        ASSERT_NO_FATAL_FAILURE(ExpectKept(goneRoot, goneName, goes));
    }

    int run = 0;
    std::unique_ptr<Copy> host;
    std::unique_ptr<Copy> guest;
};

QStringList Options(std::initializer_list<const char*> options) {
    QStringList list;
    for (const char* option : options) list << QString::fromLatin1(option);
    return list;
}

TEST_F(HandshakeLoss, TheSurvivorIsToldAtOnceAndEachSideKeepsItsOfflineGame) {
    using enum Side;
    using enum End;
    const Step steps[] = {
        {"the guest killed while the host's acceptance box is up", Options({"hold=Guest Acceptance"}), {}, Guest, Kill, true, false,
         "Your guest is no longer connected.", "Awaiting Confirmation"},
        {"the guest killed while the host's box of its preferences put aside is up", Options({"options", "hold=Default Preferences", "answer=1"}),
         {}, Guest, Kill, true, false, kDisconnected, "ready for you to deal"},
        {"the guest killed at its confirmation while the host awaits it", Options({"hold=Awaiting Confirmation"}),
         Options({"hold=Connection confirmed"}), Guest, Kill, true, true, kDisconnected, "ready for you to deal"},
        {"the guest killed while the host's box of its readiness is up", Options({"hold=ready for you to deal", "answer=1"}), {}, Guest,
         Kill, true, false, kDisconnected, "You are not online"},
        {"the host killed while the guest's rule agreement is up, then accepted", {},
         Options({"differ", "hold=Preference Agreement", "answer=4"}), Host, Kill, false, true, kDisconnected, "Connection confirmed"},
        {"the host killed while the guest's rule agreement is up, then adjusted", {},
         Options({"differ", "hold=Preference Agreement", "answer=2"}), Host, Kill, false, true, kDisconnected, "Alignment"},
        {"the host killed awaiting the guest's confirmation, then confirmed", Options({"hold=Awaiting Confirmation"}),
         Options({"hold=Connection confirmed", "answer=2"}), Host, Kill, true, true, kDisconnected, "You are not online"},
        {"the host killed while the guest's box of its preferences put aside is up", {},
         Options({"options", "hold=Default Preferences", "answer=1"}), Host, Kill, false, true, kDisconnected, "You are not online"},
        {"the guest closed at its confirmation", {}, Options({"hold=Connection confirmed"}), Guest, Close, false, true, kDisconnected,
         "ready for you to deal"},
        {"the guest closed at its rule agreement", {}, Options({"differ", "hold=Preference Agreement"}), Guest, Close, false, true,
         "", "Guest Acceptance"},
        {"the host closed at its acceptance box", Options({"hold=Guest Acceptance"}), {}, Host, Close, true, false, kDisconnected,
         "Connection confirmed"},
        {"the host closed awaiting the guest's confirmation", Options({"hold=Awaiting Confirmation"}),
         Options({"hold=Connection confirmed", "answer=2"}), Host, Close, true, true, kDisconnected, "ready for you to deal"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_NO_FATAL_FAILURE(Live(step));
        host.reset();
        guest.reset();
    }
}

}  // namespace
}  // namespace rvz::testing
