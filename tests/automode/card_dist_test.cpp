/*
 * Tests the card distribution window, which shows suit by suit where the cards of a round have
 * been seen. A test sets hands, melds, played cards and the stock in the shared game state, then
 * loads the window, because loading is what builds the map that DistributionRow reads as text.
 * Other tests call the map builder, the name functions and the mark table directly, or drive the
 * window through its menu command and buttons. Game state, preferences and the automatic flag are
 * global, so they must be set before the window loads.
 */
#include "automode/card_dist.h"

#include "automode/menu_commands.h"
#include "automode_fixture.h"
#include "model/cards.h"
#include "platform/pointer.h"
#include "prefs/state.h"

#include <QWindow>
#include "support/message_recorder.h"
#include "support/on_screen.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

constexpr int ByOpponent(int card) { return card + kPlayedByOpponent; }
constexpr int ByPlayer(int card) { return card + kPlayedByPlayer; }

// A round of the 48-card pack in its stock phase, hearts trumps with the ten of hearts turned up.
class CardDistTest : public AutomodeTest {
protected:
    // The base fixture goes first, as the lines below overwrite the game state. With both meld
    // starts at kNoGroup a hand counts as unmelded until a test says otherwise.
    void SetUp() override {
        AutomodeTest::SetUp();
        GameState& g = Game();
        g.DeckSize = 48;
        // Cards are multiples of ten, which leaves the units digit free for marks such as the +5
        // used below. Position 1 gives 10 * (0 + 4 + 0 + 1) = 50 and position 48 gives 10 * (48 +
        // 4 + 11 + 1) = 640. The added 4 skips the sort values of the sevens and eights, so each
        // suit uses 5 to 16.
        for (int i = 1; i <= 48; ++i) g.Deck[i] = 10 * (16 * ((i - 1) % 4) + 4 + (i - 1) / 4 + 1);
        SetTurnedUp(Card(kHearts, kTen, 2));
        g.StockPointer = 30;
        g.PlayPhase = 1;
        g.PlayerMeldStart.Fill(kNoGroup);
        g.OpponentMeldStart.Fill(kNoGroup);
    }
    // Slots count from 1, and meldStart is the slot where the melded cards begin; earlier slots
    // are the concealed hand. Empty slots passed in the list are counted too, so they keep later
    // cards at their intended slot. Slots past the new count are not cleared.
    static void Hand(bool player, std::initializer_list<int> cards, int meldStart = kNoGroup) {
        GameState& g = Game();
        CardSlots& slots = player ? g.PlayerCards : g.OpponentCards;
        int count = 0;
        for (const int card : cards) slots[++count] = card;
        (player ? g.PlayerCardCount : g.OpponentCardCount) = count;
        (player ? g.PlayerMeldStart : g.OpponentMeldStart)[1] = meldStart;
    }
    // Resetting the count first makes the list replace earlier plays, with the first card at index
    // 1.
    static void Played(std::initializer_list<int> cards) {
        GameState& g = Game();
        g.PlayedCount = 0;
        for (const int card : cards) g.PlayedCards[++g.PlayedCount] = card;
    }
    // The window loaded (its map built and drawn), then closed.
    static QStringList Rows() {
        // Getting the instance loads the form, so this must come before the rows are read.
        CardDist& window = FormInstance<CardDist>();
        QStringList rows;
        for (int suit = 1; suit <= 4; ++suit) rows << DistributionRow(suit);
        window.Unload();
        // Lets events left over from the unload run before the test goes on.
        DoEvents();
        return rows;
    }
    // The row of a suit, one mark a column from the nines.
    static QString Row(const QStringList& rows, int suit) { return rows[suit - 1]; }
};

TEST_F(CardDistTest, EachCardShowsWhereThePlayerHasSeenIt) {
    // The player holds the nine of clubs (and a highlighted jack), has melded a marriage of
    // spades with one card highlighted; the opponent holds the ace of clubs and has melded the
    // king of diamonds; the ace of diamonds and the queen of clubs were played.
    Hand(true, {Card(kClubs, kNine), Card(kClubs, kJack) + 5, kEmptySlot, kEmptySlot, Card(kSpades, kKing), Card(kSpades, kQueen, 2) + 5}, 5);
    Hand(false, {Card(kClubs, kAce), kEmptySlot, kEmptySlot, Card(kDiamonds, kKing, 2)}, 4);
    Played({ByPlayer(Card(kDiamonds, kAce)), ByOpponent(Card(kClubs, kQueen, 2))});
    const QStringList rows = Rows();
    //                                     9  9  J  J  Q  Q  K  K 10 10  A  A
    EXPECT_EQ(Row(rows, kClubs), QStringLiteral("Up  -  -  - Po  -  -  -  -  -  -  - "))
        << "a highlighted hand card and the opponent's concealed ace are not marked; the queen's second copy shows in the first column";
    // The king is a second copy, yet its mark stands in the seventh column, the first of the
    // kings' pair: a lone copy fills the first column whichever one it is.
    EXPECT_EQ(Row(rows, kDiamonds), QStringLiteral(" -  -  -  -  -  - Mo  -  -  - Pp  - "));
    // Both cards are melded by the player; the units digit 5 turns the queen's mark from Mp into
    // Ps.
    EXPECT_EQ(Row(rows, kSpades), QStringLiteral(" -  -  -  - Ps  - Mp  -  -  -  -  - "));
    EXPECT_EQ(Row(rows, kHearts), QStringLiteral(" -  -  -  -  -  -  -  - Tr  -  -  - ")) << "the turned-up ten's second copy";
}

