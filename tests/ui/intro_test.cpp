/*
 * Exercises the Intro form in its two roles: the start screen put up by ShowIntro, and the modal
 * About box put up by ShowAboutBox. Start-screen tests open the form, fetch it through
 * FormInstance and inspect or click it directly. About tests hand their checks over as a callback,
 * queued before the box opens and run while it is up. Both roles share the global pointer code and
 * the IntroShowing state, so the tests check these as well as the form's own controls.
 */
#include "core/pointer.h"
#include "platform/events.h"
#include "platform/pointer.h"
#include "ui/intro.h"
#include "help_fixture.h"
#include "support/on_screen.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QWindow>

#include <cmath>

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

class IntroTest : public HelpAsstTest {
protected:
    static Intro& Window() { return FormInstance<Intro>(); }
    // The pointer moved over the window's background.
    static void MoveOverBackground(Intro& window) {
        // No button is held, so this counts as a plain hover. sendEvent delivers straight to the
        // container without a hit test and returns once it is handled, so callers can check the
        // result on the next line.
        QMouseEvent move(QEvent::MouseMove, QPointF(20, 20), QPointF(20, 20), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(window.ContainerWidget(), &move);
    }
    // Shows the About box and works it as the user would (it is closed afterwards if left up).
    static void ShowAbout(const std::function<void(Intro&)>& work) {
        // The answer has to be queued before ShowAboutBox runs, because the work is done while the
        // box is open. The lambda keeps its own copy of the work.
        QueuedWindowAnswers().push_back([work](Form& form) {
            work(static_cast<Intro&>(form));
            // The work may already have closed the box, so the form is touched only if an Intro is
            // still loaded; the order of the two conditions matters.
            if (FormLoaded<Intro>() && form.isVisible()) form.Unload();
        });
        ShowAboutBox();
    }
};

TEST_F(IntroTest, TheStartScreenShowsVersionAndBuildWithoutButtonOrLink) {
    ShowIntro();
    Intro& window = Window();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.IsModal());
    EXPECT_TRUE(IntroShowing());
    EXPECT_TRUE(window.Topmost());
    EXPECT_EQ(window.Label3[0].Caption(), QStringLiteral("Version 2019"));
    EXPECT_EQ(window.Label5.Caption(), QStringLiteral("Build 191026"));
    // Captions hold a literal ampersand doubled, and Caption() returns that raw text, so both
    // characters are expected here.
    EXPECT_EQ(window.lblLoading.Caption(), QStringLiteral("Loading Zodazoda && Ruvuduz"));
    EXPECT_FALSE(window.Command2.Visible());
    EXPECT_FALSE(window.weblab.Visible());
    EXPECT_EQ(Core().CurrentPointerCode, pointercode::Wait);
    EXPECT_EQ(window.ScaleWidth(), 394);
    EXPECT_EQ(window.ScaleHeight(), 262);

    SetLoadingText(QStringLiteral("Loading card images..."));
    EXPECT_EQ(window.lblLoading.Caption(), QStringLiteral("Loading card images..."));
    UnloadIntro();
    EXPECT_FALSE(FormLoaded<Intro>());
    EXPECT_FALSE(IntroShowing());
    SetLoadingText(QStringLiteral("after"));
    EXPECT_FALSE(FormLoaded<Intro>()) << "the loading line brings no window back";
}

TEST_F(IntroTest, TheTitleIsInTheSerifFaceAndTheLinkInTheSansFace) {
    // Without the font installed the label could not report this face, so the test is skipped
    // instead of failing on such a machine.
    if (!QFontDatabase::families().contains(QStringLiteral("Liberation Serif"))) GTEST_SKIP() << "no Liberation faces";
    ShowIntro();
    EXPECT_EQ(Window().Label1[1].FontName(), QStringLiteral("Liberation Serif"));
    EXPECT_TRUE(Window().Label1[0].FontItalic());
    EXPECT_EQ(Window().weblab.FontName(), QStringLiteral("Liberation Sans"));
}

// Each title line takes the largest size, from its designed one down in quarter points, at which
// it fits its label: the size found must be the one a walk down through every size finds.
TEST_F(IntroTest, EachTitleTakesTheLargestQuarterPointSizeThatFitsItsLabel) {
    ShowIntro();
    struct Case {
        int index;
        double designed;
    };
    // Index and designed point size of each title line. Quarter points are exact in binary, so the
    // sizes can be compared for plain equality.
    for (const Case& c : {Case{0, 24}, Case{1, 33.75}, Case{4, 12.75}}) {
        const Label& label = Window().Label1[c.index];
        // The label draws "&&" as one ampersand; measuring the raw caption would make the text too
        // wide.
        const QString text = QString(label.Caption()).replace(QStringLiteral("&&"), QStringLiteral("&"));
        QFont font = label.Font();
        // Captures the font by reference, so each call measures the size the loop has just set.
        const auto fits = [&] {
            // The text wraps at the label's width in a rectangle four labels high, which leaves
            // room to report a height that is too large. The width is compared as well, since a
            // single word too long to wrap can stick out sideways.
            const QRect needed =
                QFontMetrics(font).boundingRect(QRect(0, 0, label.Width(), 4 * label.Height()), Qt::TextWordWrap, text);
            return needed.height() <= label.Height() && needed.width() <= label.Width();
        };
        // The walk starts at the designed size, for example 12.75, then 12.5, 12.25 and so on, and
        // ends at the first size that fits or once 6 points is reached.
        font.setPointSizeF(c.designed);
        while (!fits() && font.pointSizeF() > 6) font.setPointSizeF(font.pointSizeF() - 0.25);
        EXPECT_EQ(label.Font().pointSizeF(), font.pointSizeF()) << c.index;
        EXPECT_EQ(Window().Label1[c.index + (c.index == 4 ? 1 : 2)].Font().pointSizeF(), font.pointSizeF()) << "its shadow";
    }
}

