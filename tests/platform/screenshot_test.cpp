// One window with every kind of control, shown on a real X server (Xvfb under CTest) and
// captured from the screen: what the user sees is what the controls and the picture box drew.
// Without an X server the test is skipped.
#include "platform/controls.h"
#include "platform/events.h"
#include "platform/forms.h"
#include "platform/menus.h"
#include "platform/picturebox.h"
#include "platform/screen.h"
#include "support/temp_root.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

namespace rvz {
namespace {

// Members are built before the constructor body runs, so the body can place and fill controls that
// already have their parents. The values chosen here (colours, box corners, positions) are the
// ones the test below reads back from the screen.
class EveryControl : public Form {
public:
    EveryControl() {
        SetCaption(QStringLiteral("Zodazoda & Ruvuduz by Farrowdale Games"));
        SetBorderStyle(BorderStyle::FixedDialog);
        // The form is placed in twips, hence the factors: 520 by 360 pixels at pixel (100, 80).
        // The controls below are given plain pixel numbers.
        Move(100 * TwipsPerPixelX(), 80 * TwipsPerPixelY(), 520 * TwipsPerPixelX(), 360 * TwipsPerPixelY());
        SetBackColor(RGB(212, 208, 200));

        Caption.Move(10, 10, 200, 20);
        Caption.SetCaption(QStringLiteral("Zodazoda && Ruvuduz"));
        Caption.SetBackColor(RGB(255, 255, 0));
        OK.Move(10, 40, 80, 26);
        OK.SetDefault(true);
        Sound.Move(10, 76, 120, 20);
        Sound.SetValue(1);
        Group.Move(10, 104, 200, 80);
        // Positions in the group count from the frame, not the form: the second button ends at 44
        // + 20 = 64, inside the frame's height of 80.
        Games[0].Move(10, 20, 120, 20);
        Games[0].SetCaption(QStringLiteral("&Rovavuzi"));
        Games[1].Move(10, 44, 120, 20);
        Games[1].SetCaption(QStringLiteral("&Bezique"));
        Games[0].SetValue(true);
        Name.Move(10, 194, 200, 24);
        Name.SetText(QStringLiteral("Fred"));
        Fonts.Move(10, 228, 200, 26);
        for (const char* f : {"Arial", "Courier New", "Times New Roman"}) Fonts.AddItem(QString::fromLatin1(f));
        Fonts.SetListIndex(0);
        Players.Move(230, 10, 130, 90);
        for (const char* p : {"Anna", "Bob", "Fred"}) Players.AddItem(QString::fromLatin1(p));
        Players.SetListIndex(1);
        Files.Move(230, 110, 130, 90);
        Scroll.Move(370, 10, 18, 190);
        Scroll.SetMax(10);
        Scroll.SetValue(3);
        QImage logo(24, 24, QImage::Format_RGB32);
        logo.fill(QColor(0, 0, 160));
        Logo.Move(400, 10, 24, 24);
        Logo.SetPicture(logo);
        Table.Move(230, 210, 160, 80);
        Table.SetBorderStyle(1);
        Table.SetBackColor(RGB(0, 128, 0));
        // Both corners belong to the box, so it covers x 20 to 59 and y 20 to 49, which is 40 by
        // 30 pixels. The text starts at x 70, clear of the points the test samples.
        Table.FilledBox(20, 20, 59, 49, RGB(255, 0, 255));
        Table.SetForeColor(kWhite);
        Table.SetCurrentX(70);
        Table.SetCurrentY(20);
        Table.Print(QStringLiteral("Trick"));
    }

