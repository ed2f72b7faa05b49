/*
 * Finds which slot the pressed card now occupies and whether a position lies off the cards, and
 * handles the pointer and the repaints around a drag. The routines keep no state of their own;
 * they read the game, the hand's geometry and AnimState(). Each one reports its own errors, and
 * the two queries then answer 0 or false.
 */
#include "display/animation/gesture.h"

#include "core/error.h"
#include "core/neighbours.h"
#include "core/pointer.h"
#include "core/state.h"
#include "display/animation/animation_state.h"
#include "display/table/boxes.h"
#include "model/auto_state.h"
#include "model/hand_geometry.h"
#include "model/hands.h"
#include "model/state.h"
#include "platform/forms.h"

namespace rvz {

int CardMousedSeq() {
    try {
        const GameState& g = Game();
        const int slot = g.DraggedCardSlot;
        const int pressed = AnimState().MouseDownCard;
        // Dividing by 10 drops the last digit, so codes 123 and 124 count as the same card here
        // and the dragged slot is kept.
        if (slot == 0 || g.PlayerCards[slot] / 10 == pressed / 10) return slot;
        return PlayerSeq(pressed);
    } catch (...) {
        ReportCurrentError(Where("Mouseact:CardMousedSeq"));
    }
    return 0;
}

bool InDeadZone(double x) {
    try {
        const GameState& g = Game();
        const CardDisplayGeometry& hand = HandGeometry();
        if (x < hand.PlayerHandLeft || x > hand.PlayerHandLeft + hand.PlayerHandWidth) return true;
        const int firstGroup = g.PlayerMeldStart[1];
        if (firstGroup == kNoGroup) return false;
        // A card step of 0 counts as 1.
        const int step = hand.PlayerCardStep == 0 ? 1 : hand.PlayerCardStep;
        // With the hand at 10 and a step of 20, x = 75 gives Int(3.25) + 1, slot 4.
        const int s = static_cast<int>(Int((x - hand.PlayerHandLeft) / step)) + 1;
        if (s >= firstGroup) return false;
        int last = 0;
        for (int k = firstGroup - 1; k >= 1; --k) {
            if (g.PlayerCards[k] != kEmptySlot) {
                last = k;
                break;
            }
        }
        // A card covers PlayerSlices steps: with the last loose card in slot 3 and 4 slices, slots
        // 4 to 6 still show it and slot 7 is the first dead one.
        return s > last + hand.PlayerSlices - 1;
    } catch (...) {
        ReportCurrentError(Where("Mouseact:InDeadZone", x));
    }
    return false;
}

void MouseInhibit(bool inhibit) {
    try {
        if (AutoState().AutoActive) return;
        if (inhibit) {
            SetMousePointer(pointercode::Wait);
        } else {
            Core().MouseInhibited = true;
            SetMousePointer(pointercode::Normal);
        }
    } catch (...) {
        ReportCurrentError(Where("Mouseact:MouseInhibit", inhibit));
    }
}

void AfterDragRefresh() {
    try {
        const TableBoxSet& boxes = TableBoxes();
        if (boxes.picFloatCard) boxes.picFloatCard->Refresh();
        if (boxes.Table) boxes.Table->Refresh();
        if (Form* main = Neighbours().mainWindow->MainForm()) main->Refresh();
        for (PictureBox* box : {boxes.PlayerArea, boxes.DeckBox, boxes.DiscardArea, boxes.OpponentArea,
                                boxes.picScoresheet, boxes.picRules}) {
            if (box) box->Refresh();
        }
    } catch (...) {
        ReportCurrentError(Where("Mouseact:AfterDragRefresh"));
    }
}

}  // namespace rvz
