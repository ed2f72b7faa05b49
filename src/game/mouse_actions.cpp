#include "game/mouse_actions.h"

#include "display/animation/animation_seam.h"
#include "game/play_card.h"
#include "game/selection.h"
#include "game/take_card.h"

namespace rvz {

void UseMouseActions() {
    AnimationSeam& mouse = Animation();
    mouse.cardClick = [](int slot) { PlayerHilite(slot); };
    mouse.playCard = [] { PlayerDiscard(); };
    mouse.takeCard = [] { DeckToPlayer(); };
}

}  // namespace rvz
