// Seam: what of the online game link is not built yet, as the application core and the game flow
// see it. The link's state is built (model/link_state.h, online/state.h) and so are its frames,
// its waits and the connection's life (online/frames.h, online/waits.h, online/lifecycle.h); the
// one instance, GameLink(), derives from the link's answer to the core (online/core_link.h), so
// one object answers both. What remains here records its calls: the Online menu's commands.
#pragma once

#include "core/seam_record.h"
#include "model/link_state.h"
#include "online/core_link.h"
#include "online/state.h"

#include <QStringList>

namespace rvz {

class LinkSeam final : public LinkForCore {
public:
    QStringList calls;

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
