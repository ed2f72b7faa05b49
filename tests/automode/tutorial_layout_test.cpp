/*
 * Checks where the tutorial puts its narration and how it lays out the underbar that carries it.
 * The fixture starts a tutorial on a fake screen; a test then sets the screen height and a main
 * window of known size before calling TryTutorialUnderbar, since that call reads both. Its result
 * is left in shared state: TutorialNarration, TutorialUnderbarState and the table layout's
 * PresetHeight, beside the window's own height and top. The later tests reach the same step
 * through ShowBriefOverview, whose message box comes first and can stop the tutorial.
 */
#include "automode/tutorial_layout.h"

#include "automode_fixture.h"
#include "display/cards/card_state.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/table_link.h"
#include "platform/canvas.h"
#include "platform/pointer.h"
#include "platform/screen.h"
#include "prefs/state.h"
#include "prefs/typed_access.h"
#include "support/message_recorder.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

class TutorialLayoutTest : public AutomodeTest {
protected:
    // The tutorial is started once the base fixture is up, so each test begins with the tutorial
    // running but its underbar not yet tried.
    void SetUp() override {
        AutomodeTest::SetUp();
        RunTutorial();
    }
    void TearDown() override {
        // The fake screen is global, so it is taken away here; otherwise the tests that follow
        // would be laid out on it.
        screen::UseRealScreen();
        AutomodeTest::TearDown();
    }
    // A screen of the given height whose usable part is `usable` pixels high.
    static void UseScreenOf(int usable, int height = 1080) {
        // The usable part starts at the top of the screen, so whatever height is left over lies
        // below it, as with a panel at the bottom edge.
        screen::UseScreen(QSize(1280, height), QRect(0, 0, 1280, usable));
    }
    // Forms measure in twips, while the tables of expected values are in pixels.
    static int HeightPx(const Form& window) { return window.Height() / TwipsPerPixelY(); }
    static int TopPx(const Form& window) { return window.Top() / TwipsPerPixelY(); }
};

// The underbar needs 100 pixels more of window height. With 1000 usable, a window of 700 grows to
// 800 and is centred at (1000 - 800) / 2 = 100. With 728 usable, the preset of 600 is applied and
// the result is 600 + 100 = 700, with its top at 14. With 560 usable, the preset of 480 gives 580,
// which is more than the usable part but less than the screen's 600, so the top becomes (560 -
// 580) / 2 = -10. On the screen of 480 nothing fits, and the window is left as it was.
TEST_F(TutorialLayoutTest, TheNarrationGoesWhereTheScreenHasRoom) {
    const struct {
        int usable;
        int screen;
        int window;
        int narration;
        int height;
        int top;
        int preset;  // the preset applied, by its height; 0 none
    } screens[] = {
        {1000, 1080, 700, 1, 800, 100, 0},
        {728, 768, 600, 2, 700, 14, 600},
        {560, 600, 500, 2, 580, -10, 480},
        {480, 480, 400, 0, 400, 7, 0},
    };
    for (const auto& s : screens) {
        // Layout and automode state outlive one pass of the loop, so what the previous screen left
        // is cleared before the next is tried.
        TableLayout().PresetHeight = 0;
        UseScreenOf(s.usable, s.screen);
        AutoState().TutorialNarration = 0;
        UnderbarWindow& window = UseUnderbarWindow(s.window);
        // An odd starting top that no centring in the table produces: finding 7 again in the last
        // row shows that the window was not moved.
        window.SetTop(7 * TwipsPerPixelY());
        TryTutorialUnderbar();
        EXPECT_EQ(AutoState().TutorialNarration, s.narration) << s.usable;
        EXPECT_EQ(HeightPx(window), s.height) << s.usable;
        EXPECT_EQ(TopPx(window), s.top) << s.usable;
        EXPECT_EQ(TableLayout().PresetHeight, s.preset) << s.usable;
        EXPECT_EQ(window.underbar.Command1[2].Visible(), s.narration > 0) << s.usable;
        EXPECT_EQ(AutoState().TutorialUnderbarState, s.narration > 0);
        // The underbar is put away by hand, flag and controls both, so that the next row starts
        // without one.
        AutoState().TutorialUnderbarState = false;
        ShowUnderbarArea(false);
    }
}

