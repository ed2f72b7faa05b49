/*
 * Drives the undo snapshots through BackupGameStatus on a prepared game in mid-turn and compares
 * the live game with what comes back. A save fills slot 0 of UndoStack, the turn's base; each push
 * fills the next slot up and raises AutoState().UndoDepth. A pop gives back the slot at the
 * current depth and lowers it by one, while a restore goes straight to slot 0 and sets the depth
 * to 0. The tests therefore save first, push or change live values next, and undo last.
 * SwapCardsInSnapshots edits the stored slots in place, so its effect is checked both there and
 * after a restore.
 */
#include "saved_fixture.h"

#include "model/score_records.h"
#include "saved/undo_snapshots.h"
#include "support/menu_recorder.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

// The player in the middle of a turn: a hand of five, two scoring events, a trick each.
class UndoSnapshotsTest : public SavedGameTest {
protected:
    // The two score entries fill places 1 and 2 of the score list, so tests that add more start
    // counting at 3. Deck[48] is the last card of the 48-card pack and is set here because a later
    // test exchanges it.
    void SetUp() override {
        SavedGameTest::SetUp();
        GameState& g = Game();
        g.DeckSize = 48;
        g.Deck[48] = Card(kHearts, kJack);
        g.StockPointer = 25;
        for (int slot = 1; slot <= 5; ++slot) g.PlayerCards[slot] = Card(kClubs, slot + 2);
        g.PlayerCardCount = g.PlayerHandCount = 5;
        g.PlayerTricks = g.OpponentTricks = 1;
        g.TrickWinners[1] = kPlayerSide;
        g.TrickWinners[2] = kOpponentSide;
        AddScoreEntry(kPlayerSide, QStringLiteral("Trick"), 10, 0, 0, 0, 0);
        AddScoreEntry(kOpponentSide, QStringLiteral("Trick"), 20, 0, 0, 0, 0);
    }
    // A push with the round score as its mark.
    static void PushWithScore(int score) {
        // The mark must be set before the push, since the snapshot copies the live value:
        // PushWithScore(4) as the fourth push leaves 4 in slot 4.
        Game().PlayerRoundScore = score;
        BackupGameStatus(kPlayerSide, kSnapshotPush);
    }
};

// The limit applies to the pushes, with the base in slot 0 not counted. A push beyond it is
// dropped without an error, and the pushes already held stay usable.
TEST_F(UndoSnapshotsTest, ThirtyActionsAtMost) {
    BackupGameStatus(kPlayerSide, kSnapshotSave);
    for (int push = 1; push <= 31; ++push) PushWithScore(push);
    EXPECT_EQ(AutoState().UndoDepth, 30);
    EXPECT_EQ(Saved().UndoStack[30].Player.RoundScore, 30) << "the 31st push changed nothing";
    // The live score is 31 here, left by the refused push, so the 30 that follows can only have
    // come from slot 30.
    BackupGameStatus(kPlayerSide, kSnapshotPop);
    EXPECT_EQ(Game().PlayerRoundScore, 30);
    EXPECT_EQ(AutoState().UndoDepth, 29);
    EXPECT_TRUE(ReportedErrors().empty());
}

// Room is added only when a push needs a slot past the end. With the base in slot 0, five pushes
// end at slot 5 and fit in six; the sixth needs slot 6 and brings the size to 12, and the twelfth
// needs slot 12 and brings it to 18.
TEST_F(UndoSnapshotsTest, TheStackGrowsBySixSlotsAndKeepsWhatItHeld) {
    EXPECT_EQ(Saved().UndoStack.size(), 6u) << "slots 0 to 5";
    BackupGameStatus(kPlayerSide, kSnapshotSave);
    for (int push = 1; push <= 5; ++push) PushWithScore(push);
    EXPECT_EQ(Saved().UndoStack.size(), 6u);
    PushWithScore(6);
    EXPECT_EQ(Saved().UndoStack.size(), 12u) << "slots 0 to 11";
    // The slots filled before the growth must survive it, or a later pop would give back an empty
    // position.
    for (int slot = 1; slot <= 6; ++slot) EXPECT_EQ(Saved().UndoStack[slot].Player.RoundScore, slot);
    for (int push = 7; push <= 12; ++push) PushWithScore(push);
    EXPECT_EQ(Saved().UndoStack.size(), 18u) << "slots 0 to 17";
}

