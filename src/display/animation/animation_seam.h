// Seam: what is left of the mouse state until its owners take it (the window's flags that a
// release is held back and that the rest of a click is ignored, the slot a pointer move over the
// hand pointed at first), and the record of the animation's operations that the tests read. The
// float card, its corners, the hand slide, the gesture's state, the flights and the automatic
// pointer are built in display/animation/; the mouse procedures in input/.
#pragma once

#include "core/pointer.h"
#include "core/rule_messages.h"
#include "core/system.h"
#include "core/seam_record.h"
#include "display/animation/float_card.h"
#include "display/cards/hand_layout.h"
#include "display/cards/player_moves.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/table_seam.h"
#include "model/auto_state.h"
#include "model/hand_geometry.h"
#include "model/state.h"
#include "online/link_seam.h"
#include "prefs/state.h"

#include <QStringList>

#include <algorithm>
#include <functional>

namespace rvz {

class AnimationSeam {
public:
    // The mouse state: the rest of a click, and the release after a double click, are to be
    // ignored.
    bool mouseDownRejected = false;
    bool swallowMouseUp = false;
    // The slot a drag pointed at first.
    int firstPointedSlot = 0;
    QStringList calls;
    // A test's hook, run inside the steps that note it (the watcher of the tests installs it).
    std::function<void()> whileBusy;
};

// The instance the game flow uses.
inline AnimationSeam& Animation() {
    static AnimationSeam seam;
    return seam;
}

}  // namespace rvz
