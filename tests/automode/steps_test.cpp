/*
 * Checks how AutoStep and the tutorial open, wait between steps and answer the status-bar buttons.
 * Tests set the shared flags in AutoState(), press buttons through ProcessAPButton, and read the
 * outcome from those flags, from the preferences and their stored values, from the recorded
 * message boxes and from the drawing calls noted in cardAreas->statusItems. The set of buttons on
 * show, AutoStepStates[0], decides what a press means and whether a step ends, so it is set before
 * the action. A step wait runs inside the call under test, so the press that ends it must be
 * queued with Soon beforehand.
 */
#include "automode/steps.h"

#include "automode_fixture.h"
#include "display/table/table_link.h"
#include "prefs/typed_access.h"
#include "support/message_recorder.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

const QString kNote = QStringLiteral("NOTE: Your Deal/Rule/Scoring preferences will be ");

class StepsTest : public AutomodeTest {
protected:
    void SetUp() override {
        AutomodeTest::SetUp();
        // The name is also the section under which preferences are stored, so the checks of stored
        // values look under "Fred".
        Core().PlayerName = QStringLiteral("Fred");
    }
    // AutoStep runs, paused, its paused set of buttons on show.
    static void PausedAutoStep() {
        AutoModeState& a = AutoState();
        a.AutoActive = true;
        a.AutoSessionOn = true;
        a.AutoStepPaused = true;
        a.AutoStepStates[0] = kStepButtonsPaused;
        Game().WhoseTurn = kPlayerSide;
        Game().NoRoundInPlay = false;
    }
};

TEST_F(StepsTest, TheTutorialsOpeningBoxNotesThePreferencesSetAsideUnlessNoOptionIsOn) {
    AutoState().TutorialMode = true;
    // Stands for records left from before; the opening box has to empty the track, which the last
    // line of the test checks.
    Autoplay().ScenarioTrackCount = 3;
    ClearOptions();
    // With the other options cleared, the tournament code alone decides about the note. 0 means no
    // option is on and leaves the note out, while -1 and 5 both bring it.
    for (const int code : {-1, 0, 5}) {
        Prefs().TournamentSequenceCode = code;
        ShowAutoStepStart();
        const ShownMessage& box = ShownMessages().back();
        EXPECT_EQ(box.message.contains(kNote), code != 0) << code;
        EXPECT_TRUE(box.message.startsWith(QStringLiteral("Ready to start the tutorial.\r\n\r\nZodazoda && Ruvuduz will operate "
                                                          "automatically and will inform\r\n")));
        EXPECT_EQ(box.buttons.front(), QStringLiteral("Start"));
        EXPECT_EQ(box.title, QStringLiteral("Zodazoda & Ruvuduz Tutorial"));
        EXPECT_EQ(box.speech, QStringLiteral("Starting tutorial"));
    }
    EXPECT_TRUE(ShownMessages().back().message.endsWith(
        QStringLiteral("you exit the tutorial.\r\n\r\n") + kNote + QStringLiteral("\r\n             disabled for the tutorial, and will be "
                                                                                 "restored\r\n             when you exit the tutorial.")));
    EXPECT_EQ(Autoplay().ScenarioTrackCount, 0);
}

TEST_F(StepsTest, AutoStepsOpeningBox) {
    EXPECT_EQ(ShowAutoStepStart(), 1);
    const ShownMessage& box = ShownMessages().back();
    EXPECT_EQ(box.message, QStringLiteral("Ready to start AutoStep.\r\n\r\nUse the status-bar buttons for control."));
    EXPECT_EQ(box.kind, 5);
    EXPECT_EQ(box.buttons, (QStringList{QStringLiteral("OK"), {}, {}, {}}));
    EXPECT_EQ(box.title, QStringLiteral("Zodazoda & Ruvuduz AutoStep"));
    EXPECT_EQ(box.speech, QStringLiteral("Starting Autostep"));
}

