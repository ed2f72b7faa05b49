// The desktop's own font, the fallback of the table's master font, and the list of installed
// fonts from which the player picks the master font.
#pragma once

#include "platform/controls.h"

#include <QString>

namespace rvz {

// The face name of the desktop's general font, whole ("" when it cannot be read).
QString GetSystemDefaultFontName();
// Its size in points (a size given in pixels counts 0.75 point a pixel); 0 when it cannot be read.
double GetSystemDefaultFontSize();

// Fills a combo box with one entry per installed font family (a sorted box places them).
void FillComboWithFonts(ComboBox& combo);
// The installed family a font name is drawn in ("Arial" in Liberation Sans where that is
// installed, a face not installed in the one the font matcher finds); "" for no name.
QString FontFaceInUse(const QString& name);
// Fills the preferences window's font list and selects the master font in it: the first entry
// equal to it, letter case counting, else the entry of the family it is drawn in; none when no
// master font is set.
void LoadFontConfig(ComboBox& cboFont);

}  // namespace rvz
