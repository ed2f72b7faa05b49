// Whether any of the program's sockets is in use, for the event loop (platform/events.cpp): while
// a link is open, every turn of the loop reads the sockets, so a frame is never left for a later
// turn (online play is paced by the peer, so the cost of asking each time does not matter there).
#pragma once

namespace rvz::net {

// True while any Socket listens, connects, is connected or is closing.
bool AnySocketInUse();

}  // namespace rvz::net
