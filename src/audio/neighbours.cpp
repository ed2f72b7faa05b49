#include "audio/neighbours.h"

namespace rvz {

namespace {

AudioNeighbourSet Neutral() {
    static AudioAutoModeNeighbour autoModes;
    static AudioWindowNeighbour window;
    return {&autoModes, &window};
}

}  // namespace

AudioNeighbourSet& AudioNeighbours() {
    static AudioNeighbourSet set = Neutral();
    return set;
}

void ResetAudioNeighbours() { AudioNeighbours() = Neutral(); }

}  // namespace rvz
