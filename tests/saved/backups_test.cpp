#include "saved_fixture.h"

#include "display/table/table_link.h"
#include "model/game_seed.h"
#include "model/link_state.h"
#include "model/score_records.h"
#include "saved/undo_snapshots.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace rvz::testing {
namespace {

using BackupsTest = SavedGameTest;

// Line numbers (from 0) of the record's values, for a record whose opponent holds `n` slots and
// whose meld being laid holds `m` cards.
int OpponentCardsLine() { return 11; }
int PlayerCardCountLine(int n, int m) { return 16 + n + m; }

TEST_F(BackupsTest, EachKindHasItsFile) {
    GameState& g = Game();
    g.GameNumber = 3;
    g.RoundNumber = 2;
    g.PlayedCount = 12;
    g.StockPointer = 30;
    const QString work = Core().WorkFolder;
    const struct {
        int kind;
        QString path;
    } cases[] = {{kSavedGameKind, folders::Join(Core().ScoreboardFolder, QStringLiteral("anna.psk"))},
                 {kAutoStepCopy, work + QStringLiteral("/anna.psktmp")},
                 {kOfflineCopy, work + QStringLiteral("/anna.pskoff")},
                 {kTurnFile, work + QStringLiteral("/Turn Data/anna~g3r2t7.pnt")},
                 {9, folders::Join(Core().ScoreboardFolder, QStringLiteral("anna.psk"))}};
    for (const auto& c : cases) {
        QFile::remove(c.path);
        WriteBackup(c.kind);
        EXPECT_TRUE(QFile::exists(c.path)) << c.kind;
    }
    EXPECT_EQ(TurnFileName(CurrentTurnNumber()), work + QStringLiteral("/Turn Data/anna~g3r2t7.pnt"));
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(BackupsTest, TheRecordOfADealOneValueALine) {
    DealRound(1, 2, kPlayerSide);
    const GameState& g = Game();
    ASSERT_EQ(g.PlayerCardCount, 12);
    ASSERT_EQ(Scores().ScoreEntryCount, 0);
    WriteBackup(kSavedGameKind);
    const QStringList saved = Lines(SavedGamePath());
    EXPECT_EQ(saved.size(), 327);
    EXPECT_EQ(saved[0], QStringLiteral("5"));
    EXPECT_EQ(saved[2], QString::number(g.GameLeader));
    // Its second copy follows the play status and phase, after the 48 cards of the pack.
    EXPECT_EQ(saved[97], QString::number(g.GameLeader));
    EXPECT_EQ(saved[4], QStringLiteral("1")) << "the turn counter";
    EXPECT_EQ(saved.last(), QStringLiteral("0")) << "the player's meld points close it";

    // The deal wrote the turn file of the first trick: one value more, whether the opponent's
    // cards are shown.
    const QStringList turn = Lines(TurnFileName(1));
    EXPECT_EQ(turn.size(), 328);
    EXPECT_EQ(turn[7], QStringLiteral("0"));
}

TEST_F(BackupsTest, WhatIsWrittenAfterTricksAndMeldsReadsBackAsTheSameGame) {
    Prefs().AllTricks = true;  // every trick is a scoring event with its text
    DealRound(2, 1, kOpponentSide);
    PlayMoves(12);
    const GameState played = Game();
    ASSERT_GT(played.PlayedCount, 4);
    ASSERT_GT(Scores().ScoreEntryCount, 0);
    ASSERT_TRUE(played.PlayerMeldStart[1] != kNoGroup && played.OpponentMeldStart[1] != kNoGroup) << "both sides melded";
    WriteBackup(kSavedGameKind);
    const QStringList written = Lines(SavedGamePath());
    const QString firstText = Scores().ScoreEntries[1].Text;

    ResetGame();
    ResetScores();
    Game().GameNumber = 2;
    Game().RoundNumber = 1;
    ASSERT_EQ(ReadBackup(kSavedGameKind), kBackupRestored);
    EXPECT_EQ(RecordNow(), written);
    const GameState& g = Game();
    EXPECT_EQ(Scores().ScoreEntries[1].Text, firstText);
    EXPECT_EQ(g.PlayerHandCount, played.PlayerHandCount);
    EXPECT_EQ(g.OpponentHandCount, played.OpponentHandCount);
    EXPECT_EQ(g.LastTrickWinner, played.TrickWinners[played.PlayerTricks + played.OpponentTricks]);
    EXPECT_FALSE(g.NoRoundInPlay);
    EXPECT_EQ(AutoState().UndoDepth, 0) << "the restored game is the undo base";
    EXPECT_TRUE(ReportedErrors().empty());
}

// The record holds no seed: a whole game read back with a round in play (the saved game, AutoStep's
// and the online session's copies) takes the seed the scoreboard read before it names, and only
// when that seed dealt the round; else the game keeps what the scoreboard's rounds gave it. A turn
// file is of the game in memory and leaves its seed alone.
TEST_F(BackupsTest, AGameReadBackTakesTheSeedNamedBesideItOnlyWhenItDealtTheRound) {
    enum class Named { Dealing, Another, None };
    const struct {
        const char* name;
        int kind;
        int round;
        Named named;
        bool taken;
    } cases[] = {
        {"the saved game in round 1", kSavedGameKind, 1, Named::Dealing, true},
        {"the saved game in round 2", kSavedGameKind, 2, Named::Dealing, true},
        {"the saved game, another deal's seed named", kSavedGameKind, 1, Named::Another, false},
        {"the saved game, none named (an older scoreboard)", kSavedGameKind, 1, Named::None, false},
        {"AutoStep's copy", kAutoStepCopy, 1, Named::Dealing, true},
        {"the online session's copy", kOfflineCopy, 1, Named::Dealing, true},
        {"a turn file", kTurnFile, 1, Named::Another, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DealRound(1, c.round, kPlayerSide);
        const double dealing = GameSeed();
        ASSERT_EQ(Game().ShuffleSeed, dealing);
        const int turn = CurrentTurnNumber();
        AutoState().TurnFileNumber = kNoTurnFile;
        WriteBackup(c.kind);
        // As the scoreboard's reading leaves the game before the record is read: none of its rounds
        // recorded (a turn file is read into the game in memory, whose seed it is).
        const double before = c.kind == kTurnFile ? 4444 : kNoGameSeed;
        SetGameSeed(before);
        Scores().SavedGameSeed = c.named == Named::Dealing ? dealing : c.named == Named::Another ? dealing + 1 : kNoGameSeed;
        Saved().ReturnTurnNumber = turn;
        ASSERT_EQ(ReadBackup(c.kind), kBackupRestored);
        EXPECT_EQ(GameSeed(), c.taken ? dealing : before);
    }
}

TEST_F(BackupsTest, ADamagedOrForeignFileLeavesTheGameAsItWas) {
    struct Case {
        const char* name;
        std::function<void(QStringList&)> damage;
        int result;
    };
    const std::vector<Case> cases{
        {"version 4", [](QStringList& l) { l[0] = QStringLiteral("4"); }, kBackupWrongVersion},
        {"game 2 while game 3 is played", [](QStringList& l) { l[1] = QStringLiteral("2"); }, kBackupMismatch},
        {"another round", [](QStringList& l) { l[3] = QStringLiteral("1"); }, kBackupMismatch},
        {"a spare value", [](QStringList& l) { l << QStringLiteral("0"); }, kBackupCorrupt},
        {"cut short", [](QStringList& l) { l.removeLast(); }, kBackupCorrupt},
        {"a 0 in PlayerCards",
         [](QStringList& l) { l[PlayerCardCountLine(l[10].toInt(), 0) + 3] = QStringLiteral("0"); }, kBackupCorrupt},
        {"a card that is none", [](QStringList& l) { l[OpponentCardsLine()] = QStringLiteral("650"); }, kBackupCorrupt},
        {"more cards than the table holds",
         [](QStringList& l) { l[PlayerCardCountLine(l[10].toInt(), 0)] = QStringLiteral("71"); }, kBackupCorrupt},
        {"a meld of 15 cards", [](QStringList& l) { l[12 + l[10].toInt()] = QStringLiteral("15"); }, kBackupCorrupt},
        {"a text where a number is due", [](QStringList& l) { l[8] = QStringLiteral("\"Trick\""); }, kBackupCorrupt},
        {"a number beyond 16 bits", [](QStringList& l) { l[8] = QStringLiteral("40000"); }, kBackupCorrupt},
    };
    DealRound(3, 2, kPlayerSide);
    WriteBackup(kSavedGameKind);
    const QStringList good = Lines(SavedGamePath());
    ASSERT_EQ(good[12 + good[10].toInt()], QStringLiteral("0")) << "no meld being laid";
    const QStringList before = RecordNow();
    for (const Case& c : cases) {
        QStringList damaged = good;
        c.damage(damaged);
        WriteLines(SavedGamePath(), damaged);
        TheTableLayoutLink().SetCanUndo(true);
        Game().PlayerHilites[2] = true;
        EXPECT_EQ(ReadBackup(kSavedGameKind), c.result) << c.name;
        EXPECT_TRUE(TableLayout().CanUndo) << c.name << ": the turn in hand stays undoable";
        EXPECT_TRUE(Game().PlayerHilites[2]) << c.name;
        EXPECT_EQ(RecordNow(), before) << c.name;
    }
    QFile::remove(SavedGamePath());
    EXPECT_EQ(ReadBackup(kSavedGameKind), kBackupCorrupt) << "no file";
    EXPECT_TRUE(ReportedErrors().empty()) << "a read reports nothing";
}

// A round in play resumes only under the pack and the deal it was dealt under: after a change of
// the game's basis (a pack of 64, 8 or 16 cards each) followed by a crash, or with a saved game of
// another basis put in place, the record is refused as one of other rules and the game is left as
// it was. A record with no round in play (a game waiting for its next deal) has no hands to judge.
TEST_F(BackupsTest, ARoundResumesOnlyUnderThePackAndTheDealItWasDealtUnder) {
    struct Rules {
        const char* name;
        bool stock64, deal8, deal16;
    };
    const Rules rules[] = {{"48 cards, 12 each", false, false, false},
                           {"64 cards, 8 each (Rorizid)", true, true, false},
                           {"64 cards, 12 each", true, false, false},
                           {"64 cards, 16 each", true, false, true}};
    const auto apply = [](const Rules& r) {
        Prefs().Stock64 = r.stock64;
        Prefs().Deal8 = r.deal8;
        Prefs().Deal16 = r.deal16;
    };
    for (const Rules& dealt : rules) {
        // Moments of the stock phase and of the play-out.
        for (const int moves : {0, 3, 40}) {
            apply(dealt);
            ResetGame();
            ResetScores();
            DealRound(1, 1, kPlayerSide);
            PlayMoves(moves);
            if (Game().NoRoundInPlay) continue;
            WriteBackup(kSavedGameKind);
            const QStringList before = RecordNow();
            for (const Rules& now : rules) {
                SCOPED_TRACE(std::string(dealt.name) + " read under " + now.name + " after " + std::to_string(moves) + " moves");
                apply(now);
                const bool same = &now == &dealt;
                // The play-out has no deal left to tell: only the pack and a hand larger than the
                // deal tell it.
                const bool playOut = Game().PlayPhase == 2;
                const bool tellable = now.stock64 != dealt.stock64 || !playOut;
                const int result = ReadBackup(kSavedGameKind);
                if (same) {
                    EXPECT_EQ(result, kBackupRestored);
                } else if (tellable) {
                    EXPECT_EQ(result, kBackupOtherRules);
                }
                if (result != kBackupRestored) {
                    EXPECT_EQ(RecordNow(), before) << "the game is left as it was";
                }
            }
        }
    }
    // A game waiting for its next deal is read whatever the rules.
    apply(rules[0]);
    ResetGame();
    ResetScores();
    DealRound(1, 1, kPlayerSide);
    Game().NoRoundInPlay = true;
    Game().TurnCounter = 4;
    WriteBackup(kSavedGameKind);
    apply(rules[1]);
    EXPECT_EQ(ReadBackup(kSavedGameKind), kBackupRestored);
    EXPECT_TRUE(ReportedErrors().empty());
}

// A zero is a value the pack's slots may hold: between rounds, when the next deal makes the pack
// anew, it is read. In a round in play the card dealt it stands for is missing from the pack that
// a restart of the round deals again: the record is damaged.
TEST_F(BackupsTest, AZeroInThePackIsReadOnlyBetweenRounds) {
    for (const bool between : {true, false}) {
        SCOPED_TRACE(between ? "between rounds" : "in play");
        DealRound(1, 2, kPlayerSide);
        Game().NoRoundInPlay = between;
        WriteBackup(kSavedGameKind);
        QStringList lines = Lines(SavedGamePath());
        const int deckSize = PlayerCardCountLine(lines[10].toInt(), 0) + 1 + 12 + 1 + 1;
        ASSERT_EQ(lines[deckSize], QStringLiteral("48"));
        lines[deckSize + 1] = QStringLiteral("0");
        WriteLines(SavedGamePath(), lines);
        const int dealt = Game().Deck[1];
        EXPECT_EQ(ReadBackup(kSavedGameKind), between ? kBackupRestored : kBackupCorrupt);
        EXPECT_EQ(Game().Deck[1], between ? 0 : dealt);
    }
}

TEST_F(BackupsTest, NothingDealtIsNothingToResume) {
    WriteBackup(kSavedGameKind);
    Game().PlayerRoundScore = 5;
    EXPECT_EQ(ReadBackup(kSavedGameKind), kNothingToResume);
    EXPECT_EQ(Game().PlayerRoundScore, 5);
}

TEST_F(BackupsTest, WithNoRoundInPlayTheTurnCounterIsStoredNegative) {
    DealRound(1, 2, kPlayerSide);
    for (const int counter : {7, 0}) {
        GameState& g = Game();
        g.NoRoundInPlay = true;
        g.TurnCounter = counter;
        WriteBackup(kSavedGameKind);
        EXPECT_EQ(Lines(SavedGamePath())[4], QString::number(-counter));
        g.NoRoundInPlay = false;
        g.TurnCounter = 3;
        ASSERT_EQ(ReadBackup(kSavedGameKind), kBackupRestored);
        EXPECT_EQ(g.NoRoundInPlay, counter != 0) << "a counter of 0 cannot carry the sign";
        EXPECT_EQ(g.TurnCounter, counter != 0 ? counter : 1) << "in play the counter is the trick's, the first";
    }
}

TEST_F(BackupsTest, ATurnFileIsWrittenOnceATurnAndNumbersTheTurnsWritten) {
    DealRound(1, 2, kPlayerSide);
    const AutoModeState& a = AutoState();
    EXPECT_EQ(a.TurnFileNumber, 1);
    EXPECT_EQ(a.LastTurnFileNumber, kNoTurnFile);
    EXPECT_TRUE(cardAreas->statusItems.contains(QStringLiteral("DrawButtonUp(3)")));
    EXPECT_TRUE(cardAreas->statusItems.contains(QStringLiteral("RefreshStatusBar")));

    QFile::remove(TurnFileName(1));
    WriteBackup(kTurnFile);
    EXPECT_FALSE(QFile::exists(TurnFileName(1))) << "this turn's file was written before";

    Game().PlayedCount = 2;
    WriteBackup(kTurnFile);
    EXPECT_EQ(a.TurnFileNumber, 2);
    EXPECT_EQ(a.LastTurnFileNumber, 1);
    const QStringList second = Lines(TurnFileName(2));
    EXPECT_EQ(second[4], QStringLiteral("2")) << "a turn file's turn value is its own turn";
    EXPECT_EQ(second[5], QStringLiteral("2"));
    EXPECT_EQ(second[6], QStringLiteral("1"));
}

TEST_F(BackupsTest, AfterAReturnTheSameTurnIsNotWrittenAgain) {
    DealRound(1, 2, kPlayerSide);
    GameState& g = Game();
    ASSERT_TRUE(PlayUntilPlayed(6));
    ASSERT_EQ(CurrentTurnNumber(), 4);
    AutoState().TurnFileNumber = kNoTurnFile;
    WriteBackup(kTurnFile);
    ASSERT_TRUE(QFile::exists(TurnFileName(4)));
    const GameState atTurn = g;
    PlayUntilPlayed(9);
    Saved().ReturnTurnNumber = 4;
    ASSERT_EQ(ReadBackup(kTurnFile), kBackupRestored);
    EXPECT_EQ(g.PlayedCount, atTurn.PlayedCount);
    EXPECT_EQ(g.TurnCounter, atTurn.TurnCounter);
    QFile::remove(TurnFileName(4));
    WriteBackup(kTurnFile);
    EXPECT_FALSE(QFile::exists(TurnFileName(4)));
}

TEST_F(BackupsTest, ATurnFileIsNeitherUndoneNorSortedButTheOtherKindsAre) {
    DealRound(1, 2, kPlayerSide);
    GameState& g = Game();
    TheTableLayoutLink().SetCanUndo(true);
    std::swap(g.PlayerCards[1], g.PlayerCards[2]);
    g.PlayerRoundScore = 20;  // as a meld of the turn would
    g.PlayedCount = 2;
    WriteBackup(kTurnFile);
    EXPECT_TRUE(TableLayout().CanUndo);
    EXPECT_EQ(g.PlayerRoundScore, 20);
    const int first = g.PlayerCards[1];

    WriteBackup(kDiagnosticDump);
    EXPECT_FALSE(TableLayout().CanUndo) << "the turn in hand is taken back";
    EXPECT_EQ(g.PlayerRoundScore, 0);
    EXPECT_NE(g.PlayerCards[1], first) << "sorted again";
    const QStringList diag = Lines(Core().DiagFilePath);
    ASSERT_EQ(diag.size(), 1 + 327);
    EXPECT_EQ(diag[0], QStringLiteral("\"========== anna.psk ==========\""));
    EXPECT_EQ(diag[1], QStringLiteral("5"));
}

TEST_F(BackupsTest, NothingButTheDumpIsWrittenWhileShuttingDown) {
    Game().StockPointer = 10;
    Core().PlayerName = QStringLiteral("!!!Finishing!!!");
    for (const int kind : {kSavedGameKind, kAutoStepCopy, kOfflineCopy, kTurnFile, kDiagnosticDump}) WriteBackup(kind);
    EXPECT_TRUE(QDir(Core().ScoreboardFolder).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(QDir(Core().WorkFolder).entryList(QDir::Files), QStringList{QStringLiteral("pindiag.txt")});
    EXPECT_TRUE(TurnFiles().isEmpty());
    EXPECT_EQ(AutoState().TurnFileNumber, kNoTurnFile);
}

TEST_F(BackupsTest, AWriteThatFailsLeavesTheLastGoodGame) {
    DealRound(1, 2, kPlayerSide);
    WriteBackup(kSavedGameKind);
    const QStringList good = Lines(SavedGamePath());
    Game().OpponentTricks = 40;  // more trick winners than the table holds: the write fails half-way
    WriteBackup(kSavedGameKind);
    ASSERT_EQ(ReportedErrors().size(), 1u);
    EXPECT_EQ(ReportedErrors()[0].location, QStringLiteral("Backups:WriteBackup (1)"));
    EXPECT_EQ(Lines(SavedGamePath()), good);
    EXPECT_EQ(QDir(Core().ScoreboardFolder).entryList(QDir::Files), QStringList{QStringLiteral("anna.psk")}) << "no leftovers";
}

TEST_F(BackupsTest, ATurnFileThatCannotBeWrittenIsNotCounted) {
    Game().StockPointer = 10;
    Core().PlayerName = QString(250, QLatin1Char('a'));  // a name too long for the system's file names
    WriteBackup(kTurnFile);
    ASSERT_EQ(ReportedErrors().size(), 1u);
    EXPECT_EQ(ReportedErrors()[0].location, QStringLiteral("Backups:WriteBackup (5)"));
    EXPECT_EQ(AutoState().TurnFileNumber, kNoTurnFile);
    EXPECT_EQ(AutoState().LastTurnFileNumber, kNoTurnFile);
}

// Without a turn folder to be had (a file stands where the work folder belongs) no turn is kept and
// none counted; the player is told once, not at every turn, and nothing is reported as an error.
TEST_F(BackupsTest, WithoutATurnFolderToBeHadNoTurnIsKeptAndThePlayerIsToldOnce) {
    DealRound(1, 2, kPlayerSide);
    const int kept = AutoState().TurnFileNumber;
    ShownMessages().clear();
    ASSERT_TRUE(QDir(Core().WorkFolder).removeRecursively());
    Root().Write(QStringLiteral("data/Farrowdale Games"), "a file where the work folder belongs");
    ASSERT_EQ(Core().WorkFolder, Root().File(QStringLiteral("data/Farrowdale Games")));
    for (const int played : {2, 4, 6}) {
        Game().PlayedCount = played;
        WriteBackup(kTurnFile);
    }
    EXPECT_EQ(AutoState().TurnFileNumber, kept);
    EXPECT_EQ(ShownTitles(), QStringList{QStringLiteral("Zodazoda & Ruvuduz")});
    EXPECT_TRUE(ShownMessages()[0].message.contains(QStringLiteral("could not be made")));
    EXPECT_TRUE(ReportedErrors().empty());
    EXPECT_EQ(Root().Read(QStringLiteral("data/Farrowdale Games")), "a file where the work folder belongs");
}

TEST_F(BackupsTest, WithoutTurnFilesARestoredGameHasNone) {
    DealRound(1, 2, kPlayerSide);
    WriteBackup(kSavedGameKind);
    ASSERT_EQ(Lines(SavedGamePath())[5], QStringLiteral("1"));
    const std::function<void()> switches[] = {[] { AutoState().AutoActive = true; }, [] { LinkState().OnlineGame = true; },
                                             [] { Prefs().NoTurnSave = true; }};
    for (const auto& off : switches) {
        AutoState().AutoActive = false;
        LinkState().OnlineGame = false;
        Prefs().NoTurnSave = false;
        off();
        ASSERT_EQ(ReadBackup(kSavedGameKind), kBackupRestored);
        EXPECT_EQ(AutoState().TurnFileNumber, kNoTurnFile);
        EXPECT_EQ(AutoState().LastTurnFileNumber, kNoTurnFile);
    }
}

TEST_F(BackupsTest, AReturnToATurnGivesThePlayerTheMove) {
    GameState& g = Game();
    // Positions of real rounds where the player is next, written while the opponent's turn had
    // not handed over yet (as a game resumed then writes its turn file) or as the player's own.
    const struct {
        const char* name;
        std::function<bool()> position;
        bool handedOver;
        int awaited;
    } cases[] = {
        {"to take in the stock phase, the opponent's take made",
         [&g] { return g.PlayStatus == kStatusPlayerTakes && g.TrickLeader == kOpponentSide; }, false, kStatusPlayerTakes},
        {"to follow in the stock phase", [&g] { return g.PlayPhase == 1 && g.PlayedCount % 2 != 0; }, false, kStatusPlayerPlays},
        {"to follow in the play-out", [&g] { return g.PlayPhase == 2 && g.PlayedCount % 2 != 0; }, false, kStatusPlayerPlays},
        {"to take, as written", [&g] { return g.PlayStatus == kStatusPlayerTakes; }, true, kStatusPlayerTakes},
    };
    for (const auto& c : cases) {
        DealRound(1, 2, kOpponentSide);
        ASSERT_TRUE(PlayUntil(c.position)) << c.name;
        if (!c.handedOver) {
            g.PlayStatus = kStatusOpponentMoves;
            g.WhoseTurn = kOpponentSide;
        }
        const int turn = CurrentTurnNumber();
        const int held = g.PlayerHandCount;
        AutoState().TurnFileNumber = kNoTurnFile;
        WriteBackup(kTurnFile);
        g.PlayStatus = 1;
        Saved().ReturnTurnNumber = turn;
        cardAreas->cardsDrawn.clear();
        ASSERT_EQ(ReadBackup(kTurnFile), kBackupRestored) << c.name;
        EXPECT_EQ(g.WhoseTurn, kPlayerSide) << c.name;
        EXPECT_EQ(g.PlayStatus, c.awaited) << c.name;
        EXPECT_EQ(cardAreas->DrawnInto(QStringLiteral("PlayerArea")).size(), held) << c.name << ": the hand drawn";
    }
}

// The tint of the card just taken belongs to the hand as it was: in the hand read back its slot
// holds another card (one dealt at the start, or taken in another turn), which must not show it.
TEST_F(BackupsTest, NoCardOfARestoredHandIsTintedAsJustTaken) {
    DealRound(1, 2, kPlayerSide);
    GameState& g = Game();
    ASSERT_TRUE(PlayUntilPlayed(2));
    AutoState().TurnFileNumber = kNoTurnFile;
    WriteBackup(kTurnFile);
    WriteBackup(kSavedGameKind);
    for (const int kind : {kTurnFile, kSavedGameKind}) {
        g.TakenCardHilite = true;
        g.TakenCardSlot = 4;
        Saved().ReturnTurnNumber = CurrentTurnNumber();
        ASSERT_EQ(ReadBackup(kind), kBackupRestored) << kind;
        EXPECT_FALSE(g.TakenCardHilite) << kind;
        EXPECT_EQ(g.TakenCardSlot, 0) << kind;
    }
}

TEST_F(BackupsTest, AReturnRemovesTheLaterTurnsFiles) {
    DealRound(1, 2, kPlayerSide);
    ASSERT_TRUE(PlayUntil([] { return TurnFiles().size() >= 4; }));
    const QStringList files = TurnFiles();
    ASSERT_EQ(files.mid(0, 2), (QStringList{QStringLiteral("anna~g1r2t1.pnt"), QStringLiteral("anna~g1r2t2.pnt")}));
    Saved().ReturnTurnNumber = 2;
    ASSERT_EQ(ReadBackup(kTurnFile), kBackupRestored);
    EXPECT_EQ(TurnFiles(), files.mid(0, 2));
}

}  // namespace
}  // namespace rvz::testing
