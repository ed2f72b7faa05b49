// Seam: the two small routines of the application core that measure the main window's menu bar
// and test a font name, until they are built with the main window. The menu bar counts as one
// line; a font name is accepted when a face of that name is installed.
#pragma once

#include <QString>

namespace rvz {

// The extra height in pixels of a menu bar wrapped onto more lines: 0 here.
double MenuBarOffset();
// True for "MS Shell Dlg" and for an installed face.
bool LegalFontName(const QString& name);

}  // namespace rvz
