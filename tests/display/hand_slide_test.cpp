/*
 * Checks the slide of the float card over the player's row. SuperSlideInit starts a slide with a
 * last x and a slot; SuperSlidePrepare and SuperSlideApply, called in this order, then choose the
 * slot from the card's place and compose the row's band. The tests read the outcome from
 * AnimState, from the pixels of the player's area and from the float card's height and stacking.
 * SuperSlideCheckPop moves the slot without that pair, and the last test follows a slide through a
 * flight and its end.
 */
#include "display/animation/hand_slide.h"

#include "animation_fixture.h"
#include "display/animation/float_card.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

// Eight cards fitted into the player's area; the float card shows a card of its own.
class HandSlideTest : public AnimationTest {
protected:
    // The hand has to be laid out before FitPlayer, whose step and left edge Over and Start read.
    // Eight cards in 600 pixels keep the full step of 18 and four slices.
    void SetUp() override {
        AnimationTest::SetUp();
        Game().PlayStatus = kStatusPlayerPlays;
        PlayerHand(Cards(8));
        FitPlayer(600);
        ShowFloatCard(kFloating);
    }
    // The float card's left edge over a slot of the row, its top `below` pixels below the band's.
    static void Over(int slot, int below = 10) {
        const CardDisplayGeometry& hand = HandGeometry();
        // Window coordinates: the area's left, the row's left within it and one step for each slot
        // before. Slot 5 lies 4 * 18 = 72 pixels right of slot 1.
        FloatCard().Move(PlayerArea().Left() + hand.PlayerHandLeft + (slot - 1) * hand.PlayerCardStep, PlayerArea().Top() + below);
    }
    // The band composed at the float card's place and shown.
    static void Compose(int mode = 4, bool moveCard = false) {
        SuperSlidePrepare(0, FloatCard().Left(), FloatCard().Top());
        SuperSlideApply(mode, moveCard);
    }
    static void Start(int slot) { SuperSlideInit(HandGeometry().PlayerHandLeft, 0, slot, false); }
    static int Slot() { return AnimState().SuperSlideSlot; }
    // The float card's place among the window's boxes: 0 the back, higher nearer the front.
    static int Stacking(const PictureBox& box) {
        // Qt keeps a parent's child widgets in stacking order, so list positions can be compared,
        // provided both boxes have the same parent.
        const QObjectList& all = box.Widget().parentWidget()->children();
        return static_cast<int>(all.indexOf(const_cast<QWidget*>(&box.Widget())));
    }

    const int kFloating = C(kHearts, kAce);
};

TEST_F(HandSlideTest, NoSlideStartsWithoutSlidesOrAnimationOrDuringTheDealOrTheOpponentsMove) {
    // Called with true an entry sets up one hindrance, with false it takes it back, so the cases
    // don't add up. The start after the loop shows that nothing else held the slide back.
    const std::function<void(bool)> refusals[] = {[](bool on) { Prefs().NoSuperSlide = on; },
                                                  [](bool on) { Prefs().NoAnimation = on; },
                                                  [](bool on) { Game().PlayStatus = on ? 1 : kStatusPlayerPlays; },
                                                  [](bool on) { Game().PlayStatus = on ? kStatusOpponentMoves : kStatusPlayerPlays; }};
    for (const auto& refuse : refusals) {
        refuse(true);
        Start(3);
        EXPECT_FALSE(AnimState().SuperSlideActive);
        refuse(false);
    }
    Start(3);
    EXPECT_TRUE(AnimState().SuperSlideActive);
    EXPECT_EQ(Slot(), 3);
}

TEST_F(HandSlideTest, ACardFromTheStockTakesItsSlotWhenItFirstComesIntoTheHand) {
    // The slide begins without a slot. A card 96 high and 200 above the band's top ends clear of
    // it, so the slot is held at -1 and the entry stays pending; once the card is in the band, the
    // slot is read from its x.
    SuperSlideInit(HandGeometry().PlayerHandLeft, kNoSlideImage, kNoSlideImage, false);
    Over(3, -200);
    Compose();
    EXPECT_EQ(Slot(), -1) << "bounded";
    EXPECT_TRUE(AnimState().SuperSlideReentry);
    EXPECT_TRUE(AnimState().SuperSlideLeftHand);
    Over(3);
    Compose();
    EXPECT_EQ(Slot(), 3) << "taken from its place";
    EXPECT_FALSE(AnimState().SuperSlideReentry);
}

