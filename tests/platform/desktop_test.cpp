// Screen measures, fonts, colours and pointers as the game's layout code reads them.
#include "platform/basic.h"
#include "platform/color.h"
#include "platform/events.h"
#include "platform/fonts.h"
#include "platform/forms.h"
#include "platform/pointer.h"
#include "platform/screen.h"

#include <QFontDatabase>
#include <QApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>

#include <gtest/gtest.h>

namespace rvz {
namespace {

// Checks the platform layer's screen measures, colours, fonts and pointers against what Qt itself
// reports, so most expected values are worked out on the running machine and not written down. The
// screen and font tests compare each helper with a fresh Qt measurement, and the palette test uses
// fixed colours. The pointer tests go through a fixture, because they change state shared by the
// whole application. A twip is 1/1440 inch, so a screen of 96 dots per inch gives 15 twips per
// pixel.
TEST(Screen, TwipsPerPixelComeFromTheScreensResolution) {
    const QScreen* s = QGuiApplication::primaryScreen();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(TwipsPerPixelX(), qRound(1440.0 / s->logicalDotsPerInchX()));
    EXPECT_EQ(TwipsPerPixelY(), qRound(1440.0 / s->logicalDotsPerInchY()));
    EXPECT_GT(screen::Width(), 0);
    // Containment allows equality, so a desktop without panels, whose work area is the whole
    // screen, passes too.
    EXPECT_TRUE(QRect(0, 0, screen::Width(), screen::Height()).contains(screen::WorkArea()));
    EXPECT_GT(screen::CaptionHeight(), 0);
    EXPECT_GT(screen::MenuBarHeight(), 0);
}

TEST(Screen, TheMenuBarsHeightFollowsTheApplicationsFont) {
    // Builds a new bar at each call, so it measures with the application font in force at that
    // moment; a height remembered from an earlier font would differ from it.
    const auto fresh = [] {
        QMenuBar bar;
        bar.addMenu(QStringLiteral("&Game"));
        return bar.sizeHint().height();
    };
    const QFont before = QApplication::font();
    EXPECT_EQ(screen::MenuBarHeight(), fresh());
    QFont larger = before;
    larger.setPointSizeF(before.pointSizeF() * 3);
    QApplication::setFont(larger);
    const int taller = screen::MenuBarHeight();
    EXPECT_EQ(taller, fresh());
    // The application font is shared by the whole process, so it is put back here; the checks
    // below also need it back to see the height shrink again.
    QApplication::setFont(before);
    EXPECT_EQ(screen::MenuBarHeight(), fresh());
    EXPECT_LT(screen::MenuBarHeight(), taller);
}

TEST(Fonts, DialogFacesResolveToTheDialogFontAndOthersStay) {
    for (const char* face : {"MS Sans Serif", "MS Shell Dlg", "ms shell dlg 2", ""})
        EXPECT_EQ(fonts::ResolveFaceName(QString::fromLatin1(face)), fonts::DialogFontFamily()) << face;
    EXPECT_EQ(fonts::ResolveFaceName(QStringLiteral("Tahoma")), QStringLiteral("Tahoma"));
    // A dialog face counts as installed through the font it resolves to, even where the system has
    // no face of that name.
    EXPECT_TRUE(fonts::IsInstalled(QStringLiteral("MS Sans Serif")));
    EXPECT_FALSE(fonts::IsInstalled(QStringLiteral("No Such Face Anywhere")));

    const QStringList families = fonts::Families();
    ASSERT_FALSE(families.isEmpty());
    for (qsizetype i = 1; i < families.size(); ++i)
        EXPECT_LE(families[i - 1].compare(families[i], Qt::CaseInsensitive), 0);
    EXPECT_TRUE(families.contains(fonts::DialogFontFamily()));
}

TEST(Fonts, TimesNewRomanAndArialResolveToTheirMetricTwins) {
    if (!QFontDatabase::families().contains(QStringLiteral("Liberation Serif"))) GTEST_SKIP() << "no Liberation faces";
    EXPECT_EQ(fonts::ResolveFaceName(QStringLiteral("times new roman")), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(fonts::ResolveFaceName(QStringLiteral("Arial")), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(fonts::Make(QStringLiteral("Arial"), 8.25, true).family(), QStringLiteral("Liberation Sans"));
}

TEST(Fonts, TypewriterFacesResolveToAnInstalledFixedPitchFace) {
    // The face depends on the machine, so the test first requires both names to agree and pins the
    // name only where Liberation Mono is present.
    const QString fixed = fonts::ResolveFaceName(QStringLiteral("Courier"));
    EXPECT_EQ(fonts::ResolveFaceName(QStringLiteral("courier new")), fixed);
    EXPECT_TRUE(fonts::IsInstalled(QStringLiteral("Courier")));
    if (QFontDatabase::families().contains(QStringLiteral("Liberation Mono"))) {
        EXPECT_EQ(fixed, QStringLiteral("Liberation Mono"));
    }
    const QFontMetrics m(fonts::Make(QStringLiteral("Courier"), 10));
    // Narrow and wide letters advance equally only in a fixed-pitch face.
    EXPECT_EQ(m.horizontalAdvance(QStringLiteral("iiii")), m.horizontalAdvance(QStringLiteral("MMMM")));
}

// In the entries checked, 1 is blue, 2 green and 4 red at 128, and adding 8 raises them to 255: 12
// is 8 + 4, full red. An index past 15 throws.
TEST(Colors, TheSixteenColourPalette) {
    EXPECT_EQ(QBColor(0), RGB(0, 0, 0));
    EXPECT_EQ(QBColor(1), RGB(0, 0, 128));
    EXPECT_EQ(QBColor(2), RGB(0, 128, 0));
    EXPECT_EQ(QBColor(4), RGB(128, 0, 0));
    EXPECT_EQ(QBColor(9), RGB(0, 0, 255));
    EXPECT_EQ(QBColor(12), RGB(255, 0, 0));
    EXPECT_EQ(QBColor(15), RGB(255, 255, 255));
    EXPECT_THROW(QBColor(16), RuntimeError);
}

TEST(Fonts, TextIsMeasuredByItsWidestLineAndItsLineCount) {
    const QFont font = fonts::Make(QStringLiteral("MS Sans Serif"), 10, true);
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(font.pointSizeF(), 10);
    const QFontMetrics m(font);
    EXPECT_EQ(fonts::TextWidth(font, QStringLiteral("ab\r\nlonger line\nx")), m.horizontalAdvance(QStringLiteral("longer line")));
    // Three lines, so "\r\n" counts as one break, and no leading is added between lines.
    EXPECT_EQ(fonts::TextHeight(font, QStringLiteral("ab\r\nlonger line\nx")), 3 * m.height());
    EXPECT_EQ(fonts::TextHeight(font, QStringLiteral("Hg")), m.height());
}

class PointerTest : public ::testing::Test {
protected:
    // Runs even after a failed assertion, so no override cursor or form leaks into the next test.
    void TearDown() override {
        pointer::Reset();
        UnloadAllForms();
        DoEvents();
    }
};

TEST_F(PointerTest, TheProgramWidePointerOverridesEveryWindowUntilItIsZero) {
    pointer::SetProgramPointer(pointer::Hourglass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    pointer::SetProgramPointer(pointer::NoDrop);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);

    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    pointer::SetProgramImage(pointer::FromImage(image, 11, 6));
    pointer::SetProgramPointer(pointer::Custom);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BitmapCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor()->hotSpot(), QPoint(11, 6));

    pointer::SetProgramPointer(pointer::Default);
    // One return to Default clears the cursor after three settings, so each setting must replace
    // the last; cursors stacked in Qt would leave an earlier one showing.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(pointer::ProgramPointer(), pointer::Default);
}

TEST_F(PointerTest, AWindowKeepsItsOwnPointerAndMovingThePointerNeverFails) {
    Form& form = FormInstance<Form>();
    form.SetMousePointer(pointer::SizeWE);
    EXPECT_EQ(form.cursor().shape(), Qt::SizeHorCursor);
    form.SetMouseIcon(pointer::FromImage(QImage(32, 32, QImage::Format_ARGB32), 16, 15));
    // Giving the window an icon selects Custom by itself, replacing the SizeWE set before.
    EXPECT_EQ(form.MousePointer(), pointer::Custom);
    EXPECT_EQ(form.cursor().hotSpot(), QPoint(16, 15));
    form.SetMousePointer(pointer::Default);
    EXPECT_EQ(form.cursor().shape(), Qt::ArrowCursor);
    pointer::MoveTo(5, 7);  // wherever the window system allows it
    (void)pointer::Position();
}

}  // namespace
}  // namespace rvz
