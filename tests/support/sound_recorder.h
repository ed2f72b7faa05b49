// The sound subsystem as the core's tests see it: the seam's fields and recorded calls, and the
// members the audio answers itself in the program (the speaker mixer's watch, the hidden form's
// EventCatcher) recorded the same way, so that a core test sees what the core asked.
#pragma once

#include "audio/sound_seam.h"
#include "core/seam_record.h"

namespace rvz::testing {

class SoundRecorder final : public SoundSeam {
public:
    bool eventCatcherEnabled = false;

    void SetEventCatcherEnabled(bool on) override { eventCatcherEnabled = on; }
    void InitMuteCheck() override { calls << SeamCall("InitMuteCheck"); }
    void CloseMuteCheck() override { calls << SeamCall("CloseMuteCheck"); }
};

}  // namespace rvz::testing
