// The main window's menu items as the game flow, the automatic modes and the saved games change
// them, recorded for their tests: each call is noted ("EnableSwapMenu(True)"), the undo item's
// state and the AutoPilot's caption are kept, and "Ter&minate" is on the menu as the preferences
// read would put it (closing only puts the program to sleep). InstallFreshGameSeams hands a fresh
// one over.
#pragma once

#include "core/seam_record.h"
#include "game/neighbours.h"
#include "prefs/state.h"
#include "saved/neighbours.h"

#include <QStringList>

namespace rvz::testing {

class MenuRecorder final : public GameMenusNeighbour, public SavedMainWindowNeighbour {
public:
    bool undoActionEnabled = false;
    QString autopilotCaption = QStringLiteral("&AutoPilot");
    QStringList calls;

    void EnableDoctorHandMenu(bool enable) override { calls << SeamCall("EnableDoctorHandMenu", enable); }
    void EnableSwapMenu(bool enable) override { calls << SeamCall("EnableSwapMenu", enable); }
    bool MenuTerminateVisible() const override { return Prefs().ExitMode != 0; }
    QString AutopilotCaption() const override { return autopilotCaption; }
    void SetAutopilotCaption(const QString& caption) override { autopilotCaption = caption; }
    void DisplayTip() override { calls << SeamCall("DisplayTip"); }
    void EnableUndoAction(bool enable) override {
        calls << SeamCall("EnableUndoAction", enable);
        undoActionEnabled = enable;
    }
};

// The recorder handed over last.
inline MenuRecorder& RecordedMenus() {
    static MenuRecorder recorder;
    return recorder;
}

// A fresh recorder handed to the game flow, the automatic modes and the saved games.
inline void RecordMenus() {
    RecordedMenus() = MenuRecorder{};
    GameNeighbours().menus = &RecordedMenus();
    SavedNeighbours().mainWindow = &RecordedMenus();
}

}  // namespace rvz::testing
