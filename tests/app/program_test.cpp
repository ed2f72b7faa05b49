#include "app/program_fixture.h"
#include "automode/tutorial_underbar.h"
#include "support/message_recorder.h"
#include "support/opponent_double.h"
#include "support/window_manager.h"
#include "ui/main_window.h"
#include "app/wiring.h"
#include "automode/state.h"
#include "core/entry.h"
#include "core/neighbours.h"
#include "core/postload.h"
#include "core/process.h"
#include "core/startup.h"
#include "core/state.h"
#include "core/tray.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/table_link.h"
#include "display/table/window_size.h"
#include "game/neighbours.h"
#include "model/auto_state.h"
#include "model/state.h"
#include "online/state.h"
#include "platform/basic.h"
#include "platform/color.h"
#include "platform/events.h"
#include "platform/folders.h"
#include "platform/instance.h"
#include "platform/registry.h"
#include "platform/screen.h"
#include "prefs/card_size.h"
#include "prefs/neighbours.h"
#include "prefs/state.h"
#include "saved/backups.h"
#include "saved/state.h"
#include "support/temp_root.h"
#include "ui/main_window_link.h"
#include "ui/menu_bar.h"
#include "automode/autoplay.h"
#include "automode/menu_commands.h"
#include "prefs/save.h"
#include "ui/menu_bar.h"
#include "display/table/boxes.h"
#include "game/opponent_turn.h"
#include "game/finish_loading.h"
#include "display/animation/float_card.h"
#include "model/hand_geometry.h"
#include "model/hands.h"
#include "model/score_records.h"
#include "model/cards.h"
#include "model/deck.h"
#include "model/parameters.h"
#include "scoring/switch_form.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSet>
#include <QTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QThread>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace rvz {
namespace {

// The core, scoring and the tutorial reach the program's window only while it lives: its timers,
// tray menu and underbar are handed over at the wiring and forgotten as the window goes, so that
// nothing reaches a window that is no more.
TEST_F(ProgramTest, TheWindowLendsItsPartsOnlyWhileItLives) {
    window = std::make_unique<MainWindowForm>();
    EXPECT_EQ(TheTutorialUnderbar(), &window->underbar) << "made with the window";
    InstallNeighbours(*window);
    MainWindowNeighbour& seen = *Neighbours().mainWindow;
    EXPECT_EQ(&seen, &TheMainWindowForCore());
    EXPECT_EQ(seen.MainForm(), window.get());
    EXPECT_EQ(seen.Timer2(), &window->Timer2);
    EXPECT_EQ(seen.TrayMenu(), &window->menus.mPopupSys);
    EXPECT_FALSE(seen.TutorialLabelVisible());
    window->underbar.Label1[0].SetVisible(true);
    EXPECT_TRUE(seen.TutorialLabelVisible()) << "the tutorial's explanation shows";
    window->Timer2.SetEnabled(true);
    window->MouseTimer.SetEnabled(true);
    seen.DisableTimers();
    EXPECT_FALSE(window->Timer2.Enabled());
    EXPECT_FALSE(window->MouseTimer.Enabled());

    window.reset();
    EXPECT_EQ(TheTutorialUnderbar(), nullptr);
    EXPECT_EQ(seen.MainForm(), nullptr);
    EXPECT_EQ(seen.Timer2(), nullptr);
    EXPECT_EQ(seen.TrayMenu(), nullptr);
    EXPECT_FALSE(seen.TutorialLabelVisible());
    seen.DisableTimers();  // nothing left to stop
}

TEST_F(ProgramTest, AStartAndANormalCloseWithTheRealPreferences) {
    // The first run's welcome offers the tutorial, which its default starts: the tutorial is
    // stopped at its first box.
    QStringList titles;
    SetModalAnswerer([&titles](Form& form) {
        titles << form.Caption();
        if (form.Caption() == QLatin1String("Zodazoda & Ruvuduz Tutorial")) GameNeighbours().autoModes->EnactAutoPlay(false);
        form.Unload(CloseReason::User);
    });
    StartHere();
    ASSERT_TRUE(window->IsLoaded());
    ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Caption(), QStringLiteral("Zodazoda & Ruvuduz by Farrowdale Games"));
    EXPECT_TRUE(instance::Held());
    EXPECT_EQ(Stored(kProgramKey, QStringLiteral("RunState")), QStringLiteral("2"));
    EXPECT_EQ(Stored(kProgramKey, QStringLiteral("RunningHwnd")), QString::number(instance::OwnIdentity()));
    EXPECT_EQ(Stored(kProgramKey, QStringLiteral("LastExitOK")), QStringLiteral("0")) << "until this run ends normally";
    EXPECT_EQ(Stored(kMakerKey, QStringLiteral("LastUpdateAdvisory")), QString::number(DateCodeOfBuild()));
    EXPECT_TRUE(StartupLog().isEmpty()) << "the start-up log goes once play can begin";
    EXPECT_TRUE(TableLayout().AwaitingStartClick) << "the start button waits";
    EXPECT_TRUE(titles.contains(QStringLiteral("Zodazoda & Ruvuduz Tutorial"))) << "the first run's welcome offers the tutorial";
    EXPECT_FALSE(AutoState().TutorialMode) << "the tutorial has finished";
    EXPECT_FALSE(AutoState().AutoActive);
    EXPECT_FALSE(Core().MustWait);
    EXPECT_FALSE(Menus().menuAutopilot.Visible()) << "AutoPilot is off until the player enables it";

    window->Move(1500, 1200);
    EXPECT_FALSE(window->Unload(CloseReason::User)) << "the window stays until the process ends";
    EXPECT_EQ(ended, std::vector<int>{0});
    EXPECT_EQ(Stored(kProgramKey, QStringLiteral("LastExitOK")), QStringLiteral("-1"));
    EXPECT_EQ(Stored(kProgramKey + QStringLiteral("\\Player"), QStringLiteral("LastMainLeft")), QString::number(window->Left()));
    EXPECT_TRUE(registry::KeyExists(kProgramKey + QStringLiteral("\\Player-PreSafe"))) << "the preferences' backup";
    EXPECT_FALSE(instance::Held());
    EXPECT_EQ(Core().PlayerName, FinishingSentinel);
}

TEST_F(ProgramTest, TheSavedGameIsResumedAtTheStart) {
    // The round Player left: twelve cards each, the stock drawn to its 25th card.
    Core().ScoreboardFolder = Root().File(kScoresFolder);
    QDir().mkpath(Core().ScoreboardFolder);
    DealRoundJustBegun();
    WriteBackup(kSavedGameKind);
    const QString saved = Core().ScoreboardFolder + QStringLiteral("/player.psk");
    ASSERT_TRUE(QFile::exists(saved));
    ResetGame();
    ResetCore();

    SeedKnownPlayer();
    StartHere();
    ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
    EXPECT_EQ(Core().ResumeResult, kBackupRestored);
    EXPECT_EQ(Game().PlayerCardCount, 12);
    EXPECT_EQ(Game().StockPointer, 25);
    EXPECT_FALSE(Game().NoRoundInPlay);
    EXPECT_TRUE(QFile::exists(Root().File(QStringLiteral("data/Farrowdale Games/Turn Data/player~g1r1t1.pnt"))))
        << "the turn file of the resumed turn";
    EXPECT_FALSE(window->Unload(CloseReason::User));
    EXPECT_TRUE(QFile::exists(saved)) << "the round in play is saved again at the close";
}

