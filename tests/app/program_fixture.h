// The program's main window run in the test's own process (or the program itself as a second copy),
// in a temporary root with a copy of the program folder: the fixture the program's tests share.
#pragma once

#include "app/wiring.h"
#include "automode/autoplay.h"
#include "automode/state.h"
#include "core/dialog.h"
#include "core/entry.h"
#include "core/neighbours.h"
#include "core/process.h"
#include "core/state.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/table_link.h"
#include "model/auto_state.h"
#include "model/cards.h"
#include "model/deck.h"
#include "model/score_records.h"
#include "model/state.h"
#include "platform/events.h"
#include "platform/folders.h"
#include "platform/forms.h"
#include "platform/instance.h"
#include "platform/recognizer.h"
#include "platform/registry.h"
#include "platform/speech.h"
#include "prefs/neighbours.h"
#include "prefs/state.h"
#include "saved/backups.h"
#include "saved/state.h"
#include "support/fresh_link.h"
#include "support/message_recorder.h"
#include "support/opponent_double.h"
#include "support/patience.h"
#include "support/platform_doubles.h"
#include "support/temp_root.h"
#include "ui/main_window.h"
#include "ui/main_window_link.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <signal.h>
#include <sys/resource.h>
#include <memory>
#include <vector>

namespace rvz {

inline const QString kProgramKey = QStringLiteral("Software\\Farrowdale Games\\Rovavuzi");
inline const QString kMakerKey = QStringLiteral("Software\\Farrowdale Games");
// The players' scoreboards and saved games, under the test's root.
inline const QString kScoresFolder = QStringLiteral("documents/Farrowdale Games/Zodazoda & Ruvuduz");
// Anna's scoreboard: one game decided, the second not begun.
inline const QByteArray kAnnasScoreboard = "48,5,2,9000,1020,870\r\n-1,-1,-1,-1,-1,-1\r\n";

inline void CopyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        const QString target = QDir(to).filePath(entry.fileName());
        if (entry.isDir())
            CopyFolder(entry.filePath(), target);
        else
            QFile::copy(entry.filePath(), target);
    }
}

inline QString Stored(const QString& key, const QString& name) { return registry::ReadText(key, name).value_or(QString()); }

// While it lives, the game's sound goes to the sound server at the address given (PULSE_SERVER)
// and each remark of the speech engines' stand-ins takes `ms`, as speech takes its time; both are
// put back as they were when it goes.
class SpeakingThrough {
public:
    SpeakingThrough(const QByteArray& address, int ms) : before_(qgetenv("PULSE_SERVER")) {
        qputenv("PULSE_SERVER", address);
        Pace(ms);
    }
    ~SpeakingThrough() {
        if (before_.isEmpty())
            qunsetenv("PULSE_SERVER");
        else
            qputenv("PULSE_SERVER", before_);
        Pace(0);
    }
    SpeakingThrough(const SpeakingThrough&) = delete;
    SpeakingThrough& operator=(const SpeakingThrough&) = delete;

private:
    static void Pace(int ms) {
        for (const int code : {speech::kWinSpeech, speech::kVersion4Engine, speech::kVersion5Engine})
            static_cast<speech::ScriptedEngine&>(speech::Engine(code)).speakMs = ms;
    }
    QByteArray before_;
};

class ProgramTest : public testing::TempRootTest {
protected:
    void SetUp() override {
        TempRootTest::SetUp();
        // A copy of the program folder in the root, so that a test can add to it.
        CopyFolder(QStringLiteral(RVZ_ASSETS), Root().File(QStringLiteral("program")));
        folders::Reset();
        ResetCore();
        ResetPrefs();
        ResetGame();
        ResetAutoState();
        ResetAutoplay();
        ResetSaved();
        AutoState().AutoNoPause = true;  // no paced pauses
        testing::UseOpponentDouble();
        TheTableLayoutLink() = TableLayoutLink{};
        ResetTableLayout();
        // The boxes an earlier test's window registered went with it: what is drawn before this
        // test's window stands (a turn file's undo button) finds none.
        TableBoxes() = {};
        TheMainWindowForCore().Forget();
        // No recogniser to probe or listen with: the start-up's probe finds none, as on a machine
        // without a capture device.
        auto recognizer = std::make_unique<recognizer::ScriptedRecognizer>();
        recognizer->device = false;
        recognizer::SetRecognizer(std::move(recognizer));
        testing::FreshLink();
        SetProcessEnder([this](int code) { ended.push_back(code); });
        // The boxes of the first run (the welcome, the new name) are closed as the user would
        // close them: each answers its default.
        SetModalAnswerer([](Form& form) { testing::CloseWithDefaultAnswer(form); });
    }
    void TearDown() override {
        window.reset();
        ClearModalAnswers();
        UnloadAllForms();
        SetProcessEnder(nullptr);
        instance::SetShowHandler(nullptr);
        instance::Release();
        ResetNeighbours();
        ResetPrefsNeighbours();
        TheMainWindowForCore().Forget();
        ResetCore();
        // The forms that stay while the program shuts down (the message box, the hidden Icons
        // form) go now that it no longer does, or the last test of the run leaves them behind.
        UnloadAllForms();
        TempRootTest::TearDown();
    }

