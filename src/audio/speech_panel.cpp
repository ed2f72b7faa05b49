/*
 * Keeps the speech panel's controls and the speech settings in step, in both directions. Filling
 * runs from Audio().SpeechData to the lists, boxes and sliders; the change events read a control,
 * write its value into SpeechData and enable the Apply button. A new engine or voice is first
 * worked out in WorkSpeechData with its defaults, then copied over SpeechData in one go, after
 * which the sliders are set again. SpeechPanelLoading is the shared guard: while it is true the
 * engine, voice and slider events return without storing anything, so that filling the panel is
 * not taken for a choice by the player.
 */
#include "audio/speech_panel.h"

#include "audio/neighbours.h"
#include "audio/speech_output.h"
#include "audio/speech_settings.h"
#include "audio/state.h"
#include "core/error.h"
#include "core/pointer.h"
#include "core/values.h"
#include "platform/basic.h"
#include "platform/recognizer.h"

#include <cstdlib>

namespace rvz {

namespace {

using Slider = AudioSpeechPanelNeighbour::Slider;

// The engine list names each engine as the player knows it. On this system the version-5 engine
// is espeak-ng (platform/speech.h), so it is listed by that name.
const QString kTts5Name = QStringLiteral("eSpeak NG");
// These names serve twice: InitConfigEngineList puts them in the list, and ChangeSpeechEngine
// compares the chosen text with them to find the engine. They must differ from each other, or the
// first comparison that fits would win.
const QString kTts4Name = QStringLiteral("Microsoft TTS v4");
const QString kWinSpeechName = QStringLiteral("WinSpeech");

// Below every bound an engine has: the lower bound is lowered first, so that no upper bound is
// ever set below it.
constexpr int kFarBelow = -9999;

// The pointer is followed without a test, so the speech panel neighbour must be in place before a
// routine here uses it.
AudioSpeechPanelNeighbour& Panel() { return *AudioNeighbours().speechPanel; }

// Going from bounds of 100 to 200 down to 10 to 50 shows why there are three steps: setting the
// upper bound to 50 at once would put it below the old lower bound of 100. With the lower bound at
// kFarBelow first, the range stays the right way round after each step.
void SetBounds(Slider slider, int voice, int low, int high) {
    AudioSpeechPanelNeighbour& panel = Panel();
    panel.SetSliderMin(slider, voice, kFarBelow);
    panel.SetSliderMax(slider, voice, high);
    panel.SetSliderMin(slider, voice, low);
}

// A twentieth of the range: 0 to 100 gives 5. Dividing by 20.0 keeps the fraction until CInt
// converts it, where integer division would already have cut a range of 19 to 0.
int LargeChange(int low, int high) { return CInt((high - low) / 20.0); }

}  // namespace

QString MicrophoneNotice() {
    // Stays false when asking the recogniser throws, so a failure is reported and then ends in the
    // general notice that recognition is not activated.
    bool noDevice = false;
    try {
        recognizer::Recognizer& recognizer = recognizer::TheRecognizer();
        noDevice = recognizer.Installed() && !recognizer.Available();
    } catch (...) {
        ReportCurrentError(Where("Soundproc:MicrophoneNotice"));
    }
    return noDevice ? QStringLiteral("No microphone (input device) was found on your system.")
                    : QStringLiteral("Speech Recognition is not activated on your system.");
}

void InitConfigEngineList() {
    try {
        const AudioState& a = Audio();
        // Entry 0 tells whether there is an engine at all; the entries of the single engines are
        // tested in add. With no engine the list is left untouched.
        if (!a.EngineInstalled[0]) return;
        AudioSpeechPanelNeighbour& panel = Panel();
        panel.ClearEngineList();
        const int inUse = a.SpeechData.SpeechEngine;
        int position = -1;
        int selection = 0;
        // Positions count only the engines really added, so a missing engine moves the later ones
        // up. With the version-5 engine and WinSpeech installed but not version 4, WinSpeech gets
        // position 1. If the engine in use is not installed, the selection stays at 0.
        const auto add = [&](int engine, const QString& name) {
            if (!a.EngineInstalled[engine]) return;
            panel.AddEngine(name);
            ++position;
            if (inUse == engine) selection = position;
        };
        add(kSapi5Engine, kTts5Name);
        add(kTts4Engine, kTts4Name);
        add(kWinSpeechEngine, kWinSpeechName);
        panel.SetEngineListIndex(selection);
    } catch (...) {
        ReportCurrentError(Where("Soundproc:InitConfigEngineList"));
    }
}

void InitSpeechConfig() {
    try {
        AudioState& a = Audio();
        AudioSpeechPanelNeighbour& panel = Panel();
        const bool installed = a.EngineInstalled[0];
        if (installed) {
            // Set here because LoadMS5Config fills its lists without setting the flag itself; the
            // other two loaders set and clear it on their own.
            a.SpeechPanelLoading = true;
            switch (a.SpeechData.SpeechEngine) {
            case kWinSpeechEngine: LoadWSConfig(); break;
            case kTts4Engine: LoadMS4Config(); break;
            case kSapi5Engine: LoadMS5Config(); break;
            default: break;
            }
            a.SpeechPanelLoading = false;
        }
        panel.ClearModeList();
        if (installed) {
            panel.AddMode(QStringLiteral("Terse Mode"));
            panel.AddMode(QStringLiteral("Standard Mode"));
            // SpeechModeType holds two things: its size is the mode's place in the list counted
            // from 1, and its sign tells whether speech is on. So 2 selects Standard Mode with the
            // box ticked, -2 selects the same mode with the box clear, and 0 gives index -1, no
            // selection.
            panel.SetEnabledBoxValue(a.SpeechData.SpeechModeType > 0 ? 1 : 0);
            panel.SetModeListIndex(std::abs(a.SpeechData.SpeechModeType) - 1);
        } else {
            // Nothing to speak with: a mode is switched off and kept, none stays none, so that
            // the next save writes back the mode as it was read.
            panel.SetVoiceFramesVisible(false);
            a.SpeechData.SpeechModeType = -std::abs(a.SpeechData.SpeechModeType);
            panel.SetEnabledBoxValue(0);
        }
        // Comes after both branches, because without an engine the mode has just been made zero or
        // negative, and that disables this control.
        panel.SetStopWhenInterruptedEnabled(a.SpeechData.SpeechModeType > 0);
    } catch (...) {
        ReportCurrentError(Where("Soundproc:InitSpeechConfig"));
    }
}

// Both slots get one entry, already selected. The flag keeps xspchvoice from treating that
// selection as a choice, which would load the voice's defaults over the stored speed, pitch and
// volume.
void LoadWSConfig() {
    try {
        AudioState& a = Audio();
        AudioSpeechPanelNeighbour& panel = Panel();
        a.SpeechPanelLoading = true;
        for (const int slot : {kHostVoice, kOpponentVoice}) panel.ClearVoiceList(slot);
        for (const int slot : {kHostVoice, kOpponentVoice}) panel.AddVoice(slot, QStringLiteral("Standard Voice"));
        for (const int slot : {kHostVoice, kOpponentVoice}) panel.SetVoiceListIndex(slot, 0);
        a.SpeechPanelLoading = false;
    } catch (...) {
        ReportCurrentError(Where("Soundproc:LoadWSConfig"));
    }
}

// Looks up each slot's stored voice name among the engine's voices and derives the voice number
// from it, so the name decides and the number stored before is overwritten.
void LoadMS4Config() {
    try {
        CheckWSEngineClosed();
        AudioState& a = Audio();
        AudioSpeechPanelNeighbour& panel = Panel();
        a.SpeechPanelLoading = true;
        for (const int slot : {kHostVoice, kOpponentVoice}) panel.ClearVoiceList(slot);
        SpeechSettings& s = a.SpeechData;
        // Voice numbers count from 1, with 0 for not found, while the list counts from 0. A name
        // found third gives number 3 and index 2; a missing one gives 0 and index -1. The loop has
        // no early exit, so of two equal names the later one is taken.
        int host = 0;
        int opponent = 0;
        for (int p = 1; p <= a.MS4VoiceCount; ++p) {
            const QString& name = a.MS4VoiceName[p];
            panel.AddVoice(kHostVoice, name);
            if (name == s.VoiceName[kHostVoice]) host = p;
            panel.AddVoice(kOpponentVoice, name);
            if (name == s.VoiceName[kOpponentVoice]) opponent = p;
        }
        s.VoiceNumber[kHostVoice] = host;
        s.VoiceNumber[kOpponentVoice] = opponent;
        // A name no longer listed: no selection, and the engine's first voice speaks.
        panel.SetVoiceListIndex(kHostVoice, host - 1);
        panel.SetVoiceListIndex(kOpponentVoice, opponent - 1);
        a.SpeechPanelLoading = false;
    } catch (...) {
        ReportCurrentError(Where("Soundproc:LoadMS4Config"));
    }
}

// Unlike LoadMS4Config this leaves SpeechPanelLoading alone. The caller has to set it, as
// InitSpeechConfig does, or the selections made at the end could reach InitVoiceName and bring in
// default values.
void LoadMS5Config() {
    try {
        CheckWSEngineClosed();
        AudioState& a = Audio();
        AudioSpeechPanelNeighbour& panel = Panel();
        for (const int slot : {kHostVoice, kOpponentVoice}) panel.ClearVoiceList(slot);
        SpeechSettings& s = a.SpeechData;
        // These are list indexes from 0, not voice numbers, and 0 doubles as the choice for a name
        // not found. The number is read from MS5VoiceIndex, which counts from 1: a name met at p =
        // 3 gives index 2 and the number held in entry 3.
        int host = 0;
        int opponent = 0;
        for (int p = 1; p <= a.MS5VoiceCount; ++p) {
            const QString& name = a.MS5VoiceName[p];
            panel.AddVoice(kHostVoice, name);
            panel.AddVoice(kOpponentVoice, name);
            if (name == s.VoiceName[kHostVoice]) host = p - 1;
            if (name == s.VoiceName[kOpponentVoice]) opponent = p - 1;
        }
        // A name no longer installed: the first voice is shown and speaks, while the stored name
        // stays until the player chooses a voice.
        s.VoiceNumber[kHostVoice] = a.MS5VoiceIndex[host + 1];
        s.VoiceNumber[kOpponentVoice] = a.MS5VoiceIndex[opponent + 1];
        panel.SetVoiceListIndex(kHostVoice, host);
        panel.SetVoiceListIndex(kOpponentVoice, opponent);
    } catch (...) {
        ReportCurrentError(Where("Soundproc:LoadMS5Config"));
    }
}

void SetSliderBounds(int voice) {
    try {
        AudioState& a = Audio();
        const SpeechSettings& s = a.SpeechData;
        // Leaves before the flag is touched, so with no engine in use the caller's
        // SpeechPanelLoading keeps its value.
        if (s.SpeechEngine == kNoSpeechEngine) return;
        AudioSpeechPanelNeighbour& panel = Panel();
        // A slider whose value falls outside its new bounds may be moved by the control itself.
        // The flag keeps SliderChanged from storing such a value over the setting.
        a.SpeechPanelLoading = true;
        SetBounds(Slider::Speed, voice, s.SpeedMin[voice], s.SpeedMax[voice]);
        SetBounds(Slider::Volume, voice, s.VolumeMin[voice], s.VolumeMax[voice]);
        SetBounds(Slider::Pitch, voice, s.PitchMin[voice], s.PitchMax[voice]);
        panel.SetSliderLargeChange(Slider::Speed, voice, LargeChange(s.SpeedMin[voice], s.SpeedMax[voice]));
        panel.SetSliderLargeChange(Slider::Volume, voice, LargeChange(s.VolumeMin[voice], s.VolumeMax[voice]));
        panel.SetSliderLargeChange(Slider::Pitch, voice, LargeChange(s.PitchMin[voice], s.PitchMax[voice]));
        a.SpeechPanelLoading = false;
    } catch (...) {
        ReportCurrentError(Where("Soundproc:SetSliderBounds", voice));
    }
}

void SetSpeechSliders() {
    try {
        AudioState& a = Audio();
        if (!a.EngineInstalled[0]) return;
        AudioSpeechPanelNeighbour& panel = Panel();
        a.SpeechPanelLoading = true;
        for (const int slot : {kHostVoice, kOpponentVoice}) {
            SetSliderBounds(slot);
            SpeechSettings& s = a.SpeechData;
            // Clamped before the sliders are set, so that setting and slider agree: a speed of 250
            // with bounds of 50 to 200 becomes 200.
            s.Speed[slot] = CheckLimits(s.Speed[slot], s.SpeedMin[slot], s.SpeedMax[slot]);
            s.Pitch[slot] = CheckLimits(s.Pitch[slot], s.PitchMin[slot], s.PitchMax[slot]);
            s.Volume[slot] = CheckLimits(s.Volume[slot], s.VolumeMin[slot], s.VolumeMax[slot]);
            // The bounds routine has ended the filling: these changes reach the slider routines,
            // which store the same values.
            const std::int32_t speed = s.Speed[slot];
            const std::int32_t pitch = s.Pitch[slot];
            const std::int32_t volume = s.Volume[slot];
            panel.SetSliderValue(Slider::Speed, slot, speed);
            panel.SetSliderValue(Slider::Pitch, slot, pitch);
            panel.SetSliderValue(Slider::Volume, slot, volume);
        }
        a.SpeechPanelLoading = false;
    } catch (...) {
        ReportCurrentError(Where("Soundproc:SetSpeechSliders"));
    }
}

// The engine is recognised by its text in the list, and a text that matches no name leaves it as
// it was. Choosing the engine already in use changes no setting but still enables Apply.
void ChangeSpeechEngine() {
    try {
        AudioState& a = Audio();
        const int old = a.SpeechData.SpeechEngine;
        const QString chosen = Panel().EngineListText();
        if (chosen == kWinSpeechName)
            a.SpeechData.SpeechEngine = kWinSpeechEngine;
        else if (chosen == kTts4Name)
            a.SpeechData.SpeechEngine = kTts4Engine;
        else if (chosen == kTts5Name)
            a.SpeechData.SpeechEngine = kSapi5Engine;
        const int engine = a.SpeechData.SpeechEngine;
        if (engine != old) {
            // The held settings belong to one engine. Coming back to that engine restores them
            // whole, mode included, instead of loading its defaults.
            if (engine == a.HeldSpeechData.SpeechEngine) {
                a.SpeechData = a.HeldSpeechData;
            } else {
                // The new set is built in the work copy: engine and mode first, then the voice
                // names, then the defaults of each slot. It replaces the settings in use only
                // after both slots have been through ResetPSV.
                SpeechSettings& w = a.WorkSpeechData;
                w.SpeechEngine = engine;
                // The mode is the one in use: the work copy may still hold an older one.
                w.SpeechModeType = a.SpeechData.SpeechModeType;
                switch (engine) {
                case kWinSpeechEngine:
                    SetWSDefNames();
                    SetWSDefPSV(kHostVoice);
                    SetWSDefPSV(kOpponentVoice);
                    break;
                case kTts4Engine:
                    SetMS4DefNames();
                    SetMS4DefPSV(kHostVoice);
                    SetMS4DefPSV(kOpponentVoice);
                    break;
                // Only the version-5 engine arrives here, because the engine can differ from the
                // old one only through one of the three names compared above.
                default:
                    SetMS5DefNames();
                    SetMS5DefPSV(kHostVoice);
                    SetMS5DefPSV(kOpponentVoice);
                    break;
                }
                ResetPSV(kHostVoice);
                ResetPSV(kOpponentVoice);
                a.SpeechData = a.WorkSpeechData;
            }
            SetSpeechSliders();
            InitSpeechConfig();
        }
        Panel().EnableApply();
    } catch (...) {
        ReportCurrentError(Where("Soundproc:ChangeSpeechEngine"));
    }
}

// Does not test SpeechPanelLoading. xspchvoice does so before calling, while xspchdef calls
// straight in to bring back the defaults of the voice already shown.
void InitVoiceName(int voice) {
    try {
        AudioState& a = Audio();
        AudioSpeechPanelNeighbour& panel = Panel();
        a.SpeechData.VoiceName[voice] = panel.VoiceListText(voice);
        // The copy is taken after the new name is stored, so that the name survives when the work
        // copy is written back below.
        a.WorkSpeechData = a.SpeechData;
        const int index = panel.VoiceListIndex(voice);
        // Each engine numbers its voices in its own way. For the third voice in the list, index 2,
        // WinSpeech stores 2, version 4 stores 3, and version 5 stores what entry 3 of
        // MS5VoiceIndex holds. The number is in the work copy before the defaults for the slot are
        // set.
        switch (a.SpeechData.SpeechEngine) {
        case kWinSpeechEngine:
            a.WorkSpeechData.VoiceNumber[voice] = index;
            SetWSDefPSV(voice);
            break;
        case kTts4Engine:
            a.WorkSpeechData.VoiceNumber[voice] = index + 1;
            SetMS4DefPSV(voice);
            break;
        case kSapi5Engine:
            a.WorkSpeechData.VoiceNumber[voice] = a.MS5VoiceIndex[index + 1];
            SetMS5DefPSV(voice);
            break;
        default: break;
        }
        ResetPSV(voice);
        a.SpeechData = a.WorkSpeechData;
        SetSpeechSliders();
    } catch (...) {
        ReportCurrentError(Where("Soundproc:InitVoiceName", voice));
    }
}

void xspcheng() {
    try {
        if (!Audio().SpeechPanelLoading) ChangeSpeechEngine();
    } catch (...) {
        ReportCurrentError(Where("Soundproc:xspcheng"));
    }
}

void xspchmode() {
    try {
        AudioSpeechPanelNeighbour& panel = Panel();
        // The reverse of InitSpeechConfig: index 1 with the box ticked gives 2, with the box clear
        // -2. Switching speech off thus keeps the mode for when it is switched on again.
        const int mode = panel.ModeListIndex() + 1;
        Audio().SpeechData.SpeechModeType = panel.EnabledBoxValue() == 1 ? mode : -mode;
        panel.EnableApply();
    } catch (...) {
        ReportCurrentError(Where("Soundproc:xspchmode"));
    }
}

void xspchvoice(int voice) {
    try {
        if (Audio().SpeechPanelLoading) return;
        InitVoiceName(voice);
        Panel().EnableApply();
    } catch (...) {
        ReportCurrentError(Where("Soundproc:xspchvoice", voice));
    }
}

void xspchdef(int voice) {
    try {
        InitVoiceName(voice);
        Panel().EnableApply();
    } catch (...) {
        ReportCurrentError(Where("Soundproc:xspchdef", voice));
    }
}

namespace {

// The common body of the three slider events. The member pointer picks the array written to, so it
// must name the same quantity as the slider; the location names the event in an error report.
void SliderChanged(Slider slider, int voice, VbArray<std::int32_t, 0, 2> SpeechSettings::* values, const char* location) {
    try {
        AudioState& a = Audio();
        if (a.SpeechPanelLoading) return;
        (a.SpeechData.*values)[voice] = Panel().SliderValue(slider, voice);
        Panel().EnableApply();
    } catch (...) {
        ReportCurrentError(Where(location, voice));
    }
}

}  // namespace

void xspchspeed(int voice) { SliderChanged(Slider::Speed, voice, &SpeechSettings::Speed, "Soundproc:xspchspeed"); }
void xspchpitch(int voice) { SliderChanged(Slider::Pitch, voice, &SpeechSettings::Pitch, "Soundproc:xspchpitch"); }
void xspchvol(int voice) { SliderChanged(Slider::Volume, voice, &SpeechSettings::Volume, "Soundproc:xspchvol"); }

void xspchtest(int voice) {
    try {
        SetMousePointer(pointercode::Wait);
        const AudioState& a = Audio();
        AudioSpeechPanelNeighbour& panel = Panel();
        const QString text = panel.TestText(voice);
        switch (a.SpeechData.SpeechEngine) {
        case kWinSpeechEngine: WSSpeak(voice, text + QStringLiteral(" for WinSpeech")); break;
        case kTts4Engine:
            // The list counts from 0 and MS4VoiceName from 1, hence the added 1; with nothing
            // selected, index -1, entry 0 is read.
            MS4Speak(voice, text + QStringLiteral(" for ") + a.MS4VoiceName[panel.VoiceListIndex(voice) + 1]);
            break;
        case kSapi5Engine: {
            // The voice in use by its number; none found: position 0, which names nothing.
            QString name;
            for (int p = 1; p <= a.MS5VoiceCount; ++p)
                if (a.MS5VoiceIndex[p] == a.SpeechData.VoiceNumber[voice]) name = a.MS5VoiceName[p];
            MS5Speak(voice, text + QStringLiteral(" for ") + name);
            break;
        }
        default: break;
        }
        SetMousePointer(pointercode::Normal);
    } catch (...) {
        ReportCurrentError(Where("Soundproc:xspchtest", voice));
    }
}

}  // namespace rvz