TEST_F(ProgramTest, TheOnlineSettingsAreReadAtTheStart) {
    SeedKnownPlayer();
    const QString player = kProgramKey + QStringLiteral("\\Player");
    registry::WriteText(player, QStringLiteral("OnlineAutoPilotEnable"), QStringLiteral("1"));
    registry::WriteText(player, QStringLiteral("OnlinePrefsB"), QStringLiteral("640"));
    registry::WriteText(player, QStringLiteral("OnlineName"), QStringLiteral("../elsewhere"));
    StartHere();
    ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
    EXPECT_TRUE(Menus().menuAutopilot.Visible());
    EXPECT_EQ(Online().DefaultRuleMaskB, 640) << "the stored mask is the working one";
    EXPECT_EQ(Prefs().OnlineName, QStringLiteral("Name Withheld"));
    EXPECT_FALSE(window->Unload(CloseReason::User));
}

TEST_F(ProgramTest, ASecondCopyWakesAFullyStartedFirstAndEnds) {
    BeARunningCopy(2, instance::OwnIdentity());
    StartProgram();
    ASSERT_TRUE(ProgramEnds());
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_TRUE(WaitFor([this] { return shown == 1; }, testing::kPatienceMs));
    EXPECT_TRUE(StartupLog().isEmpty()) << "the second copy loaded no window";
}

TEST_F(ProgramTest, ASecondCopyLeavesACopyStillLoadingAlone) {
    BeARunningCopy(1, instance::OwnIdentity());
    StartProgram();
    ASSERT_TRUE(ProgramEnds());
    EXPECT_EQ(program->exitCode(), 0);
    Wait(200);
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(StartupLog().isEmpty());
}

TEST_F(ProgramTest, ASecondCopyWakesOnlyTheCopyThatRecordedItself) {
    BeARunningCopy(2, instance::OwnIdentity() + 1);
    StartProgram();
    ASSERT_TRUE(ProgramEnds());
    Wait(200);
    EXPECT_EQ(shown, 0);
}

// A first copy runs: it recorded itself and that its run has not ended ("LastExitOK" 0). Where the
// lock or the runtime folder cannot be used, a second copy cannot tell that the first runs: it
// says so and starts, but claims no abnormal end. Where the lock can be had, no copy runs, and the
// same record is an abnormal end.
TEST_F(ProgramTest, AStartThatCannotTellWhetherACopyRunsClaimsNoAbnormalEnd) {
    const struct {
        const char* name;
        const char* file;  // made in the root, where the lock or its folder belongs ("": neither)
        bool abnormalEndAsked;
    } cases[] = {
        {"a file in the runtime folder's place", "run", false},
        {"a folder in the lock file's place", "run/FDGROVAVUZI.lock/file", false},
        {"the lock free", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        SeedKnownPlayer();
        registry::WriteText(kProgramKey, QStringLiteral("LastExitOK"), QStringLiteral("0"));
        registry::WriteText(kProgramKey, QStringLiteral("RunState"), QStringLiteral("2"));
        registry::WriteText(kProgramKey, QStringLiteral("RunningHwnd"), QString::number(instance::OwnIdentity() + 1));
        if (*c.file) Root().Write(QLatin1String(c.file), "in the way");
        testing::RecordMessageBoxes();
        StartHere();
        ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
        const QStringList titles = testing::ShownTitles();
        EXPECT_EQ(instance::Held(), c.abnormalEndAsked);
        EXPECT_EQ(titles.contains(QStringLiteral("Zodazoda & Ruvuduz")), !c.abnormalEndAsked) << "can it tell";
        EXPECT_EQ(titles.contains(QStringLiteral("Zodazoda & Ruvuduz - Abnormal Termination Detected")), c.abnormalEndAsked)
            << titles.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Stored(kProgramKey, QStringLiteral("LastExitOK")), QStringLiteral("0"))
            << (c.abnormalEndAsked ? "this run recorded" : "the running copy's record left as it stands");
        EXPECT_FALSE(window->Unload(CloseReason::User));
    }
}

// A copy that runs without the lock (a file in the runtime folder's place) keeps no record of its
// run. Once the folder can be used, a copy that takes the lock beside it finds the record the last
// run left (a normal end) and starts asking nothing; the end of the copy without the lock leaves
// the record of the copy with it as it stands.
TEST_F(ProgramTest, ACopyWithoutTheLockLeavesNoRecordACopyWithItTrusts) {
    SeedKnownPlayer();
    registry::WriteText(kProgramKey, QStringLiteral("LastExitOK"), QStringLiteral("-1"));
    Root().Write(QStringLiteral("run"), "in the way");
    testing::RecordMessageBoxes();
    StartHere();
    ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
    ASSERT_FALSE(instance::Held());
    EXPECT_TRUE(testing::ShownTitles().contains(QStringLiteral("Zodazoda & Ruvuduz"))) << "it cannot tell whether a copy runs";
    EXPECT_EQ(Stored(kProgramKey, QStringLiteral("LastExitOK")), QStringLiteral("-1")) << "its start recorded nothing";

    ASSERT_TRUE(QFile::remove(Root().File(QStringLiteral("run"))));
    StartProgram();
    const QString second = QString::number(program->processId());
    ASSERT_TRUE(WaitFor([&] {
        return program->state() == QProcess::NotRunning ||
               (Stored(kProgramKey, QStringLiteral("RunState")) == QStringLiteral("2") &&
                Stored(kProgramKey, QStringLiteral("RunningHwnd")) == second);
    }, testing::kPatienceMs)) << "the copy with the lock has started, asking nothing";
    ASSERT_EQ(program->state(), QProcess::Running);
    EXPECT_EQ(Stored(kProgramKey, QStringLiteral("LastExitOK")), QStringLiteral("0")) << "its own run recorded";

    EXPECT_FALSE(window->Unload(CloseReason::User));
    EXPECT_EQ(ended, std::vector<int>{0});
    EXPECT_EQ(Stored(kProgramKey, QStringLiteral("LastExitOK")), QStringLiteral("0")) << "the other copy's record stands";
    SignalProgram(SIGTERM);
    ASSERT_TRUE(ProgramEnds());
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_EQ(Stored(kProgramKey, QStringLiteral("LastExitOK")), QStringLiteral("-1"));
}

