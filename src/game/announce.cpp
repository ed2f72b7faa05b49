#include "game/announce.h"

#include "audio/sound_seam.h"
#include "model/meld_names.h"
#include "prefs/state.h"
#include "rules/meld_table.h"

namespace rvz {

void AnnounceMeld(int speaker, int meldType) {
    SoundSeam& sound = Sound();
    sound.remarkMeldText = SpokenMeld(meldType);
    sound.remarkMeldPoints = MeldPointScore(meldType);
    sound.SpeakOut(speaker, sound.GetRandomText(kRemarkMeld));
    sound.remarkMeldText.clear();
}

void AnnounceOpponentKnock() {
    Sound().PlaySoundEffect(Prefs().SoundKnock, false, false);
    Sound().SpeakOut(1, QStringLiteral("I have knocked"));
}

}  // namespace rvz
