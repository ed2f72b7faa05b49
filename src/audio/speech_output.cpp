#include "audio/speech_output.h"

#include "audio/engine_detection.h"
#include "audio/icons.h"
#include "audio/mute_checker.h"
#include "audio/neighbours.h"
#include "audio/sound_effects.h"
#include "audio/state.h"
#include "audio/tts4.h"
#include "core/error.h"
#include "core/state.h"
#include "core/waiting.h"
#include "model/auto_state.h"
#include "platform/events.h"
#include "platform/sound.h"
#include "platform/speech.h"
#include "prefs/state.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QList>
#include <QTimer>

#include <functional>

namespace rvz {

namespace {

// --- The marked texts

// The version-4 engine's inline tags: volume (in its tenths), pitch and speed before the text.
QString Tts4Text(const SpeechSettings& d, int s, const QString& text) {
    return QStringLiteral("\\vol=") + QString::number(static_cast<qint64>(d.Volume[s]) * 10) + QStringLiteral("\\\\pit=") +
           QString::number(d.Pitch[s]) + QStringLiteral("\\\\spd=") + QString::number(d.Speed[s]) + QStringLiteral("\\") + text;
}

// The newest engine's pitch mark before the text; rate and volume are the voice's own settings.
QString Sapi5Text(const SpeechSettings& d, int s, const QString& text) {
    return QStringLiteral("<pitch absmiddle=\"") + QString::number(d.Pitch[s]) + QStringLiteral("\">") + text;
}

// --- The engines' events of one utterance

// Routes the start and the end of one utterance to their handlers, then lets go, as the engine's
// notice registered before each utterance did.
void FollowUtterance(speech::SpeechEngine& engine, int utterance, std::function<void(int)> onStart,
                     std::function<void(int)> onEnd) {
    auto* follower = new QObject(&engine);
    QObject::connect(&engine, &speech::SpeechEngine::Started, follower, [utterance, onStart](int n) {
        if (n == utterance && onStart) onStart(n);
    });
    QObject::connect(&engine, &speech::SpeechEngine::Ended, follower, [utterance, onEnd, follower](int n) {
        if (n != utterance) return;
        follower->deleteLater();
        if (onEnd) onEnd(n);
    });
}

// Speaking a file with the host's voice object: the effect player plays it; its end is the
// stream's end.
void SpeakFile(const QString& file) {
    sound::EffectPlayer& player = sound::Effects();
    auto* follower = new QObject(&player);
    QObject::connect(&player, &sound::EffectPlayer::Finished, follower, [follower] {
        follower->deleteLater();
        TTS5a_EndStream(0, 0);
    });
    if (!player.Play(file, false)) {
        delete follower;
        Raise(err::FileNotFound);
    }
}

// --- Waiting for quiet

// The event loops of the waits in progress, innermost last.
QList<QEventLoop*>& QuietLoops() {
    static QList<QEventLoop*> loops;
    return loops;
}

// Whether the sound last started has ended, by its kind.
bool SoundOver() {
    AudioState& a = Audio();
    switch (a.SoundState) {
        case 0: return true;
        case kKindEffect: return SilenceExists();
        case kKindWinSpeech: return !a.WSSpeaking;
        case kKindTts4:
            if (a.MS4Speaking && !IsMS4Speaking()) a.MS4Speaking = false;
            return !a.MS4Speaking;
        case kKindSapi5: return !a.MS5Speaking;
        default: return false;
    }
}

// Sleeps in the event loop until something that may end the sound happens (an end event, the
// effect's end, a flag cleared) or ms have passed.
void SleepForSoundNews(qint64 ms) {
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    const int kind = Audio().SoundState;
    if (kind == kKindEffect)
        QObject::connect(&sound::Effects(), &sound::EffectPlayer::Finished, &loop, &QEventLoop::quit);
    else if (kind >= kKindWinSpeech && kind <= kKindSapi5)
        QObject::connect(&speech::Engine(kind - 1), &speech::SpeechEngine::Ended, &loop, &QEventLoop::quit);
    limit.start(static_cast<int>(ms));
    QuietLoops().append(&loop);
    {
        YieldScope scope;
        loop.exec();
    }
    QuietLoops().removeOne(&loop);
}

void ReportEvent(const char* where, std::int32_t stream, double position) {
    ReportCurrentError(Where(where, stream, position));
}

}  // namespace

void WakeQuietWaits() {
    for (QEventLoop* loop : QuietLoops()) loop->quit();
}

void SpeakOut(int speaker, const QString& text) {
    try {
        const CoreState& core = Core();
        const AudioState& a = Audio();
        // Every condition is looked at, as the mixer's answer is.
        const bool marked = text.startsWith(QLatin1String("<none>"));
        const bool noDevice = !core.WaveDevicePresent;
        const bool speakersOff = SoundIsOff();
        const bool muted = a.SpeechMuted;
        const bool asleep = core.StartAsleep;
        // The desktop's close and a forced end stopped speech and wait for none: the desktop ends
        // the program soon after it asked.
        const bool ending = core.ForcedEnd;
        if (marked || noDevice || speakersOff || muted || asleep || ending) return;

        const AutoModeState& automatic = AutoState();
        if (!text.isEmpty() && a.SpeechData.SpeechModeType > 0 && !(automatic.AutoActive && automatic.AutoDisplayQuiet)) {
            if (automatic.TutorialMode && automatic.TutorialNarration > 0) AudioNeighbours().autoModes->DescribeScenarioTrack(4);
            switch (Audio().SpeechData.SpeechEngine) {
                case kWinSpeechEngine: WSSpeak(speaker, text); break;
                case kTts4Engine: MS4Speak(speaker, text); break;
                case kSapi5Engine: MS5Speak(speaker, text); break;
                default: break;
            }
        }
        // The message box's pending speech is used up.
        Core().SpeechText.clear();
    } catch (...) {
        ReportCurrentError(Where("Soundproc:SpeakOut", speaker, text));
    }
}

void WSSpeak(int speaker, const QString& text) {
    try {
        if (!Audio().WSEngineOpen) CheckWSEngineOpen();
        if (Audio().EngineInstalled[kWinSpeechEngine]) SoundPlay(kKindWinSpeech, speaker, text);
    } catch (...) {
        ReportCurrentError(Where("Soundproc:WSSpeak", speaker, text));
    }
}

void MS4Speak(int speaker, const QString& text) {
    try {
        SoundPlay(kKindTts4, speaker, text);
    } catch (...) {
        ReportCurrentError(Where("Soundproc:MS4Speak", speaker, text));
    }
}

void MS5Speak(int speaker, const QString& text) {
    try {
        SoundPlay(kKindSapi5, speaker, text);
    } catch (...) {
        ReportCurrentError(Where("Soundproc:MS5Speak", speaker, text));
    }
}

void SoundPlay(int kind, int speaker, const QString& text) {
    CoreState& core = Core();
    const bool mustWait = core.MustWait;
    core.MustWait = true;
    AudioState& a = Audio();
    try {
        const int s = CheckInt16(speaker);
        // The sound before is allowed to finish first, always.
        WaitForQuiet();
        const SpeechSettings& d = a.SpeechData;
        switch (kind) {
            case kKindEffect:
                a.SoundState = kKindEffect;
                PlayEffect(text);
                break;
            case kKindWinSpeech: {
                speech::SpeechEngine& engine = speech::Engine(speech::kWinSpeech);
                engine.SetPitch(d.Pitch[s]);
                engine.SetRate(d.Speed[s]);
                engine.SetVolume(d.Volume[s]);
                a.SoundState = kKindWinSpeech;
                a.WSSpeaking = true;
                const int utterance = engine.Speak(text);
                if (utterance == 0) Raise(err::InvalidCall);
                // The notice at the end of the speech reaches the hidden form.
                FollowUtterance(engine, utterance, nullptr, [](int) { Icons().VScroll1_Change(); });
                break;
            }
            case kKindTts4: {
                // The voice's mode (positions 0..100 of the table; another number fails).
                const int mode = a.MS4VoiceIndex[d.VoiceNumber[s]];
                speech::SpeechEngine& control = TTS4().Control();
                if (control.SelectedVoice() != mode && !control.SelectVoice(mode)) Raise(err::InvalidPropertyValue);
                a.SoundState = kKindTts4;
                a.MS4Speaking = true;
                if (control.Speak(Tts4Text(d, s, text)) == 0) Raise(err::InvalidCall);
                break;
            }
            case kKindSapi5: {
                speech::SpeechEngine& engine = speech::Engine(speech::kVersion5Engine);
                if (!a.MS5VoicesCreated) Raise(err::ObjectNotSet);
                if (s == kHostVoice || s == kOpponentVoice) {
                    if (!engine.SelectVoice(d.VoiceNumber[s])) Raise(err::InvalidPropertyValue);
                    engine.SetRate(d.Speed[s]);
                    engine.SetVolume(d.Volume[s]);
                    a.SoundState = kKindSapi5;
                    a.MS5Speaking = true;
                    const int utterance = engine.Speak(Sapi5Text(d, s, text));
                    if (utterance == 0) Raise(err::InvalidCall);
                    const bool host = s == kHostVoice;
                    FollowUtterance(
                        engine, utterance, [host](int n) { host ? TTS5a_StartStream(n, 0) : TTS5b_StartStream(n, 0); },
                        [host](int n) { host ? TTS5a_EndStream(n, 0) : TTS5b_EndStream(n, 0); });
                } else {
                    // Any other speaker: the host's voice object plays the file the text names.
                    engine.SetVolume(50);
                    a.SoundState = kKindSapi5;
                    a.MS5Speaking = true;
                    SpeakFile(text);
                }
                break;
            }
            default:
                break;
        }
    } catch (...) {
        // Nothing is spoken and the caller goes on; nothing is reported.
        switch (kind) {
            case kKindWinSpeech: a.WSSpeaking = false; break;
            case kKindTts4: a.MS4Speaking = false; break;
            case kKindSapi5: a.MS5Speaking = false; break;
            default: break;
        }
        a.SoundState = 0;
    }
    core.MustWait = mustWait;
}

void WaitForQuiet() {
    try {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            GoDoEvents();
            if (SoundOver()) break;
            const qint64 left = kQuietLimitMs - waited.elapsed();
            if (left < 0) break;
            SleepForSoundNews(left + 1);
        }
        Audio().SoundState = 0;
    } catch (...) {
        ReportCurrentError(Where("Soundproc:WaitForQuiet"));
    }
}