// The close box with a scoreboard to be saved and no AutoRestore: the close asks. The copy holds
// its lock through the question and every write after it, and lets it go only at its very end.
// While the question stands the uninstaller's look (the lock taken shared) is refused, and a second
// copy started then finds this one, asks it to show itself (a closing copy does not) and ends
// without loading a window.
TEST_F(ProgramTest, AClosingCopyHoldsItsLockWhileItAsksAndToItsEnd) {
    SeedKnownPlayer();
    registry::WriteText(kProgramKey + QStringLiteral("\\Player"), QStringLiteral("AutoRestore"), QStringLiteral("0"));
    StartHere();
    ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
    instance::SetShowHandler([this] {
        ++shown;
        ShowAtRequest();
    });
    // The uninstaller's look: the lock taken shared, without waiting, and given back at once.
    const auto uninstallerMayRemove = [] {
        const QString lock = folders::Join(folders::RuntimeFolder(), instance::LockFileName());
        const int fd = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CLOEXEC);
        const bool taken = fd >= 0 && ::flock(fd, LOCK_SH | LOCK_NB) == 0;
        if (fd >= 0) ::close(fd);
        return taken;
    };
    ASSERT_FALSE(uninstallerMayRemove());
    // A change the scoreboard has not taken yet, as a round played leaves it.
    Scores().ScoreboardDirty = true;
    const QString question = QStringLiteral("Exit Zodazoda & Ruvuduz");
    int asked = 0;
    bool removalRefused = false, secondEnded = false;
    SetModalAnswerer([&](Form& form) {
        if (form.Caption() == question) {
            ++asked;
            removalRefused = !uninstallerMayRemove();
            StartProgram();
            secondEnded = ProgramEnds();
            EXPECT_TRUE(form.isVisible()) << "the question still stands";
        }
        testing::CloseWithDefaultAnswer(form);
    });
    window->Move(1500, 1200);
    EXPECT_FALSE(window->Unload(CloseReason::User));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(removalRefused) << "the uninstaller found the game running";
    ASSERT_TRUE(secondEnded) << "the second copy ended at once";
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_EQ(shown, 1) << "it found this copy and asked";
    EXPECT_TRUE(StartupLog().isEmpty()) << "the second copy loaded no window";
    // The answer's default ("Yes") saved the scoreboard, and the end went on to its last write.
    EXPECT_EQ(ended, std::vector<int>{0});
    EXPECT_EQ(Stored(kProgramKey, QStringLiteral("LastExitOK")), QStringLiteral("-1"));
    EXPECT_EQ(Stored(kProgramKey + QStringLiteral("\\Player"), QStringLiteral("LastMainLeft")), QString::number(window->Left()));
    EXPECT_FALSE(instance::Held()) << "let go at the very end";
    EXPECT_TRUE(uninstallerMayRemove());
}

TEST_F(ProgramTest, WithTheDeveloperMarkerASecondCopyWakesTheFirstAndRunsToo) {
    Root().Write(QStringLiteral("program/devmode.fdg"), "");
    BeARunningCopy(2, instance::OwnIdentity());
    // This copy's run, not ended yet.
    registry::WriteText(kProgramKey, QStringLiteral("LastExitOK"), QStringLiteral("0"));
    StartProgram();
    ASSERT_TRUE(WaitFor([this] { return StartupLog().contains(QStringLiteral("Displaying Main Window")); }, testing::kPatienceMs));
    EXPECT_EQ(shown, 1);
    ASSERT_TRUE(WaitFor([] { return Stored(kProgramKey, QStringLiteral("RunningHwnd")) != QString::number(instance::OwnIdentity()); }, testing::kPatienceMs))
        << "the second copy runs on";
    EXPECT_EQ(program->state(), QProcess::Running);

    // A forced end (an interrupt): the dump. The record of how a run ended is the lock holder's:
    // the second copy, which holds no lock, leaves this copy's as it stands.
    SignalProgram(SIGQUIT);
    ASSERT_TRUE(ProgramEnds());
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_EQ(Stored(kProgramKey, QStringLiteral("LastExitOK")), QStringLiteral("0"));
    EXPECT_TRUE(QFile::exists(Root().File(QStringLiteral("documents/Farrowdale Games/Zodazoda & Ruvuduz/fdgdump.txt"))));
}

TEST_F(ProgramTest, AForcedEndWhoseDumpCannotBeWrittenEndsAllTheSame) {
    SeedKnownPlayer();
    StartProgram();
    ASSERT_TRUE(WaitFor([this] { return Stored(kProgramKey, QStringLiteral("RunState")) == QStringLiteral("2"); }, testing::kPatienceMs));
    // The scoreboard folder goes: neither the dump nor the error report's file can be written.
    ASSERT_TRUE(QDir(Root().File(QStringLiteral("documents"))).removeRecursively());
    SignalProgram(SIGQUIT);
    ASSERT_TRUE(ProgramEnds(testing::kPatienceMs)) << "no box waits for an answer";
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Stored(kProgramKey, QStringLiteral("LastExitOK")), QStringLiteral("0")) << "no dump: safe mode is offered";
}

// A forced end (SIGQUIT, the end that writes the dump) keeps the game in progress with the
// scoreboard, as every other end does: the next start finds the pair in step and the round there.
TEST_F(ProgramTest, AForcedEndKeepsTheGameInProgressWithTheScoreboard) {
    const QString folder = Root().File(kScoresFolder);
    Core().ScoreboardFolder = folder;
    QDir().mkpath(folder);
    DealRoundJustBegun();
    WriteBackup(kSavedGameKind);
    ResetGame();
    ResetCore();
    const QString saved = folder + QStringLiteral("/player.psk");
    SeedKnownPlayer();
    StartProgram();
    ASSERT_TRUE(WaitFor([] { return Stored(kProgramKey, QStringLiteral("RunState")) == QStringLiteral("2"); }, testing::kPatienceMs));
    // The round resumed lives in the program alone now: only its end can keep it.
    ASSERT_TRUE(QFile::remove(saved));
    SignalProgram(SIGQUIT);
    ASSERT_TRUE(ProgramEnds(testing::kPatienceMs));
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Stored(kProgramKey, QStringLiteral("LastExitOK")), QStringLiteral("1"));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/fdgdump.txt")));
    ASSERT_TRUE(QFile::exists(saved)) << "the game in progress is kept";

    // The next start (the question of the abnormal end left aside): the round resumes.
    registry::WriteText(kProgramKey, QStringLiteral("LastExitOK"), QStringLiteral("-1"));
    QStringList titles;
    SetModalAnswerer([&titles](Form& form) {
        titles << form.Caption();
        form.Unload(CloseReason::User);
    });
    StartHere();
    ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
    EXPECT_TRUE(titles.filter(QStringLiteral("Mismatch")).isEmpty()) << titles.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Core().ResumeResult, kBackupRestored);
    EXPECT_FALSE(Game().NoRoundInPlay);
    EXPECT_EQ(Game().PlayerCardCount, 12);
    EXPECT_EQ(Game().StockPointer, 25);
}

