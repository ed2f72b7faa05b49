/*
 * Holds the one set of interface pointers through which the audio calls upward, filled at first
 * use with do-nothing objects that live as long as the program.
 */
#include "audio/neighbours.h"

namespace rvz {

namespace {

AudioNeighbourSet Neutral() {
    static AudioAutoModeNeighbour autoModes;
    static AudioWindowNeighbour window;
    static AudioVoiceNeighbour voice;
    static AudioSpeechPanelNeighbour speechPanel;
    return {&autoModes, &window, &voice, &speechPanel};
}

}  // namespace

AudioNeighbourSet& AudioNeighbours() {
    static AudioNeighbourSet set = Neutral();
    return set;
}

void ResetAudioNeighbours() { AudioNeighbours() = Neutral(); }

}  // namespace rvz
