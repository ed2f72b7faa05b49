// The start screen, the About box, the tip of the day and the help window on a real X server
// (Xvfb under CTest), captured from the screen into screenshots/ for a look at them. Without an X
// server the tests are skipped.
#include "ui/help_asst.h"
#include "help_fixture.h"
#include "support/screen_capture.h"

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

}  // namespace
}  // namespace rvz::testing
