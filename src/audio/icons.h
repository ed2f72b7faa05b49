// The hidden form Icons: never shown, it is the window other parts need one for. Its own
// behaviour is here: the guard when it loads (a late reference during or after the shut-down ends
// the program), the guard when it unloads (it stays until the program ends), the EventCatcher timer
// that notices a vanished online peer while a message box is up, the mixer's notices handed on
// to the speaker mixer's watch, WinSpeech's end-of-speech notice, and the listen triggers of voice
// commands (audio/listen.h).
#pragma once

#include "platform/events.h"
#include "platform/forms.h"

#include <cstdint>

namespace rvz {

class IconsForm final : public Form {
public:
    IconsForm();

    // 1 ms, disabled at start; the message box switches it on while an online game's link lives.
    Timer EventCatcher{this};
    // One-shot, 1 ms, disabled at start: a recognised phrase is acted on from the tick after its
    // event (the table's commands, the buttons of a window, the message box's buttons).
    Timer MainListenTrigger{this};
    Timer DialogListenTrigger{this};
    Timer DialogListen2Trigger{this};

    // A mixer notice: the mute control's id re-reads the mute, the volume control's the volume;
    // any other control is ignored. The mixer handle is not used. A notice while the mixer reads
    // the output (the sound server is there) plays again the music that stopped for want of sound.
    void MixerControlChanged(int mixerHandle, std::int32_t controlId);

    // WinSpeech's notice at the end of its speech: it is no longer speaking, the wave-out volume
    // goes back to the start's, and the notice is not wanted again until the next utterance.
    void VScroll1_Change();

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    void EventCatcher_Timer();
};

// The one instance, loaded at its first reference.
IconsForm& Icons();

}  // namespace rvz
