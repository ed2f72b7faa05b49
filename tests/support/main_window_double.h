// The main window, its menus, the start screen, the help and the preferences window as the
// application core, scoring, the game flow and the automatic modes see them, for the tests of those
// layers, which cannot link the main window: values are plain fields a test sets, calls are noted
// in `calls`. The game fixture hands the one instance, TheMainWindowDouble(), to the core and to
// scoring.
#pragma once

#include "core/neighbours.h"
#include "core/process.h"
#include "core/state.h"
#include "core/system.h"
#include "core/tray.h"
#include "display/table/boxes.h"
#include "model/link_state.h"
#include "platform/controls.h"
#include "platform/events.h"
#include "scoring/neighbours.h"
#include "support/call_record.h"

#include <functional>

namespace rvz::testing {

class MainWindowDouble final : public MainWindowNeighbour, public ScoringMenusNeighbour {
public:
    Form* mainForm = nullptr;
    QString playerAreaFontName;
    bool introShowing = false;
    bool inStatusBarMove = false;
    bool mouseTimerEnabled = false;
    // Start-up, sleep and shut-down: the main window's Timer2 and tray menu, the toolbar and the
    // tutorial's label, the help, the start screen's text.
    Timer* timer2 = nullptr;
    Menu* trayMenu = nullptr;
    bool toolbarVisible = false;
    bool tutorialLabelVisible = false;
    bool htmlHelpAvailable = false;
    QString helpFile;
    QString loadingText;
    CallRecord calls;

    Form* MainForm() override { return mainForm; }
    // The float card is the table's box.
    PictureBox* PicFloatCard() override { return TableBoxes().picFloatCard; }
    void GetSelectorPic() override { calls << CallText("GetSelectorPic"); }
    // The preferences window's unapplied choices taken back; onDropUnapplied lets a test see when.
    std::function<void()> onDropUnapplied;
    void DropUnappliedPreferences() override {
        calls << CallText("DropUnappliedPreferences");
        if (onDropUnapplied) onDropUnapplied();
    }
    // The preferences window's buttons as the file selector locks them: noted, Apply's state kept
    // in configApplyEnabled.
    bool configApplyEnabled = false;
    bool SetConfigButtonsLocked(bool locked, bool applyEnabled) override {
        calls << CallText("SetConfigButtonsLocked", locked, applyEnabled);
        const bool was = configApplyEnabled;
        configApplyEnabled = !locked && applyEnabled;
        return was;
    }
    void SetPlayerAreaFontName(const QString& name) override { playerAreaFontName = name; }
    void EnableMenus() override { calls << QStringLiteral("EnableMenus"); }
    bool IntroShowing() const override { return introShowing; }
    void UnloadIntro() override {
        if (introShowing) calls << QStringLiteral("UnloadIntro");
        introShowing = false;
    }
    void ShowHelp(int topic) override { calls << QStringLiteral("ShowHelp(%1)").arg(topic); }
    bool InStatusBarMove() const override { return inStatusBarMove; }
    void SetMouseTimerEnabled(bool on) override { mouseTimerEnabled = on; }

    // Start-up, sleep and shut-down.
    Timer* Timer2() override { return timer2; }
    void DisableTimers() override {
        calls << CallText("DisableTimers");
        if (timer2) timer2->SetEnabled(false);
    }
    void ShowIntro() override {
        calls << CallText("ShowIntro");
        introShowing = true;
    }
    void SetLoadingText(const QString& text) override { loadingText = text; }
    void CheckCanDoHTMLHelp() override { calls << CallText("CheckCanDoHTMLHelp"); }
    bool HtmlHelpAvailable() const override { return htmlHelpAvailable; }
    void SetHelpFile(const QString& file) override { helpFile = file; }
    void CheckmenuReknock() override { calls << CallText("CheckmenuReknock"); }
    void CheckAdminMenu() override { calls << CallText("CheckAdminMenu"); }
    void DownloadAdmin(int mode) override { calls << CallText("DownloadAdmin", mode); }
    void DisableMenus() override { calls << CallText("DisableMenus"); }
    void EnableHelpMenu() override { calls << CallText("EnableHelpMenu"); }
    void ShowSpeechRecCheckItem() override { calls << CallText("ShowSpeechRecCheckItem"); }
    void LoadToolBar() override { calls << CallText("LoadToolBar"); }
    void ShowToolbar() override {
        calls << CallText("ShowToolbar");
        toolbarVisible = true;
    }
    bool ToolbarVisible() const override { return toolbarVisible; }
    void SetToolbarVisible(bool on) override { toolbarVisible = on; }
    void RecoverBar() override { calls << CallText("RecoverBar"); }
    bool TutorialLabelVisible() const override { return tutorialLabelVisible; }
    Menu* TrayMenu() override { return trayMenu; }
    // Exit and Terminate as the core relies on them (the program's main window runs the Game
    // menu's commands): Exit sleeps when the player wants it, else both end the session, after
    // which the process ends unless the player went back.
    void ClickmenuQuit() override {
        calls << CallText("ClickmenuQuit");
        if (Core().MenuCommandsBlocked && !LinkState().OnlineGame) {
            SoundBell();
            return;
        }
        if (SleepExit())
            ExittoTaskbar();
        else
            EndTheSession();
    }
    void ClickmenuTerminate() override {
        calls << CallText("ClickmenuTerminate");
        EndTheSession();
    }
    void ClickMenuUpdate() override { calls << CallText("ClickMenuUpdate"); }

    // Enables or disables the menu items that belong to a running game.
    void StartMenusEnabled(bool enable) override { calls << CallText("StartMenusEnabled", enable); }
    // The room the toolbar takes at the top of the window, in pixels.
    int ToolBarTopOffset() const override { return 0; }
    void SetIntroTopmost(bool on) override { calls << CallText("SetIntroTopmost", on); }
    // Brings the Game menu's items up to date with the game number.
    void CheckGameMenu() override { calls << CallText("CheckGameMenu"); }

private:
    void EndTheSession() {
        Neighbours().gameFlow->EndSession(4);
        if (Core().ProgramFinished) EndProcess(0);
    }
};

// The instance the game fixture hands to the core and scoring.
inline MainWindowDouble& TheMainWindowDouble() {
    static MainWindowDouble window;
    return window;
}

}  // namespace rvz::testing
