// A copy of the game that lives through a history of the player's offline game, for the tests of
// what the next start finds: run under its own ROVAVUZI_ROOT (its own settings and files), headless,
// with the program's own routines for the automatic modes, the online link, the end of the session
// and the desktop's close.
//
//   history_copy host|guest <port> <sessions> <name> <output file> <signal folder> asis|aswas|turns|none [<moment>]
//
// With asis or aswas the copy first deals game 1 and runs AutoStep on it until a round is on the
// score sheet and the next has begun, then answers AutoStep's last box "As Is" or "As Was"; with
// turns it deals game 1 and the player makes moves by the hint's advice (as a person would) until
// three turn files of the round are kept; with none it has no offline game. Then it takes part in <sessions> online sessions with another copy
// of the game (the host listening on <port> for each, the guest joining it once), playing by
// AutoPilot. The test ends a session or the program through the signal folder: the file "leave"
// has this copy leave the session by Online > Disconnect, the file "exit" has it end by the Exit
// command (during a session or after); SIGTERM ends it as the desktop's close does (taken as the
// program takes it, and cut short at the program's limit: exit code 1); SIGKILL ends it as it
// ends any program. A session also ends when the other copy leaves or is killed.
//
// With a <moment> the player's copy stops in the middle of an action of its first session, at the
// first turn of the event loop that action yields to at that moment, writes "moment <moment>" and
// stays there (a nested wait, as a slow machine would spend there) until its link is lost: the test
// kills the other copy when it reads the line. Then the action goes on as it would. The moments:
//   deal     the session's first deal (the host's deal, or the guest's answer to the host's seed)
//   flight   a card flying over the table (this copy animates its cards for that)
//   move     the opponent's move being carried out on this side
//   take     the opponent's move that takes a card from the stock, after the take
//   meld     the opponent's move that lays a meld, after the meld
// and, the copy then holding while a box of the session is up:
//   dealbox  the box of the session's first deal ("Game 1 - Round 1")
//   roundend the end-of-round window ("End Of Round 1"), the copy playing by the hint's "Do It"
//   gameend  the end-of-game question ("END OF GAME 1"), the copy playing by the hint's "Do It"
//
// The end of a session is awaited as the program's own event loop would (testing::WaitAtLoopTop):
// what the program leaves for the loop's top runs there.
//
// The output file gets one line as each thing happens (flushed at once, so a test may watch it):
//   offgame before|kept <game>     the player's game before AutoStep, and as AutoStep's end left it
//   listening                      the host waits for its guest
//   session <n> playing            the player's copy has moved, has the other's answer, and rests
//   offgame back <game>            the player's game once the session is over
//   turnfiles kept|back <turns>    with turns: the round's turn files before the sessions, and
//                                  once each is over ("<turn-file number> <last one> <files>")
//   box <title>|<text>             each message box shown
//   error <location> <number>      each error reported
//   moment <moment>                the copy holds inside the action named
//   held <text>                    a frame of the other copy's has come in part: what has come
//   end                            the last line of a copy that ran out of sessions and commands
// <game> is tests/support/players_game_text.h's line. Exit code 0, 2 when no session came about.
#include "app/wiring.h"
#include "automode/game_link.h"
#include "automode/menu_commands.h"
#include "automode/autoplay.h"
#include "core/dialog.h"
#include "core/error_report.h"
#include "core/neighbours.h"
#include "core/process.h"
#include "core/shutdown.h"
#include "core/state.h"
#include "display/animation/animation_state.h"
#include "display/table/layout_state.h"
#include "game/end_round_window.h"
#include "game/end_session.h"
#include "game/hint_action.h"
#include "game/round_setup.h"
#include "game/shuffle.h"
#include "model/auto_state.h"
#include "model/link_state.h"
#include "model/state.h"
#include "online/addresses.h"
#include "online/connect.h"
#include "online/lifecycle.h"
#include "online/link_socket.h"
#include "online/neighbours.h"
#include "online/online_commands.h"
#include "online/state.h"
#include "online/window_view.h"
#include "automode/autopilot.h"
#include "platform/events.h"
#include "platform/folders.h"
#include "platform/forms.h"
#include "platform/instance.h"
#include "platform/web.h"
#include "prefs/core_link.h"
#include "prefs/state.h"
#include "prefs/typed_access.h"
#include "rules/hint.h"
#include "rules/meld_table.h"
#include "rules/search_state.h"
#include "saved/backups.h"
#include "scoring/scoreboard_file.h"
#include "support/link_events.h"
#include "support/loop_top.h"
#include "support/message_recorder.h"
#include "support/players_game_text.h"
#include "support/quick_online_copy.h"
#include "support/whole_game.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <cstdio>

