#include "core/process.h"
#include "core/shutdown.h"
#include "core/startup.h"
#include "core/tray.h"
#include "core/waiting.h"
#include "core/state.h"
#include "platform/instance.h"
#include "startup_fixture.h"
#include "support/qstring_print.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace rvz {
namespace {

using testing::QueuedMessageAnswers;
using testing::ShownMessages;
using testing::CallText;

class ShutdownTest : public testing::StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        ShowStartedMainWindow();
        Root().Write(QStringLiteral("documents/Farrowdale Games/Zodazoda & Ruvuduz/fred.psk"), "saved game");
    }
    // A case of its own in a table: the fixture made again, and nothing recorded of the case before.
    void Afresh() {
        TearDown();
        SetUp();
        ended.clear();
        gameFlow.calls.clear();
        autoModes.calls.clear();
        link.calls.clear();
    }
    // Closes the main window as the desktop would; true when the close went ahead.
    bool Close(CloseReason reason) {
        bool cancel = false;
        MainForm_QueryUnload(cancel, reason);
        return !cancel;
    }
    QString LastExitOK() const { return prefs.Stored(QStringLiteral("Rovavuzi"), QStringLiteral("LastExitOK")); }
    int Count(const QStringList& calls, const QString& call) const { return static_cast<int>(calls.count(call)); }
};

// Every end goes on under the preferences the player applied: what the preferences window still
// holds unapplied is taken back once the close goes ahead, before anything is written, and again
// right before the copy for safe mode (a click in the window may come while the close waits).
TEST_F(ShutdownTest, TheCloseAndTheBackupTakeBackWhatThePreferencesWindowHoldsUnapplied) {
    for (const CloseReason reason : {CloseReason::User, CloseReason::SessionEnd, CloseReason::Forced}) {
        SCOPED_TRACE(static_cast<int>(reason));
        TearDown();
        SetUp();
        gameFlow.calls.clear();
        prefs.calls.clear();
        prefs.autoRestore = true;
        gameFlow.scoreSaveOutDated = true;
        struct Drop {
            bool scoreboardSaved;
            qsizetype prefsCalls;
        };
        std::vector<Drop> drops;
        mainWindow.onDropUnapplied = [&] {
            drops.push_back({gameFlow.calls.contains(QStringLiteral("SaveScoreboard(1)")), prefs.calls.size()});
        };
        EXPECT_TRUE(Close(reason));
        ASSERT_TRUE(gameFlow.calls.contains(QStringLiteral("SaveScoreboard(1)")));
        ASSERT_EQ(drops.size(), 2u);
        EXPECT_FALSE(drops[0].scoreboardSaved) << "taken back before the close writes anything";
        EXPECT_EQ(drops[1].prefsCalls, prefs.calls.indexOf(QStringLiteral("BackupPrefs"))) << "and right before the backup";
        mainWindow.onDropUnapplied = nullptr;
    }
}

TEST_F(ShutdownTest, ACloseWhileTheComputerMovesOfflineIsRefused) {
    gameFlow.playStatus = 5;
    for (const CloseReason reason : {CloseReason::User, CloseReason::Program}) {
        EXPECT_FALSE(Close(reason));
        EXPECT_TRUE(ended.empty());
        EXPECT_FALSE(Core().AccessClosed);
        EXPECT_TRUE(LastExitOK().isEmpty());
    }
    link.onlineGame = true;
    EXPECT_TRUE(Close(CloseReason::User)) << "online the close goes ahead";
    EXPECT_EQ(ended, std::vector<int>{0});
}

