// The life of the game link's connection outside its frames: the host listening for a guest and
// the timer that watches the listener, the acceptance of one guest, the guest's first messages
// once its connection stands, the socket's close and error events, and the three roads by which a
// link ends: this side disconnects (IPLinkPrepareDrop), the peer says so (IPLinkDroppedByThem),
// or the connection is lost (Winsock_Close, Winsock_Error). Every road ends in IPLinkDisconnect,
// which closes the socket from this side, takes the own host entry out of the directory, brings
// the offline game back and returns every link value to its start.
//
// A drop while the program is busy with an action (MustWait) is only recorded in PendingDrop
// (kDropOwn, kDropPeer) and the action hurried; the core's ClearMustWait carries it out when the
// action ends. Whatever road it comes by, an online game's tear-down that finds an action possibly
// still running below it (a yield or modal window in progress, the program busy) is carried out only
// at the event loop's top, once every action has unwound: the offline game never comes back under
// an action that would go on with the online round. LinkDropped keeps the close and error events that come meanwhile quiet, and
// DropReported keeps one loss to one report. A peer lost while a message box is up during the game
// is neither told nor torn down under it: the box does both once it has closed (core/message_box.h).
#pragma once

#include "display/neighbours.h"
#include "platform/events.h"
#include "platform/net.h"

#include <QString>

#include <cstdint>

namespace rvz {

// The host timer's interval.
inline constexpr int kHostWaitingTimerMs = 1000;
// A guest taken by the host that has not sent its whole hello (its level and its offer) within this
// long is let go, and the host listens again (a guest that lost the race for a host entry, one that
// hangs, or a connection that says a part of the hello and goes quiet). From its whole hello on it
// is a person deciding (the rules box): only the host's player lets it go then.
inline constexpr std::int64_t kSilentGuestLimitMs = 30000;

// Starts listening as host on the port (this side's role is host again). A port in use or invalid
// is told ("Initialization Failed") and the socket stays closed.
void IPListen(int port);
// Closes the socket, stops AutoPilot, resets the link (IPReset) and enables again what an online
// game forbids.
void IPClose();
// The waiting host lets its guest go (one not accepted: it left, refused, or kept silent) and
// listens for the next; the guest's reservation of the host's entry goes back, so that the next
// guest finds the host listed.
void IPListenAgain();
// Why a waiting host lets a guest it has not accepted yet go.
enum class GuestEnd {
    // Its connection closed or failed, or it said "EX".
    Left,
    // It sent what this game cannot read, or a step out of the handshake's order.
    Unreadable,
    // It did not send its whole hello within kSilentGuestLimitMs.
    Silent,
};
// The waiting host's guest, not accepted yet, ended: the host's box about it is closed (the
// dispatcher, under that box, tells the player once), a guest that sent what cannot be read or kept
// silent is written into the online window's log (UnreadableGuestLine, SilentGuestLine), and the
// host listens for the next (IPListenAgain). Hosting goes on. No, and nothing done, when this side
// has no such guest.
bool LetUnacceptedGuestGo(GuestEnd why);
QString UnreadableGuestLine();
QString SilentGuestLine();
// A guest that has not been accepted yet (connecting, or connected and waiting for the host's
// answer) withdraws: its connection closes, so the host lets it go and takes the next.
void WithdrawGuestConnection();
// The peer lost while a message box of the session is up: the loss is noted and told once the box
// has closed (a second box could not show under it), and a box that only waits for the peer is
// closed now. False, and nothing done, when no such box is up.
bool LossLeftToTheOpenBox();
// This side ends the link: EX "OK" during an online game, then the tear-down; while an action of
// this side runs, only recorded (kDropOwn) and the action hurried.
void IPLinkPrepareDrop(bool showNotice);
// The peer ended the link by "WG" (another game), "DE" (declined) or "EX" (any other code): told,
// then the tear-down, at once or when the running action ends (kDropPeer).
void IPLinkDroppedByThem(const QString& code);
// The tear-down. showNotice in and out: "You are no longer online." is shown when it is still set
// at the end; an online game's tear-down clears it (the offline game's return says enough).
// An online game's tear-down while an action may still run below the caller (inside a yield or a
// modal window, or while the program is busy) closes the socket and the online window at once and
// leaves the rest, with the offline game's return, to the event loop's top (a timer polling every
// kDeferredTearDownPollMs): the link counts as dropped meanwhile (LinkDropped, PendingDrop), so the
// action's waits end and it gives up, and nothing of it touches the offline game brought back.
void IPLinkDisconnect(bool& showNotice);
inline constexpr int kDeferredTearDownPollMs = 20;
// The program's close ends the online game: EX "OK" and the tear-down, at once wherever the
// program is (the close keeps the offline game it brings back before anything else runs).
void IPLinkDropForClose();

// The socket's events (installed on the link's socket, online/link_socket.h).
// A guest asks to connect: taken while listening, so the listener is gone for any other.
void Winsock_ConnectionRequest(int requestId);
// The guest's connection to the host stands (this side joins as guest): the host entry reserved
// (a listed host), "xL" and "PF" sent. The online window stays up, Cancel withdrawing, until the
// host answers: its "OK" unloads it, anything else ends the link.
void Winsock_Connect();
// The peer closed the connection.
void Winsock_Close();
// The connection failed or broke.
void Winsock_Error(const net::SocketError& error);

// The host timer (1000 ms, disabled until the waiting host's chat button starts it): it watches
// the listener, listening again when the socket closed or failed, lets a silent guest go, and
// makes the chat button blink. It runs only while this side waits as host.
Timer& HostWaitingTimer();
void HostWaitingTimer_Timer();
// Runs or stops the timer; LinkState()'s flag follows.
void SetHostWaitingTimerEnabled(bool on);

// The status bar's waiting host's chat button starts the host timer (its tag at 1).
class LinkForDisplay final : public DisplayOnlineNeighbour {
public:
    void StartHostWaitingTimer() override;
};
LinkForDisplay& TheLinkForDisplay();

}  // namespace rvz
