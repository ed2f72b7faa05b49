#include "audio/tts4.h"

#include "audio/state.h"
#include "core/error.h"

namespace rvz {

TTS4Form::TTS4Form() { setObjectName(QStringLiteral("TTS4")); }

void TTS4Form::Form_Load() {
    // The engine's events arrive on the window thread; the utterance's number stands for the
    // low half of the time stamp.
    speech::SpeechEngine& engine = Control();
    connect(&engine, &speech::SpeechEngine::Started, this, [this](int utterance) { TTS4_AudioStart(0, utterance); });
    connect(&engine, &speech::SpeechEngine::Ended, this, [this](int utterance) { TTS4_AudioStop(0, utterance); });
}

void TTS4Form::TTS4_AudioStart(std::int32_t high, std::int32_t low) {
    try {
        Audio().MS4Speaking = true;
    } catch (...) {
        ReportCurrentError(Where("Tts4:TTS4_AudioStart", high, low));
    }
}

void TTS4Form::TTS4_AudioStop(std::int32_t high, std::int32_t low) {
    try {
        Audio().MS4Speaking = false;
    } catch (...) {
        ReportCurrentError(Where("Tts4:TTS4_AudioStop", high, low));
    }
}

TTS4Form& TTS4() { return FormInstance<TTS4Form>(); }

}  // namespace rvz
