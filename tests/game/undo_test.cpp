/*
 * Lays melds by highlighting cards and shifting them to the table, takes them back with UndoPlayer
 * and compares the game with what it was. Turning CanUndo on stores the turn's base, and a meld
 * laid after that can be taken back singly. UndoPlayer(0) returns to the base and switches undo
 * off, while a single step leaves it on. A test therefore sets the state it wants restored before
 * the switch goes on and disturbs it afterwards.
 */
#include "human_meld_fixture.h"

#include "display/animation/animation_state.h"
#include "game/undo.h"
#include "model/link_state.h"
#include "prefs/state.h"
#include "rules/meld_table.h"
#include "saved/undo_snapshots.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

class UndoTest : public HumanMeldGameTest {
protected:
    void SetUp() override {
        HumanMeldGameTest::SetUp();
        // MultiMeld allows a second meld in the same turn, which the test of the two-step undo
        // needs.
        Prefs().MultiMeld = true;
        SetHand(kHand);
        // Undo was switched on when the turn began: its base is the hand above.
        TheTableLayoutLink().SetCanUndo(true);
    }
    // Returns whether the meld was laid; the tests assert it, since an undo after a refused drop
    // would show nothing.
    static bool Drop(const std::vector<int>& cards) {
        Highlight(cards);
        return ShiftPlayerCards(-1, kLayMeld);
    }
    // A royal marriage and four kings share the king of hearts, so the second meld draws on the
    // first. The nine of clubs belongs to neither. Order matters, because the restored hand is
    // compared card by card.
    const std::vector<int> kHand{Card(kHearts, kQueen), Card(kHearts, kKing), Card(kClubs, kKing),
                                 Card(kDiamonds, kKing), Card(kSpades, kKing), Card(kClubs, kNine)};
};

TEST_F(UndoTest, TheLastActionAndThenTheWholeTurn) {
    ASSERT_TRUE(Drop({Card(kHearts, kQueen), Card(kHearts, kKing)}));
    ASSERT_TRUE(Drop({Card(kClubs, kKing), Card(kDiamonds, kKing), Card(kSpades, kKing), Card(kHearts, kKing)}));
    // The marriage's 40 plus 80 for the four kings.
    ASSERT_EQ(Game().PlayerRoundScore, 120);
    ASSERT_EQ(Scores().ScoreEntryCount, 2);

    // With two melds laid, 2 takes back the second alone: 120 falls to 40, and the king of hearts
    // is back beside its queen.
    UndoPlayer(2);
    const GameState& g = Game();
    EXPECT_EQ(g.PlayerRoundScore, 40);
    EXPECT_EQ(Scores().ScoreEntryCount, 1);
    EXPECT_EQ(g.PlayerMeldType[1], kRoyalMarriage);
    EXPECT_EQ(GroupCards(1), (std::vector<int>{Card(kHearts, kQueen), Card(kHearts, kKing)}));
    EXPECT_EQ(g.PlayerMeldStart[2], kNoGroup);
    EXPECT_TRUE(TableLayout().CanUndo) << "undo stays possible";
    EXPECT_TRUE(CallsOf(SoundCalls(), QStringLiteral("SpeakOut")).isEmpty());

    UndoPlayer(0);
    EXPECT_EQ(g.PlayerRoundScore, 0);
    EXPECT_EQ(Scores().ScoreEntryCount, 0);
    EXPECT_EQ(g.PlayerMeldStart[1], kNoGroup);
    EXPECT_EQ(HandCards(), kHand);
    // Dividing by 10 drops the units digit, which leaves the card's index in the table.
    EXPECT_EQ(g.PlayerMeldUse[Card(kHearts, kKing) / 10], 0);
    EXPECT_FALSE(TableLayout().CanUndo);
    EXPECT_TRUE(SoundCalls().contains(QStringLiteral("SpeakOut(0, As you were)")));
    EXPECT_EQ(AutoState().UndoDepth, 0);
}

