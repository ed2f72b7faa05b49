// The card sizes as the table layout sees them: the size class that drives the master font's
// scaling, whether a design offers the sizes besides the standard one, and which size the menu
// marks as in use. The limits by window height and the size flags are the preference store's
// (prefs/card_size.h).
#pragma once

#include <QString>

namespace rvz {

// The class of a card cell: 1 below 90 pixels (small and standard), 2 at 90, 3 above.
int CardSizeCode(int size);
// Sets TableLayout().CardLayoutsPresent: the design's layout files of sizes 1, 3 and 4 all exist,
// in the program's "Cards/Layouts", or for an own design (its name ending in " *") in the
// scoreboard folder's "CustomCards/Layouts". The standard size's file is not looked for.
void CheckPlusCards(const QString& design);
// Makes a size code (1..4) the one in use; 2 to 4 also fit the window from now on. Any other code
// leaves no size in use.
void CheckmenuCards(int code);

}  // namespace rvz
