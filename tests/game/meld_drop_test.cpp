/*
 * Lays melds from the player's hand the way the card display does, and checks what the cards, the
 * score, the undo stack and the message line show afterwards. A test deals with SetHand, then
 * highlights cards and sends them through ShiftPlayerCards to the game's installed drop. Several
 * tests set PlayerMayMeld back to -1 between two melds, so that the second is not turned away for
 * want of leave to meld. LastRuleCode is zeroed before a refusal is checked, so that a code left
 * by an earlier drop cannot pass for a new one.
 */
#include "human_meld_fixture.h"
#include "support/remark_record.h"

#include "core/error_report.h"
#include "saved/undo_snapshots.h"
#include "support/display_game_recorder.h"

#include "core/state.h"
#include "game/meld_drop.h"
#include "prefs/state.h"
#include "rules/meld_table.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

// Hearts are trumps in the fixture, so this queen and king together make the royal marriage worth
// 40, while the nine of clubs is no dix and melds with nothing by itself.
const int kQueenOfHearts = Card(kHearts, kQueen);
const int kKingOfHearts = Card(kHearts, kKing);
const int kNineOfClubs = Card(kClubs, kNine);
const int kAceOfSpades = Card(kSpades, kAce);

class MeldDropTest : public HumanMeldGameTest {
protected:
    // Highlight only adds to the selection, so cards left highlighted by a refused drop go along
    // with the next one unless the test clears them. A true result means the cards were laid, even
    // if they just wait in an incomplete group.
    static bool Drop(const std::vector<int>& cards) {
        Highlight(cards);
        return ShiftPlayerCards(-1, kLayMeld);
    }
};

TEST_F(MeldDropTest, CardsThatCanGrowIntoAMeldWaitInTheirGroupUntilItIsWhole) {
    SetHand({kQueenOfHearts, kKingOfHearts, kNineOfClubs, kAceOfSpades});
    ASSERT_TRUE(Drop({kKingOfHearts}));
    GameState& g = Game();
    // While a group is incomplete this field holds its number, here 1, and the group's type is 0.
    // It returns to 0 once the meld is whole, although the group stays on the table.
    EXPECT_EQ(g.PlayerMeldGroupCount, 1);
    EXPECT_EQ(g.PlayerMeldType[1], 0);
    EXPECT_EQ(GroupCards(1), std::vector<int>{kKingOfHearts});
    EXPECT_EQ(HandCards(), (std::vector<int>{kNineOfClubs, kQueenOfHearts, kAceOfSpades})) << "sorted";
    // Three hand cards, the gap of one card (four steps, four cards held), then the group.
    EXPECT_EQ(g.PlayerMeldStart[1], 8);
    EXPECT_EQ(g.PlayerCardCount, 8);
    // The eight slots are four cards held (three in the hand, one on the table) and the four empty
    // slots of the gap: PlayerHandCount counts the cards, PlayerMeldedCount the empty slots.
    EXPECT_EQ(g.PlayerMeldedCount, 4);
    EXPECT_EQ(g.PlayerHandCount, 4);
    EXPECT_EQ(g.HiliteCount, 0);
    EXPECT_EQ(Scores().ScoreEntryCount, 0) << "nothing is scored yet";

    // Only the queen is selected, yet she joins the king waiting in group 1 instead of opening a
    // second group. The finished group lists her first although the king was laid before her.
    ASSERT_TRUE(Drop({kQueenOfHearts}));
    EXPECT_EQ(g.PlayerMeldGroupCount, 0);
    EXPECT_EQ(g.PlayerMeldType[1], kRoyalMarriage);
    EXPECT_EQ(GroupCards(1), (std::vector<int>{kQueenOfHearts, kKingOfHearts}));
    EXPECT_EQ(g.PlayerMeldStart[2], kNoGroup) << "no further group";
    EXPECT_EQ(g.PlayerRoundScore, 40);
    EXPECT_TRUE(g.PlayerMeldedThisTurn);
}

