#include "saved_fixture.h"
#include "model/link_state.h"
#include "platform/file_bytes.h"
#include "saved/state.h"
#include "support/file_size_limit.h"
#include "support/special_entries.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <vector>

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

// An online game keeps no turn files of its own (game 1, round 1 like any other first round): the
// turn files in the folder are the offline round's, set aside with its game for the session, and
// its deals delete none of them. After the session the clean-up is as before.
TEST_F(TurnFilesTest, AnOnlineGamesCleanUpLeavesTheOfflineRoundsTurnFiles) {
    Game().GameNumber = 3;
    Game().RoundNumber = 2;
    for (int turn = 1; turn <= 4; ++turn) Make(QStringLiteral("anna~g3r2t%1.pnt").arg(turn));
    const QStringList offline = TurnFiles();
    // The session's first deal: game 1, round 1, no turn file of its own.
    LinkState().OnlineGame = true;
    Game().GameNumber = 1;
    Game().RoundNumber = 1;
    Game().TurnCounter = 0;
    AutoState().TurnFileNumber = kNoTurnFile;
    CleanupTurnBackups();
    EXPECT_EQ(TurnFiles(), offline);
    LinkState().OnlineGame = false;
    CleanupTurnBackups();
    EXPECT_TRUE(TurnFiles().isEmpty()) << "an offline round of its own clears them";
    EXPECT_TRUE(ReportedErrors().empty());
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

// Something that is no turn file of the game's stands under the name of one: it is neither read
// (a pipe would hold the program up, a link could lead to any file of the person's) nor moved, and
// the diagnostic file says it was passed over; the round's other turn files are copied as ever and
// nothing is reported as an error.
TEST_F(TurnFilesTest, WhatIsNoTurnFileIsPassedOverWithALine) {
    const QString decoy = Root().File(QStringLiteral("outside/decoy"));
    Root().Write(QStringLiteral("outside/decoy"), "the decoy's own bytes\r\n");
    struct Damage {
        const char* name;
        std::function<bool(const QString&)> make;
        const char* line;
    };
    const Damage damages[] = {
        {"link to a decoy", [&](const QString& p) { return QFile::link(decoy, p); }, "(not copied: not an ordinary file)"},
        {"pipe", [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; }, "(not copied: not an ordinary file)"},
        {"folder", [](const QString& p) { return QDir().mkpath(p + QStringLiteral("/inside")); }, "(not copied: not an ordinary file)"},
        {"link to /dev/zero", [](const QString& p) { return QFile::link(QStringLiteral("/dev/zero"), p); }, "(not copied: not an ordinary file)"},
        {"two megabytes", [](const QString& p) {
             QFile file(p);
             return file.open(QIODevice::WriteOnly) && file.write(QByteArray(2 << 20, '7')) == (2 << 20);
         }, "(not copied: larger than a turn file)"},
    };
    // A wait on the pipe would hold this test for good: it ends the test program instead.
    ::alarm(60);
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        QDir(TurnDataFolder()).removeRecursively();
        QDir().mkpath(TurnDataFolder());
        const QString place = folders::Join(TurnDataFolder(), QStringLiteral("anna~g1r1t2.pnt"));
        ASSERT_TRUE(damage.make(place));
        Make(QStringLiteral("anna~g1r1t1.pnt"), "5\r\n7\r\n");
        QFile::remove(Core().DiagFilePath);
        const std::size_t errors = ReportedErrors().size();

        AddTurnFilesToDiag();

        EXPECT_EQ(Lines(Core().DiagFilePath),
                  (QStringList{QStringLiteral("\"========== anna~g1r1t1.pnt ==========\""), QStringLiteral("5"), QStringLiteral("7"),
                               QStringLiteral("\"========== anna~g1r1t2.pnt ==========\""), QLatin1String(damage.line)}));
        EXPECT_EQ(ReportedErrors().size(), errors);
        EXPECT_TRUE(QFileInfo::exists(place) || QFileInfo(place).isSymLink()) << "left where it stands";
        EXPECT_EQ(QDir(TurnDataFolder()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size(), 2);
    }
    ::alarm(0);
    EXPECT_EQ(Root().Read(QStringLiteral("outside/decoy")), "the decoy's own bytes\r\n");
}

// Something that is no folder stands in the turn folder's place: a file, a pipe, a link to a
// device, a link leading nowhere, or one leading to a folder that holds the round's turn files.
// Nothing looks, reads, lists or deletes through it: no turn to go back to, a return to one reads
// nothing, the diagnostic file copies nothing and the clean-up deletes nothing. The next turn's
// write keeps it aside whole, tells the player once and writes into a folder of its own; nothing is
// reported as an error and nothing outside changes.
TEST_F(TurnFilesTest, WhatStandsInTheTurnFoldersPlaceIsNeitherFollowedNorWrittenThrough) {
    const QString outside = Root().File(QStringLiteral("outside"));
    // The folder a link leads to holds the round's turn files.
    const std::vector<SpecialEntry> things = SpecialEntries(
        outside, {Special::File, Special::Pipe, Special::LinkToDevice, Special::LinkToNothing, Special::LinkToFolder});
    // A wait on the pipe would hold this test for good: it ends the test program instead.
    ::alarm(60);
    for (const SpecialEntry& thing : things) {
        SCOPED_TRACE(thing.name);
        // The round's first two turns written, then moved outside.
        QDir(outside).removeRecursively();
        QDir(TurnDataFolder()).removeRecursively();
        QDir().mkpath(TurnDataFolder());
        DealRound(1, 1, kPlayerSide);
        Game().PlayedCount = 2;
        WriteBackup(kTurnFile);
        ASSERT_EQ(TurnFiles(), (QStringList{QStringLiteral("anna~g1r1t1.pnt"), QStringLiteral("anna~g1r1t2.pnt")}));
        ASSERT_TRUE(QDir().rename(TurnDataFolder(), outside));
        ASSERT_TRUE(thing.make(TurnDataFolder()));
        const auto outsideNow = [&] {
            QStringList files;
            for (const QString& name : QDir(outside).entryList(QDir::Files)) files << name + QLatin1Char(' ') + QString::fromUtf8(Root().Read(QStringLiteral("outside/") + name));
            return files;
        };
        const QStringList before = outsideNow();
        ShownMessages().clear();
        const std::size_t errors = ReportedErrors().size();

        Game().TurnCounter = 3;
        EXPECT_FALSE(TurnFileToReturnTo());
        EXPECT_FALSE(TurnFileExists(1));
        Saved().ReturnTurnNumber = 1;
        const QStringList game = RecordNow();
        EXPECT_EQ(ReadBackup(kTurnFile), kBackupCorrupt);
        EXPECT_EQ(RecordNow(), game) << "the game as it was";
        QFile::remove(Core().DiagFilePath);
        AddTurnFilesToDiag();
        EXPECT_FALSE(QFile::exists(Core().DiagFilePath)) << "nothing copied";
        AutoState().TurnFileNumber = kNoTurnFile;
        CleanupTurnBackups();
        EXPECT_EQ(outsideNow(), before) << "nothing deleted through it";

        Game().PlayedCount = 4;
        WriteBackup(kTurnFile);
        EXPECT_TRUE(folders::FolderStandsAt(TurnDataFolder()));
        EXPECT_EQ(TurnFiles(), QStringList{QStringLiteral("anna~g1r1t3.pnt")});
        EXPECT_EQ(AutoState().TurnFileNumber, 3);
        const QStringList aside = QDir(Core().WorkFolder).entryList({QStringLiteral("Turn Data.damaged-*")}, QDir::AllEntries | QDir::System);
        ASSERT_EQ(aside.size(), 1);
        EXPECT_NE(folders::StandingAt(folders::Join(Core().WorkFolder, aside[0])), folders::Standing::Nothing) << "kept whole";
        EXPECT_EQ(ShownTitles(), QStringList{QStringLiteral("Zodazoda & Ruvuduz")});
        Game().PlayedCount = 6;
        WriteBackup(kTurnFile);
        EXPECT_EQ(ShownTitles().size(), 1) << "told once";
        EXPECT_EQ(outsideNow(), before) << "nothing written through it";
        EXPECT_EQ(ReportedErrors().size(), errors);
        QFile::remove(folders::Join(Core().WorkFolder, aside[0]));
    }
    ::alarm(0);
}

// A turn folder that stands but takes no file (here a disk without room): the turns are not kept
// and not counted, so that there is no turn to go back to that has no file, and the player is told
// once rather than shown an error at every trick. Once the folder takes files again, the next turn
// is kept and counted.
TEST_F(TurnFilesTest, ATurnFolderThatCannotBeWrittenKeepsNoTurnAndIsToldOnce) {
    DealRound(1, 1, kPlayerSide);
    Game().PlayedCount = 2;
    WriteBackup(kTurnFile);
    const QStringList kept = TurnFiles();
    ASSERT_TRUE(kept.contains(QStringLiteral("anna~g1r1t2.pnt")));
    ASSERT_EQ(AutoState().TurnFileNumber, 2);
    const int last = AutoState().LastTurnFileNumber;
    ShownMessages().clear();
    {
        FileSizeLimit full;
        for (const int played : {4, 6, 8}) {
            Game().PlayedCount = played;
            WriteBackup(kTurnFile);
        }
    }
    EXPECT_EQ(QDir(TurnDataFolder()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot), kept)
        << "nothing else, no temporary file";
    EXPECT_EQ(AutoState().TurnFileNumber, 2) << "no turn counted as kept";
    EXPECT_EQ(AutoState().LastTurnFileNumber, last);
    ASSERT_EQ(ShownMessages().size(), 1u) << "told once";
    EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("The game's turn folder\r\n") + TurnDataFolder() +
                                              QStringLiteral("\r\ncannot be written (File too large).\r\n"
                                                             "Nothing is kept in it until it can be."));
    EXPECT_TRUE(ReportedErrors().empty()) << "no error report, no mail";

    Game().PlayedCount = 10;
    WriteBackup(kTurnFile);
    EXPECT_EQ(TurnFiles(), kept + QStringList{QStringLiteral("anna~g1r1t6.pnt")});
    EXPECT_EQ(AutoState().TurnFileNumber, 6);
    EXPECT_EQ(AutoState().LastTurnFileNumber, 2);
    EXPECT_EQ(ShownMessages().size(), 1u);
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(TurnFilesTest, AFileThatCannotBeAppendedIsReported) {
    AppendToDiagFile(QStringLiteral("/nonexistent/x.pnt"), QStringLiteral("x.pnt"));
    ASSERT_EQ(ReportedErrors().size(), 1u);
    EXPECT_EQ(ReportedErrors()[0].location, QStringLiteral("Gamectrl:AppendToDiagFile (/nonexistent/x.pnt, x.pnt)"));
}

}  // namespace
}  // namespace rvz::testing
