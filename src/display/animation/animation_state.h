// The animation's own state: the float card's flight and turn-over, the colours under its rounded
// corners, the hand slide, and the gesture on the table that the mouse procedures, the flights and
// the hand's drawing all read (which card was pressed, where, whether a drag step runs). The
// slot chosen by the last hit test (PlayerSelect) and the slot of the pressed card
// (DraggedCardSlot) are the game's (model/state.h). One instance, reached through AnimState();
// ResetAnimState() gives a fresh one (tests).
#pragma once

#include "platform/basic.h"
#include "platform/color.h"
#include "platform/gdi.h"

namespace rvz {

// SuperSlidePending with no composed image waiting; a slide slot or position not known yet.
inline constexpr int kNoSlideImage = -998;

struct AnimationState {
    // The float card. A flight is under way (MoveFloatCard, from its first yield to its closing
    // refreshes); the next turn-over shows FlipCount cards side by side, the first FlipCard
    // (999 a back).
    bool FloatMoving = false;
    int FlipCount = 1;
    int FlipCard = 999;
    // The float card's whole image while a turn-over or the hand slide shows it smaller: what the
    // smaller box leaves out comes back from here when it grows again. Empty otherwise.
    gdi::Surface FloatBacking;

    // The colours under the twelve rounded-corner pixels of the float card at its place, by corner
    // 1..4 (top left, top right, bottom left, bottom right) and pixel 1..3.
    VbArray2<Color, 1, 4, 1, 3> FloatCornerColors{};

    // The hand slide (see hand_slide.h). The slot and place of the sliding card, the card's
    // stacking and cut, and the composed band of the hand.
    bool SuperSlideActive = false;
    int SuperSlideCardIndex = 0;  // the sliding card's own slot; -998 when it is not in the hand
    int SuperSlideSlot = 0;       // the float card is stacked after this slot's card (-1 .. count)
    int SuperSlideX = 0;          // the float card's left edge in PlayerArea, last composed
    int SuperSlideLastX = 0;      // the same, as last copied to the screen
    int SuperSlideDirection = 1;  // -1 moved left since the last copy, else 1
    bool SuperSlideReentry = false;
    bool SuperSlideLeftHand = false;
    int SuperSlidePending = kNoSlideImage;
    int SuperSlideFloatX = 0;
    int SuperSlideFloatY = 0;
    int SuperSlideFloatHeight = 0;
    int SuperSlideFloatInside = 0;
    // 1 while the float card is sent behind the window's other boxes.
    int FloatCardSentBack = 0;
    VbArray<Color, 1, 12> SlideCornerColors{};
    // The hand's band composed off screen, as wide as PlayerArea and a card high.
    gdi::Surface PlayerSuperSlideArea;

    // The trick piles are being gathered onto the stock (the trick area leaves the led card out
    // meanwhile); one-shot, set as an automatic mode finishes: the next return of the cards to the
    // stock only clears it.
    bool TrickPilesMoving = false;
    bool SkipReturnAnimation = false;

    // The gesture. The pressed hand card's code (so that it is found again after a re-sort); the
    // press point in PlayerArea ((0, 0) none); the pointer at the last drag step.
    int MouseDownCard = 0;
    int MouseDownX = 0;
    int MouseDownY = 0;
    int DragPointerX = 0;
    int DragPointerY = 0;
    // The pointer has left the stock box since the press there (a return over it cannot drop).
    bool DragLeftStock = false;
    // A drag step is being carried out (the float card then obeys NoCardDrag, not NoAnimation);
    // the pressed card is being dragged over the hand; the rule message a release at the card's
    // present place would give (0 none).
    bool CardDragging = false;
    bool PlayerDragActive = false;
    int PendingMouseError = 0;
    // A range is being selected by a right-button drag (AutoHilite): the highlights are drawn
    // once, at its end.
    int MouseHiliteCard = 0;
    // The point and button of the last hit test of the hand, or of the last event on the stock.
    int LastMouseX = 0;
    int LastMouseY = 0;
    int LastMouseButton = 0;
    // The window's part of the gesture. The last press came while the program was busy (the window
    // greyed, the stock's top card being turned up), so its move and release are held back; the
    // release that follows a double click's meld is ignored; the hand slot under the pointer at the
    // first move after a card was taken (0 none).
    bool MouseDownRejected = false;
    bool SwallowMouseUp = false;
    int FirstPointedSlot = 0;
};

AnimationState& AnimState();
void ResetAnimState();

}  // namespace rvz