// A pipe in place of the dump holds no forced end: it is kept aside, unopened, and the dump written.
TEST_F(ProgramTest, APipeInTheDumpsPlaceHoldsNoForcedEnd) {
    SeedKnownPlayer();
    StartProgram();
    ASSERT_TRUE(WaitFor([this] { return Stored(kProgramKey, QStringLiteral("RunState")) == QStringLiteral("2"); }, testing::kPatienceMs));
    const QString scores = Root().File(kScoresFolder);
    const QString dump = scores + QStringLiteral("/fdgdump.txt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(dump).constData(), 0600), 0);
    SignalProgram(SIGQUIT);
    ASSERT_TRUE(ProgramEnds(testing::kPatienceMs)) << "nothing waits on the pipe";
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_TRUE(QFileInfo(dump).isFile() && !QFileInfo(dump).isSymLink()) << "the dump is written";
    EXPECT_EQ(Stored(kProgramKey, QStringLiteral("LastExitOK")), QStringLiteral("1"));
    EXPECT_EQ(QDir(scores).entryList({QStringLiteral("fdgdump.txt.damaged-*")}, QDir::System).size(), 1) << "the pipe kept aside";
}

// One end of a pipe, closed when the test is done with it.
struct OpenEnd {
    int fd;
    ~OpenEnd() {
        if (fd >= 0) ::close(fd);
    }
};

// Only a close that has really hung is cut short: further end signals change nothing, and the
// close ends the process (code 1) once its limit has passed after the first signal. The hang is a
// stopped terminal's: the copy's error output is a pipe nobody reads, already full, and the close
// has a note to write there (the pipe found in the dump's place).
TEST_F(ProgramTest, AnEndThatHangsIsCutShortAtItsLimitAndNotBefore) {
    const QString errors = Root().File(QStringLiteral("errors.pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(errors).constData(), 0600), 0);
    const OpenEnd reader{::open(QFile::encodeName(errors).constData(), O_RDONLY | O_NONBLOCK)};
    ASSERT_GE(reader.fd, 0);
    SeedKnownPlayer();
    errorOutput = errors;
    StartProgram();
    ASSERT_TRUE(WaitFor([this] { return Stored(kProgramKey, QStringLiteral("RunState")) == QStringLiteral("2"); }, testing::kPatienceMs));
    const OpenEnd writer{::open(QFile::encodeName(errors).constData(), O_WRONLY | O_NONBLOCK)};
    ASSERT_GE(writer.fd, 0);
    // Blocks first, then single bytes: a write of a block that no longer fits is refused whole.
    const char block[4096] = {};
    for (const std::size_t size : {sizeof block, std::size_t{1}})
        while (::write(writer.fd, block, size) > 0) {
        }
    const QString dump = Root().File(QStringLiteral("documents/Farrowdale Games/Zodazoda & Ruvuduz/fdgdump.txt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dump).constData(), 0600), 0);
    SignalProgram(SIGQUIT);
    EXPECT_FALSE(ProgramEnds(700)) << "the end hangs on its error output";
    SignalProgram(SIGQUIT);
    SignalProgram(SIGTERM);
    EXPECT_FALSE(ProgramEnds(200)) << "further signals change nothing";
    ASSERT_TRUE(ProgramEnds(testing::kPatienceMs)) << "cut short at the limit";
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program->exitCode(), 1);
}

// Whether the process has taken the signal (its handler ran), so that one sent after it is taken
// after it: the kernel hands two signals pending at once over lowest number first, so a SIGQUIT
// sent before the SIGTERM was taken would come first.
bool SignalTaken(pid_t pid, int signal) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return true;  // ended already
    const quint64 bit = quint64{1} << (signal - 1);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("SigPnd:") && !line.startsWith("ShdPnd:")) continue;
        if (line.mid(7).trimmed().toULongLong(nullptr, 16) & bit) return false;
    }
    return true;
}

// A desktop ends its programs at logout and shut-down with SIGTERM, or SIGHUP, or SIGTERM with
// SIGHUP right after it, and may repeat its signal while the program saves; Ctrl+C at the terminal
// that started the game (SIGINT) is the player's own request to end. Each time the game in
// progress is kept as Game > Exit keeps it, a normal end is recorded, and the next start resumes
// the game with no word of an abnormal end; a forced end's signal that comes after changes nothing.
TEST_F(ProgramTest, TheDesktopsEndSignalsAndCtrlCKeepTheGameInProgress) {
    const struct {
        const char* name;
        std::vector<int> signals;
        bool repeated;  // sent again every 5 ms until the program has ended
    } cases[] = {
        {"SIGTERM", {SIGTERM}, false},
        {"SIGHUP", {SIGHUP}, false},
        {"SIGTERM, SIGHUP", {SIGTERM, SIGHUP}, false},
        {"SIGTERM again and again", {SIGTERM}, true},
        {"SIGHUP again and again", {SIGHUP}, true},
        {"SIGINT (Ctrl+C)", {SIGINT}, false},
        {"SIGINT again and again", {SIGINT}, true},
        {"SIGTERM, then SIGQUIT again and again", {SIGTERM, SIGQUIT}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const QString folder = Root().File(kScoresFolder);
        Core().ScoreboardFolder = folder;
        QDir().mkpath(folder);
        DealRoundJustBegun();
        WriteBackup(kSavedGameKind);
        ResetGame();
        ResetCore();
        const QString saved = folder + QStringLiteral("/player.psk");
        SeedKnownPlayer();
        StartProgram();
        ASSERT_TRUE(WaitFor([] { return Stored(kProgramKey, QStringLiteral("RunState")) == QStringLiteral("2"); }, testing::kPatienceMs));
        // The round resumed lives in the program alone now: only its end can keep it.
        ASSERT_TRUE(QFile::remove(saved));
        if (c.repeated) {
            SignalProgram(c.signals.front());
            const auto pid = static_cast<pid_t>(program->processId());
            ASSERT_TRUE(WaitFor([&] { return SignalTaken(pid, c.signals.front()); }, 20000, 1));
            std::size_t next = 1;
            ASSERT_TRUE(WaitFor([&] {
                if (program->state() == QProcess::NotRunning) return true;
                ::kill(pid, c.signals[std::min(next++, c.signals.size() - 1)]);
                return false;
            }, 20000, 5));
        } else {
            for (const int signal : c.signals) SignalProgram(signal);
            ASSERT_TRUE(ProgramEnds(testing::kPatienceMs));
        }
        EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program->exitCode(), 0);
        EXPECT_EQ(Stored(kProgramKey, QStringLiteral("LastExitOK")), QStringLiteral("-1"));
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/fdgdump.txt")));
        ASSERT_TRUE(QFile::exists(saved)) << "the game in progress is kept";

        QStringList titles;
        SetModalAnswerer([&titles](Form& form) {
            titles << form.Caption();
            form.Unload(CloseReason::User);
        });
        StartHere();
        ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
        EXPECT_TRUE(titles.filter(QStringLiteral("Abnormal Termination")).isEmpty()) << titles.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Core().ResumeResult, kBackupRestored);
        EXPECT_FALSE(Game().NoRoundInPlay);
        EXPECT_EQ(Game().PlayerCardCount, 12);
        EXPECT_EQ(Game().StockPointer, 25);
    }
}

// Under a limit on the size of files (ulimit -f) far below the shared memory the sound library
// takes at the start, the program starts, plays and ends in order all the same.
TEST_F(ProgramTest, AFileSizeLimitStopsNoStart) {
    SeedKnownPlayer();
    fileSizeLimit = 1 << 20;
    StartProgram();
    ASSERT_TRUE(WaitFor([this] { return Stored(kProgramKey, QStringLiteral("RunState")) == QStringLiteral("2") || program->state() != QProcess::Running; },
                        testing::kPatienceMs));
    ASSERT_EQ(program->state(), QProcess::Running) << "ended at its start (exit status " << program->exitStatus() << ", code "
                                                   << program->exitCode() << ")";
    SignalProgram(SIGTERM);
    ASSERT_TRUE(ProgramEnds());
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_EQ(Stored(kProgramKey, QStringLiteral("LastExitOK")), QStringLiteral("-1"));
}

// A copy of the card folder in another case beside the real one ("Cards" beside "cards"), which
// lacks the layout files, hides nothing: the start finds the real ones. A size whose layout file
// is missing in both is not offered, and stops nothing either: the start takes another size.
struct CardFolderCase {
    const char* name;
    const char* missing;  // the layout file gone from the real folder
    int size;             // the cell size the start loads
    int notOffered;       // the size class not offered (0 none)
};

