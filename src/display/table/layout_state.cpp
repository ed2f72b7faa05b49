/*
 * Holds the single layout state and the guard logic that hands a held resize on when a guard goes
 * down.
 */
#include "display/table/layout_state.h"

#include "display/table/window_size.h"

namespace rvz {

TableLayoutState& TableLayout() {
    static TableLayoutState state;
    return state;
}

LayoutGuard& LayoutGuard::operator=(bool on) {
    // Only a change from up to down counts; clearing a guard that is already down posts nothing.
    const bool released = on_ && !on;
    on_ = on;
    if (released) LayOutHeldResizeLater();
    return *this;
}

// Copies the guards as whole objects, bypassing their assignment from bool, so a reset does not
// trigger a held layout.
void ResetTableLayout() { TableLayout() = TableLayoutState(); }

}  // namespace rvz
