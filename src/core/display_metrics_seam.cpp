/*
 * Supplies a fixed menu-bar offset and a font-name test.
 */
#include "core/display_metrics_seam.h"

#include "platform/fonts.h"

namespace rvz {

double MenuBarOffset() { return 0; }

bool LegalFontName(const QString& name) {
    // A logical name that Windows maps to a real face.
    if (name == QLatin1String("MS Shell Dlg")) return true;
    return !name.isEmpty() && fonts::IsInstalled(name);
}

}  // namespace rvz
