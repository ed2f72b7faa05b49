/*
 * Drives the player's card selection and checks the state it leaves behind. A single click is a
 * call of PlayerHilite with a slot, a drag is a run of AutoHilite calls with a new PlayerSelect
 * before each, and a double click goes through AutoMeld, which works on the slot and card staged
 * for it. All of them act on the shared state behind Game(), Prefs(), Core() and AnimState(), so
 * preferences and hand are set before the first click, and an incomplete meld is laid before more
 * cards are selected. Drawing, sound and animation are checked as recorded calls in text form.
 */
#include "human_meld_fixture.h"
#include "support/call_record.h"
#include "support/remark_record.h"

#include "display/cards/table_cards.h"
#include "core/state.h"
#include "display/animation/animation_state.h"
#include "display/cards/doctor_hand.h"
#include "display/table/boxes.h"
#include "game/play_status.h"
#include "model/hands.h"
#include "game/game_flow.h"
#include "game/selection.h"
#include "prefs/state.h"
#include "rules/meld_table.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

// Twelve cards of no meld in particular, slots 1..12.
std::vector<int> TwelveCards() {
    std::vector<int> cards;
    // Cards are pushed suit by suit: clubs take slots 1 to 4, diamonds 5 to 8 and spades 9 to 12,
    // so the jack of spades is slot 9. The drag tests count on this order.
    for (int suit : {kClubs, kDiamonds, kSpades}) {
        for (int value : {kJack, kQueen, kKing, kAce}) cards.push_back(Card(suit, value));
    }
    return cards;
}

std::vector<int> HighlightedSlots() {
    std::vector<int> slots;
    // Slots count from 1 to PlayerCardCount inclusive, so the result is ascending and can be
    // compared directly with Slots(from, to).
    for (int slot = 1; slot <= Game().PlayerCardCount; ++slot) {
        if (Game().PlayerHilites[slot]) slots.push_back(slot);
    }
    return slots;
}

// Both ends are included: Slots(3, 5) gives 3, 4 and 5.
std::vector<int> Slots(int from, int to) {
    std::vector<int> slots;
    for (int slot = from; slot <= to; ++slot) slots.push_back(slot);
    return slots;
}

class SelectionTest : public HumanMeldGameTest {};

// Each case clicks slots 1 to the limit and then one more. With limit 5 the click on slot 6 must
// leave five cards selected, slot 6 dark, and rule code 12 with its text. Twelve cards are enough
// for the largest case, whose refused click falls on slot 11.
TEST_F(SelectionTest, TheSelectionStopsAtTheLargestMeldTheRulesAllow) {
    struct Case {
        const char* name;
        bool roundhouse;
        bool doubleSet;
        bool doubleSequence;
        int limit;
        int message;
        const char* text;
    };
    const char* const five = "Cannot meld more than five cards.";
    const char* const eight = "Cannot meld more than eight cards.";
    const char* const ten = "Cannot meld more than ten cards.";
    // The second case shows that the double sequence alone does not raise the limit: it takes the
    // roundhouse as well to reach ten.
    for (const Case c : {Case{"five without the roundhouse", false, false, false, 5, 12, five},
                         Case{"five without the roundhouse, double sequence on", false, false, true, 5, 12, five},
                         Case{"eight with the roundhouse", true, false, false, 8, 121, eight},
                         Case{"ten with eight of a kind", true, true, false, 10, 122, ten},
                         Case{"ten with the roundhouse and the double sequence", true, false, true, 10, 122, ten}}) {
        Prefs().Roundhouse = c.roundhouse;
        Prefs().DoubleSet = c.doubleSet;
        Prefs().DoubleSequence = c.doubleSequence;
        SetHand(TwelveCards());
        // A refusal leaves its code behind, so the code of the case before has to be cleared, or
        // the check for 0 after the permitted clicks would fail.
        Core().LastRuleCode = 0;
        for (int slot = 1; slot <= c.limit; ++slot) PlayerHilite(slot);
        ASSERT_EQ(Game().HiliteCount, c.limit) << c.name;
        EXPECT_EQ(Core().LastRuleCode, 0) << c.name;
        PlayerHilite(c.limit + 1);
        EXPECT_EQ(Game().HiliteCount, c.limit) << c.name;
        EXPECT_FALSE(Game().PlayerHilites[c.limit + 1]) << c.name;
        EXPECT_EQ(Core().LastRuleCode, c.message) << c.name;
        EXPECT_EQ(TableLayout().StatusErrorText, QString::fromUtf8(c.text)) << c.name;
        PlayerHilite(1);
        EXPECT_EQ(Game().HiliteCount, c.limit - 1) << c.name << ": a card can always be deselected";
        EXPECT_TRUE(TableLayout().StatusErrorText.isEmpty()) << c.name << ": the renewed status clears the message";
    }
}

