#include "audio/engine_detection.h"

#include "audio/state.h"
#include "audio/tts4.h"
#include "core/error.h"
#include "core/state.h"
#include "platform/speech.h"

#include <utility>

namespace rvz {

void CheckEngines() {
    AudioState& a = Audio();
    try {
        a.BestSpeechEngine = kNoSpeechEngine;
        a.EngineInstalled[0] = false;
        a.EngineInstalled[kWinSpeechEngine] = CheckWSInstalled();
        if (a.EngineInstalled[kWinSpeechEngine]) a.BestSpeechEngine = kWinSpeechEngine;
        a.EngineInstalled[kTts4Engine] = CheckMS4Installed();
        if (a.EngineInstalled[kTts4Engine]) a.BestSpeechEngine = kTts4Engine;
        a.EngineInstalled[kSapi5Engine] = CheckMS5Installed();
        if (a.EngineInstalled[kSapi5Engine]) a.BestSpeechEngine = kSapi5Engine;
        if (a.BestSpeechEngine > 0) a.EngineInstalled[0] = true;
    } catch (...) {
        ReportCurrentError(Where("Soundproc:CheckEngines"));
    }
}

bool CheckWSInstalled() {
    bool installed = false;
    try {
        // The engine's presence stands for the library and its dictionaries.
        if (!Core().WaveDevicePresent || !speech::Engine(speech::kWinSpeech).Present()) return false;
        CheckWSEngineOpen();
        if (Audio().WSEngineOpen) {
            installed = true;
            Audio().WSInitialVolume = CheckInt16(speech::Engine(speech::kWinSpeech).Bounds().volume.current);
        }
    } catch (...) {
    }
    return installed;
}

void CheckWSEngineOpen() {
    AudioState& a = Audio();
    if (a.WSEngineOpen) return;
    try {
        speech::SpeechEngine& engine = speech::Engine(speech::kWinSpeech);
        a.WSEngineOpen = engine.Present();
        // What a failed open may have left queued goes.
        if (!a.WSEngineOpen) engine.Stop();
    } catch (...) {
        a.WSEngineOpen = false;
        PassOverFailure([] { speech::Engine(speech::kWinSpeech).Stop(); });
    }
}

bool CheckMS4Installed() {
    AudioState& a = Audio();
    a.MS4VoiceCount = 0;
    try {
        // The engine's presence stands for its files.
        if (!Core().WaveDevicePresent || !speech::Engine(speech::kVersion4Engine).Present()) return false;
        // The voices of the engine on the form (loaded now), its modes in their order; modes of
        // other engines are passed over. More voices than the table holds: the first are listed.
        const QList<speech::SpeechVoice> modes = TTS4().Control().Voices();
        for (int i = 1; i <= modes.size() && a.MS4VoiceCount < kMaxListedVoices; ++i) {
            const speech::SpeechVoice& mode = modes.at(i - 1);
            if (mode.engine != QLatin1String(kTts4VoiceEngine)) continue;
            ++a.MS4VoiceCount;
            a.MS4VoiceIndex[a.MS4VoiceCount] = i - 1;
            a.MS4VoiceName[a.MS4VoiceCount] = mode.name;
        }
        return a.MS4VoiceCount >= 1;
    } catch (...) {
        return false;
    }
}

bool CheckMS5Installed() {
    AudioState& a = Audio();
    try {
        a.MS5VoiceCount = 0;
        // Without a wave output no voice is listed and the answer is no, so the engine is not even
        // asked: its library readies itself through the sound server, which may be one that took
        // the connection and does not answer.
        if (!Core().WaveDevicePresent) return false;
        // The engine's presence stands for its shared files.
        if (!speech::Engine(speech::kVersion5Engine).Present()) return false;
        // The host's and the opponent's voice objects: both speak through the one engine, which
        // takes its voice before each utterance.
        a.MS5VoicesCreated = true;
        const QList<speech::SpeechVoice> voices = speech::Engine(speech::kVersion5Engine).Voices();
        // The first voices the table holds are listed (espeak-ng offers more than that).
        for (int k = 0; k < voices.size() && a.MS5VoiceCount < kMaxListedVoices; ++k) {
            const speech::SpeechVoice& voice = voices.at(k);
            if (voice.name == QLatin1String(kSampleVoice)) continue;
            ++a.MS5VoiceCount;
            a.MS5VoiceIndex[a.MS5VoiceCount] = k;
            a.MS5VoiceName[a.MS5VoiceCount] = voice.name;
            a.MS5VoiceLanguage[a.MS5VoiceCount] = voice.language;
        }
        if (a.MS5VoiceCount < 1) return false;
        // Names in ascending order by character code; equal names keep their list order.
        for (bool changed = true; changed;) {
            changed = false;
            for (int i = 1; i < a.MS5VoiceCount; ++i) {
                if (a.MS5VoiceName[i] > a.MS5VoiceName[i + 1]) {
                    std::swap(a.MS5VoiceName[i], a.MS5VoiceName[i + 1]);
                    std::swap(a.MS5VoiceIndex[i], a.MS5VoiceIndex[i + 1]);
                    std::swap(a.MS5VoiceLanguage[i], a.MS5VoiceLanguage[i + 1]);
                    changed = true;
                }
            }
        }
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace rvz
