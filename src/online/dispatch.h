// The dispatcher of the game link: acts on each message the receive path takes
// (online/frames.h), which leaves it in ReceivedCode and ReceivedData with InputBusy set. It
// first does the link's own part: the message is logged, answered with its receipt from level 2
// on, ends the wait for an answer, and a receipt or confirmation ends the wait for it.
#pragma once

namespace rvz {

void IPDataReceived();

}  // namespace rvz