// The limit applies to the open group and the selection together: 4 laid and 6 selected are 10, so
// a seventh selected card would make 11 and is refused with the code for ten.
TEST_F(SelectionTest, TheIncompleteMeldsCardsCountWithTheSelection) {
    Prefs().Roundhouse = true;
    Prefs().DoubleSequence = true;
    SetHand({Card(kHearts, kJack), Card(kHearts, kQueen), Card(kHearts, kKing), Card(kHearts, kTen),
             Card(kHearts, kJack, 2), Card(kHearts, kQueen, 2), Card(kHearts, kKing, 2), Card(kHearts, kTen, 2),
             Card(kHearts, kAce, 2), Card(kHearts, kAce), Card(kClubs, kNine)});
    Highlight({Card(kHearts, kJack), Card(kHearts, kQueen), Card(kHearts, kKing), Card(kHearts, kTen)});
    ASSERT_TRUE(ShiftPlayerCards(-1, kLayMeld));
    ASSERT_EQ(Game().PlayerMeldGroupCount, 1);
    for (int card : {Card(kHearts, kJack, 2), Card(kHearts, kQueen, 2), Card(kHearts, kKing, 2), Card(kHearts, kTen, 2),
                     Card(kHearts, kAce, 2), Card(kHearts, kAce)}) {
        // Laying the first four cards can move the others to new slots, so the slot is looked up
        // by card at each click.
        PlayerHilite(SlotOf(card));
    }
    ASSERT_EQ(Game().HiliteCount, 6);
    PlayerHilite(SlotOf(Card(kClubs, kNine)));
    EXPECT_EQ(Game().HiliteCount, 6) << "four on the table and six selected make ten";
    EXPECT_EQ(Core().LastRuleCode, 122);
}

TEST_F(SelectionTest, AClickRedrawsTheCardAndRenewsTheStatus) {
    SetHand(TwelveCards());
    Prefs().TrueCorners = false;
    // Starts at a nonzero slot so that the check for 0 below shows that the click cleared it.
    Game().DraggedCardSlot = 4;
    PlayerHilite(3);
    EXPECT_EQ(Game().LastHandSlot, 3);
    EXPECT_EQ(Game().DraggedCardSlot, 0);
    const QStringList drawn = cardAreas->DrawnInto(QStringLiteral("PlayerArea"));
    ASSERT_EQ(drawn.size(), 1) << "only the card's strip is drawn again";
    const CardDisplayGeometry& hand = HandGeometry();
    // CallText writes a whole call. Its last character is cut off here to compare the leading
    // arguments, and its first one below to compare the raster operation at the end; the arguments
    // between them are left open.
    EXPECT_TRUE(drawn[0].startsWith(CallText("CrdBlt", QStringLiteral("PlayerArea"), PlayerSlotX(3), 0, hand.PlayerCardStep, 96).chopped(1)))
        << drawn[0].toStdString();
    EXPECT_TRUE(drawn[0].endsWith(CallText("", gdi::rop::NotSrcCopy).mid(1))) << "highlighted";
    EXPECT_EQ(Game().StatusDisplayText, QStringLiteral("Meld or take a card."));
    EXPECT_TRUE(cardAreas->statusItems.contains(QStringLiteral("DrawButtonUp(3)")));
    EXPECT_TRUE(cardAreas->statusItems.contains(QStringLiteral("RefreshStatusBar")));
}

// The count still goes to 1 and PlayStatus is 2, so the empty instruction text comes from the
// automatic mode and not from a missing status.
TEST_F(SelectionTest, AnAutomaticModeSelectsWithoutDrawingTheCard) {
    AutoState().AutoActive = true;
    SetHand(TwelveCards());
    PlayerHilite(3);
    EXPECT_EQ(Game().HiliteCount, 1);
    EXPECT_TRUE(cardAreas->cardsDrawn.isEmpty());
    EXPECT_FALSE(cardAreas->statusItems.contains(QStringLiteral("DrawButtonUp(3)")));
    EXPECT_EQ(Game().PlayStatus, 2);
    EXPECT_TRUE(Game().StatusDisplayText.isEmpty()) << "an automatic mode shows no instruction";
}

