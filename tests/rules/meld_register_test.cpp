/*
 * Drives the booking of a human player's meld from highlighted cards to score sheet. The fixture's
 * Select lays out a hand, earlier melds and a highlighted selection; CheckPlayerMeld names the
 * meld and RegisterPlayerMeld books it. The tests then read the shared game state: the score
 * entry, the round totals, the class marks per card, the right to meld again and, in an online
 * game, the queued action. Preferences and round must be in place before the check runs. Two dix
 * tests skip the check and fill in the selection fields themselves.
 */
#include "human_meld_fixture.h"

#include "model/link_state.h"
#include "model/score_records.h"
#include "prefs/state.h"
#include "rules/meld_check.h"
#include "rules/meld_register.h"
#include "rules/meld_table.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

// Lists the five cards of a flush in rank order, with the ten between king and ace. The copy picks
// one of the two identical cards in the double deck, so two calls with copies 1 and 2 give a
// double flush.
std::vector<int> RunOf(int suit, int copy = 1) {
    return {Card(suit, kJack, copy), Card(suit, kQueen, copy), Card(suit, kKing, copy), Card(suit, kTen, copy),
            Card(suit, kAce, copy)};
}

// One ace of each suit from the same copy; both copies together make eight aces.
std::vector<int> Aces(int copy) {
    return {Card(kClubs, kAce, copy), Card(kDiamonds, kAce, copy), Card(kSpades, kAce, copy), Card(kHearts, kAce, copy)};
}

// Score entries are numbered from 1, so the count is also the index of the newest one. Call it
// only after something was booked, and again after each booking, as the reference stays on the old
// entry.
const ScoreEntry& LastEntry() { return Scores().ScoreEntries[Scores().ScoreEntryCount]; }

class RegisterTest : public HumanMeldTest {
protected:
    // Checks the highlighted cards and books them; the meld type the check found.
    int Meld() {
        // A result of zero or less is returned without booking, so a refused meld leaves the score
        // entries, totals and card marks as they were.
        const int type = CheckPlayerMeld();
        if (type > 0) RegisterPlayerMeld(type);
        return type;
    }
};

TEST_F(RegisterTest, AFlushAfterTheRoyalMarriageScoresTheDifference) {
    // The hand keeps only jack, ten and ace. The queen and king already lie on the table as a
    // royal marriage, so the flush has to be recognised across hand and table.
    const std::vector<int> rest{Card(kHearts, kJack), Card(kHearts, kTen), Card(kHearts, kAce)};
    const TableMeld marriage{{Card(kHearts, kQueen), Card(kHearts, kKing)}, kRoyalMarriage, kClassMarriage};
    struct Case {
        int game;
        bool differences;
        int points;
    };
    // The royal marriage is worth 40. With differences on, game 0 gives 150 - 40 = 110 and game 1
    // gives 250 - 40 = 210; with them off the flush scores its full 150.
    for (const Case c : {Case{0, true, 110}, Case{1, true, 210}, Case{0, false, 150}}) {
        Prefs().GameType = c.game;
        Prefs().ScoreDifferences = c.differences;
        Select(rest, {marriage}, RunOf(kHearts));
        // An assertion, since after a refused meld LastEntry would still show the previous case's
        // points.
        ASSERT_EQ(Meld(), kFlush);
        EXPECT_EQ(LastEntry().Points, c.points) << "game " << c.game;
    }
}