TEST_F(HandSlideTest, TheSlotFollowsAtOnceOrWithTrueSlideLagsByACardsSteps) {
    Start(1);
    Over(5);
    Compose();
    EXPECT_EQ(Slot(), 5) << "past the card at once";
    Over(2);
    Compose();
    EXPECT_EQ(Slot(), 2) << "back to the left";

    Prefs().TrueSlide = true;
    // Started anew, since the slot stands at 2 by now.
    Start(1);
    Over(5);
    Compose();
    EXPECT_EQ(Slot(), 1) << "within a card's steps it stays";
    // The slot trails by the four slices: over slot 5 it may stay at 1 (5 - 4), over slot 7 it
    // must follow to 3.
    Over(7);
    Compose();
    EXPECT_EQ(Slot(), 7 - HandGeometry().PlayerSlices);
}

TEST_F(HandSlideTest, TheSlotNeverRestsOnAnEmptySlot) {
    // Aimed at slot 6, the slot steps back over the empty 6 and 5 to the card in 4.
    Game().PlayerCards[5] = kEmptySlot;
    Game().PlayerCards[6] = kEmptySlot;
    Start(1);
    Over(6);
    Compose();
    EXPECT_EQ(Slot(), 4);
}

TEST_F(HandSlideTest, ACardAboveTheBandStaysWholeInFrontAndOneInsideItIsDrawnIntoTheBand) {
    // At 150 above the band's top the card ends 54 pixels short of it, so no part is drawn into
    // the band.
    Start(2);
    Over(4, -150);
    Compose(4, true);
    EXPECT_EQ(AnimState().SuperSlideFloatHeight, 96);
    EXPECT_EQ(FloatCard().Height(), 96);
    EXPECT_EQ(AnimState().FloatCardSentBack, 0);

    Over(4, 10);
    const int x = FloatCard().Left() - PlayerArea().Left();
    Compose(1, true);
    EXPECT_EQ(AnimState().SuperSlideFloatInside, 1);
    EXPECT_EQ(FloatCard().Height(), 0);
    EXPECT_EQ(AnimState().FloatCardSentBack, 1);
    EXPECT_LT(Stacking(FloatCard()), Stacking(PlayerArea())) << "behind the hand";
    // The card of slot 5 begins one step of 18 pixels right of the float card's left edge. Column
    // 5 therefore shows the float card, while column 35 is covered by the cards that follow.
    EXPECT_EQ(PlayerArea().Dc().Pixel(x + 5, 50), FaceColour(kFloating)) << "drawn into the band";
    EXPECT_NE(PlayerArea().Dc().Pixel(x + 35, 50), FaceColour(kFloating)) << "under the cards after its slot";

    SuperSlideXorderSet(0);
    EXPECT_EQ(AnimState().FloatCardSentBack, 0);
    EXPECT_LT(Stacking(PlayerArea()), Stacking(FloatCard()));
    EXPECT_LT(Stacking(FloatCard()), Stacking(StatusBar())) << "behind the status bar";
    EXPECT_LT(Stacking(StatusBar()), Stacking(StatusTip()));
}

TEST_F(HandSlideTest, ACardPartlyAboveTheBandIsCutToThatPartAndKeepsItsImage) {
    Start(2);
    Over(4, -30);
    const int x = FloatCard().Left() - PlayerArea().Left();
    Compose(1, true);
    // Of the card's 96 rows, 30 stay in its box and 66 go into the band, so row 60 of the band
    // still shows it.
    EXPECT_EQ(FloatCard().Height(), 30);
    EXPECT_EQ(AnimState().FloatCardSentBack, 0);
    EXPECT_EQ(PlayerArea().Dc().Pixel(x + 5, 60), FaceColour(kFloating)) << "its lower part drawn into the band";
    Over(4, -150);
    Compose(4, true);
    EXPECT_EQ(FloatCard().Height(), 96);
    // Cutting changes the height of the box and leaves its image alone; otherwise row 90 would be
    // lost here.
    EXPECT_EQ(FloatCard().Dc().Pixel(35, 90), FaceColour(kFloating)) << "whole again";
}

