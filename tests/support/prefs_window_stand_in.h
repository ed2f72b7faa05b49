// The preferences window as the preference and display tests see it (they do not link the
// window): the seam's lists and choices, and what the window itself answers in the program kept
// as plain fields: whether it is on the screen, the boxes set from preferences, the handlers'
// quiet flag; the clearing of the Apply marks is noted in calls.
#pragma once

#include "ui/prefs_window_seam.h"

#include <QMap>

namespace rvz::testing {

class PrefsWindowStandIn final : public PrefsWindowSeam {
public:
    bool configVisible = false;
    bool configLoading = false;
    QMap<int, int> optnum;

    bool ConfigVisible() const override { return configVisible; }
    void SetOptnum(int box, int value) override { optnum[box] = value; }
    void ClearChangedFlags() override { calls << QStringLiteral("ClearChangedFlags"); }
    void SetConfigLoading(bool on) override { configLoading = on; }
};

}  // namespace rvz::testing
