// Seam: the preferences window as the preference store uses it, until the window is built.
// Values are plain fields; calls are recorded.
#pragma once

#include "prefs/neighbours.h"

#include <QMap>
#include <QStringList>

namespace rvz {

class PrefsWindowSeam final : public PrefsWindowNeighbour {
public:
    bool configVisible = false;
    int cardResizeOption = 1;
    int dialogCardSize = 2;
    bool screenSizeComboLoading = false;
    QMap<int, int> optnum;
    int customBackPanX = 0, customBackPanY = 0;
    QStringList calls;

    bool ConfigVisible() const override { return configVisible; }
    void SetOptnum(int box, int value) override { optnum[box] = value; }
    int CardResizeOption() const override { return cardResizeOption; }
    int DialogCardSize() const override { return dialogCardSize; }
    void SetDialogCardSize(int size) override { dialogCardSize = size; }
    bool ScreenSizeComboLoading() const override { return screenSizeComboLoading; }
    void ClearChangedFlags() override { calls << QStringLiteral("ClearChangedFlags"); }
    void SetCustomBackPan(int x, int y) override {
        customBackPanX = x;
        customBackPanY = y;
    }
    void SetConfigSelector() override { calls << QStringLiteral("SetConfigSelector"); }
    void CheckAutoSaveConfig() override { calls << QStringLiteral("CheckAutoSaveConfig"); }
};

}  // namespace rvz
