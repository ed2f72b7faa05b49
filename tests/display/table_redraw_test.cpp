/*
 * Records every status bar item, box clear and game flow redraw as text in one shared list and
 * checks which of them a redraw or clear of the table makes, and in what order. A test sets the
 * global game, link and layout state, calls RedrawStatusBar, RedrawDisplay or ClearDisplay, and
 * compares the list, mostly narrowed by Only(), with the expected calls. Since the three sources
 * write to the same list, the order between them is checked too. A test that redraws more than
 * once clears the list in between, so that each comparison sees a single redraw.
 */
#include "display/table/table_redraw.h"

#include "core/error_report.h"
#include "core/neighbours.h"
#include "display/table/backgrounds.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/status_bar_draw.h"
#include "model/link_state.h"
#include "model/state.h"
#include "prefs/state.h"
#include "status_bar_fixture.h"
#include "support/call_record.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

// The game flow's score sheet, banners and rules panel, noted in the one trace.
class TracedFlow final : public GameFlowNeighbour {
public:
    explicit TracedFlow(QStringList& trace) : trace_(trace) {}
    void CheckScoremasts() override { trace_ << QStringLiteral("CheckScoremasts"); }
    void RedrawScoresheet() override { trace_ << QStringLiteral("RedrawScoresheet"); }
    void ShowRules() override { trace_ << QStringLiteral("ShowRules"); }

private:
    QStringList& trace_;
};

// Every item of the status bar, every box clear and the game flow's redraws in one trace.
class TableRedrawTest : public StatusBarTest {
protected:
    void SetUp() override {
        StatusBarTest::SetUp();
        WatchStatusBar(NotedAs([this](const QString& item) { trace << item; }));
        WatchBoxClears([this](const QString& clear) { trace << clear; });
        Neighbours().gameFlow = &flow;
        // The tests start with no round in play; one that needs a round sets this to false itself.
        Game().NoRoundInPlay = true;
        TableLayout().AwaitingStartClick = false;
        Prefs().StatusScores = true;
    }
    void TearDown() override {
        // The flag is global and the first test raises it, so it is lowered here, which also runs
        // when an assertion ends a test early.
        TableLayout().AwaitingStartClick = false;
        StatusBarTest::TearDown();
    }
    // The trace's entries that name one of the given items, in order.
    QStringList Only(const QStringList& names) const {
        QStringList found;
        for (const QString& entry : trace)
            for (const QString& name : names)
                if (entry == name || entry.startsWith(name + QLatin1Char('('))) {
                    found << entry;
                    // An entry is taken once even if two of the names match it, so the result
                    // never holds more calls than were made.
                    break;
                }
        return found;
    }

    QStringList trace;
    // Must stay below trace: members are built in the order they are declared and destroyed in
    // reverse, so the list outlives the reference kept here.
    TracedFlow flow{trace};
};

TEST_F(TableRedrawTest, TheStatusBarIsRedrawnInItsOrderAndShownOnce) {
    const QStringList items{QStringLiteral("ClearStatusBar"), QStringLiteral("ClearCounters"), QStringLiteral("ShowButtons"),
                            QStringLiteral("ShowStartButton"), QStringLiteral("DrawButtonDown"), QStringLiteral("DrawButtonUp(6)"),
                            QStringLiteral("DrawButtonUp(995)"), QStringLiteral("CheckScoremasts")};
    // A round in play brings the meld field, DrawButtonDown(13), into the list; the last part of
    // this test checks that it goes without one.
    Game().NoRoundInPlay = false;
    // Hidden first, so that the later check on visibility proves the redraw showed it.
    StatusBar().SetVisible(false);
    RedrawStatusBar(true);
    // (The counters' clear draws the round and trick fields; ShowButtons the stock field.)
    EXPECT_EQ(Only(items), (QStringList{QStringLiteral("ClearStatusBar"), QStringLiteral("ClearCounters"), QStringLiteral("DrawButtonDown(16)"),
                                        QStringLiteral("DrawButtonDown(17)"), QStringLiteral("ShowButtons(0)"),
                                        QStringLiteral("DrawButtonDown(15)"), QStringLiteral("DrawButtonDown(10)"),
                                        QStringLiteral("DrawButtonDown(13)"), QStringLiteral("DrawButtonDown(15)"),
                                        QStringLiteral("DrawButtonDown(16)"), QStringLiteral("DrawButtonDown(14)"),
                                        QStringLiteral("DrawButtonDown(17)"), QStringLiteral("CheckScoremasts")}));
    // The flag is up only while the bar is being redrawn; left up, single items would stay undrawn
    // afterwards.
    EXPECT_FALSE(TableLayout().StatusRefreshDeferred);
    EXPECT_TRUE(StatusBar().Visible());
    EXPECT_EQ(StatusBar().Point(100, 0), kBlack) << "the top edge";

    // The start button waits: only it, and for a waiting host the sixth button.
    Prefs().NewGameDealCut = true;
    TableLayout().AwaitingStartClick = true;
    LinkState().WaitingAsHost = true;
    trace.clear();
    RedrawStatusBar(false);
    EXPECT_EQ(Only(items), (QStringList{QStringLiteral("ClearCounters"), QStringLiteral("DrawButtonDown(16)"),
                                        QStringLiteral("DrawButtonDown(17)"), QStringLiteral("ClearStatusBar"),
                                        QStringLiteral("ShowStartButton(True)"), QStringLiteral("DrawButtonUp(6)"),
                                        QStringLiteral("CheckScoremasts")}));

    // During the cut the bar is drawn as usual with the cut's caption on the action button.
    LinkState().WaitingAsHost = false;
    Game().CuttingForDeal = 1;
    Game().NoRoundInPlay = true;
    trace.clear();
    RedrawStatusBar(false);
    const QStringList cut = Only(items);
    EXPECT_FALSE(cut.contains(QStringLiteral("ShowStartButton(True)")));
    EXPECT_FALSE(cut.contains(QStringLiteral("DrawButtonDown(13)"))) << "no round in play: no meld field";
    // The last entry but one. value() gives an empty string for a position outside the list, so a
    // list that is too short fails the comparison and does not stop the test program.
    EXPECT_EQ(cut.value(cut.size() - 2), QStringLiteral("DrawButtonUp(995)"));
}

