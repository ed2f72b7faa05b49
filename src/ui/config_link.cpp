#include "ui/config_link.h"

#include "platform/forms.h"
#include "ui/config.h"
#include "ui/options_state.h"

namespace rvz {

bool PrefsWindowLink::ConfigVisible() const { return FormLoaded<Config>() && FormInstance<Config>().isVisible(); }

void PrefsWindowLink::SetOptnum(int box, int value) {
    if (FormLoaded<Config>()) FormInstance<Config>().optnum[box].SetValue(value);
}

void PrefsWindowLink::ClearChangedFlags() {
    OptionsState& o = Options();
    o.StaggerChanged = false;
    o.SortBySuitChanged = false;
    o.PlayerSortChanged = false;
    o.ColorMeldsChanged = false;
}

void PrefsWindowLink::SetConfigLoading(bool on) { Options().ConfigLoading = on; }

PrefsWindowLink& ThePrefsWindowLink() {
    static PrefsWindowLink link(PrefsWindow());
    return link;
}

}  // namespace rvz
