// The grid of the card images for the card size in use: 13 columns of card cells by 5 rows, the
// faces and backs of the design drawn into it, the back in use in its own cell (the player's own
// back picture there when one is chosen), the tint cell in the meld colour.
#pragma once

#include <QString>

#include <functional>

namespace rvz {

// Builds the grid for a cell size from the design of the card display's CurrentLayoutFile: from
// the second build on the card's dimensions follow the size; the back in use goes into cell 11
// and, unless the preferences window reloads the design itself, the slices and (from the second
// build on) the font bounds and the tint cell follow; the player's own back last. False when the
// design bitmap was refused: the grid and the dimensions stay as they were.
bool LoadCardImages(int newSize, const QString& imagePath);
// The player's own back picture, fitted onto the float card and framed, into cell 11; a failure
// ends it quietly and the cell keeps what it had.
void LoadCustomCard();
// Fills the tint cell (and the free column before it) with a colour.
void SetCardTint(int colour);

// Tests see every build: the watcher gets the size and the path as a build starts. An empty
// function stops watching.
void WatchCardImageBuilds(std::function<void(int, const QString&)> watcher);

}  // namespace rvz
