// Returning to every turn file a round writes: at the deal, at the end of the opponent's turn in
// both phases, after the player's tricks of the play-out, and the one start-up writes for a game
// resumed while the opponent was to move. After each return the player is to move, and a move
// goes through; a turn only the opponent could move in is not returned to. The trick counter
// after a return to a take.
#include "saved_fixture.h"

#include "display/table/table_link.h"
#include "game/undo.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace rvz::testing {
namespace {

class ReturnToTurnTest : public SavedGameTest {
protected:
    // The turn files there are now, by name, with their contents.
    static std::map<QString, QByteArray> KeepTurnFiles() {
        std::map<QString, QByteArray> files;
        for (const QString& name : TurnFiles()) {
            QFile file(folders::Join(TurnDataFolder(), name));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            files[name] = file.readAll();
        }
        return files;
    }
    static void PutBackTurnFiles(const std::map<QString, QByteArray>& files) {
        for (const QString& name : TurnFiles()) QFile::remove(folders::Join(TurnDataFolder(), name));
        for (const auto& [name, bytes] : files) {
            QFile file(folders::Join(TurnDataFolder(), name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
    }
    // The position's progress: cards played, the stock drawn, cards melded.
    static int Progress() {
        const GameState& g = Game();
        return g.PlayedCount * 1000 + g.StockPointer * 10 + g.PlayerMeldedCount;
    }
    // Returns to each turn of the files and makes the player's move there.
    static void ReturnToEach(const std::map<QString, QByteArray>& files, const QString& name) {
        const GameState played = Game();
        const ScoreState scores = Scores();
        for (const auto& file : files) {
            const int turn = QRegularExpression(QStringLiteral("t(\\d+)\\.pnt$")).match(file.first).captured(1).toInt();
            PutBackTurnFiles(files);
            Game() = played;
            Scores() = scores;
            Saved().ReturnTurnNumber = turn;
            ASSERT_EQ(ReadBackup(kTurnFile), kBackupRestored) << name.toStdString() << " turn " << turn;
            EXPECT_TRUE(PlayersMove()) << name.toStdString() << " turn " << turn << ": status " << Game().PlayStatus;
            const int before = Progress();
            PlayMoves(1);
            EXPECT_NE(Progress(), before) << name.toStdString() << " turn " << turn << ": the move was made";
            EXPECT_TRUE(ReportedErrors().empty()) << name.toStdString() << " turn " << turn;
        }
    }
};

TEST_F(ReturnToTurnTest, EveryTurnFileOfARoundGivesThePlayerAMove) {
    for (const int leader : {kPlayerSide, kOpponentSide}) {
        const QString name = leader == kPlayerSide ? QStringLiteral("the player leads") : QStringLiteral("the opponent leads");
        ResetGame();
        ResetScores();
        ResetAutoState();
        AutoState().AutoNoPause = true;
        for (const QString& file : TurnFiles()) QFile::remove(folders::Join(TurnDataFolder(), file));
        DealRound(1, 2, leader);
        // Through the stock into the play-out, short of the round's end (whose window deals the
        // next round).
        while (PlayersMove() && !(Game().PlayPhase == 2 && Game().PlayerHandCount <= 4)) PlayMoves(1);
        ASSERT_EQ(Game().PlayPhase, 2) << name.toStdString();
        const std::map<QString, QByteArray> files = KeepTurnFiles();
        ASSERT_GE(files.size(), 14u) << name.toStdString();
        ReturnToEach(files, name);
    }
}

// An Undo of the last action can leave a meld half laid: its group under way, cards of the meld
// check chosen, a card selected. A return to an earlier turn from there (Undo Previous Turn) brings
// back the whole turn, the player's own values of it too: nothing is under way, the base of the
// turn's Undo holds nothing under way either, and the hint's "Do It" makes the player's move.
TEST_F(ReturnToTurnTest, AReturnAfterAnUndoLeavesNothingOfTheAbandonedTurnUnderWay) {
    DealRound(1, 2, kPlayerSide);
    GameState& g = Game();
    ASSERT_TRUE(PlayUntilPlayed(6));
    const QStringList files = TurnFiles();
    ASSERT_FALSE(files.isEmpty());
    const int turn = QRegularExpression(QStringLiteral("t(\\d+)\\.pnt$")).match(files.first()).captured(1).toInt();
    // The position the Undo left: the second group a meld under way, two cards of it chosen.
    g.PlayerMeldGroupCount = 2;
    g.PlayerMeldedThisTurn = true;
    g.SelectedMeldCount = 2;
    g.FirstSelectedSlot = 1;
    g.PlayerSelect = 1;
    g.DraggedCardSlot = 1;
    Saved().ReturnTurnNumber = turn;
    ASSERT_EQ(ReadBackup(kTurnFile), kBackupRestored);
    ASSERT_TRUE(PlayersMove());
    const auto underWay = [&g] {
        return std::vector<int>{g.PlayerMeldGroupCount, g.PlayerMeldedThisTurn ? 1 : 0, g.SelectedMeldCount, g.FirstSelectedSlot,
                                g.PlayerSelect,          g.DraggedCardSlot,             g.HiliteCount};
    };
    EXPECT_EQ(underWay(), std::vector<int>(7, 0)) << "after the return";
    UndoPlayer(0);
    EXPECT_EQ(underWay(), std::vector<int>(7, 0)) << "after an Undo of the turn returned to";
    const int before = Progress();
    DoHint(kHintAdvice);
    EXPECT_NE(Progress(), before) << "the hint's Do It made the move";
    EXPECT_TRUE(ReportedErrors().empty());
}

// A game saved while the opponent was to move, at a point the resumed game goes on from: the
// opponent won the trick and took first, and the session ended before the player was handed the
// take. The start-up writes the turn file of the resumed turn; a return to it gives the player
// the take, after which the opponent leads.
TEST_F(ReturnToTurnTest, AGameResumedWhileTheOpponentWasToMoveCanBeReturnedTo) {
    DealRound(1, 2, kOpponentSide);
    GameState& g = Game();
    ASSERT_TRUE(PlayUntil([&g] { return g.PlayStatus == kStatusPlayerTakes && g.TrickLeader == kOpponentSide; }));
    TheTableLayoutLink().SetCanUndo(false);
    g.WhoseTurn = kOpponentSide;
    g.PlayStatus = kStatusOpponentMoves;
    WriteBackup(kSavedGameKind);
    ASSERT_EQ(ReadBackup(kSavedGameKind), kBackupRestored);
    // The start-up writes the turn file of the resumed turn.
    QFile::remove(TurnFileName(CurrentTurnNumber()));
    AutoState().TurnFileNumber = kNoTurnFile;
    WriteBackup(kTurnFile);
    const int played = g.PlayedCount;
    Saved().ReturnTurnNumber = CurrentTurnNumber();
    ASSERT_EQ(ReadBackup(kTurnFile), kBackupRestored);
    EXPECT_EQ(g.PlayStatus, kStatusPlayerTakes) << "the player takes";
    PlayMoves(1);
    EXPECT_EQ(g.PlayedCount, played + 1) << "the opponent led";
    EXPECT_EQ(g.PlayStatus, kStatusPlayerPlays);
    EXPECT_TRUE(ReportedErrors().empty());
}

// A game saved while only the opponent could move (to follow the player's lead, to lead, or to take
// first after winning the trick: the session ended as its turn began) is resumed with that turn.
// The turn file the start-up writes then holds no move for the player: a return to it, which gives
// the player the move, would have the player play or take in the opponent's place. It is refused,
// and the game stays as it was.
TEST_F(ReturnToTurnTest, ATurnOnlyTheOpponentCouldMoveInIsNotReturnedTo) {
    GameState& g = Game();
    const struct {
        const char* name;
        // The position of the player's move that hands the opponent its turn.
        std::function<bool()> before;
        // The opponent's move due after it.
        std::function<bool()> due;
    } cases[] = {
        {"to follow the player's lead", [&g] { return g.PlayStatus == kStatusPlayerPlays && g.PlayedCount % 2 == 0 && g.PlayPhase == 1; },
         [&g] { return g.PlayedCount % 2 != 0; }},
        {"to lead after both took", [&g] { return g.PlayStatus == kStatusPlayerTakes && g.TrickLeader == kOpponentSide; },
         [&g] { return g.PlayedCount % 2 == 0 && g.TrickLeader == kOpponentSide; }},
        {"to take first after winning the trick", [&g] { return g.PlayStatus == kStatusPlayerPlays && g.PlayedCount % 2 != 0 && g.PlayPhase == 1; },
         [&g] { return g.PlayedCount % 2 == 0 && g.TrickLeader == kNoSide && g.PlayStatus != kStatusPlayerTakes; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DealRound(1, 2, kOpponentSide);
        // The player's move in that position, the opponent's turn stopped as it begins; until it
        // leaves the opponent the move wanted (the player may win the trick instead).
        bool found = false;
        for (int tries = 0; tries < 12 && !found; ++tries) {
            TheOpponentDouble().opponentsTurn = nullptr;
            if (!PlayUntil(c.before)) break;
            TheOpponentDouble().opponentsTurn = [] { return false; };
            DoHint(kHintAdvice);
            found = c.due();
        }
        TheOpponentDouble().opponentsTurn = nullptr;
        ASSERT_TRUE(found);
        TheTableLayoutLink().SetCanUndo(false);
        g.PlayStatus = kStatusOpponentMoves;
        g.WhoseTurn = kOpponentSide;
        // Kept and read back as the resumed game's start does, which writes the turn's file.
        WriteBackup(kSavedGameKind);
        ASSERT_EQ(ReadBackup(kSavedGameKind), kBackupRestored) << "the resumed game goes on with the opponent's turn";
        const int turn = CurrentTurnNumber();
        QFile::remove(TurnFileName(turn));
        AutoState().TurnFileNumber = kNoTurnFile;
        WriteBackup(kTurnFile);
        const QStringList before = RecordNow();
        Saved().ReturnTurnNumber = turn;
        EXPECT_EQ(ReadBackup(kTurnFile), kBackupCorrupt);
        EXPECT_EQ(RecordNow(), before) << "the game is as it was";
    }
    EXPECT_TRUE(ReportedErrors().empty());
}

// A turn file written at a take, where the winner of the last trick has not taken yet (the
// start-up writes one for a game resumed there): going back to it, the trick counter is the one
// the turn had when it was first played, and the take makes it the trick in play, in the stock
// phase and through the play-out.
TEST_F(ReturnToTurnTest, AfterAReturnToATakeTheTrickCounterIsTheTrickInPlay) {
    DealRound(1, 2, kPlayerSide);
    GameState& g = Game();
    // The player has won the trick and is to take first.
    ASSERT_TRUE(PlayUntil([&g] { return g.PlayStatus == kStatusPlayerTakes && g.TrickLeader == kNoSide; }));
    const int tricks = g.PlayedCount / 2;
    ASSERT_EQ(g.TurnCounter, tricks) << "the next trick begins with the winner's take";
    const int turn = CurrentTurnNumber();
    ASSERT_EQ(turn, tricks + 1);
    // The turn file the start-up writes for a game resumed here.
    AutoState().TurnFileNumber = kNoTurnFile;
    WriteBackup(kTurnFile);
    ASSERT_TRUE(PlayUntilPlayed(g.PlayedCount + 4));

    // Undo Previous Turn, back to that turn.
    Saved().ReturnTurnNumber = turn;
    ASSERT_EQ(ReadBackup(kTurnFile), kBackupRestored);
    EXPECT_EQ(g.TurnCounter, tricks);
    TakeFromTheStock();
    ASSERT_EQ(g.PlayStatus, kStatusPlayerPlays) << "the take made, the player leads";
    EXPECT_EQ(g.TurnCounter, tricks + 1);
    const auto shown = std::find_if(cardAreas->statusLabels.crbegin(), cardAreas->statusLabels.crend(),
                                    [](const QString& label) { return label.contains(QStringLiteral("Trick:")); });
    ASSERT_NE(shown, cardAreas->statusLabels.crend());
    EXPECT_TRUE(shown->endsWith(QStringLiteral("Trick:") + QString::number(tricks + 1) + QLatin1Char(')'))) << shown->toStdString();
    // Through the rest of the round the counter counts the tricks played.
    const std::int32_t deal = g.DealCounter;
    for (int moves = 0; PlayersMove() && g.DealCounter == deal && !(g.PlayPhase == 2 && g.PlayerHandCount <= 2); ++moves) {
        ASSERT_LT(moves, 100) << "the round goes on: " << g.PlayedCount << " played, status " << g.PlayStatus;
        if (g.PlayedCount % 2 != 0 || g.PlayStatus == kStatusPlayerPlays) {
            EXPECT_EQ(g.TurnCounter, g.PlayedCount / 2 + 1) << g.PlayedCount;
        }
        PlayMoves(1);
    }
    EXPECT_TRUE(ReportedErrors().empty());
}

}  // namespace
}  // namespace rvz::testing
