// The player's colours on the table: the back colours of the window and its boxes, the repaint of
// the whole table after a change, the colour chooser with the sixteen custom colours the program
// keeps for it (TableLayout().CustomColors as the chooser last left them, read again from the
// store at every use), the display's number of colours, and the flat look of a dialog's label.
#pragma once

#include "platform/color.h"
#include "platform/dialogs.h"

namespace rvz {

class Label;

// The custom colours' value names in the program-wide section ("CustomColor0".."CustomColor15")
// and the colour of a swatch that holds none.
inline constexpr Color kNoCustomColor = 0xC0C0C0;

// The window, the hands' bands, the stock and the turned-up card take MainTableColor (the window
// only while it shows no picture), the mat and the trick area MatColor, the score sheet and the
// rules panel the sheet's back and text colours. Only what the boxes are cleared to changes.
void ShowColors();
// ShowColors, then the whole table drawn again: backgrounds and hands, the mat and its tricks, the
// stock, the status bar, the score sheet and the rules panel.
void RedisplayColors();
// The colour chooser, starting at `colour` with the stored custom colours; `flags` are the
// chooser's option bits (1 start at the colour, 2 show the custom colours), kept for the callers.
// The chosen colour, or `colour` after Cancel. Only a confirmed choice stores the custom colours.
Color GetNewColor(Color colour, int flags);
// The number of colours the display shows: 2 to the screen's bits per pixel.
double GetSysColors();
// A label with the flat look: the dialogs' back colour and no border.
void SetControl2D(Label& control);

}  // namespace rvz
