// Seam: the preferences window's Speech and Microphone panels, until the window answers the
// audio's panel interface (AudioSpeechPanelNeighbour, audio/neighbours.h) and its handlers call
// the panel's routines (audio/speech_panel.h) and the player's speech files' (audio/speech_files.h)
// by name. Until then a handler notes its call here.
#pragma once

#include "core/seam_record.h"

namespace rvz {

class SoundSeam {
public:
    SeamCallRecord calls;
};

// The one instance.
inline SoundSeam& Sound() {
    static SoundSeam seam;
    return seam;
}

}  // namespace rvz
