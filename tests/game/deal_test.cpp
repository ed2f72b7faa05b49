/*
 * Checks dealing from a deck in known order, so that each hand can be predicted by deck position.
 * The fixture sets the deck, the stock pointer and the leader; a test then changes preferences or
 * session state, calls DealCards once or twice and reads the shared game state. Other tests read
 * the recorded drawing, animation and sound calls to follow the packets across the table. Since a
 * deal moves the stock pointer on, a test that deals twice sets it back to 1 in between.
 */
#include "game/deal.h"

#include "display/cards/stock_display.h"
#include "model/link_state.h"
#include "support/automode_recorder.h"
#include "support/call_record.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace rvz {
namespace {

class DealTest : public testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        testing::SetOrderedDeck(48);
        // The pointer is the 1-based deck position of the next card to deal. With the player
        // leading, the first packet goes to the player's side.
        Game().StockPointer = 1;
        Game().GameLeader = kPlayerSide;
    }
    // The deck positions (1-based) a side's slots hold after a deal from the ordered deck.
    static std::vector<int> Positions(const CardSlots& cards, int count) {
        std::vector<int> positions;
        // Card values in the ordered deck are ten times their position, so 480 gives 48.
        for (int i = 1; i <= count; ++i) positions.push_back(cards[i] / 10);
        return positions;
    }
};

TEST_F(DealTest, EightCardsComeAsThreeTwoThree) {
    Prefs().Deal8 = true;
    DealCards();
    const GameState& g = Game();
    // The sides take turns packet by packet: the player gets 1-3, the opponent 4-6, then two each
    // (7-8 and 9-10), then three each (11-13 and 14-16). That uses 16 cards and leaves the pointer
    // at 17.
    EXPECT_EQ(Positions(g.PlayerCards, g.PlayerCardCount), (std::vector<int>{1, 2, 3, 7, 8, 11, 12, 13}));
    EXPECT_EQ(Positions(g.OpponentCards, g.OpponentCardCount), (std::vector<int>{4, 5, 6, 9, 10, 14, 15, 16}));
    EXPECT_EQ(g.StockPointer, 17);
}

TEST_F(DealTest, TwelveAndSixteenCards) {
    DealCards();
    GameState& g = Game();
    // Twelve cards come as four packets of three per side. Both hands use 24 cards, so the pointer
    // stops at 25.
    EXPECT_EQ(Positions(g.PlayerCards, g.PlayerCardCount), (std::vector<int>{1, 2, 3, 7, 8, 9, 13, 14, 15, 19, 20, 21}));
    EXPECT_EQ(g.StockPointer, 25);

    Prefs().Deal16 = true;
    // The first deal left the pointer at 25; going back to 1 lets the second deal start from the
    // same order. Sixteen cards come as four packets of four, so the player's second packet starts
    // at 9.
    g.StockPointer = 1;
    DealCards();
    EXPECT_EQ(Positions(g.PlayerCards, g.PlayerCardCount),
              (std::vector<int>{1, 2, 3, 4, 9, 10, 11, 12, 17, 18, 19, 20, 25, 26, 27, 28}));
    EXPECT_EQ(Positions(g.OpponentCards, g.OpponentCardCount),
              (std::vector<int>{5, 6, 7, 8, 13, 14, 15, 16, 21, 22, 23, 24, 29, 30, 31, 32}));
    EXPECT_EQ(g.StockPointer, 33) << "16 cards are left in the 48-card stock, the turn-up among them";
}

