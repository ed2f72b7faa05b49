/*
 * Turns a left drag of a hand card into a lift, a pointer shape and at last a move, a play or a
 * refusal. The press stores the slot in DraggedCardSlot, the drag steps move the float card and
 * judge the point it hangs over, and the release judges that point again and acts on it.
 * PlayerDragActive and PendingMouseError carry the last step's verdict to the release, so the
 * steps must come in the order press, moves, release. All drop tests work in PlayerArea's pixels,
 * whatever box the point lies over.
 */
#include "input/hand_mouse.h"

#include "audio/sound_effects.h"
#include "core/error.h"
#include "core/neighbours.h"
#include "core/pointer.h"
#include "core/rule_messages.h"
#include "core/state.h"
#include "core/waiting.h"
#include "display/animation/animation_state.h"
#include "display/animation/animation_watch.h"
#include "display/animation/flights_play.h"
#include "display/animation/float_card.h"
#include "display/animation/float_corners.h"
#include "display/animation/gesture.h"
#include "display/animation/hand_slide.h"
#include "display/cards/card_areas.h"
#include "display/cards/doctor_hand.h"
#include "display/cards/hand_drawing.h"
#include "display/cards/hand_layout.h"
#include "display/cards/player_moves.h"
#include "display/cards/table_cards.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/table_link.h"
#include "game/play_card.h"
#include "input/hand_select.h"
#include "model/auto_state.h"
#include "model/hand_geometry.h"
#include "model/state.h"
#include "platform/basic.h"
#include "platform/controls.h"
#include "platform/pointer.h"
#include "prefs/state.h"

#include <cstdlib>