TEST_F(CardDistTest, OnceTheStockIsGoneTheTrumpCardShowsWhereItWent) {
    Game().PlayPhase = 2;
    Played({ByOpponent(Card(kHearts, kTen, 2)), ByPlayer(Card(kHearts, kAce))});
    const QStringList rows = Rows();
    // All four rows are joined, so a trump mark left under a wrong suit would also fail.
    EXPECT_FALSE(rows.join(QString()).contains(QStringLiteral("Tr ")));
    // The ten is still the turned-up card from SetUp, but in phase 2 its mark tells who played it.
    EXPECT_EQ(Row(rows, kHearts), QStringLiteral(" -  -  -  -  -  -  -  - Po  - Pp  - "));
}

TEST_F(CardDistTest, The64CardPackShowsSixteenColumns) {
    // DeckSize stays at 48 from SetUp, so the columns must follow this preference rather than the
    // deck.
    Prefs().Stock64 = true;
    CardDist& window = FormInstance<CardDist>();
    EXPECT_TRUE(window.Label1.Caption().startsWith(QStringLiteral(" 7  7  8  8  9  9")));
    // Three characters a column: 16 columns give 48, and the 12 of the smaller pack give 36.
    EXPECT_EQ(DistributionRow(kClubs).size(), 48);
    window.Unload();
    Prefs().Stock64 = false;
    // The form was unloaded, so this loads it anew and the caption is built again for the changed
    // preference.
    EXPECT_EQ(FormInstance<CardDist>().Label1.Caption(), QStringLiteral(" 9  9  J  J  Q  Q  K  K 10 10  A  A"));
    EXPECT_EQ(DistributionRow(kClubs).size(), 36);
}

// InitCardMap returns how many cards it entered for a source, while the map holds the position at
// which each was found, by suit and sort value. Each map entry is checked right after the call
// that should have filled it.
TEST_F(CardDistTest, TheMapsSources) {
    Hand(true, {Card(kClubs, kNine), Card(kClubs, kTen) + 5, Card(kSpades, kKing)}, 3);
    Hand(false, {Card(kDiamonds, kNine), Card(kDiamonds, kJack)});
    Played({ByPlayer(Card(kHearts, kAce))});
    EXPECT_EQ(InitCardMap(kMapPlayed, 1), 1);
    EXPECT_EQ(Autoplay().CardMap(kHearts, GetCardSortValue(Card(kHearts, kAce))), 1) << "the index in the played cards";
    EXPECT_EQ(InitCardMap(kMapPlayerHand, 1), 1) << "only hand cards with units digit 0";
    EXPECT_EQ(InitCardMap(kMapPlayerMelds, 1), 1);
    EXPECT_EQ(Autoplay().CardMap(kSpades, GetCardSortValue(Card(kSpades, kKing))), 3) << "the slot";
    EXPECT_EQ(InitCardMap(kMapOpponentHand, 1), 2);
    // The opponent's hand was set without a meld start, so both cards counted as hand and none is
    // left for the melds.
    EXPECT_EQ(InitCardMap(kMapOpponentMelds, 1), 0);
    EXPECT_EQ(InitCardMap(kMapStock, 1), 19) << "positions 30 to 48";
    // By the formula in SetUp this ten, value 620, lies at position 40, inside the remaining
    // stock.
    EXPECT_NE(Autoplay().CardMap(kHearts, GetCardSortValue(Card(kHearts, kTen, 2))), 0);
    // A pointer one past the last of the 48 cards means an empty stock.
    Game().StockPointer = 49;
    EXPECT_EQ(InitCardMap(kMapStock, 1), 0);
}

