// The main window's toolbar: its buttons built from one table (the short set, or the full set with
// the preference FullToolbar), the player's arrangements of both sets kept in the settings store,
// its place at the top or the left edge and the room it takes there, and the customise dialog.
// Every routine finds a button by its key, never by its place: the player may rearrange them.
//
// The arrangements live below the program key "Software\Farrowdale Games\Rovavuzi" in the keys
// "Current Toolbar", "Full Toolbar" and "Short Toolbar", one binary value per player, named by the
// player. The toolbar saves into and restores from "Current Toolbar"; the copy moves it between
// there and the key of the set in use.
#pragma once

#include <QString>

#include <vector>

namespace rvz {

class Toolbar;

inline constexpr const char* kCurrentToolbarKey = "Current Toolbar";
inline constexpr const char* kFullToolbarKey = "Full Toolbar";
inline constexpr const char* kShortToolbarKey = "Short Toolbar";
// The toolbar's height at the top, its width at the left.
inline constexpr int kToolbarThickness = 26;

struct ToolbarModuleState {
    // A restore runs: a save does nothing meanwhile.
    bool ToolbarRestoring = false;
};
ToolbarModuleState& ToolbarModule();
void ResetToolbarModule();

// The main window's toolbar, registered by the window that owns it (tests register their own);
// nullptr while none is: the routines then find no button.
Toolbar* MainToolbar();
void RegisterToolbar(Toolbar* toolbar);

// One row of the buttons' table: a key (nullptr for a separator), its picture, its tooltip and
// whether only the full set has it.
struct ToolbarRow {
    const char* key;
    int image;
    const char* toolTip;
    bool fullOnly;
};
const std::vector<ToolbarRow>& ToolbarTable();
// The picture strip in the program folder.
QString ToolbarPicturesFile();

// The pictures bound to the toolbar, then the buttons built.
void LoadToolBar();
// Every entry removed, the set of the present FullToolbar added in the table's order with the
// placeholder last, then the flat look and the buttons' states for the present state.
void LoadToolbarButtons();
// The customise dialog; afterwards the arrangement saved, the buttons' states renewed and the
// status bar and its tip brought in front of the toolbar.
void CustomizeToolbar();

// The arrangement saved for the player and the set in use (nothing while a restore runs).
void SaveBar();
// The player's arrangement of the set in use put back (none stored: the toolbar stays as it is).
void RecoverBar();
// Copies a value of the program key's subkey FromKey to ToKey's, its bytes unchanged. A missing
// source (or one holding the single character "0") copies nothing, and when the copy goes to the
// same name in "Current Toolbar" that value is deleted.
void ToolBarRegCopy(const QString& fromValue, const QString& fromKey, const QString& toValue, const QString& toKey);
// RecoverBar when the toolbar is shown and enabled.
void CheckToolBarDisplay();
// The buttons' flat look.
void FlattenToolbar();
// The toolbar placed by LeftToolbar (the top edge, 26 high and etched; the left edge, 26 wide and
// flat) and shown.
void ShowToolbar();
// The toolbar as the player's preferences have it, for the reading of them: hidden without
// EnableToolbar; else placed by LeftToolbar and shown, or, while the main window has not shown
// yet, only placed (the start shows it with the window). What the reading lays out and fits to the
// window (the card size) thus counts the player's own toolbar, not the last player's.
void PlaceToolbar();
// Hidden, placed again, its arrangement put back and the table laid out again.
void MoveToolBarPosition();
// The display's view of the toolbar, installed for the program: its visibility and size, the room
// it takes (ToolBarTopOffset, ToolBarLeftOffset of display/table/table_geometry.h ask it: the
// height at the top while shown, and while the window has not shown yet and the toolbar is
// enabled; the width at the left while shown) and the restore of its arrangement.
void UseToolbar();

}  // namespace rvz
