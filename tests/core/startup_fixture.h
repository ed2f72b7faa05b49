// The fixture of the start-up, shut-down and tray tests: the core fixture with a main window
// whose handlers are the core's, the installation's two pictures in the program folder, and the
// end of the process, the desktop's programs and its tray recorded instead of used.
#pragma once

#include "core_fixture.h"
#include "platform/events.h"
#include "platform/forms.h"
#include "support/message_recorder.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace rvz::testing {

class TestMainForm final : public Form {
public:
    TestMainForm();
    Timer Timer2{this};

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, CloseReason reason) override;
    void Form_Unload(bool& cancel) override;
    void Form_Resize() override;
};

class StartupTest : public CoreTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A fresh main window in place of the present one.
    void NewMainWindow();
    // The single-instance lock taken, as the program's entry takes it before the load.
    static void HoldTheLock();
    // Loads the main window (the start-up, the lock held) and lets Timer2 run the step after
    // loading.
    void Start();
    bool RunPostLoad();
    // Fred's program as if started long ago: the lock held, the start-up done, the main window
    // shown in place.
    void ShowStartedMainWindow();
    // The start-up log's lines.
    static QStringList Log();
    static QString ScoreboardFile(const QString& name);
    static bool Exists(const QString& name);

    std::unique_ptr<TestMainForm> main;
    std::vector<int> ended;     // exit codes of the process ends
    QStringList opened;         // documents and addresses handed to the desktop
    bool trayAvailable = false;
    QStringList trayShown;      // tips of the tray icons shown
    int trayRemoved = 0;
};

}  // namespace rvz::testing
