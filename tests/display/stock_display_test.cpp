/*
 * Runs the routines that paint the stock and the trump card, and checks them by three kinds of
 * trace: the card copies recorded in cardAreas, pixels of the boxes, and flags such as DeckFaceUp.
 * The record grows from call to call, so a test empties it before a call whose draws it wants to
 * see alone. Card numbers follow from the fixture's pack, where Deck[i] is 10 * i: StockPointer 25
 * gives card 250, and the last card, 48, is the trump card 480.
 */
#include "display/cards/stock_display.h"

#include "core/error_report.h"
#include "display/animation/float_card.h"
#include "support/call_record.h"
#include "table_cards_fixture.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

class StockDisplayTest : public TableCardsTest {
protected:
    void SetUp() override {
        TableCardsTest::SetUp();
        Prefs().MainTableColor = kTable;
        // A corner that still has this colour after a call proves that nothing was painted there.
        DeckBox().Dc().Fill(kStale);
        // Comes last, so that a test's record doesn't start with draws made during set-up.
        cardAreas->cardsDrawn.clear();
    }
    static Color Corner() { return DeckBox().Point(0, 0); }
    static constexpr Color kStale = RGB(7, 7, 7);
};

TEST_F(StockDisplayTest, TheStockShowsWhatThePhaseAsks) {
    const QString back = BackCopy(QStringLiteral("DeckBox"), 0, 0);
    const QString trumpFace = FaceCopy(QStringLiteral("DeckBox"), 0, 0, 480);
    // StockPointer is the index of the next card, so 48 - pointer + 1 cards are left: 24 at 25,
    // two at 47, one at 48 and none at 49. A corner of 0 means the pixel isn't checked.
    const struct {
        const char* name;
        int phase;
        int stockPointer;
        bool exposed;
        bool noRound;
        QStringList drawn;
        Color corner;  // kStale: nothing painted there
    } cases[] = {
        {"two or more cards left", 1, 25, false, false, {back}, kWhite},
        {"two or more cards left, no round in play", 1, 25, false, true, {back}, 0},
        {"the exposed penultimate card stays", 1, 47, true, false, {}, kWhite},
        {"only the trump card: face up", 1, 48, false, false, {trumpFace}, 0},
        {"the stock gone: the empty pile", 1, 49, false, false, {}, kTable},
        {"the play-out: the pile of the stock's tricks", 2, 49, false, false, {back}, 0},
        {"before any round", 0, 0, false, true, {back}, 0},
        {"before any round, nothing left", 0, 48, false, true, {}, kStale},
    };
    for (const auto& c : cases) {
        // Game state lasts from row to row, so each row sets all four fields it depends on.
        GameState& g = Game();
        g.PlayPhase = c.phase;
        g.StockPointer = c.stockPointer;
        g.PenultimateExposed = c.exposed;
        g.NoRoundInPlay = c.noRound;
        // The flag and the box's visibility start as the opposite of what is expected, so the
        // checks below fail if the call leaves them alone.
        TableCards().DeckFaceUp = true;
        DeckBox().SetVisible(false);
        DeckBox().Dc().Fill(kStale);
        cardAreas->cardsDrawn.clear();
        ShowDeckBack(kSrcCopy);
        EXPECT_EQ(Drawn("DeckBox"), c.drawn) << c.name;
        // The card images are empty here: a copied card leaves black.
        if (c.corner != 0) {
            EXPECT_EQ(Corner(), c.corner) << c.name;
        }
        EXPECT_TRUE(DeckBox().Visible()) << c.name;
        EXPECT_FALSE(TableCards().DeckFaceUp) << c.name << ": also after the face";
    }
    // Covers all rows together, including pointers 0 and 49, which lie outside the pack's 1 to 48.
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(StockDisplayTest, TheHighlightedBackIsDrawnWhateverThePhase) {
    // With kSrcCopy these three pointers give the back, no card and the trump face; the highlight
    // gives the inverted back for all of them.
    for (const int pointer : {25, 47, 48}) {
        Game().StockPointer = pointer;
        Game().PenultimateExposed = pointer == 47;
        cardAreas->cardsDrawn.clear();
        ShowDeckBack(kNotSrcCopy);
        EXPECT_EQ(Drawn("DeckBox"), QStringList{BackCopy(QStringLiteral("DeckBox"), 0, 0, gdi::rop::NotSrcCopy)}) << pointer;
    }
}

TEST_F(StockDisplayTest, TheBackInUseComesFromItsCell) {
    // Picture and cell don't differ by a fixed amount, and 7 and 9 share cell 11. Cells are 72
    // pixels apart for cards 71 wide, so picture 1 is copied from x = 2 * 72 = 144, y = 4 * 96 =
    // 384.
    const struct {
        int picture;
        int cell;
    } cases[] = {{1, 2}, {6, 7}, {7, 11}, {9, 11}};
    for (const auto& c : cases) {
        Prefs().CardPicture = c.picture;
        cardAreas->cardsDrawn.clear();
        ShowDeckBack(kPlainBack);
        EXPECT_EQ(Drawn("DeckBox"), QStringList{Copy("DeckBox", 0, 0, 71, 96, c.cell * 72, 4 * 96, kFace)}) << c.picture;
    }
}

TEST_F(StockDisplayTest, OnlyTheMarkerOf999LeavesAHiddenTableHidden) {
    PictureBox& mat = TableMat();
    PictureBox& sheet = Scoresheet();
    for (const int mode : {kBackOnly, kPlainBack, kSrcCopy}) {
        // Hidden again on each pass, as an earlier mode may have shown both boxes.
        mat.SetVisible(false);
        sheet.SetVisible(false);
        mat.Dc().Fill(kStale);
        ShowDeckBack(mode);
        const bool shown = mode != kBackOnly;
        EXPECT_EQ(mat.Visible(), shown) << mode;
        EXPECT_EQ(sheet.Visible(), shown) << mode;
        EXPECT_EQ(mat.Point(0, 0) != kStale, shown) << mode << ": the table's frame";
    }
}

TEST_F(StockDisplayTest, ShowDeckMarksTheStockOnceMore) {
    Game().StockPointer = 49;
    ShowDeck();
    EXPECT_EQ(Corner(), kWhite) << "also on the box cleared because the stock ran out";
    Game().StockPointer = 48;
    cardAreas->cardsDrawn.clear();
    ShowDeck();
    EXPECT_EQ(Drawn("DeckBox"), QStringList{FaceCopy(QStringLiteral("DeckBox"), 0, 0, 480)}) << "the trump card face up";
    EXPECT_FALSE(TableCards().DeckFaceUp);
    Game().NoRoundInPlay = true;
    Game().StockPointer = 25;
    // Wipes the white mark left by the calls above, which would otherwise spoil the last check.
    DeckBox().Dc().Fill(kStale);
    cardAreas->cardsDrawn.clear();
    ShowDeck();
    EXPECT_EQ(Drawn("DeckBox"), QStringList{BackCopy(QStringLiteral("DeckBox"), 0, 0)});
    EXPECT_NE(Corner(), kWhite) << "no round in play: no mark";
}

TEST_F(StockDisplayTest, TheTopCardFaceUp) {
    ShowDeckFace(kSrcCopy);
    EXPECT_EQ(Drawn("DeckBox"), QStringList{FaceCopy(QStringLiteral("DeckBox"), 0, 0, 250)});
    EXPECT_TRUE(TableCards().DeckFaceUp);
    cardAreas->cardsDrawn.clear();
    ShowDeckFace(kPlainBack);
    EXPECT_EQ(Drawn("DeckBox"), QStringList{FaceCopy(QStringLiteral("DeckBox"), 0, 0, 250, gdi::rop::NotSrcCopy)}) << "highlighted";

    // The calls above set the flag; reset, it shows that the failing call doesn't set it again.
    TableCards().DeckFaceUp = false;
    cardAreas->cardsDrawn.clear();
    Game().StockPointer = 71;
    ShowDeckFace(kSrcCopy);
    EXPECT_TRUE(Drawn("DeckBox").isEmpty());
    EXPECT_FALSE(TableCards().DeckFaceUp);
    // Must be an ASSERT: the lines below read element 0, which an empty list doesn't have.
    ASSERT_EQ(ReportedErrors().size(), 1u);
    EXPECT_EQ(ReportedErrors()[0].number, err::SubscriptOutOfRange);
    EXPECT_EQ(ReportedErrors()[0].location, QStringLiteral("Carddisp:ShowDeckFace (13369376)"));
}

TEST_F(StockDisplayTest, ShowDeckNoneHidesStockAndTrumpCard) {
    TableCards().DeckFaceUp = true;
    Upcard().SetVisible(true);
    ShowDeckNone();
    EXPECT_FALSE(DeckBox().Visible());
    EXPECT_FALSE(Upcard().Visible());
    EXPECT_FALSE(TableCards().DeckFaceUp);
    EXPECT_EQ(Corner(), kTable) << "cleared";
}

TEST_F(StockDisplayTest, TheTrumpCardIsShownInTheStockPhaseOnly) {
    Upcard().SetVisible(false);
    ShowTrump(480, true);
    EXPECT_EQ(Drawn("Upcard"), QStringList{FaceCopy(QStringLiteral("Upcard"), 0, 0, 480)});
    EXPECT_TRUE(Upcard().Visible());

    cardAreas->cardsDrawn.clear();
    Game().PlayPhase = 2;
    PutImageTrump(480);
    EXPECT_TRUE(Drawn("Upcard").isEmpty()) << "no face in the play-out";

    Game().PlayPhase = 1;
    TableLayout().AwaitingStartClick = true;
    cardAreas->boxesCleared.clear();
    // The first ShowTrump left the box visible, so it is hidden to show that this call doesn't
    // bring it back.
    Upcard().SetVisible(false);
    ShowTrump(480, true);
    EXPECT_TRUE(Drawn("Upcard").isEmpty()) << "nothing while the start button is awaited";
    EXPECT_TRUE(cardAreas->boxesCleared.isEmpty()) << "not even cleared";
    EXPECT_FALSE(Upcard().Visible());
}

TEST_F(StockDisplayTest, TheTrumpCardFliesOntoTheStock) {
    Game().StockPointer = 48;
    Game().PenultimateExposed = true;
    Upcard().Dc().Fill(RGB(1, 2, 3));
    Upcard().SetVisible(true);
    const PictureBox& floatCard = FloatCard();
    // Where the float card stands and what it shows as its flight begins.
    int startLeft = -1, startTop = -1;
    Color startPixel = 0;
    // The start has to be caught inside the callback, because once UpcardToStock returns the float
    // card is already hidden. The callback also notes each call itself, since the check of the
    // flight's target reads AnimationCalls.
    WatchAnimation(NotedAs([&](const QString& call) {
        AnimationCalls() << call;
        if (!call.startsWith(QStringLiteral("MoveFloatCard"))) return;
        startLeft = floatCard.Left();
        startTop = floatCard.Top();
        startPixel = floatCard.Point(10, 10);
    }));
    UpcardToStock();
    EXPECT_EQ(startLeft, Upcard().Left());
    EXPECT_EQ(startTop, Upcard().Top());
    EXPECT_EQ(startPixel, RGB(1, 2, 3)) << "the float card carries the trump box's picture";
    EXPECT_TRUE(AnimationCalls().contains(CallText("MoveFloatCard", kFlightPlay, false, DeckBox().Left(), DeckBox().Top())));
    EXPECT_EQ(Drawn("DeckBox"), QStringList{FaceCopy(QStringLiteral("DeckBox"), 0, 0, 480)}) << "the stock's last card, face up";
    EXPECT_FALSE(Upcard().Visible());
    EXPECT_FALSE(floatCard.Visible());
    EXPECT_FALSE(Game().PenultimateExposed);
}

}  // namespace
}  // namespace rvz::testing
