// The Preferences menu: the preferences dialog opened on any of its pages, the reset of the
// player's preferences to their defaults and the restore of the copy kept from before safe mode;
// and ClickmenuConfigure, the one way every part of the program opens the preferences dialog.
#pragma once

// The pages the code names (kOnlinePage among them).
#include "ui/options_state.h"

namespace rvz {

// The dialog's pages of the menu's nineteen items (alphabetical by caption): item 0 "Animation
// Preferences" is page 5 ... item 18 "Speech Preferences" page 8.
inline constexpr int kPreferencePageOfItem[19] = {5, 2, 3, 1, 4, 9, 10, 19, 17, 7, 15, 12, 11, 16, 13, 14, 0, 6, 8};

// The menu opens: "Reset Preferences for <player>", the guard, and "S&wap Cards" enabled exactly
// while neither side has scored in the round and both hands hold as many cards.
void menuEdit_Click();
void ClickmenuEdit();
// A page item: nothing while the program is busy; else the dialog on the item's page.
void menupref_Click(int index);

// Opens the dialog on a page: sets the page and its node of the panel tree, then ClickmenuConfigure.
void OpenPreferencesPage(int page);
// Opens the dialog modally on the page and node set, centred over the main window and ten pixels
// lower; returns when it has closed. The bell while menu commands are blocked.
void ClickmenuConfigure();

// "Reset Preferences for <player>": after "Are you sure?", every preference of the player back to
// its default, the table laid out and drawn again and the music started afresh.
void ClickMenuResetReg();
// "&Restore Pre-"Safe Mode" Preferences": after "Are you sure?", the player's preferences read from
// the copy of the last normal exit before safe mode, which is then offered no more.
void clickmenuSafeRestore();

}  // namespace rvz
