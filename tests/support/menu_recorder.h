// The main window's menu items as the game flow, the automatic modes, the saved games and online
// play change them, recorded for their tests: each call is noted ("EnableSwapMenu(True)"), the undo item's
// state and the AutoPilot's caption are kept, and "Ter&minate" is on the menu as the preferences
// read would put it (closing only puts the program to sleep). The menu commands they give act as
// the commands would, as far as those tests need: a fresh game is dealt after "Are You Sure?"
// (unless switched off), the round replayed without the question deals the same pack again, Exit
// sleeps when the player wants it or else ends the session; the change of name is only noted.
// InstallFreshGameSeams hands a fresh one over.
#pragma once

#include "core/message_box.h"
#include "core/neighbours.h"
#include "core/process.h"
#include "support/call_record.h"
#include "core/state.h"
#include "core/system.h"
#include "core/tray.h"
#include "game/neighbours.h"
#include "game/round_setup.h"
#include "model/link_state.h"
#include "online/neighbours.h"
#include "prefs/state.h"
#include "saved/neighbours.h"

#include <QStringList>

namespace rvz::testing {

class MenuRecorder final : public GameMenusNeighbour, public SavedMainWindowNeighbour, public OnlineMenusNeighbour {
public:
    bool undoActionEnabled = false;
    QString autopilotCaption = QStringLiteral("&AutoPilot");
    QStringList calls;

    void EnableDoctorHandMenu(bool enable) override { calls << CallText("EnableDoctorHandMenu", enable); }
    void EnableSwapMenu(bool enable) override { calls << CallText("EnableSwapMenu", enable); }
    bool MenuTerminateVisible() const override { return Prefs().ExitMode != 0; }
    QString AutopilotCaption() const override { return autopilotCaption; }
    void SetAutopilotCaption(const QString& caption) override { autopilotCaption = caption; }
    void DisplayTip() override { calls << CallText("DisplayTip"); }
    void EnableUndoAction(bool enable) override {
        calls << CallText("EnableUndoAction", enable);
        undoActionEnabled = enable;
    }
    void ClickmenuQuit() override {
        calls << CallText("ClickmenuQuit");
        if (Core().MenuCommandsBlocked && !LinkState().OnlineGame) {
            SoundBell();
            return;
        }
        if (SleepExit()) {
            ExittoTaskbar();
            return;
        }
        Neighbours().gameFlow->EndSession(4);
        if (Core().ProgramFinished) EndProcess(0);
    }
    void ClickmenuDeal() override {
        calls << CallText("ClickmenuDeal");
        if (!Prefs().NoRUSure && ShowMessage(QStringLiteral("Are You Sure?"), 2, QStringLiteral("Yes"), QStringLiteral("No"), {}, {}, 1,
                                             QStringLiteral("Redeal Fresh Game")) != 1)
            return;
        InitiateRedeal(false);
    }
    void ClickmenuRestartRound(bool noConfirm) override {
        calls << CallText("ClickmenuRestartRound", noConfirm);
        if (noConfirm) DoRoundRestart();
    }
    void clickmenuchangename() override { calls << CallText("clickmenuchangename"); }
    void SetTreeEquivs() override { calls << CallText("SetTreeEquivs"); }
};

// The recorder handed over last.
inline MenuRecorder& RecordedMenus() {
    static MenuRecorder recorder;
    return recorder;
}

// A fresh recorder handed to the game flow, the automatic modes, the saved games and online play.
inline void RecordMenus() {
    RecordedMenus() = MenuRecorder{};
    GameNeighbours().menus = &RecordedMenus();
    OnlineNeighbours().menus = &RecordedMenus();
    SavedNeighbours().mainWindow = &RecordedMenus();
}

}  // namespace rvz::testing
