/*
 * Exercises the life of a scoreboard file: reading it, saving it, resetting it and recovering when
 * it is damaged. The file lists finished games, then a separator line, then the rounds of the game
 * in progress. Most tests write bytes to the file, reset and read, change the shared state in
 * memory, then save and compare the files byte for byte. Reading also copies the finished games to
 * a work file, which a later save and the questions about the previous game read back. The number
 * passed to reading and saving picks the target: 1 is the player's own file, 4 the copy put aside,
 * 5 the automatic mode's and 2 the diagnostic copy.
 */
#include "scoring/scoreboard_file.h"

#include "audio/state.h"
#include "core/pointer.h"
#include "core/process.h"
#include "core/startup.h"
#include "core/state.h"
#include "model/auto_state.h"
#include "model/game_seed.h"
#include "model/parameters.h"
#include "prefs/core_link.h"
#include "prefs/typed_access.h"
#include "scoring_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <string>

namespace rvz::testing {
namespace {

// This form names no seed and has the player leading. A seed would stand in the second value, and
// a last value of -2 means that the opponent leads.
const QByteArray kSeparator = "-1,-1,-1,-1,-1,-1\r\n";
const QString kCorruptTitle = QStringLiteral("Corrupt Scoreboard File for Fred");
// The doubled ampersand is part of the expected question; the title of the plain notice further
// down has a single one.
const QString kCorruptText =
    QStringLiteral("Do you want to reset this scoreboard?\n(\"Yes\" to reset, \"No\" to exit Zodazoda && Ruvuduz)");

class ScoreboardFileTest : public ScoringTest {
protected:
    void SetUp() override {
        ScoringTest::SetUp();
        // Speech off, as these tests' player has it: the bell rings only while nothing speaks.
        Audio().SpeechData.SpeechModeType = 0;
        Neighbours().prefs = &ThePrefsForCore();
        // Records the exit code instead of ending the process, which would take the test program
        // with it.
        SetProcessEnder([this](int code) { ended.push_back(code); });
        // A fixed time makes the names of files set aside predictable: they end in
        // 19940111-200000.
        clock.SetNow(QDateTime(QDate(1994, 1, 11), QTime(20, 0)));
    }
    // The process ender holds a pointer to this fixture, so it is removed before the fixture goes
    // away.
    void TearDown() override {
        SetProcessEnder(nullptr);
        ScoringTest::TearDown();
    }
    static QString Psb() { return InScores(QStringLiteral("fred.psb")); }
    static QString Tmp() { return InWork(QStringLiteral("rovavuzi.tmp")); }
    // Reads Fred's file as a fresh start would.
    static void Load(const QByteArray& contents) {
        WriteFile(Psb(), contents);
        // The reset has to come before the read, so that games and rounds of an earlier load do
        // not add to the new ones; several tests load more than once.
        ResetScoreboard(1);
        ReadScoreboard(1);
    }

