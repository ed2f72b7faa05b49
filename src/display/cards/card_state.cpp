/*
 * Holds one instance, built on first use; resetting assigns over it in place.
 */
#include "display/cards/card_state.h"

namespace rvz {

CardDisplayState& CardDisplay() {
    static CardDisplayState state;
    return state;
}

void ResetCardDisplay() { CardDisplay() = CardDisplayState{}; }

}  // namespace rvz