TEST_F(StepsTest, TheStandardOptionsSwitchEveryOptionOffInMemoryOnly) {
    PrefsState& p = Prefs();
    ClearOptions();
    p.TournamentSequenceCode = 0;
    EXPECT_EQ(CheckSetOptions(), 0);
    p.TournamentSequenceCode = -1;
    EXPECT_EQ(CheckSetOptions(), 1) << "no tournament (-1) counts too";
    for (bool* option : {&p.Deal16, &p.Deal8, &p.Stock64, &p.AllTricks, &p.ScoreByRound, &p.SimpleScoring, &p.RedRovavuzi,
                         &p.MustOverPlay, &p.DixPlus, &p.NeedNotTrump, &p.Roundhouse, &p.Penalty, &p.DoubleRovavuzi,
                         &p.MustOverTrump, &p.RedefBezique, &p.CommonSequence, &p.DoubleMarriage, &p.DoubleSet,
                         &p.DoubleSequence, &p.MultiMeld, &p.NoHandReq, &p.LiberalReMelding, &p.GrandBinokel, &p.Goal1500,
                         &p.DoubleSet1000, &p.LastTrick, &p.DixDealt, &p.ScoreDifferences, &p.Goal2000, &p.BrisqueScores,
                         &p.NoKnock, &p.DixMeld, &p.LoserStarts})
        *option = true;
    p.TournamentSequenceCode = 3;
    p.GameType = 2;
    // The list has 33 switches, and the tournament code makes 34, yet the count is 32. A switch
    // can thus be on without being counted.
    EXPECT_EQ(CheckSetOptions(), 32);

    ClearOptions();
    // The code is negated, not zeroed, so 3 becomes -3 and its number is kept. As it is not 0, it
    // still counts as one option.
    EXPECT_EQ(p.TournamentSequenceCode, -3);
    EXPECT_EQ(CheckSetOptions(), 1) << "only the negated tournament code";
    // These switches are looked at directly, since a count of 1 does not prove that each switch is
    // off.
    EXPECT_FALSE(p.DixMeld);
    EXPECT_FALSE(p.LoserStarts);
    EXPECT_EQ(p.GameType, 2);
    // 99 is the default handed in, so getting it back means that no value was written for the key.
    EXPECT_EQ(IniReadInteger(QStringLiteral("Fred"), QStringLiteral("Stock64"), 99), 99) << "nothing is stored";
    EXPECT_EQ(IniReadInteger(QStringLiteral("Fred"), QStringLiteral("TournamentSequenceCode"), 99), 99);
}

TEST_F(StepsTest, TheStepWaitReturnsAtOnceAfterAPassWithoutAPlay) {
    PausedAutoStep();
    // No press is queued, so the call would not come back if it waited. The flag is used up by
    // this one call, and the early return does not mark a step as running.
    AutoState().SkipNextStepWait = true;
    WaitForStepStart();
    EXPECT_FALSE(AutoState().SkipNextStepWait) << "one shot";
    EXPECT_FALSE(AutoState().AutoStepRunning);
}

TEST_F(StepsTest, TheStepWaitEndsOnAStepARunOrTheStop) {
    // Step, run and stop each end the wait. The stop comes last because the check after the loop
    // looks at the session flag, which PausedAutoStep sets again at the start of each pass.
    for (const int button : {2, 1, 3}) {
        PausedAutoStep();
        AutoState().AutoStepRunning = false;
        Soon([button] { TheTableLayoutLink().ProcessAPButton(button, 1); });
        WaitForStepStart();
        EXPECT_TRUE(AutoState().AutoStepRunning) << button;
        EXPECT_EQ(Game().StatusDisplayText, QStringLiteral("AutoStep Paused: (Player's Turn)"));
        EXPECT_TRUE(cardAreas->statusItems.contains(QStringLiteral("DrawButtonUp(2)")));
    }
    EXPECT_FALSE(AutoState().AutoSessionOn) << "button 3 stops";
}

