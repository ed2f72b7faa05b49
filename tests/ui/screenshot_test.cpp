// The main window's menus on a real screen: the window with each menu of the bar dropped down in
// turn, and the right-click menu with its "Play" item, kept as build/tests/ui/screenshots/*.png.
#include "ui_fixture.h"

#include "input/table_mouse.h"
#include "platform/events.h"
#include "ui/menu_player.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

class Screenshot : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window->SetCaption(QStringLiteral("Zodazoda & Ruvuduz by Farrowdale Games"));
        window->SetBackColor(0x408000);
        window->resize(800, 560);
        window->Show();
        ASSERT_TRUE(WaitFor([&] { return window->windowHandle() && window->windowHandle()->isExposed(); }, 10000));
        Wait(200);
    }
    // Captures the screen's part around the window while `menu` is shown at `at`.
    void CaptureWithMenu(QMenu& menu, QPoint at, const QString& name) {
        QTimer::singleShot(400, [&menu, name, this] {
            const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
            QDir().mkpath(QStringLiteral("screenshots"));
            const QRect frame = window->frameGeometry().adjusted(-4, -4, 4, 200);
            saved = shot.copy(frame).save(QStringLiteral("screenshots/") + name + QStringLiteral(".png"));
            menu.close();
        });
        menu.exec(at);
    }
    bool saved = false;
};

TEST_F(Screenshot, EachMenuOfTheBar) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "no X server";
    // The Player menu lists the players of the scoreboard folder, as start-up leaves it.
    QDir().mkpath(Core().ScoreboardFolder);
    for (const char* file : {"anna.psb", "bob.psb", "player.psb"}) (void)QFile(Core().ScoreboardFolder + QLatin1Char('/') + QLatin1String(file)).open(QIODevice::WriteOnly);
    Core().PlayerName = QStringLiteral("Player");
    SetPlayerMenu();
    QMenuBar& bar = *window->MenuBar();
    const char* names[] = {"game", "online", "player", "preferences", "view", "assist", "explore", "admin", "help"};
    for (int k = 0; k < 9; ++k) {
        Menu& menu = *menus->BarMenus[k];
        const QRect title = bar.actionGeometry(&menu.Action());
        saved = false;
        menu.Click();
        CaptureWithMenu(menu.Items(), bar.mapToGlobal(title.bottomLeft()), QStringLiteral("menu_") + QLatin1String(names[k]));
        EXPECT_TRUE(saved) << names[k];
    }
}

TEST_F(Screenshot, TheRightClickMenu) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "no X server";
    TableLayout().CanUndo = true;
    PreparemenuPopup(Card(3, 5));
    CaptureWithMenu(menus->menuPopup.Items(), window->mapToGlobal(QPoint(300, 200)), QStringLiteral("menu_popup"));
    EXPECT_TRUE(saved);
}

}  // namespace
}  // namespace rvz::testing
