// Openbox on the test's X server (Xvfb under CTest) for the time of a test, for what only a window
// manager does: the frames and what they offer, which window stays above which. Where there is no X
// server or no openbox program, or another window manager runs already, Running() is false and
// Reason() says why, for the test's skip; Tried() tells an Openbox that was started and did not come
// up, a failure. The X server's answers are read through xcb.
#pragma once

#include "platform/events.h"
#include "platform/screen.h"
#include "support/patience.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QHash>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace rvz::testing {

inline xcb_connection_t* XConnection() {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

inline xcb_atom_t XAtom(const char* name) {
    xcb_connection_t* c = XConnection();
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr), &std::free);
    return atom ? atom->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The windows a property of a window names (a list of windows, or of atoms), in its order.
inline std::vector<std::uint32_t> XWindowList(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
    xcb_connection_t* c = XConnection();
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 1024), nullptr), &std::free);
    if (!reply || reply->type != type) return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

// The windows the window manager looks after, the lowest first (_NET_CLIENT_LIST_STACKING).
inline std::vector<std::uint32_t> StackingOrder() {
    const xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(XConnection())).data;
    return XWindowList(root->root, XAtom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
}

// The window the window manager made active (_NET_ACTIVE_WINDOW); 0 for none.
inline std::uint32_t ActiveWindow() {
    const xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(XConnection())).data;
    const std::vector<std::uint32_t> active = XWindowList(root->root, XAtom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    return active.empty() ? 0 : active.front();
}

// The place of a window in the stacking order (0 the lowest); -1 while the manager does not look
// after it.
inline int StackingPlace(const QWidget& window) {
    const std::vector<std::uint32_t> order = StackingOrder();
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] == static_cast<std::uint32_t>(window.winId())) return static_cast<int>(i);
    return -1;
}

// A property of a window as its bytes (empty when it has none).
inline QByteArray XProperty(xcb_window_t window, xcb_atom_t name) {
    xcb_connection_t* c = XConnection();
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr), &std::free);
    if (!reply) return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())), xcb_get_property_value_length(reply.get()));
}

// The shown windows of another process (by the process id it gave them) by their titles: below the
// root, or one level further down where a window manager frames them.
inline QHash<QString, xcb_window_t> WindowsOfProcess(qint64 pid) {
    xcb_connection_t* c = XConnection();
    QHash<QString, xcb_window_t> found;
    const xcb_atom_t pidAtom = XAtom("_NET_WM_PID"), nameAtom = XAtom("_NET_WM_NAME");
    const auto visit = [&](auto& self, xcb_window_t parent, int depth) -> void {
        const std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, parent), nullptr), &std::free);
        if (!tree) return;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            const xcb_window_t w = children[i];
            const QByteArray owner = XProperty(w, pidAtom);
            const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
                xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr), &std::free);
            if (owner.size() == 4 && *reinterpret_cast<const std::uint32_t*>(owner.constData()) == pid && attributes &&
                attributes->map_state == XCB_MAP_STATE_VIEWABLE)
                found.insert(QString::fromUtf8(XProperty(w, nameAtom)), w);
            if (depth < 1) self(self, w, depth + 1);
        }
    };
    visit(visit, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root, 0);
    return found;
}

// Asks another program's window to close, as its close box does.
inline void UserClosesWindow(xcb_window_t window) {
    xcb_connection_t* c = XConnection();
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = XAtom("WM_PROTOCOLS");
    event.data.data32[0] = XAtom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

// Brings a window to the front as the user does with a click on it or on its taskbar entry: the
// window manager is asked to activate it on the user's behalf (_NET_ACTIVE_WINDOW from a pager),
// which it does whatever window had the focus, raising it as a click does.
inline void UserBringsToFront(const QWidget& window) {
    xcb_connection_t* c = XConnection();
    const xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window.winId());
    event.type = XAtom("_NET_ACTIVE_WINDOW");
    event.data.data32[0] = 2;  // the source: a pager, the user's own request
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, root->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

class Openbox {
public:
    Openbox() {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            reason_ = QStringLiteral("no X server");
            return;
        }
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (openbox.isEmpty()) {
            reason_ = QStringLiteral("Openbox is not installed");
            return;
        }
        if (!screen::WindowManagerName().isEmpty()) {
            reason_ = QStringLiteral("another window manager runs");
            return;
        }
        tried_ = true;
        process_.start(openbox, {QStringLiteral("--sm-disable")});
        // It names itself before it takes windows in hand: up once it has looked after one.
        if (!process_.waitForStarted(kPatienceMs) ||
            !WaitFor([] { return screen::WindowManagerName() == QLatin1String("Openbox"); }, kPatienceMs) ||
            !TakesWindowsInHand()) {
            reason_ = QStringLiteral("Openbox did not come up");
            return;
        }
        running_ = true;
    }
    ~Openbox() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(5000)) process_.kill();
        process_.waitForFinished(5000);
    }
    Openbox(const Openbox&) = delete;
    Openbox& operator=(const Openbox&) = delete;

    bool Running() const { return running_; }
    bool Tried() const { return tried_; }
    const QString& Reason() const { return reason_; }

private:
    // Whether a window of the test's own, mapped, comes to be looked after (listed in
    // _NET_CLIENT_LIST); it goes again either way. Openbox names itself before its start-up is
    // over, and a window mapped meanwhile may be passed over: the probe is mapped anew every
    // second until it is taken (or the patience has run out).
    static bool TakesWindowsInHand() {
        xcb_connection_t* c = XConnection();
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        const xcb_window_t probe = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 16, 16, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, 0, nullptr);
        const xcb_atom_t clients = XAtom("_NET_CLIENT_LIST");
        const auto listed = [&] {
            const std::vector<std::uint32_t> list = XWindowList(screen->root, clients, XCB_ATOM_WINDOW);
            return std::find(list.begin(), list.end(), probe) != list.end();
        };
        const QDeadlineTimer patience(kPatienceMs);
        bool taken = false;
        while (!taken && !patience.hasExpired()) {
            xcb_unmap_window(c, probe);
            xcb_map_window(c, probe);
            xcb_flush(c);
            taken = WaitFor(listed, 1000);
        }
        xcb_destroy_window(c, probe);
        xcb_flush(c);
        WaitFor([&] { return !listed(); }, kPatienceMs);
        return taken;
    }

    QProcess process_;
    bool running_ = false;
    bool tried_ = false;
    QString reason_;
};

}  // namespace rvz::testing
