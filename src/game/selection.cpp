#include "game/selection.h"

#include "audio/sound_effects.h"
#include "game/neighbours.h"

#include "core/error.h"
#include "core/rule_messages.h"
#include "core/state.h"
#include "core/waiting.h"
#include "display/animation/animation_state.h"
#include "display/animation/float_card.h"
#include "display/animation/gesture.h"
#include "display/cards/card_areas.h"
#include "display/cards/hand_drawing.h"
#include "display/cards/hand_layout.h"
#include "display/cards/player_moves.h"
#include "display/table/status_bar_buttons.h"
#include "display/table/status_bar_draw.h"
#include "display/cards/table_cards.h"
#include "display/table/table_link.h"
#include "game/game_flow.h"
#include "game/play_status.h"
#include "model/action_record.h"
#include "model/auto_state.h"
#include "model/hand_geometry.h"
#include "model/hands.h"
#include "model/sorting.h"
#include "model/state.h"
#include "prefs/state.h"

#include <algorithm>

namespace rvz {

namespace {

// Rule-violation messages of the selection limits.
constexpr int kMoreThanFive = 12;
constexpr int kMoreThanEight = 121;
constexpr int kMoreThanTen = 122;
// The status bar's undo button, which deselects while cards are selected.
constexpr int kUndoButton = 3;

// Cards of the incomplete meld on the table that are not highlighted: the check counts them with
// the selection.
int PendingCardsBesideSelection() {
    const GameState& g = Game();
    const int pending = g.PlayerMeldGroupCount;
    if (pending <= 0 || g.PlayerMeldStart[pending] == kNoGroup) return 0;
    int count = 0;
    for (int slot = g.PlayerMeldStart[pending]; slot <= g.PlayerCardCount; ++slot) {
        if (g.PlayerCards[slot] != kEmptySlot && !g.PlayerHilites[slot]) ++count;
    }
    return count;
}

// The message that refuses one more selected card; 0 when it may be selected.
int SelectionLimit() {
    const PrefsState& p = Prefs();
    const int selected = Game().HiliteCount;
    if (selected >= 5 && !p.Roundhouse) return kMoreThanFive;
    if (selected >= 8 && !p.DoubleSequence && !p.DoubleSet) return kMoreThanEight;
    if (selected >= 10 && !p.DoubleSequence) return kMoreThanTen;
    // No meld holds more than ten cards, whatever the options allow.
    if (selected + PendingCardsBesideSelection() >= kMaxMeldCards) return kMoreThanTen;
    return 0;
}

bool Highlighted(int slot) { return Game().PlayerHilites[slot]; }
bool Holds(int slot) { return Game().PlayerCards[slot] != kEmptySlot; }

// Highlights (on) or clears (off) every card from one slot to another, either way round, that is
// not so already.
void SetRun(int from, int to, bool on) {
    const int step = from <= to ? 1 : -1;
    for (int slot = from; slot != to + step; slot += step) {
        if (Holds(slot) && Highlighted(slot) != on) PlayerHilite(slot);
    }
}

}  // namespace

void PlayerHilite(int slot) {
    try {
        GameState& g = Game();
        if (g.PlayerHilites[slot]) {
            g.PlayerHilites[slot] = false;
            --g.HiliteCount;
            if (TableCards().DoctorHandActive) g.PlayerSelect = 0;
        } else {
            if (int refusal = SelectionLimit(); refusal != 0) {
                ErrorMessage(refusal);
                return;
            }
            if (TableCards().DoctorHandActive) {
                // One card at a time is chosen from the pack spread on the table.
                ClearPlayerHilites();
                ShowPlayer(true, 1);
            }
            g.PlayerHilites[slot] = true;
            ++g.HiliteCount;
        }
        if (AnimState().MouseHiliteCard != 0) return;  // a drag redraws the hand once at its end
        g.LastHandSlot = slot;
        g.DraggedCardSlot = 0;
        if (!AutoState().AutoActive) {
            UpdatePlayer(slot, false);
            PlayerRefresh();
        }
        SetPlayStatus(g.PlayStatus);
        if (!AutoState().TutorialMode && !AutoState().AutoActive) DrawButtonUp(kUndoButton);
        RefreshStatusBar();
    } catch (...) {
        ReportCurrentError(Where("Cardctrl:PlayerHilite", slot));
    }
}

void AutoHilite() {
    try {
        int& selecting = AnimState().MouseHiliteCard;
        if (selecting != 0) return;
        selecting = -1;
        GameState& g = Game();
        const int start = g.DraggedCardSlot;
        int pointer = g.PlayerSelect;
        // The far end starts at the card the drag began on.
        int& farEnd = g.HiliteDragStart;
        if (farEnd == 0) farEnd = start;
        if (pointer == 0 && g.RightDragPending != 0) pointer = g.RightDragPending == 1 ? g.PlayerCardCount : 1;

        if (pointer != 0 && start != 0) {
            if (start < pointer) {
                g.RightDragPending = 1;
                if (pointer == start + 1) {
                    SetRun(start, pointer, true);
                    if (pointer < g.PlayerCardCount) SetRun(pointer + 1, g.PlayerCardCount, false);
                } else {
                    SetRun(pointer, start, true);
                }
                if (pointer < farEnd) SetRun(farEnd, pointer + 1, false);
            } else if (pointer < start) {
                g.RightDragPending = -1;
                if (start == pointer + 1) {
                    SetRun(start, pointer, true);
                } else {
                    SetRun(pointer, start, true);
                }
                if (farEnd < pointer) SetRun(farEnd, pointer - 1, false);
            } else {
                // Back on the card the drag began on: the run is cleared, that card too.
                g.RightDragPending = 0;
                if (Highlighted(farEnd)) {
                    const int step = farEnd < pointer ? 1 : -1;
                    for (int slot = farEnd; slot != pointer; slot += step) {
                        if (Holds(slot) && Highlighted(slot)) PlayerHilite(slot);
                    }
                    if (Holds(pointer) && Highlighted(pointer)) PlayerHilite(pointer);
                }
            }
            farEnd = pointer;
        }

        ShowPlayer(true, 1);
        selecting = 0;
        CheckPlayerHiliteCount();
        DrawButtonUp(kUndoButton);
        RefreshStatusBar();
    } catch (...) {
        AnimState().MouseHiliteCard = 0;
        ReportCurrentError(Where("Cardctrl:AutoHilite"));
    }
}

void AutoMeld() {
    try {
        GameState& g = Game();
        AnimationState& animation = AnimState();
        const int slot = g.PlayerSelect;
        if (slot == 0) {
            animation.MouseDownRejected = true;
            return;
        }
        const int pending = g.PlayerMeldGroupCount;
        if (pending != 0 && slot >= g.PlayerMeldStart[pending] && slot <= g.PlayerCardCount) {
            // A card of the incomplete meld itself.
            animation.MouseDownRejected = true;
            return;
        }
        Core().MustWait = true;
        animation.MouseDownRejected = true;
        if (!g.PlayerHilites[slot]) PlayerHilite(slot);
        CheckPlayerHiliteCount();
        GameFlow().autoMeldActive = true;
        animation.SwallowMouseUp = true;
        if (pending != 0) {
            AutoAddToPartialMeld();
        } else {
            // As if the selection were dropped just right of the hand's last card.
            const CardDisplayGeometry& hand = HandGeometry();
            const int x = std::max(hand.PlayerHandLeft + hand.PlayerHandWidth, PlayerSlotX(g.PlayerCardCount) + TheTableLayoutLink().cardWidth) + 1;
            GameInputNeighbour& mouse = *GameNeighbours().input;
            mouse.PlayerMouseDown(1, 0, x, 1);
            mouse.PlayerMouseUp(1, 0, x, 1);
        }
        GoDoEvents();
        GameFlow().autoMeldActive = false;
        ClearMustWait();
    } catch (...) {
        ReportCurrentError(Where("Cardctrl:AutoMeld"));
        // The busy state never outlives the double click.
        GameFlow().autoMeldActive = false;
        ClearMustWait();
    }
}

void AutoAddToPartialMeld() {
    try {
        if (!ShiftPlayerCards(CardMousedSeq(), kLayMeld)) return;
        SortPlayer(4);
        AdjustPlayerDisplay(4, false);
        Game().DraggedCardSlot = 0;
        ShowPlayer(true, 1);
        HideFloatCard();
        PlaySoundEffect(Prefs().SoundCardPlace, false, false);
        SpeakWaitingMeldRemark();
    } catch (...) {
        ReportCurrentError(Where("Cardctrl:AutoAddToPartialMeld"));
    }
}

}  // namespace rvz
