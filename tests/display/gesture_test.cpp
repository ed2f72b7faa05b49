/*
 * Checks how a mouse position or a pressed card maps to a slot of the player's hand, and when
 * locking the mouse changes the pointer. The tests write hand, geometry and pressed card straight
 * into the shared state, then ask CardMousedSeq, InDeadZone or MouseInhibit.
 */
#include "display/animation/gesture.h"

#include "core/error_report.h"
#include "core/pointer.h"
#include "core/state.h"
#include "display/animation/animation_state.h"
#include "hand_fixture.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

using GestureTest = HandTest;

// The pressed card is matched by its full number, copy included: in the last hand the first copy
// still lies in slot 2, yet the answer is 0.
TEST_F(GestureTest, ThePressedCardIsFoundAgainAfterARe_sortNotItsTwin) {
    const int first = C(kHearts, kKing, 1), twin = C(kHearts, kKing, 2);
    PlayerHand({C(kClubs, kTen), first, C(kSpades, kAce), twin});
    Game().DraggedCardSlot = 4;
    AnimState().MouseDownCard = twin;
    EXPECT_EQ(CardMousedSeq(), 4);
    PlayerHand({twin, C(kClubs, kTen), first, C(kSpades, kAce)});
    EXPECT_EQ(CardMousedSeq(), 1) << "the copy pressed";
    PlayerHand({C(kClubs, kTen), first, C(kSpades, kAce)});
    EXPECT_EQ(CardMousedSeq(), 0) << "no longer held";
    Game().DraggedCardSlot = 0;
    EXPECT_EQ(CardMousedSeq(), 0);
}

TEST_F(GestureTest, TheDeadZoneLiesOutsideTheCardsAndInTheGapBeforeTheMeldGroups) {
    // Five cards, the gap, a group of three from slot 10: step 20 from x 100, the row 291 wide.
    PlayerHand({10, 20, 30, 40, 50, kGap, kGap, kGap, kGap, 60, 70, 80});
    CardDisplayGeometry& hand = HandGeometry();
    hand.PlayerHandLeft = 100;
    hand.PlayerCardStep = 20;
    hand.PlayerSlices = 4;
    hand.PlayerHandWidth = 20 * 11 + 71;
    Game().PlayerMeldStart.Fill(kNoGroup);
    Game().PlayerMeldStart[1] = 10;
    // Slot 5 starts at 180 and covers four slots, 5 to 8, so up to 259. Slot 9, from 260 to 279,
    // is the dead part of the gap; slot 10 starts at 280. The right edge, 100 + 291 = 391, still
    // counts as inside.
    const std::pair<double, bool> cases[] = {{99, true},   {100, false}, {239, false}, {240, false},
                                             {259, false}, {260, true},  {279, true},  {280, false},
                                             {391, false}, {392, true}};
    for (const auto& [x, dead] : cases) EXPECT_EQ(InDeadZone(x), dead) << x;
    Game().PlayerMeldStart[1] = kNoGroup;
    EXPECT_FALSE(InDeadZone(270)) << "no meld group";
    Game().PlayerMeldStart[1] = 10;
    hand.PlayerCardStep = 0;
    EXPECT_FALSE(InDeadZone(105)) << "a step of 0 counts as 1: slot 6 lies in the last card's width";
    EXPECT_TRUE(InDeadZone(108));
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(GestureTest, MouseInhibitSetsTheWaitOrTheNormalPointerButNotDuringAnAutomaticMode) {
    MouseInhibit(true);
    EXPECT_EQ(Core().CurrentPointerCode, pointercode::Wait);
    MouseInhibit(false);
    EXPECT_EQ(Core().CurrentPointerCode, pointercode::Normal);
    EXPECT_FALSE(Core().MouseInhibited) << "the one-shot request was used";
    // The pointer is Normal from the call before, so a change to Wait would show.
    AutoState().AutoActive = true;
    MouseInhibit(true);
    EXPECT_EQ(Core().CurrentPointerCode, pointercode::Normal);
}

}  // namespace
}  // namespace rvz::testing
