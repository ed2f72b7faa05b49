/*
 * Runs the last step of start-up, FinishLoading, and the press of the start button,
 * ClickButtonToStart. Entries in the settings file decide which messages come first; then a saved
 * game goes on, a deal is made at once, or the start button waits. Doubles and recorders stand in
 * for the main window, the menus, the automatic modes and the opponent, and keep the calls made to
 * them as text. Some tests run FinishLoading several times in one fixture, and clear the recorded
 * messages or calls in between so that each run is judged alone.
 */
#include "game/finish_loading.h"
#include "support/remark_record.h"

#include "core/pointer.h"
#include "core/message_box.h"
#include "core/startup.h"
#include "core/state.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "game/round_setup.h"
#include "model/game_seed.h"
#include "platform/pointer.h"
#include "prefs/core_link.h"
#include "prefs/typed_access.h"
#include "support/automode_recorder.h"
#include "support/game_fixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

const QString kProgram = QStringLiteral("Rovavuzi");
const QString kWelcomeTitle = QStringLiteral("Welcome To Zodazoda & Ruvuduz");
const QString kNoticeTitle = QStringLiteral("Zodazoda & Ruvuduz - Notification Of Rule Changes");

// The end of start-up with the main window loaded but still hidden, as the step after loading
// leaves it when no game starts at once.
class FinishLoadingTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Neighbours().prefs = &ThePrefsForCore();
        // FinishLoading shows the main window through this link, so it is given a form owned by
        // the fixture. TearDown hides that form again before the base class cleans up.
        TheMainWindowDouble().mainForm = &main;
        QDir().mkpath(Core().ScoreboardFolder);
        // A fixed seed gives the same cards on each run. The test that plays a real trick needs
        // this, as it counts on the player leading the first round.
        SetGameSeed(777);
        Prefs().AutoStart = false;  // the start button waits unless a test deals at once
    }
    void TearDown() override {
        main.Hide();
        GameTest::TearDown();
    }
    // A player who has run the program before.
    static void Returning(bool toldOfRuleChanges) {
        // Without this entry the run counts as the first and brings up the welcome. The entry
        // checked next tells whether the notice of rule changes has been seen.
        IniWrite(kProgram, QStringLiteral("FirstRun"), 0, 9999);
        if (toldOfRuleChanges) IniWrite(kProgram, QStringLiteral("V14Checked"), true, 9999);
    }

    Form main;
};