// Sort values run in pairs, one for each copy, so 13 and 14 are both a ten. Outside 1 to 16 the
// number itself comes back as text, whereas an unknown suit gives an empty string.
TEST_F(CardDistTest, CardAndSuitNames) {
    const char* const names[] = {"7", "7", "8", "8", "9", "9", "J", "J", "Q", "Q", "K", "K", "10", "10", "A", "A"};
    for (int v = 1; v <= 16; ++v) EXPECT_EQ(CardName(v), QString::fromLatin1(names[v - 1])) << v;
    EXPECT_EQ(CardName(0), QStringLiteral("0"));
    EXPECT_EQ(CardName(17), QStringLiteral("17"));
    EXPECT_EQ(SuitName(1), QStringLiteral("Clubs"));
    EXPECT_EQ(SuitName(4), QStringLiteral("Hearts"));
    EXPECT_EQ(SuitName(0), QString());
    EXPECT_EQ(SuitName(5), QString());
}

// The thousands tell the source and the units refine it: 13000 is a plain meld card and 13005 a
// highlighted one. Codes of no known source, such as 7, fall back to the dash. Every mark is three
// characters wide, which keeps the columns aligned.
TEST_F(CardDistTest, TheMarksAndTheirColours) {
    const struct {
        int code;
        const char* mark;
        int colour;
    } marks[] = {{15000, "Tr ", 12}, {14000, "Mo ", 4}, {13000, "Mp ", 4}, {13005, "Ps ", 2}, {12000, "Up ", 2},
                 {10002, "Pp ", 9},  {10001, "Po ", 9}, {10000, "Di ", 9}, {0, " - ", 0},      {7, " - ", 0}};
    for (const auto& m : marks) {
        EXPECT_EQ(MarkOf(m.code).text, QString::fromLatin1(m.mark)) << m.code;
        EXPECT_EQ(MarkOf(m.code).colour, m.colour) << m.code;
    }
}

TEST_F(CardDistTest, DoneAndTheLegend) {
    // The answer is queued before the menu command because the command shows the window modally.
    // It opens the legend first, since Command1 closes the window.
    QueuedWindowAnswers().push_back([](Form& form) {
        auto& window = static_cast<CardDist&>(form);
        window.Command2.Click();
        window.Command1.Click();
    });
    ClickmenuShowDistribution();
    // ASSERT stops the test here, as front() on an empty list would be undefined.
    ASSERT_EQ(ShownMessages().size(), 1U);
    const ShownMessage& legend = ShownMessages().front();
    EXPECT_EQ(legend.message, QStringLiteral("Tr:  Upturned trump card\n\nPo: Played by opponent\nPp: Played by player\n\n"
                                             "Up: Unseen in player hand\n\nMo: Melded by opponent\nMp: Melded by player\n\n"
                                             " -  Unseen (in stock or opponent hand)"));
    EXPECT_EQ(legend.title, QStringLiteral("Card Distribution Legend"));
    EXPECT_EQ(legend.buttons, (QStringList{QStringLiteral("OK"), {}, {}, {}}));
    // After closing, the modal flag must be cleared and the form unloaded.
    EXPECT_FALSE(TableLayout().ModalFormOpen);
    EXPECT_TRUE(AnimationCalls().contains(QStringLiteral("CheckMousePosition")));
    EXPECT_FALSE(FormLoaded<CardDist>());
}

TEST_F(CardDistTest, WithAutoDialogThePointerGoesToDoneOnceTheWindowShows) {
    const QPoint parked(3, 4);
    const auto opened = [] {
        CardDist& window = FormInstance<CardDist>();
        window.Show(false);
        // The pointer moves only once the window shows, and the button's global position is
        // meaningful only then.
        WaitUntilOnScreen(window);
        return &window;
    };
    for (const bool automatic : {false, true}) {
        Prefs().AutoDialog = true;
        AutoState().AutoActive = automatic;
        // Parking the pointer on each pass keeps a move made in the previous pass from deciding
        // the result.
        pointer::MoveTo(parked.x(), parked.y());
        CardDist* window = opened();
        const CommandButton& done = window->Command1;
        if (automatic)
            EXPECT_EQ(pointer::Position(), parked) << "an automatic mode plays";
        else
            EXPECT_EQ(pointer::Position(), done.mapToGlobal(QPoint(CInt(done.Width() / 2.0), CInt(done.Height() / 2.0))));
        window->Unload();
        DoEvents();
    }
    // With the automatic flag off again, AutoDialog alone can explain why the pointer stays in the
    // last case.
    AutoState().AutoActive = false;
    Prefs().AutoDialog = false;
    pointer::MoveTo(parked.x(), parked.y());
    opened()->Unload();
    EXPECT_EQ(pointer::Position(), parked) << "AutoDialog off";
}

}  // namespace
}  // namespace rvz::testing