TEST_F(ShutdownTest, ANormalCloseKeepsTheGameSaysGoodbyeAndRecordsANormalEnd) {
    prefs.autoRestore = true;
    gameFlow.scoreSaveOutDated = true;
    gameFlow.SetNoRoundInPlay(false);
    Root().Write(QStringLiteral("documents/Farrowdale Games/Zodazoda & Ruvuduz/fdgdump.txt"), "old dump");
    EXPECT_TRUE(Close(CloseReason::User));
    EXPECT_TRUE(ShownMessages().empty()) << "AutoRestore saves without asking";
    EXPECT_EQ(Count(gameFlow.calls, QStringLiteral("SaveScoreboard(1)")), 1);
    EXPECT_TRUE(autoModes.calls.contains(QStringLiteral("WriteBackup(1)")));
    EXPECT_TRUE(sound.calls.contains(QStringLiteral("GetRandomText(12)")));
    EXPECT_TRUE(sound.calls.contains(QStringLiteral("PlaySoundEffect(, False, False)"))) << "the goodbye and exit sounds";
    EXPECT_FALSE(Exists(QStringLiteral("fdgdump.txt")));
    EXPECT_EQ(LastExitOK(), QStringLiteral("-1"));
    // EndProgram: the window's place and the backup for Fred, then nothing more for him.
    EXPECT_EQ(prefs.Stored(QStringLiteral("Fred"), QStringLiteral("LastMainLeft")), QString::number(main->Left()));
    EXPECT_EQ(prefs.Stored(QStringLiteral("Fred"), QStringLiteral("LastMainTop")), QString::number(main->Top()));
    EXPECT_TRUE(prefs.calls.contains(QStringLiteral("BackupPrefs")));
    EXPECT_EQ(Core().PlayerName, FinishingSentinel);
    EXPECT_TRUE(Core().ShuttingDown);
    EXPECT_TRUE(Core().ProgramFinished);
    EXPECT_TRUE(link.calls.contains(QStringLiteral("IPClose")));
    EXPECT_EQ(ended, std::vector<int>{0});
    EXPECT_FALSE(Close(CloseReason::User)) << "every later close is refused";
}

