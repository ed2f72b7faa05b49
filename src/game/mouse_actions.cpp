/*
 * Points the animation seam's take-card hook at the flow's DeckToPlayer.
 */
#include "game/mouse_actions.h"

#include "display/animation/animation_seam.h"
#include "game/take_card.h"

namespace rvz {

void UseMouseActions() { Animation().takeCard = [] { DeckToPlayer(); }; }

}  // namespace rvz
