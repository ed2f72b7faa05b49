/*
 * Checks how layout files in two folders become the list of card designs, and how that list fills
 * the design and back lists of the preferences window. Each test writes files first, then loads,
 * then reads the shared state and the window's items; files written after the first load are not
 * seen while the list counts as made. The last test covers the two string helpers for file names
 * and needs no fixture.
 */
#include "card_fixture.h"

#include "core/error_report.h"
#include "display/cards/design_lists.h"
#include "prefs/state.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

class DesignListsTest : public CardDisplayTest {
protected:
    // With no lines given the file is empty, which is enough where a test looks only at names: the
    // listing goes by the file name, and the content matters once back names are read.
    void Own(const QString& file, const QStringList& lines = {}) {
        Root().Write(QStringLiteral("documents/scores/CustomCards/Layouts/") + file, lines.join(QStringLiteral("\r\n")).toLatin1());
    }
    void Program(const QString& file, const QStringList& lines = {}) { WriteLayout(file, lines); }
};

// The last character before ".txt" is the size class and the rest is the name, so "Big12.txt" is
// the design "Big1" of class 2, not "Big" of class 12. Own designs come before the program's.
TEST_F(DesignListsTest, EveryLayoutFileIsADesignOfItsClass) {
    Own(QStringLiteral("Blue3.txt"));
    Own(QStringLiteral("notes.txt"));
    Program(QStringLiteral("Big12.txt"));
    Program(QStringLiteral("Standard3.txt"));
    Program(QStringLiteral("x.tx"));
    LoadCardDesignNames();
    const std::vector<CardDesignEntry>& list = S().CardDesignList;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].Name, QStringLiteral("Blue"));
    EXPECT_EQ(list[0].Origin, kOwnDesign);
    EXPECT_EQ(list[0].SizeClass, 3);
    EXPECT_EQ(list[1].Name, QStringLiteral("Big1"));
    EXPECT_EQ(list[1].Origin, kProgramDesign);
    EXPECT_EQ(list[1].SizeClass, 2);
    EXPECT_EQ(list[2].Name, QStringLiteral("Standard"));
    EXPECT_TRUE(S().CardDesignsListed);
    EXPECT_TRUE(ReportedErrors().empty()) << "a stray text file is no design, and no failure";
}

TEST_F(DesignListsTest, TheListsOfAClassWithTheChosenDesignsSelected) {
    Own(QStringLiteral("Blue3.txt"), {QStringLiteral("BackName1 = Sky"), QStringLiteral("BackName2 = Sea")});
    Program(QStringLiteral("Standard3.txt"), {QStringLiteral("BackName1 = Lattice")});
    Program(QStringLiteral("Aqua3.txt"));
    Program(QStringLiteral("Standard2.txt"));
    S().CardLayout.CardSizeClass = 3;
    Prefs().CardDeckDesign = QStringLiteral("Standard");
    Prefs().CardBackDesign = QStringLiteral("Blue *");
    LoadCardDesignCombo(3);
    // An own design is shown with " *" after its name, and the preference stores it in that form.
    // The items are in order of name, though the own design is found first; Standard2 is missing
    // because it is of class 2.
    const QStringList designs = {QStringLiteral("Aqua"), QStringLiteral("Blue *"), QStringLiteral("Standard")};
    EXPECT_EQ(prefsWindow.cboCardDesign.items, designs);
    EXPECT_EQ(prefsWindow.cboCardBack.items, designs);
    EXPECT_EQ(prefsWindow.cboCardDesign.selected, 2);
    EXPECT_EQ(prefsWindow.cboCardBack.selected, 1);
    // These are the back names of the chosen back design, Blue, not of the card design, Standard.
    EXPECT_EQ(prefsWindow.Combo1.items, (QStringList{QStringLiteral("Sky"), QStringLiteral("Sea")}));
    EXPECT_FALSE(prefsWindow.configLoading);
    // Without a back design of its own the back list follows the design list.
    Prefs().CardBackDesign.clear();
    LoadCardDesignCombo(3);
    EXPECT_EQ(prefsWindow.cboCardBack.selected, 2);
    EXPECT_EQ(prefsWindow.Combo1.items, QStringList{QStringLiteral("Lattice")});
}

TEST_F(DesignListsTest, NoDesignsOrTheChosenOnesGoneLeaveTheListsWithoutSelection) {
    Prefs().CardDeckDesign = QStringLiteral("Gone");
    Prefs().CardBackDesign = QStringLiteral("Gone");
    // A leftover item, to show that the list is emptied even when there is no design to fill it
    // from.
    prefsWindow.Combo1.items = {QStringLiteral("old")};
    LoadCardDesignCombo(2);
    EXPECT_TRUE(prefsWindow.cboCardDesign.items.isEmpty());
    EXPECT_EQ(prefsWindow.cboCardBack.selected, -1);
    EXPECT_TRUE(prefsWindow.Combo1.items.isEmpty());
    Program(QStringLiteral("Standard2.txt"));
    // The list is made once, so the flag is cleared to have the next load look at the folder
    // again.
    S().CardDesignsListed = false;
    LoadCardDesignCombo(2);
    EXPECT_EQ(prefsWindow.cboCardDesign.items, QStringList{QStringLiteral("Standard")});
    EXPECT_EQ(prefsWindow.cboCardDesign.selected, -1);
    EXPECT_TRUE(prefsWindow.Combo1.items.isEmpty());
    EXPECT_TRUE(ReportedErrors().empty());
    EXPECT_FALSE(prefsWindow.configLoading);
}

TEST_F(DesignListsTest, TheListIsBuiltOnceAndHoldsAHundredDesigns) {
    // Numbers are padded to three digits, giving D000_2.txt to D100_2.txt: 101 files of class 2,
    // one more than the list takes.
    for (int i = 0; i < 101; ++i) Program(QStringLiteral("D%1_2.txt").arg(i, 3, 10, QLatin1Char('0')));
    LoadCardDesignCombo(2);
    EXPECT_EQ(S().CardDesignList.size(), 100u);
    EXPECT_EQ(prefsWindow.cboCardDesign.items.size(), 100);
    Program(QStringLiteral("Late2.txt"));
    LoadCardDesignCombo(2);
    EXPECT_FALSE(prefsWindow.cboCardDesign.items.contains(QStringLiteral("Late"))) << "found once per run";
}

TEST(DesignNames, StripExtAndStripNulls) {
    EXPECT_EQ(StripExt(QStringLiteral("Blue3.txt")), QStringLiteral("Blue3"));
    // Only a full four-character ending is cut; shorter endings and names without a dot stay
    // whole, and a bare ".txt" leaves nothing.
    EXPECT_EQ(StripExt(QStringLiteral("a.tx")), QStringLiteral("a.tx"));
    EXPECT_EQ(StripExt(QStringLiteral("abc")), QStringLiteral("abc"));
    EXPECT_EQ(StripExt(QStringLiteral(".txt")), QString());
    EXPECT_EQ(StripNulls(QStringLiteral("Blue3.txt")), QStringLiteral("Blue3.txt"));
    // The length of 14 is nine characters, the null and four more. Without it the string would end
    // at the null and there would be nothing to strip.
    EXPECT_EQ(StripNulls(QString::fromUtf16(u"Blue3.txt\0junk", 14)), QStringLiteral("Blue3.txt"));
}

}  // namespace
}  // namespace rvz::testing
