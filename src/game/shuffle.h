// The shuffle of a round: the seed is chosen (online, drawn by the dealing side and sent to the
// peer, or received from it), then the pack is built from it (deck.h).
#pragma once

namespace rvz {

// What a shuffle makes: the round's pack, or a throw-away pack for the cut for deal.
enum class PackUse { Round, Cut };

// Builds the next round's pack in Deck, from the game's seed (offline; a fresh one while the game
// has none), and in round 1 the seed dealt becomes the game's. The cut's pack is shuffled from a
// fresh seed and leaves the game's alone. Answers no when no new pack was built: the online link
// was lost while the seed was awaited (Deck then still holds the previous round's pack and
// DeckSize is 64), or the shuffle failed; the caller must not deal then.
bool Shuffle(PackUse use = PackUse::Round);

}  // namespace rvz
