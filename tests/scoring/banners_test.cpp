/*
 * Checks where CheckScoremasts shows the games won, as the preferences choose: in the main
 * window's caption, on the sheet, in the status bar or, with none of these chosen, in two banners.
 * The tests set preferences, call it and then read a real form's caption, the banners' visibility
 * and pixels, and the calls recorded by the fixture. The form and boxes are reached through shared
 * pointers, which SetUp fills and TearDown clears.
 */
#include "scoring/banners.h"

#include "platform/forms.h"
#include "platform/picturebox.h"
#include "scoring_fixture.h"

#include <QEvent>

#include <gtest/gtest.h>

#include <memory>

namespace rvz::testing {
namespace {

const QString kPlainTitle = QStringLiteral("Zodazoda & Ruvuduz by Farrowdale Games");

// Counts the caption changes of a window.
class TitleChanges final : public QObject {
public:
    int count = 0;
    // Returning false lets the event go on to the window, so counting does not alter how the
    // caption is handled.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowTitleChange) ++count;
        return false;
    }
};

class BannersTest : public ScoringTest {
protected:
    // The starting state has all three other places switched off, which leaves the banners as the
    // place to show the games. The boxes start hidden and white, so a visible box or a coloured
    // pixel must come from the call under test.
    void SetUp() override {
        ScoringTest::SetUp();
        main = std::make_unique<Form>();
        main->SetCaption(kPlainTitle);
        main->installEventFilter(&titleChanges);
        TheMainWindowDouble().mainForm = main.get();
        for (int i = 0; i <= 1; ++i) {
            banners[i] = std::make_unique<PictureBox>(*main);
            banners[i]->Move(0, 0, 120, 44);
            banners[i]->SetBackColor(kWhite);
            banners[i]->SetVisible(false);
            TableBoxes().picBanner[i] = banners[i].get();
        }
        PrefsState& p = Prefs();
        p.SheetScores = false;
        p.StatusScores = false;
        p.TitleBarScores = false;
        // With -1 the caption carries no tournament suffix.
        p.TournamentSequenceCode = -1;
        p.OpponentSkill = 3;
        Scores().PlayerGamesWon = 3;
        Scores().OpponentGamesWon = 2;
    }
    // The shared pointers are cleared before the objects they point to are destroyed, and the
    // boxes go before the form they were built on.
    void TearDown() override {
        TableBoxes().picBanner[0] = nullptr;
        TableBoxes().picBanner[1] = nullptr;
        TheMainWindowDouble().mainForm = nullptr;
        banners[0].reset();
        banners[1].reset();
        main.reset();
        ScoringTest::TearDown();
    }
    // Only an exact match counts, so a pixel blended at the edge of a letter is passed over; one
    // fully coloured pixel is enough.
    static bool HasColour(const PictureBox& box, Color colour) {
        for (int y = 0; y < box.ScaleHeight(); ++y)
            for (int x = 0; x < box.ScaleWidth(); ++x)
                if (box.Point(x, y) == colour) return true;
        return false;
    }

    std::unique_ptr<Form> main;
    std::unique_ptr<PictureBox> banners[2];
    TitleChanges titleChanges;
};

// Each call builds the caption afresh from the plain title: the tournament comes first, then the
// games, 3 and 2 from SetUp. Once the sheet is chosen it takes precedence over the title bar, and
// only the tournament part remains.
TEST_F(BannersTest, OnlyTheTitleBarShowsTheGamesInTheCaption) {
    Prefs().TitleBarScores = true;
    CheckScoremasts();
    EXPECT_EQ(main->Caption(), kPlainTitle + QStringLiteral(" - Fred:3, Expert:2"));
    Prefs().TournamentSequenceCode = 2;
    CheckScoremasts();
    EXPECT_EQ(main->Caption(), kPlainTitle + QStringLiteral(" (Tournament #2) - Fred:3, Expert:2"));
    Prefs().SheetScores = true;
    CheckScoremasts();
    EXPECT_EQ(main->Caption(), kPlainTitle + QStringLiteral(" (Tournament #2)")) << "the sheet shows them instead";
    EXPECT_FALSE(banners[0]->Visible());
    EXPECT_TRUE(cardAreas->statusItems.contains(QStringLiteral("DrawButtonDown(10)")));
}

// With the sheet chosen the caption stays plain, so two calls change nothing. Tournament 4 then
// alters it on the first call, and the second finds it already right.
TEST_F(BannersTest, AnEqualCaptionIsNotSetAgain) {
    Prefs().SheetScores = true;
    titleChanges.count = 0;
    CheckScoremasts();
    CheckScoremasts();
    EXPECT_EQ(titleChanges.count, 0);
    Prefs().TournamentSequenceCode = 4;
    CheckScoremasts();
    CheckScoremasts();
    EXPECT_EQ(titleChanges.count, 1);
}

TEST_F(BannersTest, WithNoPlaceChosenTheBannersShowTheGames) {
    CheckScoremasts();
    EXPECT_TRUE(banners[0]->Visible());
    EXPECT_TRUE(banners[1]->Visible());
    for (const auto& banner : banners) {
        EXPECT_TRUE(HasColour(*banner, RGB(128, 0, 0))) << "the name line in dark red";
        EXPECT_TRUE(HasColour(*banner, RGB(0, 0, 255))) << "the games line in blue";
    }
    EXPECT_EQ(main->Caption(), kPlainTitle);
    EXPECT_TRUE(CallsOf(cardAreas->statusItems, QStringLiteral("DrawButtonDown")).isEmpty());
    EXPECT_TRUE(cardAreas->boxesCleared.contains(QStringLiteral("ClearScoresheet"))) << "the sheet is redrawn last";

    // Choosing the status bar must also hide banners that an earlier call has shown.
    Prefs().StatusScores = true;
    CheckScoremasts();
    EXPECT_FALSE(banners[0]->Visible());
    EXPECT_FALSE(banners[1]->Visible());
}

// Drawing and showing are separate steps: the picture is painted while the box stays hidden, and
// its pixels can still be read.
TEST_F(BannersTest, AFrozenDisplayDrawsTheBannersWithoutShowingThem) {
    TableLayout().DisplayFrozen = true;
    CheckScoremasts();
    EXPECT_FALSE(banners[0]->Visible());
    EXPECT_TRUE(HasColour(*banners[0], RGB(128, 0, 0)));
}

// Only exactly 1 takes the singular, so zero is plural; the leading space is part of the text.
TEST_F(BannersTest, OneGameIsSingular) {
    EXPECT_EQ(BannerGamesLine(1), QStringLiteral(" 1 Game"));
    EXPECT_EQ(BannerGamesLine(0), QStringLiteral(" 0 Games"));
    EXPECT_EQ(BannerGamesLine(12), QStringLiteral(" 12 Games"));
}

// The skill of 6 ends in one reported error instead of an exception leaving the call.
TEST_F(BannersTest, ASkillOutOfRangeIsReported) {
    Prefs().OpponentSkill = 6;
    CheckScoremasts();
    ASSERT_EQ(ReportedErrors().size(), 1u);
    EXPECT_EQ(ReportedErrors()[0].location, QStringLiteral("Scoring:CheckScoremasts"));
}

}  // namespace
}  // namespace rvz::testing
