// Two copies meet: one hosts and waits (listed in the host directory or reachable at its address),
// the other joins as guest; once the host has accepted the guest, both put their offline game
// aside and deal the first online game from the host's seed.
//
// The handshake itself runs in the socket's events and the dispatcher (online/dispatch.h): the
// guest's connection sends "xL" and "PF", the host answers with its own, the guest asks to play
// ("HC", or "NG" with its counter-proposal), the host accepts ("OK") and sends the first seed
// ("DF"), which the guest answers "AK" "DEAL".
#pragma once

#include <QString>

#include <cstdint>

namespace rvz {

// The port a host listed in the host directory listens on; a direct host listens on its
// "OnlineIPPort" setting.
inline constexpr int kListedHostPort = 54001;
// How long a guest waits for the host to take its connection, in milliseconds.
inline constexpr std::int64_t kGuestConnectLimitMs = 10000;

// Where hosting and joining listen and how long they wait: the listed host's port (tests choose a
// free one) and the guest's connection limit.
struct ConnectSetup {
    int listedPort = kListedHostPort;
    std::int64_t guestLimitMs = kGuestConnectLimitMs;
};
ConnectSetup& ConnectSettings();

// Joins a host: address is a typed address (with ":" or "c" and its port, or none) or a host
// entry name from the host list; port a text used when it is a number. Returns once the
// connection stands (the rest of the handshake runs in the events), the user withdrew, or the
// attempt failed with its box.
void ConnectAsGuest(const QString& address, const QString& port);
// Starts hosting: listed in the host directory (HostingMode 2) or direct (HostingMode 1, after the
// box that says where this side listens).
void ConnectAsHost();
// Both sides, once the host accepted the guest: the offline game put aside, the agreed rule
// options applied, the session's counters reset, the first pack shuffled from the host's seed, the
// protocol level settled and the first game dealt.
void DoFirstOnlineDeal();

// The boxes' texts of hosting and joining.
QString GuestTimeoutText(const QString& address, bool again);
QString AwaitingConfirmationText();
QString DirectHostText();

}  // namespace rvz
