// The backs of a design: another design's back picture copied over the card bitmap's six backs,
// and the names of a design's backs for the preferences window.
#pragma once

#include <QString>

namespace rvz {

// The back picture of a design for a size class: a design bitmap of the class in the program's
// Cards/Images (an own design's in the scoreboard folder's CustomCards/Images).
QString BackPicturePath(const QString& design, int sizeClass);

// Loads a design's back picture for a class (0: the class of the design in use) into
// CardBackImages, still to be applied. A missing or unreadable picture changes nothing.
void LoadAltCardBacks(const QString& design, int sizeClass);
// Copies the six backs of CardBackImages, each a whole cell, over backs 1 to 6 of the card bitmap,
// unless they are applied already.
void ApplyAltCardbacks();
// The preferences window's list of back names := the "BackName1".."BackName6" lines of the
// design's layout file of the class in use, in the file's order.
void LoadCardBackCombo(const QString& design);

}  // namespace rvz
