// The game link's one TCP socket (the platform's socket control, platform/net.h) and its events.
// A data arrival runs the link's receive path (Winsock_DataArrival, online/frames.h); a guest's
// request, the connection made, the peer's close and an error are the connection's life
// (online/lifecycle.h). The socket's state is what the link and the game flow test for a
// connection that stands (net::kConnected).
#pragma once

#include "platform/net.h"

namespace rvz {

net::Socket& Winsock();
// Closes the socket, forgets what the decoder of its bytes held and puts back the link's own
// handlers (tests).
void ResetLinkSocket();

}  // namespace rvz