TEST_F(MeldDropTest, RefusedCardsStayWhereTheyAreWithTheirMessage) {
    struct Case {
        const char* name;
        std::vector<int> hand;
        std::vector<int> dropped;
        int message;
    };
    const std::vector<Case> cases{
        {"queen and king of two suits", {Card(kClubs, kQueen), Card(kDiamonds, kKing)},
         {Card(kClubs, kQueen), Card(kDiamonds, kKing)}, 22},
        {"a plain nine alone", {kNineOfClubs, kAceOfSpades}, {kNineOfClubs}, 142},
        {"two low cards", {kNineOfClubs, Card(kClubs, kTen)}, {kNineOfClubs, Card(kClubs, kTen)}, 22},
    };
    // The cases share one game state. SetHand clears the cards and highlights but not the group
    // starts, so a group opened by one case would still show in the next.
    for (const Case& c : cases) {
        SetHand(c.hand);
        Core().LastRuleCode = 0;
        EXPECT_FALSE(Drop(c.dropped)) << c.name;
        EXPECT_EQ(Core().LastRuleCode, c.message) << c.name;
        EXPECT_EQ(HandCards(), c.hand) << c.name;
        EXPECT_EQ(Game().PlayerMeldStart[1], kNoGroup) << c.name;
        EXPECT_EQ(Game().PlayerMeldGroupCount, 0) << c.name;
        EXPECT_EQ(AutoState().UndoDepth, 0) << c.name << ": the drop's undo step is taken back";
    }
    // This is the text the last case left, refused with code 22; a case with another code added at
    // the end may need another text here.
    EXPECT_EQ(TableLayout().StatusErrorText, QStringLiteral("Cannot meld these cards."));
}

TEST_F(MeldDropTest, ARefusedAdditionKeepsTheIncompleteMeld) {
    SetHand({kKingOfHearts, kNineOfClubs, kAceOfSpades});
    ASSERT_TRUE(Drop({kKingOfHearts}));
    Core().LastRuleCode = 0;
    // With nothing waiting on the table a lone nine of clubs is refused with 142; here the king's
    // group is open, and the code is 21.
    EXPECT_FALSE(Drop({kNineOfClubs}));
    EXPECT_EQ(Core().LastRuleCode, 21) << "one card highlighted";
    EXPECT_EQ(Game().PlayerMeldGroupCount, 1);
    EXPECT_EQ(GroupCards(1), std::vector<int>{kKingOfHearts});
}

TEST_F(MeldDropTest, ANewMeldTakesACardFromTheHandUnlessNoneIsRequired) {
    Prefs().LiberalReMelding = true;
    SetHand({kQueenOfHearts, kKingOfHearts, kNineOfClubs});
    Highlight({kQueenOfHearts, kKingOfHearts});
    ASSERT_TRUE(ShiftPlayerCards(-1, kLayMeld));
    Game().PlayerMayMeld = -1;
    Core().LastRuleCode = 0;
    // The queen lies on the table in the marriage, so the selection has no card from the hand.
    // That gives 19 instead of the 21 or 22 of cards that do not fit.
    EXPECT_FALSE(Drop({kQueenOfHearts}));
    EXPECT_EQ(Core().LastRuleCode, 19);
    EXPECT_EQ(Game().PlayerMeldGroupCount, 0);
    EXPECT_EQ(Game().HiliteCount, 1) << "the selection stays";
    EXPECT_EQ(AutoState().UndoDepth, 1) << "the drop's undo step is taken back";

    // Nothing selected while melds lie on the table: no card of the hand leads either.
    Game().PlayerHilites.Fill(false);
    Game().HiliteCount = 0;
    Core().LastRuleCode = 0;
    EXPECT_FALSE(ShiftPlayerCards(-1, kLayMeld));
    EXPECT_EQ(Core().LastRuleCode, 19);

    Prefs().NoHandReq = true;
    EXPECT_TRUE(Drop({kQueenOfHearts})) << "no card of the hand required";
    // The lone queen opens an incomplete group beside the finished marriage, so the field holds
    // that group's number, 2.
    EXPECT_EQ(Game().PlayerMeldGroupCount, 2);
}

