// The main window's size: the four fixed presets (640 x 480, 800 x 600, 1024 x 768, 1280 x 1024),
// the custom size the player last dragged the window to, maximised; the window placed inside the
// usable screen, its size recognised as a preset or recorded as the custom one, its rectangle
// kept and put back; and the handling of a resize: the minimum size, the card size for the new
// height, the table laid out and drawn once.
//
// The window's Left, Top, Width and Height are twips (32-bit here, so that no window of today's
// screens overflows); presets and thresholds are pixels. The preset in effect is kept as its
// height (TableLayout().PresetHeight: 480, 600, 768, 1024, the custom height, -1 maximised).
#pragma once

#include <QString>

namespace rvz {

// The fixed presets: each marks its choice and the card sizes that go with it, loads smaller cards
// when the ones in use are too big for it (640 x 480, 800 x 600), and places the window.
void SwitchToRes640();
void SwitchToRes800();
void SwitchToRes1024();
void SwitchToRes1280();
// The custom size (CustomWidth x CustomHeight), bounded and centred as a preset is (the window
// moved there at once, not through the unbounded size first).
void SwitchToResCustom();
// Maximised; the resize that follows lays the table out.
void SwitchToResMax();
// Places the window for a size of pw x ph pixels: no wider or higher than that, nor than the
// usable screen, no higher than three quarters of the width (plus a tall menu bar's allowance),
// centred; then the table laid out for it and the card sizes that fit marked.
void CheckWindowBounds(int pw, int ph);
// 1 records the window's rectangle; any other mode puts the window back there.
void WindowPosition(int mode);
// "Custom (<width> x <height>)", and the custom size offered.
void SetmenuresCustomCaption();
// Marks the preset the window's present size is, or records the size as the custom one (stored
// at once as "CustomWidth" and "CustomHeight").
void CheckWindowSizeSetting();
// Brings the minimised window back (from the tray, or to its state before it was minimised).
void RaiseMain();

// The window's resize handler: state 0 normal, 1 minimised, 2 maximised. Holds a resize that
// comes while a layout guard is up (re-entry, the program's own placing, a frozen display), keeps
// out the tutorial and the automatic modes, remembers the preset across maximising, and lays the
// table out and redraws it once.
void ResizeWindow(int state);
// A layout guard went down: where a resize was held and no guard is up any more, its layout is
// posted to the event loop, done there for the window's state and size as they are then unless
// the table is laid out for that size already. Never throws: it runs as a guard is put back.
void LayOutHeldResizeLater();
// The minimum size (590 x (400 + toolbar) pixels), the background, the card size for the window's
// height, the size recorded and saved.
void CheckResizeOK();
// The card size for the window's height under the player's sizing policy, loaded.
void AutoSizeCards();

// The minimum window in pixels (the height before the toolbar's room).
inline constexpr int kMinWindowWidth = 590;
inline constexpr int kMinWindowHeight = 400;
// The lowest window in pixels with standard-size cards.
inline constexpr int kStandardCardFloor = 453;

}  // namespace rvz