namespace {

using namespace rvz;

// Safety limits; never a verdict on speed.
constexpr int kHandshakeLimitMs = 240000;
constexpr int kCommandLimitMs = 600000;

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

// The online window as far as the link asks: showing until the link unloads it.
class CopyWindow final : public OnlineWindowView {
public:
    bool shown = true;
    bool Shown() const override { return shown; }
    void Unload() override { shown = false; }
    void Print(const QString&) override {}
};

// The Exit command, as the menu's runs it.
void ExitCommand() {
    Note(QStringLiteral("exiting"));
    EndSession(kOrdinaryExit);
    if (Core().ProgramFinished) EndProcess(0);
}

// The opponent's move being carried out holds a record of this type.
bool MoveHolds(bool (*isType)(int)) {
    if (!LinkState().MoveReceiving) return false;
    const MeldSearchState& m = MeldSearch();
    for (int a = 1; a <= m.ScenarioCount; ++a)
        if (isType(m.Scenario[a][kRecType])) return true;
    return false;
}

// The action the moment names is under way, and yields to the loop now.
bool AtMoment(const QString& moment) {
    if (!LinkState().OnlineGame || Online().LinkDropped || YieldDepth() < 1) return false;
    if (moment == QLatin1String("deal")) return Game().PlayStatus == kStatusSettingUp;
    if (moment == QLatin1String("flight")) return AnimState().FloatMoving;
    if (moment == QLatin1String("move")) return LinkState().MoveReceiving;
    if (moment == QLatin1String("take")) return MoveHolds([](int type) { return type == kTakeCard; });
    if (moment == QLatin1String("meld")) return MoveHolds([](int type) { return IsMeldType(type); });
    return false;
}

// A person at the table rather than the AutoPilot: the hint's advice carried out ("Do It", the
// hint box's default) whenever it is this side's turn and nothing is under way. The boxes of the
// session (the round's end, the game's end) show only to a person.
void PlayOneTurnByHint() {
    const GameState& g = Game();
    const auto myTurn = [&g] {
        return (g.PlayStatus == kStatusPlayerTakes || g.PlayStatus == kStatusPlayerPlays) && !Core().MustWait && Core().BusyHolds == 0;
    };
    if (myTurn())
        DoHint(kHintAdvice);
    else
        WaitFor([&] { return myTurn() || !LinkState().OnlineGame || Online().LinkDropped; }, 250, 10);
}

// The turn-file numbers of the round in play and the turn files in the folder.
QString TurnFilesText() {
    const AutoModeState& a = AutoState();
    return QStringLiteral("%1 %2 %3")
        .arg(a.TurnFileNumber)
        .arg(a.LastTurnFileNumber)
        .arg(folders::ListFiles(TurnDataFolder(), QStringLiteral("*.pnt")).join(u','));
}

bool Signalled(const QDir& signals, const char* name) {
    if (!signals.exists(QLatin1String(name))) return false;
    QFile::remove(signals.filePath(QLatin1String(name)));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 7) {
        std::fprintf(stderr, "usage: history_copy host|guest <port> <sessions> <name> <output> <signals> asis|aswas|turns|none\n");
        return 1;
    }
    const bool host = args[0] == QLatin1String("host");
    const int port = args[1].toInt();
    const int sessions = args[2].toInt();
    const QString name = args[3];
    QFile output(args[4]);
    output.open(QIODevice::WriteOnly | QIODevice::Truncate);
    out = &output;
    const QDir signals(args[5]);
    const QString autoStep = args[6];
    const QString moment = args.size() > 7 ? args[7] : QString();
    const bool offlineGame = autoStep != QLatin1String("none");

    ResetCore();
    // The single-instance lock, as the program's entry takes it: only its holder records how the
    // run ends.
    if (instance::Acquire(QString::fromLatin1(instance::kInstanceName)) != instance::LockResult::Acquired) {
        std::fprintf(stderr, "history_copy: the game's lock is held in this root\n");
        return 1;
    }
    Core().PlayerName = name;
    Core().DevMode = true;
    QDir().mkpath(Core().ScoreboardFolder);
    QDir().mkpath(Core().WorkFolder);
    // A round of game 1 dealt and the player to move, as the start button deals it.
    if (offlineGame) testing::DealToThePlayersTurn({});
    else testing::InstallHeadlessGame();
    // This copy has no window: its status bar is not laid out.
    TableLayout().StatusFieldCount = 0;
    // The program's own answers where the end of the program asks: the automatic modes for the
    // flow, the preferences as the player has them ("AutoRestore" on, as by default).
    UseAutoModes();
    Neighbours().prefs = &ThePrefsForCore();
    Core().StartupComplete = true;
    Core().FullyStarted = true;
    ReportedErrors().clear();

