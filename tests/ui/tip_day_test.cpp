/*
 * Checks the tip window from the reading of its file to its closing. UseTips writes the file,
 * LoadTips fills the state behind HelpAsst(), and ShowTipFrom or nexttip chooses a tip there and
 * puts it in the window. DisplayTip goes the whole way and shows the window modally, so a test
 * queues the function that works the window before making that call. Which tip comes next depends
 * on the counts in TipShown and on MinShown, which carry over from one showing to the next.
 */
#include "model/auto_state.h"
#include "model/link_state.h"
#include "ui/help_asst.h"
#include "ui/tip_day.h"
#include "help_fixture.h"
#include "platform/events.h"
#include "platform/pointer.h"
#include "prefs/state.h"
#include "support/on_screen.h"
#include "config_recorder.h"
#include "core/waiting.h"
#include "support/loop_top.h"
#include "support/patience.h"

#include <QWindow>

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace rvz::testing {
namespace {

class TipDayTest : public HelpAsstTest {
protected:
    // Has to come before the call that loads the tips, be it LoadTips or DisplayTip.
    void UseTips(const QByteArray& lines) { WriteProgramFile(QStringLiteral("FDGTips.txt"), lines); }
    static TipDay& Window() { return FormInstance<TipDay>(); }
    // Shows the window and works it as the user would; closed afterwards by "Close" if left up.
    static void Display(const std::function<void(TipDay&)>& work) {
        QueuedWindowAnswers().push_back([work](Form& form) {
            auto& window = static_cast<TipDay&>(form);
            work(window);
            // FormLoaded is asked first because the work may already have clicked "Close", and the
            // form must not be touched once it is unloaded.
            if (FormLoaded<TipDay>() && form.isVisible()) window.cmdClose.Click();
        });
        DisplayTip();
    }
};

TEST_F(TipDayTest, KeptLinesHaveZOrCAndOnlyTheFirstPlaceholderIsTheTitle) {
    // A line is kept when a capital Z or C stands among the flags before its first colon: "XZ",
    // "C" and "QCZ" pass, while "X" and "z" do not. Later colons belong to the text, and the
    // carriage return is dropped.
    UseTips("XZ:Try <gn> and <gn>\nX:foo\nno colon at all\n\nC:2004|Text: with a colon\r\nz:lower case flag\nQCZ:third\n");
    LoadTips();
    const HelpAsstState& h = HelpAsst();
    ASSERT_EQ(h.TipCount, 3);
    // The ampersand of the title is doubled because a caption takes a single one as the mark of a
    // shortcut key. The second <gn> stays as written.
    EXPECT_EQ(h.Tips[1], QStringLiteral("Try Zodazoda && Ruvuduz and <gn>"));
    EXPECT_EQ(h.Tips[2], QStringLiteral("2004|Text: with a colon"));
    EXPECT_EQ(h.Tips[3], QStringLiteral("third"));
    EXPECT_TRUE(h.TipsLoaded);
    EXPECT_EQ(h.MinShown, 1);
    // Three tips need four counts, since tips are numbered from 1 and element 0 goes unused.
    EXPECT_EQ(h.TipShown, (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(TipDayTest, TheTopicDecidesTheButtons) {
    // Topics past 16 bits are no topic, however large (the sanitized build checks the conversion).
    UseTips("Z:2004|Card backs\nZ:1234|t\nZ:plain\nZ:2019|sections\nZ:abc|bad\nZ:0|zero\nZ:2020|microphone\n"
            "Z:1e300|huge\nZ:-1e300|huge below\nZ:40000|past 16 bits\nZ:-32768|lowest\n");
    LoadTips();
    const struct {
        int tip;
        // The bar in the line, not the number before it, brings up the More Info button: "abc|bad"
        // has topic 0 and shows it, while "plain" has no bar and does not. A topic must fit in 16
        // signed bits, so 40000 becomes 0 and -32768 is kept.
        const char* text;
        int topic;
        bool moreInfo, showHow;
    } cases[] = {{1, "Card backs", 2004, true, true}, {2, "t", 1234, true, false},    {3, "plain", 0, false, false},
                 {4, "sections", 2019, true, false},  {5, "bad", 0, true, false},      {6, "zero", 0, true, false},
                 {7, "microphone", 2020, true, true}, {8, "huge", 0, true, false},   {9, "huge below", 0, true, false},
                 {10, "past 16 bits", 0, true, false}, {11, "lowest", -32768, true, false}};
    for (const auto& c : cases) {
        // No tip has been shown before its turn here, so the search stops at the very tip it
        // starts from.
        ShowTipFrom(c.tip);
        EXPECT_EQ(Window().lblTipDay.Caption(), QLatin1String(c.text));
        EXPECT_EQ(HelpAsst().TipTopic, c.topic) << c.tip;
        EXPECT_EQ(Window().cmdTipHelp.Visible(), c.moreInfo) << c.tip;
        EXPECT_EQ(Window().cmdtipdoit.Visible(), c.showHow) << c.tip;
    }
    EXPECT_TRUE(ReportedErrors().empty());
    // "Show How" appears for topics that have a preferences page, as 2004 and 2020 do here. Page 0
    // means there is none.
    EXPECT_EQ(TipPreferencesPage(2004), 3);
    EXPECT_EQ(TipPreferencesPage(2000), 0);
    EXPECT_EQ(TipPreferencesPage(2020), 19);
}

TEST_F(TipDayTest, MoreInfoAsksHelpForTheTopicAndNothingWithoutOne) {
    UseTips("Z:0|zero\nZ:3333|tutorial\n");
    LoadTips();
    // The button is visible for topic 0, but clicking it asks for nothing.
    ShowTipFrom(1);
    Window().cmdTipHelp.Click();
    EXPECT_TRUE(ShownMessages().empty());
    // This program folder has no help: the request for the topic offers it.
    QueuedMessageAnswers() = {2};
    ShowTipFrom(2);
    Window().cmdTipHelp.Click();
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Zodazoda & Ruvuduz - No Help Facility"));
    EXPECT_TRUE(FormLoaded<TipDay>()) << "the window stays open";
}

TEST_F(TipDayTest, TheWalkGoesUpFromAnOddStartAndDownFromAnEvenOneWrapping) {
    UseTips("Z:one\nZ:two\nZ:three\nZ:four\n");
    LoadTips();
    const struct {
        int start, shown;
    } cases[] = {{2, 4}, {1, 3}, {3, 3}, {4, 4}};
    for (const auto& c : cases) {
        // Tips 1 and 2 have been shown once, 3 and 4 not yet, and a tip is due while its count is
        // below MinShown. From 2 the walk goes down past 1 and wraps to 4; from 1 it goes up past
        // 2 to 3. Starts 3 and 4 are due themselves. The counts are set anew for each case because
        // a showing changes them.
        HelpAsst().TipShown = {0, 1, 1, 0, 0};
        HelpAsst().MinShown = 1;
        ShowTipFrom(c.start);
        EXPECT_EQ(HelpAsst().CurrentTip, c.shown) << c.start;
        EXPECT_EQ(Window().lbltipcount.Caption(), QStringLiteral("Tip:%1 of 4").arg(c.shown));
    }
}

TEST_F(TipDayTest, EveryTipIsShownOnceBeforeAnyTwice) {
    UseTips("Z:a\nZ:b\nZ:c\n");
    LoadTips();
    for (int cycle = 1; cycle <= 3; ++cycle) {
        // The order within a cycle is left open; the set just proves that three calls gave three
        // different tips.
        std::set<int> seen;
        for (int i = 0; i < 3; ++i) {
            nexttip();
            seen.insert(HelpAsst().CurrentTip);
            EXPECT_TRUE(Window().lbltipcount.Caption().endsWith(QStringLiteral(" of 3")));
        }
        EXPECT_EQ(seen, (std::set<int>{1, 2, 3})) << cycle;
        // MinShown rises as soon as the last due tip is shown: after the first three calls all
        // counts are 1 and it stands at 2.
        EXPECT_EQ(HelpAsst().MinShown, cycle + 1);
    }
}

TEST_F(TipDayTest, TheWindowShowsTheNextTipAndCloseStoresTheCheckBox) {
    UseTips("Z:a\nZ:b\n");
    // The preference holds -1 for on, while the check box shows that as 1.
    Prefs().ShowTipOfTheDay = -1;
    Display([](TipDay& window) {
        EXPECT_TRUE(window.IsModal());
        EXPECT_EQ(window.Caption(), QStringLiteral("Zodazoda & Ruvuduz - Tip Of The Day"));
        EXPECT_EQ(window.Check1.Value(), 1);
        const QString first = window.lblTipDay.Caption();
        window.cmdNextTip.Click();
        EXPECT_NE(window.lblTipDay.Caption(), first) << "the other tip is due";
        window.Check1.SetValue(0);
        // Closes the window from within the work, so Display finds it unloaded and does not click
        // again.
        window.cmdClose.Click();
    });
    EXPECT_FALSE(FormLoaded<TipDay>());
    EXPECT_EQ(Prefs().ShowTipOfTheDay, 0);
    EXPECT_EQ(prefsDouble.Stored(QStringLiteral("Fred"), QStringLiteral("ShowTipOfTheDay")), QStringLiteral("0"));

    Display([](TipDay& window) { EXPECT_EQ(window.Check1.Value(), 0); });
    // The first showing used up both tips and raised MinShown to 2. The second showed one more,
    // which does not complete a cycle. Had the counts started afresh, it would still be 1.
    EXPECT_EQ(HelpAsst().MinShown, 2) << "the cycle went on across showings";
}

// With AutoDialog the pointer comes to rest on the middle of "Close", where the window stands on
// the screen.
TEST_F(TipDayTest, WithAutoDialogThePointerRestsOnClose) {
    UseTips("Z:a\n");
    prefsDouble.autoDialog = true;
    Prefs().AutoDialog = true;
    // Starts the pointer away from the button, so that finding it there proves it was moved.
    pointer::MoveTo(3, 3);
    QPoint expected, at;
    Display([&](TipDay& window) {
        const QWidget& close = window.cmdClose.Widget();
        // Worked out while the window is up, because its place on the screen is known just then
        // and the button is gone after Display.
        expected = close.mapToGlobal(QPoint(close.width() / 2, close.height() / 2));
        // The result is not needed: if the pointer never arrives, the comparison after Display
        // fails.
        WaitFor([&] { return pointer::Position() == expected; }, 2000);
        at = pointer::Position();
    });
    EXPECT_EQ(at, expected);
}

TEST_F(TipDayTest, WithoutAutoDialogOrInAnAutomaticSessionThePointerStays) {
    UseTips("Z:a\nZ:b\n");
    Prefs().ShowTipOfTheDay = -1;
    const QPoint parked(3, 4);
    const struct {
        bool autoDialog;
        bool session;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.autoDialog << c.session);
        prefsDouble.autoDialog = c.autoDialog;
        AutoState().AutoSessionOn = c.session;
        pointer::MoveTo(parked.x(), parked.y());
        QPoint shown;
        Display([&](TipDay& window) {
            // Read before the window is on the screen, the position would prove nothing, as the
            // window might still move the pointer.
            WaitUntilOnScreen(window);
            shown = pointer::Position();
        });
        EXPECT_EQ(shown, parked);
    }
    AutoState().AutoSessionOn = false;
}

TEST_F(TipDayTest, NothingShowsOnlineInAutomaticPlayOrWithoutTips) {
    UseTips("Z:a\n");
    LinkState().OnlineGame = true;
    DisplayTip();
    LinkState().OnlineGame = false;
    AutoState().AutoActive = true;
    DisplayTip();
    AutoState().AutoActive = false;
    EXPECT_FALSE(FormLoaded<TipDay>());
    // DisplayTip turns back before it reads the file, so the two refused calls leave the tips
    // unloaded.
    EXPECT_FALSE(HelpAsst().TipsLoaded);

    QFile::remove(Root().File(QStringLiteral("program/FDGTips.txt")));
    // A missing file is passed over without a window or an error, and a repeated call is just as
    // quiet.
    DisplayTip();
    DisplayTip();
    // The file exists again, but its one line lacks the flag that would keep it, so there is still
    // no tip to show.
    UseTips("X:no tip kept\n");
    DisplayTip();
    EXPECT_FALSE(FormLoaded<TipDay>());
    EXPECT_TRUE(ReportedErrors().empty());
    EXPECT_EQ(PendingModalAnswers(), 0);
}

TEST_F(TipDayTest, ShowHowOpensThePageAlsoForTheTipAfterAGame) {
    // The tip after a game is asked for inside the move that decided the game, whose new deal
    // leaves the menus' commands blocked: the window waits for the move's end, and there "Show
    // How" opens the preferences on its page as it does for a tip asked for at rest.
    UseTips("Z:2017|The QuickSet preferences\n");
    FreshConfig();
    const struct {
        const char* when;
        bool afterAGame;
    } cases[] = {{"asked for at rest", false}, {"after a game", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        // Drops the opening recorded by the case before, so that the check for a single page
        // counts this case alone.
        ConfigOpenings().clear();
        bool shown = false;
        bool shownInAMove = false;
        // The function may run after DisplayTip has returned, so the variables it captures by
        // reference have to live until the wait below is over.
        QueuedWindowAnswers().push_back([&](Form& form) {
            shown = true;
            shownInAMove = Core().MustWait;
            auto& window = static_cast<TipDay&>(form);
            window.cmdtipdoit.Click();
            window.cmdClose.Click();
        });
        {
            // Empty for the case at rest. After a game it holds the move open until the end of
            // this block, so DisplayTip is called inside the move and the window has to come
            // later.
            std::optional<BusyHold> move;
            if (c.afterAGame) {
                move.emplace();
                Core().MenuCommandsBlocked = true;
            }
            DisplayTip();
        }
        // At rest the window may already have been and gone. After a game it appears from the
        // event loop, once the hold has ended.
        ASSERT_TRUE(WaitAtLoopTop([&] { return shown; }, kPatienceMs));
        // MustWait was read inside the window, so this shows that the move was over by then.
        EXPECT_FALSE(shownInAMove);
        // Topic 2017 leads to page 16, and one click opens it once.
        ASSERT_EQ(ConfigPages(), std::vector<int>{16});
        EXPECT_EQ(ConfigOpenings()[0].heading, QStringLiteral("QuickSet Preferences"));
        CloseConfig();
        FreshConfig();
    }
}

TEST_F(TipDayTest, ClosingIsRefusedDuringTheShutDown) {
    UseTips("Z:a\n");
    LoadTips();
    ShowTipFrom(1);
    Core().ShuttingDown = true;
    // Unload is called directly for its answer: false keeps the window, even when the program
    // itself asks.
    EXPECT_FALSE(Window().Unload(CloseReason::Program));
    // With the flag down again the same window agrees to close, so the refusal came from the
    // shutdown alone.
    Core().ShuttingDown = false;
    EXPECT_TRUE(Window().Unload(CloseReason::User));
}

}  // namespace
}  // namespace rvz::testing
