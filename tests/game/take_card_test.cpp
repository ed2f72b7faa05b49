/*
 * Checks DeckToPlayer, which moves the card at StockPointer into the player's hand, steps the
 * pointer on and passes the turn. The card's place depends on sorting, on where it was dropped and
 * on groups laid on the table. The parity of the new pointer decides what follows: odd means both
 * sides have taken and the opponent leads, even means the opponent still has to take. Pointers 47
 * and 48 cover the end of the 48-card stock. The opponent is a double whose callbacks can sample
 * the state in the middle of the take.
 */
#include "game/take_card.h"
#include "support/call_record.h"
#include "support/remark_record.h"

#include "display/animation/animation_state.h"
#include "display/animation/float_card.h"
#include "display/animation/hand_slide.h"
#include "display/cards/stock_display.h"
#include "human_meld_fixture.h"
#include "model/link_state.h"
#include "rules/meld_table.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

// The player takes from a 48-card stock after a trick (hearts trumps, the jack of hearts turned
// up), the hand sorted by suit.
class TakeCardTest : public HumanMeldGameTest {
protected:
    void SetUp() override {
        HumanMeldGameTest::SetUp();
        GameState& g = Game();
        g.HandSortBySuit = true;
        g.TrickLeader = kNoSide;
        g.PlayerMeldGroupCount = 0;
        // The loop stops one short of DeckSize, so the turned-up card in the last place is kept.
        // Entry 1 becomes suit kClubs + 1, value kNine + 1, copy 2; entry 30 becomes suit kClubs +
        // 2, value kNine, copy 1.
        for (int i = 1; i < g.DeckSize; ++i) g.Deck[i] = Card(kClubs + (i % 4), kNine + (i % 6), 1 + i % 2);
    }
    // Writes the entry that the next take reads, so StockPointer must have its final value before
    // this call.
    static void NextCard(int card) { Game().Deck[Game().StockPointer] = card; }
    // Nine hand cards, the gap, and a group of three at slot 14 (twelve cards held).
    static void HandWithAGroup() {
        SetHand({Card(kClubs, kNine), Card(kClubs, kJack), Card(kClubs, kAce), Card(kDiamonds, kNine), Card(kDiamonds, kTen),
                 Card(kSpades, kJack), Card(kSpades, kTen), Card(kHearts, kNine), Card(kHearts, kAce)});
        // SetHand has to come first: the slots and counts written from here on extend the plain
        // nine-card hand it sets up.
        GameState& g = Game();
        for (int slot = 10; slot <= 13; ++slot) g.PlayerCards[slot] = kEmptySlot;
        g.PlayerCards[14] = Card(kSpades, kKing);
        g.PlayerCards[15] = Card(kSpades, kKing, 2);
        g.PlayerCards[16] = Card(kSpades, kQueen);
        // Counts slots, not cards: 9 hand cards, 4 empty slots and 3 group cards make 16.
        // PlayerHandCount leaves out the gap and is 12.
        g.PlayerCardCount = 16;
        g.PlayerMeldedCount = 4;
        g.PlayerHandCount = 12;
        g.PlayerMeldStart[1] = 14;
        g.PlayerMeldType[1] = kMarriage;
    }
    // The group in its table order. Comparing with it shows that a take may shift the group but
    // neither changes nor reorders its cards.
    const std::vector<int> kGroup{Card(kSpades, kKing), Card(kSpades, kKing, 2), Card(kSpades, kQueen)};
};

