// The hidden form Icons: its guards at loading and unloading, the EventCatcher that notices a
// vanished peer while a message box is up, and the core's switch of that timer.
#include "audio_fixture.h"
#include "audio/music.h"

#include "core/dialog.h"
#include "core/message_box.h"
#include "core/dialog_helpers.h"
#include "platform/events.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

using IconsTest = AudioTest;

// A refused Unload returns false and leaves both the form and the mixer as they were. Once the
// flag is cleared the same call returns true, and the mixer closes along with the form.
TEST_F(IconsTest, AnUnloadDuringTheShutDownKeepsTheFormAndAnyOtherClosesTheMixer) {
    InitMuteCheck();
    Core().ShuttingDown = true;
    EXPECT_FALSE(Icons().Unload());
    EXPECT_TRUE(FormLoaded<IconsForm>());
    EXPECT_TRUE(mixer->IsOpen());

    Core().ShuttingDown = false;
    EXPECT_TRUE(Icons().Unload());
    EXPECT_FALSE(FormLoaded<IconsForm>());
    EXPECT_FALSE(mixer->IsOpen());
}

// Each of the three flags alone is enough to end the program, once and with exit code 0. The
// fixture's process ender just records the code and returns, so the loop can go on to the next
// case.
TEST_F(IconsTest, ALoadDuringOrAfterTheShutDownEndsTheProgram) {
    struct Case {
        const char* what;
        bool endOfGamePrompt, shuttingDown, programFinished, ends;
    };
    const Case cases[] = {
        {"at start-up", false, false, false, false},
        {"during the end-of-game question", true, false, false, true},
        {"during the shut-down", false, true, false, true},
        {"after EndProgram", false, false, true, true},
    };
    for (const Case& c : cases) {
        ended.clear();
        Game().EndOfGamePrompt = c.endOfGamePrompt;
        Core().ShuttingDown = c.shuttingDown;
        Core().ProgramFinished = c.programFinished;
        Icons();
        EXPECT_EQ(ended, c.ends ? std::vector<int>{0} : std::vector<int>{}) << c.what;
        // The flags are cleared before the unload, since the form refuses it during the shut-down.
        // A form left loaded would spoil the next case, because the guard runs at loading.
        Game().EndOfGamePrompt = Core().ShuttingDown = Core().ProgramFinished = false;
        Icons().Unload();
    }
}

TEST_F(IconsTest, TheEventCatcherStopsAtTheFirstTickThatFindsTheLinkGone) {
    link.onlineGame = true;
    TheAudioForCore().SetEventCatcherEnabled(true);
    Timer& catcher = Icons().EventCatcher;
    EXPECT_EQ(catcher.Interval(), 1);
    ASSERT_TRUE(catcher.Enabled());
    // The timer ticks every millisecond, so this wait covers a number of ticks that find the link
    // alive and must change nothing.
    Wait(20);
    EXPECT_TRUE(catcher.Enabled()) << "the link lives: it keeps polling";
    EXPECT_EQ(link.pendingDrop, 0);
    EXPECT_EQ(link.disconnectCause, 0);

    // The next tick switches the timer off and leaves 2 in both fields of the link for whoever
    // handles the drop later.
    link.linkDropped = true;
    EXPECT_TRUE(WaitFor([&] { return !catcher.Enabled(); }, 2000));
    EXPECT_EQ(link.pendingDrop, 2);
    EXPECT_EQ(link.disconnectCause, 2);
}

TEST_F(IconsTest, TheCoreSwitchesTheTimerWithoutLoadingTheFormToStopIt) {
    Icons();
    EXPECT_FALSE(Icons().EventCatcher.Enabled()) << "off at start";
    Icons().Unload();
    // Switching off a timer whose form is not loaded must do nothing. Reaching it through Icons()
    // would load the form, and during the shut-down such a load ends the program. Switching on
    // does load it.
    TheAudioForCore().SetEventCatcherEnabled(false);
    EXPECT_FALSE(FormLoaded<IconsForm>());
    TheAudioForCore().SetEventCatcherEnabled(true);
    EXPECT_TRUE(Icons().EventCatcher.Enabled());
    TheAudioForCore().SetEventCatcherEnabled(false);
    EXPECT_FALSE(Icons().EventCatcher.Enabled());
}

TEST_F(IconsTest, APeerVanishingWhileAMessageBoxIsUpIsReportedAfterIt) {
    link.onlineGame = true;
    QStringList boxes;
    // Both answers are queued before ShowMessage, which comes back only after the boxes are
    // closed. The first answers the question and drops the link while that box is still up; the
    // second answers the report that follows.
    AnswerNext<Dialog>([&](Dialog& d) {
        EXPECT_TRUE(Icons().EventCatcher.Enabled()) << "the box switched it on";
        link.linkDropped = true;
        // The box stays open until the timer has noticed the drop, so the click cannot come before
        // it.
        EXPECT_TRUE(WaitFor([] { return !Icons().EventCatcher.Enabled(); }, 2000));
        boxes << d.Caption();
        d.Command1[0].Click();
    });
    AnswerNext<Dialog>([&](Dialog& d) {
        boxes << d.Label1[0].Caption();
        d.Command1[0].Click();
    });
    ShowMessage(QStringLiteral("Play on?"), 2, QStringLiteral("Yes"), QStringLiteral("No"), {}, {}, 1, QStringLiteral("Question"));
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[1].startsWith(QStringLiteral("Your opponent has disconnected."))) << qPrintable(boxes[1]);
    // The timer had set both fields to 2. Handling the disconnect puts the pending drop back to 0
    // and replaces the cause with -998.
    EXPECT_EQ(link.pendingDrop, 0) << "the disconnect took the drop over";
    EXPECT_EQ(link.disconnectCause, -998);
    EXPECT_FALSE(Icons().EventCatcher.Enabled());
}

TEST_F(IconsTest, TheCoresRemarksAndMusicAreReal) {
    // Mode 1 gives the fixed short wording, so the text can be compared without a draw.
    Audio().SpeechData.SpeechModeType = 1;
    EXPECT_EQ(TheAudioForCore().GetRandomText(3), QStringLiteral("Press deal "));
    TheAudioForCore().SetMusic(QStringLiteral("/music/a.mid"));
    // Stopping ends the playing but keeps the chosen piece, as the two checks below show.
    TheAudioForCore().StopMusic();
    EXPECT_EQ(Prefs().Music, QStringLiteral("/music/a.mid"));
    EXPECT_EQ(TheAudioForCore().Music(), QStringLiteral("/music/a.mid"));
    // The plain audio fixture does not reset the preferences, so the path is cleared here to keep
    // it out of later tests.
    ResetMusic();
    Prefs().Music.clear();
}

}  // namespace
}  // namespace rvz::testing