TEST_F(UndoSnapshotsTest, TheLastActionsItemFollowsTheDepth) {
    const MenuRecorder& window = RecordedMenus();
    BackupGameStatus(kPlayerSide, kSnapshotSave);
    EXPECT_FALSE(window.undoActionEnabled);
    PushWithScore(40);
    EXPECT_TRUE(window.undoActionEnabled);
    // A live value unlike any stored one shows that the pop really writes the game back.
    Game().PlayerRoundScore = 99;
    BackupGameStatus(kPlayerSide, kSnapshotPop);
    EXPECT_EQ(Game().PlayerRoundScore, 40) << "slot 1 came back";
    EXPECT_EQ(AutoState().UndoDepth, 0);
    EXPECT_FALSE(window.undoActionEnabled);

    // The base saved at the start of the test is still in slot 0 after the pop, so no second save
    // is needed before these pushes.
    for (int push = 1; push <= 3; ++push) PushWithScore(push);
    BackupGameStatus(kPlayerSide, kSnapshotRestore);
    EXPECT_EQ(Game().PlayerRoundScore, 0) << "the turn's base";
    EXPECT_EQ(AutoState().UndoDepth, 0);
    EXPECT_FALSE(window.undoActionEnabled);
    // After a restore the next push starts again at slot 1, replacing the 1 that the earlier round
    // of pushes left there.
    PushWithScore(7);
    EXPECT_EQ(AutoState().UndoDepth, 1);
    EXPECT_EQ(Saved().UndoStack[1].Player.RoundScore, 7);
}

TEST_F(UndoSnapshotsTest, ARestorePutsTheTurnBack) {
    GameState& g = Game();
    // The loop's number is also the entry's place in the list, so entry 12 carries the text "Meld
    // 12".
    for (int i = 3; i <= 12; ++i) AddScoreEntry(kPlayerSide, QStringLiteral("Meld %1").arg(i), i, 0, 0, 0, 0);
    ASSERT_EQ(Scores().ScoreEntryCount, 12);
    // The scenario count lives in MeldSearch, outside the game state, and has to be part of the
    // snapshot as well.
    MeldSearch().ScenarioCount = 4;
    BackupGameStatus(kPlayerSide, kSnapshotSave);

    for (int i = 13; i <= 15; ++i) AddScoreEntry(kOpponentSide, QStringLiteral("Late"), 5, 0, 0, 0, 0);
    // This entry already existed at the save. If the snapshot shared its entries with the live
    // list, the changed text would show up after the restore.
    Scores().ScoreEntries[12].Text = QStringLiteral("changed");
    g.PlayerCards[6] = Card(kSpades, kAce);
    g.PlayerCardCount = 6;
    g.PlayerHilites[2] = true;
    g.HiliteCount = 1;
    g.StockPointer = 26;
    g.PlayedCount = 1;
    g.PlayStatus = kStatusPlayerPlays;
    g.Deck[48] = Card(kHearts, kNine);  // the dix exchanged
    g.PlayerMeldStart[1] = 8;
    g.PlayerMeldUse[5] = 8;
    g.TrickLeader = kPlayerSide;
    MeldSearch().ScenarioCount = 9;

    BackupGameStatus(kPlayerSide, kSnapshotRestore);
    EXPECT_EQ(Scores().ScoreEntryCount, 12);
    EXPECT_EQ(Scores().ScoreEntries[12].Text, QStringLiteral("Meld 12")) << "a copy of its own";
    EXPECT_EQ(g.PlayerCardCount, 5);
    EXPECT_EQ(g.PlayerHandCount, 5);
    EXPECT_FALSE(g.PlayerHilites[2]);
    EXPECT_EQ(g.HiliteCount, 0);
    EXPECT_EQ(g.StockPointer, 25);
    EXPECT_EQ(g.PlayedCount, 0);
    EXPECT_EQ(g.Deck[48], Card(kHearts, kJack));
    EXPECT_EQ(g.PlayerMeldStart[1], kNoGroup);
    EXPECT_EQ(g.PlayerMeldUse[5], 0);
    EXPECT_EQ(g.TrickLeader, kNoSide);
    EXPECT_EQ(MeldSearch().ScenarioCount, 4);
}

