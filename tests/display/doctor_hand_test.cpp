#include "display/cards/doctor_hand.h"

#include "core/error_report.h"
#include "core/state.h"
#include "model/hands.h"
#include "model/link_state.h"
#include "table_cards_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace rvz::testing {
namespace {

// The fixture's mat is 400 x 290; at the standard size the spread's rows lie 64 pixels apart.
class DoctorHandTest : public TableCardsTest {
protected:
    void SetUp() override {
        TableCardsTest::SetUp();
        // The 48-card pack in code order, nines to aces: its last card, the turned-up trump, is
        // the second ace of hearts.
        GameState& g = Game();
        int i = 0;
        for (int suit = 1; suit <= 4; ++suit) {
            for (int sortValue = 5; sortValue <= 16; ++sortValue) g.Deck[++i] = 10 * (sortValue + 16 * (suit - 1));
        }
        g.TurnUpCard = g.Deck[48];
        g.TrumpSuit = SuitOf(g.TurnUpCard);
        PlayerHand({kNineOfClubs, C(kDiamonds, kKing)});
        cardAreas->cardsDrawn.clear();
    }
    static std::pair<int, int> Spot(int column, int row, double stepX) { return {CInt(column * stepX), CInt(row * 64.0)}; }
    // A click a little inside a card of the 48-card spread, with a card of the hand selected.
    static void Click(int card, int held) {
        Game().PlayerSelect = PlayerSeq(held);
        const auto [x, y] = Spot((card / 10 - 1) % 16 - 4, (card / 10 - 1) / 16, 327 / 11.0);
        SelectedCardOnTable(x + 5, y + 5);
    }

    static constexpr int kNineOfClubs = 50;
    static constexpr int kSecondAceOfHearts = 640;
};

TEST_F(DoctorHandTest, TheWholePackIsSpreadWithThePlayersCardsTinted) {
    const struct {
        int deckSize;
        int perRow;
        int firstValue;
    } cases[] = {{48, 12, 5}, {64, 16, 1}};
    for (const auto& c : cases) {
        Game().DeckSize = c.deckSize;
        DiscardArea().SetVisible(true);
        TableMat().SetEnabled(false);
        cardAreas->cardsDrawn.clear();
        mainWindow.calls.clear();
        cardAreas->boxesCleared.clear();
        TableMat().Dc().Fill(RGB(7, 7, 7));
        const int hiliteColour = Prefs().CardHiliteColor;
        ShowCardsOnTable(true, 1);
        const double stepX = (400 - 71 - 2) / static_cast<double>(c.perRow - 1);
        QStringList expected;
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < c.perRow; ++column) {
                const int card = 10 * (c.firstValue + column + 16 * row);
                const auto [x, y] = Spot(column, row, stepX);
                expected << FaceCopy(QStringLiteral("Table"), x, y, card, PlayerSeq(card) == 0 ? kFace : gdi::rop::NotSrcCopy);
            }
        }
        EXPECT_EQ(Drawn("Table"), expected) << c.deckSize;
        EXPECT_EQ(TableMat().Point(398, 100), kMat) << c.deckSize << ": the mat painted first";
        EXPECT_EQ(Prefs().CardHiliteColor, hiliteColour) << "the grey tint is put back";
        EXPECT_TRUE(TableCards().DoctorHandActive);
        EXPECT_TRUE(mainWindow.calls.contains(QStringLiteral("DisableMenus")));
        EXPECT_FALSE(DiscardArea().Visible());
        EXPECT_TRUE(TableMat().Enabled());
        ShowCardsOnTable(false, 0);
        EXPECT_FALSE(TableCards().DoctorHandActive);
        EXPECT_TRUE(DiscardArea().Visible()) << "the trick area as it was";
        EXPECT_FALSE(TableMat().Enabled()) << "the table as it was";
        EXPECT_TRUE(mainWindow.calls.contains(QStringLiteral("EnableMenus")));
        EXPECT_TRUE(cardAreas->boxesCleared.contains(QStringLiteral("ClearDiscard(True)"))) << "the mat applied again";
    }
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(DoctorHandTest, EndingWithTheTrickAreaHiddenKeepsItHidden) {
    DiscardArea().SetVisible(false);
    ShowCardsOnTable(true, 1);
    ShowCardsOnTable(false, 0);
    EXPECT_FALSE(DiscardArea().Visible());
}

