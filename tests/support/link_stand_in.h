// The game link as the core's and the sound's tests see it (they link nothing of online play): the values the core reads are plain fields a test sets,
// every call the core makes is recorded ("IPSend(EX, OK)"), and the disconnect clears its notice
// when a test asks, as the real one does after an online game.
#pragma once

#include "core/neighbours.h"
#include "support/call_record.h"

#include <QStringList>

namespace rvz::testing {

class LinkStandIn final : public OnlineNeighbour {
public:
    bool onlineGame = false;
    bool linkDropped = false;
    bool waitingAsHost = false;
    int pendingDrop = 0;
    bool pendingDropNotice = false;
    int disconnectCause = 0;
    bool disconnectClearsNotice = false;
    // The real disconnect ends the online game there and then, unless an action runs below its
    // caller: then the end waits for the event loop's top and the game stays online meanwhile.
    bool disconnectWaitsForTheLoopsTop = false;
    bool awaitingAck = false;
    bool hostWaitingTimerEnabled = false;
    bool forumOpen = false;
    bool forumProcessRunning = false;
    // The program's close leaves the online game here, bringing the offline game set aside back
    // (LeaveOnlineGameForClose); otherwise the close finds the session still on.
    bool closeBringsOfflineGameBack = false;
    QStringList calls;

    bool OnlineGame() const override { return onlineGame; }
    bool LinkDropped() const override { return linkDropped; }
    void SetLinkDropped(bool on) override { linkDropped = on; }
    bool WaitingAsHost() const override { return waitingAsHost; }
    int PendingDrop() const override { return pendingDrop; }
    void SetPendingDrop(int value) override { pendingDrop = value; }
    bool PendingDropNotice() const override { return pendingDropNotice; }
    void SetPendingDropNotice(bool on) override { pendingDropNotice = on; }
    int DisconnectCause() const override { return disconnectCause; }
    void SetDisconnectCause(int value) override { disconnectCause = value; }
    bool IPSend(const QString& code, const QString& data) override {
        calls << QStringLiteral("IPSend(%1, %2)").arg(code, data);
        return true;
    }
    bool DoIPActionsAndDropPending() override { return linkDropped || pendingDrop != 0 || !onlineGame; }
    void IPLinkDisconnect(bool& showNotice) override {
        calls << QStringLiteral("IPLinkDisconnect(%1)").arg(BoolText(showNotice));
        if (disconnectWaitsForTheLoopsTop) {
            linkDropped = true;
            return;
        }
        pendingDrop = 0;
        onlineGame = false;
        if (disconnectClearsNotice) showNotice = false;
    }
    bool AwaitingAck() const override { return awaitingAck; }
    void SetAwaitingAck(bool on) override { awaitingAck = on; }
    void FTPClose() override { calls << CallText("FTPClose"); }
    void IPLinkPrepareDrop(bool showNotice) override { calls << CallText("IPLinkPrepareDrop", showNotice); }
    void IPClose() override { calls << CallText("IPClose"); }
    bool LeaveOnlineGameForClose() override {
        if (!onlineGame || !closeBringsOfflineGameBack) return false;
        calls << CallText("LeaveOnlineGameForClose");
        onlineGame = false;
        return true;
    }
    void SetHostWaitingTimerEnabled(bool on) override { hostWaitingTimerEnabled = on; }
    void SetForumOpen(bool on) override { forumOpen = on; }
    void SetForumProcessRunning(bool on) override { forumProcessRunning = on; }
};

}  // namespace rvz::testing
