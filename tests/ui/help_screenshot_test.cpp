// The start screen, the About box, the tip of the day and the help window on a real X server
// (Xvfb under CTest), captured from the screen into screenshots/ for a look at them, and the help
// window's place above the game under a window manager. Without an X server the tests are skipped.
#include "ui/help_asst.h"
#include "help_fixture.h"
#include "support/main_window_double.h"
#include "support/screen_capture.h"
#include "support/window_manager.h"

#include <QFontMetrics>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

class HelpScreenshot : public HelpAsstTest {
protected:
    void SetUp() override {
        HelpAsstTest::SetUp();
        if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "no X server";
        CheckCanDoHTMLHelp();
    }
    static void Capture(Form& window, const QString& name) { CaptureWindow(window, name); }
};

TEST_F(HelpScreenshot, TheStartScreen) {
    ShowIntro();
    SetLoadingText(QStringLiteral("Loading card images..."));
    Capture(FormInstance<Intro>(), QStringLiteral("start_screen"));
    // The title keeps to one line.
    Label& title = FormInstance<Intro>().Label1[1];
    EXPECT_LE(QFontMetrics(title.Font()).horizontalAdvance(QStringLiteral("Zodazoda & Ruvuduz")), title.Width());
}

TEST_F(HelpScreenshot, TheAboutBoxWithTheLinkLit) {
    AnswerNextModal([](Form& form) {
        auto& window = static_cast<Intro&>(form);
        window.weblab.OnMouseMove(0, 0, 2, 2);
        Capture(window, QStringLiteral("about_box"));
        window.Command2.Click();
    });
    ShowAboutBox();
}

TEST_F(HelpScreenshot, TheTipOfTheDay) {
    Prefs().ShowTipOfTheDay = -1;
    HelpAsst().TipsLoaded = false;
    LoadTips();
    // A tip with a preferences topic, so that every button shows.
    int withTopic = 1;
    while (withTopic < HelpAsst().TipCount && !HelpAsst().Tips[withTopic].startsWith(QStringLiteral("2004|"))) ++withTopic;
    AnswerNextModal([withTopic](Form& form) {
        auto& window = static_cast<TipDay&>(form);
        HelpAsst().TipShown.assign(HelpAsst().TipShown.size(), 0);
        ShowTipFrom(withTopic);
        Capture(window, QStringLiteral("tip_of_the_day"));
        window.cmdClose.Click();
    });
    DisplayTip();
}

TEST_F(HelpScreenshot, TheHelpWindow) {
    ShowHelp(QStringLiteral("Card Back Options"));
    HelpWindow* window = OpenHelpWindow();
    ASSERT_NE(window, nullptr);
    Capture(*window, QStringLiteral("help_window"));
    ShowHelp(-1);
    Capture(*window, QStringLiteral("help_index"));
}

// The help window nearly covers the game; a click on the game's visible edge brings the game to the
// front, and the help window stays above it: opened from the game, and opened from a modal window
// that has closed since.
TEST_F(HelpScreenshot, TheHelpWindowStaysAboveTheGame) {
    Openbox wm;
    if (wm.Tried()) {
        ASSERT_TRUE(wm.Running()) << wm.Reason().toStdString();
    }
    if (!wm.Running()) GTEST_SKIP() << wm.Reason().toStdString();
    Form main;
    main.SetCaption(GameTitle);
    main.Move(20 * TwipsPerPixelX(), 10 * TwipsPerPixelY(), 760 * TwipsPerPixelX(), 580 * TwipsPerPixelY());
    main.Show();
    TheMainWindowDouble().mainForm = &main;
    // The window manager made the window active (a window just shown takes the focus a moment later).
    const auto active = [](const QWidget& window) {
        return WaitFor([&] { return ActiveWindow() == static_cast<std::uint32_t>(window.winId()); }, 10000);
    };
    // The game brought to the front as a click on it does, once the toolkit's own requests for the
    // help window are through, and the manager's restacking awaited.
    const auto gameToFront = [&] {
        Wait(500);
        UserBringsToFront(main);
        EXPECT_TRUE(active(main));
        Wait(300);
    };
    ASSERT_TRUE(active(main));

    ShowHelp(QStringLiteral("Introduction"));
    ASSERT_NE(OpenHelpWindow(), nullptr);
    ASSERT_TRUE(active(*OpenHelpWindow()));
    gameToFront();
    EXPECT_GT(StackingPlace(*OpenHelpWindow()), StackingPlace(main)) << "opened from the game";
    OpenHelpWindow()->Unload();

    Form modal;
    modal.SetCaption(QStringLiteral("Scoreboard"));
    AnswerNextModal([&](Form& form) {
        ShowHelp(1021);
        ASSERT_NE(OpenHelpWindow(), nullptr);
        EXPECT_TRUE(active(*OpenHelpWindow()));
        form.Unload();
    });
    modal.Show(true);
    ASSERT_NE(OpenHelpWindow(), nullptr);
    gameToFront();
    EXPECT_GT(StackingPlace(*OpenHelpWindow()), StackingPlace(main)) << "opened from a modal window, closed since";

    OpenHelpWindow()->Unload();
    TheMainWindowDouble().mainForm = nullptr;
}

}  // namespace
}  // namespace rvz::testing
