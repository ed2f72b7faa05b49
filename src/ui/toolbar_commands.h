// The toolbar's commands and mouse events: a click on a button runs the command of its key (the
// same procedure as the menu item, or one of the toolbar's own: the sound switches, the buttons
// that open the preferences on a page, the round's restart and the hide button); a double click
// or a right release customises the toolbar unless a card flies; a pointer move, and a release
// away from the bar, renew the sound buttons' pressed look.
//
// While the program is busy (a wait yields, MustWait, an automatic mode plays) a click reaches no
// command and rings no bell, except during an online game on "OLDisc", "OLStat", "Exit", "Help",
// "Music", "Speech" and "Sound".
#pragma once

#include <QString>

namespace rvz {

class ToolbarButton;

// The command of a key under the busy rule; a key without one (a separator) does nothing.
void ClickToolbar(const QString& key);
// The preferences page a "Pref..." key opens (-1 for other keys).
int ToolbarPreferencesPage(const QString& key);

// The toolbar's events on the main window.
void Toolbar_ButtonClick(ToolbarButton& button);
void Toolbar_DblClick();
void Toolbar_MouseMove(int button, int shift, double x, double y);
void Toolbar_MouseUp(int button, int shift, double x, double y);

}  // namespace rvz
