/*
 * Exercises the opponent's melding on the shared game state: looking cards up, moving a meld from
 * the hand part of the card row into a group on the table, dropping emptied groups and scoring. A
 * test lays out the hand, names the meld's cards in MeldBuild, has ShiftOpponentCards move them,
 * and where points matter has RegisterOpponentMeld write the score entry. Hand and groups share
 * one row of 1-based slots, OpponentMeldStart marking where each group begins. The checks
 * therefore look at slot positions and counts as well as cards. Preferences are set inside the
 * tests because they change the layout, the points and what may be melded next.
 */
#include "game/opponent_melds.h"

#include "opponent_fixture.h"

#include "core/error_report.h"
#include "model/score_records.h"
#include "prefs/state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace rvz::testing {
namespace {

// Adds to the opponent fixture the two steps of a real meld, shift then register. The fixture's
// OpponentGroup, in contrast, writes a group straight into the state without scoring it.
class OpponentMeldsTest : public OpponentTest {
protected:
    // Fills the list from entry 1. Entries beyond the new count keep their old cards, so
    // MeldBuildCount alone bounds the list.
    static void SetMeldBuild(const std::vector<int>& cards) {
        GameState& g = Game();
        g.MeldBuildCount = 0;
        for (int card : cards) g.MeldBuild[++g.MeldBuildCount] = card;
    }
    // Lays a meld of these cards at once and scores it.
    static void Meld(const std::vector<int>& cards, int meldType) {
        // NoAnimation stays set after the call, so later shifts in the same test also run without
        // flight.
        Prefs().NoAnimation = true;
        SetMeldBuild(cards);
        // MeldBuild must be filled before this, as the shift takes the cards to move from it. Step
        // 9 completes the meld in one call; the in-flight test uses step 1 for a card still on its
        // way.
        ShiftOpponentCards(9, meldType);
        RegisterOpponentMeld(meldType);
    }
    // Entries count from 1, so the entry at the count is the newest. Call it after something has
    // been scored.
    static const ScoreEntry& LastEntry() { return Scores().ScoreEntries[Scores().ScoreEntryCount]; }

