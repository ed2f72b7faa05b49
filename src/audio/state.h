// The sound subsystem's own state: one struct, reached through Audio(), reset by tests.
#pragma once

#include <cstdint>

namespace rvz {

struct AudioState {
    // --- The speaker mixer (MuteChecker)
    // The mixer open since start-up (0 none).
    int MixerHandle = 0;
    // The ids of the speakers' mute and volume controls; 0 while not found.
    std::int32_t MuteControlID = 0;
    std::int32_t VolumeControlID = 0;
    // The mute control was last read as on; the volume control was last read as 0. Both start
    // false, so without a mixer the sound is never held back.
    bool SpeakersMuted = false;
    bool SpeakersVolumeZero = false;

    // --- The version-4 engine
    // It is producing audio (its start and stop events).
    bool MS4Speaking = false;
};

AudioState& Audio();
void ResetAudio();

}  // namespace rvz
