// Taking the player back within the current turn, from the undo snapshots: the last action, or
// the whole turn.
#pragma once

namespace rvz {

// Mode 0 undoes the whole turn (and switches undo off); any other mode the last action. The
// table is drawn again from the restored state.
void UndoPlayer(int mode);

}  // namespace rvz