    // The order of these declarations matters: a parent must stand above what is built on it, as
    // GameMenu does for Deal and Group for Games.
    Menu GameMenu{*this, QStringLiteral("&Game")};
    Menu Deal{GameMenu, QStringLiteral("&Deal")};
    Menu HelpMenu{*this, QStringLiteral("&Help")};
    Label Caption{*this};
    CommandButton OK{*this, QStringLiteral("OK")};
    CheckBox Sound{*this, QStringLiteral("&Sound")};
    Frame Group{*this, QStringLiteral("Game")};
    ControlArray<OptionButton> Games{0, 1, Group};
    TextBox Name{*this};
    ComboBox Fonts{*this, 2};
    ListBox Players{*this};
    FileListBox Files{*this};
    ScrollBar Scroll{*this, Qt::Vertical};
    Image Logo{*this};
    PictureBox Table{*this};
};

// Gives the control's rectangle in global coordinates. The test uses it directly as pixel
// positions in the capture, which holds while the screen starts at (0, 0) and one unit is one
// pixel.
QRect OnScreen(const ControlBase& c) {
    return QRect(c.Widget().mapToGlobal(QPoint(0, 0)), c.Widget().size());
}

// Compares each pixel with the top left one and stops at the first that differs. The rectangle
// must lie inside the image, as QImage::pixel gives no usable answer outside it.
bool Uniform(const QImage& shot, const QRect& r) {
    const QRgb first = shot.pixel(r.topLeft());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (shot.pixel(x, y) != first) return false;
    return true;
}

using Screenshot = rvz::testing::TempRootTest;

TEST_F(Screenshot, OneFormWithEachControl) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "no X server";
    // Written before the file list is pointed at the folder, so that the list has a matching name
    // to show.
    Root().Write(QStringLiteral("music/track.mid"), "x");
    EveryControl& form = FormInstance<EveryControl>();
    form.Files.SetPattern(QStringLiteral("*.mid"));
    form.Files.SetPath(Root().File(QStringLiteral("music")));
    form.Show();
    // The window handle is null until the native window exists, so it is tested before isExposed.
    ASSERT_TRUE(WaitFor([&] { return form.windowHandle() && form.windowHandle()->isExposed(); }, 10000));
    // Exposure does not mean that all painting has reached the screen, so the capture waits a
    // little longer.
    Wait(300);

    QScreen* screen = QGuiApplication::primaryScreen();
    // Window 0 stands for the whole screen. In RGB32 each pixel reads back with full alpha, which
    // is what qRgb produces, so the two compare equal.
    const QImage shot = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    QDir().mkpath(QStringLiteral("screenshots"));
    shot.save(QStringLiteral("screenshots/form_with_each_control.png"));

    // The picture box shows its drawing, inside its two-pixel border.
    const QRect table = OnScreen(form.Table);
    EXPECT_EQ(shot.pixel(table.topLeft() + QPoint(2 + 30, 2 + 30)), qRgb(255, 0, 255));
    EXPECT_EQ(shot.pixel(table.topLeft() + QPoint(2 + 5, 2 + 5)), qRgb(0, 128, 0));
    // The box's last pixel (59, 49) and the one diagonally past it (60, 50) pin down its size: one
    // pixel more or less fails here.
    EXPECT_EQ(shot.pixel(table.topLeft() + QPoint(2 + 59, 2 + 49)), qRgb(255, 0, 255));
    EXPECT_EQ(shot.pixel(table.topLeft() + QPoint(2 + 60, 2 + 50)), qRgb(0, 128, 0));
    // The label's opaque back, the image's picture.
    const QRect caption = OnScreen(form.Caption);
    EXPECT_EQ(shot.pixel(caption.bottomRight()), qRgb(255, 255, 0));
    EXPECT_EQ(shot.pixel(OnScreen(form.Logo).center()), qRgb(0, 0, 160));
    // Every control drew something of its own.
    const std::pair<const char*, const ControlBase*> controls[] = {
        {"label", &form.Caption},   {"button", &form.OK},      {"check box", &form.Sound},
        {"frame", &form.Group},     {"option", &form.Games[0]}, {"text box", &form.Name},
        {"combo box", &form.Fonts}, {"list box", &form.Players}, {"file list", &form.Files},
        {"scroll bar", &form.Scroll}};
    for (const auto& [name, control] : controls) {
        const QRect r = OnScreen(*control);
        // Stops the test before Uniform would read outside the capture.
        ASSERT_TRUE(shot.rect().contains(r)) << name;
        EXPECT_FALSE(Uniform(shot, r)) << name;
    }
    form.Unload();
    DoEvents();
}

}  // namespace
}  // namespace rvz
