// Seam: what is left of the table layout's stand-in, as the application core, the preference store
// and the game flow see it: the notes of the whole redraws asked for through it, which older tests
// read, and start-up's hooks to the card display. The window's flags are the table layout's own
// (TableLayout()). The one instance, TableDisplay(), derives from the built layout's answer
// (display/table/table_link.h), so one object answers the core, the preference store and the game
// flow; the game flow reaches it by name, start-up hands it to the core and the store.
//
// The table's boxes are the registered picture boxes (display/table/boxes.h), which the table's
// geometry places (display/table/table_geometry.h); the window's resize lays them out again
// (display/table/window_size.h) and redraws the table (display/table/table_redraw.h).
//
// The load of the card images at start-up reaches the card display's LoadCards through a hook it installs
// (UseCardImages), as the core's stagger of the hand at start-up reaches the card display's.
#pragma once

#include "core/drawing.h"
#include "core/error.h"
#include "core/neighbours.h"
#include "core/seam_record.h"
#include "core/state.h"
#include "core/waiting.h"
#include "display/cards/blitter.h"
#include "display/cards/card_areas.h"
#include "display/cards/card_bitmap.h"
#include "display/cards/card_state.h"
#include "display/cards/hand_drawing.h"
#include "display/cards/hand_layout.h"
#include "display/neighbours.h"
#include "display/table/backgrounds.h"
#include "display/table/boxes.h"
#include "display/table/card_sizes.h"
#include "display/table/layout_state.h"
#include "display/table/status_bar_buttons.h"
#include "display/table/status_bar_codes.h"
#include "display/table/status_bar_geometry.h"
#include "display/table/table_link.h"
#include "model/auto_state.h"
#include "model/hand_geometry.h"
#include "model/state.h"
#include "platform/basic.h"
#include "platform/forms.h"
#include "platform/picturebox.h"
#include "platform/screen.h"
#include "prefs/card_size.h"
#include "prefs/state.h"
#include "prefs/typed_access.h"

#include <QRect>
#include <QStringList>

#include <algorithm>
#include <functional>

namespace rvz {

class TableSeam final : public TableLayoutLink {
public:
    bool loadCardsResult = true;
    bool startupCardLoad = false;
    // The card display's LoadCards (none: the load answers loadCardsResult) and SetPlayerStagger
    // (none: nothing is staggered).
    std::function<bool(int)> loadCards;
    std::function<void(int)> setPlayerStagger;
    SeamCallRecord calls;

    // Start-up, sleep and shut-down.
    void SetAutoButtonsShown(bool on) override { AutoState().AutoButtonsShown = on; }
    void SetStartupCardLoad(bool on) override { startupCardLoad = on; }
    bool LoadCards(int size) override {
        calls << SeamCall("LoadCards", size);
        return loadCards ? loadCards(size) : loadCardsResult;
    }
    void SetPlayerStagger(int percent) override {
        if (setPlayerStagger) setPlayerStagger(percent);
    }
    // The whole redraws are the table layout's (display/table/table_redraw.h); the seam notes
    // that they were asked for, for the tests that read its calls.
    void ClearDisplay(int mode) override {
        calls << SeamCall("ClearDisplay", mode);
        TableLayoutLink::ClearDisplay(mode);
    }
    void RedrawDisplay() override {
        calls << SeamCall("RedrawDisplay");
        TableLayoutLink::RedrawDisplay();
    }
    void RedrawStatusBar(bool clearFirst) {
        calls << SeamCall("RedrawStatusBar", clearFirst);
        TableLayoutLink::RedrawStatusBar(clearFirst);
    }
};

// The instance the game flow uses.
inline TableSeam& TableDisplay() {
    static TableSeam seam;
    return seam;
}

}  // namespace rvz
