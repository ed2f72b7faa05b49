// A copy of the game for the tests of online play between two processes: run twice, each under its
// own ROVAVUZI_ROOT (its own settings, folders and instance lock), headless. One hosts and one
// joins, directly over 127.0.0.1 or through a host directory that is a plain folder; once the
// host has accepted, both play by AutoPilot, quickly, until the host has finished the games asked
// for and leaves the link in order (or the link ends otherwise). Every message box is answered by
// its default.
//
//   online_peer host|guest direct|folder|leave|chat|chatleave|chatopen|starter|slow <port> <games> <name>
//               <output file> [<folder>|<the other side's output file>|<signal folder>]
//
// "leave" is a direct connection in which the guest leaves by Online > Disconnect while the host's
// box of the first round's starter is up: the host has an offline game in play before it hosts,
// holds that box until its link is lost, and writes its offline game as it was put aside and as it
// came back; the guest watches the host's output file for that box.
//
// "chat" is a direct connection in which the host opens its chat window (the real one) in the first
// round, once two tricks are played and the guest is to move, and sends the lines of ChatLines()
// from it as a player would: clicking Send, once clicking it twice in a row (the second click
// coming while the first line is still being sent), once pressing Enter. The guest's chat opens at
// the first line; it stays up until all of them have come (or the link went), answers with one
// line of its own and hides. The host hides its window once the answer came (or the link went).
// Both play on to the end.
//
// "chatopen" is a direct connection in which each side says one chat line, from its chat window,
// just before a move of each kind while the other side waits for that move: "<role> card" before
// its first card, "<role> take" before its first take, "<role> meld" before its first meld, and
// the guest "guest deal" after a deal of a later round, while the host waits for its answer (its
// readiness to play). The host opens the talk (it opens its window for its first line and hides it
// again); from then on each side speaks only in a window the other's line opened by itself, which
// stays up to the end of the game while both play on.
//
// "starter" is a direct connection in which the host holds its first round's starter box ("You
// dealt") until the guest's status says it waits for the opponent (or the link went), and the
// guest makes its first move, the round's lead, by the hint's "Do It" as a player would (its
// status written as it changes); then both play on by AutoPilot. The host's 7th argument is the
// guest's output file.
//
// "slow" is a direct guest whose online rules differ from the host's and whose player takes longer
// over the rule agreement's box than a waiting host lets a silent guest wait ("rules held" written
// as it comes up), then accepts; both play on. A host in any mode runs its watch of the waiting
// host (the host timer), as the program's status bar starts it.
//
// "chatleave" is a direct connection (through the test's relay) in which the host opens its chat as
// in "chat", writes "chat open", waits for the file "send" in the signal folder, and sends one line
// (by Enter when the file says "enter", else by a click on Send), whose send is still under way when
// the test ends the session: the guest leaves by Online > Disconnect once the file "leave" is in the
// signal folder, or the test kills it.
//
// The output file gets one line as each thing happens (flushed at once, so a test may watch it):
//   listening                      the host waits for its guest
//   online                         the handshake is done
//   pack <game> <round> <cards>    each deal's pack, the 48 or 64 card codes in order
//   total <game> <round> <own> <opponent> <own round> <opponent round>
//                                  each change of the game totals, this side's first
//   game <n> <own> <opponent>      each finished game's totals, this side's first
//   moves <n>                      this side's moves ("OR") sent during the online game
//   link <out> <in>                the link's last digits sent and taken, as they change: the
//                                  game goes on (a test tells a slow game from one standing still)
//   box <title>|<text>             each message box shown
//   window <line>                  each line written into the online window's log
//   offgame <before|after> <state> the offline game's hands, turn, table and scores ("leave")
//   chat shown|hidden              this side's chat window came up, went out of sight
//   status <text>                  each status text shown ("starter", the guest)
//   starter released <seen|limit>  the host let its starter box go: the guest's status said it
//                                  waits for the opponent, or the limit came ("starter")
//   chat open|sending|sent         the host's chat window is up, a line is being sent, it went
//   heard <line>                   each chat line received, as the history took it
//   said <line>                    each chat line this side sent, as the history took it
//   error <location> <number>      each error reported
//   offline <same|changed>         the player's scoreboard file after the link, against before
//   peak <kB>                      the most memory the process held (its resident set at its peak)
//   end                            the program's last line
// Exit code 0 once the link has ended, 2 when no online game came about.
#include "audio/icons.h"
#include "automode/autopilot.h"
#include "core/dialog.h"
#include "core/error_report.h"
#include "core/state.h"
#include "display/table/layout_state.h"
#include "display/table/status_bar_draw.h"
#include "game/hint_action.h"
#include "game/neighbours.h"
#include "game/round_setup.h"
#include "game/shuffle.h"
#include "model/auto_state.h"
#include "model/link_state.h"
#include "model/score_records.h"
#include "model/state.h"
#include "online/addresses.h"
#include "online/comm_form.h"
#include "online/comm_stack.h"
#include "online/connect.h"
#include "online/host_dir.h"
#include "online/lifecycle.h"
#include "online/link_socket.h"
#include "online/neighbours.h"
#include "online/online_commands.h"
#include "online/state.h"
#include "online/window_view.h"
#include "platform/events.h"
#include "platform/forms.h"
#include "platform/web.h"
#include "prefs/state.h"
#include "rules/hint.h"
#include "scoring/scoreboard_file.h"
#include "support/link_events.h"
#include "support/loop_top.h"
#include "support/message_recorder.h"
#include "support/patience.h"
#include "support/quick_online_copy.h"
#include "support/whole_game.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

