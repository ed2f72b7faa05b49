/*
 * Hands out the player's action records one at a time from slot 1, leaving slot 0 unused.
 */
#include "model/action_queue.h"

#include "model/state.h"

namespace rvz {

ActionRecord& QueuePlayerAction(int actionType) {
    GameState& g = Game();
    if (g.PlayerActionCount >= kMaxActionRecords) Raise(9);
    ActionRecord& record = g.PlayerActions[++g.PlayerActionCount];
    record.Fill(0);
    record[kRecType] = actionType;
    return record;
}

}  // namespace rvz
