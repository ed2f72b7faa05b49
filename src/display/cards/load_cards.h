// Loading a card design at a card size: the layout file of the design of the preferences for the
// size's class, the card images built again when the design, the back design or the size asks
// for it, the other design's backs and the index notation applied, then the size's bookkeeping.
#pragma once

namespace rvz {

// The size class of a card size: 58 1, 72 2, 90 3, 112 4, any other 0.
int SizeClassOfCard(int size);

// Brings the card images to a card size (58, 72, 90, 112) in the design of the preferences; a
// design without every size class loads the standard size (size := 72). False when the layout
// file is missing (the player is told), when the design bitmap was refused (the card images, the
// design and the size stay) and whenever the preferences window forces the reload itself.
bool LoadCards(int& size);
// The card design in use has the layout file of a size class (1..4).
bool CardLayoutExists(int sizeClass);

}  // namespace rvz
