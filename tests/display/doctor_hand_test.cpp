#include "display/cards/doctor_hand.h"

#include "core/error_report.h"
#include "model/hands.h"
#include "model/link_state.h"
#include "table_cards_fixture.h"

#include <gtest/gtest.h>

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
    ShowCardsOnTable(true, 1);
    g.PlayerSelect = 1;
    cardAreas->cardsDrawn.clear();
    SelectedCardOnTable(399, 289);
    EXPECT_EQ(g.Deck[48], kNineOfClubs);
    EXPECT_EQ(g.TrumpSuit, kHearts) << "the trump suit was fixed";
    EXPECT_TRUE(Drawn("Upcard").isEmpty());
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
