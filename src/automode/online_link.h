// The automatic modes' answer to online play, handed over with the others (UseAutoModes): the
// standard game's options, which an online session switches on when the player's own rule options
// are put aside.
#pragma once

#include "online/neighbours.h"

namespace rvz {

class AutoModesForOnline final : public OnlineAutoModeNeighbour {
public:
    void ClearOptions() override;
};

AutoModesForOnline& TheAutoModesForOnline();

}  // namespace rvz
