#include "display/cards/doctor_hand.h"

#include "core/error_report.h"
#include "core/state.h"
#include "model/hands.h"
#include "model/link_state.h"
#include "model/meld_codes.h"
#include "table_cards_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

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
// left; each trick played keeps its winner; and a dix that scored at the pack's end (exchanged
// there, or turned up for the dealer's points), or as it was played from the hand, stays there. Any other click rings the bell and
// changes nothing, the hand card still selected. (The 48-card pack in code order, trumps hearts.)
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
    const auto dixTurnedUp = [=](bool scored) {
        return [=] {
            Game().Deck[48] = Game().TurnUpCard = nineOfHearts;
            Prefs().DixDealt = scored;
        };
    };
    const auto onlyTheTrumpCardLeft = [] { Game().StockPointer = 48; };
    const auto dixLedFromTheHand = [=](bool dixMeld, std::vector<int> hand) {
        return [=] {
            // The opponent led the dix of trumps from its hand in the stock phase: without
            // "DixMeld" it scored there as a dix declared.
            GameState& g = Game();
            g.PlayedCount = 1;
            g.PlayedCards[1] = nineOfHearts + kPlayedByOpponent;
            Prefs().DixMeld = dixMeld;
            PlayerHand(hand);
        };
    };
    const int secondNineOfHearts = C(kHearts, kNine, 2);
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
        {"exchanged: the dix under the stock, which scored there, for a trump", dixExchanged, kingOfHearts, nineOfHearts, false},
        {"the dix turned up, which scored for the dealer, for a trump", dixTurnedUp(true), kingOfHearts, nineOfHearts, false},
        {"the dix turned up, which scored nothing, for a trump", dixTurnedUp(false), kingOfHearts, nineOfHearts, true},
        {"a dix that scored as it was led from the hand, for a trump", dixLedFromTheHand(false, {kNineOfClubs, kingOfHearts}),
         kingOfHearts, nineOfHearts, false},
        {"a dix that scored as it was led from the hand, for its other copy",
         dixLedFromTheHand(false, {kNineOfClubs, secondNineOfHearts}), secondNineOfHearts, nineOfHearts, true},
        {"a dix led from the hand that scored nothing (\"DixMeld\"), for a trump", dixLedFromTheHand(true, {kNineOfClubs, kingOfHearts}),
         kingOfHearts, nineOfHearts, true},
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

// Records the swaps the undo's snapshots are asked to take.
class SwapsInUndo final : public DisplaySavedNeighbour {
public:
    void SwapCardsInUndo(int number, int other) override { swaps.push_back({number, other}); }
    std::vector<std::pair<int, int>> swaps;
};