    testing::PlayOnlineQuickly(name, port);
    PrefsState& p = Prefs();
    // AutoStep plays at the pace stored: none.
    IniWrite(name, QStringLiteral("AutoPlaySpeed"), 0, -999);
    AutoState().AutoNoPause = true;
    Game().QuickDisplayActive = true;
    if (moment == QLatin1String("flight")) {
        p.QuickDisplay = false;
        p.NoAnimation = false;
        Game().QuickDisplayActive = false;
    }

    static GameForCopy game;
    OnlineNeighbours().game = &game;
    static CopyWindow window;
    SetOnlineWindowView(&window);
    testing::PublishThisMachinesAddress(port);

    // A moment that is a box of the session: the copy holds while the box is up. The boxes at the
    // round's and the game's end show to a person only: the copy then plays by hand.
    bool held = moment.isEmpty();
    const bool byHand = moment == QLatin1String("roundend") || moment == QLatin1String("gameend");
    const auto boxMoment = [&moment](Form& form) {
        if (!LinkState().OnlineGame || Online().LinkDropped) return false;
        if (moment == QLatin1String("roundend")) return dynamic_cast<EndRnd*>(&form) != nullptr;
        auto* dialog = dynamic_cast<Dialog*>(&form);
        if (dialog == nullptr) return false;
        if (moment == QLatin1String("gameend")) return dialog->Caption().startsWith(QLatin1String("END OF GAME"));
        if (moment == QLatin1String("dealbox")) return dialog->Caption().startsWith(QLatin1String("Game "));
        return false;
    };
    SetModalAnswerer([autoStep, &held, boxMoment, &moment](Form& form) {
        if (!held && boxMoment(form)) {
            held = true;
            Note(QStringLiteral("moment ") + moment);
            WaitFor([] { return Online().LinkDropped || !LinkState().OnlineGame; }, kCommandLimitMs);
        }
        if (auto* dialog = dynamic_cast<Dialog*>(&form)) {
            QString text = dialog->Label1[0].Caption() + dialog->Label1[1].Caption();
            text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
            Note(QStringLiteral("box ") + dialog->Caption() + QStringLiteral("|") + text);
            // AutoStep's last box: "As Was" or "As Is".
            if (dialog->Caption().endsWith(QLatin1String(" AutoStep")) && text.startsWith(QLatin1String("Finished."))) {
                dialog->Command1[autoStep == QLatin1String("aswas") ? 0 : 1].Click();
                return;
            }
        }
        testing::CloseWithDefaultAnswer(form);
    });

    // The end signals as the program takes them, the limit of their close included.
    WatchEndRequests([](CloseReason reason) {
        Note(QStringLiteral("terminating"));
        bool cancel = false;
        MainForm_QueryUnload(cancel, reason);
        EndProcess(3);
    });
    // A frame of the other copy's that has come in part, as its part changes.
    QString heldNoted;
    testing::AtEachLinkEvent([&heldNoted] {
        const OnlineState& o = Online();
        const QString part = o.PartialFrameWaiting ? o.ReceiveRemainder : QString();
        if (part == heldNoted) return;
        heldNoted = part;
        if (!part.isEmpty()) Note(QStringLiteral("held ") + part);
    });

    NewScoreboard(name);
    LoadPlayerScoreboard();

    const bool turns = autoStep == QLatin1String("turns");
    if (turns) {
        // The player's own moves, each turn kept in its file as the player makes it.
        const auto playersMove = [] {
            const GameState& g = Game();
            return !g.NoRoundInPlay && g.WhoseTurn == kPlayerSide && (g.PlayStatus == kStatusPlayerTakes || g.PlayStatus == kStatusPlayerPlays);
        };
        for (int move = 0; move < 40 && playersMove() && folders::ListFiles(TurnDataFolder(), QStringLiteral("*.pnt")).size() < 3; ++move)
            DoHint(kHintAdvice);
        Note(QStringLiteral("offgame kept ") + testing::PlayersGameText());
        Note(QStringLiteral("turnfiles kept ") + TurnFilesText());
    } else if (offlineGame) {
        Note(QStringLiteral("offgame before ") + testing::PlayersGameText());
        // AutoStep runs on from its first pause and is stopped, as its stop button stops it, once a
        // round is on the score sheet and two cards of the next are played.
        bool stopped = false;
        QTimer steps;
        steps.setInterval(2);
        QObject::connect(&steps, &QTimer::timeout, [&stopped] {
            AutoModeState& a = AutoState();
            if (!a.AutoActive || !a.AutoSessionOn || stopped) return;
            a.AutoStepPaused = false;
            const GameState& g = Game();
            if (Scores().RoundCount >= 1 && !g.NoRoundInPlay && g.PlayedCount >= 2) {
                stopped = true;
                EnactAutoPlay(false);
            }
        });
        steps.start();
        ClickmenuAutoStep();
        steps.stop();
        Note(QStringLiteral("offgame kept ") + testing::PlayersGameText());
    }

