#include "display/table/layout_state.h"

namespace rvz {

TableLayoutState& TableLayout() {
    static TableLayoutState state;
    return state;
}

void ResetTableLayout() { TableLayout() = TableLayoutState(); }

}  // namespace rvz
