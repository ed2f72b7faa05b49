/*
 * Checks that mouse calls made through GameNeighbours().input do nothing until UseInput puts the
 * real input object there, with a reset at both ends because the pointer is shared state that
 * would otherwise carry over into other tests.
 */
#include "input/input_link.h"

#include "game/neighbours.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

using InputLinkTest = GameTest;

TEST_F(InputLinkTest, TheFlowReachesTheMouseProceduresOnlyOnceTheyAreHandedOver) {
    ResetGameNeighbours();
    GameNeighbours().input->PlayerMouseDown(1, 0, 30, 40);
    GameNeighbours().input->MouseOnDeck();
    EXPECT_TRUE(AnimationCalls().isEmpty()) << "the neutral neighbour does nothing";

    UseInput();
    EXPECT_EQ(GameNeighbours().input, &TheInputForGame());
    GameNeighbours().input->PlayerMouseDown(1, 0, 30, 40);
    EXPECT_EQ(AnimationCalls().value(0), QStringLiteral("PlayerMouseDown(1, 0, 30, 40)"));
    ResetGameNeighbours();
}

}  // namespace
}  // namespace rvz::testing
