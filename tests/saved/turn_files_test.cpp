#include "saved_fixture.h"
#include "model/link_state.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

class TurnFilesTest : public SavedGameTest {
protected:
    void SetUp() override {
        SavedGameTest::SetUp();
        QDir().mkpath(TurnDataFolder());
        GameState& g = Game();
        g.GameNumber = 1;
        g.RoundNumber = 1;
    }
    static void Make(const QString& name, const QByteArray& content = "5\r\n") {
        QFile file(folders::Join(TurnDataFolder(), name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
};

TEST_F(TurnFilesTest, OnlyTheRoundsTurnsUpToTheTurnCounterStay) {
    for (int turn = 1; turn <= 9; ++turn) Make(QStringLiteral("anna~g1r1t%1.pnt").arg(turn));
    for (const char* other : {"anna~g1r2t1.pnt", "anna~g2r1t1.pnt", "ANNA~G1R1T9.PNT"}) Make(QString::fromLatin1(other));
    Game().TurnCounter = 5;
    AutoState().TurnFileNumber = 5;
    CleanupTurnBackups();
    EXPECT_EQ(TurnFiles(), (QStringList{QStringLiteral("anna~g1r1t1.pnt"), QStringLiteral("anna~g1r1t2.pnt"),
                                        QStringLiteral("anna~g1r1t3.pnt"), QStringLiteral("anna~g1r1t4.pnt"),
                                        QStringLiteral("anna~g1r1t5.pnt")}));

    AutoState().TurnFileNumber = kNoTurnFile;
    CleanupTurnBackups();
    EXPECT_TRUE(TurnFiles().isEmpty()) << "no turn file of the round: every one goes";
}

TEST_F(TurnFilesTest, OtherPlayersAndStrayFilesAreLeftAlone) {
    Core().PlayerName = QStringLiteral("Ann");
    for (const char* name : {"anna~g1r1t1.pnt", "ann~gXr1t1.pnt", "ann~g1r1t1.pnt.bak", "ann~g1r1t1x.pnt", "ann.pnt",
                             "ann~g99999999999r1t1.pnt", "ann~g1r1t7.pnt"})
        Make(QString::fromLatin1(name));
    AutoState().TurnFileNumber = kNoTurnFile;
    CleanupTurnBackups();
    EXPECT_EQ(TurnFiles(), (QStringList{QStringLiteral("ann.pnt"), QStringLiteral("anna~g1r1t1.pnt"), QStringLiteral("ann~g1r1t1x.pnt"),
                                        QStringLiteral("ann~g99999999999r1t1.pnt"), QStringLiteral("ann~gXr1t1.pnt")}));
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(TurnFilesTest, TurnFilesAreKeptOnlyWhenThePlayerPlaysOfflineWithUndoTurnOn) {
    EXPECT_TRUE(SavingTurns());
    AutoState().AutoActive = true;
    EXPECT_FALSE(SavingTurns());
    AutoState().AutoActive = false;
    LinkState().OnlineGame = true;
    EXPECT_FALSE(SavingTurns());
    LinkState().OnlineGame = false;
    Prefs().NoTurnSave = true;
    EXPECT_FALSE(SavingTurns());
}

TEST_F(TurnFilesTest, TheRoundsTurnFilesGoIntoTheDiagnosticFile) {
    Make(QStringLiteral("anna~g1r1t2.pnt"), "5\r\n1\r\n\"Trick\"\r\n");
    Make(QStringLiteral("anna~g1r1t1.pnt"), "5\n7");
    Make(QStringLiteral("anna~g1r2t1.pnt"));
    QFile diag(Core().DiagFilePath);
    ASSERT_TRUE(diag.open(QIODevice::WriteOnly));
    diag.write("Windows 10\r\n");
    diag.close();
    AddTurnFilesToDiag();
    EXPECT_EQ(Lines(Core().DiagFilePath),
              (QStringList{QStringLiteral("Windows 10"), QStringLiteral("\"========== anna~g1r1t1.pnt ==========\""), QStringLiteral("5"),
                           QStringLiteral("7"), QStringLiteral("\"========== anna~g1r1t2.pnt ==========\""), QStringLiteral("5"),
                           QStringLiteral("1"), QStringLiteral("\"Trick\"")}));
}

TEST_F(TurnFilesTest, AFileThatCannotBeAppendedIsReported) {
    AppendToDiagFile(QStringLiteral("/nonexistent/x.pnt"), QStringLiteral("x.pnt"));
    ASSERT_EQ(ReportedErrors().size(), 1u);
    EXPECT_EQ(ReportedErrors()[0].location, QStringLiteral("Gamectrl:AppendToDiagFile (/nonexistent/x.pnt, x.pnt)"));
}

}  // namespace
}  // namespace rvz::testing
