// The AutoPilot of an online game: the hint plays the human's hand at the top skill against the
// online peer, its moves reaching the peer as the human's own would, until it is switched off or
// the online game ends. It shares the automatic modes' flags, not their start or finish.
#pragma once

namespace rvz {

// True runs the AutoPilot within the call until it ends (switched off, the online game over, the
// link dropped); false asks it to end.
void OnlineAutoLoop(bool on);

}  // namespace rvz