TEST_F(FinishLoadingTest, AFirstRunWelcomesOffersANewNameAndStartsTheTutorial) {
    // Nothing is queued, so each box gives its default answer: for the welcome that is 2,
    // "Tutorial".
    FinishLoading();
    ASSERT_EQ(ShownTitles(), (QStringList{kWelcomeTitle, kWelcomeTitle})) << "the welcome, then the new name; no rule changes";
    const ShownMessage& welcome = ShownMessages()[0];
    EXPECT_TRUE(welcome.message.startsWith(QStringLiteral("As this is the first time that you have played Zodazoda && Ruvuduz, you\r\n")));
    EXPECT_TRUE(welcome.message.endsWith(QStringLiteral("at any point in order to see what you may do and how to do it.")));
    EXPECT_EQ(welcome.buttons, (QStringList{QStringLiteral("Skip"), QStringLiteral("Tutorial"), {}, {}}));
    EXPECT_EQ(welcome.defaultAnswer, 2);
    const ShownMessage& rename = ShownMessages()[1];
    EXPECT_TRUE(rename.message.contains(QStringLiteral("The default player name in Zodazoda && Ruvuduz is \"Player\".")));
    EXPECT_EQ(rename.buttons, (QStringList{QStringLiteral("Rename"), QStringLiteral("Skip"), {}, {}}));
    // The second box was answered with "Rename", which shows as a call of the menu command for
    // changing the name.
    EXPECT_TRUE(RecordedMenus().calls.contains(QStringLiteral("clickmenuchangename")));

    // The tutorial starts last, once the table and the start button are ready.
    EXPECT_TRUE(TableLayout().AwaitingStartClick);
    EXPECT_TRUE(main.isVisible());
    const AutoModeRecorder& autoModes = RecordedAutoModes();
    // The tutorial is started through the same call as automatic play, so the two flags are needed
    // to tell which of them is running.
    EXPECT_TRUE(AutoState().TutorialMode);
    EXPECT_FALSE(AutoState().AutoPlayMode);
    EXPECT_EQ(autoModes.calls.last(), QStringLiteral("EnactAutoPlay(True)"));
    EXPECT_TRUE(TheMainWindowDouble().mouseTimerEnabled);

    // A first run marks the rule changes as seen without showing them, and itself as done. The
    // next start is then an ordinary one without either message.
    EXPECT_EQ(IniReadInteger(kProgram, QStringLiteral("V14Checked"), 0), -1);
    EXPECT_EQ(IniReadInteger(kProgram, QStringLiteral("FirstRun"), -1), 0);
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(FinishLoadingTest, SkippingTheWelcomeLeavesTheStartButtonWaiting) {
    // The offer of a new name is made only under the default name "Player", so another name leaves
    // the welcome as the only box.
    Core().PlayerName = QStringLiteral("Fred");
    QueuedMessageAnswers() = {1};
    FinishLoading();
    EXPECT_EQ(ShownTitles(), QStringList{kWelcomeTitle}) << "a named player is not offered a new name";
    EXPECT_FALSE(RecordedAutoModes().calls.contains(QStringLiteral("EnactAutoPlay(True)")));
    EXPECT_TRUE(TableLayout().AwaitingStartClick);
    EXPECT_EQ(Game().DealCounter, 0);
    EXPECT_EQ(Game().StockPointer, -1) << "the start button's wait leaves no stock card drawn";
    EXPECT_FALSE(Core().MustWait);
}

TEST_F(FinishLoadingTest, AReturningPlayerIsToldOfTheRuleChangesOnce) {
    Returning(false);
    QueuedMessageAnswers() = {1};  // "Help"
    FinishLoading();
    ASSERT_EQ(ShownTitles(), QStringList{kNoticeTitle});
    const ShownMessage& notice = ShownMessages()[0];
    EXPECT_TRUE(notice.message.startsWith(QStringLiteral("This version of Rovavuzi includes changes from the previous version\r\n")));
    EXPECT_TRUE(notice.message.contains(QStringLiteral("\r\n   \"Dix Accompanied\" (Your preference has been adjusted accordingly)\r\n")));
    EXPECT_TRUE(notice.message.endsWith(QStringLiteral("Press \"Help\" for more detail about the Dix operation changes.")));
    EXPECT_EQ(notice.buttons, (QStringList{QStringLiteral("Help"), QStringLiteral("OK"), {}, {}}));
    EXPECT_TRUE(TheMainWindowDouble().calls.contains(QStringLiteral("ShowHelp(6600)")));

    // The second run relies on the entry the first one wrote, so the old message has to be cleared
    // for the list to show the second run alone.
    ShownMessages().clear();
    FinishLoading();
    EXPECT_TRUE(ShownMessages().empty()) << "the next run says nothing";
}

// The box says why, and where the saved game was kept: aside, or in its place when it would not move.
TEST_F(FinishLoadingTest, ASavedGameThatCouldNotBeResumedIsReported) {
    const QString saved = SavedGameFile();
    const QString aside = saved + QStringLiteral(".damaged-20240301-101500");
    // Message text shows an ampersand by doubling it, as in "Zodazoda && Ruvuduz", so a path has
    // to be escaped before it is compared.
    const QString keptAside = QStringLiteral("\r\n\r\nThe saved game\r\n") + EscapeAmpersands(saved) +
                              QStringLiteral("\r\nwas kept as\r\n") + EscapeAmpersands(aside);
    // Results 1 to 3 each have a title, while 4 and 0 show nothing. The text after the first
    // sentence depends on the path: a new one means kept aside, the saved game's own means left in
    // place, and an empty one adds nothing.
    const struct {
        int result;
        QString keptAs;
        const char* title;  // "" nothing shown
        QString after;      // what follows "Cannot resume game in progress"
    } cases[] = {
        {1, aside, "Zodazoda & Ruvuduz Backup File Version Mismatch", keptAside},
        {2, aside, "Zodazoda & Ruvuduz Backup File Is Corrupt", keptAside},
        {3, aside, "Zodazoda & Ruvuduz Backup And Scoreboard Mismatch", keptAside},
        {2, saved, "Zodazoda & Ruvuduz Backup File Is Corrupt",
         QStringLiteral("\r\n\r\nThe saved game was left in its place:\r\n") + EscapeAmpersands(saved)},
        {2, QString(), "Zodazoda & Ruvuduz Backup File Is Corrupt", QString()},
        {4, QString(), "", QString()},
        {0, QString(), "", QString()},
    };
    // Keeps the welcome and the rule changes away, so that a message counted below can only be the
    // report.
    Returning(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        ShownMessages().clear();
        Core().ResumeResult = c.result;
        Core().ResumeKeptAs = c.keptAs;
        FinishLoading();
        if (*c.title) {
            ASSERT_EQ(ShownMessages().size(), 1u);
            EXPECT_EQ(ShownMessages()[0].title, QString::fromUtf8(c.title));
            EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("Cannot resume game in progress") + c.after);
        } else {
            EXPECT_TRUE(ShownMessages().empty());
        }
    }
}

