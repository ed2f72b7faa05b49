// The mouse pointer. Every change goes through SetMousePointer with a pointer code: the program's
// own card pointers (images under assets/cursors) or, with the preference StandardPointers, the
// system's standard pointers. 999 goes back to the pointer applied before, on the main window
// alone (so the window manager's sizing arrows show on the window's frame); the main window's
// MouseTimer puts it back program-wide once the mouse is inside again. Nothing changes when the
// pointer would not, and pointer changes are ignored while an automatic mode plays the human's
// hand, unless the caller set Core().MouseInhibited just before the call.
#pragma once

#include <QRect>
#include <QString>

namespace rvz {

namespace pointercode {
inline constexpr int Hand = 89;
inline constexpr int CardNoDrop = 90;
inline constexpr int CardDrop = 91;
inline constexpr int CardShift = 93;
inline constexpr int CardDrop2 = 94;
inline constexpr int CardDiscard = 95;
inline constexpr int Normal = 96;
inline constexpr int Wait = 97;
inline constexpr int PointerWait = 98;
inline constexpr int Previous = 999;
}  // namespace pointercode

void SetMousePointer(int code);
// Puts the normal pointer (or, online while busy, the pointer with wait) back after the mouse
// has been elsewhere.
void ResetMousePointer();
// -1 the mouse is outside the main window, 0 on its sizing frame, 1 inside (or no main window).
int GetMouseFramePos();
// The same from its parts: the window's outer rectangle in screen pixels, the pointer, the sizing
// frame's thickness, whether the window is minimised or maximised, and the screen's width in
// twips (larger than any distance).
int MouseFramePos(const QRect& outer, QPoint pointer, int frameX, int frameY, bool minimisedOrMaximised,
                  int screenWidthTwips);
// The main window's MouseTimer tick (every 100 ms while the card pointers are in use).
void MouseTimerTick();

// The name of the pointer image loaded last ("pwonline", "bwmousepoint"; "" before the first).
QString LoadedPointerImage();

// Used by SetMousePointer: target 0 the program-wide pointer, 1 the main window's.
void AssignMouseIcon(int target, int code, bool force);
void AssignMousePointer(int target, int number);

}  // namespace rvz
