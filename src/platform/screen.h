// The screen as the game measures it. Windows are placed and sized in twips (1/1440 inch), as
// the game's layout arithmetic expects; everything inside a window is in pixels. The twips per
// pixel come from the screen's logical resolution (15 at 96 dots per inch), rounded to whole
// numbers, and every conversion uses them.
//
// The sizes of window parts (title bar, menu bar, sizing frame) are the ones our forms assume
// when they turn a window's outer size into the size of its inside; they come from the style,
// not from the window manager, so that a layout computes the same on every desktop.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>

class QWindow;

namespace rvz {

int TwipsPerPixelX();
int TwipsPerPixelY();

namespace screen {

// The whole primary screen, in pixels.
int Width();
int Height();
// The part of the screen left to windows (without panels and task bars), in screen pixels.
QRect WorkArea();
// Bits per pixel of the screen.
int ColorDepth();
// Tests put a colour depth in place of the screen's; UseRealScreen() brings the real one back.
void UseColorDepth(int bitsPerPixel);

// Tests put a screen of their own in place of the real one: its size and its work area in pixels.
// UseRealScreen() brings the real one back.
void UseScreen(const QSize& size, const QRect& workArea);
void UseRealScreen();

// Heights and widths of window parts, in pixels.
int CaptionHeight();
int MenuBarHeight();
// The border of a window that can be resized, and of a fixed one (each side).
int SizingFrame();
int FixedFrame();

// The name the running window manager gives itself ("Openbox"); "" without one, and on a
// platform other than X11, where no desktop says.
QString WindowManagerName();

// Tells the window system at once that `window` belongs to `owner` (nullptr: to nobody), which it
// then keeps above its owner; X11 only (WM_TRANSIENT_FOR), nothing elsewhere. The toolkit tells it
// only when a window of a dialog's kind shows.
void NameOwner(const QWindow& window, const QWindow* owner);

}  // namespace screen
}  // namespace rvz
