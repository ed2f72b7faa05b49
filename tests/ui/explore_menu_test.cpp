#include "ui_fixture.h"

#include "core/state.h"
#include "model/auto_state.h"
#include "model/hands.h"
#include "model/meld_codes.h"
#include "model/state.h"
#include "ui/menu_explore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace rvz::testing {
namespace {

class ExploreMenuTest : public UiTest {
protected:
    // Nothing seen: no melds, no tricks, the turned-up card alone left in the stock, the
    // opponent's hand empty.
    void SetUp() override {
        UiTest::SetUp();
        GameState& g = Game();
        g.DeckSize = 48;
        g.StockPointer = 48;
        g.Deck[48] = Card(1, 3);
    }
    // The opponent's hand part and one meld group of the given cards.
    static void OpponentMelds(std::initializer_list<int> hand, std::initializer_list<int> meld) {
        GameState& g = Game();
        int slot = 0;
        for (int card : hand) g.OpponentCards[++slot] = card;
        g.OpponentMeldStart[1] = kNoGroup;
        if (meld.size() > 0) {
            g.OpponentCards[++slot] = kEmptySlot;
            g.OpponentMeldStart[1] = slot + 1;
            for (int card : meld) g.OpponentCards[++slot] = card;
        }
        g.OpponentCardCount = slot;
    }
};

const QString kTen(10, QLatin1Char(' '));

// Between rounds (also where the last round's cards played count even) there are no hands to
// swap and nothing to report; in a round the swap waits while a led card is unanswered.
TEST_F(ExploreMenuTest, TheOpeningFollowsTheRoundAndTheTrick) {
    struct Case {
        bool roundInPlay;
        int played;
        bool reports, swap;
    };
    for (const Case& c : {Case{false, 4, false, false}, Case{false, 0, false, false}, Case{false, 5, false, false},
                          Case{true, 4, true, true}, Case{true, 5, true, false}}) {
        SCOPED_TRACE(::testing::Message() << "in play " << c.roundInPlay << ", played " << c.played);
        Game().NoRoundInPlay = !c.roundInPlay;
        Game().PlayedCount = c.played;
        menus->menuexplore.Click();
        for (Menu* item : {&menus->menuRecall, &menus->menudeduce, &menus->menurecded, &menus->menuShowDistribution})
            EXPECT_EQ(item->Enabled(), c.reports) << item->Caption().toStdString();
        EXPECT_EQ(menus->menuswitch.Enabled(), c.swap);
    }
}

// Between the two takes after a stock-phase trick the winner holds a card more than the loser, who
// is owed a take: swapped, the player would hold the fuller hand and still be owed the take, a game
// that cannot go on (its saved game is refused as damaged). The swap waits until both have taken,
// offered or given by any way.
TEST_F(ExploreMenuTest, TheSwapWaitsWhileATakeIsOwed) {
    struct Case {
        const char* name;
        int playerHeld, opponentHeld;
        bool swap;
    };
    for (const Case& c : {Case{"the opponent won and took, the player's take owed", 11, 12, false},
                          Case{"the player won and takes first", 11, 11, true},
                          Case{"both have taken", 12, 12, true}}) {
        SCOPED_TRACE(c.name);
        GameState& g = Game();
        g.NoRoundInPlay = false;
        g.PlayedCount = 4;
        g.PlayStatus = c.playerHeld < c.opponentHeld || c.playerHeld == 11 ? kStatusPlayerTakes : kStatusPlayerPlays;
        g.PlayerCards.Fill(kEmptySlot);
        g.OpponentCards.Fill(kEmptySlot);
        for (int slot = 1; slot <= c.playerHeld; ++slot) g.PlayerCards[slot] = Card(1 + slot % 4, 3 + slot % 6);
        for (int slot = 1; slot <= c.opponentHeld; ++slot) g.OpponentCards[slot] = Card(1 + slot % 4, 3 + slot % 6, 2);
        g.PlayerCardCount = g.PlayerHandCount = c.playerHeld;
        g.OpponentCardCount = g.OpponentHandCount = c.opponentHeld;
        g.PlayerMeldedCount = g.OpponentMeldedCount = 0;
        g.PlayerMeldStart[1] = g.OpponentMeldStart[1] = kNoGroup;
        menus->menuexplore.Click();
        EXPECT_EQ(menus->menuswitch.Enabled(), c.swap);
        ClickmenuSwitch();
        EXPECT_EQ(g.PlayerHandCount, c.swap ? c.opponentHeld : c.playerHeld) << "the command itself";
        EXPECT_EQ(g.OpponentHandCount, c.swap ? c.playerHeld : c.opponentHeld);
    }
}

TEST_F(ExploreMenuTest, TheReportOfTheOpponentsMarriage) {
    OpponentMelds({}, {Card(3, 5), Card(3, 6)});
    ClickmenuRecall(kRecall);
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("You know that the opponent holds:\n") + kTen + QStringLiteral("Spades: Q, K\n"));
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Zodazoda & Ruvuduz  Assistant"));
    EXPECT_EQ(ShownMessages()[0].buttons, QStringList({QStringLiteral("OK"), {}, {}, {}}));
}

