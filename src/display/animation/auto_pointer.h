// The automatic pointer: the screen's mouse pointer put onto the stock, onto a card of the hand or
// onto the status bar's start button, so that the player only has to click, and put back where
// play goes on after one of the program's dialogs closed. Targets are points of the table's boxes
// mapped to the screen through the boxes' own places (so the window's frame, menu bar and toolbar
// count as they are drawn); the platform's pointer moves there, and where the desktop forbids
// moving it nothing happens.
#pragma once

class QWidget;

namespace rvz {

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
// The pointer onto the middle of the status bar's start button (AutoPlay's action button takes its
// place), whatever the preferences say.
void PointAtStartButton();
// The pointer onto the middle of the first (1) or second (2) of AutoStep's buttons on the status bar.
void PointAtStepButton(int button);

// After a dialog closed: onto the start button while it is awaited; else, with AutoDialog, onto
// the hand or the stock, where play goes on. Nothing while an online move is sent or carried out.
void CheckMousePosition();

// Puts the pointer onto the point (x, y) of a box or any other control, in the control's own
// pixels (rounded, halves to even), mapped to the screen through the control's place: the window's
// frame, caption, menu bar and toolbar count as they are drawn. The point may lie outside the
// control (a point above the status bar, say).
void MovePointerOnto(const QWidget& control, double x, double y);
// The same for a control of a window that may not be on the screen yet (a dialog pointing at its
// button while it loads): the pointer moves once the window shows and the desktop has placed it
// with its frame and caption, as only then is the control's place on the screen known. A later
// move of the pointer cancels a move still waiting.
void MovePointerOntoOnceShown(const QWidget& control, double x, double y);

}  // namespace rvz
