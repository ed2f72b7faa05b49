#include "core/display_metrics_seam.h"

#include <QFontDatabase>

namespace rvz {

double MenuBarOffset() { return 0; }

bool LegalFontName(const QString& name) {
    if (name == QLatin1String("MS Shell Dlg")) return true;
    return !name.isEmpty() && QFontDatabase::hasFamily(name);
}

}  // namespace rvz
