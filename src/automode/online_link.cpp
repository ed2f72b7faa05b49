/*
 * Passes an online session's request to clear the rule options on to the automatic modes.
 */
#include "automode/online_link.h"

#include "automode/steps.h"

namespace rvz {

// The qualifier picks the free function; without it the method would call itself.
void AutoModesForOnline::ClearOptions() { rvz::ClearOptions(); }

AutoModesForOnline& TheAutoModesForOnline() {
    static AutoModesForOnline link;
    return link;
}

}  // namespace rvz
