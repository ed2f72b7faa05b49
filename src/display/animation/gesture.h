// Small routines of the gesture on the table that the mouse procedures, the flights and the hand's
// drawing share (the gesture's state is AnimState()'s and, for the pressed slot and the last hit,
// the game's DraggedCardSlot and PlayerSelect).
#pragma once

namespace rvz {

// The slot in which the pressed card lies now: DraggedCardSlot while it still holds that card,
// else the slot of the very copy pressed after the hand was re-laid (0 when it left the hand).
int CardMousedSeq();
// x (pixels of PlayerArea) lies left or right of the hand's cards, or in the empty stretch between
// the last held card and the first meld group.
bool InDeadZone(double x);
// The wait pointer (true) or the normal one (false, applied even when it is the one shown);
// nothing while an automatic mode plays the hand. Input is kept out by MustWait, not by this.
void MouseInhibit(bool inhibit);
// Repaints the float card and the table's boxes at once, after a drag step.
void AfterDragRefresh();

}  // namespace rvz