TEST_F(ProgramTest, ACardFolderInAnotherCaseOrAMissingSizeStopsNoStart) {
    for (const CardFolderCase c : {CardFolderCase{"a partial copy in another case", nullptr, 72, 0},
                                   CardFolderCase{"the standard size missing", "Standard2.txt", 58, 2},
                                   CardFolderCase{"the largest size missing", "Standard4.txt", 72, 4}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Root().Write(QStringLiteral("program/Cards/Layouts/Standard1.txt"), Root().Read(QStringLiteral("program/cards/layouts/Standard1.txt")));
        if (c.missing) {
            ASSERT_TRUE(QFile::remove(Root().File(QStringLiteral("program/cards/layouts/") + QLatin1String(c.missing))));
        }
        QStringList titles;
        SetModalAnswerer([&titles](Form& form) {
            titles << form.Caption();
            form.Unload(CloseReason::User);
        });
        SeedKnownPlayer();
        StartHere();
        ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs)) << titles.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(ended.empty());
        EXPECT_TRUE(titles.isEmpty()) << titles.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(TheTableLayoutLink().cardSize, c.size);
        if (c.notOffered != 0) {
            EXPECT_FALSE(Prefs().CardSizeAvailable[c.notOffered]);
        } else {
            EXPECT_TRUE(Prefs().CardSizeAvailable[2]);
        }
    }
}

// AutoStep turns the menus off, all but Help: the Help menu of the window works while it runs.
TEST_F(ProgramTest, TheHelpMenuWorksDuringAutoStep) {
    SeedKnownPlayer();
    StartHere();
    ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
    bool paused = false, helpOn = false;
    QStringList othersOn;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (paused || !AutoState().AutoActive || !Game().StatusDisplayText.contains(QLatin1String("Paused"))) return;
        paused = true;
        const MainMenus& m = Menus();
        helpOn = m.menuHelp.Enabled();
        for (const Menu* menu : m.BarMenus)
            if (menu != &m.menuHelp && menu->Enabled()) othersOn << menu->Caption();
        // Stopped, as its stop button does.
        TheTableLayoutLink().ProcessAPButton(3, 1);
    });
    watch.start();
    ClickmenuAutoStep();
    watch.stop();
    ASSERT_TRUE(paused) << "AutoStep waited at its first move";
    EXPECT_TRUE(helpOn);
    EXPECT_TRUE(othersOn.isEmpty()) << othersOn.join(QLatin1Char(' ')).toStdString();
}

// The window maximised is stored as such: "Resolution" -1.
TEST_F(ProgramTest, AMaximisedWindowIsStoredAsMaximised) {
    SeedKnownPlayer();
    StartHere();
    ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
    window->SetWindowState(WindowState::Maximized);
    ASSERT_TRUE(WaitFor([this] { return window->GetWindowState() == WindowState::Maximized && !TableLayout().ResizeInProgress; }, testing::kPatienceMs));
    Wait(300);
    SaveOptions();
    EXPECT_EQ(Stored(kProgramKey + QStringLiteral("\\Player"), QStringLiteral("Resolution")), QStringLiteral("-1"));
}

// A size preset chosen while the window is maximised gives its size at once, and keeps it when the
// window system's late answers to the restoring have come.
TEST_F(ProgramTest, APresetChosenWhileMaximisedTakesEffectAtOnce) {
    SeedKnownPlayer();
    StartHere();
    ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
    // Another preset's size before maximising, for the restoring to come back to.
    SwitchRes(2);
    const QSize before = window->size();
    window->SetWindowState(WindowState::Maximized);
    ASSERT_TRUE(WaitFor([this, before] { return window->size() != before && Core().LastWindowState == 2; }, testing::kPatienceMs));
    ASSERT_TRUE(WaitFor([] { return !TableLayout().ResizeInProgress; }, testing::kPatienceMs));

    const int tx = TwipsPerPixelX(), ty = TwipsPerPixelY();
    const auto outer = [&] { return QSize(window->Width() / tx, window->Height() / ty); };
    const QSize preset(640, 480);
    const int customWidth = Prefs().CustomWidth;
    SwitchRes(1);
    EXPECT_EQ(window->GetWindowState(), WindowState::Normal);
    EXPECT_EQ(outer(), preset) << "at once";
    // Whatever the window system still had to say has been said.
    for (int turn = 0; turn < 3; ++turn) FullEventTurn();
    EXPECT_EQ(outer(), preset) << "and it stays";
    EXPECT_TRUE(TableLayout().WindowSizeChecks[1]);
    EXPECT_EQ(Prefs().CustomWidth, customWidth) << "no size on the way there taken for the player's own";
}

// On the offscreen platform the tip of the day comes up modal over the main window, whose own
// activation is still on its way: the program waits quietly and the first signal ends it.
TEST_F(ProgramTest, AStartShowingTheTipOfTheDayEndsOnTheFirstSignal) {
    registry::WriteText(kProgramKey, QStringLiteral("FirstRun"), QStringLiteral("0"));
    registry::WriteText(kProgramKey, QStringLiteral("V14Checked"), QStringLiteral("-1"));
    registry::WriteText(kProgramKey + QStringLiteral("\\Player"), QStringLiteral("ShowTipOfTheDay"), QStringLiteral("-1"));
    StartProgram();
    // The start-up log goes as soon as play can begin, which may come between two looks at it: the
    // main window is up once the log shows it, or once a log that was there has gone.
    bool logSeen = false;
    ASSERT_TRUE(WaitFor([&] {
        const QString log = StartupLog();
        if (log.contains(QStringLiteral("Displaying Main Window"))) return true;
        if (!log.isEmpty()) logSeen = true;
        return logSeen && log.isEmpty();
    }, testing::kPatienceMs));
    Wait(1500);
    ASSERT_EQ(program->state(), QProcess::Running);
    EXPECT_NE(Stored(kProgramKey, QStringLiteral("RunState")), QStringLiteral("2")) << "the tip of the day is still up";
    SignalProgram(SIGTERM);
    EXPECT_TRUE(ProgramEnds(testing::kPatienceMs));
}

TEST_F(ProgramTest, WithoutADisplayTheProgramSaysItNeedsADesktop) {
    for (const char* display : {"", ":97"}) {
        QProcess started;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(folders::kRootVariable), Root().Path());
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("DISPLAY"));
        if (*display) env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
        started.setProcessEnvironment(env);
        started.start(QStringLiteral(RVZ_PROGRAM), QStringList{});
        ASSERT_TRUE(started.waitForFinished(testing::kPatienceMs));
        EXPECT_EQ(started.exitStatus(), QProcess::NormalExit) << display;
        EXPECT_EQ(started.exitCode(), 1) << display;
        const QString said = QString::fromLocal8Bit(started.readAllStandardError());
        EXPECT_TRUE(said.contains(QStringLiteral("needs a graphical desktop session"))) << qPrintable(said);
        EXPECT_FALSE(said.contains(QStringLiteral("Reinstalling"))) << qPrintable(said);
    }
}

struct NamedBox {
    const char* name;
    QRect place;  // in the window's inside
};

