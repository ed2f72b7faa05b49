// The meld scan list: the order in which the meld planning tries the meld kinds, and so every
// priority between melds that compete for the same cards. The planner never weighs melds against
// each other; the first recogniser in the list that finds a meld claims its cards.
//
// Three orders: the biggest melds first (the lower skills and the status bar's search), the
// smallest first (liberal remelding while the stock is long or multi-melding is allowed), and the
// shaped order from skill 3 up, where tests decide per big meld whether it goes before the
// smaller melds or after them.
#pragma once

namespace rvz {

// Appends the list for the current state to MeldScanOrder, every entry with this search mode;
// with doubleEntries the marriages, flushes, sequences, fours of a kind, rovavuzis and grand
// binokels (which a hand may hold twice) get two entries.
void SetMeldScanOrder(int searchMode, bool doubleEntries);
// Appends one entry, or two with addTwice.
void SetSeekOrder(int meldType, int suitOrValue, int suitKind, int searchMode, bool addTwice);

// Does the big meld go into the early part of the shaped order.
bool ShouldFavorDoubleMarriage(int suit);
bool ShouldFavorDoubleRovavuzi();
bool ShouldFavorDoubleSequence(int suit);
bool ShouldFavorDoubleSet(int value);
bool ShouldFavorFlush();

}  // namespace rvz
