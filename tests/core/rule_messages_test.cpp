/*
 * Checks how a rule code reaches the player: as a bell, a line in the status bar, speech or a
 * dialog box, depending on the preferences and modes. ErrorMessage remembers the last code, so
 * repeating it is silent, and code 0 clears both the memory and the text. ShowWizard, also reached
 * through the Assist button, explains what the player can do at the moment. Dialogs are modal, so
 * a test must queue its answer with AnswerNext before the call that opens the box.
 */
#include "core/dialog.h"
#include "core/rule_messages.h"
#include "core_fixture.h"
#include "dialog_helpers.h"

#include <gtest/gtest.h>

namespace rvz {
namespace {

using testing::AnswerNext;

class RuleMessagesTest : public testing::CoreTest {
protected:
    void TearDown() override {
        // An answer that was queued but not used would otherwise be given to a dialog of a later
        // test.
        ClearModalAnswers();
        CoreTest::TearDown();
    }
};

TEST_F(RuleMessagesTest, TheSameCodeAgainRingsOnlyOnce) {
    ErrorMessage(9);
    ErrorMessage(9);
    EXPECT_EQ(Core().BellsRung, 1);
    // Code 0 makes the program forget the 9, so the next 9 counts as new and the bell count goes
    // from 1 to 2.
    ErrorMessage(0);
    ErrorMessage(9);
    EXPECT_EQ(Core().BellsRung, 2);
    EXPECT_EQ(table.statusErrorText, QStringLiteral("You must play a higher card."));
}

TEST_F(RuleMessagesTest, InTheStatusBarTheMarkStaysUntilCleared) {
    sound.speechModeType = 1;
    // This status is what the bar must return to: clearing the error later calls ShowStatusDisplay
    // with the same 4.
    gameFlow.statusCode = 4;
    ErrorMessage(15);
    EXPECT_EQ(table.statusErrorText, QStringLiteral("You must follow suit."));
    EXPECT_TRUE(table.calls.contains(QStringLiteral("DrawButtonDown(11)")));
    EXPECT_TRUE(sound.calls.contains(QStringLiteral("SpeakOut(0, You must follow suit.)")));
    sound.voiceActionRunning = true;
    // While a voice command is running, code 0 is ignored and the text stays. The same call clears
    // it once the command is over.
    ErrorMessage(0);
    EXPECT_EQ(table.statusErrorText, QStringLiteral("You must follow suit.")) << "a voice command drives the mouse";
    sound.voiceActionRunning = false;
    ErrorMessage(0);
    EXPECT_TRUE(table.statusErrorText.isEmpty());
    EXPECT_TRUE(gameFlow.calls.contains(QStringLiteral("ShowStatusDisplay(4)")));
    EXPECT_EQ(Core().LastRuleCode, 0);
}

TEST_F(RuleMessagesTest, CodeFourteenBecomesTheKindOfInvalidMeld) {
    sound.speechModeType = 1;
    gameFlow.hiliteCount = 1;
    // The code is passed in a variable because ErrorMessage writes the more exact code back into
    // it.
    int code = 14;
    ErrorMessage(code);
    EXPECT_EQ(code, 142);
    EXPECT_EQ(table.statusErrorText, QStringLiteral("This card is not a dix."));
    EXPECT_TRUE(sound.calls.contains(QStringLiteral("SpeakOut(0, In valid meld.)")));
    gameFlow.hiliteCount = 3;
    // The first call left 142 in the variable, so 14 is set again. With three highlighted cards
    // instead of one it now becomes 143.
    code = 14;
    ErrorMessage(code);
    EXPECT_EQ(code, 143);
    EXPECT_EQ(table.statusErrorText, QStringLiteral("Meld card is already married."));
}

TEST_F(RuleMessagesTest, SpokenTextsAndCodesWithoutText) {
    EXPECT_EQ(ErrorSpeak(72), QString());
    // Words are split for the voice, so the spoken text differs from the one shown, which says
    // higher in one word.
    EXPECT_EQ(ErrorSpeak(9), QStringLiteral("Play a high er card."));
    EXPECT_EQ(ErrorSpeak(5), QString());
    ErrorMessage(22);
    // Code 5 differs from 22, so it rings a second time, but it has no text of its own and leaves
    // the line from 22 standing.
    ErrorMessage(5);
    EXPECT_EQ(Core().BellsRung, 2) << "a new code rings even without text";
    EXPECT_EQ(table.statusErrorText, QStringLiteral("Cannot meld these cards.")) << "the text stays";
    sound.speechModeType = 0;
    ErrorMessage(72);
    EXPECT_TRUE(Core().SpeechText.isEmpty());
}

TEST_F(RuleMessagesTest, AFastAutomaticModeSilencesEverything) {
    autoModes.autoActive = true;
    // Both flags are set together here, and the message then leaves no trace: no bell, no text and
    // no speech.
    autoModes.autoNoPause = true;
    ErrorMessage(9);
    EXPECT_EQ(Core().BellsRung, 0);
    EXPECT_TRUE(table.statusErrorText.isEmpty());
    EXPECT_TRUE(sound.calls.isEmpty());
}

TEST_F(RuleMessagesTest, InBoxModeAssistOpensTheTurnAssistant) {
    prefs.displayErrorBox = true;
    gameFlow.playStatus = 3;
    QStringList boxes;
    // The two answers are used in the order they are queued. This one notes what the box shows and
    // then presses Assist, which leads to the second box.
    AnswerNext<Dialog>([&](Dialog& d) {
        boxes << d.Caption() + QStringLiteral("|") + d.Label1[0].Caption() + QStringLiteral("|") +
                     d.Command1[1].Caption() + QStringLiteral("|") + BoolText(d.Command1[1].Visible());
        d.Command1[1].Click();
    });
    // This answers the assistant's box, whose title and text come from playStatus 3 set above.
    AnswerNext<Dialog>([&](Dialog& d) {
        boxes << d.Caption() + QStringLiteral("|") + d.Label1[0].Caption();
        d.Command1[0].Click();
    });
    ErrorMessage(15);
    EXPECT_EQ(boxes, (QStringList{QStringLiteral("You Can't Do That|You must follow suit.|Assist|True"),
                                  QStringLiteral("Explaining - Your Turn To Play|Play a card from your hand by "
                                                 "right-clicking on it.")}));
    // In box mode the message goes to the dialog and the status bar is left empty.
    EXPECT_TRUE(table.statusErrorText.isEmpty());
}

TEST_F(RuleMessagesTest, CodeOneInBoxModeHasNoAssist) {
    prefs.displayErrorBox = true;
    // Starting from true makes the test fail if the box never opens, since the handler would then
    // not change the value.
    bool assistShown = true;
    AnswerNext<Dialog>([&](Dialog& d) {
        assistShown = d.Command1[1].Visible();
        d.Command1[0].Click();
    });
    ErrorMessage(1);
    EXPECT_FALSE(assistShown);
}

TEST_F(RuleMessagesTest, TheTurnAssistantExplainsTheMoment) {
    const struct {
        // The status picks the advice, the number of highlighted cards and the earlier meld vary
        // it: status 2 alone says to take a card, a meld this turn adds the hint about Undo, and
        // two highlighted cards switch to the melding advice.
        int status, hilite;
        bool mayMeld, melded;
        QString title, text;
    } cases[] = {
        {5, 0, false, false, QStringLiteral("Explaining - "), QStringLiteral("No action required at this time")},
        {2, 0, false, false, QStringLiteral("Explaining - Take A Card"),
         QStringLiteral("Click on the stock to take a new card.")},
        {2, 0, false, true, QStringLiteral("Explaining - Take A Card"),
         QStringLiteral("Click on the stock to take a new card.\n\nAlternatively, you may \"Undo\" if you\nwould "
                        "prefer to play a different meld.")},
        {2, 2, false, false, QStringLiteral("Explaining - You Won The Trick"),
         QStringLiteral("If required, select more of your cards for melding.\nThen click on the space to the right of "
                        "your cards\nto execute the meld.\n\nOr click on each of the highlighted cards to\ndeselect "
                        "them, and then take a new card from\nthe stock.")},
    };
    for (const auto& c : cases) {
        // All four values are set for each case, so nothing carries over from the one before.
        gameFlow.playStatus = c.status;
        gameFlow.hiliteCount = c.hilite;
        gameFlow.playerMayMeld = c.mayMeld;
        gameFlow.playerMeldedThisTurn = c.melded;
        QString title, text;
        // A queued answer serves one dialog, so each case queues its own before opening the
        // assistant.
        AnswerNext<Dialog>([&](Dialog& d) {
            title = d.Caption();
            text = d.Label1[0].Caption();
            d.Command1[0].Click();
        });
        ShowWizard();
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(text, c.text);
    }
    EXPECT_TRUE(sound.calls.contains(QStringLiteral("SpeakOut(0, These are your options)")));
}

}  // namespace
}  // namespace rvz
