// Seam: the main window, its menus, the start screen, the help and the preferences window, as the
// application core and the game flow see them, until the main-window subsystem is built. Values
// are plain fields; calls are recorded. The game flow reaches the one instance through
// MainWindow(); start-up hands the same instance to the core.
#pragma once

#include "core/error.h"
#include "core/message_box.h"
#include "core/neighbours.h"
#include "core/process.h"
#include "core/programs.h"
#include "core/seam_record.h"
#include "core/state.h"
#include "core/system.h"
#include "core/tray.h"
#include "display/table/boxes.h"
#include "display/table/table_link.h"
#include "model/auto_state.h"
#include "model/link_state.h"
#include "model/state.h"
#include "platform/controls.h"
#include "platform/events.h"
#include "prefs/state.h"
#include "scoring/neighbours.h"

#include <QStringList>

#include <functional>

namespace rvz {

// The desktop's colour of tool tips.
inline constexpr Color kToolTipBack = 0x80000018u;

// The tutorial's underbar on the main window: the narration panel Label1(0), the notes panel
// Label1(1), the buttons Command1(0) "Help", Command1(1) "Stop" and Command1(2) "Next >>", and the
// line Line1 between the panels. Made hidden; the tutorial lays it out and shows it. The main
// window gives the buttons their handlers (ui/window_events.h).
struct TutorialUnderbar {
    explicit TutorialUnderbar(Container& window);

    ControlArray<Label> Label1;
    ControlArray<CommandButton> Command1;
    Line Line1;
};

class MainWindowSeam final : public MainWindowNeighbour, public ScoringMenusNeighbour {
public:
    Form* mainForm = nullptr;
    QString playerAreaFontName;
    bool introShowing = false;
    bool inStatusBarMove = false;
    bool mouseTimerEnabled = false;
    // Start-up, sleep and shut-down: the main window's Timer2 and tray menu (the program's main
    // window sets them), the toolbar and the tutorial's label, the help, the start screen's text.
    Timer* timer2 = nullptr;
    Menu* trayMenu = nullptr;
    bool toolbarVisible = false;
    bool tutorialLabelVisible = false;
    bool htmlHelpAvailable = false;
    QString helpFile;
    QString loadingText;
    // The tutorial's underbar (none without the program's main window) and the background of the
    // tool-tip box, which the underbar takes.
    TutorialUnderbar* underbar = nullptr;
    Color tipBackColor = kToolTipBack;
    SeamCallRecord calls;
    // The Admin menu's items and the check for updates as start-up and the step after loading call
    // them: the main window's commands install their work here (UseMainWindowCommands); without it
    // only the call is noted.
    std::function<void()> checkmenuReknock;
    std::function<void()> checkAdminMenu;
    std::function<void(int)> downloadAdmin;
    std::function<void()> showSpeechRecCheckItem;
    std::function<void()> clickMenuUpdate;

    Form* MainForm() override { return mainForm; }
    // The float card is the table's box.
    PictureBox* PicFloatCard() override { return TableBoxes().picFloatCard; }
    void GetSelectorPic() override { calls << SeamCall("GetSelectorPic"); }
    // The preferences window's buttons as the file selector locks them: recorded, Apply's state
    // kept in configApplyEnabled.
    bool configApplyEnabled = false;
    bool SetConfigButtonsLocked(bool locked, bool applyEnabled) override {
        calls << SeamCall("SetConfigButtonsLocked", locked, applyEnabled);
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
        calls << SeamCall("DisableTimers");
        if (timer2) timer2->SetEnabled(false);
    }
    void ShowIntro() override {
        calls << SeamCall("ShowIntro");
        introShowing = true;
    }
    void SetLoadingText(const QString& text) override { loadingText = text; }
    void CheckCanDoHTMLHelp() override { calls << SeamCall("CheckCanDoHTMLHelp"); }
    bool HtmlHelpAvailable() const override { return htmlHelpAvailable; }
    void SetHelpFile(const QString& file) override { helpFile = file; }
    void CheckmenuReknock() override {
        calls << SeamCall("CheckmenuReknock");
        if (checkmenuReknock) checkmenuReknock();
    }
    void CheckAdminMenu() override {
        calls << SeamCall("CheckAdminMenu");
        if (checkAdminMenu) checkAdminMenu();
    }
    void DownloadAdmin(int mode) override {
        calls << SeamCall("DownloadAdmin", mode);
        if (downloadAdmin) downloadAdmin(mode);
    }
    void DisableMenus() override { calls << SeamCall("DisableMenus"); }
    void EnableHelpMenu() override { calls << SeamCall("EnableHelpMenu"); }
    void ShowSpeechRecCheckItem() override {
        calls << SeamCall("ShowSpeechRecCheckItem");
        if (showSpeechRecCheckItem) showSpeechRecCheckItem();
    }
    void LoadToolBar() override { calls << SeamCall("LoadToolBar"); }
    void ShowToolbar() override {
        calls << SeamCall("ShowToolbar");
        toolbarVisible = true;
    }
    bool ToolbarVisible() const override { return toolbarVisible; }
    void SetToolbarVisible(bool on) override { toolbarVisible = on; }
    void RecoverBar() override { calls << SeamCall("RecoverBar"); }
    bool TutorialLabelVisible() const override { return tutorialLabelVisible; }
    Menu* TrayMenu() override { return trayMenu; }
    // Exit and Terminate as the core's tests see them (the program's MainWindowLink answers with
    // the Game menu's commands): Exit sleeps when the player wants it, else both end the session,
    // after which the process ends unless the player went back.
    void ClickmenuQuit() override {
        calls << SeamCall("ClickmenuQuit");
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
        calls << SeamCall("ClickmenuTerminate");
        EndTheSession();
    }
    void ClickMenuUpdate() override {
        calls << SeamCall("ClickMenuUpdate");
        if (clickMenuUpdate) clickMenuUpdate();
    }

    // Enables or disables the menu items that belong to a running game.
    void StartMenusEnabled(bool enable) override { calls << SeamCall("StartMenusEnabled", enable); }
    // The room the toolbar takes at the top of the window, in pixels.
    int ToolBarTopOffset() const override { return 0; }
    // The start screen is not a window yet: the change of its stacking is noted.
    void SetIntroTopmost(bool on) override { calls << SeamCall("SetIntroTopmost", on); }
    // Brings the Game menu's items up to date with the game number.
    void CheckGameMenu() override { calls << SeamCall("CheckGameMenu"); }

private:
    void EndTheSession() {
        Neighbours().gameFlow->EndSession(4);
        if (Core().ProgramFinished) EndProcess(0);
    }
};

// The instance the game flow uses.
inline MainWindowSeam& MainWindow() {
    static MainWindowSeam seam;
    return seam;
}

inline TutorialUnderbar::TutorialUnderbar(Container& window) : Label1(0, 1, window), Command1(0, 2, window), Line1(window) {
    const char* captions[] = {"Help", "Stop", "Next >>"};
    Command1.ForEach([&captions](CommandButton& button) {
        const int index = button.Index();
        button.SetCaption(QString::fromLatin1(captions[index]));
        button.Move(0, 0, 73, 25);
        button.SetVisible(false);
    });
    Label1.ForEach([](Label& label) {
        label.SetUseMnemonic(false);
        label.SetVisible(false);
    });
    Line1.SetVisible(false);
}

}  // namespace rvz
