/*
 * Answers questions about the screen from a static replacement record when a test has filled it,
 * otherwise from Qt's primary screen, and from fixed numbers when there is no screen at all. The
 * twips functions ignore the replacement and read the real resolution. The last part speaks to the
 * X server over the connection Qt already holds, to read the window manager's name and to set a
 * window's owner; without such a connection it does nothing.
 */
#include "platform/screen.h"

#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace rvz {

namespace {

QScreen* Primary() { return QGuiApplication::primaryScreen(); }

// The screen a test put in place of the real one.
struct TestScreen {
    // Covers size and work area only; a depth above 0 counts on its own, so either can be replaced
    // without the other.
    bool used = false;
    QSize size;
    QRect workArea;
    int depth = 0;
};

TestScreen& Replacement() {
    static TestScreen screen;
    return screen;
}

// At 96 dots per inch this gives 15, at 120 it gives 12, and at 110 the 13.09 is rounded to 13.
// The lower bound of 1 keeps callers that divide by the result from dividing by zero at extreme
// resolutions.
int TwipsPerPixel(double dotsPerInch) {
    if (dotsPerInch <= 0) return 15;
    return std::max(1, static_cast<int>(std::lround(1440.0 / dotsPerInch)));
}

}  // namespace

int TwipsPerPixelX() {
    QScreen* s = Primary();
    return TwipsPerPixel(s ? s->logicalDotsPerInchX() : 96.0);
}

int TwipsPerPixelY() {
    QScreen* s = Primary();
    return TwipsPerPixel(s ? s->logicalDotsPerInchY() : 96.0);
}

namespace screen {

int Width() {
    if (Replacement().used) return Replacement().size.width();
    QScreen* s = Primary();
    return s ? s->geometry().width() : 800;
}

int Height() {
    if (Replacement().used) return Replacement().size.height();
    QScreen* s = Primary();
    return s ? s->geometry().height() : 600;
}

QRect WorkArea() {
    if (Replacement().used) return Replacement().workArea;
    QScreen* s = Primary();
    return s ? s->availableGeometry() : QRect(0, 0, 800, 600);
}

int ColorDepth() {
    if (Replacement().depth > 0) return Replacement().depth;
    QScreen* s = Primary();
    return s ? s->depth() : 24;
}

int CaptionHeight() { return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight); }

int MenuBarHeight() {
    // A menu bar is measured by making one, which is dear (the start asks some thirty times); the
    // height is kept for as long as what it depends on, the style and the menu bar's font, stays.
    struct Measured {
        const QStyle* style = nullptr;
        QString font;
        QString styleSheet;
        int height = 0;
    };
    static Measured kept;
    const QStyle* style = QApplication::style();
    const QString font = QApplication::font("QMenuBar").toString();
    const QString styleSheet = qApp ? qApp->styleSheet() : QString();
    // A height of 0 marks a record not yet measured, so the first call always takes this branch.
    if (kept.style != style || kept.font != font || kept.styleSheet != styleSheet || kept.height <= 0) {
        QMenuBar bar;
        // The bar gets an entry so that its size hint reflects the height of a menu title.
        bar.addMenu(QStringLiteral("&Game"));
        kept = {style, font, styleSheet, bar.sizeHint().height()};
    }
    return kept.height;
}

void UseScreen(const QSize& size, const QRect& workArea) {
    // The assignment below replaces the whole record, so a depth set earlier is read first and put
    // back.
    const int depth = Replacement().depth;
    Replacement() = {true, size, workArea, depth};
}

void UseColorDepth(int bitsPerPixel) { Replacement().depth = bitsPerPixel; }

// Clears the replaced depth along with the size and the work area.
void UseRealScreen() { Replacement() = {}; }

int SizingFrame() { return 4; }
int FixedFrame() { return 3; }

namespace {

// The connection to the X server; null on another platform.
xcb_connection_t* XConnection() {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

}  // namespace

QString WindowManagerName() {
    xcb_connection_t* c = XConnection();
    if (!c) return {};
    // Each lookup waits for the server's reply, which xcb allocates and the caller must free. The
    // 0 lets the server create a name it does not know yet.
    const auto atom = [c](const char* name) {
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    };
    // The limit of 256 counts units of four bytes, so at most 1024 bytes of a value arrive.
    const auto property = [c](xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
        return std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>(
            xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, 256), nullptr), &std::free);
    };
    // The window manager names a window of its own on the root, and itself on that window.
    const xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!root) return {};
    const auto check = property(root->root, atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    // The type and length are checked before the value is read as a window id, which takes four
    // bytes.
    if (!check || check->type != XCB_ATOM_WINDOW || xcb_get_property_value_length(check.get()) < 4) return {};
    const xcb_window_t own = *static_cast<const xcb_window_t*>(xcb_get_property_value(check.get()));
    const auto name = property(own, atom("_NET_WM_NAME"), atom("UTF8_STRING"));
    // A property that is not set still brings a reply, with its type set to none.
    if (!name || name->type == XCB_ATOM_NONE) return {};
    // The value carries no closing zero byte, so its length has to be passed along.
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(name.get())),
                             xcb_get_property_value_length(name.get()));
}

void NameOwner(const QWindow& window, const QWindow* owner) {
    xcb_connection_t* c = XConnection();
    if (!c) return;
    // Asking for the id makes Qt create the native window if there is none yet, so this works
    // before the window is shown.
    const auto id = static_cast<xcb_window_t>(window.winId());
    if (owner) {
        const auto ownerId = static_cast<xcb_window_t>(owner->winId());
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &ownerId);
    } else {
        xcb_delete_property(c, id, XCB_ATOM_WM_TRANSIENT_FOR);
    }
    // xcb buffers requests; without the flush the change could reach the server only with some
    // later request.
    xcb_flush(c);
}

}  // namespace screen
}  // namespace rvz
