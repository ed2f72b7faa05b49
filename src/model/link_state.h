// The flags of the online game link that layers below the online subsystem read: whether an
// online game runs and which side this copy plays, whether it waits as host, whether a move is on
// its way out or in, the peer's player name, and the host timer that makes the status bar's chat
// button blink. Only the online subsystem writes them (the status bar asks it to start the host
// timer through display/neighbours.h); the rest of the link's state is the online subsystem's own
// (online/state.h). One instance for the whole run, reached through LinkState().
#pragma once

#include <QString>

namespace rvz {

// OnlineRole: this copy hosts, or joined as guest; 0 none.
inline constexpr int kRoleHost = 1;
inline constexpr int kRoleGuest = 2;

struct GameLinkState {
    // An online game is in progress (the handshake completed).
    bool OnlineGame = false;
    // kRoleHost, kRoleGuest, or 0 (also -998) when this copy plays no online part.
    int OnlineRole = 0;
    // This copy listens as host for a guest.
    bool WaitingAsHost = false;
    // This side's move is being sent; the peer's move is being received and carried out.
    bool MoveTransmitting = false;
    bool MoveReceiving = false;
    // The peer's player name as it sent it; it may be empty.
    QString PeerPlayerName;
    // The host timer runs; its tag, 1 or -1 in turn at each tick, picks the chat button's picture.
    bool HostWaitingTimerEnabled = false;
    int HostWaitingTimerTag = 0;
};

GameLinkState& LinkState();
// A fresh state (tests, and nothing else: the state lives for the whole run).
void ResetLinkState();

}  // namespace rvz