    // This process as the running copy, as the program's main() makes it.
    void StartHere() {
        window = std::make_unique<MainWindowForm>();
        InstallNeighbours(*window);
        Main();
    }

    // The program itself, as another copy in the same root, in the system's environment or the
    // one given, off-screen or on the platform named (the test's own X server: "xcb").
    void StartProgram(const QStringList& arguments = {}, QProcessEnvironment env = QProcessEnvironment::systemEnvironment(),
                      const QString& platform = QStringLiteral("offscreen")) {
        program = std::make_unique<QProcess>();
        env.insert(QString::fromLatin1(folders::kRootVariable), Root().Path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        program->setProcessEnvironment(env);
        if (errorOutput.isEmpty()) {
            program->setProcessChannelMode(QProcess::ForwardedChannels);
        } else {
            // A forwarded channel is never redirected: only the output is forwarded then.
            program->setProcessChannelMode(QProcess::ForwardedOutputChannel);
            program->setStandardErrorFile(errorOutput);
        }
        if (fileSizeLimit) {
            // As "ulimit -f" in the shell that starts it: the limit, and its signal as the system
            // has it (ending the process), whatever this process does with it.
            program->setChildProcessModifier([limit = *fileSizeLimit] {
                const rlimit bytes{limit, limit};
                ::setrlimit(RLIMIT_FSIZE, &bytes);
                ::signal(SIGXFSZ, SIG_DFL);
            });
        }
        program->start(QStringLiteral(RVZ_PROGRAM), arguments);
        ASSERT_TRUE(program->waitForStarted(testing::kPatienceMs));
    }
    // Sends a signal to the other copy while it runs (never to a process group).
    void SignalProgram(int signal) {
        const qint64 pid = program ? program->processId() : 0;
        ASSERT_GT(pid, 0) << "the program runs";
        ::kill(static_cast<pid_t>(pid), signal);
    }
    // Waits, answering on this copy's channel meanwhile, until the other copy has ended.
    bool ProgramEnds(int timeoutMs = testing::kPatienceMs) {
        return WaitFor([this] { return program->state() == QProcess::NotRunning; }, timeoutMs);
    }
    // This process holds the lock as a copy that has come so far (1 loading, 2 running).
    void BeARunningCopy(int runState, std::int64_t recordedIdentity) {
        ASSERT_EQ(instance::Acquire(QString::fromLatin1(kInstanceName)), instance::LockResult::Acquired);
        instance::SetShowHandler([this] { ++shown; });
        registry::WriteText(kProgramKey, QStringLiteral("RunState"), QString::number(runState));
        registry::WriteText(kProgramKey, QStringLiteral("RunningHwnd"), QString::number(recordedIdentity));
    }
    // A program run before: no welcome, no notes of changes and no tip of the day wait for an
    // answer at the start.
    static void SeedKnownPlayer() {
        registry::WriteText(kProgramKey, QStringLiteral("FirstRun"), QStringLiteral("0"));
        registry::WriteText(kProgramKey, QStringLiteral("V14Checked"), QStringLiteral("-1"));
        registry::WriteText(kProgramKey + QStringLiteral("\\Player"), QStringLiteral("ShowTipOfTheDay"), QStringLiteral("0"));
    }
    // Anna, a player the program knows, is the one the start takes, her folder of scores made.
    void SeedAnnaKnown() {
        SeedKnownPlayer();
        registry::WriteText(kProgramKey, QStringLiteral("LastPlayer"), QStringLiteral("Anna"));
        registry::WriteText(kProgramKey + QStringLiteral("\\Anna"), QStringLiteral("ShowTipOfTheDay"), QStringLiteral("0"));
        QDir().mkpath(InScores({}));
    }
    // A file of the players' folder of scores, in the root.
    QString InScores(const QString& name) {
        return Root().File(kScoresFolder + u'/' + name);
    }
    // A round just begun in memory, as a saved game holds it: twelve cards each, the stock drawn to
    // its 25th card, the turned-up card's suit trumps, the player to lead, nothing scored yet (the
    // round's details an earlier test left in memory are none of it: the reader checks them).
    static void DealRoundJustBegun() {
        GameState& g = Game();
        Scores().ScoreEntryCount = 0;
        g.DeckSize = 48;
        for (int i = 1; i <= 48; ++i) g.Deck[i] = 10 * (16 * ((i - 1) % 4) + 5 + (i - 1) / 4);
        g.TurnUpCard = g.Deck[48];
        g.TrumpSuit = SuitOf(g.TurnUpCard);
        g.TrickLeader = g.WhoseTurn = kPlayerSide;
        for (int i = 1; i <= MeldGroupTable::UBound; ++i) g.PlayerMeldStart[i] = g.OpponentMeldStart[i] = kNoGroup;
        for (int slot = 1; slot <= 12; ++slot) {
            g.PlayerCards[slot] = g.Deck[slot];
            g.OpponentCards[slot] = g.Deck[12 + slot];
        }
        g.PlayerCardCount = g.OpponentCardCount = 12;
        g.StockPointer = 25;
        g.NoRoundInPlay = false;
        g.TurnCounter = 1;
        g.PlayPhase = 1;
        g.PlayStatus = kStatusPlayerPlays;
    }

    // Player's round just begun, kept as his saved game for the next start to resume, and a
    // player the program knows (no first run's boxes).
    void SeedRoundInPlay() {
        Core().ScoreboardFolder = Root().File(kScoresFolder);
        QDir().mkpath(Core().ScoreboardFolder);
        DealRoundJustBegun();
        WriteBackup(kSavedGameKind);
        ResetGame();
        ResetCore();
        SeedKnownPlayer();
    }

    // The player's scoreboard with two games decided, and the first round of the third just dealt
    // from the seed as the player's saved game: the player leads.
    void WriteSavedGameOfGameThree(double seed) {
        const QString scores = kScoresFolder;
        Root().Write(scores + QStringLiteral("/player.psb"), "48,5,2,9000,1020,870\r\n48,7,2,9001,800,1010\r\n-1,-1,-1,-1,-1,-1\r\n");
        Core().ScoreboardFolder = Root().File(scores);
        Core().PlayerName = QStringLiteral("Player");
        ResetScores();  // nothing of an earlier test's round stays on the sheet
        GameState& g = Game();
        g.GameNumber = 3;
        g.RoundNumber = 1;
        BuildPack(seed);
        for (int slot = 1; slot <= 12; ++slot) {
            g.PlayerCards[slot] = g.Deck[slot];
            g.OpponentCards[slot] = g.Deck[12 + slot];
        }
        g.PlayerCardCount = g.PlayerHandCount = g.OpponentCardCount = g.OpponentHandCount = 12;
        g.StockPointer = 25;
        g.TrumpSuit = SuitOf(g.TurnUpCard);
        for (int i = 1; i <= MeldGroupTable::UBound; ++i) g.PlayerMeldStart[i] = g.OpponentMeldStart[i] = kNoGroup;
        g.NoRoundInPlay = false;
        g.TurnCounter = 1;
        g.PlayPhase = 1;
        g.GameLeader = g.TrickLeader = g.WhoseTurn = kPlayerSide;
        g.PlayStatus = kStatusPlayerPlays;
        WriteBackup(kSavedGameKind);
        ResetGame();
        ResetCore();
    }

    QString StartupLog() { return QString::fromUtf8(Root().Read(kScoresFolder + QStringLiteral("/rivivid.log"))); }

    // The game's files below the root (its settings among them) kept aside, as an end leaves them.
    void KeepFiles() {
        kept = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(kept->isValid());
        for (const char* home : {"data", "documents", "config"})
            CopyFolder(Root().File(QLatin1String(home)), kept->filePath(QLatin1String(home)));
    }
    // The program started again on the files kept; the boxes of the start answered ("Normal" after
    // an abnormal end, every other one as its close box answers it), their titles noted.
    // `beforeStart` runs once the test's doubles are fresh, before the program starts.
    void StartAgain(const std::function<void()>& beforeStart = {}) {
        TearDown();
        SetUp();
        for (const char* home : {"data", "documents", "config"})
            CopyFolder(kept->filePath(QLatin1String(home)), Root().File(QLatin1String(home)));
        if (beforeStart) beforeStart();
        titles.clear();
        SetModalAnswerer([this](Form& form) {
            titles << form.Caption();
            if (auto* dialog = dynamic_cast<Dialog*>(&form); dialog && dialog->Command1[1].Caption() == QLatin1String("Safe")) {
                dialog->Command1[2].Click();
                return;
            }
            form.Unload(CloseReason::User);
        });
        StartHere();
        ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
    }

    std::unique_ptr<MainWindowForm> window;
    std::unique_ptr<QProcess> program;
    // Where the next copy started writes its error output (a file or a pipe), in place of ours.
    QString errorOutput;
    // The limit on the size of each file the next copy started writes, in bytes (none when unset).
    std::optional<rlim_t> fileSizeLimit;
    std::vector<int> ended;
    int shown = 0;
    // The files KeepFiles kept, and the titles of the boxes StartAgain's start showed.
    std::unique_ptr<QTemporaryDir> kept;
    QStringList titles;
};

}  // namespace rvz
