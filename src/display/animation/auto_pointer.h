// The automatic pointer: the screen's mouse pointer put onto the stock, onto a card of the hand or
// onto the status bar's start button, so that the player only has to click, and put back where
// play goes on after one of the program's dialogs closed. Targets are points of the table's boxes
// mapped to the screen through the boxes' own places (so the window's frame, menu bar and toolbar
// count as they are drawn); the platform's pointer moves there, and where the desktop forbids
// moving it nothing happens.
#pragma once

namespace rvz {

class PictureBox;

// The pointer onto the middle of the stock (DeckBox); only with AutoMouse, while no modal window
// shows and no automatic mode plays.
void AutoMouseToDeck();
// The pointer onto the middle of the step of the card in hand slot LastHandSlot (half a step left
// of the first card for slot 0), lowered by the suit's offset less 20 pixels (at 96 dots per inch)
// while the hand is staggered; the same conditions as AutoMouseToDeck.
void AutoMouseToPlayer();
// The pointer onto the start button of the status bar; whatever AutoMouse says, but not while the
// players are being switched or an automatic mode plays.
void AutoMouseToStart();
// After a dialog closed: onto the start button while it is awaited; else, with AutoDialog, onto
// the hand or the stock, where play goes on. Nothing while an online move is sent or carried out.
void CheckMousePosition();

// Puts the pointer onto the point (x, y) of a box, in the box's pixels (rounded, halves to even).
void MovePointerOnto(const PictureBox& box, double x, double y);

}  // namespace rvz
