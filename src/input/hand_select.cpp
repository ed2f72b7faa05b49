#include "input/hand_select.h"

#include "audio/sound_effects.h"
#include "core/error.h"
#include "core/rule_messages.h"
#include "core/waiting.h"
#include "display/animation/animation_state.h"
#include "display/animation/animation_watch.h"
#include "display/animation/flights_play.h"
#include "display/animation/float_card.h"
#include "display/animation/gesture.h"
#include "display/animation/hand_slide.h"
#include "display/cards/card_areas.h"
#include "display/cards/hand_drawing.h"
#include "display/cards/hand_layout.h"
#include "display/cards/player_moves.h"
#include "display/cards/table_cards.h"
#include "display/table/boxes.h"
#include "display/table/table_link.h"
#include "game/play_card.h"
#include "game/selection.h"
#include "model/auto_state.h"
#include "model/cards.h"
#include "model/deck.h"
#include "model/hand_geometry.h"
#include "model/hands.h"
#include "model/sorting.h"
#include "model/state.h"
#include "platform/basic.h"
#include "prefs/state.h"

#include <algorithm>

namespace rvz {

namespace {

// The rule messages given here.
constexpr int kWaitForMeldEnd = 4;  // "Complete meld or undo."
constexpr int kPlayACard = 2;
constexpr int kMustWinTrick = 7;
constexpr int kTakeFirst = 8;
constexpr int kNotTakenYet = 10;
constexpr int kNoAdjustMeld = 16;
constexpr int kDoubleClickToDiscard = 18;
constexpr int kOneMeldOnly = 71;
constexpr int kStockExhausted = 72;
constexpr int kNoMeldTogether = 141;

void CardPlaceSound() { PlaySoundEffect(Prefs().SoundCardPlace, false, false); }

// The card goes home to its slot in the float card; the hand is shown again.
void SendCardBack() {
    ReturnFloatCardToPlayer(false);
    Game().DraggedCardSlot = 0;
    ShowPlayer(true, 1);
    HideFloatCard();
}

// The hand laid out again after a move that changed it.
void ReLay(int adjustMode) {
    ClearPlayer(false);
    SortPlayer(4);
    AdjustPlayerDisplay(adjustMode, false);
}

// The float card's top-left corner in PlayerArea's pixels.
int FloatPointX() { return FloatCard().Left() - PlayerArea().Left(); }
int FloatPointY() { return FloatCard().Top() - PlayerArea().Top(); }

// Melding is open to the card in that slot now: any meld, or only the trump dix.
bool MayMeldWith(int slot) {
    const GameState& g = Game();
    return g.PlayerMayMeld == -1 || (g.PlayerMayMeld == 1 && slot != 0 && IsTrumpDix(g.PlayerCards[slot]));
}

// Stage 1 of a release: the target card in PlayerSelect. No when the release ends here.
bool FindTarget(int button, int x, int y) {
    GameState& g = Game();
    AnimationState& a = AnimState();
    const CardDisplayGeometry& hand = HandGeometry();
    const PictureBox& fc = FloatCard();
    const int rowEnd = hand.PlayerHandLeft + hand.PlayerHandWidth;
    // The dragged card flies back to its slot.
    auto dropIt = [&g] {
        ReturnFloatCardToPlayer(false);
        g.DraggedCardSlot = 0;
        return false;
    };

    if (x >= rowEnd && button != kHandPlay) {
        if (Prefs().NoDragDrop) {
            GetPlayerSelect(4, button, FloatPointX(), FloatPointY());
            if (g.PlayerSelect == 0) {
                g.DraggedCardSlot = 0;
                return false;
            }
        }
        return true;
    }

    if (button == kHandPlay) {
        g.PlayerSelect = CardMousedSeq();
    } else {
        if (g.PlayerSelect == 0 && !a.PlayerDragActive && !InDeadZone(x)) return dropIt();
        if (!fc.Visible()) {
            GetPlayerSelect(4, button, x, y);
            if (Prefs().NoDragDrop) {
                // A release over any card acts on the card pressed.
                if (g.PlayerSelect == 0) {
                    g.DraggedCardSlot = 0;
                    return false;
                }
                g.PlayerSelect = g.DraggedCardSlot;
            }
            if (g.PlayerSelect == 0 && a.PlayerDragActive) return dropIt();
        } else {
            if (!a.SuperSlideActive) {
                // The card under the float card's corner, not under the pointer.
                GetPlayerSelect(4, button, FloatPointX(), FloatPointY());
            } else if (const int first = g.PlayerMeldStart[1]; first != kNoGroup) {
                // A card slid within half a card of a group's first slot snaps to it.
                const int step = std::max(1, hand.PlayerCardStep);
                const int s = CInt(FloatPointX() - hand.PlayerHandLeft) / step + 1;
                const int half = hand.PlayerSlices / 2;
                if (g.PlayerMeldGroupCount == 0) {
                    if (first - half <= s && s <= first + half) g.PlayerSelect = first;
                } else if (const int open = g.PlayerMeldStart[g.PlayerMeldGroupCount]; s >= open - half) {
                    g.PlayerSelect = open;
                }
            }
            if (g.PlayerSelect == 0 && a.PlayerDragActive && !InDeadZone(x)) return dropIt();
        }
    }

    if (g.PlayerSelect != 0) return true;
    // Over no card.
    if (button >= kHandRight) {
        g.DraggedCardSlot = 0;
        return false;
    }
    // The card goes to the gap between the held cards and the meld groups.
    ShiftPlayerCards(CardMousedSeq(), 0);
    ClearPlayer(false);
    ShowPlayer(true, 1);
    g.MeldBuildCount = 0;
    return false;
}

// The left button after a drag: the card moved in the hand, laid, or added to the open meld.
// No when the release ends here.
bool DropDraggedCard(int x) {
    GameState& g = Game();
    const CardDisplayGeometry& hand = HandGeometry();
    const int pressed = CardMousedSeq();
    if (x > hand.PlayerHandLeft + hand.PlayerHandWidth) {
        // Dropped right of the row: laid on the table, as a new meld or into the open group.
        if (ShiftPlayerCards(pressed, kLayMeld)) {
            ReLay(1);
            g.DraggedCardSlot = 0;
            ShowPlayer(true, 1);
            ClearPlayerHilites();
            HideFloatCard();
            CardPlaceSound();
            TableCards().HandShiftPending = false;
            SpeakWaitingMeldRemark();
        }
        return true;
    }
    const int target = g.PlayerSelect;
    if (pressed == target) return true;
    const int first = g.PlayerMeldStart[1];
    const int open = g.PlayerMeldGroupCount;
    if (first == kNoGroup || (target != 0 && target < first && pressed < first)) {
        // The player's own order among the held cards.
        if (ShiftPlayerCards(pressed, target)) {
            ReLay(1);
            g.DraggedCardSlot = 0;
            ShowPlayer(true, 1);
            HideFloatCard();
            SpeakWaitingMeldRemark();
        }
    } else if (target == 0) {
        if (ShiftPlayerCards(pressed, kLayMeld)) {
            ReLay(1);
            ShowPlayer(true, 1);
            HideFloatCard();
            CardPlaceSound();
            SpeakWaitingMeldRemark();
        }
    } else if (open > 0 && target >= g.PlayerMeldStart[open]) {
        // Into the meld being built; the card lands on the meld's first card.
        if (ShiftPlayerCards(pressed, kLayMeld)) {
            SortPlayer(4);
            AdjustPlayerDisplay(4, false);
            if (!Prefs().NoAnimation) {
                const PictureBox& area = PlayerArea();
                const int y = area.Top() + (hand.HandStaggered ? MinPlayerStagger() : 0);
                MoveFloatCard(kFlightPlay, false, area.Left() + GetPlayerX(g.MeldBuild[1]), y);
            }
            ClearPlayer(false);
            g.DraggedCardSlot = 0;
            ShowPlayer(true, 1);
            HideFloatCard();
            CardPlaceSound();
            SpeakWaitingMeldRemark();
        }
    } else {
        ErrorMessage(int{kNoAdjustMeld});
        SendCardBack();
        return false;
    }
    return true;
}

// A left click (no drag). No when the release ends here.
bool LeftClick(int button) {
    GameState& g = Game();
    const TableCardsState& cards = TableCards();
    const int target = g.PlayerSelect;
    if (g.PlayStatus == kStatusPlayerTakes &&
        (g.PlayerMayMeld == 0 || (g.PlayerMayMeld == 1 && target != 0 && ValueOf(g.PlayerCards[target]) != DixValue()))) {
        if (g.PlayerMeldedThisTurn)
            ErrorMessage(g.HiliteCount == 0 ? int{kOneMeldOnly} : int{kNoMeldTogether});
        else
            ErrorMessage(int{kTakeFirst});
        SendCardBack();
        return true;
    }
    if (g.PlayStatus == kStatusPlayerPlays && !cards.DoctorHandActive) {
        // A left click never plays a card.
        if (AnimState().SuperSlideActive) {
            GetPlayerSelect(4, button, FloatPointX(), FloatPointY());
            if (g.PlayerSelect == g.DraggedCardSlot) {
                ExtricatePlayerSlideCard();
                return false;
            }
        }
        ErrorMessage(int{kPlayACard});
        return false;
    }
    if (g.PlayerCardCount <= 1 && g.HiliteCount != 1) return true;
    const int open = g.PlayerMeldGroupCount;
    if (target == 0) {
        // Right of the row: the highlighted cards laid.
        if (g.HiliteCount == 0) return true;
        if (open == 0) {
            if (ShiftPlayerCards(-1, kLayMeld)) {
                ReLay(4);
                ShowPlayer(true, 1);
                ClearPlayerHilites();
                HideFloatCard();
            }
        } else {
            ErrorMessage(int{kWaitForMeldEnd});
            SendCardBack();
        }
    } else if (g.PlayPhase != 1) {
        ErrorMessage(int{kStockExhausted});
        SendCardBack();
    } else if (MayMeldWith(target)) {
        // One card per click; the selection grows until it is laid.
        const bool floating = FloatCard().Visible();
        if (open != 0 && target >= g.PlayerMeldStart[open] && g.HiliteCount > 0) {
            if (ShiftPlayerCards(-1, kLayMeld)) {
                ReLay(1);
                ShowPlayer(true, 1);
                GoDoEvents();
                HideFloatCard();
                CardPlaceSound();
            }
        } else if (open != 0) {
            if (!(g.PlayerHilites[target] && floating)) PlayerHilite(target);
        } else if (!floating) {
            PlayerHilite(target);
        }
    } else {
        const bool doctor = cards.DoctorHandActive;
        if (g.PlayedCount % 2 == 1) {
            if (doctor)
                PlayerHilite(target);
            else
                ErrorMessage(int{kPlayACard});
        } else if (CardMousedSeq() != target || !doctor) {
            ErrorMessage(int{kMustWinTrick});
        } else {
            PlayerHilite(target);
        }
        SendCardBack();
    }
    return true;
}

// The right button and the play code. No when the release ends here.
bool RightClickOrPlay(int button) {
    GameState& g = Game();
    const PrefsState& p = Prefs();
    AnimationState& a = AnimState();
    const int target = g.PlayerSelect;
    if (g.PlayStatus == kStatusPlayerTakes) {
        // A right-button drag that ended on another card selects the range and melds it.
        if (MayMeldWith(target) && target != g.DraggedCardSlot && a.LastMouseButton == kHandRight && target != 0 &&
            g.DraggedCardSlot != 0 && !p.NoMultiSelect) {
            AutoHilite();
            if (!p.NoAutoMeld) {
                AutoMeld();
                MouseInhibit(false);
            }
            g.RightDragPending = 0;
            a.MouseHiliteCard = 0;
        } else {
            ErrorMessage(g.PlayerMeldGroupCount != 0 ? int{kWaitForMeldEnd} : int{kNotTakenYet});
        }
        return true;
    }
    int& protect = HandMouse().PlayProtectSlot;
    if (button == kHandPlay || !p.ConfirmPlay || AutoState().AutoActive) {
        if (target != 0 && g.HiliteDragStart == 0) {
            protect = 0;
            PlayerDiscard();
        }
    } else if (target == 0) {
        protect = 0;
    } else if (protect == target) {
        // Play protection: single right clicks never play a card.
        ErrorMessage(int{kDoubleClickToDiscard});
        SendCardBack();
        protect = 0;
    } else {
        protect = target;
    }
    return true;
}

}  // namespace

HandMouseState& HandMouse() {
    static HandMouseState state;
    return state;
}

void ResetHandMouse() { HandMouse() = HandMouseState{}; }

void GetPlayerSelect(int mode, int button, double x, double y) {
    AnimationStep("GetPlayerSelect", mode, button, x, y);
    try {
        GameState& g = Game();
        AnimationState& a = AnimState();
        const CardDisplayGeometry& hand = HandGeometry();
        a.LastMouseX = CInt(x);
        a.LastMouseY = CInt(y);
        a.LastMouseButton = button;
        const int px = a.LastMouseX, py = a.LastMouseY;
        if (px < hand.PlayerHandLeft || px > hand.PlayerHandLeft + hand.PlayerHandWidth) {
            g.PlayerSelect = 0;
            return;
        }
        // A card step of 0 counts as 1.
        const int step = std::max(1, hand.PlayerCardStep);
        int s = static_cast<int>(Int(static_cast<double>(px - hand.PlayerHandLeft) / step)) + 1;
        int i = 1;
        if (s > g.PlayerCardCount) {
            // The last card is PlayerSlices steps wide.
            i = s - g.PlayerCardCount + 1;
            s = g.PlayerCardCount;
        }
        // Left over empty slots, to the card whose body still covers the point.
        while (s >= 1 && g.PlayerCards[s] == kEmptySlot) {
            if (i >= hand.PlayerSlices) {
                g.PlayerSelect = 0;
                return;
            }
            --s;
            ++i;
        }
        g.PlayerSelect = std::max(s, 0);
        if (mode != 1 || !hand.HandStaggered || s < 1) return;
        auto top = [&](int slot) { return hand.PlayerSuitStagger[SuitOf(g.PlayerCards[slot]) - 1]; };
        if (py >= top(s)) return;
        // Above that card's top edge: a card further left drawn higher may be under the point.
        int found = 0;
        for (int j = s - 1; j >= 1; --j) {
            if (g.PlayerCards[j] == kEmptySlot || py <= top(j)) continue;
            if (px < hand.PlayerHandLeft + (j - 1) * hand.PlayerCardStep + TheTableLayoutLink().cardWidth) found = j;
            break;
        }
        g.PlayerSelect = found;
    } catch (...) {
        ReportCurrentError(Where("Mouseact:GetPlayerSelect", mode, button, x, y));
    }
}

void MouseOnPlayer(int button, int x, int y) {
    AnimationStep("MouseOnPlayer", button, x, y);
    try {
        ErrorMessage(0);
        if (!FindTarget(button, x, y)) return;
        bool end = true;
        if (button == kHandLeft && AnimState().PlayerDragActive)
            end = DropDraggedCard(x);
        else if (button == kHandLeft)
            end = LeftClick(button);
        else
            end = RightClickOrPlay(button);
        if (!end) return;
        GameState& g = Game();
        g.DraggedCardSlot = 0;
        g.MeldBuildCount = 0;
    } catch (...) {
        ReportCurrentError(Where("Mouseact:MouseOnPlayer", button, x, y));
    }
}

}  // namespace rvz
