#include "display/cards/dix_exchange.h"

#include "audio/sound_seam.h"
#include "core/error.h"
#include "core/neighbours.h"
#include "core/waiting.h"
#include "display/animation/animation_seam.h"
#include "display/cards/hand_drawing.h"
#include "display/cards/hand_layout.h"
#include "display/table/boxes.h"
#include "display/table/table_seam.h"
#include "model/auto_state.h"
#include "model/cards.h"
#include "model/hand_geometry.h"
#include "model/hands.h"
#include "model/sorting.h"
#include "model/state.h"
#include "prefs/state.h"

namespace rvz {

namespace {

// Puts the card into its slot of the grown row: while the hand is kept in the player's order,
// after the hand slot the player points at; else (and for a point on the table, so that the card
// never lands inside a meld group) in front of the first group, or at the end without groups.
// Answers the slot.
int PlaceCard(int card) {
    GameState& g = Game();
    const AnimationSeam& animation = Animation();
    const int m = g.PlayerMeldStart[1];
    if (animation.superSlideActive && animation.superSlideSlot < g.PlayerCardCount)
        g.PlayerSelect = m == kNoGroup ? animation.superSlideSlot : m - 1;
    const int handEnd = m == kNoGroup ? g.PlayerCardCount - 1 : m - 1;
    int slot = m == kNoGroup ? g.PlayerCardCount : m;
    if (g.PlayerSelect != 0 && g.HandUnsorted && g.PlayerSelect <= handEnd) {
        if ((animation.superSlideActive && animation.superSlideSlot < 0) || g.PlayerSelect < 0) g.PlayerSelect = 0;
        slot = g.PlayerSelect + 1;
    }
    InsertPlayerCard(slot, card);
    return slot;
}

// The first slot holding exactly this card; 0 none.
int SlotHolding(int card) {
    const GameState& g = Game();
    for (int slot = 1; slot <= g.PlayerCardCount; ++slot) {
        if (g.PlayerCards[slot] == card) return slot;
    }
    return 0;
}

// While the trump card flies in with the slide already running: the row is drawn with the card's
// place open (as the slide image while the float card reaches into the hand), and the float card
// first comes down beside its place.
void JoinRunningSlide(int card, int stagger) {
    GameState& g = Game();
    AnimationSeam& animation = Animation();
    const CardDisplayGeometry& geo = HandGeometry();
    const PictureBox& area = PlayerArea();
    const PictureBox& floatCard = FloatCard();
    const int cardWidth = TableDisplay().cardWidth;
    const int k = geo.PlayerCardStep;
    const int slices = geo.PlayerSlices;
    const int x0 = area.Left() + geo.PlayerHandLeft;
    const int slot = g.LastHandSlot;
    const int x1 = CInt(x0 + static_cast<double>(slot - 1) * k);

    animation.superSlideCardIndex = slot;
    const bool reaches = floatCard.Top() + TableDisplay().cardHeight >= area.Top();
    if (!reaches) animation.superSlideSlot = slot;
    g.PlayerCards[slot] = kEmptySlot;
    AdjustPlayerDisplay(1, true);
    if (reaches) {
        animation.SuperSlidePrepare(animation.superSlideCardIndex, floatCard.Left(), floatCard.Top() + stagger);
        animation.SuperSlideApply(1, false);
    } else {
        ShowPlayer(true, 1);
    }
    g.PlayerCards[slot] = card;
    if (!reaches || animation.superSlideSlot == slot - 1) return;
    const int y = area.Top() + stagger;
    if (floatCard.Left() < x1 && animation.superSlideSlot > 0) {
        animation.MoveFloatCard(kFlightPlay, false, x0 + (animation.superSlideSlot - slices) * k, y);
    } else if (floatCard.Left() < x1 && x0 < floatCard.Left() + cardWidth) {
        animation.MoveFloatCard(kFlightPlay, false, x0 - cardWidth, y);
    } else if (floatCard.Left() > x1) {
        animation.MoveFloatCard(kFlightPlay, false, x0 + (slot - slices) * k, y);
    }
    animation.superSlideSlot = slot - 1;
}

}  // namespace

void MoveExchangeToHand() {
    try {
        GameState& g = Game();
        const PrefsState& p = Prefs();
        AnimationSeam& animation = Animation();
        const CardDisplayGeometry& geo = HandGeometry();
        const int k = geo.PlayerCardStep;
        const int slices = geo.PlayerSlices;
        const int x0 = PlayerArea().Left() + geo.PlayerHandLeft;
        const int y = PlayerArea().Top();
        const bool slidingOnEntry = animation.superSlideActive;

        // The card leaves the dix's slot; the empty slot counts with the table until the sort.
        const int card = g.PlayerCards[g.FirstSelectedSlot];
        g.PlayerCards[g.FirstSelectedSlot] = kEmptySlot;
        --g.PlayerHandCount;
        ++g.PlayerMeldedCount;
        ShowPlayer(true, 1);

        const bool startSlide = !animation.superSlideActive && !p.NoSuperSlide;
        const bool tint = g.PlayStatus != 1 && !p.NoTakeHilite && !AutoState().AutoSessionOn;
        if (tint) g.TakenCardHilite = true;
        ++g.PlayerCardCount;
        g.PlayerHandCount = g.PlayerCardCount - g.PlayerMeldedCount;
        const int placed = PlaceCard(card);
        if (tint) g.TakenCardSlot = placed;
        SortPlayer(1);
        g.LastHandSlot = SlotHolding(card);

        const int stagger = geo.HandStaggered && !p.NoSuperSlide ? geo.PlayerSuitStagger[SuitOf(card) - 1] : 0;
        animation.AutoMouseToPlayer();
        WaitForSilence();
        if (slidingOnEntry && !p.NoSuperSlide) JoinRunningSlide(card, stagger);

        const int target = x0 + ((g.LastHandSlot != 0 ? g.LastHandSlot : g.PlayerCardCount) - 1) * k;
        if (g.LastHandSlot != 0 && !animation.superSlideActive && !p.NoSuperSlide && (!p.NoAnimation || animation.cardDragging)) {
            if (startSlide) animation.MoveFloatCard(kFlightPlay, false, x0 + (g.LastHandSlot - slices) * k, y + stagger);
            animation.SuperSlideInit(target - PlayerArea().Left(), g.LastHandSlot, g.LastHandSlot, false);
        }
        animation.MoveFloatCard(kFlightPlay, false, target, y + stagger);
        if (!animation.superSlideActive) {
            TableMat().Refresh();
            DiscardArea().Refresh();
        }
        animation.HideFloatCard();
        AdjustPlayerDisplay(1, true);
        ShowPlayer(true, 1);
        animation.HideFloatCard();
        Sound().PlaySoundEffect(p.SoundCardPlace, false, false);
        TableDisplay().DrawButtonDown(kMeldCounter);
    } catch (...) {
        ReportCurrentError(Where("Carddisp:MoveExchangeToHand"));
    }
}

}  // namespace rvz
