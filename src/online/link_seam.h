// Seam: what of the online game link is not built yet, as the application core and the game flow
// see it. The link's state is built (model/link_state.h, online/state.h) and so are its frames
// and its waits (online/frames.h, online/waits.h); the one instance, GameLink(), derives from the
// link's answer to the core (online/core_link.h), so one object answers both. What remains here
// records its calls: the drop and close of the link, listening again and the Online menu's
// commands.
#pragma once

#include "core/seam_record.h"
#include "model/link_state.h"
#include "online/core_link.h"
#include "online/state.h"

#include <QStringList>

namespace rvz {

class LinkSeam final : public LinkForCore {
public:
    // What the disconnect does to its notice flag (the real one clears it after an online game).
    bool disconnectClearsNotice = false;
    QStringList calls;

    void IPLinkDisconnect(bool& showNotice) override {
        calls << QStringLiteral("IPLinkDisconnect(%1)").arg(BoolText(showNotice));
        Online().PendingDrop = 0;
        if (disconnectClearsNotice) showNotice = false;
    }
    void IPLinkPrepareDrop(bool showNotice) override { calls << SeamCall("IPLinkPrepareDrop", showNotice); }
    void IPClose() override { calls << SeamCall("IPClose"); }
    void SetHostWaitingTimerEnabled(bool on) override { LinkState().HostWaitingTimerEnabled = on; }
    // Listens again as host on the port.
    void IPListen(int port) { calls << SeamCall("IPListen", port); }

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