// The real main window on a real X server (Xvfb, 1920 x 1200, under CTest): at each window-size
// preset with each card size it offers, and at the smallest window, the window gets the size the
// presets compute and the table's boxes lie apart, inside the window, each showing its own colour.
// A PNG of each case goes to screenshots/. Without an X server the test is skipped.
TEST_F(ProgramTest, TheHandIsDraggedByTheMouseOnTheWindow) {
    SeedKnownPlayer();
    StartHere();
    ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
    Prefs().NoAnimation = true;
    QTimer::singleShot(0, [] { ClickButtonToStart(); });
    GameState& g = Game();
    ASSERT_TRUE(WaitFor([&g] { return g.PlayStatus == kStatusPlayerPlays && !Core().MustWait && g.PlayerHandCount > 3; }, testing::kPatienceMs))
        << "the round dealt, the player to play";
    PictureBox& area = window->PlayerArea;
    const CardDisplayGeometry& hand = HandGeometry();
    const auto drag = [&area](QPoint from, QPoint to) {
        area.OnMouseDown(1, 0, from.x(), from.y());
        for (int k = 1; k <= 4; ++k) {
            const QPoint step = from + (to - from) * k / 4;
            area.OnMouseMove(1, 0, step.x(), step.y());
        }
        area.OnMouseUp(1, 0, to.x(), to.y());
    };
    const auto slotPoint = [&hand](int slot) { return QPoint(hand.PlayerHandLeft + (slot - 1) * hand.PlayerCardStep + 3, 30); };

    // A card dragged onto the third card of the hand lies there.
    const int first = g.PlayerCards[1];
    drag(slotPoint(1), slotPoint(3));
    EXPECT_NE(g.PlayerCards[1], first);
    EXPECT_EQ(PlayerSeq(first), 3) << "the player's own order";
    EXPECT_FALSE(FloatCard().Visible());

    // Another dropped on the mat right of the trick piles' strip is played; the trick area shows it.
    const int played = g.PlayerCards[2];
    const int before = g.PlayedCount;
    const PictureBox& tricks = window->DiscardArea;
    const QImage trickArea = tricks.Dc().Image();
    const int stripEnd = tricks.Left() + 18 + TheTableLayoutLink().cardWidth + 2 * (g.PlayerTricks + g.OpponentTricks - 1);
    drag(slotPoint(2), QPoint(stripEnd - area.Left() + 20, tricks.Top() - area.Top() + 10));
    ASSERT_GT(g.PlayedCount, before);
    EXPECT_EQ(g.PlayedCards[before + 1] / 10 * 10, played / 10 * 10);
    EXPECT_NE(tricks.Dc().Image(), trickArea) << "the card drawn in the trick area";
    EXPECT_EQ(PlayerSeq(played), 0) << "gone from the hand";
}

class Screenshot : public ProgramTest {
protected:
    // The boxes that must lie apart, where they are shown: the stock and its trump card count as
    // one (the card lies under the stock), the trick area lies inside the mat.
    std::vector<NamedBox> ApartBoxes() const {
        const TableBoxSet& b = TableBoxes();
        std::vector<NamedBox> boxes;
        const auto add = [&boxes](const char* name, const PictureBox* box, QRect extra = {}) {
            if (box && box->Visible()) boxes.push_back({name, box->geometry().united(extra)});
        };
        add("Table", b.Table);
        add("OpponentArea", b.OpponentArea);
        add("PlayerArea", b.PlayerArea);
        // While the start button waits the stock stands on the mat before the round's dealer.
        if (StockBeforeDealer())
            add("Upcard", b.Upcard);
        else
            add("stock", b.DeckBox, b.Upcard && b.Upcard->Visible() ? b.Upcard->geometry() : QRect());
        add("picScoresheet", b.picScoresheet);
        add("picRules", b.picRules);
        add("picBanner(0)", b.picBanner[0]);
        add("picBanner(1)", b.picBanner[1]);
        add("picStatusBar", b.picStatusBar);
        return boxes;
    }

    static bool StockBeforeDealer() {
        const TableBoxSet& b = TableBoxes();
        return TableLayout().AwaitingStartClick && b.Table->geometry().contains(b.DeckBox->geometry());
    }

    // The window's inside on the screen, and a box's place there.
    QPoint Inside() const { return window->ContainerWidget()->mapToGlobal(QPoint(0, 0)); }

    void Check(const QString& name, QSize expected) {
        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
        QDir().mkpath(QStringLiteral("screenshots"));
        shot.save(QStringLiteral("screenshots/window_") + name + QStringLiteral(".png"));

        const int tx = TwipsPerPixelX(), ty = TwipsPerPixelY();
        EXPECT_EQ(QSize(window->Width() / tx, window->Height() / ty), expected) << name.toStdString();
        const QRect client(0, 0, window->ScaleWidth(), window->ScaleHeight());

        const std::vector<NamedBox> boxes = ApartBoxes();
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(boxes[i].place.intersects(boxes[j].place))
                    << name.toStdString() << ": " << boxes[i].name << " and " << boxes[j].name;

        const TableBoxSet& b = TableBoxes();
        const std::pair<const char*, const PictureBox*> cardAreas[] = {
            {"Table", b.Table},   {"DeckBox", b.DeckBox},           {"Upcard", b.Upcard},
            {"OpponentArea", b.OpponentArea}, {"PlayerArea", b.PlayerArea}, {"DiscardArea", b.DiscardArea}};
        for (const auto& [areaName, area] : cardAreas)
            EXPECT_TRUE(client.contains(area->geometry())) << name.toStdString() << ": " << areaName;
        EXPECT_TRUE(b.Table->geometry().contains(b.DiscardArea->geometry())) << name.toStdString();

        const QRect bar = b.picStatusBar->geometry();
        EXPECT_TRUE(bar.left() <= 0 && bar.left() >= -2) << name.toStdString();
        EXPECT_TRUE(bar.right() >= client.right() && bar.right() <= client.right() + 2) << name.toStdString();
        EXPECT_TRUE(bar.bottom() >= client.bottom() && bar.bottom() <= client.bottom() + 2) << name.toStdString();

        // Each area in its own colour: the mat, the two hands' bands (no round in play yet).
        const auto centre = [&](const PictureBox* box) { return shot.pixel(Inside() + box->geometry().center()); };
        const QRgb mat = ToQColor(ResolveColor(static_cast<Color>(Prefs().MatColor))).rgb();
        const QRgb felt = ToQColor(ResolveColor(static_cast<Color>(Prefs().MainTableColor))).rgb();
        EXPECT_EQ(centre(b.Table), mat) << name.toStdString();
        EXPECT_EQ(shot.pixel(Inside() + b.OpponentArea->geometry().topLeft() + QPoint(3, 3)), felt) << name.toStdString();
        EXPECT_EQ(shot.pixel(Inside() + b.PlayerArea->geometry().topLeft() + QPoint(3, 3)), felt) << name.toStdString();
        EXPECT_NE(centre(b.picStatusBar), felt) << name.toStdString();
    }

};