TEST_F(RegisterTest, PromotedMeldsAreTakenOffTheirPoints) {
    Prefs().ScoreDifferences = true;
    Prefs().LiberalReMelding = true;
    Prefs().DoubleSequence = true;
    Prefs().DoubleSet = true;
    Prefs().DoubleRovavuzi = true;
    const std::vector<int> rovavuzi{Card(kDiamonds, kJack), Card(kSpades, kQueen)};
    const std::vector<int> doubleRovavuzi{Card(kDiamonds, kJack), Card(kSpades, kQueen), Card(kDiamonds, kJack, 2),
                                          Card(kSpades, kQueen, 2)};
    const std::vector<int> eightAces{Card(kClubs, kAce),    Card(kDiamonds, kAce),    Card(kSpades, kAce),
                                     Card(kHearts, kAce),   Card(kClubs, kAce, 2),    Card(kDiamonds, kAce, 2),
                                     Card(kSpades, kAce, 2), Card(kHearts, kAce, 2)};
    std::vector<int> doubleFlush = RunOf(kHearts);
    for (int card : RunOf(kHearts, 2)) doubleFlush.push_back(card);
    // The hand is what the player still holds, the earlier melds lie on the table, and the meld is
    // the highlighted selection, which may draw on both.
    struct Case {
        const char* name;
        int game;
        std::vector<int> hand;
        std::vector<TableMeld> earlier;
        std::vector<int> meld;
        int points;
    };
    // The promoted melds lose what their parts already scored: 1500 - 150 = 1350 over one flush,
    // 1500 - 2 x 150 = 1200 over two, 1000 - 2 x 100 = 800 for the aces, 300 - 40 = 260 for the
    // double rovavuzi and 500 - 40 = 460 in game 1. The last two cases reuse cards from melds of
    // another class, which is no promotion, so the rovavuzi keeps its full 40.
    const std::vector<Case> cases{
        {"double flush over one flush", 0, RunOf(kHearts, 2), {{RunOf(kHearts), kFlush, kClassFlush}}, doubleFlush, 1350},
        {"double flush over two flushes",
         0,
         {},
         {{RunOf(kHearts), kFlush, kClassFlush}, {RunOf(kHearts, 2), kFlush, kClassFlush}},
         doubleFlush,
         1200},
        {"eight aces over two fours",
         0,
         {},
         {{Aces(1), kFourAces, kClassFourOfAKind}, {Aces(2), kFourAces, kClassFourOfAKind}},
         eightAces,
         800},
        {"double rovavuzi over a rovavuzi",
         0,
         {Card(kDiamonds, kJack, 2), Card(kSpades, kQueen, 2)},
         {{rovavuzi, kRovavuzi, kClassRovavuzi}},
         doubleRovavuzi,
         260},
        {"double rovavuzi over a rovavuzi in bezique",
         1,
         {Card(kDiamonds, kJack, 2), Card(kSpades, kQueen, 2)},
         {{rovavuzi, kRovavuzi, kClassRovavuzi}},
         doubleRovavuzi,
         460},
        {"rovavuzi with a married queen",
         0,
         {Card(kDiamonds, kJack)},
         {{{Card(kSpades, kQueen), Card(kSpades, kKing)}, kMarriage, kClassMarriage}},
         rovavuzi,
         40},
        {"rovavuzi of cards from four jacks and four queens",
         0,
         {},
         {{{Card(kClubs, kJack), Card(kDiamonds, kJack), Card(kSpades, kJack), Card(kHearts, kJack)}, kFourJacks,
           kClassFourOfAKind},
          {{Card(kClubs, kQueen), Card(kDiamonds, kQueen), Card(kSpades, kQueen), Card(kHearts, kQueen)}, kFourQueens,
           kClassFourOfAKind}},
         rovavuzi,
         40},
    };
    for (const Case& c : cases) {
        Prefs().GameType = c.game;
        // Booking a meld can narrow the right to meld, so it is reopened for the next case.
        Game().PlayerMayMeld = -1;
        Select(c.hand, c.earlier, c.meld);
        EXPECT_GT(Meld(), 0) << c.name;
        EXPECT_EQ(LastEntry().Points, c.points) << c.name;
    }
}