namespace {

using namespace rvz;

// Safety limits; never a verdict on speed: each wait below is for an event, and ends at the event
// (or at the link's end). The handshake's counts from the start, while the other copy starts too.
constexpr int kHandshakeLimitMs = 240000;
using testing::kPatienceMs;

class Output {
public:
    explicit Output(const QString& path) : file_(path) { file_.open(QIODevice::WriteOnly | QIODevice::Truncate); }
    void Line(const QString& text) {
        file_.write(text.toUtf8() + '\n');
        file_.flush();
    }

private:
    QFile file_;
};

Output* out = nullptr;

// Tells of each widget shown, as it shows.
class ShowWatch final : public QObject {
public:
    explicit ShowWatch(std::function<void(QObject*)> shown) : shown_(std::move(shown)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) shown_(watched);
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QObject*)> shown_;
};

// The first deal reaches the game flow as in the program.
class GameForPeer final : public OnlineGameNeighbour {
public:
    bool Shuffle() override { return rvz::Shuffle(); }
    void InitiateRedeal(bool replay) override { rvz::InitiateRedeal(replay); }
};

// The online window as far as the link asks: showing until the link unloads it or the online
// game begins (the program's window has gone by then on both sides); each line written into its log
// is written out.
class PeerWindow final : public OnlineWindowView {
public:
    bool shown = true;
    bool Shown() const override { return shown && !LinkState().OnlineGame; }
    void Unload() override { shown = false; }
    void Print(const QString& line) override { out->Line(QStringLiteral("window ") + line); }
};

// The host's chat lines: short ones, and one of the longest a line may be.
QStringList ChatLines() { return {QStringLiteral("one"), QStringLiteral("two"), QString(256, u'x'), QStringLiteral("four")}; }
QString ChatAnswer() { return QStringLiteral("thanks, good luck"); }

// Each line the chat history takes is written out ("heard", "said"): the history keeps the last
// twelve, and the lines are counted as they come.
class ChatNotes {
public:
    void Look() {
        const OnlineState& o = Online();
        if (o.ChatLineCount < seen_) seen_ = 0;  // the link's end drops the history
        for (; seen_ < o.ChatLineCount; ++seen_) {
            const int slot = seen_ + 1;
            out->Line((o.ChatLineKinds[slot] == kChatReceived ? QStringLiteral("heard ") : QStringLiteral("said ")) +
                      o.ChatLineTexts[slot]);
        }
    }
    int Heard() const {
        const OnlineState& o = Online();
        int heard = 0;
        for (int slot = 1; slot <= o.ChatLineCount; ++slot)
            if (o.ChatLineKinds[slot] == kChatReceived) ++heard;
        return heard;
    }

private:
    int seen_ = 0;
};

ChatNotes chatNotes;