// The preset the tutorial gives the window for its underbar may take smaller cards than the
// player's: they are loaded, but not stored as his card size (his own come back with his options
// at the end). The tutorial once stored them, also with "Save Preferences" off.
TEST_F(TutorialLayoutTest, TheCardsOfTheTutorialsPresetAreNotStoredAsThePlayersSize) {
    Core().PlayerName = QStringLiteral("Fred");
    // The stored size is 4, while the preset ends up loading the layout of Standard3, so a size
    // written by mistake would show as a changed value.
    IniWrite(QStringLiteral("Fred"), QStringLiteral("CardSize"), QStringLiteral(" 4"), 2);
    Prefs().AutoSave = false;
    TableLayout().CardLayoutsPresent = true;
    TheTableLayoutLink().cardSize = 112;
    // The same screen and window as the second row of the placement table, which leads to the
    // preset of 600.
    UseScreenOf(728, 768);
    UseUnderbarWindow(600);
    TryTutorialUnderbar();
    ASSERT_EQ(AutoState().TutorialNarration, 2);
    EXPECT_EQ(TableLayout().PresetHeight, 600);
    EXPECT_TRUE(CardDisplay().CurrentLayoutFile.endsWith(QLatin1String("Standard3.txt"))) << "the large cards the preset takes";
    EXPECT_EQ(IniReadString(QStringLiteral("Fred"), QStringLiteral("CardSize"), {}).trimmed(), QStringLiteral("4")) << "not stored";
    // If saving is suspended while the preset is applied, it must not stay so, or the player's
    // later changes would go unsaved.
    EXPECT_FALSE(Prefs().SuspendAutoSave);
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(TutorialLayoutTest, TheUnderbarIsLaidOutBelowTheStatusBar) {
    // The layout is worked out from the status bar, so it has to stand in its place before the
    // underbar is tried. Its bottom is at 560 + 30 = 590, where the underbar's strip of 100 pixels
    // begins.
    StatusBar().Move(0, 560, 700, 30);
    UseScreenOf(1000);
    TutorialUnderbar& bar = UseUnderbarWindow(700).underbar;
    TryTutorialUnderbar();

    const Label& narration = bar.Label1[0];
    const Label& notes = bar.Label1[1];
    // Four pixels in from the left edge and from the strip's top: 590 + 4 = 594. The height of 90
    // ends at 684, inside the strip's lower edge at 690.
    EXPECT_EQ(QRect(narration.Left(), narration.Top(), narration.Width(), narration.Height()), QRect(4, 594, 334, 90));
    EXPECT_EQ(notes.Left(), 350);
    EXPECT_EQ(notes.Width(), 334);
    // The notes give up the height of the button row and a tenth more, because the buttons stand
    // beneath them; the narration on the left has no buttons under it and is taller.
    EXPECT_EQ(notes.Height(), CInt(100 - 1.1 * bar.Command1[0].Height()));
    // The divider runs the whole strip, from 590 to 690, and stands 8 pixels right of the
    // narration's end at 338 and 4 left of the notes.
    EXPECT_EQ(QLine(bar.Line1.X1(), bar.Line1.Y1(), bar.Line1.X2(), bar.Line1.Y2()), QLine(346, 590, 346, 690));
    const CommandButton& next = bar.Command1[2];
    const CommandButton& stop = bar.Command1[1];
    const CommandButton& help = bar.Command1[0];
    // The buttons are placed from the right: \"Next >>\" ends at 700 - 4 = 696, and Stop and Help
    // follow to its left with gaps of 6.
    EXPECT_EQ(next.Left() + next.Width(), 696) << "4 pixels from the status bar's right end";
    EXPECT_EQ(next.Top() + next.Height(), 686);
    EXPECT_EQ(stop.Left() + stop.Width(), next.Left() - 6);
    EXPECT_EQ(help.Left() + help.Width(), stop.Left() - 6);
    EXPECT_EQ(help.Top(), next.Top());
    EXPECT_FALSE(next.Enabled()) << "until the narration's first pause";
    EXPECT_EQ(narration.Caption(), QStringLiteral("Preparing tutorial..."));
    EXPECT_TRUE(notes.FontItalic());
    EXPECT_FALSE(narration.FontItalic());
    EXPECT_EQ(pointer::Position(), next.mapToGlobal(QPoint(CInt(next.Width() / 2.0), CInt(0.7 * next.Height()))))
        << "a little below the middle of \"Next >>\"";
    // isHidden asks for the control's own flag, so the answer does not depend on whether the
    // window round it is on the screen.
    for (const QWidget* control : std::initializer_list<const QWidget*>{&narration, &notes, &next, &stop, &help, &bar.Line1})
        EXPECT_FALSE(control->isHidden());
    ShowUnderbarArea(false);
    for (const QWidget* control : std::initializer_list<const QWidget*>{&narration, &notes, &next, &stop, &help, &bar.Line1})
        EXPECT_TRUE(control->isHidden());
}

// A narration of more lines than its panel holds at the status bar's size is set smaller until
// every line shows, the last one too; a short one keeps the status bar's size. The notes alike.
TEST_F(TutorialLayoutTest, ThePanelsShowTheirWholeText) {
    StatusBar().Move(0, 560, 700, 30);
    UseScreenOf(1000);
    TutorialUnderbar& bar = UseUnderbarWindow(700).underbar;
    TryTutorialUnderbar();
    const double full = TheTableLayoutLink().StatusBarFontSize();
    const QString longNarration = QStringLiteral(
        "You took the Nine of Diamonds from the stock\r\nThe opponent took a card from the stock\r\nYou played the Nine of "
        "Diamonds\r\nThe opponent played the Ten of Diamonds\r\nThe opponent wins the trick (the opponent played higher; Ten "
        "beats Nine)\r\n... and may now score any possible melds\r\nThe opponent melded a Royal Marriage for 40 points");
    // The notes panel, lower (beside the buttons), holds up to three notes.
    const QString longNotes = QStringLiteral(
        "NOTE: When there are no pending rule notes for the play on the left, this panel will show notes (in blue) "
        "regarding the Rovavuzi user interface.\r\nThe stock and the players' cards are shown on the table, the discard "
        "pile and melded cards on the mat.\r\nA married card may not be used in another marriage.");
    const QString shortText = QStringLiteral("The opponent dealt\r\nClubs are trumps.");
    for (Label* panel : {&bar.Label1[0], &bar.Label1[1]}) {
        const QString& longText = panel == &bar.Label1[0] ? longNarration : longNotes;
        // The order matters: the short text after the long one shows that the size grows back, and
        // the long one again shows that it shrinks from the full size a second time.
        for (const QString& text : {longText, shortText, longText}) {
            ShowInPanel(*panel, text);
            EXPECT_EQ(panel->Caption(), text);
            EXPECT_LE(panel->CaptionHeight(), panel->Height()) << "every line shows";
            EXPECT_GE(panel->FontSize(), kSmallestLegibleFontSize);
            if (text == shortText) {
                EXPECT_DOUBLE_EQ(panel->FontSize(), full) << "a short text at the status bar's size";
            }
        }
        // The loop ended on the long text, so this is the size chosen for it.
        EXPECT_LT(panel->FontSize(), full) << "the long one smaller";
    }
    ShowUnderbarArea(false);
}

TEST_F(TutorialLayoutTest, WithoutTheProgramsWindowTheNarrationStaysInTheBox) {
    // No window was set up with UseUnderbarWindow, so there is nothing to carry the underbar and
    // TutorialNarration stays 0.
    TryTutorialUnderbar();
    EXPECT_EQ(AutoState().TutorialNarration, 0);
}

TEST_F(TutorialLayoutTest, TheOverviewOfTheRulesIsShownOnceThenTheUnderbarIsTried) {
    UseScreenOf(1000);
    UseUnderbarWindow(600);
    ShowBriefOverview();
    ASSERT_EQ(ShownMessages().size(), 1U);
    const ShownMessage& box = ShownMessages().front();
    const QStringList lines = box.message.split(CrLf);
    ASSERT_EQ(lines.size(), 19);
    EXPECT_EQ(lines[0], QStringLiteral("Before we start, let's review the basics..."));
    EXPECT_EQ(lines[6], QStringLiteral("  1. Each player takes a card from the stock"));
    EXPECT_EQ(lines[18], QStringLiteral("  - In phase 1, there is no requirement to follow suit in trick play"));
    EXPECT_TRUE(lines[1].isEmpty() && lines[14].isEmpty());
    EXPECT_EQ(box.kind, 5);
    EXPECT_EQ(box.buttons, (QStringList{QStringLiteral("Help"), QStringLiteral("Stop"), QStringLiteral("Next >>"), {}}));
    // Answers count the buttons from 1, so 3 is \"Next >>\"; the empty fourth entry is an unused
    // button.
    EXPECT_EQ(box.defaultAnswer, 3);
    EXPECT_EQ(box.title, QStringLiteral("Zodazoda & Ruvuduz Tutorial"));
    EXPECT_TRUE(AutoState().BriefOverviewShown);
    // After the box the underbar was tried: 600 + 100 fits in 1000 usable pixels, so no preset is
    // needed and the result is 1.
    EXPECT_EQ(AutoState().TutorialNarration, 1);
}

TEST_F(TutorialLayoutTest, StopInTheOverviewStopsTheTutorial) {
    UseUnderbarWindow(600);
    AutoState().AutoStepStates[0] = kStepButtonsRunning;
    // The second button, Stop, is the answer the box will get.
    QueuedMessageAnswers() = {2};
    ShowBriefOverview();
    // The overview counts as shown even when the player stops in it, but the underbar is not set
    // up afterwards.
    EXPECT_TRUE(AutoState().BriefOverviewShown);
    EXPECT_EQ(AutoState().TutorialNarration, 0);
    EXPECT_TRUE(cardAreas->statusItems.contains(QStringLiteral("ProcessAPButton(3, 1)")));
    EXPECT_FALSE(AutoState().AutoSessionOn) << "the stop is asked for";
}

}  // namespace
}  // namespace rvz::testing
