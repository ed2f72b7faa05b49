/*
 * Pins down how the window height limits the four card sizes, how the preferences dialog follows
 * those limits, how the choice is stored, and what a switch of size sets off. Heights go in
 * through the fixture's mainWindow or a screen size prefix, and the limits come out in
 * CardSizeAvailable. The fixture's table, cardDisplay and prefsWindow list the calls made to them,
 * so tests can check their order as well as their presence.
 */
#include "prefs/card_size.h"

#include "prefs/typed_access.h"
#include "prefs_fixture.h"

#include <gtest/gtest.h>

namespace rvz {
namespace {

using CardSizeTest = testing::PrefsNeighbourTest;

// One digit for each size code from 1 to 4, so "1110" means that all but code 4 fit.
QString Fits() {
    QString s;
    for (int code = 1; code <= 4; ++code) s += Prefs().CardSizeAvailable[code] ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

// With no toolbar, code 2 fits from 453 pixels, code 3 from 555 and code 4 from 690. The toolbar's
// height comes off first: 483 - 30 = 453 just admits code 2, while 482 - 30 = 452 does not.
TEST_F(CardSizeTest, TheWindowHeightDecidesWhichSizesFit) {
    const struct {
        double pixels;
        double toolbar;
        const char* fits;
    } cases[] = {
        {452, 0, "1000"}, {453, 0, "1100"},  {554, 0, "1100"},  {555, 0, "1110"},  {689, 0, "1110"},
        {690, 0, "1111"}, {700, 30, "1110"}, {482, 30, "1000"}, {483, 30, "1100"},
    };
    for (const auto& c : cases) {
        // The window's height is in twips, 15 to the pixel, but the toolbar's offset is in pixels.
        mainWindow.outerHeight = c.pixels * 15;
        mainWindow.toolBarTopOffset = c.toolbar;
        // Wiped so that a size reported as fitting was set by this call and not by the case
        // before.
        Prefs().CardSizeAvailable.Fill(false);
        SetCardLimits();
        EXPECT_EQ(Fits(), QString::fromLatin1(c.fits)) << c.pixels << " + " << c.toolbar;
    }
}

TEST_F(CardSizeTest, TheChosenWindowSizeLowersTheDialogsCardSize) {
    // Without a visible dialog CheckCardSizes would leave dialogCardSize alone, as the next test
    // shows.
    prefsWindow.configVisible = true;
    // Option 1 only lowers a size that is too large: under "80" 4 becomes 3, but 1 stays 1. Option
    // 3 takes the largest that fits, and option 2 the one below it, whatever was set before: under
    // "12" they turn 1 into 4 and 3.
    const struct {
        const char* prefix;
        int resizeOption;
        int before;
        int after;
    } cases[] = {
        {"64", 1, 4, 2}, {"64", 2, 4, 1}, {"64", 3, 4, 2}, {"80", 1, 4, 3}, {"80", 1, 1, 1},
        {"12", 1, 4, 4}, {"12", 1, 1, 1}, {"12", 2, 1, 3}, {"12", 3, 1, 4},
    };
    for (const auto& c : cases) {
        prefsWindow.cardResizeOption = c.resizeOption;
        prefsWindow.dialogCardSize = c.before;
        SelectCardSize(c.before);
        CheckCardSizes(QString::fromLatin1(c.prefix));
        EXPECT_EQ(prefsWindow.dialogCardSize, c.after)
            << c.prefix << " option " << c.resizeOption << " from " << c.before;
        // The size in use has to move along with the dialog's.
        EXPECT_EQ(CurrentCardSize(), c.after);
    }

    // "Cu" takes its height from here: 560 lies between 555 and 690, so code 3 is the largest that
    // fits.
    Prefs().CustomHeight = 560;
    prefsWindow.cardResizeOption = 1;
    prefsWindow.dialogCardSize = 4;
    CheckCardSizes(QStringLiteral("Cu"));
    EXPECT_EQ(Fits(), QStringLiteral("1110"));
    EXPECT_EQ(prefsWindow.dialogCardSize, 3);
}

TEST_F(CardSizeTest, TheDialogsCardSizeIsLeftAloneWhileHiddenOrFilling) {
    // Relies on configVisible still being false, as nothing has set it in this test.
    prefsWindow.dialogCardSize = 4;
    CheckCardSizes(QStringLiteral("64"));
    EXPECT_EQ(prefsWindow.dialogCardSize, 4);

    prefsWindow.configVisible = true;
    prefsWindow.screenSizeComboLoading = true;
    CheckCardSizes(QStringLiteral("64"));
    // The limits are worked out even while the combo fills; only the dialog's size is held back.
    EXPECT_EQ(Fits(), QStringLiteral("1100"));
    EXPECT_EQ(prefsWindow.dialogCardSize, 4);
}

TEST_F(CardSizeTest, TheStoredCodeCarriesTheAutosizeModeAfterABlank) {
    // The mode is the tens digit and the size the units: size 3 per window gives 13, size 4 with
    // the largest mode gives 24. Size 0 stays a valid entry.
    const struct {
        int current;
        bool perWindow;
        bool largest;
        const char* stored;
    } cases[] = {
        {2, false, false, " 2"}, {3, true, false, " 13"}, {4, false, true, " 24"},
        {0, false, false, " 0"}, {0, true, false, " 10"}, {0, false, true, " 20"},
    };
    for (const auto& c : cases) {
        SelectCardSize(c.current);
        Prefs().AutoSizePerWindow = c.perWindow;
        Prefs().AutoSizeLargest = c.largest;
        SaveCardSize();
        EXPECT_EQ(Stored(QStringLiteral("Fred"), QStringLiteral("CardSize")), QString::fromLatin1(c.stored));
        // The blank must not disturb reading the number back. The default 99 equals no expected
        // value, so a missing entry would show.
        EXPECT_EQ(IniReadInteger(QStringLiteral("Fred"), QStringLiteral("CardSize"), 99),
                  QString::fromLatin1(c.stored).trimmed().toInt());
    }
    // Under this name nothing may be saved for Fred. The last case left " 20" and the largest mode
    // on, so a save of size 1 would have made it " 21".
    Core().PlayerName = FinishingSentinel;
    SelectCardSize(1);
    SaveCardSize();
    EXPECT_EQ(Stored(QStringLiteral("Fred"), QStringLiteral("CardSize")), QStringLiteral(" 20"));
}

TEST_F(CardSizeTest, ASwitchMakesItsSizeCurrentAndFittingWithoutAutosize) {
    mainWindow.outerHeight = 500 * 15;  // too low for the extra large size
    SwitchToHugeCards(true);
    EXPECT_EQ(cardDisplay.calls, QStringList{QStringLiteral("LoadCards(112)")});
    EXPECT_EQ(CurrentCardSize(), 4);
    // At 500 pixels the height alone admits only codes 1 and 2, so the switch itself must have
    // marked code 4.
    EXPECT_TRUE(Prefs().CardSizeAvailable[4]);
    EXPECT_EQ(table.calls, (QStringList{QStringLiteral("ClearDisplay(4)"), QStringLiteral("RedrawDisplay")}));
    EXPECT_EQ(prefsWindow.calls, QStringList{QStringLiteral("CheckAutoSaveConfig")});

    // With an automatic size the limits stand as the load left them, and nothing is saved.
    prefsWindow.calls.clear();
    Prefs().AutoSizeLargest = true;
    SwitchToHugeCards(false);
    EXPECT_FALSE(Prefs().CardSizeAvailable[4]);
    EXPECT_TRUE(prefsWindow.calls.isEmpty());
}

TEST_F(CardSizeTest, TheStandardSizeLeavesTheTableAloneDuringAReset) {
    Prefs().PrefsReloading = true;
    SwitchToRegularCards(true);
    EXPECT_TRUE(table.calls.isEmpty());
    // The same flag does not hold back the small size, which still clears and redraws.
    SwitchToSmallCards(true);
    EXPECT_EQ(table.calls, (QStringList{QStringLiteral("ClearDisplay(4)"), QStringLiteral("RedrawDisplay")}));
}

TEST_F(CardSizeTest, AFailedLoadPutsBothDesignsBackToStandard) {
    // Makes the load report failure. One design is then checked in memory and the other in the
    // stored preferences.
    cardDisplay.loadResult = false;
    Prefs().CardDeckDesign = QStringLiteral("Antique");
    Prefs().CardBackDesign = QStringLiteral("Antique");
    SwitchToLargeCards(true);
    EXPECT_EQ(Prefs().CardDeckDesign, QStringLiteral("Standard"));
    EXPECT_EQ(Stored(QStringLiteral("Fred"), QStringLiteral("CardBackDesign")), QStringLiteral("Standard"));
    EXPECT_TRUE(prefsWindow.calls.isEmpty());
}

TEST_F(CardSizeTest, SwitchResFreezesAroundTheChoice) {
    SwitchRes(2);
    // An unknown choice still clears and redraws, but with no switch of resolution in between.
    SwitchRes(7);
    EXPECT_EQ(table.calls, (QStringList{QStringLiteral("ClearDisplay(1)"), QStringLiteral("SwitchToRes800"),
                                        QStringLiteral("RedrawDisplay"), QStringLiteral("ClearDisplay(1)"),
                                        QStringLiteral("RedrawDisplay")}));
    EXPECT_FALSE(table.displayFrozen);
    LoadCardSize(3);
    // An unknown code loads nothing, so the one call listed comes from code 3.
    LoadCardSize(9);
    EXPECT_EQ(cardDisplay.calls, QStringList{QStringLiteral("LoadCards(90)")});
}

}  // namespace
}  // namespace rvz
