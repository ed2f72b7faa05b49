// The main window's answers about its menu items to the layers below it: the game flow and the
// automatic modes (game/neighbours.h: the Explore menu's doctor-hand and swap items, whether
// "Ter&minate" is on the Game menu, the AutoPilot's caption, and the Game and Player menus'
// commands they give), online play (online/neighbours.h: the AutoPilot's caption again at the
// link's reset, what an online game forbids enabled again and the toolbar's online buttons as the
// link closes), the background music (audio/neighbours.h: the Music Status items and the toolbar's
// buttons), the saved games (saved/neighbours.h:
// "Undo &Last Action") and the preference store (prefs/neighbours.h: the items its reading shows
// or hides, and the window's state, place and size). They set the real items of the registered
// menus and read the real window; without the program's window the preference store is answered
// as for a normal window of 600 pixels at the screen's left edge.
#pragma once

#include "audio/neighbours.h"
#include "game/neighbours.h"
#include "input/neighbours.h"
#include "online/neighbours.h"
#include "prefs/neighbours.h"
#include "saved/neighbours.h"

namespace rvz {

class MainWindowMenuLink final : public GameMenusNeighbour,
                                 public SavedMainWindowNeighbour,
                                 public InputMenusNeighbour,
                                 public OnlineMenusNeighbour,
                                 public AudioWindowNeighbour {
public:
    // The background music (audio/neighbours.h): the toolbar's buttons, the Music Status items,
    // the flying card.
    void CheckMuteButtons() override;
    void SetMusicStatusAvailable(bool on) override;
    bool FloatCardVisible() const override;
    // Voice commands: the Admin menu's training item and its separator.
    void SetSpeechTrainingItemsVisible(bool on) override;
    void EnableDoctorHandMenu(bool enable) override;
    void EnableSwapMenu(bool enable) override;
    bool MenuTerminateVisible() const override;
    QString AutopilotCaption() const override;
    void SetAutopilotCaption(const QString& caption) override;
    // The link's life (online/neighbours.h): what an online game forbids; the toolbar's online
    // buttons.
    void OnlineMenusEnable(bool enable) override;
    void CheckOnlineButtons() override;
    // The online commands (online/neighbours.h): the preferences window on a page.
    void OpenPreferencesPage(int page) override;
    void DisplayTip() override;
    void ClickmenuQuit() override;
    void ClickmenuDeal() override;
    void ClickmenuRestartRound(bool noConfirm) override;
    void clickmenuchangename() override;
    void SetTreeEquivs() override;
    void EnableUndoAction(bool enable) override;
    // The status bar's buttons and the right-click menu (input/neighbours.h).
    void ClickmenuAssist() override;
    void ClickmenuHint() override;
    void ClickmenuPlayerUndo(int depth) override;
    bool UndoLastActionEnabled() const override;
    void SetPopupPlayItem(bool shown, const QString& caption) override;
    void SetPopupUndoItem(bool shown) override;
};

// The preference store's view of the main window: the window's state, place and size, the menu
// items and the start screen for real.
class MainWindowPrefsLink final : public MainWindowPrefsNeighbour {
public:
    int WindowState() const override;
    double Left() const override;
    double OuterHeight() const override;
    // "menusaferestore", "menuTerminate", "menuReturnTurn", "menuenabletoolbar".
    void SetMenuVisible(const QString& menu, bool visible) override;
    void CheckGameMenu() override;
    double ToolBarTopOffset() const override;
    void PlaceToolbar() override;
    // The start screen.
    bool IntroShowing() const override;
    void SetLoadingText(const QString& text) override;
    void ShowIntro() override;
    void UnloadIntro() override;
    // Started with "/S".
    bool StartAsleep() const override;
};

MainWindowMenuLink& TheMenusForGame();
MainWindowPrefsLink& TheMainWindowForPrefs();

// Hands the menus' answers to the game flow, the automatic modes, the saved games and online play.
void UseMainWindowMenus();

}  // namespace rvz
