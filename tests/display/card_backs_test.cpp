/*
 * Checks the replacement of card backs by those of another design, and the list of back names
 * offered in the preferences window. Loading reads the other design's picture and marks it as not
 * yet applied; applying copies its six backs into the card bitmap and sets the mark, so loading
 * has to come first.
 */
#include "card_fixture.h"

#include "core/error_report.h"
#include "display/cards/card_backs.h"
#include "display/table/table_link.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

class CardBacksTest : public CardDisplayTest {
protected:
    void SetUp() override {
        CardDisplayTest::SetUp();
        TheTableLayoutLink().SetCardDimensions(58, 57, 77);
        // Room for 13 columns of 58 and 5 rows of 77; white shows where no back was copied.
        S().CardImages = gdi::Surface(754, 385, kWhite);
    }
};

TEST_F(CardBacksTest, TheSixBacksAreCopiedWholeCellsOnce) {
    MakeDesign(QStringLiteral("Other"), {1});
    LoadAltCardBacks(QStringLiteral("Other"), 1);
    EXPECT_FALSE(S().AltCardBacksApplied);
    ApplyAltCardbacks();
    EXPECT_TRUE(S().AltCardBacksApplied);
    const std::pair<int, int> cells[6] = {{2, 4}, {3, 4}, {0, 5}, {1, 5}, {2, 5}, {3, 5}};
    for (int back = 1; back <= 6; ++back) {
        SCOPED_TRACE(back);
        // Back 1 goes to x = 116 and back 6 to x = 406, all in the fifth row at y = 4 * 77 = 308.
        // A card is 57 wide, so offset 56 is its last column and 57 the free one.
        const int x = 58 * (back + 1);
        const Color colour = CellColor(cells[back - 1].first, cells[back - 1].second);
        EXPECT_EQ(S().CardImages.Pixel(x, 308), colour);
        EXPECT_EQ(S().CardImages.Pixel(x + 56, 308 + 76), colour);
        EXPECT_EQ(S().CardImages.Pixel(x + 57, 308), kWhite) << "the cell's free column";
    }
    // Applied already: a second call copies nothing.
    S().CardImages.Fill(kWhite);
    ApplyAltCardbacks();
    EXPECT_EQ(S().CardImages.Pixel(116, 308), kWhite);
}

TEST_F(CardBacksTest, AMissingOrUnreadableBackPictureChangesNothing) {
    // Set beforehand to show that a failed load leaves the mark alone; clearing it would make the
    // next apply try to copy from a null picture.
    S().AltCardBacksApplied = true;
    Root().Write(QStringLiteral("program/Cards/Images/Broken1.bmp"), "no picture");
    for (const char* design : {"Gone", "Broken"}) {
        LoadAltCardBacks(QString::fromLatin1(design), 1);
        EXPECT_TRUE(S().AltCardBacksApplied);
        EXPECT_TRUE(S().CardBackImages.IsNull());
    }
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(CardBacksTest, ClassZeroTakesTheClassOfTheDesignInUse) {
    MakeDesign(QStringLiteral("Other"), {1, 4});
    S().CardLayout.CardSizeClass = 4;
    // Pictures exist for classes 1 and 4, so either could load; the width shows that class 4 was
    // taken.
    LoadAltCardBacks(QStringLiteral("Other"), 0);
    EXPECT_EQ(S().CardBackImages.Width(), 555);
}

TEST_F(CardBacksTest, AnOwnDesignsBackPictureLiesInTheScoreboardFolder) {
    // The trailing " *" marks an own design and is dropped from the file name; the size class is
    // appended.
    EXPECT_EQ(BackPicturePath(QStringLiteral("Blue *"), 2),
              Root().File(QStringLiteral("documents/scores/CustomCards/Images/Blue2.bmp")));
    EXPECT_EQ(BackPicturePath(QStringLiteral("Standard"), 3), Root().File(QStringLiteral("program/Cards/Images/Standard3.bmp")));
}

TEST_F(CardBacksTest, TheBackNamesInTheFilesOrder) {
    S().CardLayout.CardSizeClass = 2;
    // Names keep the order of their lines, not their numbers, and are trimmed, while a comma stays
    // part of the name. Number 7, a key that merely contains BackName and a line starting with an
    // apostrophe are passed over.
    WriteLayout(QStringLiteral("Names2.txt"), {QStringLiteral("BackName3 = Third, with a comma"), QStringLiteral("PipSuitX = 3"),
                                               QStringLiteral("  BackName1=  First "), QStringLiteral("BackName7 = Seventh"),
                                               QStringLiteral("MyBackName2 = Not one"), QStringLiteral("' BackName2 = Comment")});
    prefsWindow.Combo1.items = {QStringLiteral("old")};
    LoadCardBackCombo(QStringLiteral("Names"));
    EXPECT_EQ(prefsWindow.Combo1.items, (QStringList{QStringLiteral("Third, with a comma"), QStringLiteral("First")}));
}

TEST_F(CardBacksTest, ABackNameListThatCannotBeReadIsReportedEmpty) {
    S().CardLayout.CardSizeClass = 2;
    prefsWindow.Combo1.items = {QStringLiteral("old")};
    LoadCardBackCombo(QStringLiteral("Gone"));
    // The old entries go even though the read fails, and unlike a missing back picture this
    // failure is reported.
    EXPECT_TRUE(prefsWindow.Combo1.items.isEmpty());
    ASSERT_EQ(ReportedErrors().size(), 1u);
    EXPECT_EQ(ReportedErrors()[0].location, QStringLiteral("Cardmake:LoadCardBackCombo (Gone)"));
}

}  // namespace
}  // namespace rvz::testing
