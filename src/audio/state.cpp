/*
 * Builds the one shared sound state on first use.
 */
#include "audio/state.h"

namespace rvz {

AudioState& Audio() {
    static AudioState state;
    return state;
}

// Assigns in place, so references from Audio() stay valid.
void ResetAudio() { Audio() = AudioState{}; }

}  // namespace rvz