// With DoctorHandActive a new choice replaces the old one: after clicks on 2 and 5 only slot 5 is
// lit. A click on the lit slot takes the choice back and also sets PlayerSelect to 0.
TEST_F(SelectionTest, TheDoctoredHandChoosesOneCardAtATime) {
    TableCards().DoctorHandActive = true;
    SetHand(TwelveCards());
    PlayerHilite(2);
    PlayerHilite(5);
    EXPECT_EQ(HighlightedSlots(), std::vector<int>{5});
    Game().PlayerSelect = 5;
    PlayerHilite(5);
    EXPECT_EQ(Game().PlayerSelect, 0);
}

// The card chosen in the hand asks for a meld's cards while it is selected; once it has changed
// places with a card of the spread the status bar asks for the play again, also after the spread.
TEST_F(SelectionTest, AfterADoctoredCardTheStatusAsksForThePlayAgain) {
    GameState& g = Game();
    g.DeckSize = 48;
    SetHand(TwelveCards());
    SetPlayStatus(kStatusPlayerPlays);
    ShowCardsOnTable(true, 1);
    g.PlayerSelect = 2;
    PlayerHilite(2);
    ASSERT_EQ(g.StatusDisplayText, QStringLiteral("Select at least three cards to meld."));
    // The first card of the bottom row, the nine of hearts, which the hand does not hold.
    SelectedCardOnTable(5, TableMat().Height() - 5);
    ASSERT_NE(PlayerSeq(Card(kHearts, kNine)), 0) << "the cards changed places";
    EXPECT_EQ(g.StatusDisplayText, QStringLiteral("Play a card."));
    ShowCardsOnTable(false, 1);
    EXPECT_EQ(g.StatusDisplayText, QStringLiteral("Play a card."));
}

// ------------------------------------------------------------------ drags

class DragTest : public HumanMeldGameTest {
protected:
    void SetUp() override {
        HumanMeldGameTest::SetUp();
        // These two preferences together raise the limit to ten cards. The longest run dragged
        // below, slots 3 to 12, is exactly ten and would be cut short under a lower limit.
        Prefs().Roundhouse = true;
        Prefs().DoubleSequence = true;
        SetHand(TwelveCards());
    }
    // A drag that begins on `start` and passes over the slots given (0 off the hand).
    static void Drag(int start, std::initializer_list<int> over) {
        GameState& g = Game();
        // A fresh drag needs its start slot set and the marks of the previous drag cleared, or the
        // earlier drag's state could carry over into this one.
        g.DraggedCardSlot = start;
        g.HiliteDragStart = 0;
        g.RightDragPending = 0;
        DragOn(over);
    }
    // Continues the drag under way: only PlayerSelect is set between the calls of AutoHilite, so
    // the start and direction are kept from step to step.
    static void DragOn(std::initializer_list<int> over) {
        for (int slot : over) {
            Game().PlayerSelect = slot;
            AutoHilite();
        }
    }
};

// The run lies between the start slot and the slot under the pointer and can shrink as well as
// grow. From slot 3 the steps 4, 7 and 5 give 3 to 4, 3 to 7 and 3 to 5. Slot 9, lit beforehand,
// goes dark at the first step.
TEST_F(DragTest, ARightwardDragSelectsItsRunAndClearsWhatLiesBeyond) {
    Highlight({Card(kSpades, kJack)});  // slot 9
    Drag(3, {4});
    EXPECT_EQ(HighlightedSlots(), (std::vector<int>{3, 4}));
    DragOn({7});
    EXPECT_EQ(HighlightedSlots(), Slots(3, 7));
    DragOn({5});
    EXPECT_EQ(HighlightedSlots(), Slots(3, 5));
    EXPECT_EQ(Game().HiliteCount, 3);
}

// The start slot goes dark too, so a drag that returns to where it began leaves nothing selected.
TEST_F(DragTest, BackOnTheFirstCardTheRunIsCleared) {
    Drag(3, {4, 6, 3});
    EXPECT_TRUE(HighlightedSlots().empty());
}

// Slot 0 alone does not tell the side. The step to 4 has made this a rightward drag, so 0 is taken
// as beyond the last card and the run reaches slot 12.
TEST_F(DragTest, LeavingTheHandToTheRightExtendsTheRunToTheLastCard) {
    Drag(3, {4, 0});
    EXPECT_EQ(HighlightedSlots(), Slots(3, 12));
}

