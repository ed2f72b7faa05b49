// The main window as the application core and scoring see it (core/neighbours.h,
// scoring/neighbours.h): the window itself, its timers and tray menu, the start screen, help, the
// pointer's timer, the timers' stop, the menus' availability, the toolbar, the Player menu's list,
// the Admin menu's items and the check for updates, the preferences window's loading, Exit and
// Terminate. The program's window registers its parts here (app/wiring.cpp) and forgets them as it
// goes; without a window every answer is the neutral one.
#pragma once

#include "core/neighbours.h"
#include "scoring/neighbours.h"

namespace rvz {

class Form;
class Menu;
class Timer;

class MainWindowLink final : public MainWindowNeighbour, public ScoringMenusNeighbour {
public:
    // The program's main window, its Timer1 (a status-bar button's tip), Timer2 (the step after
    // loading), MouseTimer (the program's own pointers) and the tray icon's menu; none without it.
    Form* mainForm = nullptr;
    Timer* timer1 = nullptr;
    Timer* timer2 = nullptr;
    Timer* mouseTimer = nullptr;
    Menu* trayMenu = nullptr;
    // While the status bar's mouse move runs (the mouse gate sets it).
    bool inStatusBarMove = false;

    // Forgets the registered window's parts (the window going, or a test's fresh start).
    void Forget();

    Form* MainForm() override { return mainForm; }
    bool InStatusBarMove() const override { return inStatusBarMove; }
    // The float card is the table's box.
    PictureBox* PicFloatCard() override;
    Timer* Timer2() override { return timer2; }
    Menu* TrayMenu() override { return trayMenu; }
    bool IntroShowing() const override;
    void UnloadIntro() override;
    void ShowIntro() override;
    void SetLoadingText(const QString& text) override;
    void SetIntroTopmost(bool on) override;
    void ShowHelp(int topic) override;
    void CheckCanDoHTMLHelp() override;
    bool HtmlHelpAvailable() const override;
    void SetHelpFile(const QString& file) override;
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
    // The Admin menu's items and the old install files (ui/menu_admin.h, ui/update_check.h).
    void CheckmenuReknock() override;
    void CheckAdminMenu() override;
    void DownloadAdmin(int mode) override;
    void ShowSpeechRecCheckItem() override;
    // The Player menu's list, and Exit, Terminate and Check For Updates (ui/menu_player.h,
    // ui/game_commands.h, ui/update_check.h).
    void SetPlayerMenu() override;
    void ClickmenuQuit() override;
    void ClickmenuTerminate() override;
    void ClickMenuUpdate() override;
    // The file selector's thumbnail (ui/options_pictures.h).
    void GetSelectorPic() override;
    // The preferences window's buttons under the file selector (ui/options_pictures.h).
    bool SetConfigButtonsLocked(bool locked, bool applyEnabled) override;
    // The hand's box takes the font name (it keeps it once accepted).
    void SetPlayerAreaFontName(const QString& name) override;
    // The preferences window, loaded hidden at start-up (the reading of the preferences has
    // filled it) and unloaded at shut-down.
    void UnloadConfig() override;
    void DropUnappliedPreferences() override;
    // The tutorial's explanation on the underbar (automode/tutorial_underbar.h).
    bool TutorialLabelVisible() const override;
};

// The one the program hands to the core and to scoring.
MainWindowLink& TheMainWindowForCore();

}  // namespace rvz
