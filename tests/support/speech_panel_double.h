// The preferences window's Speech panel as the audio's panel routines see it: the lists, sliders,
// frames and boxes kept as plain values, and each control behaving as the window's does: a value
// set by code raises the control's event (the engine list's, the mode list's, a voice list's Click,
// a slider's Change), which goes to the panel's routine as the window's handler sends it; a value
// already held raises nothing; a slider whose bounds pass its value takes the bound. Every setting
// is recorded in order.
#pragma once

#include "audio/neighbours.h"
#include "audio/speech_panel.h"

#include <QStringList>

#include <array>

namespace rvz::testing {

class SpeechPanelDouble final : public AudioSpeechPanelNeighbour {
public:
    struct SliderState {
        int min = 0;
        int max = 32767;
        int value = 0;
        int largeChange = 1;
    };

    QStringList engines;
    QStringList modes;
    std::array<QStringList, 2> voices;
    int engineIndex = -1;
    int modeIndex = -1;
    std::array<int, 2> voiceIndex{-1, -1};
    // [slider][slot], slider in the order Speed, Pitch, Volume.
    std::array<std::array<SliderState, 2>, 3> sliders{};
    std::array<QString, 2> testText{QStringLiteral("Testing host voice"), QStringLiteral("Testing opponent voice")};
    bool framesVisible = true;
    int enabledBox = 0;
    bool stopWhenInterruptedEnabled = true;
    int applyEnabled = 0;  // how often Apply was enabled
    QStringList calls;

    SliderState& At(Slider slider, int slot) { return sliders[static_cast<int>(slider)][slot]; }
    const SliderState& At(Slider slider, int slot) const { return sliders[static_cast<int>(slider)][slot]; }

    void ClearEngineList() override {
        calls << QStringLiteral("ClearEngineList");
        engines.clear();
        engineIndex = -1;
    }
    void AddEngine(const QString& name) override { engines << name; }
    int EngineListIndex() const override { return engineIndex; }
    void SetEngineListIndex(int index) override {
        calls << QStringLiteral("SetEngineListIndex(%1)").arg(index);
        if (index == engineIndex) return;
        engineIndex = index;
        xspcheng();
    }
    QString EngineListText() const override { return engineIndex >= 0 ? engines.value(engineIndex) : QString(); }

    void ClearModeList() override {
        calls << QStringLiteral("ClearModeList");
        modes.clear();
        modeIndex = -1;
    }
    void AddMode(const QString& name) override { modes << name; }
    int ModeListIndex() const override { return modeIndex; }
    void SetModeListIndex(int index) override {
        calls << QStringLiteral("SetModeListIndex(%1)").arg(index);
        if (index == modeIndex) return;
        modeIndex = index;
        xspchmode();
    }

    void ClearVoiceList(int slot) override {
        voices[slot].clear();
        voiceIndex[slot] = -1;
    }
    void AddVoice(int slot, const QString& name) override { voices[slot] << name; }
    int VoiceListIndex(int slot) const override { return voiceIndex[slot]; }
    void SetVoiceListIndex(int slot, int index) override {
        calls << QStringLiteral("SetVoiceListIndex(%1, %2)").arg(slot).arg(index);
        if (index == voiceIndex[slot]) return;
        voiceIndex[slot] = index;
        xspchvoice(slot);
    }
    QString VoiceListText(int slot) const override { return voiceIndex[slot] >= 0 ? voices[slot].value(voiceIndex[slot]) : QString(); }

    int SliderMin(Slider slider, int slot) const override { return At(slider, slot).min; }
    int SliderMax(Slider slider, int slot) const override { return At(slider, slot).max; }
    void SetSliderMin(Slider slider, int slot, int value) override {
        SliderState& s = At(slider, slot);
        s.min = value;
        if (s.value < value) Move(slider, slot, value);
    }
    void SetSliderMax(Slider slider, int slot, int value) override {
        SliderState& s = At(slider, slot);
        s.max = value;
        if (s.value > value) Move(slider, slot, value);
    }
    void SetSliderLargeChange(Slider slider, int slot, int value) override { At(slider, slot).largeChange = value; }
    int SliderValue(Slider slider, int slot) const override { return At(slider, slot).value; }
    void SetSliderValue(Slider slider, int slot, int value) override {
        if (value != At(slider, slot).value) Move(slider, slot, value);
    }

    QString TestText(int slot) const override { return testText[slot]; }
    void SetVoiceFramesVisible(bool on) override { framesVisible = on; }
    int EnabledBoxValue() const override { return enabledBox; }
    void SetEnabledBoxValue(int value) override { enabledBox = value; }
    void SetStopWhenInterruptedEnabled(bool on) override { stopWhenInterruptedEnabled = on; }
    void EnableApply() override { ++applyEnabled; }

    // The player moves a slider.
    void Move(Slider slider, int slot, int value) {
        At(slider, slot).value = value;
        switch (slider) {
        case Slider::Speed: xspchspeed(slot); break;
        case Slider::Pitch: xspchpitch(slot); break;
        case Slider::Volume: xspchvol(slot); break;
        }
    }
};

}  // namespace rvz::testing
