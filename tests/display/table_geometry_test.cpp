// The table's geometry: the places as a function of the window, the frame, the toolbar, the cards
// and the status bar, and the boxes moved to them.
#include "display/table/table_geometry.h"

#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "model/auto_state.h"
#include "model/state.h"
#include "platform/screen.h"
#include "table_fixture.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

// The worked example: an 800 x 600 window, frame 4, caption and menu 38, toolbar 26 at the top,
// cards 71 x 96, status bar 21, banners 72 wide.
TableLayoutInputs Example() {
    TableLayoutInputs in;
    in.FW = 800;
    in.FH = 600;
    in.CX = in.CY = 4;
    in.CAP = 38;
    in.T = 26;
    in.W = 71;
    in.H = 96;
    in.SBH = 21;
    in.bannerWidth = 72;
    in.deckWidth = 71;
    in.deckHeight = 96;
    return in;
}

void ExpectPlace(const BoxPlace& p, double left, double top, std::optional<double> width, std::optional<double> height) {
    EXPECT_DOUBLE_EQ(p.left, left);
    EXPECT_DOUBLE_EQ(p.top, top);
    EXPECT_EQ(p.width, width);
    EXPECT_EQ(p.height, height);
}

TEST(TablePlaces, TheNormalArrangement) {
    const TablePlaces p = TablePlacesFor(Example());
    EXPECT_DOUBLE_EQ(p.statusBarTop, 535);
    EXPECT_DOUBLE_EQ(p.statusBarWidth, 794);
    ExpectPlace(p.table, 77, 123, 638, 316);
    ExpectPlace(p.deck, 3, 125, 71, 96);
    ExpectPlace(p.upcard, 1, 93, 71, 96);
    ExpectPlace(p.opponent, 83, 27, 626, std::nullopt);
    ExpectPlace(p.discard, 79, 184, 352.5, 194);
    EXPECT_EQ(p.trickOffsetLarge, 80);
    EXPECT_EQ(p.trickOffsetSmall, 16);
    ExpectPlace(p.player, 1, 439, 790, 96);
    EXPECT_DOUBLE_EQ(p.banner0Left, 1);
    EXPECT_DOUBLE_EQ(p.banner1Left, 719);
    EXPECT_DOUBLE_EQ(p.bannerTop, 38);
    ExpectPlace(p.sheet.scoresheet, 717, 124, 73, 315);
    ExpectPlace(p.sheet.rules, 2, 223, 74, 216);
}

TEST(TablePlaces, TheCutPutsTheStockAndBothCutCardsInTheMiddle) {
    TableLayoutInputs in = Example();
    in.cutting = true;
    const TablePlaces p = TablePlacesFor(in);
    ExpectPlace(p.deck, 360, 233, std::nullopt, std::nullopt);
    ExpectPlace(p.opponent, 436, 203, 71, 96);
    ExpectPlace(p.player, 284, 263, 71, 96);
    // The trump card, the trick area, the sheet, the panel and the banners keep their places.
    const TablePlaces normal = TablePlacesFor(Example());
    ExpectPlace(p.upcard, normal.upcard.left, normal.upcard.top, 71, 96);
    ExpectPlace(p.discard, 79, 184, 352.5, 194);
    ExpectPlace(p.sheet.rules, 2, 223, 74, 216);
    EXPECT_DOUBLE_EQ(p.banner1Left, 719);
}

TEST(TablePlaces, TheTutorialsOverviewCentresTheStockAlone) {
    TableLayoutInputs in = Example();
    in.stockCentred = true;
    const TablePlaces p = TablePlacesFor(in);
    ExpectPlace(p.deck, 360, 233, std::nullopt, std::nullopt);
    ExpectPlace(p.opponent, 83, 27, 626, std::nullopt);
    ExpectPlace(p.player, 1, 439, 790, 96);
}

// The staggered hand's lowest suit group lies its drop below the row: the player's band is that
// much taller and the mat that much lower, so that the hand ends on the status bar's top; the
// boxes placed from the mat follow it.
TEST(TablePlaces, TheStaggeredHandsBandTakesItsDropFromTheMat) {
    TableLayoutInputs in = Example();
    in.handRoom = 48;
    const TablePlaces p = TablePlacesFor(in);
    ExpectPlace(p.table, 77, 123, 638, 268);
    ExpectPlace(p.player, 1, 391, 790, 144);
    EXPECT_DOUBLE_EQ(*p.player.height + p.player.top, p.statusBarTop) << "the band ends where the status bar starts";
    ExpectPlace(p.discard, 79, 160, 352.5, 194);
    ExpectPlace(p.sheet.scoresheet, 717, 124, 73, 267);
    ExpectPlace(p.sheet.rules, 2, 223, 74, 168);
    EXPECT_DOUBLE_EQ(p.statusBarTop, 535) << "the status bar stays put";
    EXPECT_EQ(p.handRoom, 48);
}

