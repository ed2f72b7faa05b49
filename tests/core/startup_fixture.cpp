/*
 * Sets up a start-up that can run and fail inside a test process. SetUp places the two pictures
 * the start looks for, builds a main window whose handlers forward to the core's, and swaps
 * process end, desktop and tray for recorders. Start() takes the lock and loads the window, which
 * arms Timer2; RunPostLoad() waits for that timer's work. TearDown undoes the swaps, since the
 * recorders capture the fixture.
 */
#include "startup_fixture.h"

#include "core/postload.h"
#include "core/process.h"
#include "core/programs.h"
#include "core/shutdown.h"
#include "core/startup.h"
#include "core/tray.h"
#include "model/state.h"
#include "platform/folders.h"
#include "platform/instance.h"

#include <QDir>
#include <QFile>

namespace rvz::testing {

TestMainForm::TestMainForm() {
    Timer2.SetEnabled(false);
    Timer2.OnTimer = [] { Timer2_Timer(); };
}

void TestMainForm::Form_Load() { MainForm_Load(); }
void TestMainForm::Form_QueryUnload(bool& cancel, CloseReason reason) { MainForm_QueryUnload(cancel, reason); }
void TestMainForm::Form_Unload(bool& cancel) { MainForm_Unload(cancel); }
void TestMainForm::Form_Resize() { MainForm_Resize(); }

void StartupTest::SetUp() {
    CoreTest::SetUp();
    ResetGame();
    Root().Write(QStringLiteral("program/cards/images/standard2.bmp"), "stand-in");
    Root().Write(QStringLiteral("program/cards/allbutts.png"), "stand-in");
    folders::Reset();
    // No paced pauses: the start-up's pause after the start screen is skipped.
    autoModes.autoNoPause = true;
    NewMainWindow();
    SetProcessEnder([this](int code) { ended.push_back(code); });
    SetDesktopLauncher({{}, [this](const QString& target) {
                            opened << target;
                            return true;
                        }});
    SetDesktopTray({[this] { return trayAvailable; },
                    [this](const QString& tip) {
                        // The tip is recorded before the answer is given, so trayShown also holds
                        // attempts made while trayAvailable is false.
                        trayShown << tip;
                        return trayAvailable;
                    },
                    [this] { ++trayRemoved; }});
    RecordMessageBoxes();
}

void StartupTest::TearDown() {
    ClearModalAnswers();
    main.reset();
    UnloadAllForms();
    SetProcessEnder(nullptr);
    SetDesktopLauncher({});
    SetDesktopTray({});
    instance::Release();
    CoreTest::TearDown();
}

void StartupTest::NewMainWindow() {
    main = std::make_unique<TestMainForm>();
    // The assignment above has just destroyed any earlier window, so both raw pointers are renewed
    // before anything can use them.
    mainWindow.mainForm = main.get();
    mainWindow.timer2 = &main->Timer2;
}

void StartupTest::HoldTheLock() {
    // A failed ASSERT leaves only this function; the caller carries on with the failure recorded.
    ASSERT_EQ(instance::Acquire(QString::fromLatin1(instance::kInstanceName)), instance::LockResult::Acquired);
}

void StartupTest::Start() {
    HoldTheLock();
    main->Load();
}

bool StartupTest::RunPostLoad() {
    // False means that FullyStarted was still unset when the 3000 ran out.
    return WaitFor([] { return Core().FullyStarted; }, 3000);
}

void StartupTest::ShowStartedMainWindow() {
    HoldTheLock();
    Core().PlayerName = QStringLiteral("Fred");
    Core().StartupComplete = true;
    Core().FullyStarted = true;
    Core().FormLoadStarted = true;  // showing the window runs no start-up
    main->Move(1500, 1200, 9600, 7200);
    main->Show();
}

QStringList StartupTest::Log() {
    QFile log(StartupLogPath());
    if (!log.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(log.readAll()).split(QStringLiteral("\r\n"));
    // Each line ends in CR LF, so "a\r\nb\r\n" splits into "a", "b" and an empty string, which is
    // dropped here.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QString StartupTest::ScoreboardFile(const QString& name) { return folders::Join(Core().ScoreboardFolder, name); }

bool StartupTest::Exists(const QString& name) { return QFile::exists(ScoreboardFile(name)); }

}  // namespace rvz::testing
