#include "game/announce.h"

#include "audio/sound_effects.h"
#include "audio/sound_seam.h"
#include "audio/speech_output.h"
#include "model/meld_names.h"
#include "prefs/state.h"
#include "rules/meld_table.h"

namespace rvz {

void AnnounceMeld(int speaker, int meldType) {
    SoundSeam& sound = Sound();
    sound.remarkMeldText = SpokenMeld(meldType);
    sound.remarkMeldPoints = MeldPointScore(meldType);
    SpeakOut(speaker, sound.GetRandomText(kRemarkMeld));
    sound.remarkMeldText.clear();
}

void AnnounceOpponentKnock() {
    PlaySoundEffect(Prefs().SoundKnock, false, false);
    SpeakOut(1, QStringLiteral("I have knocked"));
}

}  // namespace rvz
