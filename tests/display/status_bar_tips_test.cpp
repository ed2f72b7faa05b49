/*
 * Checks the tips of the status bar's buttons: their texts, where and when the tip box appears,
 * and how the highlight comes and goes. ButtonDescText makes a text from the hover zone and the
 * state of game, link and modes; ShowButtonDesc puts it in the tip box unless play is busy.
 * ButtonHilite sets the zone, raises the button and shows the tip at once or starts the timer, and
 * ClearButtonHilite takes that back. The zone in TableLayout() ties them together, so tests set it
 * directly or through ButtonHilite. The timer is checked for being armed, not run until it fires.
 */
#include "display/table/status_bar_tips.h"

#include "core/error_report.h"
#include "core/pointer.h"
#include "core/state.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/table_link.h"
#include "model/auto_state.h"
#include "model/hand_geometry.h"
#include "model/link_state.h"
#include "model/state.h"
#include "platform/events.h"
#include "prefs/state.h"
#include "status_bar_fixture.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

// Adds a tip timer owned by the test object and a known scoresheet font, from which the tip takes
// its name and size.
class StatusBarTipsTest : public StatusBarTest {
protected:
    void SetUp() override {
        StatusBarTest::SetUp();
        TableLayout().TipTimer = &timer1;
        // Off at the start, so Enabled() later tells what ButtonHilite did.
        timer1.SetEnabled(false);
        Scoresheet().SetFontName(QStringLiteral("Arial"));
        Scoresheet().SetFontSize(9);
        // Bold on purpose: the tip has to copy name and size but not the weight.
        Scoresheet().SetFontBold(true);
        Prefs().AutoPlaySpeed = 1000;
        Prefs().NoTips = false;
        TableLayout().CanUndo = false;
        TableLayout().AwaitingStartClick = false;
    }
    void TearDown() override {
        // The timer dies with the test object while the table's state lives on, so the pointer
        // must go first.
        TableLayout().TipTimer = nullptr;
        TableLayout().CanUndo = false;
        TableLayout().AwaitingStartClick = false;
        StatusBarTest::TearDown();
    }
    static QString TipOf(int zone) {
        // ButtonDescText takes no argument and reads the zone from the table's state; the zone
        // stays set after the call.
        TableLayout().StatusHoverZone = zone;
        return ButtonDescText();
    }
    // The AutoStep buttons on show, running or paused.
    static void StepButtons(int shown) { AutoState().AutoStepStates[0] = shown; }

    Timer timer1;
};

TEST_F(StatusBarTipsTest, TheOrdinaryButtonsSayWhatTheyDo) {
    EXPECT_EQ(TipOf(1), QStringLiteral(" What can I do? "));
    EXPECT_EQ(TipOf(2), QStringLiteral(" Give me a hint! "));
    EXPECT_EQ(TipOf(4), QStringLiteral(" Stagger my cards "));
    HandGeometry().HandStaggered = true;
    EXPECT_EQ(TipOf(4), QStringLiteral(" Align my cards "));
    EXPECT_EQ(TipOf(5), QStringLiteral(" Sort by suit "));
    Game().HandSortBySuit = true;
    EXPECT_EQ(TipOf(5), QStringLiteral(" Sort by value "));
    // HandSortBySuit is still true here, so this also shows that a locked sort comes before the
    // sort order.
    Game().HandUnsorted = true;
    EXPECT_EQ(TipOf(5), QStringLiteral(" Unlock sort (right-click) "));
    EXPECT_EQ(TipOf(6), QString()) << "the sixth button outside an online game or a host's wait";
    LinkState().WaitingAsHost = true;
    EXPECT_EQ(TipOf(6), QStringLiteral(" Stop waiting as host"));
    // WaitingAsHost is still on: an online game takes precedence over the wait.
    LinkState().OnlineGame = true;
    EXPECT_EQ(TipOf(6), QStringLiteral(" Open Chat Window "));
    EXPECT_EQ(TipOf(10), QString()) << "the message field";
    EXPECT_EQ(TipOf(13), QString()) << "a counter";
}

