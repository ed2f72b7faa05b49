// Seam: what of the online game link is not built yet, as the application core and the game flow
// see it. The link's state is built (model/link_state.h, online/state.h) and so are its frames
// (online/frames.h); the one instance, GameLink(), derives from the link's answer to the core
// (online/core_link.h), so one object answers both. What remains here records its calls: the
// send the game flow uses and its waits, the drop and close of the link, listening again, the
// forum server's close and the Online menu's commands. A test plays the peer through the two
// hooks: it sees every message sent, and it runs at every service call of a waiting loop, where it
// delivers what the peer sends by setting the state the link's receiving side would set.
#pragma once

#include "core/seam_record.h"
#include "model/link_state.h"
#include "online/core_link.h"
#include "online/state.h"

#include <QStringList>

#include <functional>

namespace rvz {

class LinkSeam final : public LinkForCore {
public:
    // What the disconnect does to its notice flag (the real one clears it after an online game).
    bool disconnectClearsNotice = false;
    // What IPSend answers: the message went out.
    bool sendSucceeds = true;
    // The peer's side of a test: sees every send; runs at every service call and timed wait.
    std::function<void(const QString& code, const QString& data)> onSend;
    std::function<void()> onService;
    QStringList calls;

    bool IPSend(const QString& code, const QString& data) override {
        calls << QStringLiteral("IPSend(%1, %2)").arg(code, data);
        if (onSend) onSend(code, data);
        return sendSucceeds;
    }
    void IPLinkDisconnect(bool& showNotice) override {
        calls << QStringLiteral("IPLinkDisconnect(%1)").arg(BoolText(showNotice));
        Online().PendingDrop = 0;
        if (disconnectClearsNotice) showNotice = false;
    }
    void FTPClose() override { calls << SeamCall("FTPClose"); }
    void IPLinkPrepareDrop(bool showNotice) override { calls << SeamCall("IPLinkPrepareDrop", showNotice); }
    void IPClose() override { calls << SeamCall("IPClose"); }
    void SetHostWaitingTimerEnabled(bool on) override { LinkState().HostWaitingTimerEnabled = on; }
    // Listens again as host on the port.
    void IPListen(int port) { calls << SeamCall("IPListen", port); }

    // Yields for up to the given time; kind 0 ends only when the time is up or the link drops.
    void IPWaitAMoment(int kind, int ms) {
        calls << SeamCall("IPWaitAMoment", kind, ms);
        if (onService) onService();
    }
    // The service routine of every waiting loop: yes when the caller must stop waiting (the link
    // is down, a drop is pending or the game is no longer online).
    bool DoIPActionsAndDropPending() override {
        if (onService) onService();
        return Online().LinkDropped || Online().PendingDrop != 0 || !LinkState().OnlineGame;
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
