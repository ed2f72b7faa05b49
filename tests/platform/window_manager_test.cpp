// Our windows under a window manager: Openbox started on the test's X server (Xvfb under CTest),
// and what it offers on a fixed dialog's title bar read back from the window. Skipped without an
// X server or without Openbox, and where another window manager already runs.
#include "platform/events.h"
#include "platform/forms.h"
#include "platform/screen.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QStringList>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace rvz {
namespace {

xcb_connection_t* Connection() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// What the window manager lets the user do with a window (_NET_WM_ALLOWED_ACTIONS), by name.
QStringList AllowedActions(const QWidget& window) {
    xcb_connection_t* c = Connection();
    const char* name = "_NET_WM_ALLOWED_ACTIONS";
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr), &std::free);
    if (!atom) return {};
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, static_cast<xcb_window_t>(window.winId()), atom->atom, XCB_ATOM_ATOM, 0, 64),
                               nullptr),
        &std::free);
    QStringList actions;
    if (!reply) return actions;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    for (int i = 0; i < xcb_get_property_value_length(reply.get()) / 4; ++i) {
        const std::unique_ptr<xcb_get_atom_name_reply_t, decltype(&std::free)> named(
            xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atoms[i]), nullptr), &std::free);
        if (named)
            actions << QString::fromLatin1(xcb_get_atom_name_name(named.get()), xcb_get_atom_name_name_length(named.get()));
    }
    return actions;
}

class ScreenshotWindowManager : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "no X server";
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (openbox.isEmpty()) GTEST_SKIP() << "Openbox is not installed";
        if (!screen::WindowManagerName().isEmpty()) GTEST_SKIP() << "another window manager runs";
        wm_.start(openbox, {QStringLiteral("--sm-disable")});
        ASSERT_TRUE(wm_.waitForStarted(10000));
        ASSERT_TRUE(WaitFor([] { return screen::WindowManagerName() == QLatin1String("Openbox"); }, 10000));
        // It names itself before it takes windows in hand.
        Wait(1000);
    }
    void TearDown() override {
        UnloadAllForms();
        DoEvents();
        if (wm_.state() != QProcess::NotRunning) {
            wm_.terminate();
            if (!wm_.waitForFinished(5000)) wm_.kill();
            wm_.waitForFinished(5000);
        }
    }
    // The window shown and managed: its allowed actions are up, its frame drawn.
    static QStringList ShownActions(Form& form) {
        form.Show();

        QStringList actions;
        EXPECT_TRUE(WaitFor([&] { return !(actions = AllowedActions(form)).isEmpty(); }, 10000));
        Wait(300);
        return actions;
    }
    static void Capture(const Form& form, const QString& name) {
        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        QDir().mkpath(QStringLiteral("screenshots"));
        const QRect frame = form.frameGeometry().adjusted(-4, -4, 4, 4);
        EXPECT_TRUE(shot.copy(frame).save(QStringLiteral("screenshots/") + name + QStringLiteral(".png")));
    }

    QProcess wm_;
};

class FixedBox : public Form {};
class SizableBox : public Form {};

TEST_F(ScreenshotWindowManager, AFixedDialogOffersOnlyToCloseItAndASizableWindowEverything) {
    FixedBox& fixed = FormInstance<FixedBox>();
    fixed.SetBorderStyle(BorderStyle::FixedDialog);
    fixed.SetCaption(QStringLiteral("Zodazoda & Ruvuduz - A Fixed Dialog"));
    fixed.Move(100 * TwipsPerPixelX(), 100 * TwipsPerPixelY(), 360 * TwipsPerPixelX(), 140 * TwipsPerPixelY());
    const QStringList fixedActions = ShownActions(fixed);
    Capture(fixed, QStringLiteral("fixed_dialog_under_openbox"));
    EXPECT_TRUE(fixedActions.contains(QStringLiteral("_NET_WM_ACTION_CLOSE"))) << fixedActions.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(fixedActions.contains(QStringLiteral("_NET_WM_ACTION_MOVE")));
    for (const char* refused : {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                                "_NET_WM_ACTION_RESIZE"})
        EXPECT_FALSE(fixedActions.contains(QLatin1String(refused))) << refused;

    SizableBox& sizable = FormInstance<SizableBox>();
    sizable.SetCaption(QStringLiteral("Zodazoda & Ruvuduz"));
    sizable.Move(100 * TwipsPerPixelX(), 300 * TwipsPerPixelY(), 360 * TwipsPerPixelX(), 200 * TwipsPerPixelY());
    const QStringList sizableActions = ShownActions(sizable);
    for (const char* offered : {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_RESIZE"})
        EXPECT_TRUE(sizableActions.contains(QLatin1String(offered))) << offered;

    // Made fixed after it was shown, the window loses the buttons too.
    sizable.SetBorderStyle(BorderStyle::FixedDialog);
    sizable.Show();
    QStringList madeFixed;
    EXPECT_TRUE(WaitFor([&] {
        madeFixed = AllowedActions(sizable);
        return !madeFixed.isEmpty() && !madeFixed.contains(QStringLiteral("_NET_WM_ACTION_MINIMIZE"));
    }, 10000)) << madeFixed.join(QLatin1Char(' ')).toStdString();
}

}  // namespace
}  // namespace rvz