TEST_F(StatusBarTipsTest, TheUndoButtonNamesWhatItWouldUndo) {
    EXPECT_EQ(TipOf(3), QStringLiteral(" Nothing to undo "));
    saver.saving = true;
    AutoState().LastTurnFileNumber = 7;
    EXPECT_EQ(TipOf(3), QStringLiteral(" Undo Trick 7"));
    // Turn files are still being saved, so a possible undo within the turn comes before the trick
    // number.
    TableLayout().CanUndo = true;
    AutoState().UndoDepth = 1;
    EXPECT_EQ(TipOf(3), QStringLiteral(" Undo this turn "));
    AutoState().UndoDepth = 2;
    EXPECT_EQ(TipOf(3), QStringLiteral(" Undo: Last Action (L) / This Turn (R) "));
    Game().HiliteCount = 1;
    EXPECT_EQ(TipOf(3), QStringLiteral(" Deselect cards ")) << "even with an undo possible";
}

TEST_F(StatusBarTipsTest, TheSpeedButtonsNameTheSpeedTheirClickGives) {
    // The stored value is a delay, so a larger one is slower: speed = 100 - stored / 20 percent,
    // and a click moves it by 200 ms or 10 %. From 500 (75 %) the clicks give 700 (65 %) and 300
    // (85 %). From 1900 (5 %) slower would be 2100, held at 2000, hence 0 %.
    const struct {
        int stored;
        const char* slower;
        const char* faster;
    } cases[] = {
        {1000, " Decrease Speed To 40%", " Increase Speed To 60%"},
        {500, " Decrease Speed To 65%", " Increase Speed To 85%"},
        {0, " Decrease Speed To 90%", " Speed is 100% (fastest) "},
        {2000, " Speed is 0% (slowest) ", " Increase Speed To 10%"},
        // Off the 200 ms steps: never below 0 % or above 100 %.
        {1900, " Decrease Speed To 0%", " Increase Speed To 15%"},
        {100, " Decrease Speed To 85%", " Increase Speed To 100%"},
        // Stored outside 0 .. 2000: taken to the nearest bound.
        {2600, " Speed is 0% (slowest) ", " Increase Speed To 10%"},
        {-40, " Decrease Speed To 90%", " Speed is 100% (fastest) "},
    };
    for (const int shown : {kStepButtonsRunning, kStepButtonsPaused}) {
        StepButtons(shown);
        for (const auto& c : cases) {
            Prefs().AutoPlaySpeed = c.stored;
            EXPECT_EQ(TipOf(4), QString::fromLatin1(c.slower)) << c.stored;
            EXPECT_EQ(TipOf(5), QString::fromLatin1(c.faster)) << c.stored;
        }
    }
}

TEST_F(StatusBarTipsTest, TheAutoStepButtonsFollowTheirState) {
    StepButtons(kStepButtonsRunning);
    EXPECT_EQ(TipOf(1), QString()) << "nothing to run while running";
    EXPECT_EQ(TipOf(2), QStringLiteral(" AutoStep - Pause "));
    EXPECT_EQ(TipOf(3), QStringLiteral(" AutoStep - Stop "));
    EXPECT_EQ(TipOf(6), QString());
    // A further value, 5, gets the same texts as the paused state.
    for (const int shown : {kStepButtonsPaused, 5}) {
        StepButtons(shown);
        EXPECT_EQ(TipOf(1), QStringLiteral(" AutoStep - Run ")) << shown;
        EXPECT_EQ(TipOf(2), QStringLiteral(" AutoStep - Step ")) << shown;
        EXPECT_EQ(TipOf(3), QStringLiteral(" AutoStep - Stop ")) << shown;
    }
}

