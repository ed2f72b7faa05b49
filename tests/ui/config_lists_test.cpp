// The preferences window's lists of window sizes, card sizes, flight speeds and skills, filled from
// the settings, and the back colour of its two file boxes.

#include "config_fixture.h"

#include "display/table/card_sizes.h"
#include "display/table/layout_state.h"
#include "platform/folders.h"
#include "platform/screen.h"
#include "prefs/state.h"
#include "ui/config_link.h"
#include "ui/options_lists.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

// Each test puts its values into the screen, TableLayout() or Prefs(), calls a function that fills
// one of the window's lists, and compares the entries, the selected index and what Options() then
// holds. The window comes from FormInstance<Config>() and is not shown, so the filling functions
// are tested apart from an opening. The settings must be in place before the filling, which reads
// them once. The last test reaches the lists through ThePrefsWindowLink() instead, first with no
// window loaded.
class ConfigListsTest : public ConfigTest {
protected:
    // The base TearDown() restores the real screen after it has unloaded the forms; restoring it
    // here first means the window unloads with the real screen already back.
    void TearDown() override {
        screen::UseRealScreen();
        ConfigTest::TearDown();
    }
    // Reads the list from index 0 up, so a comparison with the result checks the order of the
    // entries as well as their texts.
    static QStringList Entries(const ComboBox& list) {
        QStringList entries;
        for (int i = 0; i < list.ListCount(); ++i) entries << list.List(i);
        return entries;
    }
    // A usable screen of that width (the work area as wide, 40 pixels lower than the screen).
    static void UsableWidth(int width) { screen::UseScreen(QSize(width, 768), QRect(0, 0, width, 728)); }
    // Marks at most one size. The marks are cleared first, or the size of the case before would
    // stay in force beside the new one; code 0 leaves none marked.
    static void SizeInForce(int code) {
        TableLayout().WindowSizeChecks.Fill(false);
        if (code > 0) TableLayout().WindowSizeChecks[code] = true;
    }
};

// The fixed sizes have codes 1 to 4, the custom size 5 and the maximised window 6. A code is not a
// list index: at a usable width of 1000 the custom size stands at index 2 because two of the fixed
// sizes are left out.
TEST_F(ConfigListsTest, TheWindowSizesThatFitTheUsableScreen) {
    struct Case {
        int usable;
        int customWidth, customHeight;
        int inForce;
        bool maximised;
        QStringList entries;
        int selected;
        int held;
    };
    // A custom size is listed when both its measures are set: 900 x 0 and 0 x 650 give no entry.
    // Width 700 leaves out 800x600 and what is wider.
    const Case cases[] = {
        // Too narrow for 1024 x 768: the size in force is not offered, nothing is selected.
        {1000, 900, 650, 3, false, {"640x480", "800x600", "Custom (900 x 650)", "Maximized"}, -1, 0},
        {1000, 900, 650, 5, false, {"640x480", "800x600", "Custom (900 x 650)", "Maximized"}, 2, 5},
        // No custom size: "Maximized" follows the last fixed size.
        {1280, 0, 650, 4, false, {"640x480", "800x600", "1024x768", "1280x1024", "Maximized"}, 3, 4},
        {700, 900, 0, 1, false, {"640x480", "Maximized"}, 0, 1},
        // A maximised window wins over the size marked.
        {1280, 0, 0, 2, true, {"640x480", "800x600", "1024x768", "1280x1024", "Maximized"}, 4, 6},
    };
    for (const Case& c : cases) {
        UsableWidth(c.usable);
        Prefs().CustomWidth = c.customWidth;
        Prefs().CustomHeight = c.customHeight;
        SizeInForce(c.inForce);
        window->SetWindowState(c.maximised ? WindowState::Maximized : WindowState::Normal);
        Config& config = FormInstance<Config>();
        // No size has the code 99, so the checks below show that the filling writes the held size
        // itself, also the 0 for nothing selected.
        Options().HeldScreenSize = 99;
        bool quiet = false;
        // This probe takes the place of the list's click handler and notes whether the loading
        // flag was up when the filling selected an entry. It must be set before the filling.
        config.cboScreenSize.OnClick = [&quiet] { quiet = Options().ScreenSizeComboLoading; };
        SetScreenSizeControl();
        const QString where = QStringLiteral("usable %1, in force %2").arg(c.usable).arg(c.inForce);
        EXPECT_EQ(Entries(config.cboScreenSize), c.entries) << where.toStdString();
        EXPECT_EQ(config.cboScreenSize.ListIndex(), c.selected) << where.toStdString();
        EXPECT_EQ(Options().HeldScreenSize, c.held) << where.toStdString();
        EXPECT_EQ(Options().DialogScreenSize, c.held) << where.toStdString();
        // The flag has to be down again after each filling, also one that selected nothing.
        EXPECT_FALSE(Options().ScreenSizeComboLoading);
        // With nothing selected there need be no click, so the probe is consulted only for a case
        // that selects an entry.
        if (c.selected >= 0) {
            EXPECT_TRUE(quiet) << where.toStdString() << ": the list's handler sees the filling";
        }
        // The window goes before `quiet` does, as its handler holds a reference to that local.
        config.Unload(CloseReason::Program);
    }
    // The last case left the main window maximised.
    window->SetWindowState(WindowState::Normal);
}

