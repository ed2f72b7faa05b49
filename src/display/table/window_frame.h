// What the window-size presets and the resize handler share: the main window, its height and the
// room at its top, the usable screen's width, a flag held for a stretch of code, and the size the
// table was last laid out for.
#pragma once

#include "core/neighbours.h"
#include "core/system.h"
#include "display/table/layout_state.h"
#include "display/table/usable_screen.h"
#include "platform/forms.h"
#include "platform/screen.h"
#include "prefs/neighbours.h"

namespace rvz {

inline Form* MainWindowForm() { return Neighbours().mainWindow->MainForm(); }

// The main window's outer height in pixels, not rounded.
inline double WindowHeightPixels() {
    const Form* main = MainWindowForm();
    return main ? main->Height() / static_cast<double>(TwipsPerPixelY()) : 0;
}

// The room the toolbar and a wrapped menu bar take at the top of the window, in pixels.
inline double TopRoom() { return PrefsNeighbours().mainWindow->ToolBarTopOffset() + MenuBarOffset(); }

// The usable screen's width in pixels, measured when it has not been yet.
inline int UsableWidth() {
    if (TableLayout().UsableScreenWidth <= 0) SetScreenRes();
    return TableLayout().UsableScreenWidth > 0 ? TableLayout().UsableScreenWidth : 640;
}

// Holds a flag (a bool or a layout guard) at a value and puts it back as it was however the code
// ends (Restore earlier).
template <typename Flag>
class HeldFlag {
public:
    HeldFlag(Flag& flag, bool value) : flag_(flag), kept_(flag) { flag_ = value; }
    ~HeldFlag() { Restore(); }
    HeldFlag(const HeldFlag&) = delete;
    HeldFlag& operator=(const HeldFlag&) = delete;
    void Restore() {
        if (held_) flag_ = kept_;
        held_ = false;
    }

private:
    Flag& flag_;
    bool kept_;
    bool held_ = true;
};

// The window's outer size and inside size, in pixels.
inline QRect WindowSizes(const Form& main) {
    return {main.Width() / TwipsPerPixelX(), main.Height() / TwipsPerPixelY(), main.ScaleWidth(), main.ScaleHeight()};
}
// The table is laid out for the window as it is now.
inline void NoteLaidOut(const Form& main) { TableLayout().LaidOutSize = WindowSizes(main); }

}  // namespace rvz