// The start slot is now the right end: from 6 the steps 5, 3 and 4 give 5 to 6, 3 to 6 and 4 to 6.
// After leftward steps 0 means the other edge, and the run goes down to slot 1.
TEST_F(DragTest, ALeftwardDragSelectsItsRun) {
    Drag(6, {5});
    EXPECT_EQ(HighlightedSlots(), (std::vector<int>{5, 6}));
    DragOn({3});
    EXPECT_EQ(HighlightedSlots(), Slots(3, 6));
    DragOn({4});
    EXPECT_EQ(HighlightedSlots(), Slots(4, 6));
    DragOn({0});
    EXPECT_EQ(HighlightedSlots(), Slots(1, 6)) << "off the hand to the left";
}

// The step from 3 to 5 lights three cards, yet the number of drawings must equal the number of
// cards in the hand, with no extra drawing for each card that was lit.
TEST_F(DragTest, ADragDrawsTheHandOnceAStep) {
    Drag(3, {5});
    EXPECT_EQ(cardAreas->DrawnInto(QStringLiteral("PlayerArea")).size(), Game().PlayerHandCount) << "each card drawn once";
    EXPECT_EQ(AnimState().MouseHiliteCard, 0);
    EXPECT_EQ(Game().HiliteCount, 3);
}

// ------------------------------------------------------------------ double clicks

class AutoMeldTest : public HumanMeldGameTest {
protected:
    void SetUp() override {
        HumanMeldGameTest::SetUp();
        // King and queen of hearts make a royal marriage for 40, jack and queen make no finished
        // meld yet, and the nine of clubs is refused beside the king. The tests below draw on
        // these three outcomes.
        SetHand({Card(kHearts, kJack), Card(kHearts, kQueen), Card(kHearts, kKing), Card(kClubs, kNine)});
    }
    static void DoubleClick(int card) {
        // PlayerSelect and DraggedCardSlot take the slot, MouseDownCard the card itself. Both
        // slots are looked up before AutoMeld runs, since it can move the card to the table.
        Game().PlayerSelect = SlotOf(card);
        Game().DraggedCardSlot = SlotOf(card);
        AnimState().MouseDownCard = card;
        AutoMeld();
    }
};

// Slot 0 ends the double click before anything is selected or dropped, yet the mouse press is
// still marked as rejected.
TEST_F(AutoMeldTest, NoCardUnderThePointerIsIgnored) {
    Game().PlayerSelect = 0;
    AutoMeld();
    EXPECT_TRUE(AnimState().MouseDownRejected);
    EXPECT_EQ(Game().HiliteCount, 0);
    EXPECT_TRUE(AnimationCalls().isEmpty());
}

TEST_F(AutoMeldTest, ADoubleClickLaysTheSelectionWithTheCard) {
    PlayerHilite(SlotOf(Card(kHearts, kQueen)));
    // Just right of the row's end.
    const int x = 10 + HandGeometry().PlayerHandWidth + 1;
    // x is taken before this call because laying the cards can change PlayerHandWidth.
    DoubleClick(Card(kHearts, kKing));
    const GameState& g = Game();
    EXPECT_EQ(g.PlayerMeldType[1], kRoyalMarriage);
    EXPECT_EQ(GroupCards(1), (std::vector<int>{Card(kHearts, kQueen), Card(kHearts, kKing)}));
    EXPECT_EQ(g.PlayerRoundScore, 40);
    // The meld is laid as a drag played out by the program: a press and a release at the same
    // point x, just beyond the row.
    EXPECT_TRUE(AnimationCalls().contains(QStringLiteral("PlayerMouseDown(1, 0, %1, 1)").arg(x)));
    EXPECT_TRUE(AnimationCalls().contains(QStringLiteral("PlayerMouseUp(1, 0, %1, 1)").arg(x)));
    EXPECT_TRUE(AnimState().MouseDownRejected);
    EXPECT_TRUE(AnimState().SwallowMouseUp);
    EXPECT_FALSE(GameFlow().autoMeldActive);
    EXPECT_FALSE(Core().MustWait);
}