TEST_F(IntroTest, AClickOnTheTitleClosesAsTheBackgroundDoes) {
    // The title, its shadow and (-1) the background.
    for (int index : {1, 5, -1}) {
        // Opened afresh in each pass, because the click of the pass before has unloaded the form.
        ShowIntro();
        Intro& window = Window();
        if (index >= 0) {
            window.Label1[index].OnClick();
        } else {
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(30, 220), QPointF(30, 220), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            // A release event reports the buttons still held afterwards, hence NoButton here where
            // the press has LeftButton.
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(30, 220), QPointF(30, 220), Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QApplication::sendEvent(window.ContainerWidget(), &press);
            QApplication::sendEvent(window.ContainerWidget(), &release);
        }
        // Asks only the global functions: after the click the window reference must not be used.
        EXPECT_FALSE(FormLoaded<Intro>()) << index;
        EXPECT_FALSE(IntroShowing()) << index;
    }
}

TEST_F(IntroTest, TheAboutBoxAddsOkAndTheLinkAndOkCloses) {
    // Proves that the callback ran; otherwise its checks could be passed over unnoticed.
    bool seen = false;
    ShowAbout([&seen](Intro& window) {
        seen = true;
        EXPECT_TRUE(window.IsModal());
        EXPECT_TRUE(window.Command2.Visible());
        EXPECT_EQ(window.Command2.Caption(), QStringLiteral("OK"));
        EXPECT_TRUE(window.weblab.Visible());
        EXPECT_EQ(window.weblab.Caption(), QStringLiteral("www.farrowdale-games.example"));
        EXPECT_EQ(window.Label3[0].Caption(), QStringLiteral("Version 2019"));
        EXPECT_EQ(window.lblLoading.Caption(), QString());
        EXPECT_TRUE(IntroShowing());
        // OK closes the box itself, so the unload that ShowAbout keeps in reserve is not needed.
        window.Command2.Click();
    });
    EXPECT_TRUE(seen);
    EXPECT_FALSE(FormLoaded<Intro>());
    EXPECT_FALSE(IntroShowing());
    EXPECT_EQ(Core().CurrentPointerCode, pointercode::Normal);
    EXPECT_TRUE(HelpAsst().AboutMode) << "it stays for the run";
}

TEST_F(IntroTest, WithAutoDialogThePointerGoesToOkOfTheAboutBoxOnceItShows) {
    const QPoint parked(3, 4);
    for (const bool autoDialog : {true, false}) {
        SCOPED_TRACE(autoDialog);
        prefsDouble.autoDialog = autoDialog;
        // Parked again in each pass, so that the position left by the first pass cannot decide the
        // second.
        pointer::MoveTo(parked.x(), parked.y());
        QPoint target, shown;
        ShowAbout([&](Intro& window) {
            // The pointer is moved only once the box shows, and mapToGlobal needs the window in
            // its final place, so both are read after this wait.
            WaitUntilOnScreen(window);
            const CommandButton& ok = window.Command2;
            // Half the width and 66 % of the height, rounded: a button of 100 by 30 gives (50,
            // 20), as 19.8 rounds up.
            target = ok.mapToGlobal(QPoint(static_cast<int>(std::lround(ok.Width() * 0.5)), static_cast<int>(std::lround(ok.Height() * 0.66))));
            shown = pointer::Position();
        });
        EXPECT_EQ(shown, autoDialog ? target : parked);
    }
}

TEST_F(IntroTest, TheLinkLightsUpUnderThePointerAndOpensOurPage) {
    ShowAbout([this](Intro& window) {
        window.weblab.OnMouseMove(0, 0, 3, 3);
        EXPECT_TRUE(window.weblab.FontUnderline());
        EXPECT_EQ(window.weblab.ForeColor(), 0xFFFFFFu);
        EXPECT_EQ(Core().CurrentPointerCode, pointercode::Hand);
        // A marker: if the next move within the link set the pointer again, the 0 would be
        // overwritten.
        Core().CurrentPointerCode = 0;
        window.weblab.OnMouseMove(0, 0, 4, 3);
        EXPECT_EQ(Core().CurrentPointerCode, 0) << "moving within the link changes nothing";
        // The link gets no event for the pointer leaving it; the move over the background is what
        // puts its look and the pointer back.
        MoveOverBackground(window);
        EXPECT_FALSE(window.weblab.FontUnderline());
        EXPECT_EQ(window.weblab.ForeColor(), 0xE0E0E0u);
        EXPECT_EQ(Core().CurrentPointerCode, pointercode::Normal);
        window.weblab.OnClick();
        EXPECT_EQ(opened, QStringList{QString::fromLatin1(kHomePage)});
        EXPECT_TRUE(FormLoaded<Intro>()) << "the window stays open";
    });
}

}  // namespace
}  // namespace rvz::testing