namespace rvz {

namespace {

// The drag starts once the pointer is more than this many pixels from the press.
constexpr int kDragThreshold = 5;
// The rule message of a release where the card cannot go: "Complete meld or undo.".
constexpr int kWaitForMeldEnd = 4;
constexpr int kWaitForTurn = 1;
// Given when a card is dropped on the table while the player is not to play and no meld group is
// open.
constexpr int kNotTakenYet = 10;

// Where the dragged card would land: while the float card shows, its top-left corner in
// PlayerArea's pixels, else the pointer; and how far the card may hang above the hand box.
struct DropPoint {
    int x = 0;
    int y = 0;
    // Stays 0 when the pointer itself is the drop point, so the pointer must be inside the box.
    int allowance = 0;
};

// With the slide on, a card still counts as over the hand while its bottom edge touches the box;
// with it off, at least about half the card must reach in.
int FloatAllowance() {
    const int height = TheTableLayoutLink().cardHeight;
    return Prefs().NoSuperSlide ? CInt(height / 2.0) : height;
}

DropPoint DropAt(int x, int y) {
    const PictureBox& fc = FloatCard();
    if (!fc.Visible()) return {x, y, 0};
    const PictureBox& area = PlayerArea();
    return {fc.Left() - area.Left(), fc.Top() - area.Top(), FloatAllowance()};
}

// The allowance widens the upper edge only. With a card height of 96 and the slide off it is 48,
// so a float card whose top is at -48 is on the box and one at -49 is not.
bool OnHandBox(const DropPoint& d) {
    const PictureBox& area = PlayerArea();
    return d.x >= 0 && d.x <= area.Width() && d.y <= area.Height() && d.y + d.allowance >= 0;
}

// The left strip of the trick area (where the tricks won lie), in PlayerArea's pixels: each trick
// won moves its right bound 2 pixels on.
bool InTrickStrip(const DropPoint& d) {
    const PictureBox& area = PlayerArea();
    const PictureBox& mat = TableMat();
    const PictureBox& tricks = DiscardArea();
    const GameState& g = Game();
    // With the trick area 30 pixels right of PlayerArea's left edge, a card width of 71 and 3
    // tricks won, the bound is 30 + 18 + 71 + 4 = 123.
    const int right = tricks.Left() - area.Left() + 18 + TheTableLayoutLink().cardWidth + 2 * (g.PlayerTricks + g.OpponentTricks - 1);
    const int top = tricks.Top() - area.Top();
    // The left bound is the table mat's edge, not the trick area's, so the space left of the
    // tricks belongs to the strip too.
    return d.x >= mat.Left() - area.Left() && d.x <= right && d.y >= top && d.y <= top + tricks.Height();
}

bool OnTable(const DropPoint& d) {
    const PictureBox& area = PlayerArea();
    const PictureBox& mat = TableMat();
    const int left = mat.Left() - area.Left(), top = mat.Top() - area.Top();
    return d.x >= left && d.x <= left + mat.Width() && d.y >= top && d.y <= top + mat.Height();
}

// The pointer over the hand box at the drop point (S the card there, C the pressed card's slot).
void PointerOverHand(const DropPoint& d) {
    GameState& g = Game();
    AnimationState& a = AnimState();
    const CardDisplayGeometry& hand = HandGeometry();
    const int cardWidth = TheTableLayoutLink().cardWidth;
    const int s = g.PlayerSelect, c = CardMousedSeq();
    const int first = g.PlayerMeldStart[1], open = g.PlayerMeldGroupCount;
    const int half = hand.PlayerSlices / 2;
    // Held cards lie in the slots before the first meld group. With that group starting at slot
    // 10, dragging slot 3 over slot 7 is a reorder, while 3 over 11 goes on to the meld cases
    // below. Without a group each card counts as held.
    if (s != 0 && s != c && ((s < first && c < first) || first == kNoGroup)) {
        // Over another held card: the card shifts there.
        SetMousePointer(pointercode::CardShift);
        a.PlayerDragActive = true;
    } else if (s == c) {
        SetMousePointer(pointercode::Normal);
        // Back over its own slot the card counts as dragged only while the slide carries it;
        // otherwise a release here is handled by MouseOnPlayer as a plain click.
        a.PlayerDragActive = a.SuperSlideActive && FloatCard().Visible();
    } else if (s != 0) {
        // Over a melded card, or a melded card over a held one.
        if (open == 0) {
            SetMousePointer(pointercode::CardNoDrop);
        } else if (s < g.PlayerMeldStart[open] - half) {
            // Only the open group, the last one, takes cards. If it starts at slot 10 and
            // PlayerSlices is 5, half is 2: slots below 8 are refused, 8 and up accepted. The
            // refusal is only noted here; the release reports it.
            a.PendingMouseError = kWaitForMeldEnd;
            SetMousePointer(pointercode::CardNoDrop);
        } else {
            SetMousePointer(pointercode::CardDrop2);
        }
        a.PlayerDragActive = true;
    } else {
        const int left = hand.PlayerHandLeft;
        bool handled = false;
        if (open == 0) {
            // PlayerDragActive still holds the previous step's value here, because this branch
            // sets it only at its end.
            if (d.x > left - cardWidth && a.PlayerDragActive)
                SetMousePointer(pointercode::CardShift);
            else if (InDeadZone(d.x))
                SetMousePointer(pointercode::CardDrop);
            else
                SetMousePointer(pointercode::CardNoDrop);
            handled = true;
        } else if (first != kNoGroup && FloatCard().Visible()) {
            // The point is over no card, so its slot is worked out from the pixels. With left 20,
            // a step of 15 and d.x 140 it is 120 / 15 + 1 = 9, which lies in the gap just before a
            // group starting at 10. The floor of 1 prevents a division by zero.
            const int slot = (d.x - left) / std::max(1, hand.PlayerCardStep) + 1;
            if (first - half <= slot && slot < first) {
                SetMousePointer(pointercode::CardDrop2);
                handled = true;
            }
        }
        // Up to one card width left of the first card still means a shift to the front of the row.
        if (!handled && left - cardWidth < d.x && d.x < left && a.PlayerDragActive) {
            SetMousePointer(pointercode::CardShift);
            handled = true;
        }
        if (!handled) {
            a.PendingMouseError = kWaitForMeldEnd;
            SetMousePointer(pointercode::CardNoDrop);
        }
        a.PlayerDragActive = true;
    }
}

// The pointer off the hand box.
void PointerOffHand(const DropPoint& d) {
    const GameState& g = Game();
    const CardDisplayGeometry& hand = HandGeometry();
    const int cardWidth = TheTableLayoutLink().cardWidth;
    const bool playing = g.PlayStatus == kStatusPlayerPlays;
    const bool level = d.y <= PlayerArea().Height() && d.y + d.allowance >= 0;
    // The strip is tested before the table, because a point can lie in both and a card dropped on
    // the tricks won is not played. The release keeps the same order.
    if (playing && InTrickStrip(d)) {
        SetMousePointer(pointercode::CardNoDrop);
    } else if (playing && OnTable(d)) {
        SetMousePointer(pointercode::CardDrop);
    } else if (hand.PlayerHandLeft - cardWidth <= d.x && d.x <= hand.PlayerHandLeft + hand.PlayerHandWidth && level) {
        // Level with the box but past its side. With the row starting at 20 and a card width of
        // 71, this covers d.x from -51 to -1.
        SetMousePointer(pointercode::CardShift);
        AnimState().PlayerDragActive = true;
    } else if (d.x <= hand.PlayerHandLeft - cardWidth && level && g.PlayerMayMeld != 0) {
        SetMousePointer(pointercode::CardDrop);
    } else {
        SetMousePointer(pointercode::CardNoDrop);
    }
}

// The first drag step past the threshold: the pressed card is put on the float card over its
// place (arming the hand slide) and its strip of the hand blanked.
void LiftPressedCard() {
    GameState& g = Game();
    AnimationState& a = AnimState();
    const CardDisplayGeometry& hand = HandGeometry();
    FloatCardToPlayer(g.PlayerCards[CardMousedSeq()], GetPlayerX(g.PlayerCards[g.DraggedCardSlot]), false);
    // The drag counts from the press, not from the current pointer, so the first step makes up the
    // pixels spent on the threshold: pressed at 100 and now at 107, the card moves 7 at once.
    a.DragPointerX = a.MouseDownX;
    a.DragPointerY = a.MouseDownY;
    BlankPlayer((CardMousedSeq() - 1) * hand.PlayerCardStep + hand.PlayerHandLeft, TheTableLayoutLink().cardWidth);
    // Must follow FloatCardToPlayer, which arms the slide. With the slide on, the card's slot is
    // the starting point of the moving gap; without it the hand is simply redrawn.
    if (a.SuperSlideActive)
        a.SuperSlideSlot = g.DraggedCardSlot;
    else
        ShowPlayer(true, 1);
}

// The player alone has reached the points goal (the card sound is left out then).
bool PlayerAloneAtGoal() {
    // Reaching the goal exactly counts. If the opponent's total has reached it too, the answer is
    // no.
    const GameState& g = Game();
    return g.PlayerRoundScore + g.PlayerGameTotal >= g.PointsGoal && g.OpponentRoundScore + g.OpponentGameTotal < g.PointsGoal;
}

}  // namespace

// The card follows the pointer by its displacement since the last step.
void FollowPointer(int x, int y, bool slideAllowed) {
    GameState& g = Game();
    AnimationState& a = AnimState();
    const PictureBox& fc = FloatCard();
    // With the slide active even a step without movement goes on; without it, such a step or the
    // NoCardDrag preference ends here and leaves the drag point unchanged.
    if (!a.SuperSlideActive && ((x == a.DragPointerX && y == a.DragPointerY) || Prefs().NoCardDrag)) return;
    const int left = fc.Left() + x - a.DragPointerX;
    const int top = fc.Top() + y - a.DragPointerY;
    GetFloatCorners(left, top, fc.Width(), fc.Height());
    if (slideAllowed && a.SuperSlideActive) {
        SuperSlidePrepare(g.DraggedCardSlot, left, top);
        SuperSlideApply(4, true);
    } else {
        PositionFloatCard(left, top);
        SetFloatCorners(false);
    }
    // Updated only after the card has moved, so that the next step adds just the new displacement.
    a.DragPointerX = x;
    a.DragPointerY = y;
    AfterDragRefresh();
}

void PlayerMouseDown(int button, int shift, int x, int y) {
    AnimationStep("PlayerMouseDown", button, shift, x, y);
    try {
        GameState& g = Game();
        AnimationState& a = AnimState();
        // Set before anything else and lifted at the end of the press, except in an automatic
        // session, where the wait stays on.
        Core().MustWait = true;
        g.RightDragPending = 0;
        a.MouseHiliteCard = 0;
        a.PlayerDragActive = false;
        const PictureBox& area = PlayerArea();
        if (x >= 0 && x <= area.Width() && y >= 0 && y <= area.Height()) {
            // Mode 1 is the one that heeds staggered card tops, so a press above a lowered card
            // can find a higher one further left.
            GetPlayerSelect(1, button, x, y);
            // 0 when no card was hit; the drag steps then return without doing anything.
            g.DraggedCardSlot = g.PlayerSelect;
            a.MouseDownCard = g.DraggedCardSlot >= 1 ? g.PlayerCards[g.DraggedCardSlot] : 0;
            if (!Prefs().NoCardDrag) {
                a.MouseDownX = x;
                a.MouseDownY = y;
            }
        }
        if (!AutoState().AutoActive) ClearMustWait();
    } catch (...) {
        ReportCurrentError(Where("Mouseact:PlayerMouseDown", button, shift, x, y));
    }
}

void PlayerMouseMove(int button, int shift, int x, int y) {
    AnimationState& a = AnimState();
    AnimationStep("PlayerMouseMove", button, shift, x, y);
    try {
        GameState& g = Game();
        // CardDragging shuts out a step that arrives while an earlier one is still moving the
        // card.
        if (button != mouse::Left || AnimState().MouseDownRejected || Neighbours().gameFlow->AutoMeldActive() || a.CardDragging) return;
        // Each step judges afresh, so only the last position before the release can leave a
        // refusal.
        a.PendingMouseError = 0;
        if (TableLayout().AwaitingStartClick) {
            if (g.WhoseTurn == kOpponentSide && !AutoState().AutoActive) ErrorMessage(int{kWaitForTurn});
            return;
        }
        if (g.DraggedCardSlot == 0) return;
        a.CardDragging = true;
        // The test is strict: pressed at 100, the card stays put at 105 and lifts at 106.
        if (std::abs(x - a.MouseDownX) > kDragThreshold || std::abs(y - a.MouseDownY) > kDragThreshold) {
            if (!FloatCard().Visible()) LiftPressedCard();
            FollowPointer(x, y);
            // From now on the threshold is measured from the box's corner.
            if ((x != a.MouseDownX || y != a.MouseDownY) && (a.MouseDownX != 0 || a.MouseDownY != 0)) {
                // Without this the card would stop following whenever it was brought back within 5
                // pixels of where it was pressed.
                a.MouseDownX = 0;
                a.MouseDownY = 0;
            }
        }
        a.CardDragging = false;

        // Read after FollowPointer, so the point is the float card's new corner and not that of
        // the step before.
        const DropPoint d = DropAt(x, y);
        GetPlayerSelect(2, button, d.x, d.y);
        if (OnHandBox(d))
            PointerOverHand(d);
        else
            PointerOffHand(d);
    } catch (...) {
        // A step that failed never leaves the next steps shut out.
        a.CardDragging = false;
        ReportCurrentError(Where("Mouseact:PlayerMouseMove", button, shift, x, y));
    }
}

void PlayerMouseUp(int button, int shift, int x, int y) {
    AnimationStep("PlayerMouseUp", button, shift, x, y);
    try {
        GameState& g = Game();
        AnimationState& a = AnimState();
        TableCardsState& cards = TableCards();
        const PictureBox& area = PlayerArea();
        const CardDisplayGeometry& hand = HandGeometry();
        // The release of a rejected press is ignored, unless AutoMeld is driving the mouse.
        if (AnimState().MouseDownRejected && !Neighbours().gameFlow->AutoMeldActive()) return;
        if (button == kHandRight && g.RightDragPending != 0) {
            GetPlayerSelect(4, kHandRight, x, y);
            if (g.PlayerSelect == 0) {
                // A right drag released over no card: the selection goes.
                ClearPlayerHilites();
                ShowPlayer(true, 1);
                g.RightDragPending = 0;
                a.MouseHiliteCard = 0;
                return;
            }
        }
        g.RightDragPending = 0;
        a.MouseHiliteCard = 0;
        // A release with no card pressed still matters when cards are highlighted: a left click
        // beside the row can lay them as a meld.
        if (button != kHandRight && g.DraggedCardSlot == 0 && g.HiliteCount == 0) return;
        a.MouseDownX = 0;
        a.MouseDownY = 0;

        DropPoint d{x, y, 0};
        const PictureBox& fc = FloatCard();
        if (fc.Visible()) {
            d.allowance = FloatAllowance();
            d.y = fc.Top() - area.Top();
            // The last slot is left out and uses the card's own left edge instead. For slot 4 with
            // the row at 20 and a step of 15, the target is 20 + 60 - 7 = 73, which
            // GetPlayerSelect turns back into slot 4.
            if (a.SuperSlideActive && d.y + d.allowance > 0 && a.SuperSlideSlot > 0 && a.SuperSlideSlot < g.PlayerCardCount) {
                // The slide holds the card's slot: the target is that slot's middle.
                d.x = hand.PlayerHandLeft + a.SuperSlideSlot * hand.PlayerCardStep - hand.PlayerCardStep / 2;
                GetPlayerSelect(4, 1, d.x, d.y);
            } else {
                d.x = fc.Left() - area.Left();
            }
        }
        // The program-wide pointer a drag may have left.
        if (pointer::ProgramPointer() != 0) SetMousePointer(pointercode::Normal);

        // Comes before the area tests, so a refusal noted by the last drag step wins wherever the
        // card was let go.
        if (a.PendingMouseError != 0) {
            ErrorMessage(int{kWaitForMeldEnd});
            ReturnFloatCardToPlayer(false);
        } else if (OnHandBox(d)) {
            // The strip left of the row is tested before InDeadZone, so a drag ending there keeps
            // its real x and is not sent off as a drop to the right.
            const int left = hand.PlayerHandLeft;
            if (button == kHandLeft && shift == 4)
                MouseOnPlayer(kHandRight, d.x, d.y);  // Alt acts as the right button
            else if (left - TheTableLayoutLink().cardWidth < d.x && d.x < left && a.PlayerDragActive)
                MouseOnPlayer(button, d.x, d.y);
            else if (InDeadZone(d.x) && button == kHandLeft)
                MouseOnPlayer(button, area.Width() + 1, d.y);  // a drop right of the hand
            else
                MouseOnPlayer(button, d.x, d.y);
        } else if (button == kHandLeft && g.PlayStatus == kStatusPlayerPlays) {
            if (Prefs().NoDragDrop) {
                // This return skips the common ending below, so the pressed slot and the pending
                // refusal are cleared here.
                g.DraggedCardSlot = 0;
                a.PendingMouseError = 0;
                return;
            }
            if (InTrickStrip(d)) {
                ReturnFloatCardToPlayer(false);
            } else if (OnTable(d)) {
                if (cards.DoctorHandActive) {
                    // The whole pack is spread on the table: the card is exchanged for one there.
                    const PictureBox& mat = TableMat();
                    if (const int slot = CardMousedSeq(); slot > 0) {
                        g.PlayerSelect = slot;
                        // Converts from PlayerArea's pixels to the mat's: with the area at 100,
                        // the mat at 40 and d.x 10, the mat's x is 70.
                        SelectedCardOnTable(d.x + area.Left() - mat.Left(), d.y + area.Top() - mat.Top());
                    } else {
                        ShowCardsOnTable(false, 1);
                    }
                } else {
                    // The drag steps left PlayerSelect at whatever lay under the drop point, so it
                    // is set back to the pressed card before the play.
                    g.PlayerSelect = CardMousedSeq();
                    PlayerDiscard();
                }
            }
        } else if (OnTable(d) && button == kHandLeft) {
            if (Prefs().NoDragDrop) {
                g.DraggedCardSlot = 0;
                a.PendingMouseError = 0;
                return;
            }
            ReturnFloatCardToPlayer(false);
            // The player is not to play here, so the card has already flown back; the message
            // depends on whether a meld group is open.
            ErrorMessage(g.PlayerMeldGroupCount == 0 ? int{kNotTakenYet} : int{kWaitForMeldEnd});
        } else {
            ReturnFloatCardToPlayer(false);
        }

        a.PlayerDragActive = false;
        g.DraggedCardSlot = 0;
        if (fc.Visible()) {
            // The hand is drawn with the card in place before the float card over it is hidden.
            ShowPlayer(true, 1);
            HideFloatCard();
        }
        // DropDraggedCard clears HandShiftPending after laying a card to the right of the row with
        // its own sound, which keeps the sound from playing twice.
        if (cards.HandShiftPending && !PlayerAloneAtGoal()) PlaySoundEffect(Prefs().SoundCardPlace, false, false);
        SpeakWaitingMeldRemark();
        cards.HandShiftPending = false;
        a.PendingMouseError = 0;
    } catch (...) {
        ReportCurrentError(Where("Mouseact:PlayerMouseUp", button, shift, x, y));
    }
}

}  // namespace rvz