bool IsMS4Speaking() {
    try {
        return TTS4().Control().IsSpeaking();
    } catch (...) {
        return false;
    }
}

void ShutSpeechUp() {
    if (!Prefs().SpeechInterrupt) return;
    AudioState& a = Audio();
    PassOverFailure([&] {
        switch (a.SpeechData.SpeechEngine) {
            case kWinSpeechEngine:
                a.WSSpeaking = false;
                speech::Engine(speech::kWinSpeech).Stop();
                break;
            case kTts4Engine:
                a.MS4Speaking = false;
                TTS4().Control().Stop();
                break;
            case kSapi5Engine:
                // Both voice objects speak through the one engine: one stop purges both.
                a.MS5Speaking = false;
                if (a.MS5VoicesCreated) speech::Engine(speech::kVersion5Engine).Stop();
                break;
            default:
                break;
        }
    });
    WakeQuietWaits();
}

void CheckWSEngineClosed() {
    AudioState& a = Audio();
    if (!a.WSEngineOpen) return;
    PassOverFailure([&] {
        WaitForQuiet();
        a.WSEngineOpen = false;
        speech::Engine(speech::kWinSpeech).Stop();
    });
}

void ReleaseVoices() {
    if (!Audio().MS5VoicesCreated) return;
    PassOverFailure([] { speech::Engine(speech::kVersion5Engine).SelectVoice(-1); });
}

void TTS5a_StartStream(std::int32_t stream, double position) {
    try {
        Audio().MS5Speaking = true;
    } catch (...) {
        ReportEvent("Rovavuzi:TTS5a_StartStream", stream, position);
    }
}

void TTS5a_EndStream(std::int32_t stream, double position) {
    try {
        Audio().MS5Speaking = false;
        WakeQuietWaits();
    } catch (...) {
        ReportEvent("Rovavuzi:TTS5a_EndStream", stream, position);
    }
}

void TTS5b_StartStream(std::int32_t stream, double position) {
    try {
        Audio().MS5Speaking = true;
    } catch (...) {
        ReportEvent("Rovavuzi:TTS5b_StartStream", stream, position);
    }
}

void TTS5b_EndStream(std::int32_t stream, double position) {
    try {
        Audio().MS5Speaking = false;
        WakeQuietWaits();
    } catch (...) {
        ReportEvent("Rovavuzi:TTS5b_EndStream", stream, position);
    }
}

}  // namespace rvz
