// The four card sizes (1 small, 2 standard, 3 large, 4 extra large; card cells of 58, 72, 90 and
// 112 pixels): which of them fit the main window, which is current, the stored size with its
// autosize mode, and the switches that load the card images at a size. The flags live in
// Prefs(): CardSizeAvailable, CardSizeCurrent, AutoSizePerWindow, AutoSizeLargest.
#pragma once

#include <QString>

namespace rvz {

// The card cell in pixels of a size code 1..4; 0 for any other code.
int CardCellSize(int code);
// The lowest window height in pixels (before the toolbar and a wrapped menu bar) that takes a
// size: 453 standard, 555 large, 690 extra large; 0 for the small size.
int CardHeightLimit(int code);
// The size code lowered to the largest that fits a window height in pixels, given the room the
// toolbar and menu bar take: the one chain of tests the reading of preferences uses.
int LargestFittingSize(int code, double height, double offset);

// Works out from the main window's height which sizes fit.
void SetCardLimits();
// The same for the window size the player is choosing in the preferences window ("64", "80",
// "10", "12", "Cu", "Ma": the first two characters of the choice), and lowers the window's card
// size to what fits; an empty prefix only applies the lowering.
void CheckCardSizes(const QString& sizePrefix);
void SelectCardSize(int code);
// The current size code, 0 when none is current.
int CurrentCardSize();
// The card size in force as "CardSize" holds it: the current code, plus 10 per window size or 20
// largest possible.
int CardSizeCode();
// Stores "CardSize" (CardSizeCode), written as text with a blank before the digits (" 2", " 13",
// " 24").
void SaveCardSize();
// Loads the card images at the size of a code 1..4 (any other code: nothing).
void LoadCardSize(int code);
// The preferences window's window-size choice: 1 640 x 480, 2 800 x 600, 3 1024 x 768,
// 4 1280 x 1024, 5 the custom size, 6 maximised; the table is cleared and drawn again around it.
void SwitchRes(int choice);

void SwitchToSmallCards(bool redraw);
void SwitchToRegularCards(bool redraw);
void SwitchToLargeCards(bool redraw);
void SwitchToHugeCards(bool redraw);

}  // namespace rvz