// The single-instance lock is held to the very end of every close: while the close asks about the
// scoreboard, writes the saved game and "LastExitOK", and writes the window's place and the
// preferences' backup last, the uninstaller and a second copy find the game running. Only the end
// of the process lets it go.
TEST_F(ShutdownTest, EveryCloseHoldsTheLockToItsLastWrite) {
    enum class Way { Close, ExitCommand };
    const struct {
        const char* name;
        Way way;
        CloseReason reason;
        bool autoRestore;
        bool autoPlay;
        const char* lastExit;
    } cases[] = {
        {"the close box, the scoreboard asked about", Way::Close, CloseReason::User, false, false, "-1"},
        {"the close box with AutoRestore", Way::Close, CloseReason::User, true, false, "-1"},
        {"the desktop's close", Way::Close, CloseReason::SessionEnd, true, false, "-1"},
        {"a forced end", Way::Close, CloseReason::Forced, true, false, "1"},
        {"a close during AutoPlay", Way::Close, CloseReason::User, true, true, "-1"},
        {"the end of the Exit command", Way::ExitCommand, CloseReason::Program, true, false, "-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Afresh();
        prefs.autoRestore = c.autoRestore;
        gameFlow.scoreSaveOutDated = true;
        gameFlow.SetNoRoundInPlay(false);
        autoModes.autoActive = autoModes.autoPlayMode = c.autoPlay;
        QueuedMessageAnswers() = {1};
        // Each look at the lock on the close's way, and whether it was held then.
        QStringList looks;
        const auto look = [&looks](const char* moment) {
            looks << QString::fromLatin1(moment) + (instance::Held() ? QStringLiteral(": held") : QStringLiteral(": free"));
        };
        testing::MessageWatcher() = [&](const testing::ShownMessage&) { look("asked"); };
        autoModes.onWriteBackup = [&] { look("saved game"); };
        // The first close step and the last of EndProgram, right before the backup.
        mainWindow.onDropUnapplied = [&] { look("preferences"); };
        SetProcessEnder([&](int code) {
            ended.push_back(code);
            look("the end");
            looks << QStringLiteral("LastExitOK ") + LastExitOK();
        });
        if (c.way == Way::Close) {
            EXPECT_TRUE(Close(c.reason));
        } else {
            EndProgram();
            EndProcess(0);
        }
        testing::MessageWatcher() = nullptr;
        ASSERT_FALSE(looks.isEmpty());
        EXPECT_EQ(looks.mid(looks.size() - 3),
                  (QStringList{QStringLiteral("preferences: held"), QStringLiteral("the end: free"),
                               QStringLiteral("LastExitOK ") + QLatin1String(c.lastExit)}))
            << looks.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(looks.filter(QStringLiteral(": free")).size(), 1) << looks.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(looks.contains(QStringLiteral("asked: held")), !c.autoRestore) << looks.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(looks.contains(QStringLiteral("saved game: held")), c.way == Way::Close && c.autoRestore && !c.autoPlay)
            << looks.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(instance::Held());
    }
}

// A second copy finds a closing copy by its lock and asks it to show itself: the closing copy,
// asleep when the desktop's close came, stays as it is and greets nobody.
TEST_F(ShutdownTest, AskedToShowItselfWhileItClosesACopyDoesNothing) {
    Core().StartAsleep = true;
    main->SetWindowState(WindowState::Minimized);
    main->Hide();
    int asked = 0;
    mainWindow.onDropUnapplied = [&] {
        ++asked;
        ShowAtRequest();
    };
    EXPECT_TRUE(Close(CloseReason::SessionEnd));
    EXPECT_EQ(asked, 2) << "as the close began and before its last write";
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(main->GetWindowState(), WindowState::Minimized);
    EXPECT_FALSE(sound.calls.contains(QStringLiteral("GetRandomText(2)"))) << "no greeting";
    EXPECT_EQ(ended, std::vector<int>{0});
}

TEST_F(ShutdownTest, AnsweringNoToTheScoreboardQuestionWritesNothing) {
    gameFlow.scoreSaveOutDated = true;
    gameFlow.SetNoRoundInPlay(false);
    QueuedMessageAnswers() = {2};
    EXPECT_TRUE(Close(CloseReason::User));
    ASSERT_EQ(ShownMessages().size(), 1u);
    const testing::ShownMessage& box = ShownMessages()[0];
    EXPECT_TRUE(box.message.startsWith(QStringLiteral("Save updated scoreboard for Fred?")));
    EXPECT_EQ(box.title, QStringLiteral("Exit Zodazoda & Ruvuduz"));
    EXPECT_FALSE(gameFlow.calls.contains(QStringLiteral("SaveScoreboard(1)")));
    EXPECT_FALSE(autoModes.calls.contains(QStringLiteral("WriteBackup(1)")));
    EXPECT_TRUE(Exists(QStringLiteral("fred.psk"))) << "the saved game is left as it was";
    EXPECT_EQ(ended, std::vector<int>{0});
}

TEST_F(ShutdownTest, AnsweringYesSavesTheScoreboard) {
    gameFlow.scoreSaveOutDated = true;
    QueuedMessageAnswers() = {1};
    EXPECT_TRUE(Close(CloseReason::User));
    EXPECT_EQ(Count(gameFlow.calls, QStringLiteral("SaveScoreboard(1)")), 1);
    EXPECT_FALSE(Exists(QStringLiteral("fred.psk"))) << "without AutoRestore the saved game goes";
}

TEST_F(ShutdownTest, BetweenRoundsOrWhileTheComputerPlaysForThePlayerTheSavedGameGoes) {
    prefs.autoRestore = true;
    EXPECT_TRUE(Close(CloseReason::User));
    EXPECT_FALSE(Exists(QStringLiteral("fred.psk")));
    EXPECT_FALSE(autoModes.calls.contains(QStringLiteral("WriteBackup(1)")));
}

TEST_F(ShutdownTest, ClosingDuringAutoPlayKeepsNothingOfThePlayer) {
    prefs.autoRestore = true;
    gameFlow.scoreSaveOutDated = true;
    gameFlow.SetNoRoundInPlay(false);
    autoModes.autoActive = true;
    autoModes.autoPlayMode = true;
    EXPECT_TRUE(Close(CloseReason::User));
    EXPECT_EQ(Core().PlayerName, FinishingSentinel);
    EXPECT_FALSE(gameFlow.calls.contains(QStringLiteral("SaveScoreboard(1)")));
    EXPECT_FALSE(autoModes.calls.contains(QStringLiteral("WriteBackup(1)")));
    EXPECT_TRUE(Exists(QStringLiteral("fred.psk"))) << "the path built names no player any more";
}

// AutoStep and the tutorial play on a game of the player's that they put aside: the close gives it
// back first and then keeps it as the player's own (written with AutoRestore, the scoreboard saved).
TEST_F(ShutdownTest, ClosingDuringAutoStepOrTheTutorialKeepsThePlayersGame) {
    for (const bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial ? "tutorial" : "AutoStep");
        Afresh();
        prefs.autoRestore = true;
        gameFlow.scoreSaveOutDated = true;
        gameFlow.SetNoRoundInPlay(false);
        autoModes.autoActive = true;
        autoModes.autoSessionOn = true;
        autoModes.tutorialMode = tutorial;
        EXPECT_TRUE(Close(CloseReason::SessionEnd));
        EXPECT_EQ(autoModes.calls.indexOf(QStringLiteral("PlayersGameBack")), 0) << autoModes.calls.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(autoModes.calls.contains(QStringLiteral("WriteBackup(1)")));
        EXPECT_EQ(Count(gameFlow.calls, QStringLiteral("SaveScoreboard(1)")), 1);
        EXPECT_TRUE(Exists(QStringLiteral("fred.psk")));
        EXPECT_EQ(ended, std::vector<int>{0});
    }
}

