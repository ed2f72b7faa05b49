// The card areas of the table made to look like the table again behind the cards, and the drawn
// picture of a hand made visible. Blanking follows the table's look: the window background or
// the mat where the table shows a picture, else the plain colour.
#pragma once

#include "platform/gdi.h"

namespace rvz {

// Repaints the rectangle (x, y) - (x + w, y + h), both corners included, of a box: from the window
// background picture for the hand areas and the stock while TableEffect is on, from the mat for
// the trick area and the mat while MatEffect is on, else with the colour. Any other surface (the
// card bitmap too) is filled with the colour. The box is told by its device context.
void BoxClear(gdi::Surface& box, int x, int y, int w, int h, int colour);
// Repaints a strip of PlayerArea, x to x + w over the area's full height.
void BlankPlayer(int x, int w);
// Repaints the whole of PlayerArea (its stored picture dropped), refreshing it when asked; the
// same for OpponentArea, which is never refreshed here. Neither does anything while the display
// is frozen.
void ClearPlayer(bool refresh);
void ClearOpponent();
// Shows what was drawn into the area.
void RefreshPlayer();
void PlayerRefresh();
void RefreshOpponent();

}  // namespace rvz
