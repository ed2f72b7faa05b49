// Seam: what the preference store and the display use of the preferences window that the window
// does not answer yet: the custom back's offsets and the forced reload of the card design around
// its Apply. Values are plain fields; calls are recorded (the preparation at an opening and the
// automatic save too, as the store's tests see them). The program's PrefsWindowLink
// (ui/config_link.h) answers the rest, those two among them, with the window itself.
#pragma once

#include "display/neighbours.h"
#include "prefs/neighbours.h"

#include <QStringList>

namespace rvz {

class PrefsWindowSeam : public PrefsWindowNeighbour, public PrefsDialogNeighbour {
public:
    bool forceCardReload = false;

    int customBackPanX = 0, customBackPanY = 0;
    QStringList calls;

    void SetCustomBackPan(int x, int y) override {
        customBackPanX = x;
        customBackPanY = y;
    }
    void SetConfigSelector() override { calls << QStringLiteral("SetConfigSelector"); }
    void CheckAutoSaveConfig() override { calls << QStringLiteral("CheckAutoSaveConfig"); }

    bool ForceCardReload() const override { return forceCardReload; }
};

// The instance the program's PrefsWindowLink holds.
inline PrefsWindowSeam& PrefsWindow() {
    static PrefsWindowSeam seam;
    return seam;
}

}  // namespace rvz