TEST_F(RegisterTest, TheMeldIsBookedOnTheRoundAndItsCards) {
    Prefs().GameType = 0;
    // Clubs are trumps here, so the queen and king of hearts make a plain marriage for 20 and not
    // a royal one for 40.
    SetRound(kClubs, Card(kClubs, kJack), 20);
    Select({Card(kHearts, kQueen), Card(kHearts, kKing), Card(kSpades, kNine)}, {},
           {Card(kHearts, kQueen), Card(kHearts, kKing)});
    ASSERT_EQ(Meld(), kMarriage);
    const GameState& g = Game();
    EXPECT_EQ(Scores().ScoreEntryCount, 1);
    EXPECT_EQ(LastEntry().Side, kPlayerSide);
    EXPECT_EQ(LastEntry().Text, QStringLiteral("Marriage"));
    EXPECT_EQ(LastEntry().Points, 20);
    EXPECT_EQ(LastEntry().MeldType, kMarriage);
    // For a marriage the detail is the suit; for four of a kind it is the rank.
    EXPECT_EQ(LastEntry().MeldDetail, kHearts);
    EXPECT_EQ(g.PlayerRoundScore, 20);
    EXPECT_EQ(g.PlayerRoundMeldPoints, 20);
    // The marks are indexed by card code divided by ten and hold the class of the meld the card
    // went into. The nine of spades was in the hand but not highlighted, so its mark stays 0.
    EXPECT_EQ(g.PlayerMeldUse[Card(kHearts, kQueen) / 10], kClassMarriage);
    EXPECT_EQ(g.PlayerMeldUse[Card(kHearts, kKing) / 10], kClassMarriage);
    EXPECT_EQ(g.PlayerMeldUse[Card(kSpades, kNine) / 10], 0);
    EXPECT_EQ(g.PlayerActionCount, 0) << "offline nothing is queued";
    EXPECT_TRUE(cardAreas.boxesCleared.contains(QStringLiteral("ClearScoresheet"))) << "the score sheet is redrawn";
}

TEST_F(RegisterTest, FourOfAKindEntersItsValue) {
    Select({Card(kClubs, kKing), Card(kDiamonds, kKing), Card(kSpades, kKing), Card(kHearts, kKing)});
    ASSERT_EQ(Meld(), kFourKings);
    EXPECT_EQ(LastEntry().MeldDetail, kKing);
    EXPECT_EQ(LastEntry().Points, 80);
}

// The 40 points still reach the round score; only the separate meld total stays at zero under this
// preference.
TEST_F(RegisterTest, ScoreByRoundKeepsNoMeldPointsApart) {
    Prefs().ScoreByRound = true;
    Select({Card(kHearts, kQueen), Card(kHearts, kKing)});
    ASSERT_EQ(Meld(), kRoyalMarriage);
    EXPECT_EQ(Game().PlayerRoundScore, 40);
    EXPECT_EQ(Game().PlayerRoundMeldPoints, 0);
}

TEST_F(RegisterTest, OnlineTheMeldIsQueuedForThePeer) {
    LinkState().OnlineGame = true;
    Select({Card(kSpades, kQueen), Card(kDiamonds, kJack)});
    ASSERT_EQ(Meld(), kRovavuzi);
    const GameState& g = Game();
    ASSERT_EQ(g.PlayerActionCount, 1);
    const ActionRecord& r = g.PlayerActions[1];
    EXPECT_EQ(r[kRecType], kRovavuzi);
    EXPECT_EQ(r[kRecCardCount], 2);
    // The jack comes first in the record although the queen was dealt first, so the queued order
    // is not that of the hand.
    EXPECT_EQ(RecordCard(r, 1), Card(kDiamonds, kJack));
    EXPECT_EQ(RecordCard(r, 2), Card(kSpades, kQueen));
    EXPECT_EQ(r[kRecSide], 0);
    EXPECT_EQ(r[kRecPoints], 40);
}

TEST_F(RegisterTest, AnExchangedDixIsQueuedAsTheTurnedUpCard) {
    LinkState().OnlineGame = true;
    SetRound(kHearts, Card(kHearts, kAce), 20);
    Select({Card(kHearts, kNine, 2)});
    ASSERT_EQ(Meld(), kExchangedDix);
    const ActionRecord& r = Game().PlayerActions[1];
    EXPECT_EQ(r[kRecCardCount], 1);
    // The exchange has put the nine at the bottom of the deck, where the turned-up card lies, so
    // the queued card and that deck position must agree.
    EXPECT_EQ(RecordCard(r, 1), Game().Deck[Game().DeckSize]);
    EXPECT_EQ(RecordCard(r, 1), Card(kHearts, kNine, 2));
    EXPECT_EQ(r[kRecPoints], 10);
}

