// Our windows under a window manager: Openbox started on the test's X server (Xvfb under CTest),
// what it offers on a fixed dialog's title bar read back from the window, and which window it keeps
// above which. Skipped without an X server or without Openbox, and where another window manager
// already runs.
#include "platform/events.h"
#include "platform/forms.h"
#include "platform/screen.h"
#include "support/window_manager.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace rvz {
namespace {

// What the window manager lets the user do with a window (_NET_WM_ALLOWED_ACTIONS), by name.
QStringList AllowedActions(const QWidget& window) {
    xcb_connection_t* c = testing::XConnection();
    QStringList actions;
    for (const std::uint32_t atom :
         testing::XWindowList(static_cast<xcb_window_t>(window.winId()), testing::XAtom("_NET_WM_ALLOWED_ACTIONS"), XCB_ATOM_ATOM)) {
        const std::unique_ptr<xcb_get_atom_name_reply_t, decltype(&std::free)> named(
            xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atom), nullptr), &std::free);
        if (named)
            actions << QString::fromLatin1(xcb_get_atom_name_name(named.get()), xcb_get_atom_name_name_length(named.get()));
    }
    return actions;
}

class ScreenshotWindowManager : public ::testing::Test {
protected:
    void SetUp() override {
        wm_ = std::make_unique<testing::Openbox>();
        if (wm_->Tried()) {
            ASSERT_TRUE(wm_->Running()) << wm_->Reason().toStdString();
        }
        if (!wm_->Running()) GTEST_SKIP() << wm_->Reason().toStdString();
    }
    void TearDown() override {
        UnloadAllForms();
        DoEvents();
        wm_.reset();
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

    std::unique_ptr<testing::Openbox> wm_;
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

class OwnerBox : public Form {};
class OtherOwnerBox : public Form {};
class OwnedBox : public Form {};

// An owned window stays above its owner when the user brings the owner to the front, keeps the
// buttons of its sizable border, and follows a new owner named while it is shown.
TEST_F(ScreenshotWindowManager, AnOwnedWindowStaysAboveItsOwnerAndFollowsANewOne) {
    const auto place = [](Form& form, int left, int top) {
        form.Move(left * TwipsPerPixelX(), top * TwipsPerPixelY(), 400 * TwipsPerPixelX(), 300 * TwipsPerPixelY());
    };
    OwnerBox& owner = FormInstance<OwnerBox>();
    OtherOwnerBox& other = FormInstance<OtherOwnerBox>();
    OwnedBox& owned = FormInstance<OwnedBox>();
    place(owner, 40, 40);
    place(other, 300, 40);
    place(owned, 120, 120);
    ShownActions(owner);
    ShownActions(other);
    owned.SetOwner(&owner);
    const QStringList actions = ShownActions(owned);
    for (const char* offered : {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_RESIZE"})
        EXPECT_TRUE(actions.contains(QLatin1String(offered))) << offered;

    // Once the toolkit's own requests for the windows are through; the manager restacks once it
    // has the request.
    const auto broughtToFront = [](Form& front, Form& behind) {
        Wait(500);
        testing::UserBringsToFront(front);
        return WaitFor([&] { return testing::StackingPlace(front) > testing::StackingPlace(behind); }, 5000);
    };
    ASSERT_TRUE(broughtToFront(owner, other));
    Wait(300);
    EXPECT_GT(testing::StackingPlace(owned), testing::StackingPlace(owner)) << "above its owner";

    owned.SetOwner(&other);
    ASSERT_TRUE(broughtToFront(other, owner));
    Wait(300);
    EXPECT_GT(testing::StackingPlace(owned), testing::StackingPlace(other)) << "above its new owner";
}

}  // namespace
}  // namespace rvz
