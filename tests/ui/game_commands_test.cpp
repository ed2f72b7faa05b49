/*
 * Drives the Game menu by clicking it or calling its command handlers directly, then checks
 * captions, questions and bells. Each test first sets the game, preference or core state it
 * depends on and queues the answer a message box will get. Afterwards it reads the boxes recorded
 * in ShownMessages().
 */
#include "ui_fixture.h"

#include "core/state.h"
#include "model/game_seed.h"
#include "model/state.h"
#include "prefs/state.h"
#include "ui/game_commands.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

class GameCommandsTest : public UiTest {};

TEST_F(GameCommandsTest, TheOpeningWritesTheCaptions) {
    Game().RoundNumber = 1;
    Game().GameNumber = 3;
    menus->menuGame.Click();
    EXPECT_EQ(menus->menuRestartRound.Caption(), QStringLiteral("Restart Round 1"));
    EXPECT_EQ(menus->menuRestartgame.Caption(), QStringLiteral("Restart Game 3"));
    EXPECT_EQ(menus->menuDeal.Caption(), QStringLiteral("Redeal Fresh Game 3"));
    // The source is the game before the current one, so GameNumber 3 gives 2 as the source and 3
    // as the target.
    EXPECT_EQ(menus->menuReplicate.Caption(), QStringLiteral("Replicate Game 2 As Game 3"));
    EXPECT_EQ(menus->MenuQuit.Caption(), QStringLiteral("E&xit"));
    EXPECT_TRUE(menus->menuRestartRound.Enabled());

    // The state changes between two openings, so the captions have to be written anew on each
    // click, not kept from the first.
    Game().RoundNumber = 2;
    menus->menuTerminate.SetVisible(true);
    TableLayout().AwaitingStartClick = true;
    menus->menuGame.Click();
    EXPECT_EQ(menus->menuRestartRound.Caption(), QStringLiteral("Restart Round..."));
    EXPECT_EQ(menus->MenuQuit.Caption(), QStringLiteral("E&xit (Sleep)"));
    EXPECT_FALSE(menus->menuRestartRound.Enabled()) << "waiting for the start button";
}

TEST_F(GameCommandsTest, ANoToTheQuestionChangesNothing) {
    SetGameSeed(1234);
    // Queued before the command runs, because the box takes its answer from here; 2 declines, so
    // the seed stays 1234.
    QueuedMessageAnswers() = {2};
    ClickmenuDeal();
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Redeal Fresh Game"));
    EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("Are You Sure?"));
    EXPECT_EQ(GameSeed(), 1234);
    Prefs().NoRUSure = true;
    // 1 is the Yes answer, and the count below still holds just the box from ClickmenuDeal.
    EXPECT_EQ(ConfirmGameCommand("Restart Game"), 1);
    EXPECT_EQ(ShownMessages().size(), 1u) << "NoRUSure answers Yes unasked";
}

TEST_F(GameCommandsTest, APreviousGameWithoutItsPackIsNotReplicable) {
    ClickmenuReplicate();
    EXPECT_EQ(Bells(), 1);
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].message,
              QStringLiteral("The previous game is not replicable because it was\nplayed with an earlier version."));
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Replicate Previous Game"));
}

TEST_F(GameCommandsTest, BlockedCommandsOnlyRing) {
    Core().MenuCommandsBlocked = true;
    ClickmenuDeal();
    ClickmenuRestartGame();
    ClickmenuRestartRound(false);
    ClickmenuReplicate();
    // One bell for each of the four commands; no box shows, so the block comes before the
    // question.
    EXPECT_EQ(Bells(), 4);
    EXPECT_TRUE(ShownMessages().empty());
}

}  // namespace
}  // namespace rvz::testing
