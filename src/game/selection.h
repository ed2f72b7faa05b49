// The player's selection of cards for a meld: a click toggles one card, a drag across the hand
// toggles a run, and a double click selects the card and lays the selection at once (or adds it
// to the incomplete meld on the table). The selection is PlayerHilites and HiliteCount.
#pragma once

namespace rvz {

// Toggles the highlight of the card in that slot. The selection never grows past the largest meld
// the rule options allow: five cards without Roundhouse, eight without DoubleSequence and
// DoubleSet, ten in any case, counting the cards of the incomplete meld on the table.
void PlayerHilite(int slot);
// Follows a drag over the hand from DraggedCardSlot to PlayerSelect (the slot under the pointer),
// extending or shrinking the highlighted run.
void AutoHilite();
// A double click on the card in PlayerSelect: selects it and lays the selection as a new meld, or
// adds it to the incomplete meld.
void AutoMeld();
// Adds the card under the pointer, with the other highlighted cards, to the incomplete meld.
void AutoAddToPartialMeld();

}  // namespace rvz
