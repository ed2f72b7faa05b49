// A copy of the game for the tests of a session lost during its handshake and rule negotiation: run
// twice, each under its own ROVAVUZI_ROOT, headless, with every box of the handshake shown (not the
// fewest boxes of the other two-copy tests). Each copy has an offline round in play, not yet in the
// player's files, when it goes online. One hosts directly, one joins it; every message box is
// answered by its default but the one the copy is told to hold, which stays up until the test has
// ended the other copy (SIGKILL) or this one (SIGTERM, which this copy takes as the desktop's close).
//
//   handshake_peer host|guest <port> <name> <output file> [hold=<text>] [answer=<n>] [differ] [options]
//   handshake_peer read <name> <output file>
//
//   hold=<text>    the first box whose "<title>|<text>" holds this text is held: "held <title>" is
//                  written and the box left up;
//   answer=<n>     once the link is lost while the held box is still up ("lost" written), its button n
//                  is pressed, as the player would answer it then; without it the box is left up;
//   differ         this side's online rules differ from the other's (the guest's agreement box comes);
//   options        this side plays with rule options of its own (the "Default Preferences" box comes).
//
// "read" reads the player's files as the next start resumes them: "offgame read <game>" (or
// "offgame read none" without a saved game).
//
// The output file gets one line as each thing happens (flushed at once, so a test may watch it):
//   offgame before <game>    the player's offline game before the session
//   listening                the host waits for its guest
//   box <title>|<text>       each message box shown
//   held <title>             the box held is up
//   lost                     the link was lost while the held box was still up
//   held closed              the held box closed without this copy's answer
//   online                   the handshake is done
//   terminating              SIGTERM came: the desktop's close runs
//   offgame back <game>      the player's game once the session is over
//   error <location> <number>
//   end
// <game> is tests/support/players_game_text.h's line. Exit code 0, 2 when no link came about.
#include "automode/game_link.h"
#include "core/dialog.h"
#include "core/error_report.h"
#include "core/neighbours.h"
#include "core/process.h"
#include "core/shutdown.h"
#include "core/startup.h"
#include "core/state.h"
#include "display/table/layout_state.h"
#include "game/round_setup.h"
#include "game/shuffle.h"
#include "model/auto_state.h"
#include "model/link_state.h"
#include "model/state.h"
#include "online/connect.h"
#include "online/link_socket.h"
#include "online/neighbours.h"
#include "online/prefs_link.h"
#include "online/state.h"
#include "online/window_view.h"
#include "platform/events.h"
#include "platform/forms.h"
#include "prefs/core_link.h"
#include "prefs/neighbours.h"
#include "prefs/state.h"
#include "saved/backups.h"
#include "scoring/scoreboard_file.h"
#include "support/link_events.h"
#include "support/loop_top.h"
#include "support/players_game_text.h"
#include "support/quick_online_copy.h"
#include "support/whole_game.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <functional>
#include <utility>
#include <unistd.h>

