#include "display/cards/dix_exchange.h"

#include "audio/sound_effects.h"
#include "core/error.h"
#include "core/neighbours.h"
#include "core/waiting.h"
#include "display/animation/animation_state.h"
#include "display/animation/auto_pointer.h"
#include "display/animation/float_card.h"
#include "display/animation/hand_slide.h"
#include "display/cards/hand_drawing.h"
#include "display/cards/hand_layout.h"
#include "display/table/boxes.h"
#include "display/table/status_bar_draw.h"
#include "display/table/table_link.h"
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
    const AnimationState& slide = AnimState();
    const int m = g.PlayerMeldStart[1];
    if (slide.SuperSlideActive && slide.SuperSlideSlot < g.PlayerCardCount)
        g.PlayerSelect = m == kNoGroup ? slide.SuperSlideSlot : m - 1;
    const int handEnd = m == kNoGroup ? g.PlayerCardCount - 1 : m - 1;
    int slot = m == kNoGroup ? g.PlayerCardCount : m;
    if (g.PlayerSelect != 0 && g.HandUnsorted && g.PlayerSelect <= handEnd) {
        if ((slide.SuperSlideActive && slide.SuperSlideSlot < 0) || g.PlayerSelect < 0) g.PlayerSelect = 0;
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
    AnimationState& slide = AnimState();
    const CardDisplayGeometry& geo = HandGeometry();
    const PictureBox& area = PlayerArea();
    const PictureBox& floatCard = FloatCard();
    const int cardWidth = TheTableLayoutLink().cardWidth;
    const int k = geo.PlayerCardStep;
    const int slices = geo.PlayerSlices;
    const int x0 = area.Left() + geo.PlayerHandLeft;
    const int slot = g.LastHandSlot;
    const int x1 = CInt(x0 + static_cast<double>(slot - 1) * k);

    slide.SuperSlideCardIndex = slot;
    const bool reaches = floatCard.Top() + TheTableLayoutLink().cardHeight >= area.Top();
    if (!reaches) slide.SuperSlideSlot = slot;
    g.PlayerCards[slot] = kEmptySlot;
    AdjustPlayerDisplay(1, true);
    if (reaches) {
        SuperSlidePrepare(slide.SuperSlideCardIndex, floatCard.Left(), floatCard.Top() + stagger);
        SuperSlideApply(1, false);
    } else {
        ShowPlayer(true, 1);
    }
    g.PlayerCards[slot] = card;
    if (!reaches || slide.SuperSlideSlot == slot - 1) return;
    const int y = area.Top() + stagger;
    if (floatCard.Left() < x1 && slide.SuperSlideSlot > 0) {
        MoveFloatCard(kFlightPlay, false, x0 + (slide.SuperSlideSlot - slices) * k, y);
    } else if (floatCard.Left() < x1 && x0 < floatCard.Left() + cardWidth) {
        MoveFloatCard(kFlightPlay, false, x0 - cardWidth, y);
    } else if (floatCard.Left() > x1) {
        MoveFloatCard(kFlightPlay, false, x0 + (slot - slices) * k, y);
    }
    slide.SuperSlideSlot = slot - 1;
}

}  // namespace

void MoveExchangeToHand() {
    try {
        GameState& g = Game();
        const PrefsState& p = Prefs();
        const CardDisplayGeometry& geo = HandGeometry();
        const int k = geo.PlayerCardStep;
        const int slices = geo.PlayerSlices;
        const int x0 = PlayerArea().Left() + geo.PlayerHandLeft;
        const int y = PlayerArea().Top();
        const bool slidingOnEntry = AnimState().SuperSlideActive;

        // The card leaves the dix's slot; the empty slot counts with the table until the sort.
        const int card = g.PlayerCards[g.FirstSelectedSlot];
        g.PlayerCards[g.FirstSelectedSlot] = kEmptySlot;
        --g.PlayerHandCount;
        ++g.PlayerMeldedCount;
        ShowPlayer(true, 1);

        const bool startSlide = !AnimState().SuperSlideActive && !p.NoSuperSlide;
        const bool tint = g.PlayStatus != 1 && !p.NoTakeHilite && !AutoState().AutoSessionOn;
        if (tint) g.TakenCardHilite = true;
        ++g.PlayerCardCount;
        g.PlayerHandCount = g.PlayerCardCount - g.PlayerMeldedCount;
        const int placed = PlaceCard(card);
        if (tint) g.TakenCardSlot = placed;
        SortPlayer(1);
        g.LastHandSlot = SlotHolding(card);

        const int stagger = geo.HandStaggered && !p.NoSuperSlide ? geo.PlayerSuitStagger[SuitOf(card) - 1] : 0;
        AutoMouseToPlayer();
        WaitForSilence();
        if (slidingOnEntry && !p.NoSuperSlide) JoinRunningSlide(card, stagger);

        const int target = x0 + ((g.LastHandSlot != 0 ? g.LastHandSlot : g.PlayerCardCount) - 1) * k;
        if (g.LastHandSlot != 0 && !AnimState().SuperSlideActive && !p.NoSuperSlide && (!p.NoAnimation || AnimState().CardDragging)) {
            if (startSlide) MoveFloatCard(kFlightPlay, false, x0 + (g.LastHandSlot - slices) * k, y + stagger);
            SuperSlideInit(target - PlayerArea().Left(), g.LastHandSlot, g.LastHandSlot, false);
        }
        MoveFloatCard(kFlightPlay, false, target, y + stagger);
        if (!AnimState().SuperSlideActive) {
            TableMat().Refresh();
            DiscardArea().Refresh();
        }
        HideFloatCard();
        AdjustPlayerDisplay(1, true);
        ShowPlayer(true, 1);
        HideFloatCard();
        PlaySoundEffect(p.SoundCardPlace, false, false);
        DrawButtonDown(kMeldCounter);
    } catch (...) {
        ReportCurrentError(Where("Carddisp:MoveExchangeToHand"));
    }
}

}  // namespace rvz