TEST_F(HandSlideTest, APacketIsNeverComposed) {
    Start(2);
    // Wider than one card of 72, so it is taken for a packet: nothing is left pending, and neither
    // the band nor the box changes.
    FloatCard().SetWidth(150);
    Over(4, 10);
    const QImage before = PlayerArea().Dc().Image();
    Compose(1, true);
    EXPECT_EQ(AnimState().SuperSlidePending, kNoSlideImage);
    EXPECT_EQ(PlayerArea().Dc().Image(), before);
    EXPECT_EQ(FloatCard().Height(), 96);
    EXPECT_EQ(AnimState().FloatCardSentBack, 0);
}

TEST_F(HandSlideTest, ModeFourCopiesOnlyTheStripTheCardSwept) {
    constexpr Color kMarker = RGB(250, 0, 250);
    // From last x 10 to the new x 40 the strip is 30 + 72 = 102 wide and covers columns 10 to 111.
    // The marker colour survives where nothing was copied.
    SuperSlideInit(10, 0, 1, false);
    PlayerArea().Dc().Fill(kMarker);
    FloatCard().Move(PlayerArea().Left() + 40, PlayerArea().Top() - 150);
    Compose(4);
    const gdi::Surface& area = PlayerArea().Dc();
    EXPECT_EQ(area.Pixel(9, 5), kMarker);
    EXPECT_NE(area.Pixel(10, 5), kMarker);
    EXPECT_NE(area.Pixel(10 + 30 + 72 - 1, 5), kMarker);
    EXPECT_EQ(area.Pixel(10 + 30 + 72, 5), kMarker) << "|x - last x| + CardSize wide";
    EXPECT_EQ(AnimState().SuperSlideLastX, 40);
}

TEST_F(HandSlideTest, CheckPopWithoutTrueSlideOnlyMovesTheSlotLeft) {
    Start(5);
    // Over slot 7 the slot would have to move right, which is left undone here until TrueSlide is
    // on.
    Over(7);
    SuperSlideCheckPop();
    EXPECT_EQ(Slot(), 5);
    Over(2);
    SuperSlideCheckPop();
    EXPECT_EQ(Slot(), 2);
    Prefs().TrueSlide = true;
    Over(7);
    SuperSlideCheckPop();
    EXPECT_EQ(Slot(), 7);
    AnimState().FloatMoving = true;
    Over(3);
    SuperSlideCheckPop();
    EXPECT_EQ(Slot(), 7) << "nothing during a flight";
}

TEST_F(HandSlideTest, AFlightIntoTheHandRecomposesTheBandAtEachStepWithTheSlotHeld) {
    Prefs().ConstantSpeed = true;
    Start(3);
    Over(6, -150);
    std::vector<int> slots;
    // The clock is read during the flight, so this hook samples the slot along the way. It refers
    // to a local list and is taken off before that list goes.
    clock.onRead = [&slots] { slots.push_back(Slot()); };
    MoveFloatCard(kFlightPlay, false, FloatCard().Left(), PlayerArea().Top());
    clock.onRead = nullptr;
    // The card flies over slot 6, yet the slot stays at the 3 it started with; the number of
    // samples doesn't matter.
    EXPECT_EQ(slots, std::vector<int>(slots.size(), 3));
    EXPECT_EQ(FloatCard().Top(), PlayerArea().Top());
    EXPECT_EQ(FloatCard().Height(), 0) << "inside the band, as the slide left it";

    // Emptied so that the count below holds just what HideFloatCard draws.
    cardAreas->cardsDrawn.clear();
    HideFloatCard();
    EXPECT_FALSE(AnimState().SuperSlideActive);
    EXPECT_EQ(Drawn("PlayerArea").size(), 8u) << "the hand drawn normally again";
}

}  // namespace
}  // namespace rvz::testing