// A close by signal comes inside the waits of the move under way: the round is settled as half made
// when the move is the player's game's own, never when a mode's game was under way (the player's
// game it brings back is at rest as it was set aside).
// The game a mode or an online session brings back for the close is at rest as it was set aside:
// neither the move under way nor the round the mode or the session had just ended (its end-of-round
// window up) is settled on it.
TEST_F(ShutdownTest, ACloseDuringAMoveSettlesTheRoundAsHalfMadeOnlyWhenTheMoveWasThePlayersGames) {
    // A window that only shows something (the scoreboard) keeps the program busy while it is up:
    // opened at rest it is no move, opened inside a move it is that move's, and a move it begins
    // (the scoreboard's replication) is a move.
    enum class Window { None, AtRest, InAMove, BeginsAMove };
    const struct {
        const char* name;
        bool mustWait;
        int busyHolds;
        bool autoStep;
        bool online;
        bool settled;
        bool halfMade;
        Window window = Window::None;
    } cases[] = {
        {"at rest", false, 0, false, false, true, false},
        {"the opponent's move", true, 0, false, false, true, true},
        {"a move held busy", false, 1, false, false, true, true},
        {"AutoStep's move", true, 1, true, false, false, false},
        {"the online session's move", true, 1, false, true, false, false},
        {"the online session's round ended", false, 0, false, true, false, false},
        {"the scoreboard opened at rest", true, 0, false, false, true, false, Window::AtRest},
        {"the scoreboard opened at rest, a move held busy inside it", true, 1, false, false, true, true, Window::AtRest},
        {"the scoreboard opened inside a move", true, 0, false, false, true, true, Window::InAMove},
        {"a move the scoreboard began", true, 0, false, false, true, true, Window::BeginsAMove},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Afresh();
        gameFlow.SetNoRoundInPlay(false);
        gameFlow.settledWithAMoveUnderWay = !c.halfMade;
        autoModes.autoActive = c.autoStep;
        autoModes.autoSessionOn = c.autoStep;
        link.onlineGame = c.online;
        link.closeBringsOfflineGameBack = c.online;
        std::optional<ShowingOnly> window;
        if (c.window != Window::None) {
            Core().MustWait = c.window == Window::InAMove;
            window.emplace();
            if (c.window == Window::BeginsAMove) MoveBegins();
        }
        Core().MustWait = c.mustWait;
        Core().BusyHolds = c.busyHolds;
        EXPECT_TRUE(Close(CloseReason::SessionEnd));
        Core().BusyHolds = 0;
        ASSERT_EQ(gameFlow.calls.contains(CallText("SettleRoundForClose")), c.settled);
        if (c.settled) {
            EXPECT_EQ(gameFlow.settledWithAMoveUnderWay, c.halfMade);
        }
    }
}

