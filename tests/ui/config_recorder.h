// The preferences window's openings as the tests of the commands that open it see them: each one,
// once the window is up, is noted with the page and tree node it shows, the heading, where the
// window stands (twips) and its Apply button; the window is then closed as by its close box.
#pragma once

#include "platform/forms.h"
#include "support/message_recorder.h"
#include "ui/config.h"
#include "ui/options.h"
#include "ui/options_state.h"

#include <QString>

#include <vector>

namespace rvz::testing {

struct ConfigOpening {
    int page = 0;
    int node = 0;
    QString heading;
    int left = 0;
    int top = 0;
    bool applyEnabled = false;
};

inline std::vector<ConfigOpening>& ConfigOpenings() {
    static std::vector<ConfigOpening> openings;
    return openings;
}

// Notes the openings from now on (forgetting those noted before).
inline void RecordConfigOpenings() {
    ConfigOpenings().clear();
    WindowWatcher() = [](Form& form) {
        if (auto* config = dynamic_cast<Config*>(&form))
            ConfigOpenings().push_back({Options().PreferencesPage, Options().PreferencesNode, config->labprefhead.Caption(),
                                        config->Left(), config->Top(), config->cmdApply.Enabled()});
    };
}

// A fresh state of the preferences window, its tree map filled as start-up fills it, its openings
// noted; and the window closed at the end of a test.
inline void FreshConfig() {
    ResetOptions();
    SetTreeEquivs();
    RecordConfigOpenings();
}
inline void CloseConfig() {
    if (FormLoaded<Config>()) FormInstance<Config>().Unload(CloseReason::Program);
    ResetOptions();
}

// The pages shown, in order.
inline std::vector<int> ConfigPages() {
    std::vector<int> pages;
    for (const ConfigOpening& opening : ConfigOpenings()) pages.push_back(opening.page);
    return pages;
}

}  // namespace rvz::testing
