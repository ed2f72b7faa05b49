#include "ui_fixture.h"

#include "core/message_box.h"
#include "core/state.h"
#include "model/auto_state.h"
#include "model/state.h"
#include "support/message_recorder.h"
#include "ui/menus_availability.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

// The menus while AutoStep or the tutorial plays the player's hand.
class MenusDuringModesTest : public UiTest {
protected:
    // The tutorial plays, as its start leaves the program (busy, the menus' commands not blocked).
    static void TutorialPlays() {
        AutoModeState& a = AutoState();
        a.TutorialMode = true;
        a.AutoActive = true;
        a.AutoSessionOn = true;
        Core().MustWait = true;
        Core().MenuCommandsBlocked = false;
    }
};

// AutoStep's and the tutorial's start disable the menus and enable those that stay usable: Help,
// and during the tutorial View as well, which only shows the game.
TEST_F(MenusDuringModesTest, AModeLeavesHelpOnAndTheTutorialViewToo) {
    for (const bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial ? "the tutorial" : "AutoStep");
        AutoState().TutorialMode = tutorial;
        DisableMenus();
        EnableHelpMenu();
        for (const Menu* menu : menus->BarMenus) {
            const bool usable = menu == &menus->menuHelp || (tutorial && menu == &menus->menuView);
            EXPECT_EQ(menu->Enabled(), usable) << menu->Caption().toStdString();
        }
    }
}

// During the tutorial Help's commands act, the View's commands that only show act too (Points
// Details' box is shown and answered by the player, though the tutorial answers every other box
// unseen), and those that would change the game or the table ring the bell or are greyed.
TEST_F(MenusDuringModesTest, DuringTheTutorialHelpAndWhatOnlyShowsAct) {
    TutorialPlays();
    menus->menuHelp.Click();
    EXPECT_FALSE(Core().MenuCommandsBlocked);
    int bells = Bells();
    menus->menuHelpContents.Click();
    EXPECT_EQ(Bells(), bells) << "the help opens";

    menus->menuView.Click();
    EXPECT_FALSE(menus->menuenabletoolbar.Enabled()) << "the toolbar would lay the table out anew";
    Game().RoundNumber = 2;
    menus->menuScoreTurns.Click();
    ASSERT_EQ(ShownMessages().size(), 1U);
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Points Scored In Round 2"));
    EXPECT_TRUE(AutoState().TutorialMode);
    ShowMessage(QStringLiteral("Not the player's look"), 1, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Other"));
    EXPECT_EQ(ShownMessages().size(), 1U) << "the tutorial's rule for other boxes is back";

    bells = Bells();
    menus->menuShowMeldTypes.Click();
    EXPECT_EQ(Bells(), bells + 1);
    EXPECT_EQ(ShownMessages().size(), 1U);
}

}  // namespace
}  // namespace rvz::testing