// While the player's saved game waits unread (a start in safe mode left it for the next normal
// one; a player change has named the arriving player and not read that player's game yet), the
// game in memory is not the one it holds: every close leaves it as it stands, whether a round is
// in play in memory or not, and settles no round.
TEST_F(ShutdownTest, ACloseLeavesASavedGameThatWaitsUnread) {
    for (const CloseReason reason : {CloseReason::User, CloseReason::SessionEnd, CloseReason::Forced}) {
        for (const bool roundInPlay : {false, true}) {
            SCOPED_TRACE(::testing::Message() << static_cast<int>(reason) << (roundInPlay ? " a round in memory" : " no round"));
            Afresh();
            prefs.autoRestore = true;
            gameFlow.scoreSaveOutDated = true;
            gameFlow.SetNoRoundInPlay(!roundInPlay);
            LeaveSavedGameUnread();
            EXPECT_TRUE(Close(reason));
            EXPECT_EQ(ended, std::vector<int>{0});
            EXPECT_FALSE(autoModes.calls.contains(QStringLiteral("WriteBackup(1)")));
            EXPECT_FALSE(gameFlow.calls.contains(CallText("SettleRoundForClose")));
            EXPECT_EQ(Root().Read(QStringLiteral("documents/Farrowdale Games/Zodazoda & Ruvuduz/fred.psk")), QByteArray("saved game"));
        }
    }
    // Once the wait is over, the close keeps or drops it as before.
    Afresh();
    prefs.autoRestore = true;
    gameFlow.SetNoRoundInPlay(true);
    LeaveSavedGameUnread();
    SavedGameNoLongerWaits();
    EXPECT_TRUE(Close(CloseReason::SessionEnd));
    EXPECT_FALSE(Exists(QStringLiteral("fred.psk")));
}

// The desktop's close (logout, shut-down: the session's end, SIGTERM, SIGHUP) keeps what the Exit
// command keeps, as its question's default would, shows no box and records a normal end.
struct DesktopClose {
    const char* name;
    bool autoRestore;
    bool roundInPlay;
    bool gameWritten;  // the round in play written to the saved game
    bool savedGameStays;
};

class DesktopCloseTest : public ShutdownTest, public ::testing::WithParamInterface<DesktopClose> {};

INSTANTIATE_TEST_SUITE_P(Cases, DesktopCloseTest,
                         ::testing::Values(DesktopClose{"AutoRestoreARoundInPlay", true, true, true, true},
                                           DesktopClose{"AutoRestoreBetweenRounds", true, false, false, false},
                                           DesktopClose{"WithoutAutoRestore", false, true, false, false}),
                         [](const ::testing::TestParamInfo<DesktopClose>& p) { return std::string(p.param.name); });

TEST_P(DesktopCloseTest, TheDesktopsCloseKeepsWhatTheExitCommandKeepsWithoutAsking) {
    const DesktopClose& c = GetParam();
    prefs.autoRestore = c.autoRestore;
    gameFlow.scoreSaveOutDated = true;
    gameFlow.SetNoRoundInPlay(!c.roundInPlay);
    Core().TrayIconShown = true;
    EXPECT_TRUE(Close(CloseReason::SessionEnd));
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_EQ(Count(gameFlow.calls, QStringLiteral("SaveScoreboard(1)")), 1) << "saved as the question's \"Yes\" saves";
    EXPECT_EQ(autoModes.calls.contains(QStringLiteral("WriteBackup(1)")), c.gameWritten);
    EXPECT_EQ(Exists(QStringLiteral("fred.psk")), c.savedGameStays);
    EXPECT_TRUE(sound.calls.contains(QStringLiteral("ShutSpeechUp"))) << "nothing to wait for";
    EXPECT_FALSE(sound.calls.contains(QStringLiteral("GetRandomText(12)")));
    EXPECT_FALSE(sound.calls.contains(QStringLiteral("PlaySoundEffect(, False, False)")));
    EXPECT_FALSE(Exists(QStringLiteral("fdgdump.txt")));
    EXPECT_EQ(LastExitOK(), QStringLiteral("-1"));
    EXPECT_FALSE(Core().TrayIconShown);
    EXPECT_GE(trayRemoved, 1);
    EXPECT_EQ(ended, std::vector<int>{0});
}