TEST_F(TakeCardTest, WithoutGroupsTheCardIsSortedInAndStaysTinted) {
    SetHand({Card(kClubs, kNine), Card(kDiamonds, kJack), Card(kSpades, kTen), Card(kHearts, kAce)});
    NextCard(Card(kDiamonds, kAce));
    TheTableLayoutLink().SetCanUndo(true);
    GameState& g = Game();
    // These values differ from what a take leaves behind, so the checks for 0 and false below show
    // a real reset.
    g.PlayerMayMeld = -1;
    g.PlayerMeldedThisTurn = true;
    DeckToPlayer();
    EXPECT_EQ(HandCards(), (std::vector<int>{Card(kClubs, kNine), Card(kDiamonds, kJack), Card(kDiamonds, kAce),
                                             Card(kSpades, kTen), Card(kHearts, kAce)}));
    EXPECT_EQ(g.PlayerCardCount, 5);
    EXPECT_EQ(g.PlayerHandCount, 5);
    EXPECT_TRUE(g.TakenCardHilite);
    // The ace sorts in behind the jack of diamonds and before the spades, which makes it the third
    // of five cards.
    EXPECT_EQ(g.TakenCardSlot, 3) << "follows the card through the sort";
    EXPECT_EQ(g.LastHandSlot, 3);
    EXPECT_EQ(g.StockPointer, 31);
    EXPECT_EQ(g.PlayerMayMeld, 0);
    EXPECT_FALSE(g.PlayerMeldedThisTurn);
    EXPECT_FALSE(TableLayout().CanUndo);
    EXPECT_TRUE(PlayerArea().Enabled());
    EXPECT_TRUE(DeckBox().Enabled());
    EXPECT_TRUE(RecordedMenus().calls.contains(QStringLiteral("EnableSwapMenu(False)")));
    EXPECT_EQ(cardAreas->DrawnInto(QStringLiteral("Upcard")), QStringList{FaceCopy(QStringLiteral("Upcard"), 0, 0, Card(kHearts, kJack, 2))})
        << "the turned-up card";
    EXPECT_EQ(cardAreas->DrawnInto(QStringLiteral("DeckBox")), QStringList{BackCopy(QStringLiteral("DeckBox"), 0, 0)}) << "the stock";
    EXPECT_TRUE(ReportedErrors().empty());
}

// The hand grows from 9 to 10 cards and the gap from 4 to 5, so the group starts at 10 + 5 + 1 =
// 16 instead of 14 and ends at slot 18. HandCards() is indexed from 0 and TakenCardSlot counts
// from 1, so index 5 and slot 6 are the same place.
TEST_F(TakeCardTest, WithAGroupTheCardGoesInFrontOfIt) {
    HandWithAGroup();
    NextCard(Card(kDiamonds, kAce));
    DeckToPlayer();
    const GameState& g = Game();
    EXPECT_EQ(HandCards().size(), 10u);
    EXPECT_EQ(HandCards()[5], Card(kDiamonds, kAce));
    EXPECT_EQ(g.PlayerMeldStart[1], 16) << "ten hand cards and a gap of five (thirteen held)";
    EXPECT_EQ(GroupCards(1), kGroup);
    EXPECT_EQ(g.PlayerMeldType[1], kMarriage);
    EXPECT_EQ(g.PlayerCardCount, 18);
    EXPECT_EQ(g.PlayerHandCount, 13);
    EXPECT_EQ(g.TakenCardSlot, 6);
}

// HandUnsorted turns the sorting off, and PlayerSelect 3 then means behind the third card: the new
// card gets slot 4, index 3, and the nine of diamonds moves up to index 4.
TEST_F(TakeCardTest, AnUnsortedHandTakesTheCardWhereItWasDropped) {
    HandWithAGroup();
    Game().HandUnsorted = true;
    Game().PlayerSelect = 3;
    NextCard(Card(kDiamonds, kAce));
    DeckToPlayer();
    EXPECT_EQ(HandCards()[3], Card(kDiamonds, kAce)) << "after the third card";
    EXPECT_EQ(HandCards()[2], Card(kClubs, kAce));
    EXPECT_EQ(HandCards()[4], Card(kDiamonds, kNine));
    EXPECT_EQ(GroupCards(1), kGroup);
    EXPECT_EQ(Game().TakenCardSlot, 4);
}

// Slots 14 and 15 lie inside the group and 17 lies beyond its last card at 16. In all three cases
// the card becomes the tenth hand card.
TEST_F(TakeCardTest, ADropOnTheTableStillPutsTheCardInTheHand) {
    for (const int dropped : {14, 15, 17}) {
        HandWithAGroup();
        Game().HandUnsorted = true;
        Game().PlayerSelect = dropped;
        // Each take moves the pointer on, so it is set back for every pass, and before NextCard,
        // which writes to the entry it points at.
        Game().StockPointer = 30;
        NextCard(Card(kDiamonds, kAce));
        DeckToPlayer();
        EXPECT_EQ(GroupCards(1), kGroup) << dropped << ": the group keeps its own cards";
        EXPECT_EQ(HandCards().size(), 10u) << dropped;
        EXPECT_EQ(HandCards().back(), Card(kDiamonds, kAce)) << dropped << ": the end of the hand, in front of the group";
    }
}