TEST_F(DoctorHandTest, AClickedCardChangesPlacesWithTheSelectedOne) {
    GameState& g = Game();
    ShowCardsOnTable(true, 1);
    // Beyond the last column and below the last row: the second ace of hearts, the turned-up card.
    g.PlayerSelect = 1;
    g.Deck[48] = kSecondAceOfHearts + 3;
    g.TurnUpCard = kSecondAceOfHearts + 3;
    cardAreas->cardsDrawn.clear();
    SelectedCardOnTable(399, 289);
    EXPECT_EQ(g.Deck[1], kSecondAceOfHearts) << "the nine's place in the pack";
    EXPECT_EQ(g.Deck[48], kNineOfClubs + 3) << "units digits kept";
    EXPECT_EQ(g.TurnUpCard, kNineOfClubs + 3) << "the card a replay turns up follows the swap";
    EXPECT_NE(PlayerSeq(kSecondAceOfHearts), 0) << "in the hand";
    EXPECT_EQ(PlayerSeq(kNineOfClubs), 0);
    EXPECT_EQ(g.PlayerSelect, 0);
    EXPECT_EQ(g.TrumpSuit, kClubs);
    EXPECT_EQ(Drawn("Upcard"), QStringList{FaceCopy(QStringLiteral("Upcard"), 0, 0, kNineOfClubs + 3)});
    EXPECT_TRUE(statusItems.contains(QStringLiteral("DrawButtonDown(16)")));
    EXPECT_EQ(Drawn("Table").size(), 48) << "the spread drawn again";
    EXPECT_FALSE(Drawn("PlayerArea").isEmpty()) << "the hand drawn again";
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(DoctorHandTest, TheTrumpCardStaysOnceOnlyItIsLeft) {
    GameState& g = Game();
    g.StockPointer = 48;
    const int kingOfHearts = C(kHearts, kKing);
    PlayerHand({kNineOfClubs, kingOfHearts});
    ShowCardsOnTable(true, 1);
    cardAreas->cardsDrawn.clear();
    Click(kSecondAceOfHearts, kingOfHearts);
    EXPECT_EQ(g.Deck[48], kingOfHearts) << "a trump for the trump card";
    EXPECT_EQ(g.TurnUpCard, kingOfHearts);
    EXPECT_EQ(g.TrumpSuit, kHearts) << "the trump suit was fixed";
    EXPECT_TRUE(Drawn("Upcard").isEmpty());
}

// A swap is made only where the round stays one its rules can have: the trump suit changes only
// with the turned-up card while it lies under the stock, so the card turned up as dealt and the
// card at the pack's end keep their suit once the dix was exchanged or only the trump card is
// left; and each trick played keeps its winner. Any other click rings the bell and changes
// nothing, the hand card still selected. (The 48-card pack in code order, trumps hearts.)
TEST_F(DoctorHandTest, ASwapThatWouldUndoTheTrumpsOrATricksWinnerIsRefused) {
    const int kingOfHearts = C(kHearts, kKing);
    const int nineOfHearts = C(kHearts, kNine);
    const int aceOfClubs = C(kClubs, kAce);
    const int nineOfDiamonds = C(kDiamonds, kNine);
    const int kingOfDiamonds = C(kDiamonds, kKing);
    const auto dixExchanged = [=] {
        // The opponent laid the dix under the stock and took the turned-up card.
        Game().Deck[48] = nineOfHearts;
        OpponentHand({kSecondAceOfHearts});
    };
    const auto onlyTheTrumpCardLeft = [] { Game().StockPointer = 48; };
    const auto trickWonByTheLead = [=] {
        // The player led the ace of clubs, the opponent threw the nine of diamonds.
        GameState& g = Game();
        g.PlayedCount = 2;
        g.PlayedCards[1] = aceOfClubs + 2;
        g.PlayedCards[2] = nineOfDiamonds + 1;
    };
    const struct {
        const char* name;
        std::function<void()> position;
        int held;
        int clicked;
        bool swapped;
    } cases[] = {
        {"exchanged: the turned-up card for a plain card", dixExchanged, kNineOfClubs, kSecondAceOfHearts, false},
        {"exchanged: the turned-up card for a trump", dixExchanged, kingOfHearts, kSecondAceOfHearts, true},
        {"exchanged: the dix under the stock for a plain card", dixExchanged, kNineOfClubs, nineOfHearts, false},
        {"exchanged: the dix under the stock for a trump", dixExchanged, kingOfHearts, nineOfHearts, true},
        {"the trump card alone left: a plain card", onlyTheTrumpCardLeft, kNineOfClubs, kSecondAceOfHearts, false},
        {"new trumps that would turn a trick", trickWonByTheLead, kingOfDiamonds, kSecondAceOfHearts, false},
        {"new trumps that leave the tricks as they were", trickWonByTheLead, kNineOfClubs, kSecondAceOfHearts, true},
        {"a card of a trick that still wins it", trickWonByTheLead, kingOfHearts, aceOfClubs, true},
        {"a card of a trick that would win it", trickWonByTheLead, kingOfHearts, nineOfDiamonds, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        PlayerHand({kNineOfClubs, kingOfHearts, kingOfDiamonds});
        c.position();
        GameState& g = Game();
        ShowCardsOnTable(true, 1);
        const auto deck = g.Deck;
        const int bells = Core().BellsRung;
        Click(c.clicked, c.held);
        if (c.swapped) {
            EXPECT_NE(PlayerSeq(c.clicked), 0);
            EXPECT_EQ(PlayerSeq(c.held), 0);
            EXPECT_EQ(Core().BellsRung, bells);
        } else {
            EXPECT_EQ(PlayerSeq(c.clicked), 0);
            EXPECT_TRUE(g.Deck == deck);
            EXPECT_EQ(g.PlayerSelect, PlayerSeq(c.held)) << "the hand card is still selected";
            EXPECT_EQ(Core().BellsRung, bells + 1);
        }
        EXPECT_EQ(SuitOf(g.TurnUpCard), g.TrumpSuit);
        EXPECT_EQ(SuitOf(g.Deck[48]), g.TrumpSuit);
        for (int i = 2; i <= g.PlayedCount; i += 2)
            EXPECT_FALSE(FollowerWinsTrick(g.PlayedCards[i - 1], g.PlayedCards[i], g.TrumpSuit)) << "the lead wins trick " << i / 2;
        EXPECT_TRUE(ReportedErrors().empty());
    }
}

TEST_F(DoctorHandTest, AHeldCardOrNoSelectionChangesNothing) {
    GameState& g = Game();
    ShowCardsOnTable(true, 1);
    const auto deck = g.Deck;
    cardAreas->cardsDrawn.clear();
    Click(C(kDiamonds, kKing), kNineOfClubs);
    EXPECT_TRUE(g.Deck == deck) << "the player's own card";
    EXPECT_EQ(g.PlayerCards[1], kNineOfClubs);
    EXPECT_EQ(g.PlayerSelect, 1);
    g.PlayerSelect = 0;
    SelectedCardOnTable(5, 5);
    EXPECT_TRUE(g.Deck == deck) << "no hand card selected";
    EXPECT_EQ(g.PlayerCards[1], kNineOfClubs);
    EXPECT_TRUE(cardAreas->cardsDrawn.isEmpty());
}

TEST_F(DoctorHandTest, TheCardIsTakenFromTheOpponentOrTheTricks) {
    GameState& g = Game();
    const int tenOfSpades = C(kSpades, kTen);
    const int queenOfHearts = C(kHearts, kQueen);
    OpponentHand({C(kClubs, kAce), tenOfSpades + 1});
    g.PlayedCount = 2;
    g.PlayedCards[1] = queenOfHearts;
    g.PlayedCards[2] = tenOfSpades;
    ShowCardsOnTable(true, 1);

    g.OpponentFaceUp = false;
    cardAreas->cardsDrawn.clear();
    Click(tenOfSpades, kNineOfClubs);
    EXPECT_EQ(g.OpponentCards[2], kNineOfClubs + 1);
    EXPECT_EQ(g.PlayedCards[2], tenOfSpades) << "found with the opponent: the tricks stay";
    EXPECT_TRUE(Drawn("OpponentArea").isEmpty()) << "a hidden hand shows nothing new";

    Click(queenOfHearts, tenOfSpades);
    EXPECT_EQ(g.PlayedCards[1], tenOfSpades) << "the card the player held now lies in the trick";
    EXPECT_NE(PlayerSeq(queenOfHearts), 0);

    g.OpponentFaceUp = true;
    Click(C(kClubs, kAce), queenOfHearts);
    EXPECT_TRUE(g.OpponentCards[1] / 10 == queenOfHearts / 10 || g.OpponentCards[2] / 10 == queenOfHearts / 10);
    EXPECT_FALSE(Drawn("OpponentArea").isEmpty()) << "an open hand is sorted and drawn";
}

TEST_F(DoctorHandTest, NothingWhileAnOnlineGameRuns) {
    LinkState().OnlineGame = true;
    ShowCardsOnTable(true, 1);
    EXPECT_FALSE(TableCards().DoctorHandActive);
    EXPECT_TRUE(Drawn("Table").isEmpty());
    EXPECT_TRUE(mainWindow.calls.isEmpty());
}

TEST_F(DoctorHandTest, ASelectionPastTheHandIsReported) {
    ShowCardsOnTable(true, 1);
    Game().PlayerSelect = 71;
    SelectedCardOnTable(5, 70);
    ASSERT_EQ(ReportedErrors().size(), 1u);
    EXPECT_EQ(ReportedErrors()[0].number, err::SubscriptOutOfRange);
    EXPECT_EQ(ReportedErrors()[0].location, QStringLiteral("Carddisp:SelectedCardOnTable (5, 70)"));
}

}  // namespace
}  // namespace rvz::testing
