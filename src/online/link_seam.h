// Seam: the online game link, as the application core and the game flow see it, until the online
// subsystem is built. No link exists: values are plain fields a test sets and every call is
// recorded. A test plays the peer through the two hooks: it sees every message sent, and it runs
// at every service call of a waiting loop, where it delivers what the peer sends by setting the
// flags and values the link's receiving side would set. The game flow reaches the one instance
// through GameLink(); start-up hands the same instance to the core.
#pragma once

#include "core/neighbours.h"
#include "core/seam_record.h"

#include <QStringList>

#include <functional>

namespace rvz {

class LinkSeam final : public OnlineNeighbour {
public:
    bool onlineGame = false;
    bool linkDropped = false;
    bool waitingAsHost = false;
    int pendingDrop = 0;
    bool pendingDropNotice = false;
    int disconnectCause = 0;
    // What the disconnect does to its notice flag (the real one clears it after an online game).
    bool disconnectClearsNotice = false;
    // 1 this side hosts, 2 it is the guest.
    int onlineRole = 0;
    // The link protocol level in use, 1..4.
    int protocolLevel = 0;
    // A sent message still lacks its acknowledgement.
    bool awaitingAck = false;
    // A received message is being processed.
    bool inputBusy = false;
    // The peer waits for a move of this side ("MA" "TRUE").
    bool peerAwaitingMove = false;
    // The peer's "Dr" (ready to deal) and "Dp" (ready to play) have arrived.
    bool peerReadyToDeal = false;
    bool peerReadyToPlay = false;
    // The peer's player name as received; it may be empty.
    QString peerPlayerName;
    bool moveReceiving = false;
    bool moveTransmitting = false;
    bool hostWaitingTimerEnabled = false;
    // The host-waiting timer's tag, 1 or -1 in turn at each tick: the sixth button of the status
    // bar blinks between two images.
    int hostWaitingTimerTag = 0;
    // The host directory is open; its server program runs.
    bool forumOpen = false;
    bool forumProcessRunning = false;
    // The receipt of this side's last "OR" message has arrived; the "OR" data being sent.
    bool moveReceiptReceived = false;
    QString outgoingActions;
    // The data of the last "OR" message received (the peer's move), "" none; this side has sent
    // "MA" "TRUE" and waits for it; the socket is connected.
    QString opponentMoveData;
    bool awaitingPeerMove = false;
    bool connected = true;
    // What IPSend answers: the message went out.
    bool sendSucceeds = true;
    // The chat window was asked for while a message was in transit.
    bool chatRequestPending = false;
    // The peer's side of a test: sees every send; runs at every service call and timed wait.
    std::function<void(const QString& code, const QString& data)> onSend;
    std::function<void()> onService;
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
        if (onSend) onSend(code, data);
        return sendSucceeds;
    }
    void IPLinkDisconnect(bool& showNotice) override {
        calls << QStringLiteral("IPLinkDisconnect(%1)").arg(BoolText(showNotice));
        pendingDrop = 0;
        if (disconnectClearsNotice) showNotice = false;
    }
    bool AwaitingAck() const override { return awaitingAck; }
    void SetAwaitingAck(bool on) override { awaitingAck = on; }
    void FTPClose() override { calls << SeamCall("FTPClose"); }
    void IPLinkPrepareDrop(bool showNotice) override { calls << SeamCall("IPLinkPrepareDrop", showNotice); }
    void IPClose() override { calls << SeamCall("IPClose"); }
    void SetHostWaitingTimerEnabled(bool on) override { hostWaitingTimerEnabled = on; }
    void SetForumOpen(bool on) override { forumOpen = on; }
    void SetForumProcessRunning(bool on) override { forumProcessRunning = on; }

    // Yields for up to the given time; kind 0 ends only when the time is up or the link drops.
    void IPWaitAMoment(int kind, int ms) {
        calls << SeamCall("IPWaitAMoment", kind, ms);
        if (onService) onService();
    }
    // The service routine of every waiting loop: yes when the caller must stop waiting (the link
    // is down, a drop is pending or the game is no longer online).
    bool DoIPActionsAndDropPending() override {
        if (onService) onService();
        return linkDropped || pendingDrop != 0 || !onlineGame;
    }
    // Sends "MA" with "TRUE" (this side now waits for the peer's move) or "FALSE" (it arrived).
    void IPSendMCA(const QString& text) { IPSend(QStringLiteral("MA"), text); }
    // The Online menu's commands: the chat window; the rule-option agreement window; waiting as
    // host for a direct connection; connecting as guest to an address; the host list; the status
    // report; the user's disconnect.
    void ClickOnlineChat() { calls << SeamCall("ClickOnlineChat"); }
    void ClickOnlinePrefs() { calls << SeamCall("ClickOnlinePrefs"); }
    void ClickOnlineDirectConnect() { calls << SeamCall("ClickOnlineDirectConnect"); }
    void ClickOnlineDirectGuest() { calls << SeamCall("ClickOnlineDirectGuest"); }
    void ClickOnlineFind() { calls << SeamCall("ClickOnlineFind"); }
    void ClickOnlineStatus() { calls << SeamCall("ClickOnlineStatus"); }
    void ClickOnlineDisconnect() { calls << SeamCall("ClickOnlineDisconnect"); }
};

// The instance the game flow uses.
inline LinkSeam& GameLink() {
    static LinkSeam seam;
    return seam;
}

}  // namespace rvz
