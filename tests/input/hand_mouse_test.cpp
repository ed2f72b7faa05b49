/*
 * Drives the hand area's PlayerMouseDown, PlayerMouseMove and PlayerMouseUp with points in
 * PlayerArea pixels and reads the outcome from the shared game, animation and table state. A press
 * stores the slot, card and point, a move past the threshold lifts the float card, and a release
 * plays, refuses, selects or clears, depending on the place, the button and the step of the game.
 * A release that clicks or drops a card needs its press first, because it acts on what the press
 * stored; the right drag case sets RightDragPending instead.
 */
#include "input/hand_mouse.h"

#include "display/animation/animation_state.h"
#include "display/animation/float_card.h"
#include "display/cards/hand_layout.h"
#include "display/cards/table_cards.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "game/human_meld_fixture.h"
#include "input/hand_select.h"
#include "model/hand_geometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace rvz::testing {
namespace {

const std::vector<int> kHand{Card(kSpades, kQueen), Card(kDiamonds, kJack), Card(kClubs, kNine), Card(kClubs, kTen),
                             Card(kHearts, kKing)};

// The player's row from x = 10 in steps of 17 on the off-screen table; the float card is the
// table's own.
class HandMouseTest : public HumanMeldGameTest {
protected:
    void SetUp() override {
        HumanMeldGameTest::SetUp();
        ResetHandMouse();
        SetHand(kHand);
        Prefs().NoSuperSlide = true;
        // The five cards end at x = 149, so a box this wide leaves empty room to their right for a
        // release that hits no card.
        PlayerArea().SetWidth(600);
    }
    void TearDown() override {
        HideFloatCard();
        HumanMeldGameTest::TearDown();
    }
    static int SlotX(int slot) { return PlayerSlotX(slot); }
    static QString Message() { return TableLayout().StatusErrorText; }
    // A point of a box in PlayerArea's pixels.
    static QPoint InArea(const PictureBox& box, int dx, int dy) {
        // Both corners are measured on the same table, so the difference turns a point of another
        // box into the pixels the hand's handlers expect.
        return {box.Left() - PlayerArea().Left() + dx, box.Top() - PlayerArea().Top() + dy};
    }
    static int CardSounds() { return static_cast<int>(CallsOf(SoundCalls(), QStringLiteral("PlaySoundEffect")).size()); }
};

TEST_F(HandMouseTest, ThePressRecordsTheCardAndThePoint) {
    PlayerMouseDown(1, 0, SlotX(2) + 3, 40);
    const AnimationState& a = AnimState();
    // Slots count from 1 and kHand from 0, so slot 2 is kHand[1].
    EXPECT_EQ(Game().DraggedCardSlot, 2);
    EXPECT_EQ(a.MouseDownCard, kHand[1]);
    EXPECT_EQ(a.MouseDownX, SlotX(2) + 3);
    EXPECT_EQ(a.MouseDownY, 40);
    EXPECT_FALSE(Core().MustWait);

    PlayerMouseDown(1, 0, SlotX(2) + 3, PlayerArea().Height() + 1);
    EXPECT_EQ(Game().DraggedCardSlot, 2) << "a press below the box records nothing";
}

TEST_F(HandMouseTest, TheDragStartsPastFivePixels) {
    struct Case {
        int dx;
        int dy;
        bool lifted;
    };
    // Each axis is measured alone and in both directions: (5, 5) stays down though it is about 7
    // pixels away diagonally, while 6 on either axis lifts the card.
    for (const Case c : {Case{5, 5, false}, Case{-5, 0, false}, Case{6, 0, true}, Case{0, -6, true}}) {
        // A case that lifted the card leaves it visible, which would spoil the next one.
        HideFloatCard();
        const int x = SlotX(3) + 5, y = 40;
        PlayerMouseDown(1, 0, x, y);
        PlayerMouseMove(1, 0, x + c.dx, y + c.dy);
        EXPECT_EQ(FloatCard().Visible(), c.lifted) << c.dx << ", " << c.dy;
        EXPECT_FALSE(AnimState().CardDragging);
        if (c.lifted) {
            EXPECT_EQ(FloatCard().Left() - PlayerArea().Left(), SlotX(3) + c.dx) << "the card follows the pointer";
            EXPECT_EQ(AnimState().MouseDownX, 0) << "later steps measure from the box's corner";
        }
    }
}

TEST_F(HandMouseTest, ADropOnTheTableInPlayPlaysTheCardButNotInTheTricksStrip) {
    GameState& g = Game();
    const PictureBox& tricks = DiscardArea();
    // The strip ends 16 + CardWidth right of the trick area's left edge; 2 more for each trick won.
    for (const int tricksWon : {0, 3}) {
        SetHand(kHand);
        PlayerToLead();
        g.PlayerTricks = tricksWon;
        // With no tricks the strip ends at 87 and with three at 93; that pixel still belongs to
        // the strip, and the next one is the table.
        const QPoint end = InArea(tricks, 16 + 71 + 2 * tricksWon, 5);
        PlayerMouseDown(1, 0, SlotX(4) + 1, 40);
        PlayerMouseUp(1, 0, end.x(), end.y());
        EXPECT_EQ(g.PlayedCount, 0) << tricksWon << " tricks: the card goes home";
        PlayerMouseDown(1, 0, SlotX(4) + 1, 40);
        PlayerMouseUp(1, 0, end.x() + 1, end.y());
        ASSERT_EQ(g.PlayedCount, 1) << tricksWon << " tricks: played";
        // The integer division zeroes the last digit, so only the rest of the code is compared
        // with the ten of clubs from slot 4.
        EXPECT_EQ(g.PlayedCards[1] / 10 * 10, kHand[3]);
        EXPECT_EQ(g.DraggedCardSlot, 0);
    }
}

TEST_F(HandMouseTest, ADropOnTheTableWhileTakingIsRefused) {
    // Without PlayerToLead the player still has to take, so a drop outside the hand is answered
    // with a message and the hand keeps its order.
    const QPoint mat = InArea(TableMat(), 200, 20);
    PlayerMouseDown(1, 0, SlotX(2) + 1, 40);
    PlayerMouseUp(1, 0, mat.x(), mat.y());
    EXPECT_EQ(Message(), QStringLiteral("You haven't taken a card yet."));
    EXPECT_EQ(HandCards(), kHand);
}

TEST_F(HandMouseTest, AltMakesTheLeftReleaseARightOne) {
    PlayerMouseDown(1, 0, SlotX(3) + 1, 40);
    PlayerMouseUp(1, 0, SlotX(3) + 1, 40);
    EXPECT_TRUE(Game().PlayerHilites[3]) << "a left click selects";
    PlayerMouseDown(1, 4, SlotX(4) + 1, 40);
    PlayerMouseUp(1, 4, SlotX(4) + 1, 40);
    EXPECT_FALSE(Game().PlayerHilites[4]);
    EXPECT_EQ(Message(), QStringLiteral("You haven't taken a card yet.")) << "the right button's answer";
}

TEST_F(HandMouseTest, TheCardSoundForAnOpenedGroupUnlessThePlayerAloneReachedTheGoal) {
    GameState& g = Game();
    for (const bool atGoal : {false, true}) {
        // Both passes share one recorder, so the first pass's sound would be counted again at the
        // goal.
        SoundCalls().clear();
        g.PlayerRoundScore = atGoal ? g.PointsGoal : 0;
        TableCards().HandShiftPending = true;
        PlayerMouseDown(1, 0, SlotX(1) + 1, 40);
        PlayerMouseUp(1, 0, SlotX(1) + 1, 40);
        EXPECT_EQ(CardSounds(), atGoal ? 0 : 1) << (atGoal ? "at the goal" : "below it");
        EXPECT_FALSE(TableCards().HandShiftPending);
    }
}

TEST_F(HandMouseTest, ARightDragReleasedOverNoCardClearsTheSelection) {
    GameState& g = Game();
    // The queen of spades and jack of diamonds would form a meld, so an empty first group shows
    // that the release really laid nothing.
    Highlight({kHand[0], kHand[1]});
    g.RightDragPending = 1;
    PlayerMouseUp(2, 0, HandGeometry().PlayerHandLeft + HandGeometry().PlayerHandWidth + 20, 40);
    EXPECT_EQ(g.HiliteCount, 0);
    EXPECT_EQ(g.RightDragPending, 0);
    EXPECT_TRUE(Game().PlayerMeldStart[1] == kNoGroup) << "nothing laid";
}

}  // namespace
}  // namespace rvz::testing
