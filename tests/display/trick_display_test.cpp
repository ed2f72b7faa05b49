/*
 * Draws the current trick, the piles of won tricks and the review of them into a test trick area,
 * and compares the recorded card copies, animation calls and sounds with positions worked out by
 * hand. Won() writes a play history into the game state, the display functions read it, and the
 * Pile() and Column() helpers spell the copies expected. Pixels are read as well, since a clear is
 * not among the card copies compared. The recorders accumulate, so a test clears them before each
 * further step it wants to see alone.
 */
#include "display/cards/trick_display.h"

#include "core/error_report.h"
#include "support/call_record.h"
#include "support/on_screen.h"
#include "table_cards_fixture.h"

#include <QEvent>
#include <QObject>

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

// The fixture's trick area, 300 x 250: its middle at y 125, the trick column at x 229.
class TrickDisplayTest : public TableCardsTest {
protected:
    void SetUp() override {
        TableCardsTest::SetUp();
        Game().PlayPhase = 2;
        // A colour the drawing does not use: a pixel that has become kMat proves the area was
        // cleared, one still kStale that it was not.
        DiscardArea().Dc().Fill(kStale);
        // Drops whatever the base fixture's set-up has drawn.
        cardAreas->cardsDrawn.clear();
    }
    // Tricks won in the phase, by winner, each with its two cards played in order (the leader's
    // first); `half` adds the card led to the trick in play.
    static void Won(const std::vector<int>& winners, int half = 0) {
        GameState& g = Game();
        // Only the counts are reset. The cards and winners of an earlier call stay in their
        // arrays, which one test below relies on.
        g.PlayedCount = 0;
        g.OpponentTricks = g.PlayerTricks = 0;
        // The n-th card played is 10 x n, by the leader (+1) and the follower (+2).
        for (const int winner : winners) {
            ++(winner == kOpponentSide ? g.OpponentTricks : g.PlayerTricks);
            // The winner's count has just been raised, so the sum of the two is this trick's
            // number, counted from 1.
            g.TrickWinners[g.OpponentTricks + g.PlayerTricks] = winner;
            // Raised before use, so the cards are counted from 1 as well: the second trick is
            // cards 3 and 4, that is 31 and 42.
            const int led = ++g.PlayedCount;
            g.PlayedCards[led] = 10 * led + 1;
            const int followed = ++g.PlayedCount;
            g.PlayedCards[followed] = 10 * followed + 2;
        }
        if (half != 0) {
            const int led = ++g.PlayedCount;
            g.PlayedCards[led] = half;
        }
    }
    // k counts tricks from 0 whoever won them, 2 pixels apart; the side decides only the height.
    // The third trick, k = 2, lies at x 22.
    static QString Pile(int k, bool opponents) { return BackCopy(QStringLiteral("DiscardArea"), 2 * k + 18, opponents ? 45 : 109); }
    static QString Column(int y, int card, std::uint32_t rop = kFace) { return FaceCopy(QStringLiteral("DiscardArea"), 229, y, card, rop); }
    static constexpr Color kStale = RGB(7, 7, 7);
};

TEST_F(TrickDisplayTest, TheCurrentTrickFillsTheColumn) {
    // Hidden and still filled with the stale colour, so the first card has to clear the area as
    // well as show it.
    DiscardArea().SetVisible(false);
    // Marks the second card only, which is therefore expected as an inverted copy.
    Game().DiscardHilites[2] = true;
    PutImageDiscard(1, 130);
    PutImageDiscard(2, 140);
    EXPECT_EQ(Drawn("DiscardArea"), (QStringList{Column(0, 130), Column(98, 140, gdi::rop::NotSrcCopy)}));
    EXPECT_TRUE(DiscardArea().Visible());
    EXPECT_EQ(DiscardArea().Point(0, 0), kMat) << "a hidden area is cleared first";

    cardAreas->cardsDrawn.clear();
    Game().PlayedCards[1] = 151;
    Game().PlayedCount = 1;
    AddToDiscardDisplay(1);
    EXPECT_EQ(Drawn("DiscardArea"), QStringList{Column(0, 151)});
}

TEST_F(TrickDisplayTest, ThePilesShareOneRowOfPlaces) {
    // The third trick is the player's second. Were the piles counted by side, it would lie at 2 x
    // 1 + 18 = 20 and not at 22.
    Won({kOpponentSide, kPlayerSide, kPlayerSide});
    ShowTricks(kTrickPiles);
    EXPECT_EQ(Drawn("DiscardArea"), (QStringList{Pile(0, true), Pile(1, false), Pile(2, false)}))
        << "the third trick at x 22 whoever won it";
    EXPECT_EQ(DiscardArea().Point(299, 249), kMat) << "cleared first";
    EXPECT_TRUE(DiscardArea().Visible());
}

