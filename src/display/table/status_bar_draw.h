// The status bar's items, each drawn by its code: the pressed look of the icon buttons and of the
// action button, and the fields (the message field, the stock field with the deal marker, the
// round field with the trump sign, the trick, meld and goal counters). The raised look of the
// buttons is DrawButtonUp's (status_bar_buttons.h); every ground, frame and caption goes through
// ShowPressLabel (status_bar_labels.h). A code outside the tables draws nothing.
#pragma once

#include "display/step_watch.h"
#include "display/table/status_bar_codes.h"

#include <QString>

#include <functional>

namespace rvz {

// Draws the item of a code in its active or pressed state, unless a guard stops it: a frozen
// display (but for 12), the automatic mode's own buttons (but for 3 and the fields while it plays),
// the sort button while the hand is unsorted, anything but the message field and the action button
// while the start button waits outside a cut, a button never drawn raised with an image, the meld
// field while it is not shown.
void DrawButtonDown(int code);
// A field asked for with a look drawn before (its texts, colours, places and marks, the bar's font
// and colours) is not drawn again: the picture that drawing left is copied onto the bar, or nothing
// is done when the bar shows it already (status_bar_memo.h); the watchers are told of it as of any
// other. ForgetStatusFields has every field drawn in full when it is next asked for.
void ForgetStatusFields();
// Clears the counter fields' part of the bar and draws the counters again.
void RedrawCounters();
// Draws the round and trick fields again (with the "Undealt" labels between rounds).
void ClearCounters();
// Fills the whole bar with its background and draws its black top edge.
void ClearStatusBar();
// Fills the icon buttons' part of the bar, below its top edge, with its background.
void ClearButtonArea();
// Puts what was drawn on the bar onto the screen now.
void RefreshStatusBar();
// Draws the trick field again while play is under way.
void DisplayGameCounter();
// Prints a text straight onto the bar at (x, y) in its font and text colour (the reminder beside
// the start button).
void PrintStatusText(int x, int y, const QString& text);

// Tests see every item asked for: the watcher is told "DrawButtonDown" with 13, "DrawButtonUp"
// with 3, "ClearCounters", "ClearStatusBar", "ClearButtonArea", "RefreshStatusBar",
// "DisplayGameCounter" or "PrintStatusText" with x, y and the text as the call begins, before its
// guards. An empty function stops watching.
void WatchStatusBar(StepWatcher watcher);
// The watcher WatchStatusBar installed, and the step told to it (the status bar's own files).
const StepWatcher& StatusBarWatcher();
template <class... Args>
void StatusStep(const char* name, const Args&... args) {
    TellStep(StatusBarWatcher(), name, args...);
}

}  // namespace rvz
