#include "audio/speech_settings.h"

#include "audio/engine_detection.h"
#include "audio/state.h"
#include "audio/tts4.h"
#include "core/error.h"
#include "core/state.h"
#include "platform/speech.h"
#include "prefs/catalogue.h"
#include "prefs/state.h"
#include "prefs/typed_access.h"

namespace rvz {

namespace {

// The catalogue's row of a speech value: its name and the value a save leaves out.
const PrefEntry& Row(const char* name) {
    const PrefEntry* row = FindPref(QString::fromLatin1(name));
    if (!row) Raise(err::InvalidCall);
    return *row;
}

QString Section() { return Core().PlayerName; }

int ReadInteger(const char* name, int defaultValue) {
    return IniReadInteger(Section(), QString::fromUtf8(Row(name).name), defaultValue);
}

int ReadLong(const char* name, int defaultValue) { return IniReadLong(Section(), QString::fromUtf8(Row(name).name), defaultValue); }

// A stored speed, pitch or volume: itself within the engine's bounds for the voice (those of the
// Speech panel's sliders), else the default: a number no version stores (a file edited by hand, a
// damaged one), or one stored for an engine that has gone, whose units differ.
int InBounds(int value, int lowest, int highest, int fallback) { return value >= lowest && value <= highest ? value : fallback; }

void WriteNumber(const char* name, int value) {
    const PrefEntry& row = Row(name);
    IniWrite(Section(), QString::fromUtf8(row.name), value, row.notStoredNumber);
}

void WriteText(const char* name, const QString& value) {
    const PrefEntry& row = Row(name);
    IniWriteString(Section(), QString::fromUtf8(row.name), value, QString::fromUtf8(row.notStoredText));
}

bool IsEnglish(const QString& language) {
    return language.compare(QLatin1String("en"), Qt::CaseInsensitive) == 0 ||
           language.startsWith(QLatin1String("en-"), Qt::CaseInsensitive);
}

struct VoiceChoice {
    QString name;
    int number = 0;
};

// The newest engine's default voices, as positions of its list: the host the first voice in name
// order, the opponent the second (the first again when there is only one). Every text the game
// speaks is English, so English voices come first: the host the first English voice, the opponent
// the next one, else the first voice that is not the host's.
std::pair<int, int> DefaultMS5Positions() {
    const AudioState& a = Audio();
    int host = 0;
    int opponent = 0;
    for (int p = 1; p <= a.MS5VoiceCount && opponent == 0; ++p) {
        if (!IsEnglish(a.MS5VoiceLanguage[p])) continue;
        if (host == 0)
            host = p;
        else
            opponent = p;
    }
    if (host == 0) host = 1;
    if (opponent == 0) opponent = a.MS5VoiceCount < 2 ? 1 : (host == 1 ? 2 : 1);
    return {host, opponent};
}

// The default voice of a slot for an engine (engine 0: none).
VoiceChoice DefaultVoice(int engine, int voice) {
    const AudioState& a = Audio();
    switch (engine) {
        case kWinSpeechEngine:
            return {QStringLiteral("Standard Voice"), 0};
        case kTts4Engine: {
            // The host the second listed voice (the first when there is only one), the opponent
            // the first.
            const int p = voice == kHostVoice && a.MS4VoiceCount >= 2 ? 2 : 1;
            return {a.MS4VoiceName[p], p};
        }
        case kSapi5Engine: {
            const auto [host, opponent] = DefaultMS5Positions();
            const int p = voice == kHostVoice ? host : opponent;
            return {a.MS5VoiceName[p], a.MS5VoiceIndex[p]};
        }
        default:
            return {};
    }
}

void SetDefaultVoice(int voice) {
    SpeechSettings& w = Audio().WorkSpeechData;
    if (w.SpeechEngine < kWinSpeechEngine || w.SpeechEngine > kSapi5Engine) return;
    const VoiceChoice choice = DefaultVoice(w.SpeechEngine, voice);
    w.VoiceName[voice] = choice.name;
    w.VoiceNumber[voice] = choice.number;
}

void SetDefaultNames(int engine) {
    SpeechSettings& w = Audio().WorkSpeechData;
    for (const int voice : {kHostVoice, kOpponentVoice}) {
        const VoiceChoice choice = DefaultVoice(engine, voice);
        w.VoiceName[voice] = choice.name;
        w.VoiceNumber[voice] = choice.number;
    }
}

}  // namespace

void ReadSpeechRegistry() {
    AudioState& a = Audio();
    SpeechSettings& w = a.WorkSpeechData;
    try {
        int engine = ReadInteger("SpeechEngine", -1);
        int mode = ReadInteger("SpeechModeType", 2);
        // Values no version stores: the best engine, Standard mode.
        if (engine < -1 || engine > kSapi5Engine) engine = -1;
        if (mode < -2 || mode > 2) mode = 2;
        w.SpeechEngine = engine;
        w.SpeechModeType = mode;
        if (!a.EngineInstalled[0]) {
            w.SpeechEngine = kNoSpeechEngine;
            w.SpeechModeType = 0;
        } else {
            // An engine that has gone gives way to the best one; a stored 0 (no speech) stays.
            if (w.SpeechEngine != -1 && !a.EngineInstalled[w.SpeechEngine]) w.SpeechEngine = -1;
            if (w.SpeechEngine == -1) {
                w.SpeechEngine = a.BestSpeechEngine;
                w.SpeechModeType = 2;
                w.VoiceNumber[kHostVoice] = kVoiceNotStored;
                w.VoiceNumber[kOpponentVoice] = kVoiceNotStored;
            } else {
                w.VoiceNumber[kHostVoice] = ReadInteger("SpeechHostNum", kVoiceNotStored);
                w.VoiceName[kHostVoice] = IniReadString(Section(), QString::fromUtf8(Row("SpeechHostName").name), QString());
                w.VoiceNumber[kOpponentVoice] = ReadInteger("SpeechOppNum", kVoiceNotStored);
                w.VoiceName[kOpponentVoice] = IniReadString(Section(), QString::fromUtf8(Row("SpeechOppName").name), QString());
                // The newest engine's voices are found by name: their numbers change as voices
                // come and go. The last match wins.
                if (w.SpeechEngine == kSapi5Engine) {
                    for (int p = 1; p <= a.MS5VoiceCount; ++p) {
                        for (const int voice : {kHostVoice, kOpponentVoice})
                            if (a.MS5VoiceName[p] == w.VoiceName[voice]) w.VoiceNumber[voice] = a.MS5VoiceIndex[p];
                    }
                }
            }
            // A slot whose voice was not stored gets the engine's default voice, each on its own:
            // a stored host with the opponent missing would leave the opponent silent.
            if (w.VoiceNumber[kHostVoice] == kVoiceNotStored && w.VoiceNumber[kOpponentVoice] == kVoiceNotStored) {
                SetSpchNameDefaults();
            } else {
                for (const int voice : {kHostVoice, kOpponentVoice})
                    if (w.VoiceNumber[voice] == kVoiceNotStored) SetDefaultVoice(voice);
            }
            SetSpchPSVDefaults();
            // Host first, then the opponent: speed, pitch, volume.
            for (const int voice : {kHostVoice, kOpponentVoice}) {
                const bool host = voice == kHostVoice;
                w.Speed[voice] = InBounds(ReadInteger(host ? "SpeechHostSpeed" : "SpeechOppSpeed", w.SpeedDefault[voice]),
                                          w.SpeedMin[voice], w.SpeedMax[voice], w.SpeedDefault[voice]);
                w.Pitch[voice] = InBounds(ReadInteger(host ? "SpeechHostPitch" : "SpeechOppPitch", w.PitchDefault[voice]),
                                          w.PitchMin[voice], w.PitchMax[voice], w.PitchDefault[voice]);
                w.Volume[voice] = InBounds(ReadLong(host ? "SpeechHostVol" : "SpeechOppVol", w.VolumeDefault[voice]),
                                           w.VolumeMin[voice], w.VolumeMax[voice], w.VolumeDefault[voice]);
            }
        }
        a.SpeechData = w;
        // Safe mode: nothing is spoken this run, but a save writes back the mode found here, so
        // speech is not switched off for good.
        a.SpeechSilencedBySafeMode = Prefs().SafeModeActive;
        a.ModeBeforeSafeMode = a.SpeechData.SpeechModeType;
        if (a.SpeechSilencedBySafeMode) a.SpeechData.SpeechModeType = 0;
        if (Prefs().LegacySettingsSection) WriteSpeechRegistry();
    } catch (...) {
        ReportCurrentError(Where("Soundproc:ReadSpeechRegistry"));
    }
}

void WriteSpeechRegistry() {
    try {
        const AudioState& a = Audio();
        const SpeechSettings& d = a.SpeechData;
        const int mode = a.SpeechSilencedBySafeMode && d.SpeechModeType == 0 ? a.ModeBeforeSafeMode : d.SpeechModeType;
        WriteNumber("SpeechEngine", d.SpeechEngine);
        WriteNumber("SpeechModeType", mode);
        WriteNumber("SpeechHostSpeed", d.Speed[kHostVoice]);
        WriteNumber("SpeechHostPitch", d.Pitch[kHostVoice]);
        WriteNumber("SpeechHostVol", d.Volume[kHostVoice]);
        WriteNumber("SpeechOppSpeed", d.Speed[kOpponentVoice]);
        WriteNumber("SpeechOppPitch", d.Pitch[kOpponentVoice]);
        WriteNumber("SpeechOppVol", d.Volume[kOpponentVoice]);
        WriteText("SpeechHostName", d.VoiceName[kHostVoice]);
        WriteText("SpeechOppName", d.VoiceName[kOpponentVoice]);
        WriteNumber("SpeechHostNum", d.VoiceNumber[kHostVoice]);
        WriteNumber("SpeechOppNum", d.VoiceNumber[kOpponentVoice]);
    } catch (...) {
        ReportCurrentError(Where("Soundproc:WriteSpeechRegistry"));
    }
}

void HoldSpeechData() {
    try {
        Audio().HeldSpeechData = Audio().SpeechData;
    } catch (...) {
        ReportCurrentError(Where("Soundproc:HoldSpeechData"));
    }
}

void RecoverSpeechConfig() {
    try {
        Audio().SpeechData = Audio().HeldSpeechData;
    } catch (...) {
        ReportCurrentError(Where("Soundproc:RecoverSpeechConfig"));
    }
}

void SetSpchNameDefaults() {
    try {
        switch (Audio().WorkSpeechData.SpeechEngine) {
            case kWinSpeechEngine: SetWSDefNames(); break;
            case kTts4Engine: SetMS4DefNames(); break;
            case kSapi5Engine: SetMS5DefNames(); break;
            default: break;
        }
    } catch (...) {
        ReportCurrentError(Where("Soundproc:SetSpchNameDefaults"));
    }
}

void SetSpchPSVDefaults() {
    try {
        switch (Audio().WorkSpeechData.SpeechEngine) {
            case kWinSpeechEngine:
                CheckWSEngineOpen();
                SetWSDefPSV(kHostVoice);
                SetWSDefPSV(kOpponentVoice);
                break;
            case kTts4Engine:
                SetMS4DefPSV(kHostVoice);
                SetMS4DefPSV(kOpponentVoice);
                break;
            case kSapi5Engine:
                SetMS5DefPSV(kHostVoice);
                SetMS5DefPSV(kOpponentVoice);
                break;
            default: break;
        }
    } catch (...) {
        ReportCurrentError(Where("Soundproc:SetSpchPSVDefaults"));
    }
}

void SetWSDefNames() {
    try {
        SetDefaultNames(kWinSpeechEngine);
    } catch (...) {
        ReportCurrentError(Where("Soundproc:SetWSDefNames"));
    }
}

void SetMS4DefNames() {
    try {
        SetDefaultNames(kTts4Engine);
    } catch (...) {
        ReportCurrentError(Where("Soundproc:SetMS4DefNames"));
    }
}

void SetMS5DefNames() {
    try {
        SetDefaultNames(kSapi5Engine);
    } catch (...) {
        ReportCurrentError(Where("Soundproc:SetMS5DefNames"));
    }
}

void SetWSDefPSV(int voice) {
    try {
        SpeechSettings& w = Audio().WorkSpeechData;
        const bool host = voice == kHostVoice;
        w.SpeedMax[voice] = 255;
        w.SpeedDefault[voice] = host ? 255 : 215;
        w.SpeedMin[voice] = 0;
        w.PitchMax[voice] = 255;
        w.PitchDefault[voice] = host ? 55 : 204;
        w.PitchMin[voice] = 0;
        w.VolumeMax[voice] = 255;
        w.VolumeDefault[voice] = Audio().WSInitialVolume;
        w.VolumeMin[voice] = 0;
    } catch (...) {
        ReportCurrentError(Where("Soundproc:SetWSDefPSV", voice));
    }
}

void SetMS4DefPSV(int voice) {
    try {
        SpeechSettings& w = Audio().WorkSpeechData;
        speech::SpeechEngine& control = TTS4().Control();
        // The engine in the voice's own mode; it stays there (speech output picks its mode
        // before each utterance).
        if (!control.SelectVoice(Audio().MS4VoiceIndex[w.VoiceNumber[voice]])) Raise(err::InvalidPropertyValue);
        const speech::SpeechBounds b = control.Bounds();
        w.PitchMin[voice] = b.pitch.lowest;
        w.PitchDefault[voice] = b.pitch.current;
        w.PitchMax[voice] = b.pitch.highest;
        w.SpeedMin[voice] = b.speed.lowest;
        w.SpeedDefault[voice] = CLng(b.speed.current * 1.2);
        w.SpeedMax[voice] = b.speed.highest;
        w.VolumeMin[voice] = b.volume.lowest / 10;
        w.VolumeDefault[voice] = b.volume.current / 10;
        w.VolumeMax[voice] = b.volume.highest / 10;
    } catch (...) {
        ReportCurrentError(Where("Soundproc:SetMS4DefPSV", voice));
    }
}

void SetMS5DefPSV(int voice) {
    try {
        SpeechSettings& w = Audio().WorkSpeechData;
        w.SpeedMax[voice] = 10;
        w.SpeedDefault[voice] = 2;
        w.SpeedMin[voice] = -10;
        w.PitchMax[voice] = 10;
        w.PitchDefault[voice] = 0;
        w.PitchMin[voice] = -10;
        w.VolumeMax[voice] = 100;
        w.VolumeDefault[voice] = 100;
        w.VolumeMin[voice] = 0;
    } catch (...) {
        ReportCurrentError(Where("Soundproc:SetMS5DefPSV", voice));
    }
}

void ResetPSV(int voice) {
    try {
        SpeechSettings& w = Audio().WorkSpeechData;
        w.Pitch[voice] = w.PitchDefault[voice];
        w.Speed[voice] = w.SpeedDefault[voice];
        w.Volume[voice] = w.VolumeDefault[voice];
    } catch (...) {
        ReportCurrentError(Where("Soundproc:ResetPSV", voice));
    }
}

}  // namespace rvz
