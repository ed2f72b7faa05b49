// The hand slide: a card that flies into the player's hand or is dragged across it is shown in
// between the hand's cards, those up to the insertion slot under it and the rest over it, the slot
// following the card as it moves. The float card is a box above the table and cannot lie partly
// under the hand, so the slide composes the hand's band (the top CardHeight rows of PlayerArea)
// off screen with the float card drawn in at its place in the stacking order, puts the band on
// the screen, and cuts the float card down to its part above the band (or sends it behind the
// other boxes while it lies inside).
//
// A slide runs SuperSlideInit once, then pairs of SuperSlidePrepare and SuperSlideApply, and ends
// with SuperSlideEnd through HideFloatCard. Its state is AnimState()'s.
#pragma once

#include "platform/gdi.h"

namespace rvz {

// Starts a slide with startX (the float card's left in PlayerArea) as its last shown position,
// the sliding card's own slot (-998 not in the hand) and the insertion slot; refused under
// NoSuperSlide or NoAnimation and while a deal is dealt or the opponent moves. The flag has no
// effect.
void SuperSlideInit(double startX, double cardSlot, double slot, bool flag);
// Fixes the insertion slot for the float card at (x, y) of the window (-998, -998 its present
// place; during a flight the slot stays) and composes the band; the marker says an image waits.
void SuperSlidePrepare(int marker, double x, double y);
// Puts the composed band on PlayerArea (mode 4 only the strip the card swept, else all of it),
// with moveCard also moves and cuts the float card, and sets its stacking.
void SuperSlideApply(int mode, bool moveCard);
// Takes the slot from the float card's present place at once and shows the band; nothing during
// a flight.
void SuperSlideCheckPop();
// Ends the slide and draws the hand normally again.
void SuperSlideEnd();
// The float card's stacking: 0 in front of the table's boxes (behind the status bar and the tip),
// else behind them all.
void SuperSlideXorderSet(int order);
// The float card lies wholly above or wholly below the band.
bool SuperSlideFloatIsClear();
// The highest slot holding a card other than the sliding one; 0 none.
int SuperSlideLastPlayerAlive();
// One hand card drawn into the composed band, `width` wide (mode 1 a back, 2 nothing, else the
// face).
void SuperSlidePutImage(gdi::Surface& picture, int slot, int width, int mode);
// The composed band filled with the window's background.
void SuperSlideClearTemp(gdi::Surface& picture);
// The twelve corner pixels of a card at (x, y) of the composed band, read before the float card
// is drawn in and painted back after it, so that its square corners show what lies beneath.
void SuperSlideGetCorners(double x, double y);
void SuperSlideApplyCorners(double x, double y);
// A hand card dragged with the slide and dropped back on its own slot flies half-way down to the
// hand's row with the slot held.
void ExtricatePlayerSlideCard();

}  // namespace rvz
