// The player's knock: once the player has reached the goal while the opponent is below it, the
// round may end at once. An automatic mode and the player's "Knock automatically" knock without
// asking; otherwise the player is asked, unless the question was silenced ("NoKnockPrompt").
// The knock is sent to an online peer before the round ends.
#pragma once

namespace rvz {

// Offers the knock (nothing under "Disallow knocking"); yes when the player knocked, and the
// round has then ended.
bool DoPlayerKnock();

}  // namespace rvz