// The player at the chat window: a line typed into the box, then sent by a click on Send, by two
// clicks in a row (the second comes while the first line is still being sent), or by Enter. The
// window may go while the line is sent (the link ended): nothing of it is touched afterwards.
enum class SendBy { Click, DoubleClick, Enter };
void SendChatLine(CommForm& window, const QString& line, SendBy how) {
    window.ConverseOut.SetText(line);
    if (how == SendBy::Enter) {
        QWidget* editor = window.ConverseOut.findChild<QLineEdit*>();
        QWidget* target = editor != nullptr ? editor : static_cast<QWidget*>(&window.ConverseOut);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(target, &press);
        return;
    }
    const QPointer<CommForm> self(&window);
    if (how == SendBy::DoubleClick) {
        QTimer::singleShot(0, &window, [self] {
            if (self) self->ButtButton.Click();
        });
    }
    window.ButtButton.Click();
}

// The host's chat ("chat"): opened mid-round with the guest to move.
bool ChatDue() {
    const GameState& g = Game();
    return LinkState().OnlineGame && Online().ProtocolLevel == 4 && g.GameNumber == 1 && g.RoundNumber == 1 &&
           g.PlayerTricks + g.OpponentTricks >= 2 && g.WhoseTurn == kOpponentSide && Online().AwaitingPeerMove &&
           !Core().MessageBoxOpen;
}

// The chat window up in its chat layout, or none.
CommForm* ChatWindow() {
    if (!FormLoaded<CommForm>() || Online().CommFormMode != kCommFormChat) return nullptr;
    CommForm& window = FormInstance<CommForm>();
    return window.isVisible() ? &window : nullptr;
}

bool LinkGone() { return !LinkState().OnlineGame || Online().LinkDropped || Online().PendingDrop != 0; }

// "chatopen": this side's role, the first word of each line it says.
QString role;

// "chatopen": says "<role> <kind>" from the chat window once the peer waits, the first time only.
// The host's first line opens the talk: it opens its window, says it and hides the window again.
// Every other line is said only in a window that the other side's line opened (and that stays up):
// the guest's first line opens the host's again. A peer that does not come to wait within the
// patience (a hang guard: the link went, the game ended) hears nothing.
void SayWhileThePeerWaits(const QString& kind, const std::function<bool()>& peerWaits) {
    static QStringList said;
    const bool opener = role == QLatin1String("host") && said.isEmpty();
    if (said.contains(kind) || (!opener && ChatWindow() == nullptr)) return;
    WaitFor([&] { return LinkGone() || peerWaits(); }, kPatienceMs);
    if (LinkGone() || !peerWaits()) return;
    if (opener) ClickOnlineChat();
    const QPointer<CommForm> window(ChatWindow());
    if (window.isNull()) return;
    said << kind;
    SendChatLine(*window, role + u' ' + kind, said.size() % 2 != 0 ? SendBy::Enter : SendBy::Click);
    if (opener && !window.isNull() && window->isVisible()) {
        out->Line(QStringLiteral("chat hidden"));
        window->StopDiscon.Click();
    }
}

// The peer waits for this side's move: it said so ("MA" "TRUE") and has taken this side's last.
bool PeerWaitsForAMove() { return Online().PeerAwaitingMove && !Online().MoveReceiptReceived; }

// "chatopen": the mouse procedures the hint's "Do It" works, each first saying the line of its kind
// while the peer waits for the move: from the stock a take, on the hand a meld in the turn that
// melds and takes, else a card.
class TalkingHand final : public GameInputNeighbour {
public:
    explicit TalkingHand(GameInputNeighbour& hand) : hand_(hand) {}
    void PlayerMouseDown(int button, int shift, int x, int y) override {
        Say(false);
        hand_.PlayerMouseDown(button, shift, x, y);
    }
    void PlayerMouseUp(int button, int shift, int x, int y) override {
        Say(false);
        hand_.PlayerMouseUp(button, shift, x, y);
    }
    void MouseOnPlayer(int button, int x, int y) override {
        Say(false);
        hand_.MouseOnPlayer(button, x, y);
    }
    void DeckMouseDown(int button, int shift, int x, int y) override {
        Say(true);
        hand_.DeckMouseDown(button, shift, x, y);
    }
    void DeckMouseUp(int button, int shift, int x, int y) override {
        Say(true);
        hand_.DeckMouseUp(button, shift, x, y);
    }
    void MouseOnDeck() override {
        Say(true);
        hand_.MouseOnDeck();
    }

private:
    static void Say(bool stock) {
        const QString kind = stock                                           ? QStringLiteral("take")
                             : Game().PlayStatus == kStatusPlayerTakes ? QStringLiteral("meld")
                                                                             : QStringLiteral("card");
        SayWhileThePeerWaits(kind, PeerWaitsForAMove);
    }
    GameInputNeighbour& hand_;
};