// A close before the start has completed (a signal while a box of the start waits) keeps nothing
// of memory: the player's scoreboard, saved game and preferences stay as they are on the disk.
TEST_F(ShutdownTest, ACloseBeforeTheStartHasCompletedLeavesThePlayersFiles) {
    Core().StartupComplete = false;
    Core().FullyStarted = false;
    prefs.autoRestore = true;
    gameFlow.scoreSaveOutDated = true;
    gameFlow.SetNoRoundInPlay(false);
    EXPECT_TRUE(Close(CloseReason::SessionEnd));
    EXPECT_EQ(ended, std::vector<int>{0});
    EXPECT_FALSE(gameFlow.calls.contains(QStringLiteral("SaveScoreboard(1)")));
    EXPECT_FALSE(autoModes.calls.contains(QStringLiteral("WriteBackup(1)")));
    EXPECT_TRUE(Exists(QStringLiteral("fred.psk")));
    EXPECT_FALSE(prefs.calls.contains(QStringLiteral("BackupPrefs")));
    EXPECT_TRUE(prefs.Stored(QStringLiteral("Fred"), QStringLiteral("LastMainLeft")).isEmpty());
    EXPECT_EQ(LastExitOK(), QStringLiteral("-1"));
}

// The game flow of a player whose scoreboard cannot be written: its save leaves it out of date.
class UnwritableScoreboard final : public GameFlowNeighbour {
public:
    QStringList saves;
    void SaveScoreboard(int mode) override { saves << QString::number(mode); }
    bool ScoreSaveOutDated() const override { return true; }
    bool NoRoundInPlay() const override { return Game().NoRoundInPlay; }
};

// The scoreboard and the saved game are a pair the next start checks one against the other: with
// "AutoRestore" every end that goes on writes the scoreboard and then the game in progress (or,
// between rounds, ends the saved game), and an end whose scoreboard cannot be written leaves the
// saved game as it was, whatever the reason of the close.
TEST_F(ShutdownTest, EveryEndKeepsTheScoreboardAndTheSavedGameInStep) {
    UnwritableScoreboard unwritable;
    for (const CloseReason reason : {CloseReason::User, CloseReason::Program, CloseReason::SessionEnd, CloseReason::Forced}) {
        for (const bool writable : {true, false}) {
            for (const bool roundInPlay : {true, false}) {
                SCOPED_TRACE(::testing::Message() << "reason " << static_cast<int>(reason) << (writable ? " writable" : " unwritable")
                                                  << (roundInPlay ? ", a round in play" : ", between rounds"));
                Afresh();
                prefs.autoRestore = true;
                Game().NoRoundInPlay = !roundInPlay;
                gameFlow.scoreSaveOutDated = true;
                if (!writable) Neighbours().gameFlow = &unwritable;
                unwritable.saves.clear();
                EXPECT_TRUE(Close(reason));
                if (writable)
                    EXPECT_EQ(Count(gameFlow.calls, QStringLiteral("SaveScoreboard(1)")), 1);
                else
                    EXPECT_EQ(unwritable.saves.count(QStringLiteral("1")), 1);
                EXPECT_EQ(autoModes.calls.contains(QStringLiteral("WriteBackup(1)")), writable && roundInPlay);
                EXPECT_EQ(Exists(QStringLiteral("fred.psk")), !writable || roundInPlay);
                EXPECT_EQ(ended, std::vector<int>{0});
            }
        }
    }
}

TEST_F(ShutdownTest, AForcedEndWritesTheDumpAndRecordsIt) {
    EXPECT_TRUE(Close(CloseReason::Forced));
    EXPECT_TRUE(Exists(QStringLiteral("fdgdump.txt")));
    EXPECT_EQ(LastExitOK(), QStringLiteral("1"));
    EXPECT_EQ(ended, std::vector<int>{0});
}

TEST_F(ShutdownTest, AForcedEndWhoseDumpCannotBeWrittenLeavesTheStartsZero) {
    prefs.stored[prefs.Key(QStringLiteral("Rovavuzi"), QStringLiteral("LastExitOK"))] = QStringLiteral("0");
    // A file has taken the scoreboard folder's name (anything in the dump's own place is kept aside).
    QDir(Core().ScoreboardFolder).removeRecursively();
    QFile folder(Core().ScoreboardFolder);
    ASSERT_TRUE(folder.open(QIODevice::WriteOnly));
    folder.close();
    EXPECT_TRUE(Close(CloseReason::Forced));
    EXPECT_EQ(LastExitOK(), QStringLiteral("0"));
}