TEST_F(ExploreMenuTest, NothingSeenHasItsOwnWordsByMode) {
    const struct {
        int mode;
        const char* text;
    } cases[] = {{kRecall, "Nothing seen to recall."}, {kDeduce, "Nothing to deduce."}, {kRecallAndDeduce, "Nothing seen yet."}};
    for (const auto& c : cases) EXPECT_EQ(RecallReport(c.mode), QString::fromLatin1(c.text)) << c.mode;
}

TEST_F(ExploreMenuTest, SectionsAfterTheFirstStartWithAnEmptyLine) {
    GameState& g = Game();
    // Two cards left in the stock: the next to draw and the turned-up card, which lies face up.
    g.StockPointer = 47;
    g.Deck[47] = Card(4, 8, 1);
    EXPECT_EQ(RecallReport(kDeduce), QStringLiteral("\nYou have not yet seen:\n") + kTen + QStringLiteral("Hearts: A\n"));

    // Both copies of a card played, the player's meld and the stock.
    g.PlayedCount = 2;
    g.PlayedCards[1] = Card(4, 8, 1);
    g.PlayedCards[2] = Card(4, 8, 2);
    g.Deck[47] = Card(2, 4);
    g.PlayerCards[1] = Card(1, 4);
    g.PlayerCards[2] = kEmptySlot;
    g.PlayerCards[3] = Card(1, 5);
    g.PlayerCards[4] = Card(1, 6);
    g.PlayerCardCount = 4;
    g.PlayerMeldStart[1] = 3;
    EXPECT_EQ(RecallReport(kRecallAndDeduce),
              QStringLiteral("\nThe opponent knows you hold:\n") + kTen + QStringLiteral("Clubs: Q, K\n") +
                  QStringLiteral("\nYou know that the tricks contain:\n") + kTen + QStringLiteral("Hearts: A, A\n") +
                  QStringLiteral("\nYou have not yet seen:\n") + kTen + QStringLiteral("Diamonds: J\n"));
}