TEST_F(FinishLoadingTest, AResumedGameGoesOnWithoutTheStartButton) {
    Returning(true);
    Core().ResumingGame = true;
    Game().StockPointer = 31;
    // With AutoMouse on, the status decides where the pointer goes: 2 sends it to the deck, and
    // the 3 set further down sends it to the player's hand.
    Game().PlayStatus = 2;
    Prefs().AutoMouse = true;
    FinishLoading();
    EXPECT_FALSE(TableLayout().AwaitingStartClick);
    EXPECT_EQ(Game().DealCounter, 0) << "no deal";
    EXPECT_EQ(Game().StockPointer, 31);
    EXPECT_TRUE(DeckBox().Enabled());
    EXPECT_TRUE(SoundCalls().contains(QStringLiteral("SpeakOut(0, %1)").arg(testing::Remark(24))));
    EXPECT_TRUE(AnimationCalls().contains(QStringLiteral("AutoMouseToDeck")));

    // The player was to play: the pointer goes to the hand.
    AnimationCalls().clear();
    Game().PlayStatus = 3;
    FinishLoading();
    EXPECT_TRUE(AnimationCalls().contains(QStringLiteral("AutoMouseToPlayer")));
}

TEST_F(FinishLoadingTest, AGameSavedWhileTheOpponentWasToMoveGoesOnWithItsTurn) {
    Returning(true);
    const struct {
        int phase;
        int played;
        int opponentHeld;
        int playerHeld;
        int action;  // the opponent's turn: 3 its play, 2 its take (0: no turn, the player takes)
    } saved[] = {
        {1, 1, 12, 11, 3},  // the player led: the opponent follows
        {1, 2, 12, 12, 3},  // both have taken: the opponent leads
        {1, 2, 11, 11, 2},  // the opponent won the trick: it melds and takes first
        {1, 2, 12, 11, 0},  // it took already: the player takes
        {2, 4, 5, 5, 3},    // the play-out: the opponent leads
    };
    for (const auto& c : saved) {
        int turns = 0;
        TheOpponentDouble().opponentsTurn = [&turns] {
            ++turns;
            return true;
        };
        GameState& g = Game();
        g.PlayPhase = c.phase;
        g.PlayedCount = c.played;
        g.OpponentHandCount = c.opponentHeld;
        g.PlayerHandCount = c.playerHeld;
        // Reset for each row, so that an action found afterwards was chosen in this pass and not
        // left over from the row before.
        g.OpponentAction = 0;
        // The status is the same in all rows, so the turn has to be worked out from the phase and
        // the counts. With two cards played, 12 and 12 means both have taken, 11 and 11 that
        // neither has.
        g.PlayStatus = kStatusOpponentMoves;
        Core().ResumingGame = true;
        FinishLoading();
        EXPECT_EQ(turns, c.action != 0 ? 1 : 0) << c.played << " " << c.opponentHeld;
        EXPECT_EQ(g.OpponentAction, c.action);
        // Played 2, opponent 12, player 11: the opponent holds one card more, so it has already
        // taken. The turn passes to the player, with the opponent recorded as leader of the trick.
        if (c.action == 0) {
            EXPECT_EQ(g.PlayStatus, kStatusPlayerTakes);
            EXPECT_EQ(g.TrickLeader, kOpponentSide);
        }
    }
}