TEST_F(ShutdownTest, SleepingInsteadOfClosingAsksFirst) {
    prefs.exitMode = 1;
    trayAvailable = true;
    QueuedMessageAnswers() = {2};
    EXPECT_FALSE(Close(CloseReason::User));
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("Are You Sure?"));
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Exit and Sleep"));
    EXPECT_TRUE(main->isVisible()) << "No: the program goes on";
    EXPECT_FALSE(Core().AccessClosed);

    QueuedMessageAnswers() = {1};
    EXPECT_FALSE(Close(CloseReason::User));
    EXPECT_FALSE(main->isVisible()) << "Yes: asleep in the tray";
    EXPECT_EQ(trayShown.last(), QStringLiteral("Rovavuzi &&& Rorizid (Sleeping)"));
    EXPECT_TRUE(ended.empty());
}

TEST_F(ShutdownTest, TheWindowsPlaceIsForgottenWhenItIsNotNormal) {
    main->SetWindowState(WindowState::Maximized);
    EndProgram();
    EXPECT_EQ(prefs.Stored(QStringLiteral("Fred"), QStringLiteral("LastMainLeft")), QStringLiteral("-1"));
    EXPECT_EQ(prefs.Stored(QStringLiteral("Fred"), QStringLiteral("LastMainTop")), QStringLiteral("-1"));
}

TEST_F(ShutdownTest, InSafeModeThePreferencesAreNotBackedUp) {
    prefs.safeModeActive = true;
    EndProgram();
    EXPECT_FALSE(prefs.calls.contains(QStringLiteral("BackupPrefs")));
    EXPECT_EQ(Core().PlayerName, FinishingSentinel);
}

TEST_F(ShutdownTest, EndProgramClosesEveryOtherWindowAndStopsTheTimers) {
    Form other;
    other.Show();
    main->Timer2.SetInterval(1);
    main->Timer2.SetEnabled(true);
    link.onlineGame = true;
    sound.engineInstalled[3] = true;
    EndProgram();
    EXPECT_FALSE(other.IsLoaded());
    EXPECT_TRUE(main->IsLoaded()) << "the main window refuses";
    EXPECT_FALSE(main->Timer2.Enabled());
    EXPECT_TRUE(link.calls.contains(QStringLiteral("IPLinkPrepareDrop(False)")));
    EXPECT_TRUE(sound.calls.contains(QStringLiteral("ReleaseVoices")));
    EXPECT_FALSE(Core().MustWait);
    bool cancel = false;
    MainForm_Unload(cancel);
    EXPECT_TRUE(cancel);
}

// The end-of-game question holds off the user's and the program's close; the desktop's close and
// a forced end go on, the game first settled as the player's answer would leave it, and record
// their end.
TEST_F(ShutdownTest, AnEndOfGameQuestionOnScreenHoldsOffOnlyTheUsersAndTheProgramsClose) {
    const struct {
        CloseReason reason;
        bool goesOn;
        const char* lastExit;
    } cases[] = {
        {CloseReason::User, false, ""},
        {CloseReason::Program, false, ""},
        {CloseReason::SessionEnd, true, "-1"},
        {CloseReason::Forced, true, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.reason));
        TearDown();
        SetUp();
        ended.clear();
        gameFlow.endOfGamePrompt = true;
        gameFlow.scoreSaveOutDated = true;
        EXPECT_EQ(Close(c.reason), c.goesOn);
        EXPECT_EQ(gameFlow.calls.contains(CallText("SettleRoundForClose")), c.goesOn);
        EXPECT_EQ(LastExitOK(), QString::fromLatin1(c.lastExit));
        EXPECT_EQ(ended, c.goesOn ? std::vector<int>{0} : std::vector<int>{});
        if (c.reason == CloseReason::SessionEnd) {
            const int settled = static_cast<int>(gameFlow.calls.indexOf(CallText("SettleRoundForClose")));
            const int saved = static_cast<int>(gameFlow.calls.indexOf(QStringLiteral("SaveScoreboard(1)")));
            EXPECT_TRUE(settled >= 0 && saved > settled) << "settled, then the scoreboard saved";
        }
    }
    bool cancel = false;
    gameFlow.endOfGamePrompt = true;
    MainForm_Unload(cancel);
    EXPECT_TRUE(cancel);
}

}  // namespace
}  // namespace rvz
