// What the game said and played, for the tests above the audio: the newest engine's stand-in (two
// voices, the host's 0 and the opponent's 1) and the effect player's stand-in, installed fresh,
// with the gates open (a wave device, the newest engine found, Standard mode, effects on, nothing
// muted), so that the game's own SpeakOut and PlaySoundEffect run. What the stand-ins were asked is
// kept in one record, in the order it happened, written as the calls were named before the audio
// was built: "SpeakOut(1, I have knocked)" for an utterance in the opponent's voice (the words
// without the engine's marks), "PlaySoundEffect(knock.wav, False, False)" for an effect played (its
// bell and wait as the request gave them), "Stop" for a speech cut off.
#pragma once

#include "audio/engine_detection.h"
#include "audio/state.h"
#include "support/call_record.h"
#include "core/state.h"
#include "platform/sound.h"
#include "platform/speech.h"
#include "prefs/state.h"
#include "support/platform_doubles.h"

#include <QStringList>

#include <memory>

namespace rvz::testing {

// The record of the stand-ins installed last (a test may clear it).
inline QStringList& SoundCalls() {
    static QStringList calls;
    return calls;
}

struct SoundStandIns {
    speech::ScriptedEngine* engine = nullptr;
    sound::ScriptedEffectPlayer* player = nullptr;
};

// Fresh stand-ins, the record emptied, the gates open. The audio's state is reset first.
inline SoundStandIns InstallSoundRecord() {
    SoundCalls().clear();
    ResetAudio();
    auto engine = std::make_unique<speech::ScriptedEngine>(speech::kVersion5Engine);
    engine->voices = {{QStringLiteral("Host"), QStringLiteral("Stand-in"), QStringLiteral("en")},
                      {QStringLiteral("Opponent"), QStringLiteral("Stand-in"), QStringLiteral("en")}};
    auto selected = std::make_shared<int>(-1);
    engine->onCall = [selected](const QString& call) {
        static const QString select = QStringLiteral("SelectVoice(");
        static const QString speak = QStringLiteral("Speak(");
        if (call.startsWith(select)) {
            *selected = call.mid(select.size()).chopped(1).toInt();
        } else if (call.startsWith(speak)) {
            const QString words = speech::ReadMarks(call.mid(speak.size()).chopped(1)).Text();
            SoundCalls() << QStringLiteral("SpeakOut(%1, %2)").arg(*selected).arg(words);
        } else if (call == QLatin1String("Stop")) {
            SoundCalls() << call;
        }
    };
    auto player = std::make_unique<sound::ScriptedEffectPlayer>();
    player->onCall = [](const QString& call) {
        static const QString play = QStringLiteral("Play(");
        if (!call.startsWith(play)) return;
        const QString file = call.mid(play.size()).section(QStringLiteral(", "), 0, -2);
        SoundCalls() << CallText("PlaySoundEffect", file, Audio().EffectBell, Audio().EffectWait);
    };
    const SoundStandIns made{engine.get(), player.get()};
    speech::SetEngine(speech::kVersion5Engine, std::move(engine));
    sound::SetEffectPlayer(std::move(player));

    Core().WaveDevicePresent = true;
    Prefs().SoundEnabled = true;
    AudioState& a = Audio();
    a.EngineInstalled[kSapi5Engine] = CheckMS5Installed();
    a.EngineInstalled[0] = a.EngineInstalled[kSapi5Engine];
    a.BestSpeechEngine = kSapi5Engine;
    SpeechSettings& d = Audio().SpeechData;
    d.SpeechEngine = kSapi5Engine;
    d.SpeechModeType = 2;
    d.VoiceNumber[kHostVoice] = 0;
    d.VoiceNumber[kOpponentVoice] = 1;
    for (const int voice : {kHostVoice, kOpponentVoice}) {
        d.Speed[voice] = 2;
        d.Volume[voice] = 100;
    }
    return made;
}

}  // namespace rvz::testing
