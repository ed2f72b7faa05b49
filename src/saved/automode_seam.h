// Seam: the start and stop of an automatic mode as the game flow calls it (the first run's welcome
// starts the tutorial), until the automatic modes' play is built. Calls are recorded. The flags
// the modes set live in AutoState() (model/auto_state.h). The game flow reaches the one instance
// through AutoModes().
#pragma once

#include "core/seam_record.h"
#include "model/auto_state.h"

#include <QStringList>

namespace rvz {

class AutoModeSeam final {
public:
    QStringList calls;

    // Starts (true) the automatic mode that AutoPlayMode and TutorialMode choose; false asks the
    // running mode to stop (its session flag cleared, which ends its waits).
    void EnactAutoPlay(bool start) {
        calls << SeamCall("EnactAutoPlay", start);
        if (!start) AutoState().AutoSessionOn = false;
    }
};

// The instance the game flow uses.
inline AutoModeSeam& AutoModes() {
    static AutoModeSeam seam;
    return seam;
}

}  // namespace rvz