namespace {

using namespace rvz;

// Safety limit; never a verdict on speed.
constexpr int kSessionLimitMs = 300000;

QFile* out = nullptr;
void Note(const QString& text) {
    out->write(text.toUtf8() + '\n');
    out->flush();
}

// The first deal reaches the game flow as in the program.
class GameForCopy final : public OnlineGameNeighbour {
public:
    bool Shuffle() override { return rvz::Shuffle(); }
    void InitiateRedeal(bool replay) override { rvz::InitiateRedeal(replay); }
};

// The online window as far as the link asks: showing until the link unloads it or the online game
// begins.
class CopyWindow final : public OnlineWindowView {
public:
    bool shown = true;
    bool Shown() const override { return shown && !LinkState().OnlineGame; }
    void Unload() override { shown = false; }
    void Print(const QString&) override {}
};

// SIGTERM reaches the event loop through a pipe, as the program's own handler has it.
int termPipe[2] = {-1, -1};
void OnTerm(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(termPipe[1], &byte, 1);
}

QString BoxText(const Dialog& dialog) {
    QString text = dialog.Label1[0].Caption() + dialog.Label1[1].Caption();
    return text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
}

// Tells of a form's unloading as it happens: the form is hidden once it counts as unloaded (a
// hiding while it stays loaded, as a change of its window's kind makes, is none).
class UnloadWatch final : public QObject {
public:
    explicit UnloadWatch(std::function<void()> unloaded) : unloaded_(std::move(unloaded)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto* form = dynamic_cast<const Form*>(watched);
        if (event->type() == QEvent::Hide && form != nullptr && !form->IsLoaded()) unloaded_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> unloaded_;
};

int Read(const QString& name) {
    ResetCore();
    Core().PlayerName = name;
    testing::InstallHeadlessGame();
    TableLayout().StatusFieldCount = 0;
    ResetGame();
    LoadPlayerScoreboard();
    if (!QFile::exists(SavedGameFile())) {
        Note(QStringLiteral("offgame read none"));
    } else if (ReadBackup(kSavedGameKind) != kBackupRestored) {
        Note(QStringLiteral("offgame read unreadable"));
    } else {
        Game().NoRoundInPlay = false;
        Note(QStringLiteral("offgame read ") + testing::PlayersGameText());
    }
    Note(QStringLiteral("end"));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() >= 3 && args[0] == QLatin1String("read")) {
        QFile output(args[2]);
        output.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out = &output;
        return Read(args[1]);
    }
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: handshake_peer host|guest <port> <name> <output> [hold=<text>] [answer=<n>] [differ] [options]\n");
        return 1;
    }
    const bool host = args[0] == QLatin1String("host");
    const int port = args[1].toInt();
    const QString name = args[2];
    QFile output(args[3]);
    output.open(QIODevice::WriteOnly | QIODevice::Truncate);
    out = &output;
    QString hold;
    int answer = 0;
    bool differ = false;
    bool options = false;
    for (const QString& option : args.mid(4)) {
        if (option.startsWith(QLatin1String("hold="))) hold = option.mid(5);
        if (option.startsWith(QLatin1String("answer="))) answer = option.mid(7).toInt();
        if (option == QLatin1String("differ")) differ = true;
        if (option == QLatin1String("options")) options = true;
    }

    ResetCore();
    Core().PlayerName = name;
    Core().DevMode = true;
    QDir().mkpath(Core().ScoreboardFolder);
    QDir().mkpath(Core().WorkFolder);
    // A round of game 1 dealt and the player to move, as the start button deals it; nothing of it
    // is in the player's files yet.
    testing::DealToThePlayersTurn({});
    // This copy has no window: its status bar is not laid out.
    TableLayout().StatusFieldCount = 0;
    // The program's own answers where the end of the program asks: the automatic modes for the
    // flow, the preferences as the player has them ("AutoRestore" on, as by default).
    UseAutoModes();
    Neighbours().prefs = &ThePrefsForCore();
    // The rule agreement lists the differences from the link's masks.
    PrefsNeighbours().online = &TheOnlineForPrefs();
    Core().StartupComplete = true;
    Core().FullyStarted = true;
    ReportedErrors().clear();

    testing::PlayOnlineQuickly(name, port);
    PrefsState& p = Prefs();
    // Every box of the handshake.
    p.OnlineMinDialog = 0;
    // The guest that differs has the host's rules but one.
    if (differ) p.OnlinePrefsA = 1 << 6;
    if (options) p.DixMeld = true;
    AutoState().AutoNoPause = true;
    Game().QuickDisplayActive = true;

    static GameForCopy game;
    OnlineNeighbours().game = &game;
    static CopyWindow window;
    SetOnlineWindowView(&window);
    testing::PublishThisMachinesAddress(port);

    QPointer<Dialog> held;
    bool holding = false;
    // What is done as the held box comes up (set below).
    std::function<void(Dialog&)> onHold;
    SetModalAnswerer([&](Form& form) {
        if (auto* dialog = dynamic_cast<Dialog*>(&form)) {
            const QString seen = dialog->Caption() + QStringLiteral("|") + BoxText(*dialog);
            Note(QStringLiteral("box ") + seen);
            // The host's box that awaits the guest's readiness is left up, as a player waits: it
            // goes when the readiness comes (or the link ends); a close would be a disconnect.
            const bool awaits = dialog->Caption() == QLatin1String("Awaiting Confirmation");
            if (awaits && !(!holding && !hold.isEmpty() && seen.contains(hold))) return;
            if (!holding && !hold.isEmpty() && seen.contains(hold)) {
                holding = true;
                held = dialog;
                Note(QStringLiteral("held ") + dialog->Caption());
                if (onHold) onHold(*dialog);
                return;
            }
        } else {
            Note(QStringLiteral("form ") + form.Caption());
        }
        form.Unload(CloseReason::User);
    });

