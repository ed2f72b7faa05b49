/*
 * Checks the routines that turn the game's state into a status code, its text and the drawing of
 * the status field, and those that tell who starts a round. StatusText picks the text and may
 * rewrite the code it is given; ShowStatusDisplay stores and draws the result, and SetPlayStatus
 * picks the code from the turn, the melds and the selected cards. ShowStarter chooses a reason and
 * a remark, then shows a box or speaks directly. The tests set shared state such as Game(),
 * Prefs() and AutoState(), make a call, and read back that state or the recorded drawing, sound
 * and message calls.
 */
#include "game/play_status.h"
#include "support/remark_record.h"

#include "audio/state.h"
#include "core/neighbours.h"
#include "core/rule_messages.h"
#include "core/state.h"
#include "game/core_link.h"
#include "model/link_state.h"
#include "online/state.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

namespace rvz {
namespace {

using testing::ShownMessages;

class PlayStatusTest : public testing::GameTest {
protected:
    // The base set-up runs first, so the two values below hold at the start of a test whatever it
    // leaves behind.
    void SetUp() override {
        GameTest::SetUp();
        Game().NoRoundInPlay = false;
        Game().GameLeader = kPlayerSide;  // round 1 is led by the player: the opponent deals
    }
    // The code comes in by value because StatusText can write a new code into its argument. Tests
    // that check the rewritten code call StatusText directly with a variable of their own.
    static QString Text(int code) { return StatusText(code); }
};

// Code 39 depends on who deals. In round 1 the player leads, so the opponent deals and this side
// waits for it; in round 2 the lead changes sides and the text asks for this side's OK. Codes
// without a text, such as 17 and 901, give an empty string and no error.
TEST_F(PlayStatusTest, EveryCodeHasItsText) {
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {1, "Setting up game..."},
        {2, "Shuffling..."},
        {21, "Cutting for deal..."},
        {3, "Dealing..."},
        {4, "Take a card."},
        {41, "Meld or take a card."},
        {5, "Play a card."},
        {6, "Click on a meld to add card(s)."},
        {7, "Select at least three cards to meld."},
        {8, "Click on table to play new meld."},
        {9, "Click on the table to play the meld."},
        {10, "Opponent is thinking..."},
        {11, "End of round."},
        {12, "End of game."},
        {13, "Ready to start."},
        {14, "Loading card images..."},
        {15, "End of AutoPlay."},
        {16, "  <--- Press button to start"},
        {39, "Waiting for deal..."},
        {0, ""},
        {17, ""},
        {901, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Text(c.code), QString::fromUtf8(c.text)) << c.code;

    LinkState().OnlineGame = true;
    EXPECT_EQ(Text(10), QStringLiteral("Waiting for online opponent..."));
    Game().RoundNumber = 2;  // led by the opponent: this side deals
    EXPECT_EQ(Text(39), QStringLiteral("Waiting for OK to deal..."));
}

TEST_F(PlayStatusTest, SuppressedMessagesLeaveOnlyTheStartReminder) {
    // The two preferences are tried one at a time: the first pass sets NoStatus alone, the second
    // StatusScores alone. Either is enough to silence codes 5 and 15, while code 16 still comes
    // through.
    for (const bool scores : {false, true}) {
        Prefs().NoStatus = !scores;
        Prefs().StatusScores = scores;
        EXPECT_EQ(Text(5), QString()) << scores;
        EXPECT_EQ(Text(15), QString()) << scores;
        EXPECT_EQ(Text(16), QStringLiteral("  <--- Press button to start")) << scores;
    }
}

TEST_F(PlayStatusTest, AnAutomaticModeNamesItselfAndWhoseTurnItIs) {
    AutoState().AutoActive = true;
    Game().WhoseTurn = kPlayerSide;
    // The flags overlap, so their order of precedence matters. Tutorial wins even with the other
    // two set, AutoPlayMode together with AutoPilotOn reads AutoPilot, and AutoPilotOn by itself
    // reads AutoStep.
    const struct {
        bool tutorial;
        bool autoPlay;
        bool pilot;
        const char* prefix;
    } modes[] = {{true, true, true, "Tutorial"}, {false, true, true, "AutoPilot"}, {false, true, false, "AutoPlay"},
                 {false, false, true, "AutoStep"}};
    for (const auto& m : modes) {
        AutoState().TutorialMode = m.tutorial;
        AutoState().AutoPlayMode = m.autoPlay;
        AutoState().AutoPilotOn = m.pilot;
        const QString prefix = QString::fromUtf8(m.prefix);
        // Code 1 reads "Setting up game..." in normal play but reports a stop in an automatic
        // mode, whereas code 3 keeps its plain text behind the prefix.
        EXPECT_EQ(Text(1), prefix + QStringLiteral(": Stopped"));
        EXPECT_EQ(Text(3), prefix + QStringLiteral(": Dealing..."));
        EXPECT_EQ(Text(1001), prefix + QStringLiteral(": Starting..."));
        EXPECT_EQ(Text(1002), prefix + QStringLiteral(" Paused: (Player's Turn)"));
    }

    // The loop ends with the AutoStep flags set, so plain AutoPlay has to be chosen again here.
    AutoState().TutorialMode = false;
    AutoState().AutoPlayMode = true;
    AutoState().AutoPilotOn = false;
    int code = 5;
    EXPECT_EQ(StatusText(code), QStringLiteral("AutoPlay: Player's Turn"));
    EXPECT_EQ(code, kCodeAutoPlayersTurn);
    Game().WhoseTurn = kOpponentSide;
    // With a round in play even the waiting code 39 becomes a turn text, and the code is rewritten
    // to match. Once NoRoundInPlay is set below, the same 39 gives the waiting text again and code
    // 5 gives nothing.
    code = 39;
    EXPECT_EQ(StatusText(code), QStringLiteral("AutoPlay: Opponent's Turn")) << "a round in play names the turn";
    EXPECT_EQ(code, kCodeAutoOpponentsTurn);
    EXPECT_EQ(Text(1002), QStringLiteral("AutoPlay Paused: (Opponent's Turn)"));
    EXPECT_EQ(Text(15), QStringLiteral("End of AutoPlay.")) << "the plain text";

    Game().NoRoundInPlay = true;
    EXPECT_EQ(Text(39), QStringLiteral("AutoPlay: Waiting for deal..."));
    Game().RoundNumber = 2;
    EXPECT_EQ(Text(39), QStringLiteral("AutoPlay: Waiting for OK to deal..."));
    EXPECT_EQ(Text(5), QString());

    Prefs().StatusScores = true;
    EXPECT_EQ(Text(5), QString()) << "the scores stand in the field";
}

// The rewritten code must reach both the caller's variable and Game().StatusCode, or the stored
// code would no longer fit the text on show. The bar is refreshed last, after the drawing.
TEST_F(PlayStatusTest, TheFieldShowsTheTextAndKeepsTheCode) {
    AutoState().AutoActive = true;
    AutoState().AutoPlayMode = true;
    Game().WhoseTurn = kPlayerSide;
    int code = 5;
    ShowStatusDisplay(code);
    EXPECT_EQ(code, kCodeAutoPlayersTurn) << "the caller's code too";
    EXPECT_EQ(Game().StatusCode, kCodeAutoPlayersTurn);
    EXPECT_EQ(Game().StatusDisplayText, QStringLiteral("AutoPlay: Player's Turn"));
    EXPECT_EQ(CallsOf(cardAreas->statusItems, QStringLiteral("DrawButtonDown")), QStringList{QStringLiteral("DrawButtonDown(10)")});
    EXPECT_EQ(cardAreas->statusItems.last(), QStringLiteral("RefreshStatusBar"));

    Game().NoRoundInPlay = true;
    ShowStatusDisplay(8);
    EXPECT_EQ(Game().StatusCode, 0) << "an empty text keeps no code";
    EXPECT_EQ(Game().StatusDisplayText, QString());
}

TEST_F(PlayStatusTest, TheSameTextIsNotDrawnAgainUnlessAMessageCoversIt) {
    ShowStatusDisplay(5);
    ShowStatusDisplay(5);
    EXPECT_EQ(CallsOf(cardAreas->statusItems, QStringLiteral("DrawButtonDown")).size(), 1);
    // The rule message now covers the field while the status text beneath is unchanged. The next
    // call therefore can't stop at "same text": it has to clear StatusErrorText, or the message
    // would stay up.
    ErrorMessage(15);
    ASSERT_EQ(TableLayout().StatusErrorText, QStringLiteral("You must follow suit."));
    ShowStatusDisplay(5);
    EXPECT_TRUE(TableLayout().StatusErrorText.isEmpty());
    EXPECT_TRUE(cardAreas->statusItems.contains(QStringLiteral("DrawButtonDown(10)")));
}

TEST_F(PlayStatusTest, TheStartReminderIsPrintedBesideTheButton) {
    TableLayout().StatusButtonsRight = 170;
    ShowStatusDisplay(kCodePressToStart);
    // The x of 170 is StatusButtonsRight, so the reminder starts where the buttons end. Three
    // blanks follow the last comma: one from the recorded argument list and two that belong to the
    // text itself.
    EXPECT_TRUE(cardAreas->statusItems.contains(QStringLiteral("PrintStatusText(170, 2,   <--- Press button to start)")));
    EXPECT_TRUE(CallsOf(cardAreas->statusItems, QStringLiteral("DrawButtonDown")).isEmpty());
    EXPECT_EQ(Game().StatusCode, kCodePressToStart);
}

TEST_F(PlayStatusTest, TheTakeAndThePlayShowTheirInstruction) {
    GameState& g = Game();
    Core().MustWait = true;
    // PlayerMayMeld is a flag with -1 for yes and 0 for no; it decides between the texts of codes
    // 41 and 4.
    g.PlayerMayMeld = -1;
    SetPlayStatus(kStatusPlayerTakes);
    EXPECT_EQ(g.PlayStatus, 2);
    EXPECT_EQ(g.WhoseTurn, kPlayerSide);
    EXPECT_EQ(g.StatusDisplayText, QStringLiteral("Meld or take a card."));
    EXPECT_FALSE(Core().MustWait) << "offline the busy state ends";
    EXPECT_TRUE(testing::RecordedMenus().calls.contains(QStringLiteral("EnableSwapMenu(True)")));
    g.PlayerMayMeld = 0;
    SetPlayStatus(kStatusPlayerTakes);
    EXPECT_EQ(g.StatusDisplayText, QStringLiteral("Take a card."));

    // The number of selected cards chooses the instruction, and a meld on the table changes it for
    // some counts. Two cards can't form a meld, so without one on the table more are asked for,
    // but with one they may be added to it. From three cards on, the text offers a new meld.
    const struct {
        int selected;
        bool meldOnTable;
        const char* text;
    } plays[] = {{0, false, "Play a card."},
                 {0, true, "Play a card."},
                 {1, false, "Select at least three cards to meld."},
                 {2, false, "Select at least three cards to meld."},
                 {2, true, "Click on a meld to add card(s)."},
                 {3, false, "Click on the table to play the meld."},
                 {5, true, "Click on table to play new meld."}};
    for (const auto& c : plays) {
        g.HiliteCount = c.selected;
        // The first meld slot tells whether the player has a meld on the table: kNoGroup means
        // none, and 14 serves here as a start that differs from it.
        g.PlayerMeldStart[1] = c.meldOnTable ? 14 : kNoGroup;
        // Disabled before each call, so that the check below proves SetPlayStatus enabled the area
        // and not an earlier pass.
        PlayerArea().SetEnabled(false);
        SetPlayStatus(kStatusPlayerPlays);
        EXPECT_EQ(g.StatusDisplayText, QString::fromUtf8(c.text)) << c.selected << " " << c.meldOnTable;
        EXPECT_TRUE(PlayerArea().Enabled());
    }
}

// Offline the same call ends MustWait, as the test before shows. Online it must stay set, while
// the rule message and its code are cleared in both the layout and the core.
TEST_F(PlayStatusTest, TheStatusClearsARuleMessageAndOnlineKeepsTheBusyState) {
    LinkState().OnlineGame = true;
    Core().MustWait = true;
    ErrorMessage(9);
    SetPlayStatus(kStatusPlayerPlays);
    EXPECT_TRUE(TableLayout().StatusErrorText.isEmpty());
    EXPECT_EQ(Core().LastRuleCode, 0);
    EXPECT_TRUE(Core().MustWait) << "online the link ends the busy state";
}

TEST_F(PlayStatusTest, TheOpponentsMoveAndAnAutomaticModeOnlyRecordTheStatus) {
    GameState& g = Game();
    g.WhoseTurn = kOpponentSide;
    SetPlayStatus(kStatusOpponentMoves);
    EXPECT_EQ(g.PlayStatus, 5);
    EXPECT_EQ(g.WhoseTurn, kOpponentSide);
    // Outside an automatic mode kStatusPlayerTakes hands the turn to the player and shows an
    // instruction. Here WhoseTurn stays with the opponent and the text stays empty, so a caller in
    // such a mode can't count on this call to pass the turn.
    AutoState().AutoActive = true;
    SetPlayStatus(kStatusPlayerTakes);
    EXPECT_EQ(g.PlayStatus, 2);
    EXPECT_EQ(g.WhoseTurn, kOpponentSide);
    EXPECT_TRUE(g.StatusDisplayText.isEmpty());
}

// The core and the preference store each reach the game through an interface of their own. Writing
// through one and reading through the other or through Game() shows that they share one state, not
// copies.
TEST_F(PlayStatusTest, TheCoreAndThePreferenceStoreReachTheGameFlowsRoutines) {
    GameFlowNeighbour& flow = *Neighbours().gameFlow;
    flow.SetPlayStatus(kStatusPlayerPlays);
    EXPECT_EQ(flow.PlayStatus(), 3);
    EXPECT_EQ(flow.StatusCode(), 5);
    EXPECT_EQ(Game().StatusDisplayText, QStringLiteral("Play a card."));
    ThePlayStateForPrefs().SetQuickDisplayActive(true);
    EXPECT_TRUE(Game().QuickDisplayActive);
    ThePlayStateForPrefs().SetPlayStatus(kStatusPlayerTakes);
    EXPECT_EQ(flow.PlayStatus(), 2);
}

class StarterTest : public testing::GameTest {};

TEST_F(StarterTest, TheReasonFollowsTheGameAndTheRules) {
    // In game 1, or when the cut fixed the dealer, the reason names the dealer, the side that
    // doesn't start, even with LoserStarts on. Otherwise LoserStarts names the previous winner,
    // and without it the previous leader. Round 1 looks back to the previous game, a later round
    // to the previous round: game 3, round 2 with the opponent starting gives "You led to the
    // previous round".
    const struct {
        int game;
        int round;
        int starter;
        bool loserStarts;
        bool cutFixed;
        const char* text;
    } cases[] = {
        {1, 1, kPlayerSide, false, false, "Opponent dealt.\n\nYour turn to start."},
        {1, 4, kOpponentSide, true, false, "You dealt.\n\nOpponent's turn to start."},
        {2, 1, kOpponentSide, true, false, "You won the previous game\n\nOpponent's turn to start."},
        {2, 3, kPlayerSide, true, false, "Opponent won the previous round\n\nYour turn to start."},
        {2, 1, kPlayerSide, false, false, "Opponent led to the previous game\n\nYour turn to start."},
        {3, 2, kOpponentSide, false, false, "You led to the previous round\n\nOpponent's turn to start."},
        {2, 1, kPlayerSide, true, true, "Opponent dealt.\n\nYour turn to start."},
    };
    for (const auto& c : cases) {
        ShownMessages().clear();
        Game().GameNumber = c.game;
        Game().RoundNumber = c.round;
        Prefs().LoserStarts = c.loserStarts;
        Prefs().NewGameDealCut = c.cutFixed;
        Game().DealerByCut = c.cutFixed;
        ShowStarter(c.starter);
        // This one is an ASSERT because element 0 is read next, which needs a message to be there.
        ASSERT_EQ(ShownMessages().size(), 1u) << c.text;
        const testing::ShownMessage& box = ShownMessages()[0];
        EXPECT_EQ(box.message, QString::fromUtf8(c.text));
        EXPECT_EQ(box.title, QStringLiteral("Game %1 - Round %2").arg(c.game).arg(c.round));
        EXPECT_EQ(box.kind, 5);
        EXPECT_EQ(box.buttons, (QStringList{QStringLiteral("OK"), {}, {}, {}}));
    }
}

// A remark must be heard once. With the box up, ShowStarter leaves the speaking to it; with
// NoStartReminder there is no box, so it speaks the remark itself and empties SpeechText. Remark
// 18 goes with the opponent's start, 19 with the player's.
TEST_F(StarterTest, TheOpponentsRemarkWaitsForTheBox) {
    ShowStarter(kOpponentSide);
    EXPECT_TRUE(testing::RemarkCalls().contains(QStringLiteral("GetRandomText(18)")));
    EXPECT_TRUE(CallsOf(testing::SoundCalls(), QStringLiteral("SpeakOut")).isEmpty()) << "the box speaks it";
    EXPECT_EQ(Core().MessageVoice, 1);

    testing::SoundCalls().clear();
    Prefs().NoStartReminder = true;
    ShownMessages().clear();
    ShowStarter(kPlayerSide);
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_TRUE(testing::SoundCalls().contains(QStringLiteral("SpeakOut(1, %1)").arg(testing::Remark(19))));
    EXPECT_TRUE(Core().SpeechText.isEmpty()) << "not spoken again by a later box";
}

// The marks stand around the number with its blanks. Engine 1 has empty marks, so "Game ", nothing
// and " 2 " join with two blanks in the middle; engine 2 has an opening mark alone, and engine 3
// has both. Round 1 announces the game, a later round its own number.
TEST_F(StarterTest, TheAnnouncementCarriesTheEnginesEmphasis) {
    GameState& g = Game();
    g.GameNumber = 2;
    g.RoundNumber = 1;
    // WinSpeech (and no engine) marks nothing.
    Audio().SpeechData.SpeechEngine = 1;
    ShowStarter(kPlayerSide);
    EXPECT_EQ(g.StarterAnnouncement, QStringLiteral("Game  2 "));
    Audio().SpeechData.SpeechEngine = 2;
    g.RoundNumber = 3;
    ShowStarter(kPlayerSide);
    EXPECT_EQ(g.StarterAnnouncement, QStringLiteral("Round \\emp\\ 3 "));
    Audio().SpeechData.SpeechEngine = 3;
    ShowStarter(kPlayerSide);
    EXPECT_EQ(g.StarterAnnouncement, QStringLiteral("Round <emph> 3 </emph>"));
}

TEST_F(StarterTest, NoBoxInAnAutomaticModeOrAFinishingSessionAndNothingBeforeADrop) {
    AutoState().AutoActive = true;
    ShowStarter(kPlayerSide);
    EXPECT_TRUE(ShownMessages().empty());
    // Unlike the NoStartReminder case, the remark is still held in SpeechText after the call.
    EXPECT_EQ(Core().SpeechText, testing::RemarkTexts().value(19));

    // Switched off so that the missing box below comes from SessionFinishing and not from the
    // automatic mode.
    AutoState().AutoActive = false;
    Game().SessionFinishing = true;
    ShowStarter(kPlayerSide);
    EXPECT_TRUE(ShownMessages().empty());

    testing::SoundCalls().clear();
    Online().PendingDrop = 1;
    ShowStarter(kPlayerSide);
    EXPECT_TRUE(testing::SoundCalls().isEmpty());
    // Reset so that StartAsleep is tried without a pending drop.
    Online().PendingDrop = 0;
    Core().StartAsleep = true;
    ShowStarter(kPlayerSide);
    EXPECT_TRUE(testing::SoundCalls().isEmpty());
}

}  // namespace
}  // namespace rvz
