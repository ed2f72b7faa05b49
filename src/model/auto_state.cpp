#include "model/auto_state.h"

namespace rvz {

AutoModeState& AutoState() {
    static AutoModeState state;
    return state;
}

void ResetAutoState() { AutoState() = AutoModeState{}; }

}  // namespace rvz