// A card that stands in a meld of either side changes places only with its other copy, which
// takes over what it served in melds: any other card would leave a meld on the table that is no
// meld ("Forty Jacks" as J J Q J) or points scored for cards no longer in it. Such a click rings
// the bell and changes nothing, the undo's snapshots included, the hand card still selected. A
// card that stands in no meld changes places as before. The player: the nine of clubs, the king
// of diamonds (back in the hand, counted in a marriage laid this round), "Forty Jacks" on the
// table and the queen of clubs begun as a meld; the opponent: the ten of clubs and a marriage of
// spades on the table; the trick: the king of clubs (of the player's marriage) led, the nine of
// diamonds thrown. (The 48-card pack in code order, trumps hearts.)
TEST_F(DoctorHandTest, ACardOfAMeldChangesPlacesOnlyWithItsOtherCopy) {
    // The meld-class bits of the fours and of the marriages.
    constexpr int kFours = 4;
    constexpr int kMarriages = 1;
    const int jackOfClubs = C(kClubs, kJack);
    const int jackOfDiamonds = C(kDiamonds, kJack);
    const int jacks[] = {jackOfClubs, jackOfDiamonds, C(kSpades, kJack), C(kHearts, kJack)};
    const int kingOfDiamonds = C(kDiamonds, kKing);
    const int queenOfClubs = C(kClubs, kQueen);
    const int tenOfClubs = C(kClubs, kTen);
    const int queenOfSpades = C(kSpades, kQueen);
    const int kingOfClubs = C(kClubs, kKing);
    const int queenOfHearts = C(kHearts, kQueen);  // in the stock
    const struct {
        const char* name;
        int held;
        int clicked;
        bool swapped;
    } cases[] = {
        {"a jack of the meld for a card of the stock", jackOfDiamonds, queenOfHearts, false},
        {"a jack of the meld for a card of the opponent's hand", jackOfDiamonds, tenOfClubs, false},
        {"a jack of the meld for a card of a trick", jackOfDiamonds, C(kDiamonds, kNine), false},
        {"a jack of the meld for a card of the opponent's meld", jackOfDiamonds, queenOfSpades, false},
        {"a jack of the meld for a jack of another suit", jackOfDiamonds, C(kClubs, kJack, 2), false},
        {"a jack of the meld for its other copy", jackOfDiamonds, C(kDiamonds, kJack, 2), true},
        {"a card of the hand counted in a meld, for a card of the stock", kingOfDiamonds, queenOfHearts, false},
        {"a card of the hand counted in a meld, for its other copy", kingOfDiamonds, C(kDiamonds, kKing, 2), true},
        {"a card of the meld begun, for a card of the stock", queenOfClubs, queenOfHearts, false},
        {"a card of the meld begun, for its other copy", queenOfClubs, C(kClubs, kQueen, 2), true},
        {"a card of no meld for a card of the stock", kNineOfClubs, queenOfHearts, true},
        {"a card of no meld for a card of the opponent's hand", kNineOfClubs, tenOfClubs, true},
        {"a card of no meld for a card of the opponent's meld", kNineOfClubs, queenOfSpades, false},
        {"a card of no meld for a card of a trick counted in a meld", kNineOfClubs, kingOfClubs, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        SwapsInUndo undo;
        DisplayNeighbours().saved = &undo;
        GameState& g = Game();
        PlayerHand({kNineOfClubs, kingOfDiamonds, kGap, kGap, jacks[0], jacks[1], jacks[2], jacks[3], kGap, kGap, queenOfClubs});
        g.PlayerMeldStart.Fill(kNoGroup);
        g.PlayerMeldStart[1] = 5;
        g.PlayerMeldType[1] = kFourJacks;
        g.PlayerMeldStart[2] = 11;
        g.PlayerMeldType[2] = 0;
        g.PlayerMeldGroupCount = 2;
        for (const int jack : jacks) g.PlayerMeldUse[jack / 10] = kFours;
        g.PlayerMeldUse[kingOfDiamonds / 10] = kMarriages;
        g.PlayerMeldUse[kingOfClubs / 10] = kMarriages;
        g.PlayerRoundScore = g.PlayerRoundMeldPoints = 60;
        OpponentHand({tenOfClubs, kGap, kGap, C(kSpades, kKing), queenOfSpades});
        g.OpponentMeldStart.Fill(kNoGroup);
        g.OpponentMeldStart[1] = 4;
        g.OpponentMeldType[1] = kMarriage;
        g.OpponentMeldUse[C(kSpades, kKing) / 10] = g.OpponentMeldUse[queenOfSpades / 10] = kMarriages;
        g.PlayedCount = 2;
        g.PlayedCards[1] = kingOfClubs + kPlayedByPlayer;
        g.PlayedCards[2] = C(kDiamonds, kNine) + kPlayedByOpponent;
        ShowCardsOnTable(true, 1);
        const GameState before = g;
        const int bells = Core().BellsRung;
        Click(c.clicked, c.held);
        const auto meldUse = [](const CardSlots& use, int card) { return use[card / 10]; };
        if (c.swapped) {
            EXPECT_NE(PlayerSeq(c.clicked), 0);
            EXPECT_EQ(PlayerSeq(c.held), 0);
            EXPECT_EQ(Core().BellsRung, bells);
            EXPECT_EQ(undo.swaps, (std::vector<std::pair<int, int>>{{c.clicked / 10, c.held / 10}}));
            EXPECT_EQ(meldUse(g.PlayerMeldUse, c.clicked), meldUse(before.PlayerMeldUse, c.held)) << "the meld use follows the card";
            EXPECT_EQ(meldUse(g.PlayerMeldUse, c.held), meldUse(before.PlayerMeldUse, c.clicked));
        } else {
            EXPECT_EQ(Core().BellsRung, bells + 1);
            EXPECT_EQ(g.PlayerSelect, PlayerSeq(c.held)) << "the hand card is still selected";
            EXPECT_TRUE(undo.swaps.empty()) << "nothing of the swap reaches the undo";
            EXPECT_TRUE(g.Deck == before.Deck && g.TurnUpCard == before.TurnUpCard);
            EXPECT_TRUE(g.PlayerCards == before.PlayerCards && g.OpponentCards == before.OpponentCards);
            EXPECT_TRUE(g.PlayedCards == before.PlayedCards);
            EXPECT_TRUE(g.PlayerMeldUse == before.PlayerMeldUse && g.OpponentMeldUse == before.OpponentMeldUse);
        }
        // Whatever the click did, the melds on the table are the melds they were, with their points.
        QList<int> faces;
        for (int slot = g.PlayerMeldStart[1]; slot < g.PlayerMeldStart[2]; ++slot)
            if (g.PlayerCards[slot] != kEmptySlot) faces << SuitOf(g.PlayerCards[slot]) * 10 + ValueOf(g.PlayerCards[slot]);
        EXPECT_EQ(faces, (QList<int>{kClubs * 10 + kJack, kDiamonds * 10 + kJack, kSpades * 10 + kJack, kHearts * 10 + kJack}));
        EXPECT_EQ(g.PlayerMeldType[1], kFourJacks);
        EXPECT_EQ(g.PlayerRoundScore, 60);
        for (int slot = g.OpponentMeldStart[1]; slot <= g.OpponentCardCount; ++slot) {
            if (g.OpponentCards[slot] != kEmptySlot) {
                EXPECT_EQ(SuitOf(g.OpponentCards[slot]), kSpades);
            }
        }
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
