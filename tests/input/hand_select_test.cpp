/*
 * Tests the two layers under the hand's mouse handling: GetPlayerSelect, which turns a point into
 * a slot in PlayerSelect, and MouseOnPlayer, which acts on a finished click or drag. MouseOnPlayer
 * takes the pressed card from DraggedCardSlot and MouseDownCard and the target from PlayerSelect,
 * so the tests write these fields themselves before calling it. Results show in the hand, the meld
 * groups, the highlights, the played cards and the status message. Slots count from 1, and 0
 * stands for no card.
 */
#include "input/hand_select.h"

#include "display/animation/animation_state.h"
#include "display/animation/float_card.h"
#include "display/cards/hand_layout.h"
#include "display/cards/player_moves.h"
#include "display/table/layout_state.h"
#include "game/human_meld_fixture.h"
#include "model/hand_geometry.h"
#include "model/meld_codes.h"

#include <gtest/gtest.h>

#include <vector>

namespace rvz::testing {
namespace {

const int kQueenOfSpades = Card(kSpades, kQueen);
const int kJackOfDiamonds = Card(kDiamonds, kJack);
const int kKingOfHearts = Card(kHearts, kKing);
const std::vector<int> kHand{kQueenOfSpades, kJackOfDiamonds, Card(kClubs, kNine), Card(kClubs, kTen), kKingOfHearts};

// The player's row from x = 10 in steps of 17, cards 71 wide (five cards: the row ends at 149).
class HandSelectTest : public HumanMeldGameTest {
protected:
    void SetUp() override {
        HumanMeldGameTest::SetUp();
        ResetHandMouse();
        SetHand(kHand);
    }
    static int SlotX(int slot) { return PlayerSlotX(slot); }
    static QString Message() { return TableLayout().StatusErrorText; }
    // A press on one slot and the release of a drag onto another, the float card hidden.
    static void Drag(int from, int to) {
        // Writes what a press and a hit test would leave behind, so the release is tested apart
        // from them. PlayerDragActive is what tells this from a click: with it set, a release on
        // another slot moves the card instead of selecting it.
        GameState& g = Game();
        g.DraggedCardSlot = from;
        AnimState().MouseDownCard = g.PlayerCards[from];
        AnimState().PlayerDragActive = true;
        g.PlayerSelect = to;
        MouseOnPlayer(kHandLeft, SlotX(to) + 1, 5);
    }
    // A click (press and release) on a slot.
    static void Click(int button, int slot) {
        GameState& g = Game();
        g.DraggedCardSlot = slot;
        AnimState().MouseDownCard = g.PlayerCards[slot];
        AnimState().PlayerDragActive = false;
        g.PlayerSelect = slot;
        MouseOnPlayer(button, SlotX(slot) + 1, 5);
    }
};

TEST_F(HandSelectTest, TheHitTestFindsTheCardDrawnOnTopByX) {
    struct Case {
        const char* name;
        int x;
        int slot;
    };
    // Each card covers the one to its left, leaving 17 pixels of it: slot 1 answers from 10 to 26
    // and slot 2 from 27. Slot 5 starts at 10 + 4 * 17 = 78 with nothing over it and answers for
    // its full width, up to and including 149.
    for (const Case c : {Case{"the row's left edge", 10, 1}, Case{"one pixel left of it", 9, 0},
                         Case{"within the first step", 26, 1}, Case{"the next step", 27, 2},
                         Case{"right of the last step, within the card", 10 + 4 * 17 + 30, 5},
                         Case{"the row's right edge", 149, 5}, Case{"one pixel right of it", 150, 0}}) {
        GetPlayerSelect(4, 1, c.x, 50);
        EXPECT_EQ(Game().PlayerSelect, c.slot) << c.name;
    }
    // Rounding halves up would store 27 for 26.5, which is already the first pixel of slot 2; 3.5
    // goes up to 4 because 4 is even.
    GetPlayerSelect(1, 2, 26.5, 3.5);
    EXPECT_EQ(AnimState().LastMouseX, 26) << "halves to even";
    EXPECT_EQ(AnimState().LastMouseY, 4);
    EXPECT_EQ(AnimState().LastMouseButton, 2);
}

TEST_F(HandSelectTest, OverEmptySlotsTheCardToTheLeftWithinACardsWidth) {
    // Three cards, four empty slots, a meld card in slot 8.
    GameState& g = Game();
    SetHand({kQueenOfSpades, kJackOfDiamonds, Card(kClubs, kNine)});
    for (int slot = 4; slot <= 7; ++slot) g.PlayerCards[slot] = kEmptySlot;
    g.PlayerCards[8] = kKingOfHearts;
    // The slots are written directly, so the count and the row's width have to be made to match:
    // eight slots span 7 * 17 + 71 = 190 pixels.
    g.PlayerCardCount = 8;
    HandGeometry().PlayerHandWidth = 7 * 17 + 71;
    struct Case {
        int slotUnder;
        int selected;
    };
    // The card in slot 3 answers for the empty slots 4 to 6, but no longer for slot 7, four steps
    // to its right. Slot 8 holds a card and answers for itself.
    for (const Case c : {Case{4, 3}, Case{5, 3}, Case{6, 3}, Case{7, 0}, Case{8, 8}}) {
        GetPlayerSelect(4, 1, SlotX(c.slotUnder) + 1, 50);
        EXPECT_EQ(g.PlayerSelect, c.selected) << "over slot " << c.slotUnder;
    }
}

TEST_F(HandSelectTest, AStaggeredPressMindsTheCardsTops) {
    // Clubs drawn at the top, hearts 24 lower: the queen of spades (16) and the jack of diamonds (8).
    CardDisplayGeometry& hand = HandGeometry();
    hand.HandStaggered = true;
    // The stagger is indexed by suit less one and gives the pixels by which that suit's cards are
    // drawn lower.
    hand.PlayerSuitStagger[kClubs - 1] = 0;
    hand.PlayerSuitStagger[kDiamonds - 1] = 8;
    hand.PlayerSuitStagger[kSpades - 1] = 16;
    hand.PlayerSuitStagger[kHearts - 1] = 24;
    struct Case {
        const char* name;
        int mode;
        int slotByX;
        int y;
        int selected;
    };
    // Slot 5 (hearts) lies under the nine and ten of clubs drawn higher; slot 2 (diamonds) right of
    // the queen of spades drawn lower.
    for (const Case c : {Case{"on the hearts card", 1, 5, 24, 5}, Case{"above it, on the ten of clubs' strip", 1, 5, 10, 4},
                         Case{"a release goes by x", 4, 5, 10, 5}, Case{"exactly on the ten's top passes over it", 1, 5, 0, 0},
                         Case{"above every card", 1, 5, -1, 0}, Case{"above the diamonds card, the spades lower", 1, 2, 5, 0}}) {
        // In mode 1 a point above the card found by x passes on to the cards at its left: at y =
        // 10 the hearts (24) are missed and the ten of clubs (0) is hit. The first card counts
        // from its top row itself, 24 on 24, while a card further left needs y below its top, so 0
        // on 0 finds none. Mode 4 ignores y.
        GetPlayerSelect(c.mode, 1, SlotX(c.slotByX) + 1, c.y);
        EXPECT_EQ(Game().PlayerSelect, c.selected) << c.name;
    }
}

TEST_F(HandSelectTest, ADraggedCardMovesAmongTheHeldCardsOrIsLaid) {
    // The queen takes slot 3, and the jack and the nine each close up one slot to the left.
    Drag(1, 3);
    EXPECT_EQ(HandCards(), (std::vector<int>{kJackOfDiamonds, Card(kClubs, kNine), kQueenOfSpades, Card(kClubs, kTen), kKingOfHearts}))
        << "the player's own order";
    EXPECT_EQ(Game().DraggedCardSlot, 0);

    SetHand(kHand);
    Drag(2, 2);
    EXPECT_EQ(HandCards(), kHand) << "dropped on itself: nothing";

    // Right of the row: the king is laid, an incomplete marriage.
    GameState& g = Game();
    g.DraggedCardSlot = 5;
    AnimState().MouseDownCard = kKingOfHearts;
    AnimState().PlayerDragActive = true;
    MouseOnPlayer(kHandLeft, HandGeometry().PlayerHandLeft + HandGeometry().PlayerHandWidth + 1, 5);
    EXPECT_EQ(GroupCards(1), std::vector<int>{kKingOfHearts});
    EXPECT_EQ(g.PlayerMeldGroupCount, 1) << "the meld being built";
}

TEST_F(HandSelectTest, AHeldCardDroppedOnAClosedMeldIsSentBack) {
    GameState& g = Game();
    Highlight({kQueenOfSpades, kJackOfDiamonds});
    ASSERT_TRUE(ShiftPlayerCards(-1, kLayMeld));
    ASSERT_EQ(g.PlayerMeldType[1], kRovavuzi);
    const int meldSlot = g.PlayerMeldStart[1];
    g.DraggedCardSlot = 1;
    // Read only after the meld is laid, because the queen that was in slot 1 has gone into the
    // group.
    AnimState().MouseDownCard = g.PlayerCards[1];
    AnimState().PlayerDragActive = true;
    g.PlayerSelect = meldSlot;
    MouseOnPlayer(kHandLeft, SlotX(meldSlot) + 1, 5);
    EXPECT_EQ(Message(), QStringLiteral("You cannot adjust an existing meld."));
    EXPECT_EQ(GroupCards(1), (std::vector<int>{kJackOfDiamonds, kQueenOfSpades}));
    EXPECT_EQ(g.DraggedCardSlot, 0);
}

TEST_F(HandSelectTest, ALeftClickIsRefusedWithTheMomentsMessage) {
    struct Case {
        const char* name;
        int status;
        int mayMeld;
        bool meldedThisTurn;
        bool cardSelected;
        const char* message;
    };
    // With mayMeld at 0 throughout, the message depends on the play status, on meldedThisTurn and
    // on whether cards are selected.
    for (const Case c : {Case{"in play", kStatusPlayerPlays, 0, false, false, "Play a card."},
                         Case{"no right to meld yet", kStatusPlayerTakes, 0, false, false, "Take a card first."},
                         Case{"melded this turn", kStatusPlayerTakes, 0, true, false, "Cannot play more than one meld."},
                         Case{"melded, cards selected", kStatusPlayerTakes, 0, true, true, "These cards do not meld together."}}) {
        SetHand(kHand);
        GameState& g = Game();
        g.PlayStatus = c.status;
        g.PlayerMayMeld = c.mayMeld;
        g.PlayerMeldedThisTurn = c.meldedThisTurn;
        // The selected nine is in slot 3 and the click goes to slot 1, so the check on
        // PlayerHilites[1] still tells whether the click selected anything.
        if (c.cardSelected) Highlight({Card(kClubs, kNine)});
        Click(kHandLeft, 1);
        EXPECT_EQ(Message(), QString::fromUtf8(c.message)) << c.name;
        EXPECT_EQ(g.PlayedCount, 0) << c.name << ": a left click never plays";
        EXPECT_FALSE(g.PlayerHilites[1]) << c.name;
    }
}

TEST_F(HandSelectTest, ClicksSelectOneCardEachAndAClickRightOfTheRowLaysThem) {
    GameState& g = Game();
    Click(kHandLeft, 1);
    Click(kHandLeft, 2);
    EXPECT_EQ(g.HiliteCount, 2);
    // No card is pressed and none lies under the release, so the click concerns the whole
    // selection; a dragged card released at the same place is laid alone.
    g.PlayerSelect = 0;
    g.DraggedCardSlot = 0;
    MouseOnPlayer(kHandLeft, HandGeometry().PlayerHandLeft + HandGeometry().PlayerHandWidth + 1, 5);
    EXPECT_EQ(g.PlayerMeldType[1], kRovavuzi);
    EXPECT_EQ(g.HiliteCount, 0);
}

TEST_F(HandSelectTest, ARightDragAtTheMeldingMomentMeldsTheRange) {
    GameState& g = Game();
    g.DraggedCardSlot = 1;
    AnimState().MouseDownCard = kQueenOfSpades;
    g.PlayerSelect = 2;
    MouseOnPlayer(kHandRight, SlotX(2) + 1, 5);
    EXPECT_EQ(g.PlayerMeldType[1], kRovavuzi) << "selected from the pressed card to the card released on, and laid";
    EXPECT_EQ(AnimState().MouseHiliteCard, 0);

    SetHand(kHand);
    // Without multiple selection the same right drag picks no range and gets the answer for
    // playing a card, which is refused while the player still has to take.
    Prefs().NoMultiSelect = true;
    g.DraggedCardSlot = 1;
    g.PlayerSelect = 2;
    MouseOnPlayer(kHandRight, SlotX(2) + 1, 5);
    EXPECT_EQ(Message(), QStringLiteral("You haven't taken a card yet."));
}

TEST_F(HandSelectTest, PlayProtectionAsksForTheSecondClickOnlyThePlayCodePlays) {
    PlayerToLead();
    Prefs().ConfirmPlay = true;
    GameState& g = Game();
    // The first right click only stores the slot. The second one on the same slot shows the
    // message and clears it again, so neither plays.
    Click(kHandRight, 3);
    EXPECT_EQ(HandMouse().PlayProtectSlot, 3);
    EXPECT_EQ(g.PlayedCount, 0) << "remembered only";
    Click(kHandRight, 3);
    EXPECT_EQ(Message(), QStringLiteral("Double-click right button to discard."));
    EXPECT_EQ(HandMouse().PlayProtectSlot, 0);
    EXPECT_EQ(g.PlayedCount, 0);

    Click(kHandRight, 3);
    g.DraggedCardSlot = 4;
    AnimState().MouseDownCard = g.PlayerCards[4];
    // The remembered slot is 3 and the point (0, 0) is left of the row, yet slot 4 is played: this
    // code goes by the pressed card alone and then clears the remembered slot.
    MouseOnPlayer(kHandPlay, 0, 0);
    ASSERT_EQ(g.PlayedCount, 1);
    EXPECT_EQ(g.PlayedCards[1] / 10 * 10, Card(kClubs, kTen)) << "the pressed card";
    EXPECT_EQ(HandMouse().PlayProtectSlot, 0);
}

}  // namespace
}  // namespace rvz::testing