// The piles drawn again (in a new back, say) show at once: the trick area on the screen is painted
// from the very drawing the piles left, in both of the area's uses, not at its next repaint.
TEST_F(TrickDisplayTest, ThePilesDrawnAgainShowAtOnce) {
    // Notes at each paint of the area which drawing it was painted from.
    class PaintWatch : public QObject {
    public:
        explicit PaintWatch(PictureBox& area) : area_(area) { area.installEventFilter(this); }
        qint64 painted = 0;

    protected:
        bool eventFilter(QObject*, QEvent* event) override {
            // An image's cache key changes when its contents do, so equal keys mean that the paint
            // used the drawing as it stands now.
            if (event->type() == QEvent::Paint) painted = area_.Dc().Image().cacheKey();
            // Lets the event go on to the area, which still has to paint itself.
            return false;
        }

    private:
        PictureBox& area_;
    };
    cardAreas->form.Show();
    // A widget receives paint events only once it is on the screen.
    WaitUntilOnScreen(cardAreas->form);
    PictureBox& area = DiscardArea();
    ASSERT_TRUE(area.isVisible());
    PaintWatch watch(area);
    Won({kOpponentSide, kPlayerSide});
    for (const int mode : {kTrickPiles, kTrickSpread, kTrickPiles}) {
        SCOPED_TRACE(mode);
        ShowTricks(mode);
        // No events are processed between the call and this check, so the paint must have happened
        // inside ShowTricks.
        EXPECT_EQ(watch.painted, area.Dc().Image().cacheKey()) << "the screen shows what was drawn";
    }
}

TEST_F(TrickDisplayTest, TheLedCardStaysWhileThePlayerIsToFollow) {
    // One won trick and then card 301 led to the next. Whose turn it is tells who led: it stays in
    // the column only while the player has to answer it.
    Won({kPlayerSide}, 301);
    Game().WhoseTurn = kPlayerSide;
    ShowTricks(kTrickPiles);
    EXPECT_EQ(Drawn("DiscardArea"), (QStringList{Pile(0, false), Column(0, 301)}));
    cardAreas->cardsDrawn.clear();
    AnimState().TrickPilesMoving = true;
    ShowTricks(kTrickPiles);
    EXPECT_EQ(Drawn("DiscardArea"), QStringList{Pile(0, false)}) << "not while the piles are gathered";
    AnimState().TrickPilesMoving = false;
    cardAreas->cardsDrawn.clear();
    Game().WhoseTurn = kOpponentSide;
    ShowTricks(kTrickPiles);
    EXPECT_EQ(Drawn("DiscardArea"), QStringList{Pile(0, false)}) << "the player led it";

    Won({});
    // One card played but no trick won. Won({}) left PlayedCards[1] as it was, so the card led is
    // 11 from the first call.
    Game().PlayedCount = 1;
    Game().WhoseTurn = kPlayerSide;
    DiscardArea().Dc().Fill(kStale);
    cardAreas->cardsDrawn.clear();
    ShowTricks(kTrickPiles);
    EXPECT_EQ(Drawn("DiscardArea"), QStringList{Column(0, 11)}) << "no trick won: only the led card";
    EXPECT_EQ(DiscardArea().Point(0, 0), kStale) << "nothing cleared";
}

TEST_F(TrickDisplayTest, AWonTrickIsRecordedAndGatheredOntoItsPile) {
    // One trick each so far. PutImageTrick does not wait for the counts to be raised: the winner
    // goes in at 1 + 1 + 1 = 3, while the pile's place, counted from 0, is 2.
    Game().OpponentTricks = 1;
    Game().PlayerTricks = 1;
    PutImageTrick(kOpponentPile, 2, true);
    EXPECT_EQ(Game().TrickWinners[3], kOpponentSide);
    const PictureBox& area = DiscardArea();
    const QStringList flights = CallsOf(AnimationCalls(), QStringLiteral("MoveFloatCard"));
    // The first flight ends at the foot of the column, a card's height of 96 above the area's
    // lower edge at 250; the second ends at the pile's place, x 22 and y 45.
    EXPECT_EQ(flights, (QStringList{CallText("MoveFloatCard", kFlightPlay, false, area.Left() + 229, area.Top() + 250 - 96),
                                    CallText("MoveFloatCard", kFlightPlay, true, area.Left() + 22, area.Top() + 45)}))
        << "onto the player's card, then turned over onto the pile";
    EXPECT_TRUE(AnimationCalls().contains(CallText("SetFlipInfo", 1, 1, 999)));
    EXPECT_EQ(area.Point(229, 0), kMat);
    EXPECT_EQ(area.Point(299, 249), kMat) << "the whole column cleared";
    EXPECT_EQ(CallsOf(SoundCalls(), QStringLiteral("PlaySoundEffect")).size(), 1u);
    EXPECT_EQ(Drawn("DiscardArea"), QStringList{Pile(2, true)});
    // Hidden after the other animation calls, when the flights are over.
    EXPECT_EQ(AnimationCalls().last(), QStringLiteral("HideFloatCard"));

    AnimationCalls().clear();
    SoundCalls().clear();
    cardAreas->cardsDrawn.clear();
    Prefs().NoAnimation = true;
    // With 2 + 1 tricks the next winner is number 4 and its pile the place 3, at x 24.
    Game().OpponentTricks = 2;
    PutImageTrick(kPlayerPile, 3, true);
    EXPECT_EQ(Game().TrickWinners[4], kPlayerSide);
    EXPECT_EQ(Drawn("DiscardArea"), QStringList{Pile(3, false)});
    EXPECT_TRUE(CallsOf(AnimationCalls(), QStringLiteral("MoveFloatCard")).isEmpty()) << "no flight, pause or sound";
    EXPECT_TRUE(SoundCalls().isEmpty());
}