// One window serves all the cases, so each filling must also replace the entries of the one
// before. Selected is an index in the list, held a size from 1 to 4, or 0 when the current size is
// not offered.
TEST_F(ConfigListsTest, TheCardSizesThatFitTheWindowAndTheDesign) {
    struct Case {
        bool layouts;
        std::array<bool, 4> available;
        int current;
        QStringList entries;
        int selected;
        int held;
    };
    // In the second row size 3 is current but not available, which gives index -1 and held 0. In
    // the first row size 4 is current, yet 2 is held, since only the standard size is left.
    const Case cases[] = {
        // A design in the standard size only: that size, in use from now on.
        {false, {true, true, true, true}, 4, {"Standard"}, 0, 2},
        {true, {true, true, false, false}, 3, {"Small", "Standard"}, -1, 0},
        {true, {true, true, true, true}, 4, {"Small", "Standard", "Large", "Extra Large"}, 3, 4},
        {true, {true, false, true, false}, 1, {"Small", "Large"}, 0, 1},
    };
    Config& config = FormInstance<Config>();
    for (const Case& c : cases) {
        TableLayout().CardLayoutsPresent = c.layouts;
        // Sizes count from 1 in the preferences while the table's array counts from 0, hence the
        // size - 1.
        for (int size = 1; size <= 4; ++size) {
            Prefs().CardSizeAvailable[size] = c.available[static_cast<std::size_t>(size - 1)];
            Prefs().CardSizeCurrent[size] = size == c.current;
        }
        Options().HeldCardSize = 99;
        // The call with 4 comes before the one with 1, while the 99 is still there to show that it
        // was left alone.
        SetCardSizeControl(4);
        EXPECT_EQ(Options().HeldCardSize, 99) << "only the filling of the window records the size";
        SetCardSizeControl(1);
        EXPECT_EQ(Entries(config.cboCardSize), c.entries);
        EXPECT_EQ(config.cboCardSize.ListIndex(), c.selected);
        EXPECT_EQ(Options().HeldCardSize, c.held);
    }
    // The last case made size 1 current. Size 2 is therefore clear here, and the mark found on it
    // below must come from the filling.
    EXPECT_EQ(Prefs().CardSizeCurrent[2], false);
    TableLayout().CardLayoutsPresent = false;
    SetCardSizeControl(1);
    // Falling back to the standard size moves the mark: size 1 loses it and size 2 gets it, so two
    // sizes are not current at once.
    EXPECT_TRUE(Prefs().CardSizeCurrent[2] && !Prefs().CardSizeCurrent[1] && !Prefs().CardSizeCurrent[4]);
}

// Three of the four layout files are not enough; the larger sizes are offered once the fourth
// exists and CheckPlusCards() has looked again.
TEST_F(ConfigListsTest, ADesignMissingALayoutFileOffersOnlyTheStandardSize) {
    for (const char* file : {"Bold1.txt", "Bold2.txt", "Bold3.txt"}) Root().Write(QStringLiteral("program/Cards/Layouts/") + file, "x");
    folders::Reset();  // the test's own program folder
    CheckPlusCards(QStringLiteral("Bold"));
    Config& config = FormInstance<Config>();
    SetCardSizeControl(1);
    EXPECT_EQ(Entries(config.cboCardSize), QStringList{QStringLiteral("Standard")});
    Root().Write(QStringLiteral("program/Cards/Layouts/Bold4.txt"), "x");
    CheckPlusCards(QStringLiteral("Bold"));
    // With each size marked available, the count of four depends on the layouts alone.
    Prefs().CardSizeAvailable.Fill(true);
    SetCardSizeControl(1);
    EXPECT_EQ(config.cboCardSize.ListCount(), 4);
}

