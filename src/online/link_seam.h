// Seam: the online game link, as the application core sees it, until the online subsystem is
// built. No link exists: values are plain fields a test sets and every call is recorded.
#pragma once

#include "core/neighbours.h"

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
    bool eventCatcherEnabled = false;
    // What the disconnect does to its notice flag (the real one clears it after an online game).
    bool disconnectClearsNotice = false;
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
    void IPLinkDisconnect(bool& showNotice) override {
        calls << QStringLiteral("IPLinkDisconnect(%1)").arg(BoolText(showNotice));
        pendingDrop = 0;
        if (disconnectClearsNotice) showNotice = false;
    }
    void SetEventCatcherEnabled(bool on) override { eventCatcherEnabled = on; }
};

}  // namespace rvz
