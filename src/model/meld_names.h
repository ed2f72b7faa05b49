// Names of the melds in the wording of the game being played, and the messages that tell the
// player why the selected cards cannot be melded.
#pragma once

#include <QString>

namespace rvz {

// The display name of a meld type under GameType and Stock64; empty for codes that name no meld.
QString DescribeMeld(int meldType);
// The name spoken for a meld: always the written name.
QString SpokenMeld(int meldType);
// Shows the message of a refusal code of the player's meld check (-1 .. -11); nothing otherwise.
void DispMeldError(int refusal);

}  // namespace rvz
