// The shuffle of a round: the seed is chosen (online, drawn by the dealing side and sent to the
// peer, or received from it), then the pack is built from it (deck.h).
#pragma once

namespace rvz {

// Builds the next round's pack in Deck. Answers no when no new pack was built: the online link
// was lost while the seed was awaited (Deck then still holds the previous round's pack and
// DeckSize is 64), or the shuffle failed; the caller must not deal then.
bool Shuffle();

}  // namespace rvz
