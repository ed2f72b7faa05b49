/*
 * Checks the sorting and laying out of both hands. The slots hold the hand first, then a gap of
 * empty slots, then the meld groups, whose first slots are listed in PlayerMeldStart or
 * OpponentMeldStart up to an entry not in use. A sort closes the holes in the hand, orders it by
 * suit or value, sets the groups behind it again and updates starts, types and counters together.
 * The tests fill the shared game state, run one sort or swap and compare the slots afterwards.
 */
#include "model/sorting.h"

#include "model/cards.h"
#include "model/hand_geometry.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace rvz {
namespace {

constexpr int E = kEmptySlot;

// Sets up a game in which melds are still on the table and hands are sorted by suit; a test that
// needs otherwise changes the state after this. The helpers turn the slots, numbered from 1, into
// vectors numbered from 0 and back.
class SortingTest : public testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Plenty left in the stock: meld groups stay on the table.
        Game().DeckSize = 48;
        Game().StockPointer = 30;
        Game().HandSortBySuit = true;
    }
    // Fills the player's slots; groups start at the given slots (types 10, 11, ...).
    static void SetPlayer(const std::vector<int>& slots, const std::vector<int>& groupStarts = {}) {
        GameState& g = Game();
        int empty = 0;
        for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
            g.PlayerCards[i + 1] = slots[i];
            if (slots[i] == E) ++empty;
        }
        g.PlayerCardCount = static_cast<int>(slots.size());
        g.PlayerMeldedCount = empty;
        // Holes inside groups and gaps are counted as well, so hand count plus melded count always
        // equals the slot count.
        g.PlayerHandCount = g.PlayerCardCount - empty;
        for (int i = 0; i < static_cast<int>(groupStarts.size()); ++i) {
            g.PlayerMeldStart[i + 1] = groupStarts[i];
            // Each group gets a type of its own, so a type left behind when its group moves can be
            // noticed.
            g.PlayerMeldType[i + 1] = 10 + i;
        }
    }
    static std::vector<int> PlayerSlots() {
        const GameState& g = Game();
        std::vector<int> slots;
        // Reading stops at the card count, so comparing the vectors checks the count too and
        // ignores old cards beyond it.
        for (int i = 1; i <= g.PlayerCardCount; ++i) slots.push_back(g.PlayerCards[i]);
        return slots;
    }
    static std::vector<int> OpponentSlots() {
        const GameState& g = Game();
        std::vector<int> slots;
        for (int i = 1; i <= g.OpponentCardCount; ++i) slots.push_back(g.OpponentCards[i]);
        return slots;
    }
};

constexpr int SevenClubs = CardCodeOf(kClubs, kSeven, 1);
constexpr int AceHearts = CardCodeOf(kHearts, kAce, 2);
constexpr int QueenSpades = CardCodeOf(kSpades, kQueen, 1);
constexpr int KingDiamonds = CardCodeOf(kDiamonds, kKing, 2);
constexpr int KingClubs = CardCodeOf(kClubs, kKing, 1);
constexpr int JackSpades = CardCodeOf(kSpades, kJack, 1);

// The suits run clubs, diamonds, spades, hearts. The hole in slot 2 disappears, which brings the
// melded count to 0, and SortHighLow gives the same list backwards.
TEST_F(SortingTest, BySuitLowToHighAndTheExactReverse) {
    SetPlayer({AceHearts, E, SevenClubs, QueenSpades, KingDiamonds});
    SortPlayer(1);
    EXPECT_EQ(PlayerSlots(), (std::vector<int>{SevenClubs, KingDiamonds, QueenSpades, AceHearts}));
    EXPECT_EQ(Game().PlayerMeldedCount, 0);
    EXPECT_EQ(Game().PlayerHandCount, 4);
    Prefs().SortHighLow = true;
    SortPlayer(1);
    EXPECT_EQ(PlayerSlots(), (std::vector<int>{AceHearts, QueenSpades, KingDiamonds, SevenClubs}));
}

