// The user's mouse on the test's X server, through its XTEST extension: the pointer moved and a
// button pressed and released there, so that the events come from the X server as a hand on the
// mouse makes them. They queue behind what the server reported before and reach the program when
// it next reads its events, inside the waits of a move under way too; nothing is handed to a
// widget at once. Only on the xcb platform (the tests that use it skip elsewhere, as Openbox's do).
#pragma once

#include "support/window_manager.h"

#include <QPoint>
#include <QWidget>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdint>

namespace rvz::testing {

// The X buttons: 1 the left, 3 the right.
inline constexpr std::uint8_t kXLeftButton = 1;
inline constexpr std::uint8_t kXRightButton = 3;

// The pointer moved to a point of the widget (its own pixels) and the button clicked there. The
// server takes each step a little after the one before, as a hand does: steps in the same
// millisecond are not all passed on as separate events (two clicks at once came out as a press, a
// drag and a release).
inline void UserClicks(const QWidget& widget, QPoint at, std::uint8_t button = kXLeftButton) {
    constexpr std::uint32_t kStepMs = 15;
    xcb_connection_t* c = XConnection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const QPoint there = widget.mapToGlobal(at);
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, kStepMs, root, static_cast<std::int16_t>(there.x()),
                        static_cast<std::int16_t>(there.y()), 0);
    xcb_test_fake_input(c, XCB_BUTTON_PRESS, button, kStepMs, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_BUTTON_RELEASE, button, kStepMs, XCB_NONE, 0, 0, 0);
    xcb_flush(c);
}

}  // namespace rvz::testing