TEST_F(UndoTest, TheTableIsDrawnAgainFromTheRestoredState) {
    ASSERT_TRUE(Drop({Card(kHearts, kQueen), Card(kHearts, kKing)}));
    GameState& g = Game();
    // These fields are disturbed after the meld, so that the resets checked below are seen to
    // happen.
    g.PlayerSelect = 3;
    g.MeldBuildCount = 2;
    DeckBox().SetEnabled(false);
    AnimState().PendingMouseError = 4;
    Game().LastTrickRemarkSide = kPlayerSide;
    UndoPlayer(1);
    // Comparing the whole list also fails if the box is drawn twice.
    EXPECT_EQ(cardAreas->DrawnInto(QStringLiteral("Upcard")), QStringList{FaceCopy(QStringLiteral("Upcard"), 0, 0, g.Deck[g.DeckSize])})
        << "the turned-up card";
    EXPECT_EQ(cardAreas->DrawnInto(QStringLiteral("DeckBox")), QStringList{BackCopy(QStringLiteral("DeckBox"), 0, 0)}) << "the stock";
    EXPECT_TRUE(DiscardArea().Visible()) << "the trick area";
    const CardDisplayGeometry& hand = HandGeometry();
    EXPECT_EQ(hand.PlayerHandLeft, CInt((PlayerArea().Width() - hand.PlayerHandWidth) / 2.0)) << "the row fitted and centred";
    EXPECT_FALSE(cardAreas->DrawnInto(QStringLiteral("PlayerArea")).isEmpty());
    // An empty row is centred as if it were one card wide, 71 pixels.
    EXPECT_EQ(hand.OpponentHandLeft, CInt((OpponentArea().Width() - 71) / 2.0)) << "the opponent's empty row drawn";
    EXPECT_TRUE(cardAreas->boxesCleared.contains(QStringLiteral("ClearDiscard(True)")));
    for (const QString& call : {QStringLiteral("DrawButtonDown(13)"), QStringLiteral("DrawButtonDown(15)"), QStringLiteral("DrawButtonDown(17)")}) {
        EXPECT_TRUE(cardAreas->statusItems.contains(call)) << call.toStdString();
    }
    EXPECT_TRUE(cardAreas->boxesCleared.contains(QStringLiteral("ClearScoresheet"))) << "the score sheet is redrawn";
    EXPECT_EQ(g.PlayerSelect, 0);
    EXPECT_EQ(g.MeldBuildCount, 0);
    EXPECT_TRUE(DeckBox().Enabled()) << "the player is to take a card";
    EXPECT_EQ(AnimState().PendingMouseError, 0);
    EXPECT_EQ(Game().LastTrickRemarkSide, -998);
    EXPECT_EQ(MeldSearch().TestHandCount, g.PlayerCardCount) << "the meld search holds the hand again";
}

// The turn's base is the whole game the turn found: the opponent's side and the turn's counter come
// back with the player's, offline and online alike.
TEST_F(UndoTest, TheWholeTurnComesBackWithTheOpponentsSide) {
    for (const bool online : {false, true}) {
        GameState& g = Game();
        // SetUp left undo on. Switching it off and on again takes a new base, which must hold the
        // 40 and the 4 set in between.
        TheTableLayoutLink().SetCanUndo(false);
        g.OpponentRoundScore = 40;
        g.TurnCounter = 4;
        TheTableLayoutLink().SetCanUndo(true);
        g.OpponentRoundScore = 99;
        g.PlayerRoundScore = 55;
        g.TurnCounter = 5;
        LinkState().OnlineGame = online;
        UndoPlayer(0);
        EXPECT_EQ(g.OpponentRoundScore, 40) << "online " << online;
        // The second pass builds its base on what this undo restored, so a 55 left here would
        // spoil that pass as well.
        EXPECT_EQ(g.PlayerRoundScore, 0) << "online " << online;
        EXPECT_EQ(g.TurnCounter, 4) << "online " << online;
    }
}

}  // namespace
}  // namespace rvz::testing
