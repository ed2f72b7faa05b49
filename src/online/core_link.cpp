/*
 * Passes the core's requests on to the link. The flag methods read or write LinkState() and
 * Online() directly, so both sides share one copy and a change shows at once. The others forward
 * to free functions, except LeaveOnlineGameForClose, which compares the state before and after a
 * drop.
 */
#include "online/core_link.h"

#include "core/state.h"
#include "model/link_state.h"
#include "online/frames.h"
#include "online/host_dir.h"
#include "online/lifecycle.h"
#include "online/state.h"
#include "online/waits.h"

namespace rvz {

bool LinkForCore::OnlineGame() const { return LinkState().OnlineGame; }
bool LinkForCore::LinkDropped() const { return Online().LinkDropped; }
void LinkForCore::SetLinkDropped(bool on) { Online().LinkDropped = on; }
bool LinkForCore::WaitingAsHost() const { return LinkState().WaitingAsHost; }
int LinkForCore::PendingDrop() const { return Online().PendingDrop; }
void LinkForCore::SetPendingDrop(int value) { Online().PendingDrop = value; }
bool LinkForCore::PendingDropNotice() const { return Online().PendingDropNotice; }
void LinkForCore::SetPendingDropNotice(bool on) { Online().PendingDropNotice = on; }
int LinkForCore::DisconnectCause() const { return Online().DisconnectCause; }
void LinkForCore::SetDisconnectCause(int value) { Online().DisconnectCause = value; }
bool LinkForCore::AwaitingAck() const { return Online().AwaitingAck; }
void LinkForCore::SetAwaitingAck(bool on) { Online().AwaitingAck = on; }
void LinkForCore::SetForumOpen(bool on) { Online().ForumOpen = on; }
void LinkForCore::SetForumProcessRunning(bool on) { Online().ForumProcessRunning = on; }
// The rvz:: is needed here and below: the bare name would find this member first and call itself
// without end.
bool LinkForCore::IPSend(const QString& code, const QString& data) { return rvz::IPSend(code, data); }
bool LinkForCore::DoIPActionsAndDropPending() { return rvz::DoIPActionsAndDropPending(); }
void LinkForCore::FTPClose() { rvz::FTPClose(); }
void LinkForCore::IPLinkDisconnect(bool& showNotice) { rvz::IPLinkDisconnect(showNotice); }
void LinkForCore::IPLinkPrepareDrop(bool showNotice) { rvz::IPLinkPrepareDrop(showNotice); }
// With no online game it answers false and leaves MustWait as it was.
bool LinkForCore::LeaveOnlineGameForClose() {
    if (!LinkState().OnlineGame) return false;
    const bool aside = Online().OfflineGameAside;
    // Nothing this side was doing waits for its end any more: the drop is carried out now.
    Core().MustWait = false;
    rvz::IPLinkPrepareDrop(false);
    // True only if an offline game was aside before the drop and is no longer, with the online
    // game over; aside before and still aside gives false.
    return aside && !Online().OfflineGameAside && !LinkState().OnlineGame;
}
void LinkForCore::IPClose() { rvz::IPClose(); }
void LinkForCore::SetHostWaitingTimerEnabled(bool on) { rvz::SetHostWaitingTimerEnabled(on); }

LinkForCore& TheLinkForCore() {
    // Built on the first call and kept until exit, so its address can be held.
    static LinkForCore link;
    return link;
}

}  // namespace rvz
