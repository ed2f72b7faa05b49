// Greying the main window out while the program hands over to a linked game, and finding a
// linked game's window by its title.
//
// Greyed out, input waits, the mouse is refused on the table, the menus, the toolbar and every
// control are disabled, the window and each picture box show their drawing in shades of grey, the
// window's icon is grey and the pointer shows the wait. The grey is a screen-only copy (AutoRedraw
// off, one halftone stretch with colourfulness -100 per surface): the persistent drawing keeps its
// colours and shows again when the window is restored.
//
// No linked game exists on this platform: LinkedProgActive looks at no other program's window and
// answers 0. The title test a search makes of each window is LinkedWindowsProc.
#pragma once

#include <QString>

namespace rvz {

class Canvas;

// Greys the window out (true) or restores it (false); asking for the state in force does nothing.
// A step that fails is passed over. Each control's enabled state before the grey-out is kept in
// its Tag ("True"/"False") and given back.
void GoGray(bool grey);
// Greys one surface's drawing on the screen (AutoRedraw off first) or shows its persistent drawing
// again (AutoRedraw on at the end). Ends quietly at the first failure.
void SetMono(Canvas& box, bool grey);
// The running linked game's window, 0 none (always 0 here).
int LinkedProgActive();
// One window of a search for TableLayout().SearchCaption: a non-empty title that holds it and
// "Farrowdale" (letter case counting) ends the search, noting the window in FoundWindow. False
// ends the enumeration (the search is over); true goes on.
bool LinkedWindowsProc(int window, const QString& title);

}  // namespace rvz
