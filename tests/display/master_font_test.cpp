// The master font, the scaling that follows a change of card size, and the font list.
#include "display/table/master_font.h"

#include "core/error_report.h"
#include "core/system.h"
#include "display/table/boxes.h"
#include "display/table/font_list.h"
#include "display/table/layout_state.h"
#include "display/table/table_geometry.h"
#include "platform/fonts.h"
#include "table_fixture.h"

#include <QFont>

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

class MasterFontTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        Prefs().MasterFontName.clear();
        Prefs().PrefsReloading = false;
        AdjustTableLayout();
    }
    void TearDown() override {
        UseSmallestFontSize({});
        TableTest::TearDown();
    }
    // A change to a cell size from the size before it.
    static void ChangeTo(int cellSize, int newClass, int oldClass) {
        TheTableLayoutLink().cardSize = cellSize;
        CheckCardBounds(newClass, oldClass);
    }
};

TEST_F(MasterFontTest, TheScaleFollowsTheChangeOfClass) {
    const struct {
        int from, to;
        double factor;
    } cases[] = {{1, 1, 1}, {1, 2, 1.25}, {1, 3, 1.5625}, {2, 1, 0.8}, {3, 1, 0.64}, {3, 2, 0.8}, {2, 3, 1.25}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(CardScaleFactor(c.to, c.from), c.factor) << c.from << " to " << c.to;
}

TEST_F(MasterFontTest, TheStatusBarAndTheFontGrowAndShrinkBackUnrounded) {
    ASSERT_EQ(StatusBar().Height(), 21);
    const int bannerWidth = Banner(0).Width();
    // 58 to 112 and back to 72.
    ChangeTo(112, 3, 1);
    EXPECT_EQ(StatusBar().Height(), 33);  // 32.8125 + 0.49 taken whole
    EXPECT_DOUBLE_EQ(TableLayout().MasterFontSize, 8 * 1.5625);
    EXPECT_EQ(TheTableLayoutLink().cardWidth, 111);
    EXPECT_EQ(TheTableLayoutLink().cardHeight, 149);
    ChangeTo(72, 1, 3);
    EXPECT_EQ(StatusBar().Height(), 21);
    EXPECT_DOUBLE_EQ(TableLayout().MasterFontSize, 8);
    // 72 to 90 and back: the banners grow by a quarter and shrink back.
    ChangeTo(90, 2, 1);
    EXPECT_EQ(StatusBar().Height(), 26);
    EXPECT_EQ(Banner(0).Width(), CInt(bannerWidth * 1.25));
    EXPECT_EQ(TheTableLayoutLink().cardHeight, 120);
    ChangeTo(72, 1, 2);
    EXPECT_EQ(StatusBar().Height(), 21);
    EXPECT_EQ(Banner(0).Width(), bannerWidth);
    // The same class: the fonts and the bar keep their sizes, the cards and their boxes follow.
    ChangeTo(58, 1, 1);
    EXPECT_EQ(StatusBar().Height(), 21);
    EXPECT_EQ(DeckBox().Width(), 57);
    EXPECT_EQ(DeckBox().Height(), 77);
    EXPECT_EQ(OpponentArea().Height(), 77);
    EXPECT_EQ(PlayerArea().Height(), 77);
    // The table was laid out again for the new cards: the stock centred in the left column.
    EXPECT_EQ(DeckBox().Left(), 10);
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(MasterFontTest, WhileThePreferencesAreReadAgainOnlyTheCardBoxesFollow) {
    Prefs().PrefsReloading = true;
    const int barTop = StatusBar().Top();
    const int deckLeft = DeckBox().Left();
    ChangeTo(112, 3, 1);
    EXPECT_EQ(DeckBox().Width(), 111);
    EXPECT_EQ(DeckBox().Left(), deckLeft) << "not laid out";
    EXPECT_EQ(StatusBar().Top(), barTop);
    EXPECT_EQ(PlayerArea().Left(), 1);
    EXPECT_EQ(DiscardArea().Height(), 2 * 149 + 2);
    EXPECT_EQ(Upcard().Top(), CInt(TableMat().Top() + 2 - 149 / 3.0));
}

TEST_F(MasterFontTest, AFontThatCannotShrinkEnoughIsToldWhenNoSmallFontsAreThere) {
    // The status bar's face offers nothing below 10 points; "Small Fonts" is not installed here.
    UseSmallestFontSize([](const QString&) { return 10.0; });
    Prefs().MasterFontName = QStringLiteral("DejaVu Sans");
    mainWindow.introShowing = true;
    ChangeTo(72, 1, 2);
    ASSERT_EQ(ShownMessages().size(), 1u);
    const ShownMessage& m = ShownMessages()[0];
    EXPECT_EQ(m.title, QStringLiteral("Error - Cannot adjust font"));
    EXPECT_EQ(m.kind, 1);
    EXPECT_EQ(m.buttons, (QStringList{QStringLiteral("OK"), {}, {}, {}}));
    const QStringList lines = m.message.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[1], QStringLiteral("This program needs to use the \"Small Fonts\" and \"MS Sans Serif\" fonts."));
    EXPECT_TRUE(lines[2].isEmpty());
    EXPECT_TRUE(lines[5].isEmpty());
    EXPECT_FALSE(mainWindow.introShowing);
    // The following SetMasterFont chose a preferred font again.
    EXPECT_EQ(Prefs().MasterFontName, PreferredMasterFont(QString()));
    EXPECT_DOUBLE_EQ(StatusBar().FontSize(), 8 * 0.8);
}

TEST_F(MasterFontTest, TheMasterFontGoesOnEveryTextSurface) {
    TableLayout().MasterFontSize = 11;
    Prefs().MasterFontName = QStringLiteral("Liberation Serif");
    SetMasterFont();
    for (const PictureBox* box : {&StatusBar(), &Scoresheet(), &RulesPanel()}) {
        EXPECT_EQ(box->FontName(), QStringLiteral("Liberation Serif"));
        EXPECT_EQ(box->FontSize(), 11);
        EXPECT_FALSE(box->FontBold());
    }
    EXPECT_EQ(main->FontName(), QStringLiteral("Liberation Serif"));
    // A font that is not installed gives way to a preferred one.
    Prefs().MasterFontName = QStringLiteral("No Such Face");
    SetMasterFont();
    EXPECT_EQ(Prefs().MasterFontName, PreferredMasterFont(QStringLiteral("No Such Face")));
    EXPECT_TRUE(LegalFontName(Prefs().MasterFontName));
}

TEST_F(MasterFontTest, ThePreferredFontIsAnInstalledOne) {
    const QString preferred = PreferredMasterFont(QStringLiteral("No Such Face"));
    EXPECT_TRUE(preferred == QStringLiteral("Tahoma") || preferred == QStringLiteral("Arial") ||
                preferred == QStringLiteral("MS Sans Serif"))
        << preferred.toStdString();
    EXPECT_TRUE(LegalFontName(preferred));
}

TEST_F(MasterFontTest, NamesShrinkOnlyInAFontThatTakesHalfTheSize) {
    Scoresheet().SetFontName(QStringLiteral("DejaVu Sans"));
    Scoresheet().SetFontSize(9);
    Prefs().MasterFontName = QStringLiteral("Liberation Sans");
    EXPECT_TRUE(CanShrinkNames(4));
    UseSmallestFontSize([](const QString&) { return 5.0; });
    EXPECT_FALSE(CanShrinkNames(4));
    EXPECT_TRUE(CanShrinkNames(10));
    EXPECT_EQ(Scoresheet().FontName(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(Scoresheet().FontSize(), 9);
}

TEST(FontList, ASizeInPixelsCountsThreeQuartersOfAPoint) {
    QFont font;
    font.setPixelSize(11);
    EXPECT_DOUBLE_EQ(fonts::PointSize(font), 8.25);
    font.setPixelSize(16);
    EXPECT_DOUBLE_EQ(fonts::PointSize(font), 12);
    font.setPointSizeF(9);
    EXPECT_DOUBLE_EQ(fonts::PointSize(font), 9);
    EXPECT_GT(GetSystemDefaultFontSize(), 0);
    EXPECT_FALSE(GetSystemDefaultFontName().isEmpty());
}

class FontListTest : public TableTest {};

TEST_F(FontListTest, TheMasterFontIsSelectedExactlyWhereverItStands) {
    Form form;
    ComboBox combo(form);
    combo.SetSorted(true);
    const QStringList families = fonts::Families();
    ASSERT_GE(families.size(), 2);
    for (const QString& name : {families.first(), families.last()}) {
        Prefs().MasterFontName = name;
        LoadFontConfig(combo);
        EXPECT_EQ(combo.ListCount(), families.size());
        ASSERT_GE(combo.ListIndex(), 0) << name.toStdString();
        EXPECT_EQ(combo.List(combo.ListIndex()), name);
    }
    // A name no entry has, in other letter case, a metric twin's or no installed face's, selects
    // the family the table is drawn in.
    const QString otherCase = families.first().toLower() == families.first() ? families.first().toUpper()
                                                                               : families.first().toLower();
    for (const QString& name : {otherCase, QStringLiteral("Arial"), QStringLiteral("No Such Face Anywhere")}) {
        if (families.contains(name)) continue;
        Prefs().MasterFontName = name;
        LoadFontConfig(combo);
        ASSERT_GE(combo.ListIndex(), 0) << name.toStdString();
        EXPECT_EQ(combo.List(combo.ListIndex()).toLower(), FontFaceInUse(name).toLower()) << name.toStdString();
    }
    // No master font selects nothing.
    Prefs().MasterFontName.clear();
    LoadFontConfig(combo);
    EXPECT_EQ(combo.ListIndex(), -1);
}

}  // namespace
}  // namespace rvz::testing
