/*
 * Keeps one state object, built on first use and reset in place, so references to it stay valid.
 */
#include "ui/options_state.h"

namespace rvz {

OptionsState& Options() {
    static OptionsState state;
    return state;
}

void ResetOptions() { Options() = OptionsState{}; }

}  // namespace rvz
