/*
 * Gives the program's core one object through which it reaches the main window and the forms,
 * menus and toolbar around it. Most methods pass straight on to a free function of the namespace,
 * while others read or set shared state such as HelpAsst() and TableBoxes(). Calls on the menus,
 * the timers and the toolbar's visibility first test that their target is there, and otherwise do
 * nothing or answer false. The main window's destructor calls Forget() when the link still names
 * that window.
 */
#include "ui/main_window_link.h"

#include "automode/tutorial_underbar.h"
#include "display/table/boxes.h"
#include "platform/events.h"
#include "platform/forms.h"
#include "platform/picturebox.h"
#include "ui/game_commands.h"
#include "ui/help_asst.h"
#include "ui/help_state.h"
#include "ui/config.h"
#include "ui/intro.h"
#include "ui/menu_bar.h"
#include "ui/menus_availability.h"
#include "ui/options.h"
#include "ui/options_pictures.h"
#include "display/table/table_geometry.h"
#include "ui/toolbar.h"
#include "platform/toolbar.h"
#include "ui/menu_admin.h"
#include "ui/menu_player.h"
#include "ui/update_check.h"

namespace rvz {

// The qualifier is needed here and in the forwards below: inside the class the bare name finds the
// method itself, which would call itself without end.
bool MainWindowLink::IntroShowing() const { return rvz::IntroShowing(); }
void MainWindowLink::UnloadIntro() { rvz::UnloadIntro(); }
void MainWindowLink::UnloadConfig() {
    if (FormLoaded<Config>()) FormInstance<Config>().Unload();
}
void MainWindowLink::DropUnappliedPreferences() { rvz::DropUnappliedPreferences(); }
void MainWindowLink::ShowIntro() { rvz::ShowIntro(); }
void MainWindowLink::SetLoadingText(const QString& text) { rvz::SetLoadingText(text); }
void MainWindowLink::SetIntroTopmost(bool on) { rvz::SetIntroTopmost(on); }
void MainWindowLink::ShowHelp(int topic) { rvz::ShowHelp(topic); }
void MainWindowLink::CheckCanDoHTMLHelp() { rvz::CheckCanDoHTMLHelp(); }
bool MainWindowLink::HtmlHelpAvailable() const { return HelpAsst().HtmlHelpAvailable; }
void MainWindowLink::SetHelpFile(const QString& file) { HelpAsst().HelpFile = file; }

// Assigning a fresh link puts every member back to its initial value at once, yet the object stays
// in place, so references from TheMainWindowForCore() remain valid.
void MainWindowLink::Forget() { *this = MainWindowLink{}; }

PictureBox* MainWindowLink::PicFloatCard() { return TableBoxes().picFloatCard; }

void MainWindowLink::SetPlayerAreaFontName(const QString& name) {
    if (PictureBox* area = TableBoxes().PlayerArea) area->SetFontName(name);
}

// False also when no underbar is registered, as after the main window's destructor has cleared the
// pointer.
bool MainWindowLink::TutorialLabelVisible() const {
    const TutorialUnderbar* bar = TheTutorialUnderbar();
    return bar && bar->Label1[0].Visible();
}

void MainWindowLink::SetMouseTimerEnabled(bool on) {
    if (mouseTimer) mouseTimer->SetEnabled(on);
}

// Each timer is tested by itself, so one that is not set does not keep the others running.
void MainWindowLink::DisableTimers() {
    if (timer1) timer1->SetEnabled(false);
    if (timer2) timer2->SetEnabled(false);
    if (mouseTimer) mouseTimer->SetEnabled(false);
}

// The menus' procedures act once the window's menus are there.
void MainWindowLink::EnableMenus() {
    if (MenusRegistered()) rvz::EnableMenus();
}
void MainWindowLink::StartMenusEnabled(bool enable) {
    if (MenusRegistered()) rvz::StartMenusEnabled(enable);
}
void MainWindowLink::DisableMenus() {
    if (MenusRegistered()) rvz::DisableMenus();
}
void MainWindowLink::EnableHelpMenu() {
    if (MenusRegistered()) rvz::EnableHelpMenu();
}
void MainWindowLink::CheckGameMenu() {
    if (MenusRegistered()) rvz::CheckGameMenu();
}
void MainWindowLink::LoadToolBar() { rvz::LoadToolBar(); }
void MainWindowLink::ShowToolbar() { rvz::ShowToolbar(); }
bool MainWindowLink::ToolbarVisible() const { return MainToolbar() && MainToolbar()->Visible(); }
void MainWindowLink::SetToolbarVisible(bool on) {
    if (Toolbar* bar = MainToolbar()) bar->SetVisible(on);
}
void MainWindowLink::RecoverBar() { rvz::RecoverBar(); }
int MainWindowLink::ToolBarTopOffset() const { return rvz::ToolBarTopOffset(); }

// The link is made at the first call and is the same object on every later one, so it outlasts the
// main window.
MainWindowLink& TheMainWindowForCore() {
    static MainWindowLink link;
    return link;
}

void MainWindowLink::SetPlayerMenu() { rvz::SetPlayerMenu(); }
// No qualifier is needed here, as the function's name differs from the method's in its first
// letter's case.
void MainWindowLink::ClickmenuQuit() { clickmenuQuit(); }
void MainWindowLink::ClickmenuTerminate() { rvz::ClickmenuTerminate(); }
void MainWindowLink::ClickMenuUpdate() { rvz::ClickMenuUpdate(); }
void MainWindowLink::CheckmenuReknock() { rvz::CheckmenuReknock(); }
void MainWindowLink::CheckAdminMenu() { rvz::CheckAdminMenu(); }
void MainWindowLink::DownloadAdmin(int mode) { rvz::DownloadAdmin(mode); }
void MainWindowLink::ShowSpeechRecCheckItem() { rvz::ShowSpeechRecCheckItem(); }
void MainWindowLink::GetSelectorPic() { rvz::GetSelectorPic(); }
bool MainWindowLink::SetConfigButtonsLocked(bool locked, bool applyEnabled) {
    return rvz::SetConfigButtonsLocked(locked, applyEnabled);
}

}  // namespace rvz
