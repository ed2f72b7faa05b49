#include "online/dispatch.h"

#include "core/error.h"
#include "core/waiting.h"
#include "online/comm_stack.h"
#include "online/frames.h"
#include "online/link_socket.h"
#include "online/state.h"
#include "platform/basic.h"

namespace rvz {

namespace {

// The receipt goes straight to the socket: no digit of its own, no wait flags, no change of
// InputBusy.
void SendReceipt() {
    const OnlineState& o = Online();
    const QString digit = CStr(o.InSequence);
    if (Winsock().State() == net::kConnected) {
        Winsock().SendData(FrameText(QStringLiteral("xR"), digit, o.InSequence, o.FrameTerminator).toUtf8());
    }
}

}  // namespace

void IPDataReceived() {
    try {
        OnlineState& o = Online();
        const QString code = o.ReceivedCode;
        AddToCommStack(QStringLiteral("In:"), o.InSequence, code, o.ReceivedData);

        const bool receipt = code == QLatin1String("xR");
        const bool confirmation = code == QLatin1String("xZ");
        if (!receipt && !confirmation) {
            if (o.ProtocolLevel >= 2) {
                if (o.ProtocolLevel == 4) o.AwaitingConfirmation = true;
                SendReceipt();
            }
            // The log shows the receipt below level 2 too, where none is sent.
            AddToCommStack(QStringLiteral("Out:"), o.InSequence, QStringLiteral("xR"), CStr(o.InSequence));
            if (o.ProtocolLevel >= 2) GoDoEvents();
        }
        // At level 1 any message from the peer is the answer awaited.
        o.AwaitingAck = false;

        if (receipt) {
            if (o.ProtocolLevel < 4) {
                if (Val(o.ReceivedData) == o.OutSequence) o.AwaitingReceipt = false;
            } else {
                if (o.ResendCodes[o.OutSequence] == QLatin1String("OR")) o.MoveReceiptReceived = true;
                if (IPSend(QStringLiteral("xZ"), CStr(o.OutSequence))) o.AwaitingReceipt = false;
            }
        } else if (confirmation) {
            // Only below level 2 does a confirmation get here. It changes no level: the level is
            // the one the first online deal settled, whatever the peer sends.
            o.AwaitingConfirmation = false;
        }

        if (o.InputBusy) CompleteInputProcessing();
    } catch (...) {
        ReportCurrentError(Where("Commcode:IPDataReceived"));
    }
}

}  // namespace rvz
