// The usable screen: the screen less the room its panels and task bars take (the desktop's work
// area), measured afresh at every call. The window's rectangles are still placed from the
// screen's top-left corner, wherever the panels stand. Sizes in twips are 32-bit values.
#pragma once

namespace rvz {

// How much narrower and lower than the screen the usable screen is, in twips, into
// TableLayout().TaskBarAdjustX and TaskBarAdjustY.
void SetTaskBarAdjust();
// The usable screen's width and height in twips (each measures afresh).
double RealScreenWidth();
double RealScreenHeight();
// Sets TableLayout().UsableScreenWidth (pixels) and PresetScale (640 pixels over that width);
// answers the height factor of the first window: PresetScale x 0.75 over the screen's aspect.
double SetScreenRes();

}  // namespace rvz
