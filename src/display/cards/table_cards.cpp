/*
 * Keeps one shared set of flags, reset in place so held references stay valid.
 */
#include "display/cards/table_cards.h"

namespace rvz {

TableCardsState& TableCards() {
    static TableCardsState state;
    return state;
}

void ResetTableCards() { TableCards() = TableCardsState{}; }

}  // namespace rvz
