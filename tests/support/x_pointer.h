// The user's mouse on the test's X server, through its XTEST extension: the pointer moved and a
// button pressed and released there, so that the events come from the X server as a hand on the
// mouse makes them. They queue behind what the server reported before and reach the program when
// it next turns its event loop, in the middle of whatever it is doing then (a card in flight, a
// pause, the opponent's move); nothing is handed to a widget at once, as a test that sends Qt's
// events itself would (between the program's steps, never inside them). Only on the xcb platform
// (the tests that use it skip elsewhere, as Openbox's do).
//
// `UserClicks` clicks once through the X connection of the window manager's test support, from the
// test's thread; `Burst` plays many clicks on a connection and a thread of their own while the
// program runs on the test's thread.
#pragma once

#include "support/window_manager.h"

#include <QPoint>
#include <QWidget>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <thread>
#include <vector>

namespace rvz::testing {

// The X buttons: 1 the left, 3 the right.
inline constexpr std::uint8_t kXLeftButton = 1;
inline constexpr std::uint8_t kXRightButton = 3;

// Steps of the pointer the X server takes in the same millisecond are not all passed on as
// separate events (two clicks at once came out as a press, a drag and a release): each step is
// taken at least this long after the one before, far quicker than a hand yet never at once.
inline constexpr std::uint32_t kXStepGapMs = 2;
// A double click's second click comes this long after its first, as a quick hand's does (well
// inside the double-click interval). Whatever the pace, a window manager that grabs the buttons on
// its windows (Openbox, to focus and raise them) may keep a press, and its release, for itself now
// and then: a test counts the presses the program was given, not those sent.
inline constexpr std::uint32_t kDoubleClickGapMs = 60;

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

// One step of a burst: a click (or a double click) of a button at a point of the screen, then a
// pause before the next step. A step marked `gate` waits, before it is made, until the test opens
// the gate (Burst::Open), so that the rest of the burst lands in a state the test chose.
struct PointerStep {
    QPoint at;
    int button = 1;  // 1 left, 3 right (X's numbering)
    bool doubleClick = false;
    int pauseMs = 0;
    bool gate = false;
};

// The X server's pointer, driven on a connection of this object's own.
class XPointer {
public:
    XPointer() : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_) != 0) return;
        const xcb_query_extension_reply_t* test = xcb_get_extension_data(connection_, &xcb_test_id);
        if (test == nullptr || test->present == 0) return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        usable_ = true;
    }
    ~XPointer() { xcb_disconnect(connection_); }
    XPointer(const XPointer&) = delete;
    XPointer& operator=(const XPointer&) = delete;

    bool Usable() const { return usable_; }

    void MoveTo(QPoint at) {
        xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, kXStepGapMs, root_, static_cast<std::int16_t>(at.x()),
                            static_cast<std::int16_t>(at.y()), 0);
        xcb_flush(connection_);
    }
    // Each taken kXStepGapMs after the step before, or, given, afterMs after it.
    void Press(int button, std::uint32_t afterMs = kXStepGapMs) { Fake(XCB_BUTTON_PRESS, button, afterMs); }
    void Release(int button) { Fake(XCB_BUTTON_RELEASE, button, kXStepGapMs); }
    void Click(int button, std::uint32_t afterMs = kXStepGapMs) {
        Press(button, afterMs);
        Release(button);
    }
    // Waits until the server has acted on everything sent so far.
    void Sync() { std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)); }

private:
    void Fake(std::uint8_t type, int button, std::uint32_t afterMs) {
        xcb_test_fake_input(connection_, type, static_cast<std::uint8_t>(button), afterMs, XCB_NONE, 0, 0, 0);
        xcb_flush(connection_);
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = XCB_NONE;
    bool usable_ = false;
};

// A burst of clicks played on a thread of its own while the program runs on the test's thread.
// One that goes before it is done (a test cut short) sends no further click.
class Burst {
public:
    explicit Burst(std::vector<PointerStep> steps) : steps_(std::move(steps)) {
        thread_ = std::thread([this] { Play(); });
    }
    ~Burst() {
        cancelled_ = true;
        Open();
        thread_.join();
    }
    Burst(const Burst&) = delete;
    Burst& operator=(const Burst&) = delete;

    bool Done() const { return done_; }
    // Lets a burst waiting at a gate step go on.
    void Open() { open_ = true; }

private:
    void Play() {
        XPointer pointer;
        for (const PointerStep& step : steps_) {
            while (step.gate && !open_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (cancelled_) break;
            pointer.MoveTo(step.at);
            pointer.Click(step.button);
            if (step.doubleClick) pointer.Click(step.button, kDoubleClickGapMs);
            pointer.Sync();
            // The pause is the hand's pace between two clicks, not a wait for the program.
            if (step.pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(step.pauseMs));
        }
        done_ = true;
    }

    std::vector<PointerStep> steps_;
    std::atomic<bool> done_{false};
    std::atomic<bool> open_{false};
    std::atomic<bool> cancelled_{false};
    std::thread thread_;
};

}  // namespace rvz::testing