TEST_F(Screenshot, TheTableAtEveryWindowSize) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "no X server";
    SeedKnownPlayer();
    StartHere();
    ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
    ASSERT_TRUE(WaitFor([this] { return window->windowHandle() && window->windowHandle()->isExposed(); }, testing::kPatienceMs));
    Prefs().TableEffect = false;
    Prefs().MatEffect = false;
    // The table's places without the toolbar: with a toolbar at the top the smallest window and
    // 640 x 480 with the standard cards leave the mat lower than the trick area's card.
    Prefs().EnableToolbar = false;
    window->Toolbar.SetVisible(false);

    // What a tall menu bar adds to a preset's height.
    const int allowance = screen::MenuBarHeight() > 18 ? screen::MenuBarHeight() - 17 : 0;
    const auto presetSize = [allowance](int pw, int ph) {
        return QSize(pw, std::min(ph, static_cast<int>(RoundHalfEven(pw * 0.75)) + allowance));
    };
    const struct {
        int choice;
        int width;
        int height;
        std::vector<int> cardSizes;  // codes 1..4
    } presets[] = {
        {1, 640, 480, {1, 2}}, {2, 800, 600, {1, 2, 3}}, {3, 1024, 768, {1, 2, 3, 4}}, {4, 1280, 1024, {1, 2, 3, 4}}};
    for (const auto& preset : presets) {
        for (const int code : preset.cardSizes) {
            SwitchRes(preset.choice);
            LoadCardSize(code);
            SwitchRes(preset.choice);
            Wait(300);
            Check(QStringLiteral("%1x%2_cards%3").arg(preset.width).arg(preset.height).arg(CardCellSize(code)),
                  presetSize(preset.width, preset.height));
        }
    }

    // The smallest window, with the small cards it takes.
    Prefs().CustomWidth = kMinWindowWidth;
    Prefs().CustomHeight = kMinWindowHeight;
    LoadCardSize(1);
    SwitchRes(5);
    Wait(300);
    Check(QStringLiteral("590x400_cards58"), QSize(590, 400));
}

// The game in its window on a real screen: AutoPlay started from its menu item plays a round with
// the cards drawn; once the round is on the score sheet and the next is dealt, the window is kept
// as build/tests/app/screenshots/autoplay_round.png and AutoPlay stopped, as its stop button
// would.
class AutoPlayOnScreen : public ProgramTest {};

// The distinct colours of a box's pixels as they are on the screen.
int Colours(const QImage& shot, const QRect& box) {
    QSet<QRgb> seen;
    for (int y = box.top(); y <= box.bottom(); y += 2)
        for (int x = box.left(); x <= box.right(); x += 2) seen.insert(shot.pixel(x, y));
    return static_cast<int>(seen.size());
}

TEST_F(AutoPlayOnScreen, AutoPlayFromItsMenuItemPlaysARound) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "no X server";
    SeedKnownPlayer();
    StartHere();
    ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
    ASSERT_TRUE(TableLayout().AwaitingStartClick);
    Prefs().NoAnimation = true;
    // The player window chooses the auto player (the cards drawn as they go); boxes answer their
    // defaults.
    SetModalAnswerer([](Form& form) {
        if (auto* players = dynamic_cast<SwitchForm*>(&form)) {
            players->Option1[2].SetValue(true);
            players->chkFastAutoDisplay.SetValue(0);
            players->cmdOK.Click();
            return;
        }
        form.Unload(CloseReason::User);
    });
    QImage shot;
    QRect player, opponent, sheet;
    int rounds = 0;
    testing::TheOpponentDouble().opponentsTurn = [&] {
        if (shot.isNull() && Scores().RoundCount >= 1 && Game().PlayerCardCount > 0 && Game().OpponentCardCount > 0) {
            Wait(300);
            shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
            const auto onScreen = [&](PictureBox& box) {
                return QRect(box.mapToGlobal(QPoint(0, 0)), box.size());
            };
            player = onScreen(PlayerArea());
            opponent = onScreen(OpponentArea());
            sheet = onScreen(Scoresheet());
            rounds = Scores().RoundCount;
            const QRect frame = window->frameGeometry().adjusted(-4, -4, 4, 4);
            QDir().mkpath(QStringLiteral("screenshots"));
            shot.copy(frame).save(QStringLiteral("screenshots/autoplay_round.png"));
            GameNeighbours().autoModes->EnactAutoPlay(false);
        }
        return OpponentsTurn();
    };
    QTimer::singleShot(0, [this] { window->menus.menuAutoPlay.Click(); });
    ASSERT_TRUE(WaitFor([&] { return !shot.isNull(); }, testing::kPatienceMs)) << "no round ended";
    ASSERT_TRUE(WaitFor([] { return !AutoState().AutoActive; }, testing::kPatienceMs));
    testing::TheOpponentDouble().opponentsTurn = nullptr;
    EXPECT_GE(rounds, 1);
    EXPECT_GT(Colours(shot, player), 4) << "cards in the player's band";
    EXPECT_GT(Colours(shot, opponent), 4) << "cards in the opponent's band";
    EXPECT_GT(Colours(shot, sheet), 2) << "a round on the score sheet";
    EXPECT_TRUE(QFile::exists(QStringLiteral("screenshots/autoplay_round.png")));
}

// The other copy on the test's own X server, its windows found by the process that owns them and
// closed as a user closes one with its close box. Skipped without an X server.
class ProgramOnScreen : public ProgramTest {
protected:
    QHash<QString, xcb_window_t> ProgramWindows() const { return testing::WindowsOfProcess(program->processId()); }
    static void CloseWindow(xcb_window_t window) { testing::UserClosesWindow(window); }
};

