// Waiting for a window to reach the screen in tests of what happens once it shows (the pointer's jump
// onto a button is deferred until the window is exposed).
#pragma once

#include "platform/events.h"

#include <QWidget>
#include <QWindow>

namespace rvz::testing {

// Returns once the window is exposed and the work its showing deferred has run.
inline void WaitUntilOnScreen(const QWidget& window) {
    WaitFor([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }, 5000);
    Wait(20);
}

}  // namespace rvz::testing