TEST_F(StepsTest, TheStepEndsOnlyWhileThePausedSetShows) {
    PausedAutoStep();
    AutoState().AutoStepRunning = true;
    AutoState().AutoButtonsShown = true;
    StepEnd();
    EXPECT_FALSE(AutoState().AutoStepRunning);
    EXPECT_FALSE(AutoState().AutoButtonsShown);
    EXPECT_TRUE(cardAreas->statusItems.contains(QStringLiteral("ShowButtons(0)")));
    EXPECT_TRUE(cardAreas->statusItems.contains(QStringLiteral("ButtonHilite(-99, 2)")));

    // Two ways to leave the step running: the running set is on show, or the paused set is on show
    // but AutoNoPause is set. The recorded drawing calls are cleared first, so an empty list
    // proves that StepEnd drew nothing.
    for (const bool noPause : {false, true}) {
        cardAreas->statusItems.clear();
        AutoState().AutoStepStates[0] = noPause ? kStepButtonsPaused : kStepButtonsRunning;
        AutoState().AutoNoPause = noPause;
        AutoState().AutoStepRunning = true;
        StepEnd();
        EXPECT_TRUE(AutoState().AutoStepRunning);
        EXPECT_TRUE(cardAreas->statusItems.isEmpty());
    }
}

TEST_F(StepsTest, TheSpeedButtonsChangeThePauseBy200WithinTwoSeconds) {
    const struct {
        int speed;
        int button;
        int mouse;
        // Mouse button 1 changes the pause by 200 and keeps it within 0 and 2000: 1900 + 200
        // becomes 2000, and 100 - 200 becomes 0. Mouse button 2 goes straight to the limit, so 400
        // becomes 2000 and 1600 becomes 0.
        int result;
    } presses[] = {{1000, 4, 1, 1200}, {1900, 4, 1, 2000}, {400, 4, 2, 2000}, {1000, 5, 1, 800}, {100, 5, 1, 0}, {1600, 5, 2, 0}};
    AutoState().AutoStepStates[0] = kStepButtonsRunning;
    for (const auto& p : presses) {
        Prefs().AutoPlaySpeed = p.speed;
        TheTableLayoutLink().ProcessAPButton(p.button, p.mouse);
        EXPECT_EQ(Prefs().AutoPlaySpeed, p.result);
        // Each press also stores the new speed. The default of -5 lies outside the range, so a
        // missing value cannot pass for a result of 0.
        EXPECT_EQ(IniReadInteger(QStringLiteral("Fred"), QStringLiteral("AutoPlaySpeed"), -5), p.result);
    }
}

TEST_F(StepsTest, TheStepControlsPauseRunAndStep) {
    AutoModeState& a = AutoState();
    a.AutoActive = true;
    a.AutoStepStates[0] = kStepButtonsRunning;
    // Button 2 has two meanings. While the running set shows it pauses and brings up the paused
    // set; pressed again there, it asks for a single step.
    TheTableLayoutLink().ProcessAPButton(2, 1);
    EXPECT_TRUE(a.AutoStepPaused);
    EXPECT_EQ(a.AutoStepStates[0], kStepButtonsPaused) << "the paused set is drawn";

    TheTableLayoutLink().ProcessAPButton(2, 1);
    EXPECT_TRUE(a.AutoStepRequested);
    EXPECT_TRUE(a.AutoStepRunning);
    EXPECT_TRUE(Core().SkipNextWait);

    // Cleared so that the check below proves that button 1 sets it again, and does not just see
    // what the step left behind.
    Core().SkipNextWait = false;
    // Run lifts the pause and withdraws the step request from the press before, then the running
    // set returns.
    TheTableLayoutLink().ProcessAPButton(1, 1);
    EXPECT_FALSE(a.AutoStepPaused);
    EXPECT_FALSE(a.AutoStepRequested);
    EXPECT_TRUE(Core().SkipNextWait);
    EXPECT_EQ(a.AutoStepStates[0], kStepButtonsRunning);

    // The tutorial's and the underbar's Stop press zone 3 whatever set shows: it always stops.
    a.AutoSessionOn = true;
    a.AutoStepStates[0] = kStepButtonsNone;
    TheTableLayoutLink().ProcessAPButton(3, 1);
    EXPECT_FALSE(a.AutoSessionOn);
    EXPECT_FALSE(a.AutoButtonsShown);
    EXPECT_TRUE(cardAreas->statusItems.contains(QStringLiteral("DrawButtonUp(997)")));
}

}  // namespace
}  // namespace rvz::testing