TEST_F(SortingTest, ByValueTheSevensComeFirstInSuitOrder) {
    Game().HandSortBySuit = false;
    const int sevenHearts2 = CardCodeOf(kHearts, kSeven, 2);
    const int sevenClubs2 = CardCodeOf(kClubs, kSeven, 2);
    const int sevenDiamonds2 = CardCodeOf(kDiamonds, kSeven, 2);
    const int sevenSpades1 = CardCodeOf(kSpades, kSeven, 1);
    const int aceClubs = CardCodeOf(kClubs, kAce, 1);
    SetPlayer({sevenHearts2, aceClubs, SevenClubs, sevenDiamonds2, sevenClubs2, sevenSpades1});
    SortPlayer(1);
    // Equal values are ordered by suit, and equal cards by copy, so the first seven of clubs comes
    // before the second.
    EXPECT_EQ(PlayerSlots(), (std::vector<int>{SevenClubs, sevenClubs2, sevenDiamonds2, sevenSpades1, sevenHearts2, aceClubs}));

    const int nineHearts = CardCodeOf(kHearts, kNine, 1);
    const int nineClubs = CardCodeOf(kClubs, kNine, 2);
    const int jackClubs = CardCodeOf(kClubs, kJack, 1);
    SetPlayer({jackClubs, nineHearts, AceHearts, nineClubs});
    SortPlayer(1);
    // Suit counts before copy: the second nine of clubs precedes the first nine of hearts.
    EXPECT_EQ(PlayerSlots(), (std::vector<int>{nineClubs, nineHearts, jackClubs, AceHearts}));
}

TEST_F(SortingTest, AKeptOrderOnlyLosesItsHolesAndNeverTurnsRound) {
    Prefs().SortHighLow = true;
    Game().HandUnsorted = true;
    SetPlayer({AceHearts, E, SevenClubs, QueenSpades});
    SortPlayer(1);
    EXPECT_EQ(PlayerSlots(), (std::vector<int>{AceHearts, SevenClubs, QueenSpades}));
    // Sorting again must change nothing; if SortHighLow reversed a kept order, the hand would flip
    // on every call.
    SortPlayer(1);
    EXPECT_EQ(PlayerSlots(), (std::vector<int>{AceHearts, SevenClubs, QueenSpades}));
    Game().HandUnsorted = false;
    SortPlayer(4);
    EXPECT_EQ(PlayerSlots(), (std::vector<int>{AceHearts, SevenClubs, QueenSpades})) << "mode 4 keeps it too";
}

TEST_F(SortingTest, MeldGroupsLieAGapBehindTheHand) {
    // 12 cards held, 3 of them in one group; the gap is the 4 slices of one card.
    const std::vector<int> hand = {640, 630, 170, 180, 410, 420, 330, 340, 250};
    std::vector<int> slots = hand;
    slots.insert(slots.end(), {E, E, KingClubs, CardCodeOf(kClubs, kQueen, 1), CardCodeOf(kClubs, kJack, 1)});
    // Nine hand cards and two empty slots put the group at slot 12. The sort widens the gap to
    // four, so the group starts at 9 + 4 + 1 = 14.
    SetPlayer(slots, {12});
    SortPlayer(1);
    const GameState& g = Game();
    EXPECT_EQ(g.PlayerCardCount, 16);
    EXPECT_EQ(g.PlayerMeldedCount, 4);
    EXPECT_EQ(g.PlayerHandCount, 12);
    EXPECT_EQ(g.PlayerMeldStart[1], 14);
    // The entry after the last group has to be kNoGroup, because counting the groups stops there.
    EXPECT_EQ(g.PlayerMeldStart[2], kNoGroup);
    for (int slot = 10; slot <= 13; ++slot) EXPECT_EQ(g.PlayerCards[slot], E);
    EXPECT_EQ(g.PlayerCards[14], KingClubs) << "a group keeps its order";
    EXPECT_EQ(g.PlayerMeldType[1], 10);

    // 11 cards held (one played from the hand): one more empty slot in the gap.
    Game().PlayerCards[1] = E;
    // The card was taken out of its slot directly, so both counters are adjusted by hand to keep
    // their sum at 16.
    ++Game().PlayerMeldedCount;
    --Game().PlayerHandCount;
    SortPlayer(1);
    EXPECT_EQ(g.PlayerCardCount, 16);
    // Eight hand cards and five empty slots leave the group at 14, so it does not shift when a
    // card is played.
    EXPECT_EQ(g.PlayerMeldStart[1], 14);
    for (int slot = 9; slot <= 13; ++slot) EXPECT_EQ(g.PlayerCards[slot], E);
}