// Where the mat cannot spare the whole drop (large cards in a small window), it keeps the trick
// area with 8 pixels above and below it, and the band gets the rest, in whole units of three.
TEST(TablePlaces, TheStaggeredHandsBandLeavesTheMatItsTrickArea) {
    TableLayoutInputs in = Example();
    in.FH = 420;  // the mat 136 high unstaggered, the trick area 194: nothing to spare
    in.handRoom = 48;
    TablePlaces p = TablePlacesFor(in);
    EXPECT_EQ(p.handRoom, 0);
    EXPECT_EQ(p.player.height, 96);
    in.FH = 600 - 80;  // the mat 236: 26 to spare, 24 of it in units of three
    p = TablePlacesFor(in);
    EXPECT_EQ(p.handRoom, 24);
    EXPECT_EQ(p.table.height, 212);
    EXPECT_EQ(p.player.height, 96 + 24);
    EXPECT_GE(p.discard.top, p.table.top + 8) << "the trick area inside the mat";
}

TEST(TablePlaces, AToolbarAtTheLeft) {
    TableLayoutInputs in = Example();
    in.T = 0;
    in.L = 26;
    const TablePlaces p = TablePlacesFor(in);
    ExpectPlace(p.table, 103, 97, 612, 342);
    ExpectPlace(p.deck, 29, 99, 71, 96);
    ExpectPlace(p.opponent, 109, 1, 600, std::nullopt);
    EXPECT_DOUBLE_EQ(p.player.left, 27);
    EXPECT_EQ(p.player.width, 790);
    EXPECT_DOUBLE_EQ(p.banner0Left, 27);
    EXPECT_DOUBLE_EQ(p.banner1Left, 719);
    EXPECT_DOUBLE_EQ(p.bannerTop, 12);
    EXPECT_DOUBLE_EQ(p.sheet.rules.left, 28);
    EXPECT_EQ(p.sheet.rules.width, 74);
    // The status bar stays put.
    EXPECT_DOUBLE_EQ(p.statusBarTop, 535);
}

TEST(TablePlaces, AWrappedMenuBarRaisesTheBarAndShortensTheMat) {
    TableLayoutInputs in = Example();
    in.M = 19;
    const TablePlaces p = TablePlacesFor(in);
    EXPECT_DOUBLE_EQ(p.statusBarTop, 535 - 19);
    EXPECT_EQ(p.table.height, 316 - 19);
    // The mat's lower edge stays one card height above the bar.
    EXPECT_DOUBLE_EQ(p.statusBarTop - (p.table.top + *p.table.height), 96);
}

TEST(TablePlaces, SmallCardsShareTheLeftColumn) {
    TableLayoutInputs in = Example();
    in.W = 57;
    in.H = 77;
    const TablePlaces p = TablePlacesFor(in);
    EXPECT_DOUBLE_EQ(p.table.left, 77);
    EXPECT_DOUBLE_EQ(p.deck.left, 10);
    in.W = 111;
    in.H = 149;
    EXPECT_DOUBLE_EQ(TablePlacesFor(in).table.left, 117);
}

TEST(TablePlaces, AMatWithoutRoomLeavesTheRulesPanelItsHeight) {
    // The panel's top is 96 + 123 + 4 = 223, so a mat 100 high (to 223) leaves no room.
    EXPECT_EQ(ScoresheetPlacesFor(77, 123, 638, 99, 800, 4, 96, 0).rules.height, std::nullopt);
    EXPECT_EQ(ScoresheetPlacesFor(77, 123, 638, 100, 800, 4, 96, 0).rules.height, std::nullopt);
    EXPECT_EQ(ScoresheetPlacesFor(77, 123, 638, 101, 800, 4, 96, 0).rules.height, 1);
}

class TableGeometryTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        Game().CuttingForDeal = 0;
        ResetAutoState();
    }
    static QRect Rect(const PictureBox& box) { return {box.Left(), box.Top(), box.Width(), box.Height()}; }
};

class RecheckingToolbar final : public DisplayMainWindowNeighbour {
public:
    int rechecks = 0;
    void CheckToolBarDisplay() override { ++rechecks; }
};