// The trump card turned up under the stock is seen: the report leaves it out of the unseen
// cards exactly as the distribution marks it as the turn-up, whatever else is still unseen
// (the other copy of the same card included), and whichever card lies there after a dix exchange.
TEST_F(ExploreMenuTest, TheTurnedUpTrumpCardIsNotUnseen) {
    GameState& g = Game();
    struct Case {
        const char* what;
        int turnUp;
        std::initializer_list<int> stock;  // the cards still to draw, before the turn-up
        std::initializer_list<int> opponent;
        const char* unseen;
    };
    const Case cases[] = {
        {"one card to draw", Card(1, 3), {Card(4, 8, 1)}, {}, "Hearts: A"},
        {"the other copy to draw", Card(1, 3), {Card(1, 3, 2), Card(2, 4)}, {}, "Clubs: 9|Diamonds: J"},
        {"the opponent's hand too", Card(3, 7), {Card(3, 7, 2)}, {Card(3, 3), Card(3, 8)}, "Spades: 9, 10, A"},
        {"a dix exchanged in", Card(2, 3, 1), {Card(2, 3, 2), Card(2, 8)}, {}, "Diamonds: 9, A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g.DeckSize = 48;
        g.PlayPhase = 1;
        g.StockPointer = g.DeckSize - static_cast<int>(c.stock.size());
        int at = g.StockPointer;
        for (const int card : c.stock) g.Deck[at++] = card;
        g.Deck[g.DeckSize] = c.turnUp;
        OpponentMelds(c.opponent, {});
        QString expected = QStringLiteral("\nYou have not yet seen:\n");
        for (const QString& line : QString::fromLatin1(c.unseen).split(QLatin1Char('|'))) expected += kTen + line + QStringLiteral("\n");
        EXPECT_EQ(RecallReport(kDeduce), expected);
    }
}

TEST_F(ExploreMenuTest, BusyCommandsRingAndTheHintWaitsForADeal) {
    Core().MenuCommandsBlocked = true;
    ClickmenuRecall(kRecall);
    ClickmenuSwitch();
    ClickmenuAssist();
    ClickmenuHint();
    EXPECT_EQ(Bells(), 4);
    EXPECT_TRUE(ShownMessages().empty());

    Core().MenuCommandsBlocked = false;
    Game().StockPointer = -1;
    ClickmenuHint();
    Game().StockPointer = 10;
    AutoState().AutoActive = true;
    ClickmenuHint();
    EXPECT_EQ(Bells(), 4) << "nothing to hint, and no bell";
    EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(ExploreMenuTest, TheSwapExchangesTheHandsAndForgetsThePlayersMelds) {
    GameState& g = Game();
    g.PlayerCards[1] = Card(1, 3);
    g.PlayerCards[2] = Card(2, 3);
    g.PlayerCards[3] = Card(3, 3);
    g.PlayerCardCount = g.PlayerHandCount = 3;
    g.PlayerMeldStart[1] = kNoGroup;
    OpponentMelds({Card(4, 7), Card(4, 8), Card(4, 4)}, {});
    g.OpponentHandCount = 3;
    g.NoRoundInPlay = false;
    ClickmenuSwitch();
    EXPECT_NE(PlayerSeq(Card(4, 7)), 0) << "the opponent's cards";
    EXPECT_EQ(g.OpponentCardCount, 3);
    EXPECT_EQ(g.PlayerMeldStart[1], kNoGroup);
    EXPECT_TRUE(cardAreas->statusItems.contains(QStringLiteral("DrawButtonDown(13)")));
    EXPECT_TRUE(ReportedErrors().empty());
}

// Both sides have a meld on the table: the player a marriage behind ten cards, the opponent four
// jacks behind eight. Each meld goes with its cards and keeps its type and the classes its cards
// served; the opponent's groups are laid over the player's cards where the player had them, not
// at the slots of the opponent's old layout, and the player's new cards all come into the hand.
TEST_F(ExploreMenuTest, TheSwapTakesEachSidesMeldsWithItsCards) {
    constexpr int kFourOfAKindBit = 4;
    constexpr int kMarriageBit = 8;
    GameState& g = Game();
    g.StockPointer = 30;
    const std::vector<int> playerHand{Card(kClubs, kNine),     Card(kClubs, rvz::kTen),      Card(kClubs, kAce),
                                      Card(kClubs, kKing),     Card(kDiamonds, kNine),  Card(kDiamonds, rvz::kTen),
                                      Card(kDiamonds, kAce),   Card(kDiamonds, kKing),  Card(kDiamonds, kQueen),
                                      Card(kHearts, kNine)};
    const std::vector<int> marriage{Card(kSpades, kQueen), Card(kSpades, kKing)};
    const std::vector<int> jacks{Card(kClubs, kJack), Card(kDiamonds, kJack), Card(kSpades, kJack), Card(kHearts, kJack)};
    int slot = 0;
    for (const int card : playerHand) g.PlayerCards[++slot] = card;
    g.PlayerCards[++slot] = kEmptySlot;
    g.PlayerCards[++slot] = kEmptySlot;
    g.PlayerMeldStart.Fill(kNoGroup);
    g.PlayerMeldStart[1] = slot + 1;
    g.PlayerMeldType[1] = kMarriage;
    for (const int card : marriage) {
        g.PlayerCards[++slot] = card;
        g.PlayerMeldUse[card / 10] = kMarriageBit;
    }
    g.PlayerCardCount = slot;
    g.PlayerMeldedCount = 2;
    g.PlayerHandCount = slot - 2;
    OpponentMelds({Card(kHearts, rvz::kTen), Card(kHearts, kAce), Card(kHearts, kKing), Card(kHearts, kQueen),
                   Card(kSpades, kNine), Card(kSpades, rvz::kTen), Card(kSpades, kAce), Card(kClubs, kQueen)},
                  {Card(kClubs, kJack), Card(kDiamonds, kJack), Card(kSpades, kJack), Card(kHearts, kJack)});
    for (int i = 2; i <= MeldGroupTable::UBound; ++i) g.OpponentMeldStart[i] = kNoGroup;
    g.OpponentMeldType[1] = kFourJacks;
    for (const int card : jacks) g.OpponentMeldUse[card / 10] = kFourOfAKindBit;
    g.OpponentMeldedCount = 1;
    g.OpponentHandCount = g.OpponentCardCount - 1;
    // The player's card just taken and a selected card: marks of cards the player gives away.
    g.TakenCardHilite = true;
    g.TakenCardSlot = 1;
    g.PlayerHilites[2] = true;
    g.HiliteCount = 1;
    g.PlayStatus = kStatusPlayerPlays;
    g.NoRoundInPlay = false;

    ClickmenuSwitch();

    // The player: the opponent's twelve cards, all in the hand, the jacks still known as melded.
    EXPECT_EQ(g.PlayerMeldStart[1], kNoGroup);
    EXPECT_EQ(g.PlayerCardCount, 12);
    EXPECT_EQ(g.PlayerMeldedCount, 0);
    EXPECT_EQ(g.PlayerHandCount, 12);
    for (const int card : jacks) {
        EXPECT_NE(PlayerSeq(card), 0) << card;
        EXPECT_EQ(g.PlayerMeldUse[card / 10], kFourOfAKindBit) << card;
    }
    // The opponent: the player's ten cards in the hand and the marriage alone in its one group.
    const int start = g.OpponentMeldStart[1];
    ASSERT_NE(start, kNoGroup);
    EXPECT_EQ(g.OpponentMeldStart[2], kNoGroup);
    EXPECT_EQ(g.OpponentMeldType[1], kMarriage);
    std::vector<int> hand, group;
    for (int i = 1; i < start; ++i)
        if (g.OpponentCards[i] != kEmptySlot) hand.push_back(g.OpponentCards[i]);
    for (int i = start; i <= g.OpponentCardCount; ++i) group.push_back(g.OpponentCards[i]);
    std::vector<int> sortedHand = hand;
    std::sort(sortedHand.begin(), sortedHand.end());
    std::vector<int> expectedHand = playerHand;
    std::sort(expectedHand.begin(), expectedHand.end());
    EXPECT_EQ(sortedHand, expectedHand);
    EXPECT_EQ(group, marriage);
    EXPECT_EQ(g.OpponentHandCount, 12);
    EXPECT_EQ(g.OpponentCardCount - g.OpponentMeldedCount, 12);
    for (const int card : marriage) EXPECT_EQ(g.OpponentMeldUse[card / 10], kMarriageBit) << card;
    // No card of the new hand is shown as just taken or as selected.
    EXPECT_FALSE(g.TakenCardHilite);
    EXPECT_EQ(g.TakenCardSlot, 0);
    EXPECT_EQ(g.HiliteCount, 0);
    for (int i = 1; i <= g.PlayerCardCount; ++i) EXPECT_FALSE(g.PlayerHilites[i]) << i;
    EXPECT_EQ(g.StatusDisplayText, QStringLiteral("Play a card."));
    EXPECT_TRUE(ReportedErrors().empty());
}

}  // namespace
}  // namespace rvz::testing
