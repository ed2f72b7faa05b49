// Two drawing helpers: the one-pixel 3-D frame round the inside of a picture box, and fitting a
// picture file onto the card-sized picture box of the main window (the player's own card back).
#pragma once

#include <QString>

namespace rvz {

class Canvas;

// Raised (white above and left, grey below and right) or sunken (black above and left, white
// below and right); a plain black outline with the preference No3D. clearFirst erases the box
// to its back colour first.
void Effect3D(Canvas& box, bool sunken, bool clearFirst);

// Loads the picture and fits it onto the main window's picFloatCard of width x height pixels:
// with keepAspect the picture is cut (never distorted) to the card's aspect, from the pan offsets
// of the custom card back on, and stretched onto the card, inside a white frame with CardFrame;
// without, copied unscaled from its top-left corner. A missing or unreadable file leaves the card
// as it was. True when the picture was drawn onto the card.
bool PicfileToFloat(const QString& file, int width, int height, bool keepAspect);

// Stretches the part of the picture last fitted with keepAspect that the card shows, from the
// custom back's present pan offsets on, onto the top-left width x height pixels of the target
// (the file selector's preview while the picture is dragged). Nothing before a picture was fitted.
void DrawPannedPicture(Canvas& target, int width, int height);

}  // namespace rvz
