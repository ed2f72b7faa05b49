#include "audio/sound_effects.h"
#include "audio/chat_lines.h"
#include "audio/speech_output.h"
#include "display/cards/player_moves.h"
#include "display/cards/table_cards.h"

#include "core/error.h"
#include "core/neighbours.h"
#include "core/rule_messages.h"
#include "display/animation/auto_pointer.h"
#include "display/animation/flights_play.h"
#include "display/animation/animation_state.h"
#include "display/animation/float_card.h"
#include "display/animation/hand_slide.h"
#include "display/cards/card_areas.h"
#include "display/cards/hand_drawing.h"
#include "display/cards/hand_layout.h"
#include "display/cards/player_knock.h"
#include "display/neighbours.h"
#include "display/table/boxes.h"
#include "display/table/status_bar_draw.h"
#include "display/table/table_link.h"
#include "model/auto_state.h"
#include "model/cards.h"
#include "model/hand_geometry.h"
#include "model/hands.h"
#include "model/meld_codes.h"
#include "model/sorting.h"
#include "model/state.h"
#include "prefs/state.h"

namespace rvz {

namespace {

// Rule messages of a meld tried while the player may not meld.
constexpr int kNoMeldInPlayOut = 72;
constexpr int kNoMeldYet = 7;
// The lead slot when nothing is highlighted: past the hand, so no new meld may start from it.
constexpr int kNoLeadSlot = 99;

// The move's undo step, pushed at the opening. A refused meld takes it back without a restore
// (nothing moved) and gives undo back the state it had; a push the full stack refused is not
// taken back, so no earlier step is lost.
class UndoStep {
public:
    UndoStep() : canUndo_(TableLayout().CanUndo) {
        TheTableLayoutLink().SetCanUndo(true);
        const int depth = AutoState().UndoDepth;
        DisplayNeighbours().saved->PushPlayerSnapshot();
        pushed_ = AutoState().UndoDepth > depth;
    }
    void TakeBack() const {
        if (pushed_) --AutoState().UndoDepth;
        TheTableLayoutLink().SetCanUndo(canUndo_);
    }

private:
    bool canUndo_;
    bool pushed_ = false;
};

// The height at which the moving card flies: its suit's stagger while the hand is staggered and
// slides (no card counts as clubs).
int FlightStagger(int card) {
    const CardDisplayGeometry& geo = HandGeometry();
    if (!geo.HandStaggered || Prefs().NoSuperSlide) return 0;
    return geo.PlayerSuitStagger[card == 0 ? 0 : SuitOf(card) - 1];
}

// The card moves behind slot t of the hand: into an empty slot there when that is no part of the
// gap before the meld groups, else the cards between shift by one (the first group's start with
// them when they pass it).
void MoveWithinHand(int s, int t) {
    GameState& g = Game();
    const int m = g.PlayerMeldStart[1];
    const int slices = HandGeometry().PlayerSlices;
    if (t < g.PlayerCardCount && g.PlayerCards[t + 1] == kEmptySlot &&
        (t + 1 < m || m == kNoGroup || t + 1 > m + slices - 1)) {
        g.PlayerCards[t + 1] = g.PlayerCards[s];
        g.PlayerHilites[t + 1] = g.PlayerHilites[s];
        g.PlayerCards[s] = kEmptySlot;
        g.PlayerHilites[s] = false;
        return;
    }
    const int card = g.PlayerCards[s];
    const bool hilite = g.PlayerHilites[s];
    if (s < t) {
        for (int i = s + 1; i <= t; ++i) {
            g.PlayerCards[i - 1] = g.PlayerCards[i];
            g.PlayerHilites[i - 1] = g.PlayerHilites[i];
            if (i == g.PlayerMeldStart[1]) --g.PlayerMeldStart[1];
        }
        g.PlayerCards[t] = card;
        g.PlayerHilites[t] = hilite;
    } else if (s > t) {
        for (int i = s - 1; i >= t + 1; --i) {
            g.PlayerCards[i + 1] = g.PlayerCards[i];
            g.PlayerHilites[i + 1] = g.PlayerHilites[i];
            if (i == g.PlayerMeldStart[1]) ++g.PlayerMeldStart[1];
        }
        g.PlayerCards[t + 1] = card;
        g.PlayerHilites[t + 1] = hilite;
    }
    g.LastHandSlot = t;
}

// The card that leads the meld: the dragged one while it slides in with others, else the one in
// the lowest highlighted slot; kNoLeadSlot when nothing is highlighted.
int LeadSlot() {
    const GameState& g = Game();
    if (g.DraggedCardSlot > 0 && g.HiliteCount > 1 && AnimState().SuperSlideActive) return g.DraggedCardSlot;
    for (int slot = 1; slot <= 70; ++slot) {
        if (g.PlayerHilites[slot]) return slot;
    }
    return kNoLeadSlot;
}

// The laid cards fly from where the float card hangs onto their group, the hand sliding aside
// while the slide is on. `lead` is the lead card, `stagger` the height fixed at the opening.
void LandMeld(const MeldDrop& drop, int lead, int stagger) {
    const GameState& g = Game();
    const CardDisplayGeometry& geo = HandGeometry();
    const PrefsState& p = Prefs();
    AnimationState& slide = AnimState();
    const PictureBox& area = PlayerArea();
    const PictureBox& floatCard = FloatCard();
    const int n = g.PlayerCardCount;
    const int slices = geo.PlayerSlices;
    const int k = geo.PlayerCardStep;
    const int cardWidth = TheTableLayoutLink().cardWidth;
    const int x0 = area.Left() + geo.PlayerHandLeft;
    const int y = area.Top();
    const int ym = geo.HandStaggered ? y + MinPlayerStagger() : y;
    int& s = slide.SuperSlideSlot;
    int& c = slide.SuperSlideCardIndex;
    const auto fly = [&](double x, double to) { MoveFloatCard(kFlightPlay, false, x, to); };

    int p0 = 0;
    if (!slide.SuperSlideActive) {
        ClearPlayer(false);
        ShowPlayer(true, 4);
    } else {
        c = PlayerMeldCard(lead);
        if (!slide.PlayerDragActive) s = c;
        p0 = (floatCard.Left() - area.Left() - geo.PlayerHandLeft) / k;
        if (s < p0 && s > c) fly(x0 + cardWidth + (n - 2) * k, y + stagger);
        SuperSlidePrepare(g.PlayerSelect + 1, floatCard.Left(), floatCard.Top() + stagger);
        SuperSlideApply(1, false);
    }

    if (slide.SuperSlideActive && p.TrueSlide && !drop.openedGroup && (c != n || s != n)) {
        const double q = static_cast<double>(floatCard.Left() - area.Left() - geo.PlayerHandLeft) / k;
        if (q - slices + 1 < s && q != c - 1 && c != s) {
            fly(x0 + (s - slices - 1) * k, ym);
            s = c;
        } else if (q > s && c == n && s < c) {
            fly(x0 + cardWidth + (n - 2) * k, ym);
            s = c;
        } else if (q > s && s < c && DeadBetween(s, c) < slices) {
            fly(x0 + cardWidth + (c - 2) * k, ym);
            s = c;
        }
    } else if (slide.SuperSlideActive && p.TrueSlide && c == n && p0 < s + slices) {
        if (s != c) fly(x0 + cardWidth + (n - 2) * k, y + stagger);
        s = c;
    } else if (slide.SuperSlideActive && p.TrueSlide) {
        s = c;
    } else if (slide.SuperSlideActive) {
        s = c;
        SuperSlidePrepare(c, floatCard.Left(), floatCard.Top() + stagger);
        SuperSlideApply(1, false);
    }

    const int target = drop.meldType == kExchangedDix ? g.MeldBuild[1] : lead;
    fly(area.Left() + GetPlayerX(target), ym);
}

// The meld branch, after the opening: the card at cardSlot joins the selection and the game lays
// the cards. No when they were refused.
bool LayMeld(int cardSlot, int stagger, MeldDrop& drop) {
    GameState& g = Game();
    if (cardSlot > 0 && !g.PlayerHilites[cardSlot]) {
        g.PlayerHilites[cardSlot] = true;
        ++g.HiliteCount;
    }
    const int leadSlot = LeadSlot();
    const int lead = leadSlot == kNoLeadSlot ? 0 : g.PlayerCards[leadSlot];
    drop = DisplayNeighbours().game->DropHighlightedCards(leadSlot);
    if (!drop.laid || drop.intoHand) return drop.laid;
    if (!Prefs().NoAnimation) LandMeld(drop, lead, stagger);
    g.PlayerMeldedThisTurn = true;
    if (g.PlayerMeldGroupCount == 0 && (g.PlayerMayMeld == 0 || DisplayNeighbours().rules->SeekPlayerMelds() == 0))
        AutoMouseToDeck();
    return true;
}

// The moving card slides into its new place in the hand.
void SlideIntoHand(int card, int stagger) {
    AnimationState& slide = AnimState();
    const PictureBox& floatCard = FloatCard();
    SortPlayer(4);
    AdjustPlayerDisplay(1, false);
    slide.SuperSlideCardIndex = PlayerMeldCard(card);
    SuperSlidePrepare(slide.SuperSlideSlot + 1, floatCard.Left(), floatCard.Top() + stagger);
    SuperSlideApply(1, false);
    MoveFloatCard(kFlightPlay, false, PlayerArea().Left() + GetPlayerX(card), PlayerArea().Top() + stagger);
}

// Once the player's total reaches the goal in the stock phase while the opponent's is below it,
// the player may knock (the meld's remark first).
void OfferKnockAtGoal() {
    const GameState& g = Game();
    if (g.PlayerMeldGroupCount != 0 || g.PlayPhase != 1) return;
    if (g.PlayerRoundScore + g.PlayerGameTotal < g.PointsGoal || g.OpponentRoundScore + g.OpponentGameTotal >= g.PointsGoal)
        return;
    PlaySoundEffect(Prefs().SoundCardPlace, false, false);
    SpeakWaitingMeldRemark();
    DoPlayerKnock();
}

// The closing steps of every move: the meld-group table kept up, the pointer to the stock after
// a meld, the hand sorted and drawn (the moving card sliding in), the selection counted again.
void CloseMove(bool meld, int card, int stagger) {
    GameState& g = Game();
    if (g.PlayerMeldStart[1] != kNoGroup) {
        DefragPlayerMelds();
        CheckPlayerLayout();
    }
    DrawButtonDown(kMeldCounter);
    if (meld && g.PlayerMayMeld != -1) AutoMouseToDeck();
    const bool slid = !meld && AnimState().SuperSlideActive;
    if (slid) SlideIntoHand(card, stagger);
    if (g.PlayerMeldGroupCount == 0) {
        // A hand drawn whole next needs no clear before.
        const bool repaints = !AnimState().SuperSlideActive && ShowPlayerRepaintsArea(1);
        if (!slid) {
            SortPlayer(4);
            AdjustPlayerDisplay(repaints ? 4 : 1, false);
        }
        if (!AnimState().SuperSlideActive) {
            if (!repaints) ClearPlayer(false);
            ShowPlayer(true, 1);
        }
        HideFloatCard();
    }
    CheckPlayerHiliteCount();
}

}  // namespace

bool ShiftPlayerCards(int cardSlot, int dropAfter) {
    bool result = true;
    try {
        GameState& g = Game();
        Game().RemarkMeldText.clear();
        const bool meld = dropAfter == kLayMeld;
        if (meld && g.PlayerMayMeld == 0) {
            ErrorMessage(g.PlayPhase == 2 ? int{kNoMeldInPlayOut} : int{kNoMeldYet});
            ReturnFloatCardToPlayer(true);
            result = false;
            ClearPlayerHilites();
            // The hand shows the selection gone.
            ShowPlayer(true, 1);
            return result;
        }
        const UndoStep step;
        const int card = cardSlot > 0 ? g.PlayerCards[cardSlot] : 0;
        const int stagger = FlightStagger(card);
        MeldDrop drop;
        if (meld) {
            if (!LayMeld(cardSlot, stagger, drop)) {
                step.TakeBack();
                return result = false;
            }
            if (drop.openedGroup) TableCards().HandShiftPending = true;
        } else {
            MoveWithinHand(cardSlot, dropAfter);
        }
        // An exchanged dix that stays in the hand was sorted in already.
        if (!drop.intoHand) CloseMove(meld, card, stagger);
        OfferKnockAtGoal();
        g.MeldBuild[1] = 0;
    } catch (...) {
        ReportCurrentError(Where("Carddisp:ShiftPlayerCards", cardSlot, dropAfter));
    }
    return result;
}

void DefragPlayerMelds() {
    try {
        GameState& g = Game();
        DropEmptyMeldGroups(g.PlayerCards, g.PlayerCardCount, g.PlayerMeldStart, g.PlayerMeldType);
        // The incomplete meld never names an entry that is gone.
        while (g.PlayerMeldGroupCount > 0 && g.PlayerMeldStart[g.PlayerMeldGroupCount] == kNoGroup) --g.PlayerMeldGroupCount;
    } catch (...) {
        ReportCurrentError(Where("Carddisp:DefragPlayerMelds"));
    }
}

void CheckPlayerLayout() {
    try {
        GameState& g = Game();
        const int first = g.PlayerMeldStart[1];
        if (first != kNoGroup) {
            // The hand part is the slots before the first group's first card (the gap with them).
            bool inHand = false;
            bool onTable = false;
            for (int slot = 1; slot <= g.PlayerCardCount; ++slot) {
                if (g.PlayerCards[slot] != kEmptySlot) (slot < first ? inHand : onTable) = true;
            }
            if (!inHand || !onTable) {
                g.PlayerMeldStart[1] = kNoGroup;
                SortPlayer(4);
            }
        }
        AdjustPlayerDisplay(4, false);
    } catch (...) {
        ReportCurrentError(Where("Carddisp:CheckPlayerLayout"));
    }
}

int PlayerMeldCard(int card) {
    try {
        // The same look-up as the hand's own: the first slot of that card number.
        return PlayerSeq(card);
    } catch (...) {
        ReportCurrentError(Where("Carddisp:PlayerMeldCard", card));
    }
    return 0;
}

int SlicesClearAfterCard(int slot) {
    try {
        const GameState& g = Game();
        const int slices = HandGeometry().PlayerSlices;
        const int n = g.PlayerCardCount;
        if (slot == n) return slices;
        if (slot == n - 1) return g.PlayerCards[n] == kEmptySlot ? slices : 0;
        int clear = 0;
        for (int i = slot + 1; i <= n && g.PlayerCards[i] == kEmptySlot && clear < slices; ++i) ++clear;
        return clear;
    } catch (...) {
        ReportCurrentError(Where("Carddisp:SlicesClearAfterCard", slot));
    }
    return 0;
}

int DeadBetween(int low, int high) {
    try {
        if (high <= low + 1) return 0;
        const GameState& g = Game();
        int dead = 0;
        for (int i = high - 1; i > low && g.PlayerCards[i] == kEmptySlot; --i) ++dead;
        return dead;
    } catch (...) {
        ReportCurrentError(Where("Carddisp:DeadBetween", low, high));
    }
    return 0;
}

void LiftMeldOffHand(int meldType) {
    try {
        GameState& g = Game();
        const PictureBox& floatCard = FloatCard();
        if (meldType == kExchangedDix || Prefs().NoAnimation || floatCard.Visible()) return;
        const CardDisplayGeometry& geo = HandGeometry();
        const int first = g.MeldBuild[1];
        FloatCardToPlayer(g.MeldBuildCount == 1 ? first : kEmptySlot, GetPlayerX(first), false);
        if (AnimState().SuperSlideActive && !AnimState().CardDragging) {
            const int s = PlayerMeldCard(first);
            if (!g.PlayerHilites[s]) {
                g.PlayerSelect = s;
                g.HiliteCount = 1;
            }
            // The float card stands clear of the cards after it before the row closes up.
            const int clear = SlicesClearAfterCard(s);
            MoveFloatCard(kFlightPlay, false, floatCard.Left() - (geo.PlayerSlices - clear - 1) * geo.PlayerCardStep,
                                    floatCard.Top());
            AnimState().SuperSlideSlot = g.PlayerCardCount + 1;
        }
        g.DraggedCardSlot = 0;
        ClearPlayer(false);
        ShowPlayer(true, 4);
    } catch (...) {
        ReportCurrentError(Where("Carddisp:LiftMeldOffHand", meldType));
    }
}

void SpeakWaitingMeldRemark() {
    if (Game().RemarkMeldText.isEmpty()) return;
    SpeakOut(0, GetRandomText(kRemarkMeld));
    Game().RemarkMeldText.clear();
}

}  // namespace rvz
