// The online commands: how the player starts and ends online play from the Online menu, the
// toolbar and the status bar. Each checks what it needs, opens the online window
// (online/comm_form.h) in its layout or starts the operation that owns the work, and tidies up
// once the modal window has closed (the chat's window is modeless).
#pragma once

namespace rvz {

// Waits as host for a direct connection on the online port.
void ClickOnlineDirectConnect();
// Connects directly to a host whose address and port the player types.
void ClickOnlineDirectGuest();
// Finds a partner in the host directory, or offers to be a listed host.
void ClickOnlineFind();
// Opens the chat with the peer, modeless (it returns at once and the game goes on under the
// window). Outside a working online game it only ends a pending wait; while a move is sent or
// received it is put off (ChatRequestPending) until the move is through.
void ClickOnlineChat();
// This side ends the link (or its waiting as host), with the offline notice.
void ClickOnlineDisconnect();
// Edits the rule options offered online and stores them for the player.
void ClickOnlinePrefs();
// The online status report in a message box (in developer mode with the message log behind
// "Detail").
void ClickOnlineStatus();

}  // namespace rvz
