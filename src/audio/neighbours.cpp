#include "audio/neighbours.h"

namespace rvz {

AudioNeighbourSet& AudioNeighbours() {
    static AudioNeighbourSet set;
    return set;
}

void ResetAudioNeighbours() { AudioNeighbours() = AudioNeighbourSet{}; }

}  // namespace rvz