    // The sessions. The player's copy (the one with an offline game) stops its AutoPilot once it
    // has moved and the other's answer is in: it is then at rest, its turn to move, as a player
    // thinking, and takes the signal folder's commands. Its partner plays on, and takes them while
    // it waits for the player's move. Neither is in the middle of anything of its own then.
    // With a moment, the player's copy plays on until that moment has come.
    QTimer commands;
    commands.setInterval(5);
    bool atRest = false;
    bool stopPlaying = false;
    bool left = false;
    bool sawOnline = false;
    int lastOut = 0;
    bool moved = false;
    QObject::connect(&commands, &QTimer::timeout, [&] {
        const OnlineState& o = Online();
        const bool online = LinkState().OnlineGame && o.ProtocolLevel != 0;
        sawOnline = sawOnline || online;
        // Every frame sent since the last look (a move's "OR" may be followed at once by "MA").
        for (int n = lastOut; online && n != o.OutSequence;) {
            n = n == 9 ? 1 : n + 1;
            moved = moved || o.ResendCodes[n] == QLatin1String("OR");
        }
        lastOut = o.OutSequence;
        if (offlineGame && held && moved && o.AwaitingPeerMove && !stopPlaying) {
            stopPlaying = true;
            OnlineAutoLoop(false);
        }
        const bool ready = online ? (offlineGame ? atRest : moved && o.AwaitingPeerMove) : atRest;
        if (!ready) return;
        if (Signalled(signals, "exit")) {
            ExitCommand();
            return;
        }
        if (online && !left && Signalled(signals, "leave")) {
            left = true;
            ClickOnlineDisconnect();
        }
    });
    commands.start();

    // The moment of the first session at which the copy holds until its link is lost.
    QTimer holds;
    holds.setInterval(1);
    QObject::connect(&holds, &QTimer::timeout, [&] {
        if (held || !AtMoment(moment)) return;
        held = true;
        Note(QStringLiteral("moment ") + moment);
        WaitFor([] { return Online().LinkDropped || !LinkState().OnlineGame; }, kCommandLimitMs);
    });
    if (!held) holds.start();

    for (int session = 1; session <= sessions; ++session) {
        atRest = false;
        stopPlaying = false;
        moved = false;
        left = false;
        Online().HostListingPending = true;
        if (host) {
            Online().HostingMode = 1;
            ConnectAsHost();
            if (!LinkState().WaitingAsHost) return 2;
            Note(QStringLiteral("listening"));
        } else {
            Online().GuestMode = 1;
            ConnectAsGuest(QStringLiteral("127.0.0.1"), QString::number(port));
        }
        // The first deal, and play after it, may run within the handshake's own messages before
        // this wait looks again: a session seen online counts even when it is over by then.
        sawOnline = false;
        WaitFor([&sawOnline] { return sawOnline || Winsock().State() == net::kClosed; }, kHandshakeLimitMs);
        if (!sawOnline) return 2;
        while (LinkState().OnlineGame && !Online().LinkDropped && !stopPlaying) {
            if (byHand)
                PlayOneTurnByHint();
            else
                OnlineAutoLoop(true);
        }
        if (LinkState().OnlineGame && !Online().LinkDropped) {
            atRest = true;
            Note(QStringLiteral("session %1 playing").arg(session));
        }
        testing::WaitAtLoopTop([] { return !LinkState().OnlineGame && Online().PendingDrop == 0; }, kCommandLimitMs);
        Note(QStringLiteral("offgame back ") + testing::PlayersGameText());
        if (turns) Note(QStringLiteral("turnfiles back ") + TurnFilesText());
    }

    // The end of the program as the test asks it (or its signal, or its kill).
    atRest = true;
    testing::WaitAtLoopTop([] { return false; }, kCommandLimitMs);
    for (const ReportedError& e : ReportedErrors()) Note(QStringLiteral("error %1 %2").arg(e.location).arg(e.number));
    Note(QStringLiteral("end"));
    return 0;
}
