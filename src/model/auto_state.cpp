/*
 * Keeps one function-local static, built at first use; a reset assigns over it, so references
 * already held stay valid.
 */
#include "model/auto_state.h"

namespace rvz {

AutoModeState& AutoState() {
    static AutoModeState state;
    return state;
}

bool AutoSessionFinishing() {
    const AutoModeState& a = AutoState();
    return (a.AutoPlayMode || a.TutorialMode) && a.AutoActive && !a.AutoSessionOn;
}

void ResetAutoState() { AutoState() = AutoModeState{}; }

}  // namespace rvz
