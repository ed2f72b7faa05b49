// The status bar by mouse. The bar has no controls of its own: its items are found under the
// pointer by WhereMouseOnStatus (the zone codes its drawing uses too), drawn pressed while a mouse
// button holds them, given their hover look and tool tip, and on the release they give their
// command: the start or cut button, AutoPlay's stop, the turn assistant, the hint, deselect or
// undo, the aligned or staggered hand, the sort order, chat or giving up hosting, and on the meld
// field the report of the best meld the hand holds now.
//
// Positions are pixels of the status bar. Errors are reported under "Mouseact:" and the
// procedure's name; the release's suspension of the preferences' automatic save ends on every way
// out.
#pragma once

namespace rvz {

// The zone under (x, y): 998 the start button and 999 AutoPlay's stop over the six button places
// (offline), the icon buttons 1 .. StatusButtonCount, 10 the message field (11 while a rule message
// shows), 13 and 14 the counter fields, 0 nothing. Only the band 3 <= y < button size + 3 counts.
int WhereMouseOnStatus(double x, double y);
void StatusBarMouseDown(int button, int shift, double x, double y);
void StatusBarMouseMove(int button, int shift, double x, double y);
void StatusBarMouseUp(int button, int shift, double x, double y);
// Whether the release at (x, y) gives a command that only shows something: the turn assistant's
// explanation, the hint's advice (its "Do It" holds the program busy for the moves it makes), the
// best meld's report, and with nothing to undo the window to go back to an earlier turn or the box
// that says why not. Such a box is no move under way.
bool StatusReleaseOnlyShows(double x, double y);

}  // namespace rvz
