// Returning to every turn file a round writes: at the deal, at the end of the opponent's turn in
// both phases, after the player's tricks of the play-out, and the one start-up writes for a game
// resumed while the opponent was to move. After each return the player is to move, and a move
// goes through.
#include "saved_fixture.h"

#include "display/table/table_link.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>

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

TEST_F(ReturnToTurnTest, AGameResumedWhileTheOpponentWasToMoveCanBeReturnedTo) {
    DealRound(1, 2, kOpponentSide);
    GameState& g = Game();
    // Until the opponent has led a trick of the stock phase and the player is to follow.
    for (int move = 0; move < 10 && !(g.PlayedCount % 2 == 1 && g.TrickLeader == kOpponentSide && g.PlayPhase == 1); ++move)
        PlayMoves(1);
    ASSERT_EQ(g.PlayedCount % 2, 1);
    // Saved before the opponent's turn had handed over (the window closed during its pause).
    TheTableLayoutLink().SetCanUndo(false);
    g.WhoseTurn = kOpponentSide;
    g.PlayStatus = kStatusOpponentMoves;
    WriteBackup(kSavedGameKind);
    ASSERT_EQ(ReadBackup(kSavedGameKind), kBackupRestored);
    // The start-up writes the turn file of the resumed turn.
    QFile::remove(TurnFileName(CurrentTurnNumber()));
    AutoState().TurnFileNumber = kNoTurnFile;
    WriteBackup(kTurnFile);
    const int tricks = g.PlayerTricks + g.OpponentTricks;
    Saved().ReturnTurnNumber = CurrentTurnNumber();
    ASSERT_EQ(ReadBackup(kTurnFile), kBackupRestored);
    EXPECT_EQ(g.PlayStatus, kStatusPlayerPlays) << "the player follows the card led";
    PlayMoves(1);
    EXPECT_EQ(g.PlayerTricks + g.OpponentTricks, tricks + 1) << "the trick is complete";
    EXPECT_TRUE(ReportedErrors().empty());
}

}  // namespace
}  // namespace rvz::testing
