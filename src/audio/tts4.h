// The hidden form TTS4 that holds the version-4 speech engine (engine 2), loaded the first time a
// routine touches the engine and kept until the program ends. Its two event handlers tell the rest
// of the program whether that engine is producing sound: MS4Speaking in Audio().
#pragma once

#include "platform/forms.h"
#include "platform/speech.h"

#include <cstdint>

namespace rvz {

class TTS4Form final : public Form {
public:
    TTS4Form();

    // The engine (the platform's engine 2, its stand-in in tests).
    speech::SpeechEngine& Control() { return speech::Engine(speech::kVersion4Engine); }

    // The engine begins to play audio; it stops. The two values are the halves of the engine's
    // time stamp, used only in an error report.
    void TTS4_AudioStart(std::int32_t high, std::int32_t low);
    void TTS4_AudioStop(std::int32_t high, std::int32_t low);

protected:
    void Form_Load() override;
};

// The one instance, loaded at its first reference.
TTS4Form& TTS4();

}  // namespace rvz