TEST_F(FinishLoadingTest, AGameSavedWhileTheOpponentWasToFollowIsPlayedOnForReal) {
    Returning(true);
    TheOpponentDouble().opponentsTurn = nullptr;
    TheOpponentDouble().opponentTakeCard = nullptr;
    Prefs().NoAnimation = true;
    GameState& g = Game();
    g.RedealInProgress = true;  // a new game from the menu: no start button
    InitiateRedeal(false);
    g.RedealInProgress = false;
    ASSERT_EQ(g.PlayPhase, 1);
    // The player leads; the session ends before the opponent answers.
    ASSERT_TRUE(g.PlayStatus == kStatusPlayerPlays && g.PlayedCount == 0) << "the player leads the seed's first round";
    // Plays the card in slot 1 by hand. The card with its owner's mark, the count of played cards,
    // the emptied slot and the smaller hand must all agree, since the resumed game works out whose
    // turn it is from them.
    const int card = g.PlayerCards[1];
    g.PlayedCards[1] = card + kPlayedByPlayer;
    g.PlayedCount = 1;
    g.PlayerCards[1] = kEmptySlot;
    --g.PlayerHandCount;
    g.PlayStatus = kStatusOpponentMoves;
    Core().ResumingGame = true;
    FinishLoading();
    EXPECT_EQ(g.PlayedCount, 2) << "the opponent answered";
    EXPECT_EQ(g.PlayerTricks + g.OpponentTricks, 1) << "and the trick ended";
    // Which status follows depends on how the trick went, so both are accepted.
    EXPECT_TRUE(g.PlayStatus == kStatusPlayerTakes || g.PlayStatus == kStatusPlayerPlays) << g.PlayStatus;
    EXPECT_FALSE(Core().MustWait);
}

TEST_F(FinishLoadingTest, AutoStartDealsAtOnce) {
    Returning(true);
    Prefs().AutoStart = true;
    // The deal is made inside this call, so the counter already stands at 1 and the start button
    // must not have been shown.
    FinishLoading();
    EXPECT_EQ(Game().DealCounter, 1);
    EXPECT_FALSE(cardAreas->statusItems.contains(QStringLiteral("ShowStartButton(True)")));
    EXPECT_TRUE(StatusBar().Visible());
    EXPECT_TRUE(TheMainWindowDouble().calls.contains(QStringLiteral("StartMenusEnabled(True)")));
}

TEST_F(FinishLoadingTest, AScoreboardCreatedForAHandedOverPlayerIsAnnounced) {
    Returning(true);
    // The command line and the next player's name together bring up the announcement. Its title
    // has a single ampersand, while the message text doubles it.
    Core().CommandLine = QStringLiteral("newfilecreated");
    Core().NextPlayerName = QStringLiteral("Fred");
    FinishLoading();
    ASSERT_EQ(ShownTitles(), QStringList{QStringLiteral("Zodazoda & Ruvuduz")});
    EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("New Zodazoda && Ruvuduz scoreboard created for Fred"));
    EXPECT_EQ(Game().WelcomeChoice, 1);
}

TEST_F(FinishLoadingTest, TheTableIsReadiedAndTheStartUpLogRemoved) {
    Returning(true);
    QFile log(StartupLogPath());
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    // Closed before the run, because an open file cannot be deleted on every platform.
    log.close();
    // The mat starts hidden and in one known colour, so a different colour at its corner
    // afterwards proves that something was drawn there.
    TableMat().SetVisible(false);
    TableMat().SetBackColor(RGB(0, 128, 0));
    Core().CurrentPointerCode = pointercode::Wait;
    FinishLoading();
    EXPECT_FALSE(QFile::exists(StartupLogPath()));
    EXPECT_TRUE(TableMat().Visible());
    EXPECT_NE(TableMat().Point(0, 0), RGB(0, 128, 0)) << "framed";
    EXPECT_EQ(Core().CurrentPointerCode, pointercode::Normal) << "the wait pointer ends";
    EXPECT_TRUE(Game().NoCardPlayedYet);
    EXPECT_TRUE(cardAreas->boxesCleared.contains(QStringLiteral("ClearScoresheet"))) << "the score sheet is redrawn";
    EXPECT_TRUE(RecordedMenus().calls.contains(QStringLiteral("SetTreeEquivs")));
}