    // Listed in the order a sorted group has, jack, queen, king, ten, ace, so a test can compare a
    // laid flush with this list directly.
    const std::vector<int> kHeartsRun{Card(kHearts, kJack), Card(kHearts, kQueen), Card(kHearts, kKing), Card(kHearts, kTen),
                                      Card(kHearts, kAce)};
    // The second copies are different card numbers from the first run's, so both runs together
    // make ten distinct cards for a double flush.
    const std::vector<int> kHeartsRun2{Card(kHearts, kJack, 2), Card(kHearts, kQueen, 2), Card(kHearts, kKing, 2),
                                       Card(kHearts, kTen, 2), Card(kHearts, kAce, 2)};
};

TEST_F(OpponentMeldsTest, TheLookUpsFindCardsByNumber) {
    // SetOpponentHand does not sort, so the slots follow this list: the king of spades is in slot
    // 2 and the ace of diamonds in slot 4.
    SetOpponentHand({Card(kClubs, kNine), Card(kSpades, kKing), Card(kSpades, kQueen), Card(kDiamonds, kAce)});
    EXPECT_EQ(FindOppCardSeq(Card(kSpades, kKing) + 2), 2) << "the units digit is ignored";
    EXPECT_EQ(FindOppCardSeq(Card(kSpades, kKing, 2)), 0) << "the other copy is another card";
    EXPECT_EQ(GetOppAreaSeq(Card(kHearts, kAce)), 5) << "one past the last slot when not held";
    EXPECT_EQ(OpponentMeldCard(Card(kDiamonds, kAce)), 4);

    SetMeldBuild({Card(kSpades, kQueen), Card(kSpades, kKing)});
    EXPECT_TRUE(ToBeMelded(Card(kSpades, kKing) + 1));
    EXPECT_FALSE(ToBeMelded(Card(kClubs, kNine)));

    // A card that is not held is an ordinary answer, 0 or one past the end, and must not be
    // reported as an error.
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(OpponentMeldsTest, AMeldLaidAtOnceOpensAGroupBehindTheGap) {
    SetOpponentHand({Card(kClubs, kNine), Card(kSpades, kQueen), Card(kSpades, kKing), Card(kDiamonds, kAce), Card(kHearts, kNine)});
    Prefs().NoAnimation = true;
    // Named king first on purpose: the group must come out queen first, which shows that the shift
    // sorts it.
    SetMeldBuild({Card(kSpades, kKing), Card(kSpades, kQueen)});
    ShiftOpponentCards(9, kMarriage);
    const GameState& g = Game();
    EXPECT_EQ(OpponentHand(), (std::vector<int>{Card(kClubs, kNine), Card(kDiamonds, kAce), Card(kHearts, kNine)}));
    EXPECT_EQ(OpponentGroupCards(1), (std::vector<int>{Card(kSpades, kQueen), Card(kSpades, kKing)})) << "put in order";
    EXPECT_EQ(g.OpponentMeldType[1], kMarriage);
    EXPECT_EQ(g.OpponentMeldStart[1], 3 + 4 + 1 + 1) << "three hand cards, a gap of four and one more for five cards held";
    // Melded cards still count as held, so the hand count stays 5 although three cards remain in
    // the hand part.
    EXPECT_EQ(g.OpponentHandCount, 5);
    // OpponentMeldedCount counts the row's empty slots. Here the row has 10 slots: 1 to 3 hold the
    // hand, 4 to 8 are empty, 9 and 10 hold the marriage, and 10 - 5 leaves the five cards held.
    EXPECT_EQ(g.OpponentCardCount - g.OpponentMeldedCount, 5);
    EXPECT_EQ(g.OpponentMeldStart[2], kNoGroup);
    EXPECT_FALSE(cardAreas->DrawnInto(QStringLiteral("OpponentArea")).isEmpty()) << "the row drawn again";
}

TEST_F(OpponentMeldsTest, InFlightEachCardJoinsTheGroupTheFirstOpened) {
    SetOpponentHand({Card(kClubs, kNine), Card(kSpades, kQueen), Card(kSpades, kKing), Card(kDiamonds, kAce)});
    GameState& g = Game();
    SetMeldBuild({Card(kSpades, kKing), Card(kSpades, kQueen)});
    // MeldPlaceIndex picks the entry of MeldBuild in flight: 1 is the king, 2 the queen.
    g.MeldPlaceIndex = 1;
    ShiftOpponentCards(1, kMarriage);
    EXPECT_EQ(OpponentGroupCards(1), (std::vector<int>{Card(kSpades, kKing)})) << "only the card in flight";
    EXPECT_EQ(OpponentHand().size(), 3u);
    g.MeldPlaceIndex = 2;
    // The last card arrives with step 9. It must join the open group instead of starting a second
    // one, and the group is then sorted.
    ShiftOpponentCards(9, kMarriage);
    EXPECT_EQ(OpponentGroupCount(), 1);
    EXPECT_EQ(OpponentGroupCards(1), (std::vector<int>{Card(kSpades, kQueen), Card(kSpades, kKing)}));
}

TEST_F(OpponentMeldsTest, AMeldReusingCardsTakesThemFromTheirGroupWhichThenGoes) {
    std::vector<int> hand = kHeartsRun;
    hand.push_back(Card(kSpades, kJack));
    hand.push_back(Card(kClubs, kQueen));
    hand.push_back(Card(kClubs, kKing));
    SetOpponentHand(hand);
    // This marriage shares no card with the flush, so it must survive as group 1 while the royal
    // marriage behind it disappears.
    OpponentGroup({Card(kClubs, kKing), Card(kClubs, kQueen)}, kMarriage);
    OpponentGroup({Card(kHearts, kKing), Card(kHearts, kQueen)}, kRoyalMarriage);
    ASSERT_EQ(OpponentGroupCount(), 2);

    Meld(kHeartsRun, kFlush);
    const GameState& g = Game();
    ASSERT_EQ(OpponentGroupCount(), 2) << "the royal marriage's group is empty and gone";
    EXPECT_EQ(g.OpponentMeldType[1], kMarriage);
    // The flush takes entry 2, which the emptied royal marriage held, so the group list keeps no
    // hole.
    EXPECT_EQ(g.OpponentMeldType[2], kFlush);
    EXPECT_EQ(OpponentGroupCards(2), kHeartsRun);
    EXPECT_EQ(OpponentHand(), (std::vector<int>{Card(kSpades, kJack)}));
    EXPECT_EQ(g.OpponentHandCount, 8);
}

TEST_F(OpponentMeldsTest, AnEleventhGroupIsLaidOutLikeTheOthers) {
    // Twelve single cards melded one by one: eleven groups and one card left in the hand.
    std::vector<int> hand;
    // Steps through three values in each of four suits and changes to the second copy at i = 6, so
    // the twelve cards are distinct.
    for (int i = 0; i < 12; ++i) hand.push_back(Card(kClubs + i / 3 % 4, kNine + i % 3, 1 + i / 6 % 2));
    SetOpponentHand(hand);
    OpponentArea().SetWidth(2000);  // the row fits at the unreduced step: the gap stays four steps
    // kDix serves here as a one-card meld type, so each call lays a single card; the cards need
    // not be real dixes.
    for (int i = 0; i < 11; ++i) Meld({hand[static_cast<std::size_t>(i)]}, kDix);
    const GameState& g = Game();
    ASSERT_EQ(OpponentGroupCount(), 11);
    EXPECT_EQ(OpponentGroupCards(11), (std::vector<int>{hand[10]}));
    EXPECT_EQ(OpponentHand(), (std::vector<int>{hand[11]}));
    EXPECT_EQ(g.OpponentMeldStart[1], 1 + 4 + 1) << "the gap after the hand card";
    // Each start is one card and two empty slots after the one before: 6, 9, 12 and so on up to 36
    // for group 11, which is also the row's last slot.
    for (int group = 2; group <= 11; ++group) EXPECT_EQ(g.OpponentMeldStart[group], g.OpponentMeldStart[group - 1] + 3) << group;
    EXPECT_EQ(g.OpponentCardCount, g.OpponentMeldStart[11]);
    EXPECT_EQ(g.OpponentHandCount, 12);

    SortOpponent();
    EXPECT_EQ(OpponentGroupCount(), 11) << "the sort keeps every group";
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(OpponentMeldsTest, WithEveryGroupTakenTheCardsJoinTheLastGroup) {
    std::vector<int> hand;
    // Six values to a suit, with the second copy from i = 12, give 22 distinct cards.
    for (int i = 0; i < 22; ++i) hand.push_back(Card(kClubs + i / 6 % 4, kNine + i % 6, 1 + i / 12 % 2));
    SetOpponentHand(hand);
    OpponentArea().SetWidth(2000);  // the row fits at the unreduced step: the gap stays four steps
    // The first twenty melds take the twenty group entries. The twenty-first finds none free, and
    // the last card, hand[21], stays in the hand.
    for (int i = 0; i < 21; ++i) Meld({hand[static_cast<std::size_t>(i)]}, kDix);
    EXPECT_EQ(OpponentGroupCount(), 20);
    EXPECT_EQ(OpponentGroupCards(20), (std::vector<int>{hand[19], hand[20]}));
    EXPECT_EQ(Game().OpponentHandCount, 22);
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(OpponentMeldsTest, GroupsEmptiedByPlayAreDropped) {
    SetOpponentHand({Card(kClubs, kNine), Card(kSpades, kQueen), Card(kSpades, kKing), Card(kDiamonds, kQueen), Card(kDiamonds, kKing),
                     Card(kClubs, kQueen), Card(kClubs, kKing)});
    OpponentGroup({Card(kSpades, kKing), Card(kSpades, kQueen)}, kMarriage);
    OpponentGroup({Card(kDiamonds, kKing), Card(kDiamonds, kQueen)}, kMarriage);
    // Typed as a royal marriage, though clubs are not trumps, so that the check below can tell
    // this group's type from the other two when it moves down.
    OpponentGroup({Card(kClubs, kKing), Card(kClubs, kQueen)}, kRoyalMarriage);
    GameState& g = Game();
    const int third = g.OpponentMeldStart[3];
    // Empties the middle group in place, as playing its cards would; the row itself keeps its
    // length.
    for (int slot = g.OpponentMeldStart[2]; slot < third; ++slot) g.OpponentCards[slot] = kEmptySlot;
    DefragOpponentMelds();
    EXPECT_EQ(OpponentGroupCount(), 2);
    EXPECT_EQ(g.OpponentMeldStart[2], third) << "the later group moves down an entry with its start";
    EXPECT_EQ(g.OpponentMeldType[2], kRoyalMarriage);

    // Now the last group is emptied. No later group can move into its entry, so the entry itself
    // must return to kNoGroup.
    for (int slot = third; slot <= g.OpponentCardCount; ++slot) g.OpponentCards[slot] = kEmptySlot;
    DefragOpponentMelds();
    EXPECT_EQ(OpponentGroupCount(), 1);
    EXPECT_EQ(g.OpponentMeldStart[2], kNoGroup);
}

TEST_F(OpponentMeldsTest, FaceDownTheMeldsCardsMoveToTheEndOfTheHand) {
    const std::vector<int> hand{Card(kClubs, kNine), Card(kSpades, kQueen), Card(kDiamonds, kAce), Card(kSpades, kKing)};
    SetOpponentHand(hand);
    SetMeldBuild({Card(kSpades, kQueen)});
    // Only the order within the hand changes: the queen goes from slot 2 to the end, the others
    // close up in their old order, and no group is opened.
    RightJustifyOppMelds();
    EXPECT_EQ(OpponentHand(), (std::vector<int>{Card(kClubs, kNine), Card(kDiamonds, kAce), Card(kSpades, kKing), Card(kSpades, kQueen)}));

    SetOpponentHand(hand);
    Game().OpponentFaceUp = true;
    RightJustifyOppMelds();
    EXPECT_EQ(OpponentHand(), hand) << "face up the cards fly from where they lie";
}

// One sequence of melds and the points expected for its last one under a given game type.
struct PromotionCase {
    const char* name;
    int gameType;
    // The melds laid in turn; the last one's points are checked.
    std::vector<std::pair<std::vector<int>, int>> melds;
    int points;
};

// With ScoreDifferences on, a meld scores its value less that of the earlier meld it absorbs, such
// as 150 - 40 = 110 for a flush over the royal marriage.
TEST_F(OpponentMeldsTest, WithScoreDifferencesAMeldScoresLessWhatItPromotes) {
    const int qs = Card(kSpades, kQueen);
    const int jd = Card(kDiamonds, kJack);
    const std::vector<int> kings{Card(kClubs, kKing), Card(kDiamonds, kKing), Card(kSpades, kKing), Card(kHearts, kKing)};
    const std::vector<int> queens{Card(kClubs, kQueen), Card(kDiamonds, kQueen), Card(kSpades, kQueen), Card(kHearts, kQueen)};
    std::vector<int> roundhouse = kings;
    roundhouse.insert(roundhouse.end(), queens.begin(), queens.end());
    std::vector<int> threeKings = roundhouse;
    // With the other king of clubs, just three of the melded kings are reused. The four kings are
    // not wholly contained, so nothing is deducted: 240, against 240 - 80 = 160 when all four are.
    threeKings[0] = Card(kClubs, kKing, 2);
    std::vector<int> doubleFlush = kHeartsRun;
    doubleFlush.insert(doubleFlush.end(), kHeartsRun2.begin(), kHeartsRun2.end());
    const std::vector<int> jacks{Card(kClubs, kJack), Card(kDiamonds, kJack), Card(kSpades, kJack), Card(kHearts, kJack)};

    const std::vector<PromotionCase> cases{
        {"a flush over the royal marriage", 0, {{{Card(kHearts, kQueen), Card(kHearts, kKing)}, kRoyalMarriage}, {kHeartsRun, kFlush}}, 110},
        {"a double flush over a flush", 0, {{kHeartsRun, kFlush}, {doubleFlush, kDoubleFlush}}, 1350},
        {"a double flush over a flush in bezique", 1, {{kHeartsRun, kFlush}, {doubleFlush, kDoubleFlush}}, 1250},
        {"a roundhouse over four kings", 0, {{kings, kFourKings}, {roundhouse, kRoundhouse}}, 160},
        {"a roundhouse over three of the four kings", 0, {{kings, kFourKings}, {threeKings, kRoundhouse}}, 240},
        {"a double rovavuzi over the rovavuzi", 0,
         {{{jd, qs}, kRovavuzi}, {{jd, Card(kDiamonds, kJack, 2), qs, Card(kSpades, kQueen, 2)}, kDoubleRovavuzi}}, 260},
        {"a rovavuzi of cards from two fours", 0, {{jacks, kFourJacks}, {queens, kFourQueens}, {{jd, qs}, kRovavuzi}}, 40},
    };
    for (const PromotionCase& c : cases) {
        // Each case needs a clean state: cards marked as used or groups left by the case before
        // would change the deduction. ResetGame also clears the round, so SetRound must follow it.
        ResetGame();
        ResetScores();
        SetRound();
        Prefs().ScoreDifferences = true;
        Prefs().GameType = c.gameType;
        std::vector<int> hand;
        for (const auto& [cards, type] : c.melds) {
            for (int card : cards) {
                // Melds of one case share cards, and each card may be in the hand just once; a
                // flush after the royal marriage needs five cards, not seven.
                if (std::find(hand.begin(), hand.end(), card) == hand.end()) hand.push_back(card);
            }
        }
        SetOpponentHand(hand);
        for (const auto& [cards, type] : c.melds) Meld(cards, type);
        EXPECT_EQ(LastEntry().Points, c.points) << c.name;
        EXPECT_EQ(LastEntry().Side, kOpponentSide) << c.name;
    }

    ResetGame();
    ResetScores();
    SetRound();
    Prefs().ScoreDifferences = false;
    Prefs().GameType = 0;
    SetOpponentHand(kHeartsRun);
    Meld({Card(kHearts, kQueen), Card(kHearts, kKing)}, kRoyalMarriage);
    Meld(kHeartsRun, kFlush);
    EXPECT_EQ(LastEntry().Points, 150) << "without the option every meld scores its full points";
    // 40 for the royal marriage and 150 for the flush, with nothing taken off.
    EXPECT_EQ(Game().OpponentRoundScore, 190);
    EXPECT_EQ(Game().OpponentRoundMeldPoints, 190);
}

TEST_F(OpponentMeldsTest, TheEntryNamesTheMeldAndItsSuitOrValue) {
    const std::vector<int> aces{Card(kClubs, kAce), Card(kDiamonds, kAce), Card(kSpades, kAce), Card(kHearts, kAce)};
    std::vector<int> hand = aces;
    hand.push_back(Card(kSpades, kQueen));
    hand.push_back(Card(kSpades, kKing));
    SetOpponentHand(hand);
    Prefs().ScoreByRound = true;
    Meld({Card(kSpades, kQueen), Card(kSpades, kKing)}, kMarriage);
    EXPECT_EQ(LastEntry().Text, QStringLiteral("Marriage"));
    EXPECT_EQ(LastEntry().MeldType, kMarriage);
    // A marriage records its suit as the detail, while four of a kind, below, records its value.
    EXPECT_EQ(LastEntry().MeldDetail, kSpades);
    Meld(aces, kFourAces);
    EXPECT_EQ(LastEntry().Text, QStringLiteral("Hundred Aces"));
    EXPECT_EQ(LastEntry().MeldDetail, kAce);
    // 20 for the marriage and 100 for the aces. The round score grows even when scoring by round,
    // while the separate meld points stay at 0.
    EXPECT_EQ(Game().OpponentRoundScore, 120);
    EXPECT_EQ(Game().OpponentRoundMeldPoints, 0) << "scored by round";
    // Meld use is kept per card, indexed by the card number without its units digit. The king
    // carries the marriage's flag and no other.
    EXPECT_EQ(Game().OpponentMeldUse[Card(kSpades, kKing) / 10], kClassMarriage);
    EXPECT_TRUE(cardAreas->boxesCleared.contains(QStringLiteral("ClearScoresheet"))) << "the score sheet is redrawn";
}

TEST_F(OpponentMeldsTest, AfterAMeldOnlyADixMayFollowWhileDixesAreFree) {
    SetOpponentHand({Card(kHearts, kNine), Card(kHearts, kNine, 2), Card(kSpades, kQueen), Card(kSpades, kKing)});
    GameState& g = Game();
    SetTurnedUp(Card(kHearts, kNine, 2));

    // -1 allows any meld, as after a trick won; 1 leaves only a dix, and 0 allows none.
    g.OpponentMayMeld = -1;
    Meld({Card(kSpades, kQueen), Card(kSpades, kKing)}, kMarriage);
    EXPECT_EQ(g.OpponentMayMeld, 1) << "dixes are free";
    Meld({Card(kHearts, kNine)}, kDix);
    EXPECT_EQ(g.OpponentMayMeld, 1) << "still only a dix";

    Prefs().DixMeld = true;
    Prefs().DixPlus = false;
    // Back to -1, so that the 0 below can come only from the dix laid under the changed
    // preferences.
    g.OpponentMayMeld = -1;
    Meld({Card(kHearts, kNine, 2)}, kDix);
    EXPECT_EQ(g.OpponentMayMeld, 0) << "a dix that must be melded alone ends the melding";
    EXPECT_EQ(g.OpponentMeldUse[Card(kHearts, kNine, 2) / 10], kClassDix);
}

}  // namespace
}  // namespace rvz::testing