// The base holds the whole game the turn found, the opponent's side and the turn's values too: the
// opponent's take and melds after winning the trick, the counter its take advanced and whose turn
// it is come back with the player's own.
TEST_F(UndoSnapshotsTest, TheBaseGivesBackTheOpponentsSideAndTheTurn) {
    // Every value checked at the end is given a different one after the save, so a field left out
    // of the snapshot would keep its later value and fail its own check.
    GameState& g = Game();
    for (int slot = 1; slot <= 6; ++slot) g.OpponentCards[slot] = Card(kDiamonds, slot + 2);
    g.OpponentCardCount = g.OpponentHandCount = 6;
    g.OpponentMeldStart[1] = kNoGroup;
    g.OpponentMayMeld = -1;
    g.TurnCounter = 2;
    g.PlayPhase = 1;
    g.WhoseTurn = kPlayerSide;
    g.TrickLeader = kOpponentSide;
    g.LastTrickWinner = kOpponentSide;
    g.PlayStatus = kStatusPlayerPlays;
    BackupGameStatus(kPlayerSide, kSnapshotSave);

    // The later position agrees with itself: seven cards, two of them melded and five still in
    // hand, with the meld starting at slot 6.
    g.OpponentCards[7] = Card(kSpades, kAce);
    g.OpponentCardCount = 7;
    g.OpponentHandCount = 5;
    g.OpponentMeldedCount = 2;
    g.OpponentMeldStart[1] = 6;
    g.OpponentMeldType[1] = 3;
    g.OpponentMeldUse[12] = 4;
    g.OpponentRoundScore = 40;
    g.OpponentRoundMeldPoints = 40;
    g.OpponentMayMeld = 0;
    g.TurnCounter = 3;
    g.PlayPhase = 2;
    g.WhoseTurn = kOpponentSide;
    g.TrickLeader = kNoSide;
    g.LastTrickWinner = kPlayerSide;
    g.PlayStatus = kStatusPlayerTakes;
    BackupGameStatus(kPlayerSide, kSnapshotRestore);

    EXPECT_EQ(g.OpponentCardCount, 6);
    EXPECT_EQ(g.OpponentHandCount, 6);
    EXPECT_EQ(g.OpponentMeldedCount, 0);
    EXPECT_EQ(g.OpponentMeldStart[1], kNoGroup);
    EXPECT_EQ(g.OpponentMeldUse[12], 0);
    EXPECT_EQ(g.OpponentRoundScore, 0);
    EXPECT_EQ(g.OpponentRoundMeldPoints, 0);
    EXPECT_EQ(g.OpponentMayMeld, -1);
    EXPECT_EQ(g.TurnCounter, 2) << "the status bar's trick";
    EXPECT_EQ(g.PlayPhase, 1);
    EXPECT_EQ(g.WhoseTurn, kPlayerSide);
    EXPECT_EQ(g.TrickLeader, kOpponentSide);
    EXPECT_EQ(g.LastTrickWinner, kOpponentSide);
    EXPECT_EQ(g.PlayStatus, kStatusPlayerPlays);
}

// A swap of the doctored hand renames the two cards in every snapshot, and what each served in
// melds goes with it: an undo after a meld's card was swapped for its other copy gives back the
// meld's card as the pack now holds it, counted in the meld, and the copy gone counted in none.
TEST_F(UndoSnapshotsTest, ASwapOfTheDoctoredHandReachesEverySnapshotWithTheMeldsItServed) {
    // Dividing a card value by 10 gives the number that indexes MeldUse and that the swap takes;
    // the units digit is separate from it.
    GameState& g = Game();
    const int laid = Card(kClubs, kJack);       // in the player's meld
    const int other = Card(kClubs, kJack, 2);   // its other copy, with the opponent
    constexpr int kFours = 4;
    g.PlayerCards[3] = laid;
    g.PlayerMeldUse[laid / 10] = kFours;
    // Adding 1 alters only the units digit, so this is still the other copy. The swap must find it
    // by its number and carry the digit over, giving laid + 1.
    g.OpponentCards[1] = other + 1;
    g.OpponentCardCount = g.OpponentHandCount = 1;
    BackupGameStatus(kPlayerSide, kSnapshotSave);
    PushWithScore(40);

    SwapCardsInSnapshots(laid / 10, other / 10);
    // Depth 0 is the base and depth 1 the push, so a swap that reached only the newest snapshot
    // would fail here.
    for (const int depth : {0, 1}) {
        SCOPED_TRACE(depth);
        const UndoSnapshot& s = Saved().UndoStack[depth];
        EXPECT_EQ(s.Player.Cards[3], other);
        EXPECT_EQ(s.Opponent.Cards[1], laid + 1) << "the units digit kept";
        EXPECT_EQ(s.Player.MeldUse[other / 10], kFours);
        EXPECT_EQ(s.Player.MeldUse[laid / 10], 0);
    }
    BackupGameStatus(kPlayerSide, kSnapshotRestore);
    EXPECT_EQ(g.PlayerCards[3], other);
    EXPECT_EQ(g.PlayerMeldUse[other / 10], kFours);
    EXPECT_EQ(g.PlayerMeldUse[laid / 10], 0);
    EXPECT_TRUE(ReportedErrors().empty());
}

// A count of 71 makes the push fail. The call still returns normally, leaving one reported error
// whose location gives the routine's name followed by the call's two arguments.
TEST_F(UndoSnapshotsTest, AFailureIsReportedWithTheCall) {
    Game().PlayerCardCount = 71;
    BackupGameStatus(kPlayerSide, kSnapshotPush);
    ASSERT_EQ(ReportedErrors().size(), 1u);
    EXPECT_EQ(ReportedErrors()[0].location, QStringLiteral("Backups:BackupGameStatus (10, 2)"));
}

}  // namespace
}  // namespace rvz::testing
