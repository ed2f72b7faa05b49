// Small downloads from the web, in place of the system's internet functions: whether the desktop
// knows it is offline, and the fetch of a small file with a time limit, the event loop running
// meanwhile (as in every wait).
//
// Only safe addresses are fetched: "https" with the server's certificate checked as the desktop
// trusts it, or plain "http" to this computer's own loopback address (where nothing crosses a
// network). Any other address, and a redirect that leads to one, is refused.
#pragma once

#include <QByteArray>
#include <QUrl>

#include <functional>
#include <optional>

namespace rvz::web {

// True when the desktop's network information says the computer has no network at all; false
// when it is connected or nothing can tell.
bool DesktopOffline();
// Tests answer the question in place of the desktop; an empty function gives the desktop's answer.
void SetOfflineProbe(std::function<bool()> probe);

// The address is one that Fetch asks at all.
bool SafeAddress(const QUrl& url);

// Fetches the file at the address: its first bytes, at most `maxBytes`, once the server has
// answered "200 OK"; std::nullopt for a refused address, no answer within `timeoutMs`, a failed
// connection or certificate, or any other status. A longer file gives `maxBytes + 1` bytes so that
// the caller sees it was longer.
std::optional<QByteArray> Fetch(const QUrl& url, int maxBytes, int timeoutMs);

}  // namespace rvz::web