TEST_F(SortingTest, AGroupWithoutCardsVanishesAndTheOthersMoveUpWithTheirTypes) {
    // Hand of two, then three groups; the middle one's cards have all been played.
    SetPlayer({QueenSpades, SevenClubs, E, E, E, E, KingClubs, 150, E, E, E, E, 640, 630}, {7, 9, 13});
    SortPlayer(1);
    const GameState& g = Game();
    // Two hand cards and a gap of four put the first group at 7. It takes slots 7 and 8, two empty
    // slots follow, and the former third group starts at 11.
    EXPECT_EQ(PlayerSlots(), (std::vector<int>{SevenClubs, QueenSpades, E, E, E, E, KingClubs, 150, E, E, 640, 630}));
    EXPECT_EQ(g.PlayerMeldStart[1], 7);
    EXPECT_EQ(g.PlayerMeldStart[2], 11);
    EXPECT_EQ(g.PlayerMeldStart[3], kNoGroup);
    EXPECT_EQ(g.PlayerMeldType[1], 10);
    EXPECT_EQ(g.PlayerMeldType[2], 12) << "the type follows its group";
    // Four empty slots behind the hand and two between the groups make 6, next to the 6 cards
    // held.
    EXPECT_EQ(g.PlayerMeldedCount, 6);
    EXPECT_EQ(g.PlayerHandCount, 6);
}

TEST_F(SortingTest, WithTheStockDownToOneCardTheMeldsJoinTheHand) {
    SetPlayer({QueenSpades, E, E, E, E, KingClubs, 640}, {6});
    // With the pointer on the last card the layout changes: gap and groups go, and all the cards
    // are sorted as one hand.
    Game().StockPointer = Game().DeckSize;  // only the turned-up card is left
    Game().PlayerMeldGroupCount = 1;
    SortPlayer(1);
    EXPECT_EQ(PlayerSlots(), (std::vector<int>{KingClubs, QueenSpades, 640}));
    EXPECT_EQ(Game().PlayerMeldStart[1], kNoGroup);
    EXPECT_EQ(Game().PlayerMeldGroupCount, 0);
}

TEST_F(SortingTest, HighlightsAndTheTakenCardFollowTheirCards) {
    SetPlayer({AceHearts, QueenSpades, SevenClubs, KingDiamonds});
    GameState& g = Game();
    g.PlayerHilites[1] = true;
    g.PlayerHilites[3] = true;
    g.TakenCardSlot = 2;
    g.DraggedCardSlot = 4;
    // The ace goes from slot 1 to 4, the queen from 2 to 3, the seven from 3 to 1 and the king
    // from 4 to 2. The highlights on 1 and 3 therefore move to 4 and 1, and the taken card to 3,
    // while the dragged slot is cleared.
    SortPlayer(1);
    EXPECT_EQ(PlayerSlots(), (std::vector<int>{SevenClubs, KingDiamonds, QueenSpades, AceHearts}));
    EXPECT_TRUE(g.PlayerHilites[1]);
    EXPECT_FALSE(g.PlayerHilites[2]);
    EXPECT_FALSE(g.PlayerHilites[3]);
    EXPECT_TRUE(g.PlayerHilites[4]);
    EXPECT_EQ(g.HiliteCount, 2);
    EXPECT_EQ(g.TakenCardSlot, 3);
    EXPECT_EQ(g.DraggedCardSlot, 0);
    // A units digit other than 0 would be a leftover mark and would make comparisons of whole
    // codes fail.
    for (int slot = 1; slot <= 4; ++slot) EXPECT_EQ(g.PlayerCards[slot] % 10, 0) << "no mark is left behind";
}

TEST_F(SortingTest, TheIncompleteMeldNamesTheLastGroup) {
    SetPlayer({QueenSpades, E, E, E, E, KingClubs, E, E, E, E, 640}, {6, 11});
    // The count is set too high on purpose; the two groups, at slots 6 and 11, must bring it down
    // to 2.
    Game().PlayerMeldGroupCount = 3;
    SortPlayer(4);
    EXPECT_EQ(Game().PlayerMeldGroupCount, 2) << "the last group is the second";
    EXPECT_EQ(PlayerMeldCount(), 2);
}

