// The main window as the application core and scoring see it (core/neighbours.h,
// scoring/neighbours.h): the start screen, help, the pointer's timer, the timers' stop, the
// menus' availability, the toolbar, the Player menu's list, Exit and Terminate are answered here;
// what other parts of the main window will build (the preferences window's loading) still goes to the
// main-window seam it holds.
#pragma once

#include "core/neighbours.h"
#include "scoring/neighbours.h"
#include "ui/mainwindow_seam.h"

namespace rvz {

class Timer;

class MainWindowLink final : public MainWindowNeighbour, public ScoringMenusNeighbour {
public:
    explicit MainWindowLink(MainWindowSeam& rest) : rest_(rest) {}

    // The main window's Timer1 and MouseTimer (none without the program's window).
    Timer* timer1 = nullptr;
    Timer* mouseTimer = nullptr;

    // Built here.
    bool IntroShowing() const override;
    void UnloadIntro() override;
    void ShowIntro() override;
    void SetLoadingText(const QString& text) override;
    void SetIntroTopmost(bool on) override;
    void ShowHelp(int topic) override;
    void CheckCanDoHTMLHelp() override;
    bool HtmlHelpAvailable() const override;
    void SetMouseTimerEnabled(bool on) override;
    void DisableTimers() override;
    // The menus' availability and the toolbar (ui/menus_availability.h, ui/toolbar.h).
    void EnableMenus() override;
    void StartMenusEnabled(bool enable) override;
    void DisableMenus() override;
    void EnableHelpMenu() override;
    void CheckGameMenu() override;
    void LoadToolBar() override;
    void ShowToolbar() override;
    bool ToolbarVisible() const override;
    void SetToolbarVisible(bool on) override;
    void RecoverBar() override;
    int ToolBarTopOffset() const override;
    // The Player menu's list, and Exit and Terminate (ui/menu_player.h, ui/game_commands.h).
    void SetPlayerMenu() override;
    void ClickmenuQuit() override;
    void ClickmenuTerminate() override;
    // The file selector's thumbnail (ui/options_pictures.h).
    void GetSelectorPic() override;
    // The preferences window's buttons under the file selector (ui/options_pictures.h).
    bool SetConfigButtonsLocked(bool locked, bool applyEnabled) override;

    // Still the seam's.
    Form* MainForm() override { return rest_.MainForm(); }
    bool InStatusBarMove() const override { return rest_.InStatusBarMove(); }
    PictureBox* PicFloatCard() override { return rest_.PicFloatCard(); }
    // The hand's box takes the font name (it keeps it once accepted).
    void SetPlayerAreaFontName(const QString& name) override;
    Timer* Timer2() override { return rest_.Timer2(); }
    void SetHelpFile(const QString& file) override { rest_.SetHelpFile(file); }
    void CheckmenuReknock() override { rest_.CheckmenuReknock(); }
    void CheckAdminMenu() override { rest_.CheckAdminMenu(); }
    void DownloadAdmin(int mode) override { rest_.DownloadAdmin(mode); }
    void ShowSpeechRecCheckItem() override { rest_.ShowSpeechRecCheckItem(); }
    // The preferences window, loaded hidden at start-up (the reading of the preferences has
    // filled it) and unloaded at shut-down.
    void LoadConfig() override;
    void UnloadConfig() override;
    // The tutorial's explanation on the underbar (the seam's answer without the program's window).
    bool TutorialLabelVisible() const override;
    Menu* TrayMenu() override { return rest_.TrayMenu(); }
    void ClickMenuUpdate() override { rest_.ClickMenuUpdate(); }

private:
    MainWindowSeam& rest_;
};

// The one the program hands to the core and to scoring.
MainWindowLink& TheMainWindowForCore();

}  // namespace rvz
