// What the game says aloud about a move that the move's own routines share: the remark that
// announces a meld and the opponent's knock.
#pragma once

namespace rvz {

// Announces a meld of that type: its spoken name and points fill the meld remark, which the
// speaker (0 the player's voice, 1 the opponent's) says at once.
void AnnounceMeld(int speaker, int meldType);
// The knock's sound and the opponent's words; the caller ends the round.
void AnnounceOpponentKnock();

}  // namespace rvz
