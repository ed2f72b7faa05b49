/*
 * Passes calls from the lower layers, made through their neighbour interfaces, on to the real menu
 * items, toolbar, start screen and menu commands. UseMainWindowMenus stores one shared
 * MainWindowMenuLink in five neighbour slots, so it has to run before those layers can reach the
 * menus through it; the preference store's link is a second object, handed out by
 * TheMainWindowForPrefs. Neither object holds data of its own: state is read from and written to
 * the items, forms and core state directly. Methods that touch an item first ask MenusRegistered,
 * and queries then fall back to a fixed answer.
 */
#include "ui/menu_links.h"
#include "ui/menu_preferences.h"

#include "display/table/boxes.h"

#include "core/error.h"
#include "core/neighbours.h"
#include "core/state.h"
#include "platform/forms.h"
#include "ui/command_items.h"
#include "ui/game_commands.h"
#include "ui/intro.h"
#include "ui/menu_bar.h"
#include "ui/menu_explore.h"
#include "ui/menus_availability.h"
#include "ui/menu_player.h"
#include "ui/options.h"
#include "ui/tip_day.h"
#include "display/table/table_geometry.h"
#include "ui/toolbar.h"

namespace rvz {

// Each answer leaves the items alone while no menus are registered (a program without its window).
void MainWindowMenuLink::EnableDoctorHandMenu(bool enable) {
    if (MenusRegistered()) Menus().menudoctorhand.SetEnabled(enable);
}

void MainWindowMenuLink::EnableSwapMenu(bool enable) {
    if (MenusRegistered()) Menus().menuswitch.SetEnabled(enable);
}

// The && stops before Menus() is reached when no menus are registered, and the answer is then
// false.
bool MainWindowMenuLink::MenuTerminateVisible() const { return MenusRegistered() && Menus().menuTerminate.Visible(); }

QString MainWindowMenuLink::AutopilotCaption() const {
    return MenusRegistered() ? Menus().menuAutopilot.Caption() : QStringLiteral("&AutoPilot");
}

void MainWindowMenuLink::SetAutopilotCaption(const QString& caption) {
    if (MenusRegistered()) Menus().menuAutopilot.SetCaption(caption);
}

void MainWindowMenuLink::OnlineMenusEnable(bool enable) {
    // The rvz:: is needed: inside the member the bare name finds the member itself, which would
    // call itself without end. The same holds for the other forwards that share their function's
    // name.
    if (MenusRegistered()) rvz::OnlineMenusEnable(enable);
}
void MainWindowMenuLink::CheckOnlineButtons() { rvz::CheckOnlineButtons(); }
// Takes a page number, not a menu item's index: menupref_Click translates its index through
// kPreferencePageOfItem first, while this value goes straight into PanelTreeMap.
void MainWindowMenuLink::OpenPreferencesPage(int page) { rvz::OpenPreferencesPage(page); }

void MainWindowMenuLink::DisplayTip() { rvz::DisplayTip(); }

// Needs no rvz::, since the function's lower-case c already sets it apart from the member.
void MainWindowMenuLink::ClickmenuQuit() { clickmenuQuit(); }
void MainWindowMenuLink::ClickmenuDeal() { rvz::ClickmenuDeal(); }
void MainWindowMenuLink::ClickmenuRestartRound(bool noConfirm) { rvz::ClickmenuRestartRound(noConfirm); }
void MainWindowMenuLink::clickmenuchangename() { rvz::clickmenuchangename(); }

void MainWindowMenuLink::SetTreeEquivs() { rvz::SetTreeEquivs(); }

void MainWindowMenuLink::EnableUndoAction(bool enable) {
    if (MenusRegistered()) Menus().menuPlayerUndoAction.SetEnabled(enable);
}

void MainWindowMenuLink::ClickmenuAssist() { rvz::ClickmenuAssist(); }
void MainWindowMenuLink::ClickmenuHint() { rvz::ClickmenuHint(); }
void MainWindowMenuLink::ClickmenuPlayerUndo(int depth) { rvz::ClickmenuPlayerUndo(depth); }

// Reads back what EnableUndoAction set; the item itself is the only place this link keeps that
// state.
bool MainWindowMenuLink::UndoLastActionEnabled() const { return MenusRegistered() && Menus().menuPlayerUndoAction.Enabled(); }

void MainWindowMenuLink::SetPopupPlayItem(bool shown, const QString& caption) {
    if (!MenusRegistered()) return;
    MainMenus& m = Menus();
    // The caption counts only when the item is shown; on hiding, the argument is ignored and the
    // old caption stays.
    if (shown) m.menuDiscard.SetCaption(caption);
    m.menuDiscard.SetVisible(shown);
    m.discdummy.SetVisible(shown);
}

void MainWindowMenuLink::SetPopupUndoItem(bool shown) {
    if (MenusRegistered()) Menus().menupopundo.SetVisible(shown);
}

// Without a window: normal, at the left edge, 600 pixels high.
int MainWindowPrefsLink::WindowState() const {
    // Neighbours().mainWindow must already be set: the null check covers only the form it returns.
    const Form* main = Neighbours().mainWindow->MainForm();
    return main ? static_cast<int>(main->GetWindowState()) : 0;
}
double MainWindowPrefsLink::Left() const {
    const Form* main = Neighbours().mainWindow->MainForm();
    return main ? main->Left() : 0;
}
double MainWindowPrefsLink::OuterHeight() const {
    const Form* main = Neighbours().mainWindow->MainForm();
    // Heights are counted at 15 units to the pixel, so the 600 pixels are returned as 9000.
    return main ? main->Height() : 600 * 15;
}
bool MainWindowPrefsLink::StartAsleep() const { return Core().StartAsleep; }

bool MainWindowPrefsLink::IntroShowing() const { return rvz::IntroShowing(); }
void MainWindowPrefsLink::SetLoadingText(const QString& text) { rvz::SetLoadingText(text); }
void MainWindowPrefsLink::ShowIntro() { rvz::ShowIntro(); }
void MainWindowPrefsLink::UnloadIntro() { rvz::UnloadIntro(); }

// Names are matched exactly, case included. Without registered menus the method returns before
// looking at the name, so an unknown one raises an error only once the menus exist.
void MainWindowPrefsLink::SetMenuVisible(const QString& menu, bool visible) {
    if (!MenusRegistered()) return;
    MainMenus& m = Menus();
    Menu* item = menu == QLatin1String("menusaferestore")     ? &m.menusaferestore
                 : menu == QLatin1String("menuTerminate")     ? &m.menuTerminate
                 : menu == QLatin1String("menuReturnTurn")    ? &m.menuReturnTurn
                 : menu == QLatin1String("menuAutopilot")     ? &m.menuAutopilot
                 : menu == QLatin1String("menuenabletoolbar") ? &m.menuenabletoolbar
                                                              : nullptr;
    // The next line relies on Raise not returning, as item is null here.
    if (!item) Raise(err::NoSuchControl);
    item->SetVisible(visible);
}

void MainWindowPrefsLink::CheckGameMenu() {
    if (MenusRegistered()) rvz::CheckGameMenu();
}

double MainWindowPrefsLink::ToolBarTopOffset() const { return rvz::ToolBarTopOffset(); }

void MainWindowPrefsLink::PlaceToolbar() { rvz::PlaceToolbar(); }

void MainWindowMenuLink::CheckMuteButtons() { rvz::CheckMuteButtons(); }

void MainWindowMenuLink::SetMusicStatusAvailable(bool on) {
    if (!MenusRegistered()) return;
    // The two items differ: this one is only greyed when off, while menuPopPlaying disappears.
    Menus().menuMusicNowPlaying.SetEnabled(on);
    Menus().menuPopPlaying.SetVisible(on);
}

bool MainWindowMenuLink::FloatCardVisible() const {
    const PictureBox* card = TableBoxes().picFloatCard;
    return card != nullptr && card->Visible();
}

void MainWindowMenuLink::SetSpeechTrainingItemsVisible(bool on) {
    if (!MenusRegistered()) return;
    MenuLinks& m = CommandMenus();
    // Both are switched together, so the separator never stands without its item.
    SetItemVisible(m.dumspeechin, on);
    SetItemVisible(m.menuspeechtrain, on);
}

MainWindowMenuLink& TheMenusForGame() {
    // Built on the first call and kept until the program ends, so the pointers UseMainWindowMenus
    // hands out stay valid.
    static MainWindowMenuLink link;
    return link;
}

MainWindowPrefsLink& TheMainWindowForPrefs() {
    static MainWindowPrefsLink link;
    return link;
}

void UseMainWindowMenus() {
    // Each slot receives the same object as a different base class; calling this again merely
    // stores the same addresses.
    GameNeighbours().menus = &TheMenusForGame();
    SavedNeighbours().mainWindow = &TheMenusForGame();
    InputNeighbours().menus = &TheMenusForGame();
    OnlineNeighbours().menus = &TheMenusForGame();
    AudioNeighbours().window = &TheMenusForGame();
}

}  // namespace rvz
