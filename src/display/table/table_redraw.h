// The whole status bar and the whole table at once: the bar redrawn in its fixed order and shown
// once at the end, the table's areas hidden and blanked before a change of layout or card images,
// and every area repainted from the game's state.
#pragma once

namespace rvz {

// Redraws the whole status bar (cleared first when clearFirst): the start button while it waits,
// else the buttons, the fields and the action button; the bar refreshed once and shown. Nothing
// while the display is frozen; the deferred refresh is never left on.
void RedrawStatusBar(bool clearFirst);
// Hides and clears the table's areas: mode 1 everything (the status bar, the mat and the window's
// background too), any other mode the card areas only.
void ClearDisplay(int mode);
// Repaints the whole table in its fixed order: backgrounds, stock and trump card, the status bar,
// both hands and the tricks, the score sheet and the rules panel. Nothing while frozen. A player's
// band not as tall as the hand needs (it was staggered or aligned since) is laid out first.
void RedrawDisplay();
// The hand was staggered or aligned: where the player's band is not as tall as the hand needs now,
// the table is laid out again and drawn anew (nothing during the cut or while frozen).
void FitTableToHand();

}  // namespace rvz