TEST_F(TableGeometryTest, TheBoxesArePlacedForTheWindowAsItIs) {
    SizeWindow(632, 491);
    cardAreas->boxesCleared.clear();
    AdjustTableLayout();
    const int frame = screen::SizingFrame();
    // The form shows no menu bar: its inside takes that row, and so does the layout.
    const int cap = screen::CaptionHeight();
    EXPECT_EQ(StatusBar().Top() + StatusBar().Height(), main->ScaleHeight() + 2) << "2 pixels below the inside";
    const TablePlaces p = TablePlacesFor(CurrentTableLayoutInputs());
    EXPECT_DOUBLE_EQ(p.statusBarWidth, 632 - 2 * frame + 2);
    EXPECT_EQ(Rect(StatusBar()), QRect(-1, 491 - cap - 21 - 2 * frame + 2, 632 - 2 * frame + 2, 21));
    EXPECT_EQ(Rect(TableMat()), QRect(77, 97, 632 - 154 - 2 * frame, CInt(491 - cap - 194 - 21 - 2 * frame + 2) + 1));
    EXPECT_EQ(Rect(PlayerArea()), QRect(1, TableMat().Top() + TableMat().Height(), 632 - 2 * frame - 2, 96));
    EXPECT_EQ(PlayerArea().Top() + 96, StatusBar().Top());
    EXPECT_EQ(Rect(DeckBox()), QRect(3, 99, 71, 96));
    EXPECT_EQ(Rect(Upcard()), QRect(1, 67, 71, 96));
    EXPECT_EQ(Rect(OpponentArea()), QRect(83, 1, TableMat().Width() - 12, 96));
    EXPECT_EQ(Banner(1).Left() + Banner(1).Width(), 632 - 2 * frame - 1);
    EXPECT_EQ(Scoresheet().Left() + Scoresheet().Width(), 632 - 2 * frame - 2);
    EXPECT_EQ(RulesPanel().Top() + RulesPanel().Height(), PlayerArea().Top());
    EXPECT_EQ(TableLayout().TrickOffsetLarge, 80);
    EXPECT_EQ(TableLayout().TrickOffsetSmall, 16);
    // The trick area and the score sheet were cleared as they were placed.
    EXPECT_EQ(cardAreas->boxesCleared, (QStringList{QStringLiteral("ClearDiscard(True)"), QStringLiteral("ClearScoresheet")}));
}

TEST_F(TableGeometryTest, AWindowTheStartHasYetToSizeIsLaidOutWithoutDrawingTheMat) {
    SizeWindow(632, 491);
    TableMat().Cls();
    TableLayout().WindowUnsized = true;
    cardAreas->boxesCleared.clear();
    AdjustTableLayout();
    const QList<QRect> placed{Rect(TableMat()), Rect(DiscardArea()), Rect(PlayerArea()), Rect(StatusBar())};
    const Color ground = TableMat().Dc().Pixel(5, 5);
    EXPECT_EQ(TableMat().Dc().Pixel(0, 0), ground) << "no frame";
    EXPECT_EQ(cardAreas->boxesCleared, QStringList{QStringLiteral("ClearScoresheet")}) << "nor the trick area";

    // Laid out again once the window is sized: the same places, the mat framed, the tricks cleared.
    TableLayout().WindowUnsized = false;
    cardAreas->boxesCleared.clear();
    AdjustTableLayout();
    EXPECT_EQ((QList<QRect>{Rect(TableMat()), Rect(DiscardArea()), Rect(PlayerArea()), Rect(StatusBar())}), placed);
    EXPECT_NE(TableMat().Dc().Pixel(0, 0), ground);
    EXPECT_EQ(cardAreas->boxesCleared, (QStringList{QStringLiteral("ClearDiscard(True)"), QStringLiteral("ClearScoresheet")}));
}

TEST_F(TableGeometryTest, TheCutAndTheToolbarRecheck) {
    RecheckingToolbar recheck;
    DisplayNeighbours().mainWindow = &recheck;
    TableLayout().ToolbarRecheck = true;
    Game().CuttingForDeal = 1;
    AdjustTableLayout();
    EXPECT_EQ(recheck.rechecks, 1);
    EXPECT_FALSE(TableLayout().ToolbarRecheck);
    const PictureBox& deck = DeckBox();
    EXPECT_EQ(Rect(OpponentArea()), QRect(deck.Left() + 71 + 5, deck.Top() - 30, 71, 96));
    EXPECT_EQ(Rect(PlayerArea()), QRect(deck.Left() - 71 - 5, deck.Top() + 30, 71, 96));
    AdjustTableLayout();
    EXPECT_EQ(recheck.rechecks, 1);
}

// Wherever the games won are shown, the band stays where the layout puts it, over the mat: as
// wide as the window it lay over the turned-up card above the stock. A band moved elsewhere comes
// back.
TEST_F(TableGeometryTest, TheOpponentsBandStaysOverTheMatWhereverTheGamesWonShow) {
    AdjustTableLayout();
    const QRect band = Rect(OpponentArea());
    ASSERT_FALSE(band.intersects(Rect(Upcard())));
    PrefsState& p = Prefs();
    for (bool PrefsState::*shownIn : {&PrefsState::SheetScores, &PrefsState::StatusScores, &PrefsState::TitleBarScores}) {
        p.SheetScores = p.StatusScores = p.TitleBarScores = false;
        p.*shownIn = true;
        OpponentArea().Move(0, band.top(), 800, band.height());
        PositionOpponentArea();
        EXPECT_EQ(Rect(OpponentArea()), band);
    }
}

}  // namespace
}  // namespace rvz::testing
