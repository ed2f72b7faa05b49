#include "audio/sound_effects.h"
#include "core/neighbours.h"
#include "display/animation/animation_state.h"
#include "display/animation/auto_pointer.h"
#include "display/animation/float_card.h"
#include "display/animation/hand_slide.h"
#include "game/game_flow.h"
#include "game/take_card.h"
#include "core/error.h"
#include "core/waiting.h"
#include "display/cards/hand_drawing.h"
#include "display/cards/hand_layout.h"
#include "display/table/backgrounds.h"
#include "display/cards/stock_display.h"
#include "display/table/boxes.h"
#include "display/table/status_bar_draw.h"
#include "display/table/table_link.h"
#include "game/neighbours.h"
#include "game/play_status.h"
#include "game/trick.h"
#include "model/action_queue.h"
#include "model/auto_state.h"
#include "model/cards.h"
#include "model/hand_geometry.h"
#include "model/hands.h"
#include "model/link_state.h"
#include "model/sorting.h"
#include "model/state.h"
#include "prefs/state.h"
#include "rules/meld_table.h"

namespace rvz {

namespace {

// The slot the taken card goes into. A hand kept in the player's own order takes it where it was
// dropped, as long as that is in the hand part; any other drop, and every sorted hand, puts it in
// front of the first meld group (so it never lands inside a group), or at the end without groups.
int TakenCardPlace(bool dragged) {
    GameState& g = Game();
    const AnimationState& slide = AnimState();
    const int count = g.PlayerCardCount;
    const int firstGroup = g.PlayerMeldStart[1];
    const bool grouped = firstGroup != kNoGroup;
    if (dragged && slide.SuperSlideSlot < count) {
        g.PlayerSelect = grouped ? slide.SuperSlideSlot - 1 : slide.SuperSlideSlot;
    }
    const int handEnd = grouped ? firstGroup - 1 : count - 1;
    if (g.HandUnsorted && g.PlayerSelect != 0 && g.PlayerSelect <= handEnd) {
        // A slide that ended left of the first card puts it first.
        if ((dragged && slide.SuperSlideSlot < 0) || g.PlayerSelect < 0) g.PlayerSelect = 0;
        return g.PlayerSelect + 1;
    }
    return grouped ? firstGroup : count;
}

// The taken card arrives in the hand at (x, y) of the table: dragged in, it glides along the row
// to its place; else it flies there, sliding into the row when slides are allowed.
void ShowArrival(bool dragged, bool slideWanted, int x, int y) {
    GameState& g = Game();
    AnimationState& slide = AnimState();
    const CardDisplayGeometry& hand = HandGeometry();
    TableLayoutLink& table = TheTableLayoutLink();
    const PrefsState& p = Prefs();
    const PictureBox& floatCard = FloatCard();
    if (dragged) {
        const bool aboveRow = floatCard.Top() + table.cardHeight < PlayerArea().Top();
        if (aboveRow) slide.SuperSlideSlot = g.LastHandSlot;
        const int card = g.PlayerCards[g.LastHandSlot];
        g.PlayerCards[g.LastHandSlot] = kEmptySlot;
        AdjustPlayerDisplay(1, false);
        if (aboveRow) {
            ShowPlayer(true, 1);
        } else {
            SuperSlidePrepare(g.LastHandSlot, floatCard.Left(), floatCard.Top());
            SuperSlideApply(4, false);
        }
        g.PlayerCards[g.LastHandSlot] = card;
        MoveFloatCard(kFlightPlay, false, x, y);
        slide.SuperSlideSlot = g.LastHandSlot;
    } else if (slideWanted && (!p.NoAnimation || slide.CardDragging)) {
        // The card flies to beside its place, then slides into the row there: the slide starts
        // with the target as the strip last shown, the card in its own slot and stacked there.
        MoveFloatCard(kFlightPlay, false, x - hand.PlayerSlices * hand.PlayerCardStep, y);
        SuperSlideInit(x - PlayerArea().Left(), g.LastHandSlot, g.LastHandSlot, false);
        MoveFloatCard(kFlightPlay, false, x, y);
    } else {
        MoveFloatCard(kFlightPlay, false, x, y);
    }
    if (!slide.SuperSlideActive) {
        TableMat().Refresh();
        DiscardArea().Refresh();
    }
    HideFloatCard();
    AdjustPlayerDisplay(ShowPlayerRepaintsArea(1) ? 4 : 1, false);
    ShowPlayer(true, 1);
    HideFloatCard();
    PlaySoundEffect(p.SoundCardPlace, false, false);
    DrawButtonDown(kStockCounter);
}

// Both have taken when the player took second: the opponent leads. Else the opponent takes now.
void HandOnTurn() {
    GameState& g = Game();
    OpponentMoves& opponent = *GameFlow().opponent;
    // After the deal the stock pointer is odd, and the trick's winner takes first: an odd pointer
    // after this take means the player took second.
    if (g.TrickLeader == kNoSide) g.TrickLeader = g.StockPointer % 2 != 0 ? kOpponentSide : kPlayerSide;
    if (g.TrickLeader == kPlayerSide) {
        ++g.TurnCounter;
        DrawButtonDown(kTrickCounter);
        if (LinkState().OnlineGame) {
            opponent.OpponentsTurn();
        } else {
            g.PenultimateExposed = g.StockPointer == g.DeckSize;
            opponent.OpponentTakeCard();
            g.PenultimateExposed = false;
        }
        return;
    }
    SetPlayStatus(kStatusOpponentMoves);
    g.OpponentAction = 3;
    if (AutoState().TutorialMode) GameNeighbours().autoModes->DescribeScenarioTrack(kNarrateTrack);
    if (opponent.OpponentsTurn()) SetPlayStatus(kStatusPlayerPlays);
}

}  // namespace

void DeckToPlayer() {
    try {
        GameState& g = Game();
        AnimationState& animation = AnimState();
        TableLayoutLink& table = TheTableLayoutLink();
        const PrefsState& p = Prefs();
        PictureBox& area = PlayerArea();
        PictureBox& deck = DeckBox();

        animation.FirstPointedSlot = 0;
        const bool dragged = AnimState().SuperSlideActive;
        const bool slideWanted = !p.NoSuperSlide && !dragged;
        g.TakenCardHilite = !(g.PlayStatus == 1 || p.NoTakeHilite || AutoState().AutoSessionOn);
        GameNeighbours().menus->EnableSwapMenu(false);

        ++g.PlayerCardCount;
        g.PlayerHandCount = g.PlayerCardCount - g.PlayerMeldedCount;
        const int card = g.Deck[g.StockPointer];
        const int slot = TakenCardPlace(dragged);
        InsertPlayerCard(slot, card);
        if (g.TakenCardHilite) g.TakenCardSlot = slot;

        deck.SetEnabled(false);
        area.SetEnabled(false);
        ++g.StockPointer;
        WaitForSilence();
        ClearDeckBox();
        const bool exhausted = g.StockPointer > g.DeckSize && g.PlayPhase == 1;
        if (!exhausted) {
            ShowTrump(g.Deck[g.DeckSize], true);
            if (g.StockPointer != g.DeckSize) ShowDeckBack(kSrcCopy);
        }

        SortPlayer(1);
        g.PlayerMayMeld = 0;
        g.PlayerMeldedThisTurn = false;
        table.SetCanUndo(false);
        g.PlayerMeldGroupCount = 0;
        DrawButtonDown(kMeldCounter);

        g.LastHandSlot = PlayerSeq(card);
        int x = area.Left() + PlayerSlotX(g.LastHandSlot);
        int y = area.Top();
        if (HandGeometry().HandStaggered && !p.NoSuperSlide) y += HandGeometry().PlayerSuitStagger[SuitOf(card) - 1];
        AutoMouseToPlayer();
        WaitForSilence();
        ShowArrival(dragged, slideWanted, x, y);

        if (exhausted) SetPhase2();
        if (g.StockPointer == g.DeckSize) UpcardToStock();
        SetPlayStatus(kStatusPlayerPlays);
        area.SetEnabled(true);
        deck.SetEnabled(true);
        if (LinkState().OnlineGame) QueuePlayerAction(kTakeCard);
        HandOnTurn();
    } catch (...) {
        ReportCurrentError(Where("Cardctrl:DeckToPlayer"));
    }
}

}  // namespace rvz
