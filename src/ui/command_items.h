// The menu items whose caption and visibility the Preferences, Online and Admin commands keep up to
// date. The main window owns the items and registers them here when it is made; tests register
// items of their own. An item not registered is left alone (nothing is set, its caption reads "").
#pragma once

#include <QString>

namespace rvz {

class Menu;

struct MenuLinks {
    // Preferences: "Reset Preferences for <player>", the restore of the pre-safe-mode copy; the
    // Explore menu's "S&wap Cards", which the Preferences menu's opening brings up to date.
    Menu* menuregreset = nullptr;
    Menu* menusaferestore = nullptr;
    Menu* menuswitch = nullptr;
    // Admin: the old install files, the knock prompt with its separator, speech training and the
    // speech-recognition check with their separator.
    Menu* menuoldinstall = nullptr;
    Menu* menureknockdiv = nullptr;
    Menu* menureknock = nullptr;
    Menu* dumspeechin = nullptr;
    Menu* menuspeechtrain = nullptr;
    Menu* menuspreccheck = nullptr;
};

// The one set.
MenuLinks& CommandMenus();
// Fills the set from the main window's menus (nullptr empties it).
struct MainMenus;
void RegisterCommandMenus(MainMenus* menus);

// What the opening of the Preferences, Online and Admin menus does first: the voice command's state
// is forgotten and MenuCommandsBlocked set while the program yields inside another operation, is
// busy or plays automatically.
void OpenMenuGuarded();
// The guard of a command: true, after the bell, while menu commands are blocked.
bool MenuCommandRefused();

// Null-safe setters and readers of a linked item.
void SetItemCaption(Menu* item, const QString& caption);
QString ItemCaption(const Menu* item);
void SetItemVisible(Menu* item, bool visible);
void SetItemEnabled(Menu* item, bool enabled);

}  // namespace rvz
