/*
 * Tests the questions the meld search asks about cards (is one covered, does one beat another, is
 * it already melded, which suits form a rovavuzi), the reset that prepares the working state, and
 * the ordering of a final meld's cards. Most tests lay out a side with SetSide and then call
 * Analyse, which rebuilds the slots of the test hand, so a change of hand needs a new Analyse
 * before slots are read. The ordering tests need no analysis, as they work on a record of the
 * final plan directly.
 */
#include "rules/search_state.h"

#include "model/state.h"
#include "prefs/state.h"
#include "rules/meld_table.h"
#include "rules/recognisers.h"
#include "rules_fixture.h"

#include <gtest/gtest.h>

namespace rvz {
namespace {

using testing::Card;
using testing::TableMeld;

using SearchStateTest = testing::RulesTest;

TEST_F(SearchStateTest, CardIsCoveredWhenBothCopiesOfEveryHigherCardAreHeld) {
    const int aceA = Card(kSpades, kAce, 1);
    const int aceB = Card(kSpades, kAce, 2);
    const int tenA = Card(kSpades, kTen, 1);
    const int tenB = Card(kSpades, kTen, 2);
    struct Case {
        std::vector<int> hand;
        int card;
        bool covered;
    };
    // The order is ace, ten, king, so four cards must be held to cover the king, and a single
    // missing ace or ten uncovers it. The ten needs just the two aces. Nothing ranks above an ace,
    // so even an empty hand covers it.
    const Case cases[] = {
        {{}, aceA, true},
        {{aceA, aceB, tenA, tenB}, Card(kSpades, kKing), true},
        {{aceA, aceB, tenA}, Card(kSpades, kKing), false},
        {{aceA, tenA, tenB}, Card(kSpades, kKing), false},
        {{aceA, aceB}, tenA, true},
        {{aceA}, tenA, false},
        // Higher cards of another suit do not cover.
        {{Card(kHearts, kAce, 1), Card(kHearts, kAce, 2)}, tenA, false},
    };
    for (const Case& c : cases) {
        SetSide(kOpponentSide, c.hand);
        Analyse(5);
        EXPECT_EQ(CardIsCovered(c.card), c.covered) << c.card << " with " << c.hand.size() << " cards";
    }
}

TEST_F(SearchStateTest, BetterCardByMode) {
    SetRound(kHearts, Card(kHearts, kJack), 20);
    // Both club aces cover the ten of clubs but not the queen, since the tens and kings above her
    // are not all held. That is why the king may still beat the queen in mode 4 while the ace may
    // not beat the ten.
    SetSide(kOpponentSide, {Card(kClubs, kAce, 1), Card(kClubs, kAce, 2)});
    Analyse(5);
    const int clubKing = Card(kClubs, kKing);
    const int clubQueen = Card(kClubs, kQueen);
    const int clubTen = Card(kClubs, kTen);
    const int heartNine = Card(kHearts, kNine);
    const int spadeAce = Card(kSpades, kAce);
    struct Case {
        int a;
        int b;
        int mode;
        bool beats;
    };
    // The same pair can give different answers by mode: the nine of hearts beats the ace of spades
    // in mode 1, where trumps count, but not in mode 2. The ace of clubs beats the ten in mode 2,
    // which ignores cover, and not in mode 4.
    const Case cases[] = {
        // Two copies of one card never beat each other.
        {Card(kClubs, kKing, 1), Card(kClubs, kKing, 2), 1, false},
        {Card(kClubs, kKing, 1), Card(kClubs, kKing, 2), 2, false},
        {Card(kClubs, kKing, 1), Card(kClubs, kKing, 2), 3, false},
        {Card(kClubs, kKing, 1), Card(kClubs, kKing, 2), 4, false},
        {clubKing, clubQueen, 1, true},
        {clubQueen, clubKing, 1, false},
        {heartNine, spadeAce, 1, true},   // a trump beats another suit
        {spadeAce, heartNine, 1, false},  // a plain card never beats a trump
        {heartNine, spadeAce, 2, false},
        {spadeAce, clubKing, 3, true},  // mode 3: the higher value across suits
        {clubKing, spadeAce, 3, false},
        {clubKing, clubQueen, 4, true},
        {spadeAce, clubQueen, 4, false},
        // Both club aces are held: the ten of clubs is covered, no card beats it in mode 4.
        {Card(kClubs, kAce, 1), clubTen, 4, false},
        {Card(kClubs, kAce, 1), clubTen, 2, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BetterCard(c.a, c.b, c.mode), c.beats) << c.a << " vs " << c.b << " mode " << c.mode;
    }
}

TEST_F(SearchStateTest, AnEmptySlotIsNeverMelded) {
    SetSide(kOpponentSide, {Card(kClubs, kKing)}, {{{Card(kClubs, kQueen)}, kMarriage, kClassMarriage}});
    Analyse(5);
    // One empty slot separates the hand from the table cards: the king is in slot 1, slot 2 is the
    // gap, and the melded queen comes after it.
    EXPECT_EQ(MeldSearch().CardMeldClassMask[2], kEmptyMask);
    // The mask asks for fifteen classes at once, yet the gap must still answer no, so kEmptyMask
    // may not be taken for a set of melded classes.
    EXPECT_FALSE(AlreadyMelded(2, 0x7fff));
    EXPECT_TRUE(AlreadyMelded(SlotOf(Card(kClubs, kQueen)), kClassMarriage));
    EXPECT_FALSE(AlreadyMelded(SlotOf(Card(kClubs, kQueen)), kClassFlush));
    EXPECT_FALSE(AlreadyMelded(SlotOf(Card(kClubs, kKing)), 0x7fff));
}

TEST_F(SearchStateTest, RovavuziSuitsByOptionAndTrumps) {
    struct Case {
        bool red;
        bool redefined;
        int trumps;
        int jack;
        int queen;
    };
    // Without the redefinition the trump suit has no effect: the jack is of diamonds, the queen of
    // spades, or of hearts with the red option. With it, trumps of diamonds or spades, the suits
    // of the usual pair, move the jack to hearts and the black queen to clubs. The red queen stays
    // in hearts.
    const Case cases[] = {
        {false, false, kClubs, kDiamonds, kSpades},  {false, false, kSpades, kDiamonds, kSpades},
        {true, false, kDiamonds, kDiamonds, kHearts}, {true, true, kDiamonds, kHearts, kHearts},
        {true, true, kSpades, kHearts, kHearts},      {true, true, kClubs, kDiamonds, kHearts},
        {false, true, kDiamonds, kHearts, kClubs},    {false, true, kSpades, kHearts, kClubs},
        {false, true, kClubs, kDiamonds, kSpades},    {false, true, kHearts, kDiamonds, kSpades},
    };
    for (const Case& c : cases) {
        Prefs().RedRovavuzi = c.red;
        Prefs().RedefBezique = c.redefined;
        Game().TrumpSuit = c.trumps;
        EXPECT_EQ(PinJackSuit(), c.jack) << c.red << c.redefined << c.trumps;
        EXPECT_EQ(PinQueenSuit(), c.queen) << c.red << c.redefined << c.trumps;
    }
}

TEST_F(SearchStateTest, TheResetGivesEachSlotItsClassesAndClearsTheMarks) {
    const int queen = Card(kClubs, kQueen);
    SetSide(kOpponentSide, {Card(kClubs, kKing), Card(kSpades, kNine)}, {{{queen}, kMarriage, kClassMarriage}});
    MeldSearchState& s = MeldSearch();
    // Stale values go in first, so the checks below pass only if Analyse really overwrites them.
    s.CardHoldState.Fill(0);
    s.CardKeepValue.Fill(7);
    s.CardCheckedMask.Fill(kClassMarriage);
    s.DixSearchBlocked = -1;
    Analyse(5);
    EXPECT_EQ(s.DixSearchBlocked, 0);
    for (int slot = 0; slot <= 70; ++slot) {
        EXPECT_EQ(s.CardHoldState[slot], kHoldFree);
        EXPECT_EQ(s.CardKeepValue[slot], 0);
    }
    for (int slot = 1; slot <= s.TestHandCount; ++slot) EXPECT_EQ(s.CardCheckedMask[slot], 0);
    EXPECT_EQ(s.CardMeldClassMask[SlotOf(queen)], kClassMarriage);
    EXPECT_EQ(s.CardMeldClassMask[1], 0);
    EXPECT_EQ(s.CardMeldClassMask[3], kEmptyMask);
}

TEST_F(SearchStateTest, TheResetMarksTheCardsOfGivenUpMeldsAgain) {
    const int king = Card(kClubs, kKing);
    const int queen = Card(kClubs, kQueen);
    SetSide(kOpponentSide, {king, queen, Card(kSpades, kNine)});
    MeldSearchState& s = MeldSearch();
    // The skip list is an input to the reset: its count and records must survive Analyse, which
    // clears the old marks and then sets them again from this list.
    s.ScenarioSkipCount = 1;
    ActionRecord& skip = s.SkipScenario[1];
    skip[kRecType] = kMarriage;
    skip[kRecCardCount] = 2;
    RecordCard(skip, 1) = queen;
    RecordCard(skip, 2) = king;
    Analyse(5);
    EXPECT_EQ(s.CardCheckedMask[SlotOf(king)], kClassMarriage);
    EXPECT_EQ(s.CardCheckedMask[SlotOf(queen)], kClassMarriage);
    EXPECT_EQ(s.CardCheckedMask[3], 0);
    // The given-up marriage is not found again; its cards stay free for other classes.
    EXPECT_FALSE(FoundMarriage(kClubs, 2, kAnyMeld));
}

TEST_F(SearchStateTest, AFreshSearchUndoesATestExchangeOfTheDix) {
    const int dix = Card(kHearts, kNine);
    const int ten = Card(kHearts, kTen);
    SetRound(kHearts, ten, 20);
    SetSide(kOpponentSide, {Card(kClubs, kKing), Card(kSpades, kQueen), dix});
    Analyse(5);
    // Finding the dix also carries out the exchange on the test state: the nine becomes the
    // turned-up card, and DixExchangeTaken remembers the ten that was taken for it. The checks
    // below mean nothing without it, hence the ASSERT.
    ASSERT_TRUE(FoundDix(kAnyMeld));
    MeldSearchState& s = MeldSearch();
    EXPECT_EQ(s.TestTurnUpCard, dix);
    EXPECT_EQ(s.DixExchangeTaken, ten);
    ReInitMeldSearch();
    EXPECT_EQ(s.TestTurnUpCard, ten);
    // Zero means that no test exchange is outstanding.
    EXPECT_EQ(s.DixExchangeTaken, 0);
    EXPECT_EQ(s.TestHand[SlotOf(dix)], dix);
    EXPECT_EQ(s.ScenarioCount, 1);
}

class CheckFirstInHandTest : public testing::RulesTest {
protected:
    // Writes just the type, count and cards of entry 2, the first meld after the start record.
    // Cards of a longer earlier record stay behind the new count, so FinalCards reads no further
    // than the count.
    void Final(std::initializer_list<int> cards, int type) {
        ActionRecord& r = MeldSearch().FinalScenario[2];
        r[kRecType] = type;
        r[kRecCardCount] = static_cast<int>(cards.size());
        int i = 0;
        for (int c : cards) RecordCard(r, ++i) = c;
    }
    std::vector<int> FinalCards() {
        const ActionRecord& r = MeldSearch().FinalScenario[2];
        std::vector<int> cards;
        for (int i = 1; i <= r[kRecCardCount]; ++i) cards.push_back(RecordCard(r, i));
        return cards;
    }
};

TEST_F(CheckFirstInHandTest, TheMeldStartsWithAHandCard) {
    const int tableQueen = Card(kClubs, kQueen);
    const int handKing = Card(kClubs, kKing);
    const int handJack = Card(kDiamonds, kJack);
    SetSide(kPlayerSide, {handKing, handJack}, {{{tableQueen}, kFourQueens, kClassFourOfAKind}});
    // The record starts with the queen lying on the table, so the king from the hand has to change
    // places with her.
    Final({tableQueen, handKing}, kMarriage);
    CheckFirstInHand(2);
    EXPECT_EQ(FinalCards(), (std::vector<int>{handKing, tableQueen}));
    // A one-card record, and any record of a player without groups, keep their order.
    Final({tableQueen}, kDix);
    CheckFirstInHand(2);
    EXPECT_EQ(FinalCards(), (std::vector<int>{tableQueen}));
    SetSide(kPlayerSide, {handKing, tableQueen});
    Final({tableQueen, handKing}, kMarriage);
    CheckFirstInHand(2);
    EXPECT_EQ(FinalCards(), (std::vector<int>{tableQueen, handKing}));
}

TEST_F(CheckFirstInHandTest, ARoundhouseGoesOnWithACardOfAnotherSuitAndValue) {
    // With no cards and no groups on the player's side, the reordering below comes from the
    // roundhouse rule alone, not from the rule about hand cards.
    SetSide(kPlayerSide, {});
    const int qc = Card(kClubs, kQueen), qd = Card(kDiamonds, kQueen), qs = Card(kSpades, kQueen),
              qh = Card(kHearts, kQueen);
    const int kc = Card(kClubs, kKing), kd = Card(kDiamonds, kKing), ks = Card(kSpades, kKing),
              kh = Card(kHearts, kKing);
    // The king of diamonds is the first card sharing neither suit nor value with the queen of clubs.
    Final({qc, kc, qd, qs, qh, kd, ks, kh}, kRoundhouse);
    CheckFirstInHand(2);
    EXPECT_EQ(FinalCards(), (std::vector<int>{qc, kd, qd, qs, qh, kc, ks, kh}));
    // Here position 2 already differs in both suit and value, so a second call must leave the
    // order alone.
    Final({qc, kd, qd, qs, qh, kc, ks, kh}, kRoundhouse);
    CheckFirstInHand(2);
    EXPECT_EQ(FinalCards(), (std::vector<int>{qc, kd, qd, qs, qh, kc, ks, kh}));
}

}  // namespace
}  // namespace rvz
