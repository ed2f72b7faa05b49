#include "online/frames.h"

#include "core/error.h"
#include "core/state.h"
#include "core/waiting.h"
#include "model/link_state.h"
#include "model/state.h"
#include "online/comm_stack.h"
#include "online/dispatch.h"
#include "online/lifecycle.h"
#include "online/online_commands.h"
#include "online/link_socket.h"
#include "online/neighbours.h"
#include "online/state.h"
#include "online/waits.h"
#include "platform/clock.h"
#include "platform/events.h"

#include <QMetaObject>
#include <QPointer>
#include <QStringDecoder>
#include <QTimer>

#include <algorithm>

namespace rvz {

namespace {

const QString kPrefix = QStringLiteral("~FX");
const QString kFamilyPrefix = QStringLiteral("~F");

// How often a send held back by a half-come frame looks at the time (every arrival looks too).
constexpr int kHalfFramePollMs = 100;

bool IsDataFrameCode(const QString& code) { return code != QLatin1String("xR") && code != QLatin1String("xZ"); }

bool SocketGone() {
    const int state = Winsock().State();
    return state == net::kClosed || state == net::kClosing;
}

// A write the connection no longer takes (it went down and its event is still to come) sends
// nothing: that event tells the loss.
void Write(const QString& frame) { Winsock().SendData(frame.toUtf8()); }

// A chat line may not carry what ends or starts a frame: its line breaks become blanks and "~FX"
// is broken by a blank ("~F X").
QString ChatForWire(const QString& text) {
    QString safe = text;
    safe.replace(QLatin1Char('\r'), QLatin1Char(' '));
    safe.replace(QLatin1Char('\n'), QLatin1Char(' '));
    safe.replace(kPrefix, QStringLiteral("~F X"));
    return safe;
}

// The most text the link holds for frames not yet taken. The longest frame this program sends is
// well under a kilobyte (a chat line, a name with its address, a move), so only a peer that never
// ends its frame comes near it: past it the peer's input is refused and the link ends as a
// message this game cannot read.
constexpr qsizetype kMaxHeldText = 64 * 1024;

// The receive path's own state, the link's one connection's.
struct Receiver {
    // Keeps a character cut between two reads for the next.
    QStringDecoder decoder{QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom};
    bool arrivalPosted = false;
    // Nothing more came for the quiet time, or the peer closed: a last frame held that needs no
    // terminator is whole.
    bool tailWhole = false;
    // The peer closed its end: nothing more will come.
    bool peerDone = false;
    // The peer overran kMaxHeldText: whatever it sends is dropped until the link is reset.
    bool refused = false;
    // The held text up to here holds no end of its first frame at this level (each read searches
    // only what is new, so a frame that comes a byte at a time costs no more than one that comes
    // whole).
    qsizetype scanned = 0;
    int scannedLevel = 0;
    QPointer<QTimer> quiet;
    // Data frames taken whose handlers have not run yet (FrameOnItsWay).
    int onTheirWay = 0;
};

void TakeQuietTail();

Receiver& Rx() {
    static Receiver receiver;
    if (!receiver.quiet) {
        receiver.quiet = new QTimer(&Winsock());
        receiver.quiet->setSingleShot(true);
        receiver.quiet->setInterval(kFrameQuietMs);
        QObject::connect(receiver.quiet, &QTimer::timeout, [] { TakeQuietTail(); });
    }
    return receiver;
}

QString& Held() { return Online().ReceiveRemainder; }

// Frames from level 3 on end with the terminator.
bool Terminated() { return Online().ProtocolLevel >= 3 && !Online().FrameTerminator.isEmpty(); }

// A held text that may still become a frame with a sequence digit, which is whole only at its
// terminator: "~FX/", a digit and "%" (or a start of that).
bool MaybeSequenced(QStringView tail) {
    const QStringView start = u"~FX/";
    if (tail.size() <= start.size()) return start.startsWith(tail);
    return tail.startsWith(start) && tail[4] >= u'0' && tail[4] <= u'9';
}

// Whether a last frame held, not ended by anything after it, is whole: never a frame with a
// sequence digit from level 3 on (its terminator must come); below level 3 one that ends with the
// terminator (a peer that settled its level already), or any once the quiet time passed.
bool TailWhole(QStringView tail) {
    if (tail.isEmpty()) return false;
    const bool quiet = Rx().tailWhole || Rx().peerDone;
    if (Terminated()) return quiet && !MaybeSequenced(tail);
    return quiet || tail.endsWith(CrLf);
}

// The first frame held from `from` on: its length (without the terminator) and what it takes of
// the held text; `taken` is -1 while it is not whole. From level 3 on a frame ends at its
// terminator, or where the next frame begins before it; below level 3 only where the next begins.
struct FrameCut {
    qsizetype length = -1;
    qsizetype taken = -1;
};
FrameCut CutAt(const QString& held, qsizetype from, qsizetype searchFrom) {
    const OnlineState& o = Online();
    const qsizetype next = held.indexOf(kPrefix, std::max(from + 1, searchFrom));
    if (Terminated()) {
        const qsizetype end = held.indexOf(o.FrameTerminator, std::max(from, searchFrom));
        if (end >= 0 && (next < 0 || end < next)) return {end - from, end + o.FrameTerminator.size() - from};
    }
    if (next >= 0) return {next - from, next - from};
    if (TailWhole(QStringView(held).sliced(from))) return {held.size() - from, held.size() - from};
    return {};
}

// The first frame held, searching only what came since the last look.
FrameCut FirstCut() {
    Receiver& rx = Rx();
    const QString& held = Held();
    // What ends a frame depends on the level.
    if (rx.scanned > held.size() || rx.scannedLevel != Online().ProtocolLevel) rx.scanned = 0;
    rx.scannedLevel = Online().ProtocolLevel;
    // A terminator or a prefix may straddle what was looked at and what came since.
    const FrameCut cut = CutAt(held, 0, std::max<qsizetype>(0, rx.scanned - (kPrefix.size() - 1)));
    rx.scanned = cut.taken < 0 ? held.size() : 0;
    return cut;
}

// Where the whole frames held end: from level 3 on the first frame only (one frame an event);
// below level 3 every frame whole so far (the text is cut into them as it is handed on).
FrameCut WholeText() {
    FrameCut cut = FirstCut();
    if (cut.taken < 0 || Terminated()) return cut;
    const QString& held = Held();
    qsizetype end = cut.taken;
    for (qsizetype next = held.indexOf(kPrefix, end + 1); next >= 0; next = held.indexOf(kPrefix, next + 1)) end = next;
    if (end < held.size() && TailWhole(QStringView(held).sliced(end))) end = held.size();
    return {end, end};
}

void Forget(qsizetype count) {
    Held().remove(0, count);
    Rx().scanned = 0;
}

// What is held and is not one of the whole frames before it: the frame still to come.
qsizetype TailStart() {
    const QString& held = Held();
    qsizetype pos = 0;
    for (FrameCut cut = CutAt(held, 0, 0); cut.taken > 0 && pos < held.size(); cut = CutAt(held, pos, pos)) pos += cut.taken;
    return pos;
}

// The held text says what the senders wait for: a frame half come holds this side's sends back
// (from level 3 on), and one that needs no terminator is taken once the peer has been quiet.
void HeldChanged() {
    OnlineState& o = Online();
    Receiver& rx = Rx();
    const QString& held = Held();
    const bool partial = !held.isEmpty() && WholeText().taken < 0;
    o.PartialFrameWaiting = partial && o.ProtocolLevel >= 3;
    o.PartialFrameKept = o.PartialFrameWaiting;
    if (held.isEmpty() || rx.refused) {
        rx.tailWhole = false;
        rx.quiet->stop();
        return;
    }
    const QStringView tail = QStringView(held).sliced(partial ? 0 : TailStart());
    const bool quietEnds = !tail.isEmpty() && (!Terminated() || !MaybeSequenced(tail));
    if (!quietEnds || rx.tailWhole || rx.peerDone) {
        rx.quiet->stop();
    } else if (!rx.quiet->isActive()) {
        rx.quiet->start();
    }
}

// Everything that came is read at once, busy or not, and held: a frame is put together from as
// many reads as it takes. False when nothing is to be taken now: the peer's input is refused, or
// the read was not UTF-8 (what came is dropped with the frame it was to complete).
bool ReadArrival() {
    OnlineState& o = Online();
    Receiver& rx = Rx();
    const QByteArray bytes = Winsock().GetData();
    if (rx.refused) return false;
    if (bytes.isEmpty()) return true;
    // More came: the peer is not quiet.
    rx.tailWhole = false;
    rx.quiet->stop();
    const QString text = rx.decoder(bytes);
    if (rx.decoder.hasError()) {
        // A copy of this game writes UTF-8 only: a guest that does not is let go before it is
        // accepted (afterwards the read is dropped, and the frame it was to complete).
        if (LetUnacceptedGuestGo(GuestEnd::Unreadable)) return false;
        rx.decoder.resetState();
        Held().truncate(TailStart());
        rx.scanned = 0;
        HeldChanged();
        return false;
    }
    if (Held().size() + text.size() > kMaxHeldText) {
        // A peer that never ends its frame: its input is refused from now on, what it sent lets
        // go of its memory, nothing more is awaited from it, and the link ends as unreadable.
        rx.refused = true;
        Held() = QString();
        rx.scanned = 0;
        HeldChanged();
        o.AwaitingReceipt = false;
        o.AwaitingConfirmation = false;
        o.AwaitingAck = false;
        IPPeerUnreadable();
        return false;
    }
    Held() += text;
    return true;
}

// A whole frame waits in ReceiveRemainder: once no message is being acted on, it arrives at once,
// as its own event, instead of waiting for the peer's next bytes.
void PostRemainderArrival() {
    Receiver& rx = Rx();
    if (Online().InputBusy) return;
    if (rx.refused || Held().isEmpty() || WholeText().taken < 0) return;
    if (rx.arrivalPosted) return;
    rx.arrivalPosted = true;
    QMetaObject::invokeMethod(
        &Winsock(),
        [] {
            Rx().arrivalPosted = false;
            Winsock_DataArrival(0);
        },
        Qt::QueuedConnection);
}

// The peer has been quiet: a last frame that needs no terminator is whole.
void TakeQuietTail() {
    Receiver& rx = Rx();
    if (Held().isEmpty() || rx.refused) return;
    rx.tailWhole = true;
    Winsock_DataArrival(0);
}

// The sequence rules of a frame with a digit: whether it is taken, and what is answered.
struct FrameVerdict {
    bool skip = false;
    bool sendReceipt = false;
    bool sendConfirm = false;
};

FrameVerdict ApplySequenceRules(const QString& code, int digit) {
    OnlineState& o = Online();
    FrameVerdict v;
    if (code == QLatin1String("xZ")) {
        if (digit == o.InSequence) {
            o.AwaitingConfirmation = false;
            AddToCommStack(QStringLiteral("In:"), o.OutSequence, code, CStr(o.OutSequence));
        }
        v.skip = true;
    } else if (code == QLatin1String("xR")) {
        if (digit != o.OutSequence) {
            v.skip = true;
        } else if (!o.AwaitingReceipt) {
            // The peer repeats a receipt whose confirmation it missed.
            v.skip = true;
            v.sendConfirm = true;
        }
    } else {
        const int next = IPNextPacketSeq(o.InSequence);
        if (digit == o.InSequence && !o.AwaitingConfirmation) {
            // A repeat: receipted again, not acted on.
            v.skip = true;
            v.sendReceipt = true;
        } else if (digit == next && o.AwaitingConfirmation) {
            // The peer moved on, so it had this side's receipt; the frame itself is taken when
            // the peer sends it again.
            o.AwaitingConfirmation = false;
            AddToCommStack(QStringLiteral("In:"), o.OutSequence, QStringLiteral("xZ"), QStringLiteral("0"));
            v.skip = true;
        } else if (digit == next && o.ProtocolLevel == 4 && Rx().onTheirWay > 0) {
            // The frame before it has not been acted on yet (the wait for its confirmation is
            // still unwinding): this one would be acted on first. Unanswered, it comes again.
            v.skip = true;
        } else if (digit == next) {
            o.InSequence = digit;
        } else {
            v.skip = true;
        }
    }
    return v;
}

}  // namespace

QString FrameText(const QString& code, const QString& data, int digit, const QString& terminator) {
    QString frame = kPrefix + QLatin1Char('/');
    if (digit >= 0) frame += QString::number(digit) + QLatin1Char('%');
    return frame + code + QLatin1Char('=') + data + terminator;
}

FrameParts SplitFrame(const QString& text, bool cutAtPrefix) {
    FrameParts parts;
    parts.code = Mid(text, 6, 1) == QLatin1String("%") ? Mid(text, 7, 2) : Mid(text, 5, 2);
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    if (equals >= 0) {
        parts.data = text.mid(equals + 1);
        const qsizetype next = cutAtPrefix ? parts.data.indexOf(kPrefix) : -1;
        if (next >= 0) {
            parts.rest = parts.data.mid(next);
            parts.data.truncate(next);
        }
    }
    parts.frame = text.left(text.size() - parts.rest.size());
    return parts;
}

int FrameDigit(const QString& frame) {
    const qsizetype percent = frame.indexOf(QLatin1Char('%'));
    if (percent < 1) return -1;
    const QChar c = frame.at(percent - 1);
    return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : -1;
}

int IPNextPacketSeq(int n) { return n == 9 ? 1 : n + 1; }

int IPPrevPacketSeq(int n) { return n == 1 ? 9 : n - 1; }

bool IPNeedsAck(const QString& code) {
    return Online().ProtocolLevel < 2 &&
           (code == QLatin1String("DF") || code == QLatin1String("OR") || code == QLatin1String("CV"));
}

namespace {

// Sends one message; a resend (the receipt wait's own) goes out as it stands.
bool Send(const QString& code, const QString& data, bool resend) {
    bool result = false;
    const QString text = code == QLatin1String("CV") && !resend ? ChatForWire(data) : data;
    try {
        OnlineState& o = Online();
        GameLinkState& link = LinkState();
        // A new data frame takes the next digit, and the peer takes only the next digit: one that
        // went out before the last was receipted (the peer may have passed it over while busy)
        // would stall the link for good. So it waits for that receipt, also when it is sent from
        // inside the wait for it (a chat line, a reply to the peer's message), where the wait
        // further out can neither go on nor resend until this send returns. Leaving ("EX") waits
        // for nothing: the link ends; an acknowledgement from level 2 on is not sent at all.
        const bool newDataFrame = !resend && IsDataFrameCode(code) && code != QLatin1String("EX") && code != QLatin1String("AK");
        // The desktop's close and a forced end wait for no answer (the desktop ends the program
        // soon after it asked): their leaving goes out at once, whatever of the link is still
        // awaited or half come, and the link ends with it.
        const bool leavingAtOnce = code == QLatin1String("EX") && Core().ForcedEnd;
        // A frame goes out only once this side's last frame and last receipt are answered (or
        // their waits gave up); the confirmation wait's own resends of its receipt come here too.
        if (o.ProtocolLevel == 4 && !leavingAtOnce) {
            if (newDataFrame && o.AwaitingReceipt) {
                IPAwaitingReceiptHere();
            } else if (o.ConfirmWaitCount == 0 && o.AwaitingReceipt) {
                IPAwaitingReceipt();
            }
            if (o.ConfirmWaitCount == 0 && o.AwaitingConfirmation) IPAwaitingConfirm();
        }
        if (code == QLatin1String("AK") && o.ProtocolLevel >= 2) {
            // Receipts answer every frame from level 2 on.
            link.MoveTransmitting = false;
            result = true;
            if (o.ChatRequestPending) ClickOnlineChat();
            return result;
        }
        // No frame goes out between the two halves of one coming in; a link that went down
        // meanwhile ends the wait (nothing is sent then). A peer that leaves its frame half sent
        // for as long as the link waits for any answer is given up.
        const std::int64_t waitStart = TickCount();
        const auto halfFrameHeld = [] { return Online().PartialFrameWaiting && Winsock().State() == net::kConnected; };
        if (!leavingAtOnce) {
            WaitFor([&] { return !halfFrameHeld() || TickCount() - waitStart >= kLinkGiveUpMs || ShutdownUnderway(); }, -1,
                    kHalfFramePollMs);
            if (halfFrameHeld() && !ShutdownUnderway()) {
                // The half frame goes with the link: nothing more is awaited of it.
                Held().truncate(TailStart());
                HeldChanged();
                IPGiveUpWait();
            }
        }
        if (o.InputBusy) CompleteInputProcessing();
        link.MoveTransmitting = true;
        if (code == QLatin1String("CV") || code == QLatin1String("EX")) {
            o.AwaitingAck = false;
        } else if (o.AwaitingAck) {
            IPWaitForAck();
        }

        if (o.ProtocolLevel >= 2 && IsDataFrameCode(code)) {
            o.OutSequence = IPNextPacketSeq(o.OutSequence);
            o.ResendCodes[o.OutSequence] = code;
            o.ResendData[o.OutSequence] = text;
        }

        if (Winsock().State() == net::kConnected && !o.LinkDropped) {
            if (o.ProtocolLevel >= 2) {
                // One wait state at a time.
                o.AwaitingReceipt = false;
                o.AwaitingConfirmation = false;
                if (code == QLatin1String("xR")) {
                    o.AwaitingConfirmation = o.ProtocolLevel == 4;
                } else if (code != QLatin1String("EX") && code != QLatin1String("xZ")) {
                    o.AwaitingReceipt = true;
                }
                // The round trip runs from sending a data frame until this side confirms its
                // receipt.
                const std::int64_t now = TickCount();
                if (IsDataFrameCode(code)) {
                    o.SendTick = now;
                } else if (code == QLatin1String("xZ") && o.SendTick != 0) {
                    o.RoundTrip = now - o.SendTick;
                    if (o.RoundTrip < o.MinRoundTrip || o.MinRoundTrip < 0) o.MinRoundTrip = o.RoundTrip;
                    o.SendTick = 0;
                }
                const int digit = code == QLatin1String("xR") ? o.InSequence : o.OutSequence;
                Write(FrameText(code, text, digit, o.FrameTerminator));
                AddToCommStack(QStringLiteral("Out:"), digit, code, text);
                GoDoEvents();
                // At level 4 a data frame returns once its receipt came or its wait ended (a new
                // one sent inside a wait further out too: that wait cannot resend it meanwhile).
                if (o.ProtocolLevel == 4) {
                    if (o.ConfirmWaitCount == 0 && o.AwaitingConfirmation) {
                        IPAwaitingConfirm();
                    } else if (newDataFrame && o.AwaitingReceipt) {
                        IPAwaitingReceiptHere();
                    } else if (o.ReceiptWaitCount == 0 && o.AwaitingReceipt) {
                        IPAwaitingReceipt();
                    }
                }
            } else {
                Write(FrameText(code, text, -1, QString()));
                AddToCommStack(QStringLiteral("Out:"), o.OutSequence, code, text);
                GoDoEvents();
            }
            if (IPNeedsAck(code)) o.AwaitingAck = true;
            o.LastSentCode = code;
        }

        link.MoveTransmitting = false;
        result = true;
        if (o.ChatRequestPending) ClickOnlineChat();
        GoDoEvents();
    } catch (...) {
        ReportCurrentError(Where("Commcode:IPSend", code, text));
    }
    return result;
}

}  // namespace

bool IPSend(const QString& code, const QString& data) { return Send(code, data, false); }

void IPResendData() {
    try {
        OnlineState& o = Online();
        const int digit = o.OutSequence;
        o.OutSequence = IPPrevPacketSeq(o.OutSequence);
        Send(o.ResendCodes[digit], o.ResendData[digit], true);
    } catch (...) {
        ReportCurrentError(Where("Commcode:IPResendData"));
    }
}

QString IPDupStrip(const QString& text) {
    const QString& terminator = Online().FrameTerminator;
    if (terminator.isEmpty()) return text;
    const QStringView all(text);
    const qsizetype first = all.indexOf(terminator);
    if (first < 0) return text;
    // A copy of the first frame ends where it does, so each copy at the front is compared whole
    // with the one after it, and a copy followed by its twin also has a terminator after it.
    const qsizetype length = first + terminator.size();
    qsizetype start = 0;
    while (start + 2 * length <= all.size() && all.mid(start + length, length) == all.mid(start, length)) start += length;
    return start == 0 ? text : text.mid(start);
}

void CompleteInputProcessing() {
    Online().InputBusy = false;
    PostRemainderArrival();
}

void IPReset() {
    try {
        OnlineState& o = Online();
        for (int slot = 1; slot <= kCommStackSize; ++slot) o.CommStack[slot].Code.clear();
        Winsock().Close();
        ResetLinkText();
        ++o.LinkSession;

        o.ProtocolLevel = 0;
        o.PeerProtocolLevel = 0;
        o.FrameTerminator.clear();
        o.TerminatorOptional = false;
        o.OutSequence = 0;
        o.InSequence = 0;
        o.AwaitingReceipt = false;
        o.AwaitingConfirmation = false;
        o.AwaitingAck = false;
        o.LastSentCode.clear();
        o.ReceivedCode.clear();
        o.ReceivedData.clear();
        o.InputBusy = false;
        o.ReceiveRemainder.clear();
        o.PartialFrameWaiting = false;
        o.PartialFrameKept = false;
        o.MinRoundTrip = -1;
        o.LinkGivenUp = false;

        GameLinkState& link = LinkState();
        GameState& game = Game();
        game.DealSeedStatus = 0;
        o.MoveReceiptReceived = false;
        o.PeerAwaitingMove = false;
        o.AwaitingPeerMove = false;
        link.MoveReceiving = false;
        link.MoveTransmitting = false;
        o.PendingDrop = 0;
        o.LinkDropped = false;
        o.PendingDropNotice = false;
        game.DisconnectChosen = false;
        o.PeerReadyToDeal = false;
        o.PeerReadyToPlay = false;
        link.OnlineGame = false;
        o.ChatRequestPending = false;
        o.WaitEndedByPeer = false;
        o.PeerConfirmedDeal = false;
        o.ConnectRefused = false;
        o.OnlineWindowClosed = false;
        o.OpponentMoveData.clear();
        o.OpponentMoveHere = false;
        o.LaterMoveData.clear();
        o.OutgoingActions.clear();
        o.IncomingActions.clear();
        o.DisconnectCause = kCauseNone;
        link.OnlineRole = 0;
        o.GuestAskedToPlay = false;
        OnlineNeighbours().menus->SetAutopilotCaption(QStringLiteral("&AutoPilot"));
    } catch (...) {
        ReportCurrentError(Where("Commcode:IPReset"));
    }
}

void ResetLinkText() {
    Receiver& rx = Rx();
    rx.decoder.resetState();
    rx.arrivalPosted = false;
    rx.tailWhole = false;
    rx.peerDone = false;
    rx.refused = false;
    rx.scanned = 0;
    rx.onTheirWay = 0;
    rx.quiet->stop();
}

FrameOnItsWay::FrameOnItsWay() : session_(Online().LinkSession) { ++Rx().onTheirWay; }

FrameOnItsWay::~FrameOnItsWay() {
    // A link reset meanwhile forgot it already.
    Receiver& rx = Rx();
    if (Online().LinkSession == session_ && rx.onTheirWay > 0) --rx.onTheirWay;
}

void Winsock_PeerFinished() {
    try {
        Receiver& rx = Rx();
        if (rx.refused) return;
        // Nothing more will come: a last frame that needs no terminator is whole, and every whole
        // frame is taken while the connection still stands (a frame with a digit that lacks its
        // terminator stays unfinished and goes with the link).
        rx.peerDone = true;
        for (qsizetype before = -1; Held().size() != before && !Held().isEmpty();) {
            if (Winsock().State() != net::kConnected || Online().InputBusy || WholeText().taken < 0) break;
            before = Held().size();
            Winsock_DataArrival(0);
        }
    } catch (...) {
        ReportCurrentError(Where("Icons:Winsock_PeerFinished"));
    }
}

bool PeerFinishedSending() { return Rx().peerDone; }

void Winsock_DataArrival(std::int64_t bytesTotal) {
    try {
        OnlineState& o = Online();
        bool savedBusy = false;
        // Yes where the handling goes on to the drop that waits for it (a socket found gone,
        // or every frame handled); no where it ends earlier.
        const bool toPendingDrop = [&] {
            if (SocketGone()) return true;
            // What the held text had before this read: frames begun before it are not dropped.
            const qsizetype heldBefore = Held().size();
            if (!ReadArrival()) return false;

            FrameCut cut = WholeText();
            if (cut.taken >= 0 && o.ProtocolLevel == 4) {
                // Repeated copies at the front go before the first is taken.
                const QString stripped = IPDupStrip(Held());
                if (stripped.size() != Held().size()) {
                    Forget(Held().size() - stripped.size());
                    cut = WholeText();
                }
            }
            if (cut.taken < 0) {
                // No frame whole yet: what came is held until the rest of it comes.
                HeldChanged();
                return false;
            }

            if (o.ProtocolLevel >= 2) {
                if (o.InputBusy && !o.AwaitingReceipt && !o.AwaitingConfirmation) {
                    // Busy with a message and awaiting nothing: the frames this read brought go
                    // unanswered (at level 4 the peer, without a receipt, sends them again). A
                    // frame begun earlier is kept for the end of the busy state, and one begun
                    // now that is not whole yet for the rest of it.
                    QString kept;
                    const QString& held = Held();
                    qsizetype pos = 0;
                    for (FrameCut c = CutAt(held, 0, 0); c.taken > 0 && pos < held.size(); c = CutAt(held, pos, pos)) {
                        if (pos < heldBefore) kept += QStringView(held).sliced(pos, c.taken);
                        pos += c.taken;
                    }
                    kept += QStringView(held).sliced(pos);
                    Held() = kept;
                    Rx().scanned = 0;
                    HeldChanged();
                    return false;
                }
                savedBusy = o.InputBusy;
                o.InputBusy = true;
            }

            QString text = Held().left(cut.length);
            Forget(cut.taken);
            HeldChanged();
            if (text.isEmpty()) {
                // Nothing whole came (a lone terminator): nothing to act on.
                o.InputBusy = savedBusy;
                return false;
            }

            if (!text.startsWith(kPrefix)) {
                const GameLinkState& link = LinkState();
                if (link.OnlineRole == kRoleHost && !link.OnlineGame) {
                    // A guest of another game of the family, or not a game at all: the host
                    // tells the first which game it is, and waits for another guest.
                    if (text.startsWith(kFamilyPrefix)) IPSend(QStringLiteral("WG"), kPrefix);
                    o.AwaitingAck = false;
                    if (!LetUnacceptedGuestGo(GuestEnd::Unreadable)) IPListenAgain();
                    o.InputBusy = false;
                    return false;
                }
                if (link.OnlineRole == kRoleHost || !text.startsWith(kFamilyPrefix)) {
                    // Not a frame of the family (only a guest reads a host of another game's
                    // "WG"): nothing is answered.
                    o.InputBusy = false;
                    return false;
                }
            }

            // Below level 3 one text may hold several frames, each starting "~FX"; at levels 3
            // and 4 the text is one frame. Frames of a connection that ended meanwhile (a guest
            // let go, a link closed) are not taken: whatever this side has now is not theirs.
            const bool cutAtPrefix = o.ProtocolLevel < 3;
            const std::uint64_t session = o.LinkSession;
            while (!text.isEmpty() && o.LinkSession == session) {
                const FrameParts parts = SplitFrame(text, cutAtPrefix);
                text = parts.rest;
                FrameVerdict verdict;
                if (o.ProtocolLevel >= 2 && parts.frame.contains(QLatin1Char('%'))) {
                    const int digit = FrameDigit(parts.frame);
                    if (digit < 0) {
                        // No sequence digit where one must be: the frame is dropped.
                        o.InputBusy = false;
                        continue;
                    }
                    verdict = ApplySequenceRules(parts.code, digit);
                }

                if (!verdict.skip) {
                    o.ReceivedCode = parts.code;
                    o.ReceivedData = parts.data;
                    o.InputBusy = true;
                    IPDataReceived();
                } else {
                    o.InputBusy = savedBusy;
                    if (verdict.sendReceipt) {
                        IPSend(QStringLiteral("xR"), CStr(o.InSequence));
                    } else if (verdict.sendConfirm) {
                        IPSend(QStringLiteral("xZ"), CStr(o.OutSequence));
                    }
                }
            }
            return true;
        }();

        if (toPendingDrop && o.PendingDrop == kDropPeer) {
            // The peer vanished: the drop waiting for the busy state's end is carried out.
            ClearMustWait();
            o.InputBusy = false;
        }
        PostRemainderArrival();
    } catch (...) {
        ReportCurrentError(Where("Icons:Winsock_DataArrival", bytesTotal));
    }
}

}  // namespace rvz