// Rates count from 1 and list entries from 0, so rate 7 selects index 6. A rate outside 1 to 8,
// here 12 and 0, selects index 1.
TEST_F(ConfigListsTest, FlightSpeedsAndSkillsSelectTheSettingOrItsDefault) {
    Config& config = FormInstance<Config>();
    const std::pair<int, int> rates[] = {{7, 6}, {8, 7}, {1, 0}, {12, 1}, {0, 1}};
    for (const auto& [rate, index] : rates) {
        Prefs().AnimationRate = rate;
        config.cboAnimateSpeed.Clear();
        SetAnimateSpeedControl();
        EXPECT_EQ(config.cboAnimateSpeed.ListIndex(), index) << "rate " << rate;
    }
    EXPECT_EQ(config.cboAnimateSpeed.List(6), QStringLiteral("800 milliseconds"));
    EXPECT_EQ(config.cboAnimateSpeed.List(7), QStringLiteral("1 Second"));
    EXPECT_EQ(config.cboAnimateSpeed.List(0), QStringLiteral("100 milliseconds"));

    // A skill is its own index, so 0 is a valid skill although it is no valid rate. Skills 9 and
    // -1 fall back to 2, "Standard", and the dialog's skill follows the entry selected.
    const std::pair<int, int> skills[] = {{5, 5}, {0, 0}, {9, 2}, {-1, 2}};
    for (const auto& [skill, index] : skills) {
        Prefs().OpponentSkill = skill;
        config.cboSkill.Clear();
        SetSkillControl();
        EXPECT_EQ(config.cboSkill.ListIndex(), index) << "skill " << skill;
        EXPECT_EQ(Options().DialogSkill, index);
    }
    EXPECT_EQ(Entries(config.cboSkill), (QStringList{"Carefree", "Novice", "Standard", "Expert", "Champion", "Master"}));
}

TEST_F(ConfigListsTest, TheFileBoxesTakeTheDialogsBackColour) {
    Config& config = FormInstance<Config>();
    // Three different parts make a swap of red and blue show up in the comparison.
    Prefs().DialogBackColor = static_cast<int>(RGB(10, 20, 30));
    SetTextBackColors();
    EXPECT_EQ(config.txtMusicFileName.BackColor(), RGB(10, 20, 30));
    EXPECT_EQ(config.txtSoundFileName.BackColor(), RGB(10, 20, 30));
}

// The calls before FormInstance<Config>() must stay there, since that call loads the window and
// they test the answers given without one.
TEST_F(ConfigListsTest, TheStoreAndTheDisplayReachTheWindowsListsAndChoices) {
    PrefsWindowLink& link = ThePrefsWindowLink();
    EXPECT_EQ(link.CardResizeOption(), 1) << "no window loaded";
    link.AddListItem(CardList::Design, QStringLiteral("Lost"));
    EXPECT_EQ(link.SelectedListText(CardList::Design), QString());
    Config& config = FormInstance<Config>();
    EXPECT_EQ(config.cboCardDesign.ListCount(), 0) << "a window not loaded takes nothing";

    // Sorted by character code, "Gamma *" would come before "beta"; index 1 for "beta" below thus
    // depends on letter case being ignored.
    for (const char* design : {"beta", "Alpha", "Gamma *"}) {
        link.AddListItem(CardList::Design, QString::fromLatin1(design));
        link.AddListItem(CardList::Back, QString::fromLatin1(design));
    }
    EXPECT_EQ(Entries(config.cboCardDesign), (QStringList{"Alpha", "beta", "Gamma *"})) << "sorted, letter case aside";
    EXPECT_EQ(link.SelectListText(CardList::Back, QStringLiteral("beta")), 1);
    EXPECT_EQ(link.SelectListText(CardList::Back, QStringLiteral("Beta")), -1) << "an exact match only";
    // The search that failed left the earlier selection in place.
    EXPECT_EQ(link.SelectedListText(CardList::Back), QStringLiteral("beta"));
    link.AddListItem(CardList::BackNames, QStringLiteral("Sky"));
    link.AddListItem(CardList::BackNames, QStringLiteral("Deep Sea"));
    EXPECT_EQ(Entries(config.Combo1), (QStringList{"Sky", "Deep Sea"})) << "in the order added";
    // Index 5 lies beyond the two entries and leaves nothing selected.
    link.SelectListIndex(CardList::BackNames, 5);
    EXPECT_EQ(config.Combo1.ListIndex(), -1);
    link.SelectListIndex(CardList::BackNames, 1);
    EXPECT_EQ(link.SelectedListText(CardList::BackNames), QStringLiteral("Deep Sea"));
    link.ClearList(CardList::Design);
    EXPECT_EQ(config.cboCardDesign.ListCount(), 0);

    // Choice 3 differs from the 1 answered without a window, so the link must have read the
    // button.
    config.optCardResize[3].SetValue(true);
    EXPECT_EQ(link.CardResizeOption(), 3);
    link.SetDialogCardSize(4);
    EXPECT_EQ(Options().DialogCardSize, 4);
    Options().ScreenSizeComboLoading = true;
    EXPECT_TRUE(link.ScreenSizeComboLoading());
}

}  // namespace
}  // namespace rvz::testing