TEST_F(TableRedrawTest, NothingIsRedrawnWhileTheDisplayIsFrozen) {
    // Hidden first, because the same call shows the bar when the display is not frozen.
    StatusBar().SetVisible(false);
    TableLayout().DisplayFrozen = true;
    RedrawStatusBar(true);
    RedrawDisplay();
    TableLayout().DisplayFrozen = false;
    EXPECT_TRUE(trace.isEmpty()) << trace.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(StatusBar().Visible()) << "the bar keeps its visibility";
}

TEST_F(TableRedrawTest, AFailedRedrawOfTheBarLeavesNoDeferredRefresh) {
    TableBoxSet& boxes = TableBoxes();
    PictureBox* bar = boxes.picStatusBar;
    // The missing box is what makes the redraw fail. The pointer is put back straight after the
    // call, before anything else needs the bar.
    boxes.picStatusBar = nullptr;
    RedrawStatusBar(false);
    boxes.picStatusBar = bar;
    EXPECT_FALSE(TableLayout().StatusRefreshDeferred) << "single items show again";
    // Has to end the test when it fails, since back() on an empty list is undefined.
    ASSERT_FALSE(ReportedErrors().empty());
    EXPECT_EQ(ReportedErrors().back().location, QStringLiteral("Layout:RedrawStatusBar (False)"));
}

TEST_F(TableRedrawTest, ClearingTheCardAreasLeavesTheBarTheMatAndTheWindow) {
    // Mode 4 spares the status bar and the mat; mode 1 hides both and clears the bar as well. The
    // card areas are cleared alike in the two.
    for (const int mode : {4, 1}) {
        cardAreas->Register();
        // Shown again in each pass, as the clear of the pass before hid some of these boxes.
        StatusBar().SetVisible(true);
        TableMat().SetVisible(true);
        Scoresheet().SetVisible(true);
        DeckBox().SetVisible(true);
        trace.clear();
        ClearDisplay(mode);
        EXPECT_FALSE(Scoresheet().Visible() || DeckBox().Visible() || Banner(0).Visible()) << mode;
        EXPECT_EQ(StatusBar().Visible(), mode == 4) << mode;
        EXPECT_EQ(TableMat().Visible(), mode == 4) << mode;
        EXPECT_EQ(trace.contains(QStringLiteral("ClearStatusBar")), mode == 1) << mode;
        EXPECT_EQ(Only({QStringLiteral("ClearScoresheet"), QStringLiteral("ClearDiscard"), QStringLiteral("ClearDeckBox"),
                        QStringLiteral("ClearUpcard")}),
                  (QStringList{QStringLiteral("ClearScoresheet"), QStringLiteral("ClearDiscard(True)"), QStringLiteral("ClearDeckBox"),
                               QStringLiteral("ClearUpcard")}))
            << mode;
    }
}

TEST_F(TableRedrawTest, TheTableIsRedrawnInItsOrder) {
    const QStringList items{QStringLiteral("ClearScoresheet"), QStringLiteral("CheckScoremasts"), QStringLiteral("ClearDeckBox"),
                            QStringLiteral("ClearDiscard"), QStringLiteral("RedrawStatusBar"), QStringLiteral("RedrawScoresheet"),
                            QStringLiteral("ShowRules")};
    RedrawDisplay();
    // No round in play: the mat's effect clears the trick area, the stock's drawing its box again;
    // the bar's own scoremasts come after the table's.
    EXPECT_EQ(Only(items), (QStringList{QStringLiteral("ClearScoresheet"), QStringLiteral("CheckScoremasts"), QStringLiteral("ClearDeckBox"),
                                        QStringLiteral("ClearDiscard(True)"), QStringLiteral("ClearDeckBox"),
                                        QStringLiteral("RedrawStatusBar(False)"), QStringLiteral("CheckScoremasts"),
                                        QStringLiteral("RedrawScoresheet"), QStringLiteral("ShowRules")}));
    EXPECT_TRUE(TableMat().Visible());
    EXPECT_TRUE(Scoresheet().Visible());
    // A step that fails may be reported and not thrown, so the order alone would not show it.
    EXPECT_TRUE(ReportedErrors().empty());
}

}  // namespace
}  // namespace rvz::testing
