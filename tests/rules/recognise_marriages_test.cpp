#include "model/state.h"
#include "prefs/state.h"
#include "rules/meld_table.h"
#include "rules/recognisers.h"
#include "rules/search_state.h"
#include "rules_fixture.h"

#include <gtest/gtest.h>

namespace rvz {
namespace {

using testing::Card;
using testing::PlanRecord;
using testing::TableMeld;

const int kFiller = Card(kDiamonds, kNine);
const int kQc = Card(kClubs, kQueen), kKc = Card(kClubs, kKing);
const int kQc2 = Card(kClubs, kQueen, 2), kKc2 = Card(kClubs, kKing, 2);
// Hearts are trumps.
const int kQh = Card(kHearts, kQueen), kKh = Card(kHearts, kKing);
const int kQh2 = Card(kHearts, kQueen, 2), kKh2 = Card(kHearts, kKing, 2);
const std::vector<int> kTrumpFlush{Card(kHearts, kAce), Card(kHearts, kTen), kKh, kQh, Card(kHearts, kJack)};

class MarriageTest : public testing::RulesTest {
protected:
    // The other side holds `cards` cards the tests do not ask about.
    void OtherHand(int cards) { SetSide(kPlayerSide, std::vector<int>(static_cast<std::size_t>(cards), kFiller)); }
};

TEST_F(MarriageTest, TheSuitFilterChangesNothing) {
    SetSide(kOpponentSide, {kQc, kKc, kQh, kKh});
    Analyse(5);
    EXPECT_FALSE(FoundMarriage(kHearts, 2, kAnyMeld));
    EXPECT_FALSE(FoundMarriage(kClubs, 1, kAnyMeld));
    for (int slot = 1; slot <= 4; ++slot) EXPECT_EQ(MeldSearch().CardCheckedMask[slot], 0);
    // Any other kind takes the suit either way.
    EXPECT_TRUE(FoundMarriage(kHearts, 0, kAnyMeld));
    EXPECT_TRUE(FoundMarriage(kClubs, 0, kAnyMeld));
    EXPECT_EQ(Plans(), (std::vector<PlanRecord>{{kRoyalMarriage, {kQh, kKh}, 40}, {kMarriage, {kQc, kKc}, 20}}));
}

TEST_F(MarriageTest, AMarriageLocksAndCreditsItsCards) {
    SetSide(kOpponentSide, {kKc, kFiller, kQc});
    Analyse(5);
    ASSERT_TRUE(FoundMarriage(kClubs, 2, kAnyMeld));
    EXPECT_EQ(Plans(), (std::vector<PlanRecord>{{kMarriage, {kQc, kKc}, 20}}));
    const MeldSearchState& s = MeldSearch();
    for (int card : {kQc, kKc}) {
        const int slot = SlotOf(card);
        EXPECT_EQ(s.CardHoldState[slot], kHoldLocked);
        EXPECT_EQ(s.CardKeepValue[slot], 20);
        EXPECT_EQ(s.CardMeldClassMask[slot], kClassMarriage);
        EXPECT_EQ(s.CardCheckedMask[slot], kClassMarriage);
    }
    EXPECT_EQ(s.CardCheckedMask[2], 0);
}

TEST_F(MarriageTest, AModeNamingAnotherCardMakesNothingButMarksTheCards) {
    SetRound(kHearts, Card(kHearts, kJack), 20, {kQc2});
    OtherHand(0);
    SetSide(kOpponentSide, {kKc, kFiller, kQc});
    Analyse(3);
    EXPECT_FALSE(FoundMarriage(kClubs, 2, 2));
    const MeldSearchState& s = MeldSearch();
    EXPECT_EQ(s.ScenarioCount, 1);
    EXPECT_EQ(s.CardCheckedMask[1], kClassMarriage);
    EXPECT_EQ(s.CardKeepValue[1], 0);  // no prospect outside the prospect pass
    // In the prospect pass the marriage held is weighed by the chance of a further copy (100).
    Analyse(3);
    EXPECT_FALSE(FoundMarriage(kClubs, 2, kProspectPass));
    EXPECT_EQ(s.CardKeepValue[1], 20);
    EXPECT_EQ(s.CardHoldState[3], kHoldKept);
}

TEST_F(MarriageTest, AMissingKingIsWeighedByItsChance) {
    // Skill 5, 13 cards in the stock: threshold 18. One king of clubs in the stock, the other
    // played; the other side's hand decides the chance: 780 / (13 + H).
    struct Case {
        int otherHand;
        int gain;
    };
    const Case cases[] = {{4, 9}, {1, 11}, {30, 0}};  // chances 46, 56 and 18 (not above 18)
    for (const Case& c : cases) {
        SetRound(kHearts, Card(kHearts, kJack), 13, {kKc});
        Game().PlayedCount = 2;
        Game().PlayedCards[1] = kKc2 + 1;
        Game().PlayedCards[2] = Card(kClubs, kNine) + 2;
        OtherHand(c.otherHand);
        SetSide(kOpponentSide, {kQc, kFiller});
        Analyse(5);
        EXPECT_FALSE(FoundMarriage(kClubs, 2, kProspectPass));
        EXPECT_EQ(MeldSearch().CardKeepValue[1], c.gain) << c.otherHand;
        EXPECT_EQ(MeldSearch().CardHoldState[1], c.gain ? kHoldKept : kHoldFree);
    }
    // Below skill 4 a king still to come adds the full 20 (with the other hand empty, one copy in
    // the stock comes for sure).
    OtherHand(0);
    Analyse(3);
    FoundMarriage(kClubs, 2, kProspectPass);
    EXPECT_EQ(MeldSearch().CardKeepValue[1], 20);
}

TEST_F(MarriageTest, ARoyalMarriageOverAFlushTakesTheFreeQueen) {
    Prefs().LiberalReMelding = true;
    Prefs().ScoreDifferences = true;
    SetSide(kOpponentSide, {kFiller, kQh2}, {{kTrumpFlush, kFlush, kClassFlush}});
    Analyse(5);
    ASSERT_TRUE(FoundMarriage(kHearts, 1, kAnyMeld));
    EXPECT_EQ(Plans(), (std::vector<PlanRecord>{{kRoyalMarriage, {kQh2, kKh}, 40}}));
}

TEST_F(MarriageTest, AMarriageWorthNothingIsWithdrawnButKeepsItsCards) {
    Prefs().LiberalReMelding = true;
    Prefs().ScoreDifferences = true;
    Prefs().NoHandReq = true;
    SetSide(kOpponentSide, {kFiller}, {{kTrumpFlush, kFlush, kClassFlush}});
    Analyse(5);
    EXPECT_FALSE(FoundMarriage(kHearts, 1, kAnyMeld));
    const MeldSearchState& s = MeldSearch();
    EXPECT_EQ(s.ScenarioCount, 1);
    EXPECT_EQ(s.CardHoldState[SlotOf(kQh)], kHoldLocked);
    EXPECT_EQ(s.CardMeldClassMask[SlotOf(kKh)], kClassFlush | kClassMarriage);
    // Without the deduction the same marriage scores in full.
    Prefs().ScoreDifferences = false;
    Analyse(5);
    EXPECT_TRUE(FoundMarriage(kHearts, 1, kAnyMeld));
    EXPECT_EQ(Plans()[0].points, 40);
    // Without liberal remelding the flush's cards are refused outright.
    Prefs().LiberalReMelding = false;
    Analyse(5);
    EXPECT_FALSE(FoundMarriage(kHearts, 1, kAnyMeld));
}

TEST_F(MarriageTest, ConflictMasks) {
    struct Case {
        int tableClasses;
        bool liberal;
        bool found;
    };
    // The king lies on the table in a meld of these classes; the queen is in the hand.
    const Case cases[] = {
        {kClassFourOfAKind, false, true},   {kClassRovavuzi, false, true},      {kClassMarriage, true, false},
        {kClassDoubleMarriage, true, false}, {kClassRoundhouse, true, false},   {kClassFlush, true, true},
        {kClassFlush, false, false},         {kClassDoubleFlush, true, true},   {kClassDoubleFlush, false, false},
        {kClassGrandBinokel, false, true},   {kClassEightOfAKind, false, true},
    };
    for (const Case& c : cases) {
        Prefs().LiberalReMelding = c.liberal;
        SetSide(kOpponentSide, {kQc, kFiller}, {{{kKc}, kFourKings, c.tableClasses}});
        Analyse(5);
        EXPECT_EQ(FoundMarriage(kClubs, 2, kAnyMeld), c.found) << c.tableClasses << " liberal " << c.liberal;
    }
}

TEST_F(MarriageTest, DuringTheBlockerTrialOnlyUnmeldedCardsCountFromTheHand) {
    Prefs().NoHandReq = true;
    SetSide(kOpponentSide, {kFiller}, {{{kQc, kKc}, kFourKings, kClassFourOfAKind}});
    Analyse(5);
    MeldSearch().BlockerTest = true;
    EXPECT_FALSE(FoundMarriage(kClubs, 0, kAnyMeld));
    MeldSearch().BlockerTest = false;
    Analyse(5);
    EXPECT_TRUE(FoundMarriage(kClubs, 0, kAnyMeld));
}

TEST_F(MarriageTest, ASecondCallFindsTheSecondMarriage) {
    SetSide(kOpponentSide, {kQc, kKc, kQc2, kKc2});
    Analyse(5);
    EXPECT_TRUE(FoundMarriage(kClubs, 2, kAnyMeld));
    EXPECT_TRUE(FoundMarriage(kClubs, 2, kAnyMeld));
    EXPECT_FALSE(FoundMarriage(kClubs, 2, kAnyMeld));
    EXPECT_EQ(MeldSearch().ScenarioCount, 3);
}

TEST_F(MarriageTest, ARoundhouseHeldOutForComesFirst) {
    SetSide(kOpponentSide, {kQc, kKc, kQh, kKh});
    MeldSearchState& s = MeldSearch();
    struct Case {
        int stock;
        bool found;
    };
    for (const Case& c : {Case{7, false}, Case{6, true}}) {
        SetRound(kHearts, Card(kHearts, kJack), c.stock);
        Analyse(5);
        s.RoundhouseProspect = true;
        s.RoundhouseCardsMissing = 3;
        EXPECT_EQ(FoundMarriage(kClubs, 2, kAnyMeld), c.found) << c.stock;
        if (!c.found) {
            EXPECT_EQ(s.CardCheckedMask[1], 0);
        }
    }
    // In the prospect pass, an analysis, or when the marriage wins the game, it is looked for.
    SetRound(kHearts, Card(kHearts, kJack), 7);
    Analyse(5);
    s.RoundhouseProspect = true;
    s.RoundhouseCardsMissing = 3;
    Game().OpponentGameTotal = 980;
    EXPECT_TRUE(FoundMarriage(kClubs, 2, kAnyMeld));
}

TEST_F(MarriageTest, TheRoyalMarriageIsMeldedWhenAFlushAfterItWins) {
    // The flush cards free in the hand; royal marriage and flush bring the computer to the goal.
    SetRound(kHearts, Card(kHearts, kNine), 3);
    SetSide(kOpponentSide, kTrumpFlush);
    Game().OpponentGameTotal = 820;
    Analyse(5);
    MeldSearchState& s = MeldSearch();
    s.RoundhouseProspect = true;
    s.RoundhouseCardsMissing = 1;
    s.FlushUsable = kNotJudged;
    EXPECT_TRUE(FoundMarriage(kHearts, 1, kAnyMeld));
    EXPECT_TRUE(s.MarriageHeldForFlush);
    // Not when the two melds fall short of the goal.
    Game().OpponentGameTotal = 800;
    Analyse(5);
    s.MarriageHeldForFlush = false;
    s.RoundhouseProspect = true;
    EXPECT_FALSE(FoundMarriage(kHearts, 1, kAnyMeld));
    EXPECT_FALSE(s.MarriageHeldForFlush);
}

// ------------------------------------------------------------------------------ double marriage

using DoubleMarriageTest = MarriageTest;

TEST_F(DoubleMarriageTest, OnlyUnderItsRule) {
    SetSide(kOpponentSide, {kQc, kKc, kQc2, kKc2});
    Analyse(5);
    EXPECT_FALSE(FoundDoubleMarriage(kClubs, 2, kAnyMeld));
    EXPECT_FALSE(FoundDoubleMarriage(kClubs, 2, kProspectPass));
    Prefs().DoubleMarriage = true;
    EXPECT_TRUE(FoundDoubleMarriage(kClubs, 2, kAnyMeld));
    EXPECT_EQ(Plans(), (std::vector<PlanRecord>{{kDoubleMarriage, {kKc2, kKc, kQc2, kQc}, 40}}));
    SetSide(kOpponentSide, {kQh, kKh, kQh2, kKh2});
    Analyse(5);
    EXPECT_TRUE(FoundDoubleMarriage(kHearts, 1, kAnyMeld));
    EXPECT_EQ(Plans()[0].type, kDoubleRoyalMarriage);
    EXPECT_EQ(Plans()[0].points, 80);
}

TEST_F(DoubleMarriageTest, EarlierFlushesAreDeducted) {
    Prefs().DoubleMarriage = true;
    Prefs().LiberalReMelding = true;
    Prefs().ScoreDifferences = true;
    SetSide(kOpponentSide, {kQh2, kKh2}, {{kTrumpFlush, kFlush, kClassFlush}});
    Analyse(5);
    ASSERT_TRUE(FoundDoubleMarriage(kHearts, 1, kAnyMeld));
    EXPECT_EQ(Plans()[0].points, 40);
    // All four already in flushes: nothing left to score.
    Prefs().NoHandReq = true;
    SetSide(kOpponentSide, {kFiller},
            {{kTrumpFlush, kFlush, kClassFlush},
             {{Card(kHearts, kAce, 2), Card(kHearts, kTen, 2), kKh2, kQh2, Card(kHearts, kJack, 2)}, kFlush, kClassFlush}});
    Analyse(5);
    EXPECT_FALSE(FoundDoubleMarriage(kHearts, 1, kAnyMeld));
    EXPECT_EQ(MeldSearch().ScenarioCount, 1);
    // Two marriages melded before: the second deduction takes the rest.
    SetSide(kOpponentSide, {kFiller}, {{{kQc, kKc}, kMarriage, kClassMarriage}, {{kQc2, kKc2}, kMarriage, kClassMarriage}});
    Analyse(5);
    EXPECT_FALSE(FoundDoubleMarriage(kClubs, 2, kAnyMeld));
    // One marriage melded before: 40 - 20.
    SetSide(kOpponentSide, {kQc2, kKc2}, {{{kQc, kKc}, kMarriage, kClassMarriage}});
    Analyse(5);
    EXPECT_TRUE(FoundDoubleMarriage(kClubs, 2, kAnyMeld));
    EXPECT_EQ(Plans()[0].points, 20);
}

TEST_F(DoubleMarriageTest, TheProspectPassJudgesHoldingOut) {
    Prefs().DoubleMarriage = true;
    // Skill 5, 13 in the stock (threshold 18); the missing queen in the stock, the other side
    // holding 4 cards: chance 46.
    SetRound(kHearts, Card(kHearts, kJack), 13, {kQc2});
    OtherHand(4);
    SetSide(kOpponentSide, {kKc, kKc2, kQc, kFiller});
    Analyse(5);
    EXPECT_TRUE(FoundDoubleMarriage(kClubs, 2, kProspectPass));
    for (int card : {kKc, kKc2, kQc}) {
        EXPECT_EQ(MeldSearch().CardKeepValue[SlotOf(card)], 18) << card;
        EXPECT_EQ(MeldSearch().CardHoldState[SlotOf(card)], kHoldKept);
    }
    // Outside the prospect pass the answer is only whether a meld was made.
    MeldSearch().AnalysisOnly = true;
    Analyse(5);
    EXPECT_FALSE(FoundDoubleMarriage(kClubs, 2, kAnyMeld));
    EXPECT_EQ(MeldSearch().CardKeepValue[SlotOf(kKc)], 18);
    MeldSearch().AnalysisOnly = false;
    // All four present: held whatever the chance, and the answer is no.
    SetSide(kOpponentSide, {kKc, kKc2, kQc, kQc2});
    Analyse(5);
    EXPECT_FALSE(FoundDoubleMarriage(kClubs, 2, kProspectPass));
    EXPECT_EQ(MeldSearch().CardHoldState[1], kHoldKept);
}

}  // namespace
}  // namespace rvz