    // The exit codes the program asked to end with, in order; empty means it went on running.
    std::vector<int> ended;
};

// The name is passed in capitals and the file is still found under its lower-case name. The
// opponent is set as leader beforehand to show that the reset and the read bring the player back.
TEST_F(ScoreboardFileTest, ANewScoreboardIsTheSeparatorAloneAndReadsAsGameOne) {
    NewScoreboard(QStringLiteral("FRED"));
    EXPECT_EQ(ReadFile(Psb()), kSeparator) << "written in lower case";
    Game().GameLeader = kOpponentSide;
    ResetScoreboard(1);
    ReadScoreboard(1);
    const GameState& g = Game();
    EXPECT_EQ(g.GameNumber, 1);
    EXPECT_EQ(g.RoundNumber, 1);
    EXPECT_EQ(g.GameLeader, kPlayerSide);
    EXPECT_EQ(Scores().RoundCount, 0);
    EXPECT_EQ(ReadFile(Tmp()), QByteArray());
    EXPECT_FALSE(ScoreSaveOutDated());
    EXPECT_TRUE(ShownMessages().empty());
}

// The values the old layout lacks are filled in: 0 for deck and seed, -1 for the skill and 0 for
// the date. One finished game makes the next one number 2. The save also widens the separator from
// two values to six.
TEST_F(ScoreboardFileTest, TheTwoValueLayoutIsReadAndSavedInSixValues) {
    Load("1020,870\r\n-1,-1\r\n");
    EXPECT_EQ(Scores().PlayerGamesWon, 1);
    EXPECT_EQ(Scores().OpponentGamesWon, 0);
    EXPECT_EQ(Game().GameNumber, 2);
    EXPECT_EQ(ReadFile(Tmp()), "0,0,-1,0,1020,870\r\n");
    EXPECT_TRUE(TheMainWindowDouble().calls.contains(QStringLiteral("CheckGameMenu")));
    SaveScoreboard(1);
    EXPECT_EQ(ReadFile(Psb()), "0,0,-1,0,1020,870\r\n" + kSeparator);
    EXPECT_TRUE(ReportedErrors().empty());
}

// In this layout a row holds skill, date, player's points and opponent's points. The two rounds
// add up to 240 + 100 = 340 and 160 + 300 = 460, and the round to play is number 3. The current
// skill is that of the last row.
TEST_F(ScoreboardFileTest, RoundsOfTheFourValueLayoutCarryTheirSkill) {
    Load("2,9000,1000,1000\r\n-1,-1,-1,-1\r\n3,9001,240,160\r\n1,9002,100,300\r\n");
    const GameState& g = Game();
    const ScoreState& s = Scores();
    EXPECT_EQ(s.OpponentGamesWon, 1) << "equal totals are not won";
    EXPECT_EQ(s.RoundCount, 2);
    EXPECT_EQ(s.RoundHistory(1, kRoundSkill), 3);
    EXPECT_EQ(s.RoundHistory(2, kRoundDate), 9002);
    EXPECT_EQ(s.RoundOpponentSkill, 1);
    EXPECT_EQ(g.RoundNumber, 3);
    EXPECT_EQ(g.PlayerGameTotal, 340);
    EXPECT_EQ(g.OpponentGameTotal, 460);
    EXPECT_EQ(g.PlayerRoundsWon, 1);
    EXPECT_EQ(g.OpponentRoundsWon, 1);
    EXPECT_EQ(CallsOf(cardAreas->boxesCleared, QStringLiteral("ClearScoresheet")).size(), 4)
        << "the banners' redraw after the games, the clear before the rounds, then a redraw per round";
}

// Covers each part that has to survive the round trip: finished games with different deck sizes, a
// separator with a seed and the opponent leading, and a round in progress.
TEST_F(ScoreboardFileTest, ReadingAndSavingAgainReproducesTheFile) {
    Game().DeckSize = 64;
    SetGameSeed(4711);
    // The separator names the seed of the game in progress.
    const QByteArray file = "48,1234,3,9000,900,1000\r\n64,77,5,9001,1020,870\r\n-1,4711,-1,-1,-1,-2\r\n"
                            "64,4711,4,9002,240,160\r\n";
    Load(file);
    EXPECT_EQ(Game().GameLeader, kOpponentSide);
    EXPECT_EQ(GameSeed(), 4711);
    // With 0 in memory, the comparison of bytes below holds only if this load brings 4711 back
    // from the file.
    SetGameSeed(0);  // a round record takes the seed of the game in memory
    Load(file);
    SaveScoreboard(1);
    EXPECT_EQ(ReadFile(Psb()), file);
    EXPECT_FALSE(ScoreSaveOutDated());
}

// The game a scoreboard holds in progress is dealt from its own seed, never from the one of the game
// in memory before (another player's, or the game before a reset): the seed its rounds were
// recorded with, or none at all (its first shuffle draws one) when the file records none. The seed
// the separator names is kept for the saved game's reader, which alone gives it to a round it
// resumes; an older file's separator names none.
TEST_F(ScoreboardFileTest, TheGameInProgressTakesTheSeedItsRoundsWereRecordedWith) {
    // Here `seed` is the game seed expected after the load and `named` the one kept from the
    // separator; -1 means none.
    struct Case {
        const char* name;
        QByteArray file;
        double seed;
        double named;
    };
    // The finished game's seed 1234 is expected in no case: a new game must not repeat the deal of
    // the last one. In the fourth case the separator's 4712 is kept apart and does not become the
    // game's seed.
    for (const Case& c : {Case{"a new player", kSeparator, -1.0, -1.0},
                          Case{"finished games, the next not begun", "48,1234,3,9000,900,1000\r\n" + kSeparator, -1.0, -1.0},
                          Case{"rounds of the game in progress", "48,1234,3,9000,900,1000\r\n" + kSeparator +
                                                                     "48,4711,4,9002,240,160\r\n48,4711,4,9002,100,300\r\n",
                               4711.0, -1.0},
                          Case{"its first round named beside the saved game", "48,1234,3,9000,900,1000\r\n-1,4712,-1,-1,-1,-1\r\n",
                               -1.0, 4712.0},
                          Case{"rounds recorded without a seed", "2,9000,1000,1000\r\n-1,-1,-1,-1\r\n3,9001,240,160\r\n", -1.0, -1.0}}) {
        SCOPED_TRACE(c.name);
        // Each case expects something other than 999, so a seed left over from the game before
        // would show.
        SetGameSeed(999);  // the game in memory before
        Load(c.file);
        EXPECT_EQ(GameSeed(), c.seed);
        EXPECT_EQ(Scores().SavedGameSeed, c.named);
    }
    EXPECT_TRUE(ShownMessages().empty());
}

// The saved game's record holds no seed: while "AutoRestore" keeps the round in play, a scoreboard
// that does not name the game's seed is out of date, and its save names it. Without "AutoRestore"
// no round is kept, and between rounds the rounds' rows hold it: a new seed alone changes nothing.
TEST_F(ScoreboardFileTest, TheSeedOfARoundKeptInPlayIsNamedBySavingTheScoreboard) {
    // `outDated` is what is expected after the seed alone has changed, before any save.
    const struct {
        const char* name;
        bool autoRestore;
        bool roundInPlay;
        bool outDated;
    } cases[] = {
        {"a round kept in play", true, true, true},
        {"without AutoRestore", false, true, false},
        {"between rounds", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(kSeparator);
        Prefs().AutoRestore = c.autoRestore;
        Game().NoRoundInPlay = !c.roundInPlay;
        SetGameSeed(4713);
        EXPECT_EQ(ScoreSaveOutDated(), c.outDated);
        // The save names the seed in all three cases, also where the seed alone did not call for a
        // save.
        SaveScoreboard(1);
        EXPECT_FALSE(ScoreSaveOutDated());
        EXPECT_EQ(ReadFile(Psb()), "-1,4713,-1,-1,-1,-1\r\n") << "the separator names it";
    }
}

TEST_F(ScoreboardFileTest, TheOpponentLeadingIsSavedAndReadBack) {
    ResetScoreboard(1);
    Game().GameLeader = kOpponentSide;
    SaveScoreboard(1);
    EXPECT_EQ(ReadFile(Psb()), "-1,-1,-1,-1,-1,-2\r\n");
    // Memory is turned the other way first, so the leader checked below can only come from the
    // file.
    Game().GameLeader = kPlayerSide;
    ReadScoreboard(1);
    EXPECT_EQ(Game().GameLeader, kOpponentSide);
}

TEST_F(ScoreboardFileTest, ARecordedRoundOrGameMakesTheScoreboardOutDated) {
    Load(kSeparator);
    EXPECT_FALSE(ScoreSaveOutDated());
    AddRoundToScoreboard(240, 160);
    ++Game().RoundNumber;
    EXPECT_TRUE(ScoreSaveOutDated());
    SaveScoreboard(1);
    EXPECT_FALSE(ScoreSaveOutDated());
    // A higher game number is enough by itself. It is taken back afterwards so that the last check
    // depends on the dirty flag alone.
    ++Game().GameNumber;
    EXPECT_TRUE(ScoreSaveOutDated());
    --Game().GameNumber;
    Scores().ScoreboardDirty = true;
    EXPECT_TRUE(ScoreSaveOutDated());
}

// The name becomes part of the test's name, where GoogleTest accepts letters, digits and
// underscores, hence "no_separator" and not "no separator".
struct DamagedCase {
    const char* name;
    QByteArray contents;
};

class DamagedScoreboardTest : public ScoreboardFileTest, public ::testing::WithParamInterface<DamagedCase> {};

// One round more than the 80 a game can hold. At 10 points a round the total is only 810, so the
// count is the one thing wrong with this file.
QByteArray EightyOneRounds() {
    QByteArray file = kSeparator;
    for (int r = 0; r < 81; ++r) file += "48,5,2,9000,10,0\r\n";
    return file;
}

// In the last case each round fits in 16 bits, but the sum 30000 + 30000 = 60000 is past 32767, so
// the running total has to be checked as well as each value. The empty file is damaged here
// because it is read directly; loading a player replaces an empty file without asking.
INSTANTIATE_TEST_SUITE_P(
    EveryDamage, DamagedScoreboardTest,
    ::testing::Values(DamagedCase{"empty", ""}, DamagedCase{"no_separator", "48,5,2,9000,1020,870\r\n"},
                      DamagedCase{"eighty_one_rounds", EightyOneRounds()},
                      DamagedCase{"not_a_number", "48,5,2,9000,10x,870\r\n" + kSeparator},
                      DamagedCase{"cut_short", kSeparator + "48,5,2,9000,10"},
                      DamagedCase{"total_past_16_bits", kSeparator + "48,5,2,9000,30000,0\r\n48,5,2,9000,30000,0\r\n"}),
    [](const ::testing::TestParamInfo<DamagedCase>& p) { return std::string(p.param.name); });

// No answer is queued, and the outcome is that of "Yes". The damaged bytes must survive under a
// new name before the fresh file takes their place, since they may be all that is left of the
// player's scores.
TEST_P(DamagedScoreboardTest, YesSetsTheFileAsideAndStartsAFreshOne) {
    Load(GetParam().contents);
    ASSERT_EQ(ShownMessages().size(), 1u);
    const ShownMessage& question = ShownMessages()[0];
    EXPECT_EQ(question.title, kCorruptTitle);
    EXPECT_EQ(question.message, kCorruptText);
    EXPECT_EQ(question.buttons, (QStringList{QStringLiteral("Yes"), QStringLiteral("No"), {}, {}}));
    EXPECT_EQ(question.kind, 1);
    // The bell rings because the fixture has speech turned off.
    EXPECT_EQ(Core().BellsRung, 1);

    EXPECT_EQ(ReadFile(Psb()), kSeparator);
    const QStringList files = ScoreFolderFiles();
    ASSERT_EQ(files.size(), 2);
    EXPECT_TRUE(files[1].startsWith(QStringLiteral("fred.psb.damaged-"))) << files[1].toStdString();
    EXPECT_EQ(ReadFile(InScores(files[1])), GetParam().contents) << "the damaged file is kept, not overwritten";
    EXPECT_EQ(Game().GameNumber, 1);
    EXPECT_EQ(Game().RoundNumber, 1);
    EXPECT_EQ(Scores().RoundCount, 0);
    EXPECT_FALSE(ScoreSaveOutDated()) << "memory and file agree again";
    EXPECT_TRUE(gameFlow.sessionEnds.empty());
    EXPECT_TRUE(ReportedErrors().empty());
}

// Two damaged files set aside within one second keep both: the second name takes a number.
TEST_F(ScoreboardFileTest, TwoSetAsidesWithinOneSecondGiveTwoFiles) {
    // The clock stands still between the two loads, so both copies want the same name. Without the
    // added "-2" the second would replace the first.
    Load("first damage");
    Load("second damage");
    EXPECT_EQ(ScoreFolderFiles(), (QStringList{QStringLiteral("fred.psb"), QStringLiteral("fred.psb.damaged-19940111-200000"),
                                               QStringLiteral("fred.psb.damaged-19940111-200000-2")}));
    EXPECT_EQ(ReadFile(InScores(QStringLiteral("fred.psb.damaged-19940111-200000"))), "first damage");
    EXPECT_EQ(ReadFile(InScores(QStringLiteral("fred.psb.damaged-19940111-200000-2"))), "second damage");
    EXPECT_EQ(ShownMessages().size(), 2u);
    EXPECT_TRUE(ReportedErrors().empty());
}

// What stands at the scoreboard's path but is no ordinary file is a damaged scoreboard: told, set
// aside on "Yes", and never waited on (a pipe with no writer would hold a blocking read forever).
TEST_F(ScoreboardFileTest, WhatIsNoOrdinaryFileIsToldAsDamagedAndSetAside) {
    const struct {
        const char* name;
        std::function<bool(const QString&)> make;
    } cases[] = {
        {"folder", [](const QString& path) { return QDir().mkpath(path); }},
        {"pipe", [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
        {"link to a device", [](const QString& path) { return QFile::link(QStringLiteral("/dev/zero"), path); }},
        {"link to nothing", [](const QString& path) { return QFile::link(InScores(QStringLiteral("nowhere")), path); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears away what the previous case left, so that exactly one file set aside can be
        // expected below.
        QDir(Core().ScoreboardFolder).removeRecursively();
        QDir().mkpath(Core().ScoreboardFolder);
        ShownMessages().clear();
        ASSERT_TRUE(c.make(Psb()));
        // Loads the player directly, because the fixture's own loader would first write an
        // ordinary file to this path.
        LoadPlayerScoreboard();
        ASSERT_EQ(ShownMessages().size(), 1u);
        EXPECT_EQ(ShownMessages()[0].title, kCorruptTitle);
        EXPECT_EQ(ReadFile(Psb()), kSeparator) << "a fresh scoreboard in its place";
        // Without QDir::System the listing would pass over pipes and broken links, and those cases
        // would seem to have set nothing aside.
        const QStringList aside = QDir(Core().ScoreboardFolder).entryList({QStringLiteral("fred.psb.damaged-*")}, QDir::AllEntries | QDir::System);
        EXPECT_EQ(aside.size(), 1) << aside.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(ReportedErrors().empty());
    }
}

// Something that is no file at the path of the work file of finished games is set aside with a
// plain notice; the scoreboard reads and its games are held as ever.
TEST_F(ScoreboardFileTest, AFolderInThePlaceOfTheWorkFileIsSetAsideWithANotice) {
    // The inner folder shows later that the whole folder was moved with its contents, not deleted.
    QDir().mkpath(Tmp() + QStringLiteral("/inside"));
    Load("48,5,2,9000,1020,870\r\n" + kSeparator);
    EXPECT_TRUE(ReportedErrors().empty());
    ASSERT_EQ(ShownMessages().size(), 1u);
    const QString aside = Tmp() + QStringLiteral(".damaged-19940111-200000");
    EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("The game's work file\r\n") + Tmp() +
                                              QStringLiteral("\r\nwas not an ordinary file. It was kept as\r\n") + aside +
                                              QStringLiteral("\r\nand a fresh one is used."));
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Zodazoda & Ruvuduz"));
    EXPECT_EQ(ShownMessages()[0].buttons, (QStringList{QStringLiteral("OK"), {}, {}, {}}));
    EXPECT_TRUE(QFileInfo(aside + QStringLiteral("/inside")).isDir());
    EXPECT_EQ(ReadFile(Tmp()), "48,5,2,9000,1020,870\r\n");
    EXPECT_EQ(Scores().PlayerGamesWon, 1);
    // The deck size is read from the work file, so 48 shows that the fresh one is in use.
    EXPECT_EQ(GetPreviousPack(), 48);
}

TEST_F(ScoreboardFileTest, NoEndsTheSessionLeavingTheFilesAsTheyWere) {
    WriteFile(SavedGameFile(), "saved");
    // Answer 2 is the second button, "No".
    QueuedMessageAnswers() = {2};
    Load("48,5,2,9000,1020,870\r\n");
    EXPECT_EQ(gameFlow.sessionEnds, std::vector<int>{999});
    EXPECT_EQ(ended, std::vector<int>{0}) << "the program has finished: it ends at once";
    EXPECT_EQ(ReadFile(Psb()), "48,5,2,9000,1020,870\r\n");
    EXPECT_EQ(ReadFile(SavedGameFile()), "saved");

    // The second half has the session not finish. The process must then keep running, so no exit
    // code may be recorded.
    ended.clear();
    Core().ProgramFinished = false;
    gameFlow.finishes = false;
    QueuedMessageAnswers() = {2};
    Load("");
    EXPECT_TRUE(ended.empty()) << "the player went back";
}

// Mode 4 reads the copy in the work folder. The reset after "Yes" must replace that copy and leave
// the valid file in the scores folder as it is.
TEST_F(ScoreboardFileTest, ADamagedPutAsideCopyLeavesThePlayersOwnFile) {
    WriteFile(Psb(), "48,5,2,9000,1020,870\r\n" + kSeparator);
    WriteFile(InWork(QStringLiteral("fred.psboff")), "garbage");
    ResetScoreboard(1);
    ReadScoreboard(4);
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ReadFile(Psb()), "48,5,2,9000,1020,870\r\n" + kSeparator);
    EXPECT_EQ(ReadFile(InWork(QStringLiteral("fred.psboff"))), kSeparator);
}

// The copy is added after the text already in the diagnostic file, under a heading in quotes. It
// comes from memory and the work file: the player's own file holds other text by then. The dirty
// flag and the saved game count must stay, or a save still due could be missed.
TEST_F(ScoreboardFileTest, TheDiagnosticCopyChangesNothingElse) {
    Load("48,5,2,9000,1020,870\r\n" + kSeparator);
    Core().DiagFilePath = InScores(QStringLiteral("fdgdiag.txt"));
    WriteFile(Core().DiagFilePath, "details\r\n");
    Scores().ScoreboardDirty = true;
    const int savedGames = Scores().SavedGameCount;
    WriteFile(Psb(), "untouched");
    SaveScoreboard(2);
    EXPECT_EQ(ReadFile(Core().DiagFilePath),
              "details\r\n\"========== fred.psb ==========\"\r\n48,5,2,9000,1020,870\r\n" + kSeparator);
    EXPECT_EQ(ReadFile(Psb()), "untouched");
    EXPECT_TRUE(Scores().ScoreboardDirty);
    EXPECT_EQ(Scores().SavedGameCount, savedGames);
}

// Between rounds the player's own scoreboard ends the saved game; a copy (put aside, the
// automatic mode's, the diagnostic file's) leaves it as it is: the diagnostic file is made at any
// moment, before the start has read the saved game or after a safe start that kept it.
TEST_F(ScoreboardFileTest, OnlyThePlayersOwnSaveEndsTheSavedGameBetweenRounds) {
    ResetScoreboard(1);
    Core().DiagFilePath = InScores(QStringLiteral("fdgdiag.txt"));
    Game().NoRoundInPlay = true;
    // The saved game is written anew for each mode, so that one mode's result cannot hide
    // another's. Mode 1 alone removes it.
    for (const int mode : {4, 5, 2, 1}) {
        WriteFile(SavedGameFile(), "saved");
        SaveScoreboard(mode);
        EXPECT_EQ(QFile::exists(SavedGameFile()), mode != 1) << "mode " << mode;
        if (mode != 1) {
            EXPECT_EQ(ReadFile(SavedGameFile()), "saved") << "mode " << mode;
        }
    }
    EXPECT_EQ(ReadFile(InWork(QStringLiteral("fred.psboff"))), kSeparator);
    Game().NoRoundInPlay = false;
    WriteFile(SavedGameFile(), "saved");
    SaveScoreboard(1);
    EXPECT_TRUE(QFile::exists(SavedGameFile())) << "a round in play keeps it";
    EXPECT_EQ(Core().CurrentPointerCode, pointercode::Normal) << "the wait pointer ends";
}

TEST_F(ScoreboardFileTest, NothingIsWrittenWithoutAPlayerExceptTheDiagnosticCopy) {
    ResetScoreboard(1);
    Core().DiagFilePath = InScores(QStringLiteral("fdgdiag.txt"));
    // A blank name and this marker both count as no player, so modes 1 and 4 write nothing for
    // them.
    for (const QString& name : {QStringLiteral("  "), QStringLiteral("!!!FINISHING!!!")}) {
        Core().PlayerName = name;
        SaveScoreboard(1);
        SaveScoreboard(4);
        SaveScoreboard(2);
    }
    EXPECT_EQ(ScoreFolderFiles(), QStringList{QStringLiteral("fdgdiag.txt")});
    // A heading has two runs of equals signs and is written once for each of the two names, which
    // makes 4.
    EXPECT_EQ(ReadFile(Core().DiagFilePath).count("=========="), 4);
}

// Saving copies the finished games from the work file, so a damaged work file stops it midway. The
// old scoreboard must still be complete then, and the round still count as unsaved.
TEST_F(ScoreboardFileTest, ASaveBrokenOffLeavesTheOldFileAndIsReported) {
    Load("48,5,2,9000,1020,870\r\n" + kSeparator);
    AddRoundToScoreboard(240, 160);
    ++Game().RoundNumber;
    WriteFile(Tmp(), "48,5,2,9000,1020,870\r\n48,6,2");  // the second game record is cut short
    SaveScoreboard(1);
    EXPECT_EQ(ReadFile(Psb()), "48,5,2,9000,1020,870\r\n" + kSeparator);
    ASSERT_EQ(ReportedErrors().size(), 1u);
    EXPECT_EQ(ReportedErrors()[0].location, QStringLiteral("Scoring:SaveScoreboard (1)"));
    EXPECT_TRUE(ScoreSaveOutDated()) << "still to be saved";
    EXPECT_EQ(Core().CurrentPointerCode, pointercode::Normal) << "the wait pointer ends";
    EXPECT_EQ(ScoreFolderFiles(), QStringList{QStringLiteral("fred.psb")}) << "no temporary file left behind";
}

// Goes through three players: one without a file, one whose file name has capitals, and one with
// an empty file. None of them leads to a question.
TEST_F(ScoreboardFileTest, LoadingAPlayerMakesAMissingFileAndFindsOneInAnyCase) {
    Core().PlayerName = QStringLiteral("Anna");
    LoadPlayerScoreboard();
    EXPECT_EQ(ReadFile(InScores(QStringLiteral("anna.psb"))), kSeparator);
    EXPECT_EQ(IniReadString(QStringLiteral("Rovavuzi"), QStringLiteral("LastPlayer"), {}), QStringLiteral("Anna"));

    WriteFile(InScores(QStringLiteral("Bert.PSB")), "48,5,2,9000,1020,870\r\n" + kSeparator);
    Core().PlayerName = QStringLiteral("Bert");
    LoadPlayerScoreboard();
    EXPECT_EQ(Scores().PlayerGamesWon, 1);
    // The save must go to the file that was found. Writing the lower-case name would leave the
    // player with two scoreboards where file names are case-sensitive.
    SaveScoreboard(1);
    EXPECT_FALSE(ScoreFolderFiles().contains(QStringLiteral("bert.psb"))) << "one file for one player";
    EXPECT_EQ(ReadFile(InScores(QStringLiteral("Bert.PSB"))), "48,5,2,9000,1020,870\r\n" + kSeparator);

    WriteFile(InScores(QStringLiteral("carl.psb")), "");
    Core().PlayerName = QStringLiteral("Carl");
    LoadPlayerScoreboard();
    EXPECT_EQ(ReadFile(InScores(QStringLiteral("carl.psb"))), kSeparator) << "an empty file is made new";
    EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(ScoreboardFileTest, AResetEmptiesEverythingTheScoreboardCounts) {
    Load("48,5,2,9000,1020,870\r\n" + kSeparator + "48,5,2,9000,240,160\r\n");
    GameState& g = Game();
    g.PlayerMeldUse[12] = 3;
    // A group's start is reset to the value for "no group", not to 0 as the counters are.
    g.OpponentMeldStart[2] = 14;
    Scores().SessionPlayerPoints = 900;
    // Drops the drawing calls that the load recorded, so that the ones checked below come from the
    // reset.
    cardAreas->statusItems.clear();
    ResetScoreboard(1);
    EXPECT_EQ(g.GameNumber, 1);
    EXPECT_EQ(g.RoundNumber, 1);
    EXPECT_EQ(g.TurnCounter, 1);
    EXPECT_EQ(g.PlayerGameTotal, 0);
    EXPECT_EQ(g.PointsGoal, 1000);
    EXPECT_EQ(g.PlayerMeldUse[12], 0);
    EXPECT_EQ(g.OpponentMeldStart[2], kNoGroup);
    EXPECT_EQ(Scores().PlayerGamesWon, 0);
    EXPECT_EQ(Scores().RoundCount, 0);
    EXPECT_EQ(Scores().SessionPlayerPoints, 0);
    EXPECT_EQ(AutoState().TurnFileNumber, -99);
    EXPECT_EQ(ReadFile(Tmp()), QByteArray());
    EXPECT_TRUE(cardAreas->statusItems.contains(QStringLiteral("ClearCounters")));
    EXPECT_TRUE(cardAreas->statusItems.contains(QStringLiteral("DrawButtonDown(16)")));
    EXPECT_TRUE(cardAreas->statusItems.contains(QStringLiteral("DrawButtonDown(14)")));

    cardAreas->statusItems.clear();
    TableLayout().AwaitingStartClick = true;
    ResetScoreboard(1);
    EXPECT_EQ(cardAreas->statusItems, QStringList{QStringLiteral("RefreshStatusBar")}) << "the start button waits: only shown again";
}

TEST_F(ScoreboardFileTest, AGameIsRecordedWithItsHighestSkillAndReplayable) {
    ResetScoreboard(1);
    Game().DeckSize = 48;
    SetGameSeed(1234);
    ScoreState& s = Scores();
    // The skill is set again before each round because recording a round puts it back to 0. The
    // game takes the highest of the five, 4, and not the last one, 1.
    for (const int skill : {2, 4, 4, -1, 1}) {
        s.RoundOpponentSkill = skill;
        AddRoundToScoreboard(100, 50);
    }
    AddGameToScoreboard(3, 1020, 870);
    EXPECT_EQ(s.RoundOpponentSkill, 4);
    EXPECT_EQ(s.SessionPlayerPoints, 1020);
    EXPECT_EQ(s.SessionOpponentPoints, 870);
    EXPECT_EQ(GetPreviousPack(), 48);
    EXPECT_EQ(GetPreviousSeed(), 1234);

    // With the rounds cleared, the second game finds no skill and records 0. The automatic mode
    // also makes it record 0 for deck and seed, which marks it as not replayable.
    ResetRoundScores();
    AutoState().AutoActive = true;
    AddGameToScoreboard(4, 900, 1000);
    EXPECT_EQ(s.RoundOpponentSkill, 0) << "recording a round leaves 0, which a game keeps";
    EXPECT_EQ(ReadFile(Tmp()), "48,1234,4,10,1020,870\r\n0,0,0,10,900,1000\r\n");
    EXPECT_EQ(GetPreviousPack(), 0) << "not replayable after an automatic mode";
    EXPECT_EQ(GetPreviousSeed(), 0);
}

// Both situations give 0, so the error report is what tells a missing work file from an empty one.
TEST_F(ScoreboardFileTest, NoPreviousGameGivesZeroAndAMissingFileIsReported) {
    ResetScoreboard(1);
    EXPECT_EQ(GetPreviousPack(), 0);
    EXPECT_TRUE(ReportedErrors().empty());
    QFile::remove(Tmp());
    EXPECT_EQ(GetPreviousSeed(), 0);
    ASSERT_EQ(ReportedErrors().size(), 1u);
    EXPECT_EQ(ReportedErrors()[0].location, QStringLiteral("Scoring:GetPreviousSeed"));
}

// With "LoserStarts" the loser of the scoreboard's last finished game leads the next game, as the
// scoreboard read at the start and each game decided since tell it, whatever stands at the work
// file of finished games (the close deletes it, and a work folder that cannot be written never
// holds it): nothing is reported, and the next game has a leader.
TEST_F(ScoreboardFileTest, TheLoserOfTheLastFinishedGameLeadsWhateverTheWorkFileHolds) {
    Prefs().LoserStarts = true;
    // In the first board the two games have different winners, which shows that the last one
    // decides. In the last board the row after the separator is a round and not a game, so the
    // player leads although the separator names the opponent.
    const struct {
        const char* name;
        QByteArray scoreboard;
        int leader;
    } boards[] = {
        {"the player won the last game", "48,1234,3,9000,900,1000\r\n48,77,2,9001,1020,870\r\n" + kSeparator, kOpponentSide},
        {"the opponent won it", "48,77,2,9001,870,1020\r\n" + kSeparator, kPlayerSide},
        {"level totals are the opponent's win", "48,77,2,9001,1000,1000\r\n" + kSeparator, kPlayerSide},
        {"rounds of the game in progress after it", "48,77,2,9001,1020,870\r\n" + kSeparator + "48,5,2,9001,0,0\r\n", kOpponentSide},
        {"no game finished", "-1,-1,-1,-1,-1,-2\r\n48,77,2,9001,1020,870\r\n", kPlayerSide},
    };
    // Each change is made after the load, so it tests whether the leader is known without going
    // back to the work file.
    const struct {
        const char* name;
        std::function<void()> make;
    } workFiles[] = {
        {"as the read wrote it", [] {}},
        {"missing", [] { QFile::remove(Tmp()); }},
        {"damaged", [] { WriteFile(Tmp(), "48,77,x,9001\r\n"); }},
        {"a folder in its place", [] {
             QFile::remove(Tmp());
             QDir().mkpath(Tmp());
         }},
    };
    for (const auto& board : boards) {
        for (const auto& work : workFiles) {
            SCOPED_TRACE(std::string(board.name) + ", the work file " + work.name);
            // Removes the folder that the last work file case leaves behind; otherwise the next
            // load would set it aside with a notice.
            QDir(Tmp()).removeRecursively();
            Load(board.scoreboard);
            work.make();
            EXPECT_EQ(WhoStartsGame(Game().GameNumber), board.leader);
            EXPECT_TRUE(ReportedErrors().empty());
            // Keeps an error reported in one combination from failing the ones after it.
            ReportedErrors().clear();
        }
    }

    // A game decided since: its loser leads, the work file deleted meanwhile.
    QDir(Tmp()).removeRecursively();
    Load("48,77,2,9001,1020,870\r\n" + kSeparator);
    // The player loses this game by 100 and so leads the next. The game after it is recorded while
    // the work file is gone, and its result must still be known.
    AddGameToScoreboard(2, 900, 1000);
    QFile::remove(Tmp());
    EXPECT_EQ(WhoStartsGame(3), kPlayerSide);
    AddGameToScoreboard(3, 1000, 900);
    EXPECT_EQ(WhoStartsGame(4), kOpponentSide);
    ResetScoreboard(1);
    EXPECT_EQ(WhoStartsGame(2), kPlayerSide) << "a scoreboard cleared holds no game";
    EXPECT_TRUE(ReportedErrors().empty());
}

// Only the two ends of the drawing are fixed: the counter comes first and button 13 last.
TEST_F(ScoreboardFileTest, CountersAreRedrawnOnTheStatusBar) {
    ShowGameCounters();
    EXPECT_EQ(cardAreas->statusItems.mid(0, 1), QStringList{QStringLiteral("DisplayGameCounter")});
    EXPECT_EQ(cardAreas->statusItems.last(), QStringLiteral("DrawButtonDown(13)"));
}

}  // namespace
}  // namespace rvz::testing
