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
#include <QStringDecoder>

namespace rvz {

namespace {

const QString kPrefix = QStringLiteral("~FX");
const QString kFamilyPrefix = QStringLiteral("~F");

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

// The socket's bytes as text. The decoder keeps a character cut between two reads for the next;
// it is the link's, one for the connection.
QStringDecoder& Decoder() {
    static QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder;
}

bool& RemainderArrivalPosted() {
    static bool posted = false;
    return posted;
}

// A whole frame waits in ReceiveRemainder: it arrives at once, as its own event, instead of
// waiting for the peer's next bytes.
void PostRemainderArrival() {
    const OnlineState& o = Online();
    if (o.ProtocolLevel < 3 || o.FrameTerminator.isEmpty() || !o.ReceiveRemainder.contains(o.FrameTerminator)) return;
    if (RemainderArrivalPosted()) return;
    RemainderArrivalPosted() = true;
    QMetaObject::invokeMethod(
        &Winsock(),
        [] {
            RemainderArrivalPosted() = false;
            Winsock_DataArrival(0);
        },
        Qt::QueuedConnection);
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

bool IPSend(const QString& code, const QString& data) {
    bool result = false;
    const QString text = code == QLatin1String("CV") ? ChatForWire(data) : data;
    try {
        OnlineState& o = Online();
        GameLinkState& link = LinkState();
        // A frame goes out only once this side's last frame and last receipt are answered (or
        // their waits gave up); not from inside a confirmation wait, whose resends come here.
        if (o.ProtocolLevel == 4 && o.ConfirmWaitCount == 0) {
            if (o.AwaitingReceipt) IPAwaitingReceipt();
            if (o.AwaitingConfirmation) IPAwaitingConfirm();
        }
        if (code == QLatin1String("AK") && o.ProtocolLevel >= 2) {
            // Receipts answer every frame from level 2 on.
            link.MoveTransmitting = false;
            result = true;
            if (o.ChatRequestPending) ClickOnlineChat();
            return result;
        }
        // No frame goes out between the two halves of one coming in; a link that went down
        // meanwhile ends the wait (nothing is sent then).
        WaitFor([] { return !Online().PartialFrameWaiting || Winsock().State() != net::kConnected; });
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
                // At level 4 a data frame returns once its receipt came or its wait ended.
                if (o.ProtocolLevel == 4) {
                    if (o.ConfirmWaitCount == 0 && o.AwaitingConfirmation) {
                        IPAwaitingConfirm();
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

void IPResendData() {
    try {
        OnlineState& o = Online();
        const int digit = o.OutSequence;
        o.OutSequence = IPPrevPacketSeq(o.OutSequence);
        IPSend(o.ResendCodes[digit], o.ResendData[digit]);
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
    Decoder().resetState();
    RemainderArrivalPosted() = false;
}

void Winsock_DataArrival(std::int64_t bytesTotal) {
    try {
        OnlineState& o = Online();
        // The host's guest is not silent (online/lifecycle.h lets a silent one go).
        o.GuestHeard = true;
        bool savedBusy = false;
        // Yes where the handling goes on to the drop that waits for it (a socket found gone,
        // or every frame handled); no where it ends earlier.
        const bool toPendingDrop = [&] {
            if (SocketGone()) return true;
            if (o.ProtocolLevel >= 2 && !o.PartialFrameKept) {
                if (o.InputBusy && !o.AwaitingReceipt && !o.AwaitingConfirmation) {
                    // Busy with a message and awaiting nothing: the text goes unanswered (at
                    // level 4 the peer, without a receipt, sends it again).
                    Winsock().GetData();
                    Decoder().resetState();
                    return false;
                }
                savedBusy = o.InputBusy;
                o.InputBusy = true;
            }
            if (SocketGone()) return false;

            QString text = Decoder()(Winsock().GetData());
            if (Decoder().hasError()) {
                // Not UTF-8: what came is dropped, with the frame it was to complete.
                Decoder().resetState();
                if (o.PartialFrameKept) o.ReceiveRemainder.clear();
                o.PartialFrameWaiting = false;
                o.PartialFrameKept = false;
                o.InputBusy = false;
                return false;
            }

            if (o.ProtocolLevel >= 3) {
                text = o.ReceiveRemainder + text;
                if (o.ProtocolLevel == 4) text = IPDupStrip(text);
                const qsizetype end = o.FrameTerminator.isEmpty() ? -1 : text.indexOf(o.FrameTerminator);
                if (end < 0 && !o.TerminatorOptional) {
                    // An incomplete frame: held until its rest comes.
                    o.ReceiveRemainder = text;
                    o.PartialFrameWaiting = true;
                    o.PartialFrameKept = true;
                    return false;
                }
                o.PartialFrameKept = false;
                if (end >= 0) {
                    o.ReceiveRemainder = text.mid(end + o.FrameTerminator.size());
                    text.truncate(end);
                } else {
                    o.ReceiveRemainder.clear();
                }
            }
            o.PartialFrameWaiting = false;
            if (text.isEmpty()) {
                // Nothing whole came (the first bytes of a character cut between two reads):
                // nothing to act on.
                o.InputBusy = savedBusy;
                return false;
            }

            if (!text.startsWith(kPrefix)) {
                if (LinkState().OnlineRole == kRoleHost) {
                    // A guest of another game of the family, or not a game at all: the host
                    // tells the first which game it is, and waits for another guest.
                    if (text.startsWith(kFamilyPrefix)) IPSend(QStringLiteral("WG"), kPrefix);
                    o.AwaitingAck = false;
                    IPClose();
                    IPListen(o.ListenPort);
                    o.InputBusy = false;
                    return false;
                }
                if (!text.startsWith(kFamilyPrefix)) {
                    // Not a frame of the family: nothing is answered.
                    o.InputBusy = false;
                    return false;
                }
            }

            // Below level 3 one text may hold several frames, each starting "~FX"; at levels 3
            // and 4 the text is one frame, cut at its terminator only.
            const bool cutAtPrefix = o.ProtocolLevel < 3;
            while (!text.isEmpty()) {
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
        if (!o.InputBusy) PostRemainderArrival();
    } catch (...) {
        ReportCurrentError(Where("Icons:Winsock_DataArrival", bytesTotal));
    }
}

}  // namespace rvz