TEST_F(DealTest, TheDealResetsBothSidesAndTurnsUpTheLastCard) {
    GameState& g = Game();
    // Leftovers of an earlier hand are planted in both sides' meld tables, the highlights and the
    // counters, so that the checks after the deal prove a reset and not just untouched defaults.
    g.PlayerMeldStart[1] = 14;
    g.OpponentMeldStart[2] = 20;
    g.PlayerMeldUse[17] = 8;
    g.OpponentMeldUse[64] = 2;
    g.PlayerHilites[3] = true;
    g.HiliteCount = 1;
    g.PlayerMeldGroupCount = 2;
    g.TutorialRemeldNoted = true;
    Prefs().ShowOpponent = true;
    DealCards();
    // An empty meld start is marked by kNoGroup, while the meld use entries go back to 0.
    EXPECT_EQ(g.PlayerMeldStart[1], kNoGroup);
    EXPECT_EQ(g.OpponentMeldStart[2], kNoGroup);
    EXPECT_EQ(g.PlayerMeldUse[17], 0);
    EXPECT_EQ(g.OpponentMeldUse[64], 0);
    EXPECT_FALSE(g.PlayerHilites[3]);
    EXPECT_EQ(g.HiliteCount, 0);
    EXPECT_EQ(g.PlayerMeldGroupCount, 0);
    EXPECT_FALSE(g.TutorialRemeldNoted);
    EXPECT_EQ(g.PlayerMeldedCount, 0);
    // Nothing is melded right after a deal, so all of the player's cards count as hand cards.
    EXPECT_EQ(g.PlayerHandCount, g.PlayerCardCount);
    EXPECT_EQ(g.OpponentHandCount, 12);
    EXPECT_TRUE(g.OpponentFaceUp);
    EXPECT_FALSE(g.DealingNow);
    // 480 is position 48, the end of the deck, although the stock pointer is only at 25: the
    // turn-up does not come from the next card to deal.
    EXPECT_EQ(g.TurnUpCard, 480);
    EXPECT_EQ(g.TrumpSuit, 3);
    EXPECT_EQ(g.TurnCounter, 1);
    EXPECT_EQ(g.PointsGoal, 1000);
    EXPECT_EQ(AutoState().TurnFileNumber, -99);
    EXPECT_EQ(testing::RecordedAutoModes().calls, (QStringList{QStringLiteral("AddScenarioTrack(5, 106)"), QStringLiteral("AddScenarioTrack(480, 107)")}))
        << "the opponent deals when the player leads";
}

// The rows drawn during the deal, in order: each run of copies into one area (the stock, shown
// before the deal, and the float card, which carries each packet, left out).
QStringList RowsDrawn(const testing::OffScreenTable& areas) {
    QStringList rows;
    for (const QString& call : areas.cardsDrawn) {
        // Takes the first argument of the recorded call: the text between the opening bracket and
        // the first comma.
        const QString box = call.section(QLatin1Char('('), 1).section(QLatin1Char(','), 0, 0);
        if (box == QLatin1String("DeckBox") || box == QLatin1String("picFloatCard")) continue;
        // A name is added only when it differs from the last one kept, so three copies into
        // PlayerArea make one entry. Skipped calls do not break a run.
        if (rows.isEmpty() || rows.last() != box) rows << box;
    }
    return rows;
}

TEST_F(DealTest, PacketsFlyToTheNonDealerFirst) {
    Prefs().CardPicture = 1;
    DealCards();
    const QStringList rows = RowsDrawn(*cardAreas);
    // Twelve cards in threes make four packets per side, which gives eight alternating rows and,
    // further down, eight sounds.
    ASSERT_EQ(rows.size(), 8);
    EXPECT_EQ(rows.at(0), QStringLiteral("PlayerArea"));
    EXPECT_EQ(rows.at(1), QStringLiteral("OpponentArea"));
    // Only the tail of the call is compared, so whatever stands before the source position (144,
    // 384) and the copy mode is not checked.
    EXPECT_TRUE(cardAreas->DrawnInto(QStringLiteral("PlayerArea")).first().endsWith(testing::CallText("", 2 * 72, 4 * 96, kSrcCopy).mid(1)))
        << "the player's cards are dealt face down, as the first back";
    // The first packet of backs lands where the player's third card will lie, less a quarter hand.
    const CardDisplayGeometry& cards = HandGeometry();
    // A quarter of 12 cards is 3, so the step term is 3 - 3 = 0 and x comes out at the left edge
    // of the player's hand.
    const double x = PlayerArea().Left() + cards.PlayerHandLeft + (3 - 12 / 4.0) * cards.PlayerCardStep;
    EXPECT_EQ(CallsOf(testing::AnimationCalls(), QStringLiteral("MoveFloatCard")).first(),
              testing::CallText("MoveFloatCard", kFlightDeal, false, x, PlayerArea().Top()));
    EXPECT_EQ(CallsOf(testing::SoundCalls(), QStringLiteral("PlaySoundEffect")).size(), 8);

    Game().GameLeader = kOpponentSide;
    Game().StockPointer = 1;
    // Without clearing, the first row found would still be the one from the previous deal.
    cardAreas->cardsDrawn.clear();
    DealCards();
    EXPECT_EQ(RowsDrawn(*cardAreas).at(0), QStringLiteral("OpponentArea"));
}

