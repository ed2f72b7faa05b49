// The queue of the player's actions for the online peer (Game().PlayerActions). The take, the
// play, each meld and the knock add a record; the turn's message sends them all and empties it.
#pragma once

#include "model/action_record.h"

namespace rvz {

// Adds a cleared record of that action to the queue and returns it for the writer to fill. A
// 26th record raises error 9: the queue is emptied by every send, so a turn never comes near it.
ActionRecord& QueuePlayerAction(int actionType);

}  // namespace rvz