TEST_F(StatusBarTipsTest, TheTipStandsAboveTheBarCentredOnTheButtonsLeftEdge) {
    for (const int zone : {1, 3}) {
        TableLayout().StatusHoverZone = zone;
        ShowButtonDesc();
        const PictureBox& tip = StatusTip();
        const PictureBox& bar = StatusBar();
        ASSERT_TRUE(tip.Visible()) << zone;
        EXPECT_EQ(tip.FontName(), Scoresheet().FontName());
        EXPECT_EQ(tip.FontSize(), Scoresheet().FontSize());
        EXPECT_FALSE(tip.FontBold());
        const QString text = ButtonDescText();
        // Measured on the tip's own canvas, which by now has the copied font; measured on the bar
        // the width could differ.
        EXPECT_EQ(tip.Width(), tip.TextWidth(text) + 4);
        EXPECT_EQ(tip.Height(), tip.TextHeight(text) + 4);
        // Button 3 starts at 340 + 2 * 23 = 386; with the bar at x 0, a tip 80 pixels wide stands
        // at 346.
        EXPECT_EQ(tip.Left(), bar.Left() + ButtonX(zone) - tip.Width() / 2) << zone;
        EXPECT_EQ(tip.Top(), bar.Top() - tip.Height() - 1);
        EXPECT_EQ(tip.Point(tip.ScaleWidth() - 1, tip.ScaleHeight() - 1), RGB(255, 255, 192)) << "pale yellow";
    }
    EXPECT_LT(StatusTip().Left() - StatusBar().Left(), ButtonX(1)) << "button 1's tip reaches left of the group";
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(StatusBarTipsTest, NoTipWhileBusyOrWhereTheZoneHasNone) {
    TableLayout().StatusHoverZone = 1;
    ShowButtonDesc();
    const int left = StatusTip().Left();
    TableLayout().StatusHoverZone = 10;
    ShowButtonDesc();
    EXPECT_TRUE(StatusTip().Visible()) << "a shown tip stays as it was";
    EXPECT_EQ(StatusTip().Left(), left);

    // Neighbouring rows isolate one cause: the second and third differ just in autoPlay, the
    // fourth and fifth just in the zone.
    const struct {
        bool mustWait, autoActive, autoPlay, buttonsShown, noPause;
        int zone;
        bool shown;
    } cases[] = {
        {true, false, false, false, false, 1, false},  // busy
        {true, true, true, false, false, 1, false},    // busy in AutoPlay itself
        {true, true, false, false, false, 1, true},    // AutoStep and the tutorial still get tips
        {false, true, false, true, false, 1, false},   // the mode's own buttons: zone 3 only
        {false, true, false, true, false, 3, true},
        {false, false, false, false, true, 1, false},  // running without pauses
    };
    for (const auto& c : cases) {
        // ShowButtonDesc leaves a shown tip alone when it has nothing to show, so one left from
        // the row before would look like a new one.
        HidePicTip();
        Core().MustWait = c.mustWait;
        AutoState().AutoActive = c.autoActive;
        AutoState().AutoPlayMode = c.autoPlay;
        AutoState().AutoButtonsShown = c.buttonsShown;
        AutoState().AutoNoPause = c.noPause;
        TableLayout().StatusHoverZone = c.zone;
        ShowButtonDesc();
        EXPECT_EQ(StatusTip().Visible(), c.shown) << c.mustWait << c.autoActive << c.autoPlay << c.buttonsShown << c.noPause << c.zone;
    }
    HidePicTip();
    // Hiding also moves the box out past the window's left edge.
    EXPECT_EQ(StatusTip().Left(), -300);
}

TEST_F(StatusBarTipsTest, AHoveredButtonIsRaisedAndItsTipWaitsFourHundredMilliseconds) {
    // Just the sign of the delay counts: above 0 the timer starts at its fixed 400 ms, 0 shows the
    // tip at once, below 0 there is none.
    ButtonHilite(500, 2);
    EXPECT_EQ(TableLayout().StatusHoverZone, 2);
    EXPECT_TRUE(cardAreas->statusItems.contains(QStringLiteral("DrawButtonUp(2)")));
    EXPECT_TRUE(timer1.Enabled());
    EXPECT_EQ(timer1.Interval(), 400) << "whatever the delay passed";
    EXPECT_FALSE(StatusTip().Visible());

    // The timer is still armed for button 2, so this proves that a waiting tip is cancelled, not
    // merely that none is started.
    ButtonHilite(-99, 3);
    EXPECT_EQ(TableLayout().StatusHoverZone, 3);
    EXPECT_FALSE(timer1.Enabled()) << "a negative delay cancels the tip";
    EXPECT_FALSE(StatusTip().Visible());

    ButtonHilite(0, 1);
    EXPECT_TRUE(StatusTip().Visible()) << "no delay: at once";
    HidePicTip();
    Prefs().NoTips = true;
    ButtonHilite(0, 1);
    EXPECT_FALSE(StatusTip().Visible()) << "tips off";
    EXPECT_EQ(TableLayout().StatusHoverZone, 1) << "but raised";
}

TEST_F(StatusBarTipsTest, LeavingAButtonErasesItsFrameUnlessPlayDoesNotPause) {
    BlankBar();
    ButtonHilite(0, 2);
    const int x = ButtonX(2);
    const int size = TableLayout().StatusButtonSize;
    ClearButtonHilite();
    EXPECT_EQ(TableLayout().StatusHoverZone, 0);
    EXPECT_FALSE(StatusTip().Visible());
    EXPECT_FALSE(timer1.Enabled());
    // The frame's corners for button 2: x 363 and 384, rows 3 and 22. Button 3 starts at 386, so
    // its frame is not touched.
    for (const QPoint p : {QPoint(x, 3), QPoint(x + size, 3), QPoint(x, size + 1), QPoint(x + size, size + 1)})
        EXPECT_EQ(StatusBar().Point(p.x(), p.y()), kBarBack) << p.x() << "," << p.y();

    // The start button waits, or the mode runs without pauses: the hover stays.
    for (const int guard : {0, 1}) {
        ButtonHilite(-99, 4);
        // Each pass sets one flag and clears the other, so either is shown to keep the hover by
        // itself.
        TableLayout().AwaitingStartClick = guard == 0;
        AutoState().AutoNoPause = guard == 1;
        ClearButtonHilite();
        EXPECT_EQ(TableLayout().StatusHoverZone, 4) << guard;
    }
    // Both guards off, or they would keep the zone and the AutoPlay check below would prove
    // nothing.
    TableLayout().AwaitingStartClick = false;
    AutoState().AutoNoPause = false;

    // An offline AutoPlay keeps the highlight and shows the wait pointer.
    AutoState().AutoActive = true;
    AutoState().AutoPlayMode = true;
    ClearButtonHilite();
    // Zone 4 is still the one set in the loop, as none of the clearing calls since then has
    // changed it.
    EXPECT_EQ(TableLayout().StatusHoverZone, 4);
    EXPECT_EQ(Core().CurrentPointerCode, pointercode::Wait);
    EXPECT_FALSE(Core().MouseInhibited);
}

TEST_F(StatusBarTipsTest, AButtonHeldWhileThePointerLeavesIsRaisedAgainFirst) {
    ButtonHilite(-99, 3);
    TheTableLayoutLink().SetStatusPress(3, true);
    // ButtonHilite has itself noted DrawButtonUp(3); unless the list is emptied, the check below
    // would pass on that entry.
    cardAreas->statusItems.clear();
    ClearButtonHilite();
    EXPECT_TRUE(cardAreas->statusItems.contains(QStringLiteral("DrawButtonUp(3)")));
    // The press is kept in the link, outside this test object, so it is released before later
    // tests run.
    TheTableLayoutLink().SetStatusPress(0, false);
}

}  // namespace
}  // namespace rvz::testing
