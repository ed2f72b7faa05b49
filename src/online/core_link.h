// What the application core reads and asks of the game link, handed to it at start-up:
// Neighbours().online = &TheLinkForCore(). The flags answer from the link's state (LinkState(),
// Online()): the online game, waiting as host, the drop's values, the wait for an answer, the
// forum server's flags; the send ("EX" of a pending drop) and the service of the waiting loops
// (the EventCatcher's tick) are the link's own (online/frames.h, online/waits.h), and so are the
// link's end and the host timer (online/lifecycle.h).
#pragma once

#include "core/neighbours.h"

namespace rvz {

class LinkForCore : public OnlineNeighbour {
public:
    bool OnlineGame() const override;
    bool LinkDropped() const override;
    void SetLinkDropped(bool on) override;
    bool WaitingAsHost() const override;
    int PendingDrop() const override;
    void SetPendingDrop(int value) override;
    bool PendingDropNotice() const override;
    void SetPendingDropNotice(bool on) override;
    int DisconnectCause() const override;
    void SetDisconnectCause(int value) override;
    bool AwaitingAck() const override;
    void SetAwaitingAck(bool on) override;
    void SetForumOpen(bool on) override;
    void SetForumProcessRunning(bool on) override;
    bool IPSend(const QString& code, const QString& data) override;
    bool DoIPActionsAndDropPending() override;
    // The host directory closed (online/host_dir.h).
    void FTPClose() override;
    // The end of the link and the host timer (online/lifecycle.h).
    void IPLinkDisconnect(bool& showNotice) override;
    void IPLinkPrepareDrop(bool showNotice) override;
    bool LeaveOnlineGameForClose() override;
    void IPClose() override;
    void SetHostWaitingTimerEnabled(bool on) override;
};

LinkForCore& TheLinkForCore();

}  // namespace rvz
