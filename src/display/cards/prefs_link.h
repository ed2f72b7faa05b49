// The card display's answer to the preference store (prefs/neighbours.h): loading the card
// images at a size and the settings the preferences apply.
// The table layout's parts (the player's own back, the tint cell) go to the table layout, the
// hand display's to the hand display.
#pragma once

#include "prefs/neighbours.h"

namespace rvz {

CardDisplayNeighbour& TheCardDisplayForPrefs();

}  // namespace rvz