TEST_F(TrickDisplayTest, AWinnerPastTheTableIsReported) {
    // Puts the next winner's index beyond the end of TrickWinners.
    Game().OpponentTricks = 30;
    PutImageTrick(kOpponentPile, 30, true);
    ASSERT_EQ(ReportedErrors().size(), 1u);
    EXPECT_EQ(ReportedErrors()[0].number, err::SubscriptOutOfRange);
    EXPECT_EQ(ReportedErrors()[0].location, QStringLiteral("Carddisp:PutImageTrick (1, 30, True)"));
    // The winner is recorded before anything is drawn, so the failure leaves the area as it was.
    EXPECT_TRUE(Drawn("DiscardArea").isEmpty()) << "it goes no further";
}

TEST_F(TrickDisplayTest, TheReviewSpreadsOneTrickHalfAStepApart) {
    Won({kOpponentSide});
    ShowTricks(kTrickSpread);
    // round(300 / 2 x 1.45) = 218, round(71 / 2.5) = 28: the smaller.
    EXPECT_EQ(HandGeometry().SpreadStep, 28);
    // Half of the step of 28 is 14, so the two cards lie at x 14 and 28, in the opponent's row
    // because the opponent won the trick.
    EXPECT_EQ(Drawn("DiscardArea"), (QStringList{FaceCopy(QStringLiteral("DiscardArea"), 14, 45, 11),
                                                 FaceCopy(QStringLiteral("DiscardArea"), 28, 45, 22)}));

    DiscardArea().SetWidth(36);
    ShowTricks(kTrickSpread);
    EXPECT_EQ(HandGeometry().SpreadStep, 26) << "round(36 / 2 x 1.45) is the smaller";
}

TEST_F(TrickDisplayTest, TheReviewKeepsTheTrickInPlayBesideIt) {
    Won({kPlayerSide, kOpponentSide}, 501);
    // The hand counts tell who led: the opponent holds one card fewer, so the card in play is his.
    // The places run on across the tricks, 14 and 28 for the first, 42 and 56 for the second.
    Game().OpponentHandCount = 4;
    Game().PlayerHandCount = 5;
    ShowTricks(kTrickSpread);
    // round(300 / 4 x 1.45) = 109 is more than 28.
    const QStringList expected{Column(0, 501), FaceCopy(QStringLiteral("DiscardArea"), 14, 109, 11),
                               FaceCopy(QStringLiteral("DiscardArea"), 28, 109, 22), FaceCopy(QStringLiteral("DiscardArea"), 42, 45, 31),
                               FaceCopy(QStringLiteral("DiscardArea"), 56, 45, 42)};
    EXPECT_EQ(Drawn("DiscardArea"), expected) << "the opponent led it: at the top";

    // With the counts level the card is taken as led by the player.
    Game().OpponentHandCount = 5;
    cardAreas->cardsDrawn.clear();
    ShowTricks(kTrickSpread);
    EXPECT_EQ(Drawn("DiscardArea").first(), Column(98, 501)) << "the player led it: at the bottom";
}

TEST_F(TrickDisplayTest, TheReviewPausesInTheEndOfRoundWindow) {
    Won({kPlayerSide});
    bool spreadMeanwhile = false;
    // Runs while the review is paused, the only time its state can be seen, since it is over when
    // the call returns. The width is changed here to prove that it is put back.
    gameFlow.onReview = [&] {
        spreadMeanwhile = TableCards().ReviewingTricks && HandGeometry().SpreadStep == 28;
        DiscardArea().SetWidth(120);
    };
    // 0 reviews with the pause and ends by itself; 1 starts a review that lasts until 2 ends it.
    ClickmenuReviewTricks(0);
    EXPECT_TRUE(spreadMeanwhile);
    EXPECT_EQ(gameFlow.calls, QStringList{QStringLiteral("ShowTrickReview")});
    EXPECT_FALSE(TableCards().ReviewingTricks);
    EXPECT_EQ(DiscardArea().Width(), 300) << "the width kept in the area's Tag";
    EXPECT_EQ(Drawn("DiscardArea").last(), Pile(0, false)) << "the piles again";

    gameFlow.calls.clear();
    Won({});
    ClickmenuReviewTricks(1);
    EXPECT_TRUE(TableCards().ReviewingTricks) << "nothing won: nothing drawn, the review on until it ends";
    ClickmenuReviewTricks(2);
    EXPECT_FALSE(TableCards().ReviewingTricks);
    EXPECT_TRUE(gameFlow.calls.isEmpty()) << "the mouse's review has no pause";
}

}  // namespace
}  // namespace rvz::testing
