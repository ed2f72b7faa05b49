// The routing of the main window's menus: every item's handler runs its command under the error
// routine, and the items marked "bell" refuse with the bell while MenuCommandsBlocked is set; every
// menu's opening brings its items up to date and computes MenuCommandsBlocked by its menu's rule,
// so that the flag describes the program as it was when the player opened the menu. The
// right-click menu keeps the flag of the last opening. F1 on an item asks for its help number.
//
// The table of routes is RouteMenus (menu_routing.cpp): one line per item, its handler's name (the
// error location "Rovavuzi:" and that name), whether it rings while blocked, and the command.
#pragma once

#include <functional>

namespace rvz {

class Menu;
struct MainMenus;

// What an item does while MenuCommandsBlocked is set.
enum class WhenBlocked { Bell, Acts };

// Gives every item of the menus its handler and every menu its opening; F1 on an item of them asks
// for the item's help number.
void RouteMenus(MainMenus& menus);

// The item's handler: the command under the error routine (location "Rovavuzi:" and the handler's
// name), refused with the bell while blocked when `blocked` says so.
void RouteItem(Menu& item, const char* handler, WhenBlocked blocked, std::function<void()> command);
// A menu's opening (`handler` its name): the voice command in progress forgotten, `update` brings
// the items up to date, then MenuCommandsBlocked is computed by the menu's rule.
void RouteOpening(Menu& menu, const char* handler, bool helpMenu, std::function<void()> update);

// The rule of the menus but Help: blocked while a wait yields, the program is busy or an
// automatic mode plays.
bool MenuBarBlocked();
// Help's rule: blocked while the program is busy and no automatic mode plays, or while AutoPlay
// plays; never during the cut for deal (so Help serves the tutorial, AutoStep and the cut).
bool HelpMenuBlocked();

// The right-click menu opens: the voice command in progress forgotten, a pending rule message
// taken off the status bar unless the program is busy.
void menuPopup_Click();
// Its first item, "Play " and a card's name: nothing while the program is busy, else
// ClickmenuDiscard under the busy bracket.
void menuDiscard_Click();
// Plays (or discards) the card the right click pointed at, as a click on it would.
void ClickmenuDiscard();

// Shows the right-click menu at the pointer (its items chosen with either button), unless a wait
// yields, an automatic mode plays or the program is busy; the status bar's tool tip goes first.
// The chosen command runs before it returns.
void DoPopupMenu();

}  // namespace rvz
