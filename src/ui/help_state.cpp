/*
 * Holds the help's one shared state, built on first use.
 */
#include "ui/help_state.h"

namespace rvz {

HelpAsstState& HelpAsst() {
    static HelpAsstState state;
    return state;
}

void ResetHelpAsst() { HelpAsst() = HelpAsstState{}; }

}  // namespace rvz