// Notes each deal's pack and each finished game while the online game runs.
class Recorder {
public:
    explicit Recorder(int games) : games_(games) {
        timer_.setInterval(2);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
        timer_.start();
    }
    void Look() {
        const GameState& g = Game();
        const ScoreState& s = Scores();
        if (!LinkState().OnlineGame || Online().ProtocolLevel == 0) {
            wasOnline_ = false;
            return;
        }
        if (!wasOnline_) {
            // Told at once, also while the first deal still waits on the peer.
            if (!sawOnline) out->Line(QStringLiteral("online"));
            sawOnline = true;
            // The session's counters as the first deal reset them.
            wasOnline_ = true;
            lastSeed_ = -1;
            playerPoints_ = s.SessionPlayerPoints;
            opponentPoints_ = s.SessionOpponentPoints;
            won_ = s.PlayerGamesWon + s.OpponentGamesWon;
        }
        const OnlineState& o = Online();
        chatNotes.Look();
        Trace();
        if (o.OutSequence != lastOut_) {
            lastOut_ = o.OutSequence;
            if (o.ResendCodes[o.OutSequence] == QLatin1String("OR")) ++moves;
        }
        if (o.OutSequence != linkOut_ || o.InSequence != linkIn_) {
            linkOut_ = o.OutSequence;
            linkIn_ = o.InSequence;
            out->Line(QStringLiteral("link %1 %2").arg(linkOut_).arg(linkIn_));
        }
        if (g.ShuffleSeed != lastSeed_ && g.DeckSize >= 48 && g.GameNumber <= games_) {
            lastSeed_ = g.ShuffleSeed;
            // The pack as dealt: the turn-up card closes it. A look that comes late (the timer is
            // late on a loaded machine) may find the seven of trumps already exchanged for it at
            // the pack's end, which the turn-up card itself does not follow.
            QStringList cards;
            for (int i = 1; i < g.DeckSize; ++i) cards << QString::number(g.Deck[i]);
            cards << QString::number(g.TurnUpCard);
            out->Line(QStringLiteral("pack %1 %2 %3").arg(g.GameNumber).arg(g.RoundNumber).arg(cards.join(u',')));
        }
        if (g.PlayerGameTotal != playerTotal_ || g.OpponentGameTotal != opponentTotal_) {
            playerTotal_ = g.PlayerGameTotal;
            opponentTotal_ = g.OpponentGameTotal;
            out->Line(QStringLiteral("total %1 %2 %3 %4 %5 %6")
                          .arg(g.GameNumber)
                          .arg(g.RoundNumber)
                          .arg(playerTotal_)
                          .arg(opponentTotal_)
                          .arg(g.PlayerRoundScore)
                          .arg(g.OpponentRoundScore));
        }
        if (s.SessionPlayerPoints != playerPoints_ || s.SessionOpponentPoints != opponentPoints_ ||
            s.PlayerGamesWon + s.OpponentGamesWon != won_) {
            ++finished;
            out->Line(QStringLiteral("game %1 %2 %3")
                          .arg(finished)
                          .arg(s.SessionPlayerPoints - playerPoints_)
                          .arg(s.SessionOpponentPoints - opponentPoints_));
            playerPoints_ = s.SessionPlayerPoints;
            opponentPoints_ = s.SessionOpponentPoints;
            won_ = s.PlayerGamesWon + s.OpponentGamesWon;
        }
    }
    int finished = 0;
    int moves = 0;
    // The handshake was done and the level settled.
    bool sawOnline = false;

private:
    // With RVZ_PEER_TRACE set, the link's log is written to stderr whenever it has stood still
    // for a few seconds: what the two copies said before a stall.
    void Trace() {
        static const bool wanted = qEnvironmentVariableIsSet("RVZ_PEER_TRACE");
        if (!wanted) return;
        const QString now = CommStackString(kCommStackSize);
        if (now != traced_) {
            traced_ = now;
            tracedAt_.start();
            dumped_ = false;
        } else if (!dumped_ && tracedAt_.elapsed() > 3000) {
            dumped_ = true;
            std::fprintf(stderr, "---- %s\n%s\n", qUtf8Printable(Core().PlayerName), qUtf8Printable(now));
        }
    }
    QString traced_;
    QElapsedTimer tracedAt_;
    bool dumped_ = false;
    int lastOut_ = 0;
    int linkOut_ = 0;
    int linkIn_ = 0;
    QTimer timer_;
    int games_;
    bool wasOnline_ = false;
    double lastSeed_ = -1;
    std::int32_t playerPoints_ = 0;
    std::int32_t playerTotal_ = 0;
    std::int32_t opponentTotal_ = 0;
    std::int32_t opponentPoints_ = 0;
    int won_ = 0;
};

