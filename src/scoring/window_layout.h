// What the scoring windows share in their layout: the design's twips turned into the pixels the
// controls are placed in, the window sized from its inside, placed over the main window, and the
// pointer put on a button (the preference AutoDialog).
#pragma once

namespace rvz {

class CommandButton;
class ControlBase;
class Form;

// A length in twips as pixels across and down (rounded, halves to even).
int PixelsX(int twips);
int PixelsY(int twips);
// Places a control at a design position and size in twips.
void PlaceTwips(ControlBase& control, int left, int top, int width, int height);
// Sizes a window so that its inside is width x height twips.
void SizeInsideTwips(Form& window, int width, int height);
// Centres a window over the main window (over the usable screen while there is none), ten pixels
// below the middle, and inside the usable screen.
void PlaceOverMainWindow(Form& window);
// A window placed over the main window that would hide it wholly (a small main window) moves
// aside, within the usable screen, to the side that leaves more of the main window in sight: what
// the window changes on the table (a colour's preview, say) can be seen. Otherwise it stays.
void KeepMainWindowInSight(Form& window);
// Puts the pointer on the centre of a button, once its window is on the screen.
void PointAt(const CommandButton& button);

}  // namespace rvz
