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
    // The Speech panel's controls, each forwarded with its voice slot (0 host, 1 opponent): the
    // engine, the mode, a voice, Defaults, the three sliders and Test.
    void xspcheng() { calls << SeamCall("xspcheng"); }
    void xspchmode() { calls << SeamCall("xspchmode"); }
    void xspchvoice(int voice) { calls << SeamCall("xspchvoice", voice); }
    void xspchdef(int voice) { calls << SeamCall("xspchdef", voice); }
    void xspchspeed(int voice) { calls << SeamCall("xspchspeed", voice); }
    void xspchpitch(int voice) { calls << SeamCall("xspchpitch", voice); }
    void xspchvol(int voice) { calls << SeamCall("xspchvol", voice); }
    void xspchtest(int voice) { calls << SeamCall("xspchtest", voice); }
    // The Microphone panel's buttons: the player's own grammar and training files edited or reset.
    void SpeechGramEdit() { calls << SeamCall("SpeechGramEdit"); }
    void SpeechGramReset() { calls << SeamCall("SpeechGramReset"); }
    void SpeechTrainEdit() { calls << SeamCall("SpeechTrainEdit"); }
    void SpeechTrainReset() { calls << SeamCall("SpeechTrainReset"); }
};

// The one instance.
inline SoundSeam& Sound() {
    static SoundSeam seam;
    return seam;
}

}  // namespace rvz