// Laying the king is the one undo step counted. The king is then on the table, and a double click
// on it must not start a second drop.
TEST_F(AutoMeldTest, ADoubleClickOnTheIncompleteMeldDoesNothing) {
    Highlight({Card(kHearts, kKing)});
    ASSERT_TRUE(ShiftPlayerCards(-1, kLayMeld));
    DoubleClick(Card(kHearts, kKing));
    EXPECT_TRUE(AnimState().MouseDownRejected);
    EXPECT_EQ(AutoState().UndoDepth, 1) << "no further drop";
    EXPECT_EQ(Game().PlayerMeldGroupCount, 1);
}

// The queen completes the group, so PlayerMeldGroupCount falls from 1 to 0 and the 40 points are
// scored. UndoDepth 2 counts the laying and the addition as separate steps.
TEST_F(AutoMeldTest, ADoubleClickAddsTheCardToTheIncompleteMeld) {
    Highlight({Card(kHearts, kKing)});
    ASSERT_TRUE(ShiftPlayerCards(-1, kLayMeld));
    DoubleClick(Card(kHearts, kQueen));
    const GameState& g = Game();
    EXPECT_EQ(AutoState().UndoDepth, 2) << "the card was dropped on its own";
    EXPECT_EQ(g.PlayerMeldType[1], kRoyalMarriage);
    EXPECT_EQ(g.PlayerMeldGroupCount, 0);
    EXPECT_EQ(g.PlayerRoundScore, 40);
    const CardDisplayGeometry& hand = HandGeometry();
    // Slots lie one step apart, so n slots span n - 1 steps plus 71: with 5 slots and a step of 15
    // the width would be 4 * 15 + 71 = 131.
    EXPECT_EQ(hand.PlayerHandWidth, hand.PlayerCardStep * (g.PlayerCardCount - 1) + 71) << "the row fitted again";
    EXPECT_FALSE(CallsOf(SoundCalls(), QStringLiteral("PlaySoundEffect")).isEmpty());
    EXPECT_FALSE(Core().MustWait);
}

// The queen does join the jack on the table, but the type stays 0 and nothing is scored, because
// the two cards are not yet a meld of their own.
TEST_F(AutoMeldTest, TheIncompleteMeldStaysOpenWhileItCanOnlyGrow) {
    Highlight({Card(kHearts, kJack)});
    ASSERT_TRUE(ShiftPlayerCards(-1, kLayMeld));
    DoubleClick(Card(kHearts, kQueen));
    const GameState& g = Game();
    EXPECT_EQ(g.PlayerMeldType[1], 0);
    EXPECT_EQ(g.PlayerMeldGroupCount, 1);
    EXPECT_EQ(GroupCards(1), (std::vector<int>{Card(kHearts, kJack), Card(kHearts, kQueen)}));
    EXPECT_EQ(g.PlayerRoundScore, 0);
}

TEST_F(AutoMeldTest, AnAnnouncedMeldIsRemarkedOnOnce) {
    Highlight({Card(kHearts, kKing)});
    ASSERT_TRUE(ShiftPlayerCards(-1, kLayMeld));
    // AutoAddToPartialMeld is called directly here, so the queen has to be chosen and lit by hand
    // first.
    Game().PlayerSelect = SlotOf(Card(kHearts, kQueen));
    PlayerHilite(Game().PlayerSelect);
    AutoAddToPartialMeld();
    // Counting the entries demands exactly one such remark, where a check with contains would also
    // accept a repeated one.
    EXPECT_EQ(SoundCalls().count(QStringLiteral("SpeakOut(0, %1)").arg(testing::Remark(50))), 1);
    EXPECT_EQ(Game().RemarkMeldPoints, 40);
    EXPECT_TRUE(Game().RemarkMeldText.isEmpty());
}

TEST_F(AutoMeldTest, AnAdditionRefusedLeavesTheHandAlone) {
    Highlight({Card(kHearts, kKing)});
    ASSERT_TRUE(ShiftPlayerCards(-1, kLayMeld));
    // 300 is a mark: fitting the row again would overwrite it, so finding it unchanged shows that
    // the refused card led to no new layout.
    HandGeometry().PlayerHandWidth = 300;
    DoubleClick(Card(kClubs, kNine));
    EXPECT_EQ(HandGeometry().PlayerHandWidth, 300) << "the row is not fitted again";
    EXPECT_TRUE(CallsOf(SoundCalls(), QStringLiteral("PlaySoundEffect")).isEmpty());
    EXPECT_EQ(Game().PlayerMeldGroupCount, 1);
    EXPECT_FALSE(Core().MustWait);
}

}  // namespace
}  // namespace rvz::testing