    // The held box: left up until the link is lost, then answered as asked (or left up). Its end
    // is noted as it happens (its hiding, or its deletion), and the loss as the socket's events
    // bring it: the session's end below waits for the first, so the copy never ends before the
    // line that tells of it.
    bool lost = false;
    bool closed = false;
    const auto heldGone = [&] {
        if (closed) return;
        closed = true;
        if (!lost) Note(QStringLiteral("held closed"));
    };
    const auto heldUp = [&] { return !held.isNull() && held->isVisible(); };
    const auto seeLoss = [&] {
        if (!holding || closed || lost || !heldUp()) return;
        if (Winsock().State() == net::kConnected && !Online().LinkDropped) return;
        lost = true;
        Note(QStringLiteral("lost"));
        // Answered from the event loop, as the player's click comes.
        if (answer >= 1 && answer <= 4)
            QTimer::singleShot(0, held.data(), [&held, answer] {
                if (!held.isNull() && held->isVisible()) held->Command1[answer - 1].Click();
            });
    };
    UnloadWatch heldEnd(heldGone);
    onHold = [&](Dialog& dialog) {
        dialog.installEventFilter(&heldEnd);
        QObject::connect(&dialog, &QObject::destroyed, &heldEnd, [&heldGone] { heldGone(); });
        // The link may have gone before the box came.
        seeLoss();
    };

    if (::pipe(termPipe) != 0) return 1;
    QSocketNotifier term(termPipe[0], QSocketNotifier::Read);
    QObject::connect(&term, &QSocketNotifier::activated, [] {
        char byte = 0;
        [[maybe_unused]] const auto taken = ::read(termPipe[0], &byte, 1);
        Note(QStringLiteral("terminating"));
        bool cancel = false;
        MainForm_QueryUnload(cancel, CloseReason::SessionEnd);
        EndProcess(3);
    });
    std::signal(SIGTERM, OnTerm);

    NewScoreboard(name);
    LoadPlayerScoreboard();
    Note(QStringLiteral("offgame before ") + testing::PlayersGameText());

    // The link stood at some time, and the handshake was done: seen at the socket's events, as is
    // the loss under the held box.
    bool linked = false;
    bool online = false;
    testing::AtEachLinkEvent([&] {
        linked = linked || Winsock().State() == net::kConnected;
        if (!online && LinkState().OnlineGame && Online().ProtocolLevel != 0) {
            online = true;
            Note(QStringLiteral("online"));
        }
        seeLoss();
    });

    if (host) {
        Online().HostingMode = 1;
        ConnectAsHost();
        if (!LinkState().WaitingAsHost) {
            Note(QStringLiteral("end"));
            return 2;
        }
        Note(QStringLiteral("listening"));
    } else {
        Online().GuestMode = 1;
        ConnectAsGuest(QStringLiteral("127.0.0.1"), QString::number(port));
    }

    // The session is over once the link stood and went, the online game is torn down, no box is
    // up and the held box's end was noted: the host lets a guest gone before its acceptance go and
    // listens again.
    const auto over = [&] {
        const bool boxUp = FormLoaded<Dialog>() && FormInstance<Dialog>().isVisible();
        return linked && !boxUp && (!holding || closed) && !LinkState().OnlineGame && Online().PendingDrop == 0 &&
               Winsock().State() != net::kConnected;
    };
    if (!testing::WaitAtLoopTop(over, kSessionLimitMs)) {
        Note(QStringLiteral("end"));
        return 2;
    }
    Note(QStringLiteral("offgame back ") + testing::PlayersGameText());
    for (const ReportedError& e : ReportedErrors()) Note(QStringLiteral("error %1 %2").arg(e.location).arg(e.number));
    Note(QStringLiteral("end"));
    return 0;
}