TEST_F(SortingTest, TheOpponentIsSortedAndLaidOutAlike) {
    GameState& g = Game();
    HandGeometry().OpponentMeldGap = 2;
    const std::vector<int> slots = {AceHearts, E, SevenClubs, KingClubs, E, 640, 630};
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) g.OpponentCards[i + 1] = slots[i];
    g.OpponentCardCount = 7;
    g.OpponentMeldedCount = 2;
    // As with the player, the counters cover the whole row: 5 cards and 2 holes in 7 slots.
    g.OpponentHandCount = 5;
    g.OpponentMeldStart[1] = 6;
    Prefs().SortHighLow = true;
    SortOpponent();
    // The three hand cards close up and run from high to low, while the group keeps 640 before 630
    // and moves from slot 6 to 7 behind three empty slots.
    EXPECT_EQ(OpponentSlots(), (std::vector<int>{AceHearts, KingClubs, SevenClubs, E, E, E, 640, 630}));
    EXPECT_EQ(g.OpponentMeldStart[1], 7);
    EXPECT_EQ(g.OpponentMeldedCount, 3);
    EXPECT_EQ(g.OpponentHandCount, 5);
}

TEST_F(SortingTest, TheLastMeldIsOrderedBySuitThenValue) {
    SetPlayer({AceHearts, E, E, E, E, QueenSpades, KingClubs, JackSpades}, {6});
    SortLastPlayerMeld();
    // Only the slots from the last group's start onwards are reordered; the ace and the gap stay.
    // Clubs come before spades, and within spades the jack comes before the queen.
    EXPECT_EQ(PlayerSlots(), (std::vector<int>{AceHearts, E, E, E, E, KingClubs, JackSpades, QueenSpades}));

    GameState& g = Game();
    g.OpponentCards[1] = 640;
    g.OpponentCards[2] = E;
    g.OpponentCards[3] = QueenSpades;
    g.OpponentCards[4] = KingDiamonds;
    g.OpponentCardCount = 4;
    // The group starts at slot 3, so 640 and the hole before it are left alone.
    g.OpponentMeldStart[1] = 3;
    SortLastOppMeld();
    EXPECT_EQ(OpponentSlots(), (std::vector<int>{640, E, KingDiamonds, QueenSpades}));
}

TEST_F(SortingTest, MeldGroupCountStopsAtTheFirstEntryNotInUse) {
    GameState& g = Game();
    // Three different values mark an entry as unused, and each of them has to end the count.
    for (const int marker : {kNoGroup, 0, kEmptySlot}) {
        g.PlayerMeldStart[1] = marker;
        EXPECT_EQ(PlayerMeldCount(), 0) << marker;
    }
    g.PlayerMeldStart[1] = 5;
    g.PlayerMeldStart[2] = 9;
    g.PlayerMeldStart[3] = kNoGroup;
    EXPECT_EQ(PlayerMeldCount(), 2);
}

TEST_F(SortingTest, SwappingExchangesTheCardsButNotTheGroups) {
    SetPlayer({AceHearts, E, SevenClubs}, {3});
    GameState& g = Game();
    g.OpponentCards[1] = QueenSpades;
    g.OpponentCardCount = 1;
    g.OpponentMeldedCount = 0;
    g.OpponentHandCount = 1;
    SwapCards();
    EXPECT_EQ(PlayerSlots(), (std::vector<int>{QueenSpades}));
    // The hole travels with the cards and the counters change sides too, so the opponent now has 2
    // cards and 1 empty slot.
    EXPECT_EQ(OpponentSlots(), (std::vector<int>{AceHearts, E, SevenClubs}));
    EXPECT_EQ(g.PlayerHandCount, 1);
    EXPECT_EQ(g.OpponentHandCount, 2);
    EXPECT_EQ(g.OpponentMeldedCount, 1);
    EXPECT_EQ(g.PlayerMeldStart[1], 3) << "the groups stay where they were";
}

}  // namespace
}  // namespace rvz