TEST_F(RegisterTest, ADixScoredByBeingPlayedChangesNoCardAndIsNotQueued) {
    LinkState().OnlineGame = true;
    SetRound(kHearts, Card(kHearts, kNine, 2), 20);
    Select({Card(kHearts, kNine)}, {}, {});
    GameState& g = Game();
    // Set by hand because no meld was highlighted: with a selected count of zero, booking must add
    // the 10 points without marking a card or queueing an action, even though the game is online.
    g.DixPlayScoring = true;
    g.FirstSelectedSlot = 999;
    g.SelectedMeldCount = 0;
    RegisterPlayerMeld(kDix);
    EXPECT_EQ(LastEntry().Text, QStringLiteral("Dix"));
    EXPECT_EQ(LastEntry().Points, 10);
    EXPECT_EQ(LastEntry().MeldDetail, 0);
    EXPECT_EQ(g.PlayerActionCount, 0);
    EXPECT_EQ(g.PlayerMeldUse[Card(kHearts, kNine) / 10], 0);
    EXPECT_EQ(g.PlayerRoundScore, 10);
}

TEST_F(RegisterTest, ADixNotYetExchangedIsExchangedWhenBooked) {
    const int turnedUp = Card(kHearts, kAce);
    SetRound(kHearts, turnedUp, 20);
    Select({Card(kHearts, kNine)}, {}, {});
    GameState& g = Game();
    // These fields stand in for the check's result, one selected card at slot 1. Booking then has
    // to make the swap itself: the nine goes under the deck and the ace takes its slot in the
    // hand.
    g.FirstSelectedSlot = 1;
    g.SelectedMeldCards[1] = Card(kHearts, kNine);
    g.SelectedMeldCount = 1;
    RegisterPlayerMeld(kExchangedDix);
    EXPECT_EQ(g.Deck[g.DeckSize], Card(kHearts, kNine));
    EXPECT_EQ(g.PlayerCards[1], turnedUp);
}

TEST_F(RegisterTest, WhetherThePlayerMayMeldAgain) {
    SetRound(kHearts, Card(kHearts, kNine, 2), 20);
    struct Case {
        const char* name;
        bool multiMeld;
        bool dixMeld;
        bool dixPlus;
        int afterMarriage;
        int afterDix;
    };
    // After the marriage, -1 leaves melding fully open, 1 still lets the dix through and 0 refuses
    // it. In the second case the marriage uses up the turn, so the dix check returns 0 and the
    // value stays 0.
    for (const Case c : {Case{"dixes need not be melded", false, false, false, 1, 1},
                         Case{"dixes must be melded alone", false, true, false, 0, 0},
                         Case{"dixes may be melded beside", false, true, true, 1, 1},
                         Case{"multi-meld", true, false, false, -1, -1}}) {
        Prefs().MultiMeld = c.multiMeld;
        Prefs().DixMeld = c.dixMeld;
        Prefs().DixPlus = c.dixPlus;
        Game().PlayerMayMeld = -1;
        Select({Card(kHearts, kQueen), Card(kHearts, kKing), Card(kHearts, kNine)}, {},
               {Card(kHearts, kQueen), Card(kHearts, kKing)});
        ASSERT_EQ(Meld(), kRoyalMarriage) << c.name;
        EXPECT_EQ(Game().PlayerMayMeld, c.afterMarriage) << c.name;
        // Only the highlight moves to the nine at slot 3. Another Select would lay out the cards
        // afresh, while the dix must follow the marriage in the same turn.
        Game().PlayerHilites.Fill(false);
        Game().PlayerHilites[3] = true;
        Game().HiliteCount = 1;
        EXPECT_EQ(Meld(), c.afterMarriage == 0 ? 0 : kDix) << c.name;
        EXPECT_EQ(Game().PlayerMayMeld, c.afterDix) << c.name;
    }
}

TEST_F(RegisterTest, ADixFirstLeavesTheTurnsMeldOpen) {
    SetRound(kHearts, Card(kHearts, kNine, 2), 20);
    Select({Card(kHearts, kNine)});
    ASSERT_EQ(Meld(), kDix);
    // In the opposite order the dix does not use up the turn: the value stays -1, not the 1 seen
    // after a marriage.
    EXPECT_EQ(Game().PlayerMayMeld, -1);
}

}  // namespace
}  // namespace rvz::testing
