// The table's master font (the main window, the status bar, the score sheet and the rules panel
// share it) and the scaling that keeps it, the status bar's height and the banners in proportion
// with the cards when the card size changes; the card's dimensions and the card-sized boxes.
#pragma once

#include <QString>

#include <functional>

namespace rvz {

// After a change of card size, from the size class of the old size to the new one (1 for the
// cells of 58 and 72 pixels, 2 for 90, 3 for 112): the card's dimensions from its cell, the hand's
// stagger, the master font's size and the status bar's height scaled (unrounded, so a change and
// its way back restore them), the card-sized boxes, the trick area and the player's band, the
// banners scaled; then the whole table laid out unless the preferences are being read again.
void CheckCardBounds(int newClass, int oldClass);
// The scale of a change of size class: 1, 1.25 or 1.5625 up, 0.8 or 0.64 down.
double CardScaleFactor(int newClass, int oldClass);

// Applies the master font to the main window, the status bar, the score sheet and the rules panel,
// choosing a preferred one first when none is set or the one set is not installed; with no usable
// font nothing changes.
void SetMasterFont();
// The first installed of "Tahoma", "Arial" and "MS Sans Serif", else the fallback when installed,
// else the desktop's font when installed, else "MS Shell Dlg".
QString PreferredMasterFont(const QString& fallback);
// Whether a name on the score sheet can be drawn at half the given size in the master font; the
// score sheet's font is left as it was.
bool CanShrinkNames(double size);

// The smallest size in points a face takes (scalable faces 1); tests put their own in place, an
// empty function brings the font database's back.
void UseSmallestFontSize(std::function<double(const QString&)> smallest);

}  // namespace rvz