TEST_F(TakeCardTest, ThePlayerWhoTookSecondLetsTheOpponentLead) {
    SetHand({Card(kClubs, kNine)});
    int statusMeanwhile = 0;
    // Reads PlayStatus while the opponent is playing: 5 then, and 3 once DeckToPlayer has
    // returned. The starting 0 would remain if the opponent's turn never ran.
    TheOpponentDouble().opponentsTurn = [&] {
        statusMeanwhile = Game().PlayStatus;
        return true;
    };
    DeckToPlayer();  // the stock pointer goes from 30 to 31: odd
    const GameState& g = Game();
    EXPECT_EQ(g.TrickLeader, kOpponentSide);
    EXPECT_EQ(g.OpponentAction, 3);
    EXPECT_EQ(statusMeanwhile, 5);
    EXPECT_EQ(g.PlayStatus, 3);
    EXPECT_EQ(g.TurnCounter, 0);
    EXPECT_TRUE(CallsOf(TheOpponentDouble().calls, QStringLiteral("OpponentTakeCard")).isEmpty());
}

// 25 becomes 26, which is even, so the opponent's take comes next and the player leads only after
// it.
TEST_F(TakeCardTest, ThePlayerWhoTookFirstLetsTheOpponentTake) {
    SetHand({Card(kClubs, kNine)});
    GameState& g = Game();
    g.StockPointer = 25;  // the first trick of a twelve-card deal, won by the player
    g.TurnCounter = 1;
    DeckToPlayer();
    EXPECT_EQ(g.StockPointer, 26);
    EXPECT_EQ(g.TrickLeader, kPlayerSide);
    EXPECT_EQ(g.TurnCounter, 2);
    EXPECT_TRUE(cardAreas->statusItems.contains(QStringLiteral("DrawButtonDown(17)")));
    EXPECT_EQ(TheOpponentDouble().calls.last(), QStringLiteral("OpponentTakeCard"));
    EXPECT_EQ(g.PlayStatus, 3) << "the player leads after the opponent's take";
    EXPECT_EQ(g.PlayerActionCount, 0) << "offline nothing is queued";

    // Online the peer's message brings its take.
    LinkState().OnlineGame = true;
    // 27 becomes 28, so the player again takes first. The leader is cleared because the take
    // before has set it to the player.
    g.StockPointer = 27;
    g.TrickLeader = kNoSide;
    DeckToPlayer();
    EXPECT_EQ(TheOpponentDouble().calls.last(), QStringLiteral("OpponentsTurn"));
    ASSERT_EQ(g.PlayerActionCount, 1);
    // Records count from 1. The take is queued with a card count of 0, so the record lists no
    // card.
    EXPECT_EQ(g.PlayerActions[1][kRecType], kTakeCard);
    EXPECT_EQ(g.PlayerActions[1][kRecCardCount], 0);
}

// 47 becomes 48, the place of the turned-up card. PenultimateExposed is sampled inside the
// opponent's take because it is down again by the time DeckToPlayer returns.
TEST_F(TakeCardTest, TheTakeThatLeavesOnlyTheTurnedUpCard) {
    SetHand({Card(kClubs, kNine)});
    GameState& g = Game();
    g.StockPointer = 47;
    bool exposed = false;
    TheOpponentDouble().opponentTakeCard = [&] { exposed = g.PenultimateExposed; };
    DeckToPlayer();
    const QString trump = FaceCopy(QStringLiteral("Upcard"), 0, 0, Card(kHearts, kJack, 2));
    EXPECT_EQ(cardAreas->DrawnInto(QStringLiteral("Upcard")), QStringList{trump});
    EXPECT_EQ(cardAreas->DrawnInto(QStringLiteral("DeckBox")), QStringList{FaceCopy(QStringLiteral("DeckBox"), 0, 0, Card(kHearts, kJack, 2))})
        << "the turned-up card flew onto the stock, no back under it";
    EXPECT_TRUE(AnimationCalls().contains(CallText("MoveFloatCard", kFlightPlay, false, DeckBox().Left(), DeckBox().Top())));
    EXPECT_FALSE(Upcard().Visible());
    EXPECT_TRUE(exposed) << "the opponent takes the turned-up card";
    EXPECT_FALSE(g.PenultimateExposed);
    EXPECT_EQ(g.PlayPhase, 1);
}

