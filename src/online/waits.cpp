#include "online/waits.h"

#include "audio/icons.h"
#include "core/error.h"
#include "core/message_box.h"
#include "core/neighbours.h"
#include "core/pointer.h"
#include "core/state.h"
#include "core/waiting.h"
#include "model/link_state.h"
#include "online/frames.h"
#include "online/lifecycle.h"
#include "online/online_commands.h"
#include "online/link_socket.h"
#include "online/state.h"
#include "platform/clock.h"
#include "platform/events.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <limits>

namespace rvz {

namespace {

constexpr std::int64_t kNoDeadline = std::numeric_limits<std::int64_t>::max();
// The level-1 reminder comes every 15 seconds.
constexpr std::int64_t kReminderMs = 15000;
constexpr int kReminderSeconds = 15;

std::int64_t SinceStopwatch() { return TickCount() - Online().LinkStopwatchStart; }

bool SocketGone() {
    const int state = Winsock().State();
    return state == net::kClosed || state == net::kClosing;
}

// Everything that ends a wait comes with an event (an arrival, a timer, a click), which wakes the
// loop; the poll only bounds how late anything else would be seen.
constexpr int kLinkPollMs = 100;

// One pass's yield: the queued events run, then the wait sleeps until an event ends it, the
// stopwatch reaches the deadline or the program shuts down. It never spins.
void Pause(std::int64_t deadline, const std::function<bool()>& ended) {
    GoDoEvents();
    if (ShutdownUnderway() || ended()) return;
    const std::int64_t left = deadline == kNoDeadline ? -1 : deadline - SinceStopwatch();
    if (deadline != kNoDeadline && left <= 0) return;
    CoreState& core = Core();
    const bool saved = core.InDoEvents;
    core.InDoEvents = true;
    WaitFor([&] { return ShutdownUnderway() || ended() || (deadline != kNoDeadline && SinceStopwatch() >= deadline); },
            left < 0 ? -1 : static_cast<int>(std::min<std::int64_t>(left, INT_MAX)), kLinkPollMs);
    core.InDoEvents = saved;
}

bool LinkEnded() {
    const OnlineState& o = Online();
    return o.LinkDropped || o.PendingDrop != 0 || !LinkState().OnlineGame;
}

// The level-4 waits: the receipt of this side's last data frame (resending the frame) or the
// confirmation of its last receipt (resending the receipt).
void TimedWait(bool receipt) {
    OnlineState& o = Online();
    int& count = receipt ? o.ReceiptWaitCount : o.ConfirmWaitCount;
    // Already waiting further out: that wait goes on.
    if (count != 0) return;
    count = 1;
    struct CountBack {
        int& count;
        ~CountBack() { count = 0; }
    } countBack{count};

    const auto awaited = [&o, receipt] { return receipt ? o.AwaitingReceipt : o.AwaitingConfirmation; };
    // A peer that closed its end answers nothing more: the wait ends at once, and the close that
    // follows tells the player (a last frame taken as the peer closed is receipted here, before
    // its close is handled, so waiting on would hold the close back until the give-up).
    const auto unanswerable = [&o] { return o.LinkDropped || SocketGone() || PeerFinishedSending(); };
    const LinkWaitTiming timing = WaitTiming(o.RoundTrip);
    if (!unanswerable()) IPWaitAMoment(receipt ? kWaitForReceipt : kWaitForConfirmation, static_cast<int>(timing.firstWait));
    IPElapsedTime(1);
    std::int64_t deadline = timing.interval;
    while (awaited() && !ShutdownUnderway() && !unanswerable()) {
        if (receipt && DoIPActionsAndDropPending()) break;
        Pause(deadline, [&] { return !awaited() || unanswerable() || (receipt && LinkEnded()); });
        if (unanswerable()) break;
        if (SinceStopwatch() >= deadline) {
            ++count;
            if (awaited()) {
                if (receipt)
                    IPResendData();
                else
                    IPSend(QStringLiteral("xR"), CStr(o.InSequence));
            }
            if (count >= timing.roundLimit) {
                IPGiveUpWait();
                break;
            }
            deadline += timing.interval;
        }
        if (!receipt) GoDoEvents();
    }
}

}  // namespace

LinkWaitTiming WaitTiming(std::int64_t roundTrip) {
    // The round limit counts the resend intervals that fit in the give-up time.
    const std::int64_t unit = std::clamp<std::int64_t>(roundTrip, 200, 500);
    return {unit, 4 * unit, 2 * unit, static_cast<int>(kLinkGiveUpMs / (2 * unit))};
}

QString GiveUpText() {
    return QStringLiteral("Your opponent's computer has not responded") + CrLf +
           QStringLiteral("to repeated attempts to verify the connection") + CrLf +
           QStringLiteral("during the past 60 seconds.") + CrLf + CrLf + QStringLiteral("You are no longer online.");
}

QString AckReminderText(bool dealStart) {
    const QString seconds = QString::number(kReminderSeconds);
    QString text;
    if (dealStart) text = QStringLiteral("Waiting for opponent to acknowledge start of game.") + CrLf + CrLf;
    return text + QStringLiteral("No response has been received in the last ") + seconds + QStringLiteral(" seconds.") +
           CrLf + CrLf + QStringLiteral("You can be reminded in another ") + seconds + QStringLiteral(" seconds,") + CrLf +
           QStringLiteral("wait indefinitely, or disconnect.");
}

std::int64_t IPElapsedTime(int mode) {
    try {
        GoDoEvents();
        if (mode == 1) {
            Online().LinkStopwatchStart = TickCount();
            return 0;
        }
        return SinceStopwatch();
    } catch (...) {
        ReportCurrentError(Where("Commcode:IPElapsedTime", mode));
    }
    return 0;
}

void IPWaitAMoment(int kind, int milliseconds) {
    try {
        const OnlineState& o = Online();
        const auto done = [&o, kind] {
            if (kind == kWaitForConfirmation && !o.AwaitingConfirmation) return true;
            if (kind == kWaitForReceipt && !o.AwaitingReceipt) return true;
            if (kind == kWaitForMoveState && o.PeerAwaitingMove && !o.MoveReceiptReceived) return true;
            return o.LinkDropped || !LinkState().OnlineGame;
        };
        IPElapsedTime(1);
        for (;;) {
            Pause(static_cast<std::int64_t>(milliseconds) + 1, done);
            if (done() || ShutdownUnderway() || SinceStopwatch() > milliseconds) return;
        }
    } catch (...) {
        ReportCurrentError(Where("Commcode:IPWaitAMoment", kind, milliseconds));
    }
}

void IPAwaitingReceipt() {
    try {
        TimedWait(true);
    } catch (...) {
        ReportCurrentError(Where("Commcode:IPAwaitingReceipt"));
    }
}

void IPAwaitingReceiptHere() {
    try {
        // The wait further out is suspended under this one: this one resends and gives up in its
        // place, and leaves it its own count.
        OnlineState& o = Online();
        const int outer = o.ReceiptWaitCount;
        o.ReceiptWaitCount = 0;
        TimedWait(true);
        o.ReceiptWaitCount = outer;
    } catch (...) {
        ReportCurrentError(Where("Commcode:IPAwaitingReceiptHere"));
    }
}

void IPAwaitingConfirm() {
    try {
        TimedWait(false);
    } catch (...) {
        ReportCurrentError(Where("Commcode:IPAwaitingConfirm"));
    }
}

void IPWaitForAck() {
    try {
        OnlineState& o = Online();
        if (o.ProtocolLevel >= 2) {
            o.AwaitingAck = false;
            return;
        }
        bool dealStart = o.LastSentCode == QLatin1String("DF");
        bool remind = true;
        IPElapsedTime(1);
        const auto answered = [&o] {
            return o.ProtocolLevel >= 2 || SocketGone() || !o.AwaitingAck || o.LinkDropped || !LinkState().OnlineGame;
        };
        for (;;) {
            if (o.ProtocolLevel >= 2) {
                o.AwaitingAck = false;
                return;
            }
            if (SocketGone()) o.LinkDropped = true;
            if (!o.AwaitingAck || o.LinkDropped || !LinkState().OnlineGame) {
                o.AwaitingAck = false;
                return;
            }
            Pause(remind ? kReminderMs + 1 : kNoDeadline, answered);
            if (ShutdownUnderway()) return;
            if (remind && SinceStopwatch() > kReminderMs && !answered()) {
                const int answer = ShowMessage(AckReminderText(dealStart), 2, QStringLiteral("Remind"), QStringLiteral("Wait"),
                                               QStringLiteral("Disconnect"), QString(), 1,
                                               QStringLiteral("Waiting For Remote Opponent"));
                if (answer == 3) {
                    IPLinkPrepareDrop(true);
                    return;
                }
                if (answer == 2) remind = false;
                dealStart = false;
                IPElapsedTime(1);
            }
        }
    } catch (...) {
        ReportCurrentError(Where("Commcode:IPWaitForAck"));
    }
}

void IPGiveUpWait() {
    try {
        OnlineState& o = Online();
        // One give-up per link: a wait that gives up while the first box is up adds no second box
        // and no second disconnect.
        if (o.LinkGivenUp) return;
        o.LinkGivenUp = true;
        ShowMessage(GiveUpText(), 2, QStringLiteral("OK"), QString(), QString(), QString(), 1,
                    QStringLiteral("Connection Timed Out"));
        ClickOnlineDisconnect();
    } catch (...) {
        ReportCurrentError(Where("Commcode:IPGiveUpWait"));
    }
}

bool DoIPActionsAndDropPending() {
    bool stop = false;
    try {
        const OnlineState& o = Online();
        const GameLinkState& link = LinkState();
        if (o.ChatRequestPending && !link.MoveTransmitting && !link.MoveReceiving) {
            // The chat opens between moves only, and not over a message box (whose EventCatcher
            // runs meanwhile).
            if (o.PeerReadyToDeal && o.PeerReadyToPlay && !o.AwaitingReceipt && !Icons().EventCatcher.Enabled()) {
                ClickOnlineChat();
            }
        }
        if (LinkEnded()) {
            GameFlowNeighbour& flow = *Neighbours().gameFlow;
            flow.SetPlayStatus(flow.PlayStatus());
            SetMousePointer(pointercode::Normal);
            // Ending the busy state carries out a pending drop.
            if (Core().MustWait) ClearMustWait();
            stop = true;
        }
        GoDoEvents();
    } catch (...) {
        ReportCurrentError(Where("Commcode:DoIPActionsAndDropPending"));
    }
    return stop;
}

bool WaitOnPeer(const std::function<bool()>& ready) {
    bool stopped = false;
    WaitFor([&] {
        if (ready()) return true;
        // The service yields, so what it let run may be what the loop waits for.
        stopped = DoIPActionsAndDropPending();
        return stopped || ready() || ShutdownUnderway();
    }, -1, kLinkPollMs);
    return !stopped && ready();
}

void IPSendMCA(const QString& flag) {
    try {
        if (flag == QLatin1String("TRUE")) {
            // The peer first takes this side's move.
            const OnlineState& o = Online();
            WaitFor([&o] { return !o.PeerAwaitingMove || LinkEnded() || ShutdownUnderway(); }, -1, kLinkPollMs);
        }
        IPSend(QStringLiteral("MA"), flag);
    } catch (...) {
        ReportCurrentError(Where("Commcode:IPSendMCA", flag));
    }
}

bool OpponentMoveHere() { return Online().OpponentMoveHere; }

QString TakeOpponentMove() {
    OnlineState& o = Online();
    const QString move = o.OpponentMoveData;
    o.OpponentMoveHere = !o.LaterMoveData.isEmpty();
    o.OpponentMoveData = o.OpponentMoveHere ? o.LaterMoveData.takeFirst() : QString();
    return move;
}

}  // namespace rvz