TEST_F(MeldDropTest, ARefusalWithTheUndoStackFullKeepsEveryEarlierStep) {
    SetHand({kNineOfClubs, kAceOfSpades});
    TheTableLayoutLink().SetCanUndo(true);
    // A refused drop takes its own undo step back. With the stack already full, taking one off
    // after a push that could not raise the depth would leave kMaxUndoDepth - 1 and lose a step of
    // an earlier move.
    for (int i = 0; i < kMaxUndoDepth; ++i) BackupGameStatus(kPlayerSide, kSnapshotPush);
    ASSERT_EQ(AutoState().UndoDepth, kMaxUndoDepth);
    EXPECT_FALSE(Drop({kNineOfClubs, kAceOfSpades}));
    EXPECT_EQ(AutoState().UndoDepth, kMaxUndoDepth);
}

TEST_F(MeldDropTest, AMeldThatWouldNeedA21stGroupOrASlotPast70IsRefused) {
    // Twenty groups of one king each (every king played but these), two cards in the hand.
    std::vector<int> slots{kQueenOfHearts, kKingOfHearts, kEmptySlot, kEmptySlot, kEmptySlot, kEmptySlot};
    SetHand({});
    GameState& g = Game();
    // Group 1 starts at slot 7, after two hand cards and four empty slots. Each further group
    // takes three slots, two empty and one card, so group 20 starts at 7 + 19 * 3 = 64, which is
    // also the last slot used.
    for (int group = 1; group <= 20; ++group) {
        if (group > 1) slots.insert(slots.end(), {kEmptySlot, kEmptySlot});
        g.PlayerMeldStart[group] = static_cast<int>(slots.size()) + 1;
        g.PlayerMeldType[group] = kFourKings;
        slots.push_back(Card(kSpades, kNine));
    }
    for (const int card : slots) g.PlayerCards[++g.PlayerCardCount] = card;
    // The loop writes the slots directly, so the counts are set to match: 22 cards (two in the
    // hand, twenty on the table) and 64 - 22 = 42 empty slots, the 4 + 19 * 2 of the gaps.
    g.PlayerMeldedCount = g.PlayerCardCount - 22;
    g.PlayerHandCount = 22;
    Highlight({kQueenOfHearts, kKingOfHearts});
    Core().LastRuleCode = 0;
    EXPECT_FALSE(ShiftPlayerCards(-1, kLayMeld));
    EXPECT_EQ(Core().LastRuleCode, 22) << "refused as cards that make no meld";
    EXPECT_EQ(g.PlayerRoundScore, 0);
    EXPECT_EQ(AutoState().UndoDepth, 0);

    // Room for the group, but not for its slots: wide spacing before the first group.
    SetHand({kQueenOfHearts, kKingOfHearts});
    // SetHand leaves the group starts alone. Without this the twenty old groups would still count,
    // and the drop could be refused for the group limit instead of the slot limit.
    g.PlayerMeldStart.Fill(kNoGroup);
    HandGeometry().PlayerSlices = 68;
    Highlight({kQueenOfHearts, kKingOfHearts});
    Core().LastRuleCode = 0;
    EXPECT_FALSE(ShiftPlayerCards(-1, kLayMeld));
    EXPECT_EQ(Core().LastRuleCode, 22);
    EXPECT_EQ(g.PlayerCardCount, 2) << "nothing written past the last slot";
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(MeldDropTest, AMeldThatReachesTheGoalIsRemarkedOnAndTheKnockOffered) {
    DisplayGameRecorder game;
    // The recorder passes drops on to the game's own DropHighlightedCards, so the meld is really
    // laid and scored, while the knock offer can be read from its list of calls. It must be
    // installed before the first drop.
    game.drop = [](int leadSlot) { return DropHighlightedCards(leadSlot); };
    game.Install();
    GameState& g = Game();
    g.PointsGoal = 1000;
    // 970 is 30 short of the goal. The king alone scores nothing, and the marriage's 40 brings
    // 1010, so the offer belongs to the second drop.
    g.PlayerGameTotal = 970;
    Prefs().AutoKnock = true;
    SetHand({kQueenOfHearts, kKingOfHearts, Card(kHearts, kJack), kNineOfClubs});
    ASSERT_TRUE(Drop({kKingOfHearts}));
    EXPECT_FALSE(game.calls.contains(QStringLiteral("EndRound(True)"))) << "no offer while the meld grows";
    EXPECT_TRUE(g.PlayerMeldedThisTurn);

    ASSERT_TRUE(Drop({kQueenOfHearts}));
    EXPECT_EQ(game.calls.last(), QStringLiteral("EndRound(True)"));
    EXPECT_EQ(Game().RemarkMeldPoints, 40);
    EXPECT_EQ(SoundCalls().count(QStringLiteral("SpeakOut(0, %1)").arg(testing::Remark(50))), 1);
    EXPECT_TRUE(Game().RemarkMeldText.isEmpty());
}

TEST_F(MeldDropTest, AMeldThatReusesRefusedCardsShowsWhy) {
    Prefs().Roundhouse = true;
    SetHand({Card(kClubs, kKing), Card(kDiamonds, kKing), Card(kSpades, kKing), kKingOfHearts, Card(kClubs, kQueen),
             Card(kDiamonds, kQueen), Card(kSpades, kQueen), kQueenOfHearts});
    ASSERT_TRUE(Drop({Card(kClubs, kKing), Card(kDiamonds, kKing), Card(kSpades, kKing), kKingOfHearts}));
    Game().PlayerMayMeld = -1;
    // The four kings on the table are selected with the four queens still in the hand, so the need
    // for a hand card is met and the refusal is about the reused kings. The score stays at the 80
    // of the four kings.
    EXPECT_FALSE(Drop({Card(kClubs, kKing), Card(kDiamonds, kKing), Card(kSpades, kKing), kKingOfHearts,
                       Card(kClubs, kQueen), Card(kDiamonds, kQueen), Card(kSpades, kQueen), kQueenOfHearts}));
    EXPECT_EQ(TableLayout().StatusErrorText, QStringLiteral("Meld card already used in set."));
    EXPECT_EQ(Game().PlayerRoundScore, 80);
}

TEST_F(MeldDropTest, CardsMovedOnToALaterMeldLeaveAnEmptiedGroupBehind) {
    Prefs().ScoreDifferences = true;
    SetHand({Card(kHearts, kJack), kQueenOfHearts, kKingOfHearts, Card(kHearts, kTen), Card(kHearts, kAce), kNineOfClubs});
    ASSERT_TRUE(Drop({kQueenOfHearts, kKingOfHearts}));
    Game().PlayerMayMeld = -1;
    // The queen and king come from the marriage on the table, the other three cards from the hand.
    // Nothing is left in the marriage's group, so it is dropped and the flush becomes group 1.
    ASSERT_TRUE(Drop({Card(kHearts, kJack), kQueenOfHearts, kKingOfHearts, Card(kHearts, kTen), Card(kHearts, kAce)}));
    const GameState& g = Game();
    EXPECT_EQ(g.PlayerMeldType[1], kFlush);
    EXPECT_EQ(GroupCards(1).size(), 5u);
    EXPECT_EQ(g.PlayerMeldStart[2], kNoGroup) << "the marriage's group vanished";
    EXPECT_EQ(HandCards(), std::vector<int>{kNineOfClubs});
    // With ScoreDifferences the flush adds only what it is worth beyond the marriage already
    // scored: 150 - 40 = 110.
    EXPECT_EQ(g.PlayerRoundScore, 40 + 110);
    // Dividing by ten drops the last digit of the card code. The class bits add up, so the king
    // still counts as used in a marriage after moving on to the flush.
    EXPECT_EQ(g.PlayerMeldUse[kKingOfHearts / 10], kClassMarriage | kClassFlush);
}

TEST_F(MeldDropTest, AnExchangedDixBringsTheTurnedUpCardIntoTheHand) {
    const int dix = Card(kHearts, kNine);
    const int turnedUp = Card(kHearts, kAce, 2);
    SetTurnedUp(turnedUp);
    SetHand({Card(kClubs, kKing), dix});
    ASSERT_TRUE(Drop({dix}));
    const GameState& g = Game();
    EXPECT_EQ(HandCards(), (std::vector<int>{Card(kClubs, kKing), turnedUp}));
    // The last place of the deck belongs to the turned-up card, so the dix now lies where the ace
    // lay.
    EXPECT_EQ(g.Deck[g.DeckSize], dix);
    EXPECT_EQ(g.PlayerMeldStart[1], kNoGroup);
    EXPECT_EQ(g.HiliteCount, 0);
    EXPECT_EQ(g.PlayerRoundScore, 10);
    EXPECT_EQ(g.PlayerCards[g.LastHandSlot], turnedUp) << "the pointer's card is the one taken in";
    EXPECT_TRUE(g.TakenCardHilite);
    EXPECT_EQ(g.TakenCardSlot, g.LastHandSlot);
    EXPECT_FALSE(g.PlayerMeldedThisTurn) << "nothing lies on the table";
    EXPECT_EQ(AutoState().UndoDepth, 1);
}

TEST_F(MeldDropTest, WithMeldsOnTheTableTheExchangedTrumpCardGoesIntoTheHand) {
    const int dix = Card(kHearts, kNine);
    const int turnedUp = Card(kHearts, kAce, 2);
    SetTurnedUp(turnedUp);
    SetHand({kQueenOfHearts, kKingOfHearts, dix, kNineOfClubs});
    ASSERT_TRUE(Drop({kQueenOfHearts, kKingOfHearts}));
    Game().PlayerMayMeld = -1;
    // The dix is exchanged, not laid: the marriage stays untouched as group 1, no second group
    // opens, and the score goes from 40 to 50.
    ASSERT_TRUE(Drop({dix}));
    const GameState& g = Game();
    EXPECT_EQ(HandCards(), (std::vector<int>{kNineOfClubs, turnedUp}));
    EXPECT_EQ(GroupCards(1), (std::vector<int>{kQueenOfHearts, kKingOfHearts}));
    EXPECT_EQ(g.PlayerMeldStart[2], kNoGroup);
    EXPECT_EQ(g.PlayerRoundScore, 40 + 10);
}

TEST_F(MeldDropTest, ADixOnTheTableIsNotScoredAgain) {
    // Lets a meld be tried with table cards alone, so that the second drop is judged on the dix
    // itself and not on the missing hand card.
    Prefs().NoHandReq = true;
    const int dix = Card(kHearts, kNine);
    // With the other nine of hearts turned up there is nothing to gain by an exchange, and the dix
    // is laid as a group.
    SetTurnedUp(Card(kHearts, kNine, 2));
    SetHand({Card(kClubs, kKing), dix});
    ASSERT_TRUE(Drop({dix}));
    ASSERT_EQ(Game().PlayerMeldType[1], kDix);
    Core().LastRuleCode = 0;
    EXPECT_FALSE(Drop({dix}));
    EXPECT_EQ(Core().LastRuleCode, 21);
    EXPECT_EQ(Game().PlayerRoundScore, 10);
}

TEST_F(MeldDropTest, EachLaidMeldLeavesOneUndoStep) {
    SetHand({kQueenOfHearts, kKingOfHearts, kNineOfClubs});
    ASSERT_TRUE(Drop({kQueenOfHearts, kKingOfHearts}));
    EXPECT_EQ(AutoState().UndoDepth, 1);
}

TEST_F(MeldDropTest, WithoutTheGamesDropNothingIsLaid) {
    // Takes away the drop that SetUp installed, so it has to come before Drop. The marriage is a
    // valid one; it stays unlaid because ShiftPlayerCards has nothing to pass it to.
    ResetDisplayNeighbours();
    SetHand({kQueenOfHearts, kKingOfHearts});
    EXPECT_FALSE(Drop({kQueenOfHearts, kKingOfHearts}));
    EXPECT_EQ(Game().PlayerRoundScore, 0);
}

}  // namespace
}  // namespace rvz::testing