// 48 becomes 49, which is past the last card and odd, so the opponent leads. Phase 2 must already
// be set when that turn runs, which is why the callback samples it.
TEST_F(TakeCardTest, TheTakeThatEmptiesTheStockStartsThePlayOutFirst) {
    HandWithAGroup();
    GameState& g = Game();
    g.StockPointer = 48;
    int phaseMeanwhile = 0;
    TheOpponentDouble().opponentsTurn = [&] {
        phaseMeanwhile = g.PlayPhase;
        return true;
    };
    DeckToPlayer();
    EXPECT_EQ(phaseMeanwhile, 2);
    EXPECT_EQ(g.StockPointer, 49);
    EXPECT_TRUE(SoundCalls().contains(QStringLiteral("SpeakOut(0, %1)").arg(testing::Remark(51))));
    EXPECT_TRUE(cardAreas->DrawnInto(QStringLiteral("Upcard")).isEmpty()) << "no turned-up card";
    EXPECT_EQ(g.PlayerMeldStart[1], kNoGroup) << "with the stock gone every card is a hand card";
    // 9 hand cards, 3 from the group and the 1 taken make 13.
    EXPECT_EQ(HandCards().size(), 13u);
}

TEST_F(TakeCardTest, TheCardFliesToItsSlotAndSlidesIn) {
    SetHand({Card(kClubs, kNine), Card(kDiamonds, kJack)});
    NextCard(Card(kHearts, kAce));
    CardDisplayGeometry& hand = HandGeometry();
    hand.PlayerCardStep = 17;
    hand.PlayerSlices = 4;
    // Two cards are held, so the third slot lies 2 * 17 = 34 right of the row's start. With 4
    // slices the card first stops 4 * 17 = 68 to the left of that place and then moves the rest of
    // the way.
    const int x = PlayerArea().Left() + hand.PlayerHandLeft + 2 * 17;
    const int y = PlayerArea().Top();
    DeckToPlayer();
    EXPECT_EQ(CallsOf(AnimationCalls(), QStringLiteral("MoveFloatCard")),
              (QStringList{CallText("MoveFloatCard", kFlightPlay, false, x - 4 * 17, y), CallText("MoveFloatCard", kFlightPlay, false, x, y)}));
    // SuperSlideInit takes x relative to PlayerArea, MoveFloatCard does not, hence the
    // subtraction.
    EXPECT_TRUE(AnimationCalls().contains(CallText("SuperSlideInit", x - PlayerArea().Left(), 3, 3, false)));
    EXPECT_FALSE(AnimState().SuperSlideActive) << "ended with the flight";

    // The hand was fitted again for its three cards; the next card flies to its slot in that row.
    Prefs().NoSuperSlide = true;
    // Cleared so that only the second take's flight is compared; without the slide it is a single
    // move.
    AnimationCalls().clear();
    NextCard(Card(kSpades, kAce));
    // Read after the first take has fitted the row and before the second can fit it again, since
    // the flight is aimed at the row as it stands now.
    const int left = PlayerArea().Left() + hand.PlayerHandLeft;
    const int step = hand.PlayerCardStep;
    DeckToPlayer();
    EXPECT_EQ(CallsOf(AnimationCalls(), QStringLiteral("MoveFloatCard")),
              QStringList{CallText("MoveFloatCard", kFlightPlay, false, left + (Game().LastHandSlot - 1) * step, y)});
}

TEST_F(TakeCardTest, ACardDraggedIntoTheHandGlidesToItsPlace) {
    SetHand({Card(kClubs, kNine), Card(kDiamonds, kJack)});
    Game().HandUnsorted = true;
    AnimState().SuperSlideActive = true;
    AnimState().SuperSlideSlot = 1;  // dropped between the two cards
    FloatCard().SetTop(PlayerArea().Top());
    // Kept before the take, because the glide moves the float card away from where it was dropped.
    const int left = FloatCard().Left(), top = FloatCard().Top();
    NextCard(Card(kHearts, kAce));
    DeckToPlayer();
    EXPECT_EQ(HandCards(), (std::vector<int>{Card(kClubs, kNine), Card(kHearts, kAce), Card(kDiamonds, kJack)}));
    EXPECT_TRUE(AnimationCalls().contains(CallText("SuperSlidePrepare", 2, left, top)));
    EXPECT_EQ(CallsOf(AnimationCalls(), QStringLiteral("MoveFloatCard")).size(), 1) << "one glide, no flight";
    // The mark starts as the slot the card was dropped behind, 1, and ends as the slot the card
    // now holds, 2.
    EXPECT_EQ(AnimState().SuperSlideSlot, 2);
}

}  // namespace
}  // namespace rvz::testing
