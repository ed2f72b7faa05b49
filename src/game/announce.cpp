/*
 * Puts what a remark needs into the shared game state before speaking it; the knock's words are
 * fixed.
 */
#include "game/announce.h"

#include "audio/chat_lines.h"
#include "audio/sound_effects.h"
#include "audio/speech_output.h"
#include "core/neighbours.h"
#include "model/meld_names.h"
#include "model/state.h"
#include "prefs/state.h"
#include "rules/meld_table.h"

namespace rvz {

// Text and points must be set before GetRandomText picks the remark; only the text is cleared
// afterwards.
void AnnounceMeld(int speaker, int meldType) {
    Game().RemarkMeldText = SpokenMeld(meldType);
    Game().RemarkMeldPoints = MeldPointScore(meldType);
    SpeakOut(speaker, GetRandomText(kRemarkMeld));
    Game().RemarkMeldText.clear();
}

void AnnounceOpponentKnock() {
    PlaySoundEffect(Prefs().SoundKnock, false, false);
    SpeakOut(1, QStringLiteral("I have knocked"));
}

}  // namespace rvz