TEST_F(FinishLoadingTest, TheTipOfTheDayIsSwitchedOnWhenNeverSet) {
    Returning(true);
    Core().PlayerName = QStringLiteral("Fred");
    // -999 stands for a preference never set. The test checks it first, because a value set
    // earlier would make the -1 below prove nothing.
    ASSERT_EQ(Prefs().ShowTipOfTheDay, -999);
    FinishLoading();
    EXPECT_EQ(Prefs().ShowTipOfTheDay, -1);
    EXPECT_EQ(IniReadInteger(QStringLiteral("Fred"), QStringLiteral("ShowTipOfTheDay"), 0), -1);
    EXPECT_TRUE(RecordedMenus().calls.contains(QStringLiteral("DisplayTip")));

    RecordedMenus().calls.clear();
    // 0 is a choice of the player's and not a missing value, so it must not be turned back on as
    // -999 was.
    Prefs().ShowTipOfTheDay = 0;
    FinishLoading();
    EXPECT_FALSE(RecordedMenus().calls.contains(QStringLiteral("DisplayTip")));
}

// Starts from the wait that FinishLoading leaves behind, with the start button shown and nothing
// dealt, and calls the button's handler directly.
class StartButtonTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        SetGameSeed(777);
        TableLayout().AwaitingStartClick = true;
    }
    // Where the pointer is parked before the press, so that "not moved" can be told.
    static constexpr QPoint kParked{3, 4};
};

TEST_F(StartButtonTest, PressedWhileANewGameWaitsItOnlyEndsTheWait) {
    // A new game is already under way and waits for this press. The press must only release it: a
    // deal here as well would be one too many, hence the counter of 0 below.
    TableLayout().WaitingForStart = true;
    ClickButtonToStart();
    EXPECT_FALSE(TableLayout().AwaitingStartClick);
    EXPECT_TRUE(cardAreas->statusItems.contains(QStringLiteral("RedrawStatusBar(True)")));
    EXPECT_FALSE(Core().MustWait);
    EXPECT_EQ(Game().DealCounter, 0);
    EXPECT_TRUE(TheMainWindowDouble().calls.isEmpty());
}

TEST_F(StartButtonTest, PressedOtherwiseItDealsWithoutWaitingAgain) {
    pointer::MoveTo(kParked.x(), kParked.y());
    // These numbers settle where the pointer must end: 200 + (6 * 24 + 10) / 2 = 277 from the left
    // of the status bar, and 24 above its top.
    StatusBar().Move(0, 560, 794, 21);
    TableLayout().StatusButtonsLeft = 200;
    TableLayout().StatusButtonSize = 24;
    ClickButtonToStart();
    EXPECT_EQ(Game().DealCounter, 1);
    EXPECT_FALSE(Core().MustWait);
    EXPECT_FALSE(Game().RedealInProgress);
    EXPECT_FALSE(Game().StartButtonDeal) << "the deal showed the stock at once";
    // Off the start button: above its middle by a button's height, on the table.
    EXPECT_EQ(pointer::Position(), StatusBar().mapToGlobal(QPoint(200 + (6 * 24 + 10) / 2, -24)));
    EXPECT_TRUE(TheMainWindowDouble().calls.contains(QStringLiteral("StartMenusEnabled(True)")));
    EXPECT_TRUE(cardAreas->statusItems.contains(QStringLiteral("ClearStatusBar")));
    EXPECT_TRUE(cardAreas->statusItems.contains(QStringLiteral("ShowButtons(0)")));
}

TEST_F(StartButtonTest, AnAutomaticModesPressLeavesPointerMenusAndStatusBarAlone) {
    pointer::MoveTo(kParked.x(), kParked.y());
    // Marks the press as made by the automatic mode itself. It still deals, but the user's pointer
    // stays where it was parked.
    AutoState().AutoStartPress = true;
    ClickButtonToStart();
    EXPECT_EQ(Game().DealCounter, 1);
    EXPECT_EQ(pointer::Position(), kParked);
    EXPECT_FALSE(cardAreas->statusItems.contains(QStringLiteral("ClearStatusBar")));

    // An automatic mode playing, the user's press: the menus, but not the pointer.
    AutoState().AutoStartPress = false;
    AutoState().AutoActive = true;
    // Cleared so that the menu call found below can come only from the second press.
    TheMainWindowDouble().calls.clear();
    ClickButtonToStart();
    EXPECT_TRUE(TheMainWindowDouble().calls.contains(QStringLiteral("StartMenusEnabled(True)")));
    // The pointer was parked once, before the first press, so this shows that neither press moved
    // it.
    EXPECT_EQ(pointer::Position(), kParked);
}

}  // namespace
}  // namespace rvz::testing