TEST_F(DealTest, BothRowsAreLaidOutForTheDealtHand) {
    DealCards();
    const CardDisplayGeometry& cards = HandGeometry();
    const TableLayoutLink& table = TheTableLayoutLink();
    EXPECT_EQ(cards.PlayerCardStep, 18) << "12 cards fit the area at the unreduced step";
    EXPECT_EQ(cards.PlayerSlices, 4);
    EXPECT_EQ(cards.OpponentCardPitch, cards.PlayerCardStep);
    EXPECT_EQ(cards.OpponentMeldGap, cards.PlayerSlices);
    // Twelve overlapping cards span eleven steps plus one full card: 11 * 18 = 198, plus the card
    // width.
    EXPECT_EQ(cards.PlayerHandWidth, 11 * cards.PlayerCardStep + table.cardWidth);
    // Each hand is centred in its own area; dividing by 2.0 keeps the half until CInt makes it a
    // whole number.
    EXPECT_EQ(cards.PlayerHandLeft, CInt((PlayerArea().Width() - cards.PlayerHandWidth) / 2.0));
    EXPECT_EQ(cards.OpponentHandLeft, CInt((OpponentArea().Width() - cards.OpponentHandWidth) / 2.0));
}

TEST_F(DealTest, AQuickQuietDealDrawsAndSoundsNothingPerPacket) {
    Prefs().QuickDeal = true;
    Prefs().QuietDeal = true;
    DealCards();
    EXPECT_TRUE(cardAreas->cardsDrawn.isEmpty());
    EXPECT_TRUE(cardAreas->DrawnInto(QStringLiteral("DeckBox")).isEmpty()) << "no stock drawn";
    EXPECT_TRUE(testing::AnimationCalls().isEmpty());
    EXPECT_TRUE(testing::SoundCalls().isEmpty());
    // The cards are still dealt in full; the two preferences leave out just the show.
    EXPECT_EQ(Game().PlayerCardCount, 12);
}

TEST_F(DealTest, AFinishingSessionStopsTheDrawnDeal) {
    AutoState().AutoActive = true;
    AutoState().AutoPlayMode = true;
    // Automatic play is active but its session is off, which makes the deal stop before the
    // player's cards are counted.
    AutoState().AutoSessionOn = false;
    DealCards();
    EXPECT_EQ(Game().PlayerCardCount, 0);
    EXPECT_TRUE(Game().DealingNow) << "left as it stood";
}

TEST_F(DealTest, TheGuestHoldsTheHostsOpponentHand) {
    LinkState().OnlineGame = true;
    // With role 2 the hands swap: the player now gets 4-6 and the opponent 1-3, the reverse of the
    // deals above, although the leader setting is the same.
    LinkState().OnlineRole = 2;
    Prefs().ShowOpponent = true;
    DealCards();
    const GameState& g = Game();
    EXPECT_EQ(Positions(g.PlayerCards, 3), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(Positions(g.OpponentCards, 3), (std::vector<int>{1, 2, 3}));
    // The same ShowOpponent preference turns the cards face up in an offline deal, so the online
    // game is what overrides it here.
    EXPECT_FALSE(g.OpponentFaceUp) << "an online opponent's cards are never shown";
}

TEST_F(DealTest, TheDixDealtTextNamesTheSevenInBezique) {
    // The default game type and type 2 share one wording; type 1 alone changes it.
    EXPECT_EQ(DixDealtText(), QStringLiteral("Dix dealt"));
    Prefs().GameType = 2;
    EXPECT_EQ(DixDealtText(), QStringLiteral("Dix dealt"));
    Prefs().GameType = 1;
    EXPECT_EQ(DixDealtText(), QStringLiteral("Seven dealt"));
}

}  // namespace
}  // namespace rvz
