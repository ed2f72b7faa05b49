// The hidden form Icons: never shown, it is the window other parts need one for. Its own
// behaviour is here: the guard when it loads (a late reference during or after the shut-down ends
// the program), the guard when it unloads (it stays until the program ends), the EventCatcher timer
// that notices a vanished online peer while a message box is up, and the mixer's notices handed on
// to the speaker mixer's watch.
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

    // A mixer notice: the mute control's id re-reads the mute, the volume control's the volume;
    // any other control is ignored. The mixer handle is not used.
    void MixerControlChanged(int mixerHandle, std::int32_t controlId);

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    void EventCatcher_Timer();
};

// The one instance, loaded at its first reference.
IconsForm& Icons();

}  // namespace rvz
