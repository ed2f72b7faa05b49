// The status bar's tool tip: the pale-yellow box picTip that says what the hovered icon button
// does, and the hover of an icon button (raised, with the tip after a delay on the main window's
// Timer1, registered in TableLayout().TipTimer).
#pragma once

#include <QString>

namespace rvz {

// The text of the hovered zone's tip as things stand ("" no tip): the ordinary buttons' table while
// no offline automatic mode shows its buttons, else the AutoStep buttons' table.
QString ButtonDescText();
// Shows the hovered button's tip one pixel above the bar, its middle over the button's left edge;
// nothing while busy (but in AutoStep and the tutorial), while the automatic mode's buttons show
// (but for zone 3), while it runs without pauses, or for a zone without a tip.
void ShowButtonDesc();
// Takes the tip away: moved out of sight (x -300) and hidden.
void HidePicTip();

// The pointer came onto icon button zone: it is drawn raised and becomes the hovered zone; a
// positive delay arms the tip's timer (400 ms whatever the delay), 0 shows the tip at once, a
// negative delay shows none and stops the timer.
void ButtonHilite(int delay, int zone);
// The pointer left the hovered button: the normal pointer back, the tip gone and the raised frame
// erased. During an offline AutoPlay only the wait pointer is shown and the highlight stays; while
// the start button waits or an automatic mode runs without pauses nothing else changes.
void ClearButtonHilite();

// The pause between automatic steps as the tips and the speed buttons use it: the stored value
// taken into 0 .. 2000 ms.
int AutoPlaySpeedInRange();

}  // namespace rvz