// The desktop's close while the end of a won game is on screen keeps what the player's answers and
// Game > Exit would keep: the game on the scoreboard's list of finished games, the next game's
// number, no game in progress, a normal end. The game is won at the deal: the player, 10 short of
// the goal, deals a dix as trump and knocks at once.
TEST_F(ProgramOnScreen, TheDesktopsCloseAtTheEndOfAWonGameKeepsTheGame) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "no X server";
    const struct {
        const char* shown;  // the window up when SIGTERM comes
        int signals;        // how many, 5 ms apart, as a desktop may repeat its close
    } cases[] = {{"End Of Round  2", 1}, {"END OF GAME  1", 1}, {"END OF GAME  1", 2}};
    // A seed whose second round turns a dix up, as the other copy's pack (the rules as they are
    // by default) will.
    int seed = 0;
    ResetPrefs();
    for (int s = 1; s < 1000 && seed == 0; ++s) {
        Game().RoundNumber = 2;
        BuildPack(s);
        if (ValueOf(Game().TurnUpCard) == DixValue()) seed = s;
    }
    ASSERT_NE(seed, 0);
    const int pack = GetStockSize();
    ResetGame();
    ResetPrefs();

    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.shown << ", " << c.signals << " SIGTERM");
        TearDown();
        SetUp();
        SeedKnownPlayer();
        const QString player = kProgramKey + QStringLiteral("\\Player");
        for (const char* name : {"AutoStart", "AutoKnock", "DixDealt", "QuickDeal"})
            registry::WriteText(player, QString::fromLatin1(name), QStringLiteral("-1"));
        // Game 1, led by the player, its first round won 990 to 200: the player deals the second.
        const QString folder = Root().File(kScoresFolder);
        QDir().mkpath(folder);
        Root().Write(QStringLiteral("documents/Farrowdale Games/Zodazoda & Ruvuduz/player.psb"),
                     QStringLiteral("-1,-1,-1,-1,-1,-1\r\n%1,%2,2,9000,990,200\r\n").arg(pack).arg(seed).toLatin1());

        StartProgram({}, QProcessEnvironment::systemEnvironment(), QStringLiteral("xcb"));
        bool roundClosed = false;
        ASSERT_TRUE(WaitFor([&] {
            const QHash<QString, xcb_window_t> shown = ProgramWindows();
            if (shown.contains(QString::fromLatin1(c.shown))) return true;
            // The end-of-round window answered as its close box answers it: the game goes on to
            // its end.
            if (!roundClosed && shown.contains(QStringLiteral("End Of Round  2"))) {
                CloseWindow(shown.value(QStringLiteral("End Of Round  2")));
                roundClosed = true;
            }
            return false;
        }, testing::kPatienceMs)) << "never shown";
        for (int i = 0; i < c.signals; ++i) {
            if (i > 0) QThread::msleep(5);
            SignalProgram(SIGTERM);
        }
        ASSERT_TRUE(ProgramEnds(testing::kPatienceMs));
        EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program->exitCode(), 0);
        EXPECT_EQ(Stored(kProgramKey, QStringLiteral("LastExitOK")), QStringLiteral("-1"));
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/player.psk"))) << "no game in progress";
        // The finished game (990 + 10 to 200), then the next game's leader and no rounds of it.
        const QList<QByteArray> lines = Root().Read(QStringLiteral("documents/Farrowdale Games/Zodazoda & Ruvuduz/player.psb")).split('\n');
        ASSERT_GE(lines.size(), 2);
        EXPECT_TRUE(lines[0].trimmed().endsWith(",1000,200")) << lines[0].constData();
        EXPECT_TRUE(lines[1].startsWith("-1,-1,-1,-1,")) << lines[1].constData();
        EXPECT_TRUE(lines.size() == 2 || lines[2].trimmed().isEmpty()) << "no round of the next game";

        // The next start: no word of an abnormal end, game 2 from its first round.
        QStringList titles;
        SetModalAnswerer([&titles](Form& form) {
            titles << form.Caption();
            form.Unload(CloseReason::User);
        });
        registry::WriteText(player, QStringLiteral("AutoStart"), QStringLiteral("0"));
        StartHere();
        ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
        EXPECT_TRUE(titles.filter(QStringLiteral("Abnormal Termination")).isEmpty()) << titles.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Game().GameNumber, 2);
        EXPECT_EQ(Game().RoundNumber, 1);
        EXPECT_EQ(Scores().PlayerGamesWon, 1);
        EXPECT_EQ(Game().PlayerGameTotal, 0);
    }
}

// A limit on the size of files that the settings file outgrows at the start: the write past it
// fails as on a full disk, the player is told, and the game plays on and ends in order, the
// settings file whole as last written.
TEST_F(ProgramOnScreen, ASettingsFileBeyondTheFileSizeLimitIsToldAndTheGamePlaysOn) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "no X server";
    testing::Openbox wm;
    if (!wm.Running()) GTEST_SKIP() << wm.Reason().toStdString();
    SeedKnownPlayer();
    // Room for the start's log and the scoreboard, not for all of the start's settings.
    fileSizeLimit = 1024;
    StartProgram({}, QProcessEnvironment::systemEnvironment(), QStringLiteral("xcb"));
    const QString box = GameTitle + QStringLiteral(" - Settings");
    QStringList shown;
    ASSERT_TRUE(WaitFor([&] {
        shown = ProgramWindows().keys();
        return shown.contains(box) || program->state() == QProcess::NotRunning;
    }, testing::kPatienceMs)) << shown.join(u'|').toStdString();
    ASSERT_EQ(program->state(), QProcess::Running) << "ended at its start (exit status " << program->exitStatus() << ")";
    CloseWindow(ProgramWindows().value(box));
    ASSERT_TRUE(WaitFor([&] {
        shown = ProgramWindows().keys();
        return shown == QStringList{GameTitle + QStringLiteral(" by Farrowdale Games")};
    }, testing::kPatienceMs)) << shown.join(u'|').toStdString();
    SignalProgram(SIGTERM);
    ASSERT_TRUE(ProgramEnds());
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_EQ(Stored(kProgramKey, QStringLiteral("FirstRun")), QStringLiteral("0")) << "the settings file reads";
}

// Where another program's window lies on the screen, in pixels (its frame's inside where a window
// manager frames it).
QRect PlaceOnScreen(xcb_window_t window) {
    xcb_connection_t* c = testing::XConnection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> size(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr), &std::free);
    const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> place(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr), &std::free);
    if (!size || !place) return {};
    return {place->dst_x, place->dst_y, size->width, size->height};
}

// After a SIGKILL of a copy in the middle of a round, the next start asks about the abnormal end
// before it has read the player or his saved round: the screen shows the question alone, no table
// (no hand, status or score sheet of a round the start has not loaded). The box waits for its
// answer, so it is looked at while it stands; answered as its close box answers it (the normal
// start), the start goes on and shows the round it then resumes.
TEST_F(ProgramOnScreen, BehindTheAbnormalEndsQuestionTheStartShowsNothingItHasNotLoaded) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "no X server";
    const QString mainTitle = GameTitle + QStringLiteral(" by Farrowdale Games");
    const QString question = GameTitle + QStringLiteral(" - Abnormal Termination Detected");
    SeedRoundInPlay();
    StartProgram({}, QProcessEnvironment::systemEnvironment(), QStringLiteral("xcb"));
    ASSERT_TRUE(WaitFor([&] { return ProgramWindows().contains(mainTitle); }, testing::kPatienceMs)) << "the round resumed on screen";
    SignalProgram(SIGKILL);
    ASSERT_TRUE(ProgramEnds());
    ASSERT_EQ(Stored(kProgramKey, QStringLiteral("LastExitOK")), QStringLiteral("0"));

    StartProgram({}, QProcessEnvironment::systemEnvironment(), QStringLiteral("xcb"));
    ASSERT_TRUE(WaitFor([&] { return ProgramWindows().contains(question); }, testing::kPatienceMs)) << "the question is asked";
    const QHash<QString, xcb_window_t> shown = ProgramWindows();
    EXPECT_EQ(shown.keys(), QList<QString>{question}) << "no other window of the start stands";
    // The screen beside the box is the empty desktop: nothing of the program drawn on it.
    const QRect box = PlaceOnScreen(shown.value(question));
    ASSERT_FALSE(box.isEmpty());
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    QDir().mkpath(QStringLiteral("screenshots"));
    screen.save(QStringLiteral("screenshots/abnormal_end_question.png"));
    const QRect around = box.adjusted(-40, -40, 40, 40);  // the frame and shadow a manager may add
    const QRgb desktop = screen.pixel(0, 0);
    int drawn = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if (!around.contains(x, y) && screen.pixel(x, y) != desktop) ++drawn;
    EXPECT_EQ(drawn, 0) << "pixels drawn beside the question";

    CloseWindow(shown.value(question));
    ASSERT_TRUE(WaitFor([&] { return ProgramWindows().contains(mainTitle); }, testing::kPatienceMs)) << "the start goes on";
    SignalProgram(SIGTERM);
    ASSERT_TRUE(ProgramEnds());
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_TRUE(QFile::exists(InScores(QStringLiteral("player.psk")))) << "the resumed round is kept";
}

}  // namespace
}  // namespace rvz