// The game in play as the player sees it: both hands, whose turn and what the game waits for, the
// cards played, the stock, the trump card and the scores.
QString OfflineGameText() {
    const GameState& g = Game();
    const auto cards = [](const CardSlots& slots, int count) {
        QStringList list;
        for (int i = 1; i <= count; ++i) list << QString::number(slots[i]);
        return list.join(u',');
    };
    return QStringLiteral("game %1 round %2 turn %3 status %4 leader %5 player %6 opponent %7 played %8 stock %9/%10 "
                          "trump %11 scores %12/%13 totals %14/%15")
        .arg(g.GameNumber)
        .arg(g.RoundNumber)
        .arg(g.WhoseTurn)
        .arg(g.PlayStatus)
        .arg(g.TrickLeader)
        .arg(cards(g.PlayerCards, g.PlayerCardCount), cards(g.OpponentCards, g.OpponentCardCount),
             cards(g.PlayedCards, g.PlayedCount))
        .arg(g.StockPointer)
        .arg(g.DeckSize)
        .arg(g.TurnUpCard)
        .arg(g.PlayerRoundScore)
        .arg(g.OpponentRoundScore)
        .arg(g.PlayerGameTotal)
        .arg(g.OpponentGameTotal);
}

// The process's resident set at its peak, in kB (0 when the system does not say).
qint64 PeakMemoryKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The host list read from the folder; the first host that is not this side's, or 0.
int FindHost() {
    FTPGetHostList(true);
    const OnlineState& o = Online();
    for (int slot = 1; slot <= o.HostCount && slot <= kMaxHosts; ++slot)
        if (o.HostKinds[slot] == kHostJoinable) return slot;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 6) {
        std::fprintf(stderr, "usage: online_peer host|guest direct|folder <port> <games> <name> <output> [<folder>]\n");
        return 1;
    }
    const bool host = args[0] == QLatin1String("host");
    const bool listed = args[1] == QLatin1String("folder");
    const bool leave = args[1] == QLatin1String("leave");
    const bool chat = args[1] == QLatin1String("chat");
    const bool chatLeave = args[1] == QLatin1String("chatleave");
    const bool chatOpen = args[1] == QLatin1String("chatopen");
    const bool starter = args[1] == QLatin1String("starter");
    const bool slow = args[1] == QLatin1String("slow");
    const int port = args[2].toInt();
    const int games = args[3].toInt();
    const QString name = args[4];
    Output output(args[5]);
    out = &output;
    const QString folder = args.value(6);

    ResetCore();
    Core().PlayerName = name;
    // The message log keeps what the link took and sent.
    Core().DevMode = true;
    testing::InstallHeadlessGame();
    if (host && leave) {
        // An offline game in play, the player to move, which the online session puts aside.
        testing::WholeGameOptions options;
        options.firstGame = 3;
        testing::DealToThePlayersTurn(options);
        // This copy has no window: its status bar is not laid out.
        TableLayout().StatusFieldCount = 0;
    }
    ReportedErrors().clear();

    testing::PlayOnlineQuickly(name, port);
    PrefsState& p = Prefs();
    p.AutoPlaySpeed = 0;
    if (listed) {
        p.OnlinePrivate = 1;
        p.PrivateServer.Set(folder);
    }
    // The slow guest has the host's rules but one: its agreement box comes.
    if (slow) p.OnlinePrefsA = 1 << 6;
    AutoState().AutoNoPause = true;
    Game().QuickDisplayActive = true;

    static GameForPeer game;
    OnlineNeighbours().game = &game;
    static PeerWindow window;
    SetOnlineWindowView(&window);
    testing::PublishThisMachinesAddress(port);

    // "chat", "chatleave", "chatopen": the chat windows, answered as a player would: each step is
    // an event of its own (a tick of the window's own timer), as the player's clicks are, never a
    // wait inside the window's showing.
    const QDir signals(folder);
    const auto chatAnswer = [host, chatLeave, chatOpen, signals](CommForm& chatWindow) {
        static bool talked = false;
        if (chatOpen) {
            // Left up to the end: the lines are said where the moves are made.
            out->Line(QStringLiteral("chat shown"));
            return;
        }
        auto* steps = new QTimer(&chatWindow);
        steps->setInterval(50);
        const QPointer<CommForm> self(&chatWindow);
        const auto hide = [self] {
            if (self.isNull()) return;
            out->Line(QStringLiteral("chat hidden"));
            self->StopDiscon.Click();
        };
        if (talked) {
            // A later showing (the other side's line opened the window again) is only looked at.
            out->Line(QStringLiteral("chat shown"));
            QTimer::singleShot(0, steps, hide);
            return;
        }
        talked = true;
        // The player's progress: the steps done, one at a time (a step that waits lets the
        // window's timer tick meanwhile), and since when the window is up.
        struct Progress {
            int step = 0;
            bool busy = false;
            QElapsedTimer since;
        };
        const auto progress = std::make_shared<Progress>();
        progress->since.start();
        if (host && chatLeave) {
            out->Line(QStringLiteral("chat open"));
            QObject::connect(steps, &QTimer::timeout, [steps, self, signals] {
                if (self.isNull() || !signals.exists(QStringLiteral("send"))) return;
                steps->stop();
                // The file says how the line goes: by Enter, or by a click on Send.
                QFile how(signals.filePath(QStringLiteral("send")));
                const bool enter = how.open(QIODevice::ReadOnly) && how.readAll().startsWith("enter");
                out->Line(QStringLiteral("chat sending"));
                SendChatLine(*self, ChatLines().first(), enter ? SendBy::Enter : SendBy::Click);
                out->Line(QStringLiteral("chat sent"));
            });
        } else if (host) {
            out->Line(QStringLiteral("chat shown"));
            QObject::connect(steps, &QTimer::timeout, [steps, self, progress, hide] {
                const QStringList lines = ChatLines();
                const SendBy ways[] = {SendBy::Click, SendBy::DoubleClick, SendBy::Enter, SendBy::Click};
                if (progress->busy || self.isNull()) return;
                if (progress->step < lines.size()) {
                    const int i = progress->step++;
                    progress->busy = true;
                    SendChatLine(*self, lines[i], ways[i]);
                    progress->busy = false;
                } else if (chatNotes.Heard() >= 1 || LinkGone() || progress->since.elapsed() > kPatienceMs) {
                    steps->stop();
                    hide();
                }
            });
        } else {
            out->Line(QStringLiteral("chat shown"));
            QObject::connect(steps, &QTimer::timeout, [steps, self, progress, hide] {
                if (self.isNull()) return;
                if (progress->step == 0 &&
                    (chatNotes.Heard() >= ChatLines().size() || LinkGone() || progress->since.elapsed() > kPatienceMs)) {
                    progress->step = 1;
                    SendChatLine(*self, ChatAnswer(), SendBy::Click);
                } else if (progress->step == 1) {
                    steps->stop();
                    hide();
                }
            });
        }
        steps->start();
    };

    // The chat window is answered each time it comes up, as it shows; the guest in "starter" writes
    // its status as the status bar is told of it. The other modes watch neither.
    ShowWatch chatShows([&chatAnswer](QObject* shown) {
        auto* chatWindow = dynamic_cast<CommForm*>(shown);
        if (chatWindow != nullptr && Online().CommFormMode == kCommFormChat) chatAnswer(*chatWindow);
    });
    if (chat || chatLeave || chatOpen) app.installEventFilter(&chatShows);
    QString status;
    const auto noteStatus = [&status] {
        if (Game().StatusDisplayText == status) return;
        status = Game().StatusDisplayText;
        out->Line(QStringLiteral("status ") + status);
    };
    if (starter && !host) WatchStatusBar([&noteStatus](const char*, const QVariantList&) { noteStatus(); });
    if (chatOpen) {
        role = host ? QStringLiteral("host") : QStringLiteral("guest");
        static TalkingHand hand(*GameNeighbours().input);
        GameNeighbours().input = &hand;
        // The guest's line after the deal of a later round, once the host waits for its answer
        // (the host said it is ready to play and waits for the guest's readiness): the deal is
        // done and the table's counters drawn just before this side answers.
        if (!host) {
            WatchStatusBar([](const char* step, const QVariantList& told) {
                const GameState& g = Game();
                if (qstrcmp(step, "DrawButtonDown") != 0 || told.value(0).toInt() != 16 || g.PlayStatus != kStatusAfterDeal) return;
                if (g.GameNumber < 2 && g.RoundNumber < 2) return;
                SayWhileThePeerWaits(QStringLiteral("deal"), [] { return Online().PeerReadyToPlay; });
            });
        }
    }

    // "leave": the host's first starter box, held up until the guest has gone; "starter": held up
    // until the guest's status says it waits.
    static bool starterHeld = false;
    SetModalAnswerer([host, leave, starter, slow, folder](Form& form) {
        // The chat window is answered as it shows (a copy that showed it modally too).
        if (dynamic_cast<CommForm*>(&form) != nullptr && Online().CommFormMode == kCommFormChat) return;
        if (auto* dialog = dynamic_cast<Dialog*>(&form)) {
            QString text = dialog->Label1[0].Caption() + dialog->Label1[1].Caption();
            text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
            out->Line(QStringLiteral("box ") + dialog->Caption() + QStringLiteral("|") + text);
            if (qEnvironmentVariableIsSet("RVZ_PEER_TRACE"))
                std::fprintf(stderr, "---- %s at a box\n%s\n", qUtf8Printable(Core().PlayerName),
                             qUtf8Printable(CommStackString(kCommStackSize)));
            if (host && leave && !starterHeld && dialog->Caption() == QLatin1String("Game 1 - Round 1")) {
                starterHeld = true;
                WaitFor([] { return Winsock().State() != net::kConnected; }, kPatienceMs);
            }
            if (slow && dialog->Caption().endsWith(QLatin1String("Preference Agreement"))) {
                // The player reads the differences for longer than the host's limit for a silent
                // guest, as long as the link stands.
                out->Line(QStringLiteral("rules held"));
                WaitFor([] { return Winsock().State() != net::kConnected; }, kSilentGuestLimitMs + 3 * kHostWaitingTimerMs);
            }
            if (host && starter && !starterHeld && dialog->Caption() == QLatin1String("Game 1 - Round 1")) {
                starterHeld = true;
                const auto guestWaits = [folder] { return ReadAll(folder).contains("\nstatus Waiting for online opponent...\n"); };
                WaitFor([&] { return guestWaits() || Winsock().State() != net::kConnected; }, kPatienceMs);
                out->Line(guestWaits() ? QStringLiteral("starter released seen") : QStringLiteral("starter released limit"));
            }
        }
        testing::CloseWithDefaultAnswer(form);
    });

    // The player's own scoreboard as it stands before the session.
    NewScoreboard(name);
    LoadPlayerScoreboard();
    const QString scoreboard = ScoreboardFile(name);
    const QByteArray before = ReadAll(scoreboard);

    if (host && leave) output.Line(QStringLiteral("offgame before ") + OfflineGameText());

    Recorder recorder(games);
    // Also as each event of the link comes and once the program has handled it: the last game's
    // end is noted before the peer's leaving puts the offline game back.
    testing::AtEachLinkEvent([&recorder] { recorder.Look(); });
    Online().HostListingPending = true;
    if (host) {
        Online().HostingMode = listed ? 2 : 1;
        ConnectAsHost();
        if (!LinkState().WaitingAsHost) {
            output.Line(QStringLiteral("end"));
            return 2;
        }
        // The waiting host's watch: the program's status bar starts it as it draws the chat button,
        // which this copy, without a window and playing without pauses, never draws.
        TheLinkForDisplay().StartHostWaitingTimer();
        output.Line(QStringLiteral("listening"));
    } else if (listed) {
        Online().GuestMode = 2;
        const int slot = FindHost();
        if (slot == 0) {
            output.Line(QStringLiteral("end"));
            return 2;
        }
        Online().SelectedHost = slot;
        ConnectAsGuest(Online().HostEntryNames[slot], QString());
    } else {
        Online().GuestMode = 1;
        ConnectAsGuest(QStringLiteral("127.0.0.1"), QString::number(port));
    }

    // The first deal is dealt (within the dispatch of the host's "OK", or of its seed) before this
    // wait looks again: then the level is settled and the human's side may be played. A link that
    // ended meanwhile (also during the first deal) ends the wait. The host whose guest left comes
    // back here once the session is over.
    const auto handshakeDone = [&] { return recorder.sawOnline || (host && leave && starterHeld); };
    WaitFor([&] { return handshakeDone() || Winsock().State() == net::kClosed; }, kHandshakeLimitMs);
    if (!handshakeDone()) {
        // What the link took and sent, for the test's report.
        const auto& stack = Online().CommStack;
        for (int slot = kCommStackSize; slot >= 1; --slot)
            if (!stack[slot].Code.isEmpty())
                output.Line(QStringLiteral("log ") + stack[slot].Direction + stack[slot].Code + u'=' + stack[slot].Data);
        output.Line(QStringLiteral("end"));
        return 2;
    }

    // The host stops its AutoPilot once the games asked for are finished, and leaves. With a chat,
    // it opens its chat once, mid-round; the guest that is to leave leaves when told.
    if (!host && starter) {
        // The guest leads the first round by the hint's "Do It", as a player would (its box
        // answered by its default, "Do It"); the move returns when the guest is to move again.
        WaitFor([] { return LinkGone() || (Game().WhoseTurn == kPlayerSide && Game().PlayStatus == kStatusPlayerPlays && !Core().MustWait); },
                kHandshakeLimitMs);
        // What the status asks for before the move.
        noteStatus();
        if (!LinkGone()) DoHint(kHintAdvice);
    }
    bool chatOpened = false;
    bool leaving = false;
    QTimer enough;
    enough.setInterval(5);
    QObject::connect(&enough, &QTimer::timeout, [&] {
        if (host && recorder.finished >= games) OnlineAutoLoop(false);
        if (host && (chat || chatLeave) && !chatOpened && ChatDue()) {
            chatOpened = true;
            ClickOnlineChat();
        }
        if (!host && chatLeave && !leaving && LinkState().OnlineGame && signals.exists(QStringLiteral("leave"))) {
            leaving = true;
            ClickOnlineDisconnect();
        }
    });
    enough.start();
    if (!host && leave) {
        // The guest leaves by Online > Disconnect once the host's starter box is up and this side,
        // the round's leader, has nothing under way.
        WaitFor(
            [&folder] {
                return !LinkState().OnlineGame || (ReadAll(folder).contains("\nbox Game 1 - Round 1|") && !Core().MustWait &&
                                                   Game().WhoseTurn == kPlayerSide);
            },
            kPatienceMs);
        if (LinkState().OnlineGame) ClickOnlineDisconnect();
    }
    while (!leave && LinkState().OnlineGame && !Online().LinkDropped) {
        OnlineAutoLoop(true);
        if (host && recorder.finished >= games) break;
    }
    recorder.Look();
    if (LinkState().OnlineGame) IPLinkPrepareDrop(true);
    // The end of a link lost during an action comes at the event loop's top, as in the program.
    testing::WaitAtLoopTop([] { return !LinkState().OnlineGame && Online().PendingDrop == 0; }, kPatienceMs);
    enough.stop();
    app.removeEventFilter(&chatShows);
    WatchStatusBar({});

    if (qEnvironmentVariableIsSet("RVZ_PEER_TRACE"))
        std::fprintf(stderr, "---- %s at the end\n%s\n", qUtf8Printable(name), qUtf8Printable(CommStackString(kCommStackSize)));
    if (host && leave) output.Line(QStringLiteral("offgame after ") + OfflineGameText());
    output.Line(QStringLiteral("moves %1").arg(recorder.moves));
    for (const ReportedError& e : ReportedErrors()) output.Line(QStringLiteral("error %1 %2").arg(e.location).arg(e.number));
    output.Line(QStringLiteral("offline ") + (ReadAll(scoreboard) == before ? QStringLiteral("same") : QStringLiteral("changed")));
    output.Line(QStringLiteral("peak %1").arg(PeakMemoryKb()));
    output.Line(QStringLiteral("end"));
    // The hidden form the game made goes while the application lives: whatever is still held when
    // the process ends counts as a leak in the sanitized build.
    if (FormLoaded<IconsForm>()) Icons().Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
