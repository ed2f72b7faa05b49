// The card designs on disk, found once per run by their layout files (the player's own in the
// scoreboard folder's CustomCards/Layouts, then the program's in Cards/Layouts), and the
// preferences window's lists of face and back designs of a size class.
#pragma once

#include <QString>

namespace rvz {

// CardDesignList := one entry per layout file, in the order found (at most 100).
void LoadCardDesignNames();
// Fills the design and back-design lists with the designs of a size class (own designs marked
// " *"), selects the designs of the preferences and lists the selected back design's back names.
void LoadCardDesignCombo(int sizeClass);

// A text up to its first NUL character.
QString StripNulls(const QString& text);
// A name without its three-letter extension ("Blue3.txt" -> "Blue3"); other names unchanged.
QString StripExt(const QString& name);

}  // namespace rvz
