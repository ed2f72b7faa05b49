// The preferences window's Speech and Microphone panels. Their handlers are thin: each hands its
// event, with its voice slot, to the sound subsystem's routine for it, which changes the speech
// settings in use (and enables Apply) or edits the player's own grammar and training files. The
// sound subsystem fills the Speech panel and reads it back through ConfigSpeechPanel.
#include "ui/config.h"

#include "audio/speech_files.h"
#include "audio/speech_panel.h"
#include "core/error.h"
#include "ui/options_state.h"

#include <utility>

namespace rvz {

namespace {

// QuickSet's Audio buttons write this box too, under the same number in options_quickset.cpp, so
// the two constants must stay equal.
constexpr int kSpeechBox = 101;
// The panel only enables or greys this box; its tick is left as the player set it.
constexpr int kStopSpeechBox = 45;

}  // namespace

// ------------------------------------------------------------------ the panel as the audio sees it

void ConfigSpeechPanel::ClearEngineList() { config_.spcheng.Clear(); }
void ConfigSpeechPanel::AddEngine(const QString& name) { config_.spcheng.AddItem(name); }
// Below zero while no engine is selected, the state in which the list shows its "None Installed"
// placeholder.
int ConfigSpeechPanel::EngineListIndex() const { return config_.spcheng.ListIndex(); }
void ConfigSpeechPanel::SetEngineListIndex(int index) { config_.spcheng.SetListIndex(index); }
QString ConfigSpeechPanel::EngineListText() const { return config_.spcheng.Text(); }

void ConfigSpeechPanel::ClearModeList() { config_.spchmode.Clear(); }
void ConfigSpeechPanel::AddMode(const QString& name) { config_.spchmode.AddItem(name); }
int ConfigSpeechPanel::ModeListIndex() const { return config_.spchmode.ListIndex(); }
// Selecting by code raises the list's event as a player's click does, so spchmode_Click runs from
// here and calls back into the sound subsystem. EnableApply stays quiet in that round trip while
// ConfigLoading is set.
void ConfigSpeechPanel::SetModeListIndex(int index) { config_.spchmode.SetListIndex(index); }

// The slot is the index into the per-voice control arrays: 0 for the host's voice, 1 for the
// opponent's. Their elements are loaded by LayOutSpeechPanels, which therefore has to run before
// any call that takes a slot.
void ConfigSpeechPanel::ClearVoiceList(int slot) { config_.spchvoice[slot].Clear(); }
void ConfigSpeechPanel::AddVoice(int slot, const QString& name) { config_.spchvoice[slot].AddItem(name); }
int ConfigSpeechPanel::VoiceListIndex(int slot) const { return config_.spchvoice[slot].ListIndex(); }
void ConfigSpeechPanel::SetVoiceListIndex(int slot, int index) { config_.spchvoice[slot].SetListIndex(index); }
QString ConfigSpeechPanel::VoiceListText(int slot) const { return config_.spchvoice[slot].Text(); }

// Picks the control array by kind and the element by slot, so the range and value calls below
// share one mapping. The return type needs its rvz:: because plain Slider means the panel's enum
// here.
rvz::Slider& ConfigSpeechPanel::Control(Slider slider, int slot) const {
    switch (slider) {
    case Slider::Speed: return config_.spchspeed[slot];
    case Slider::Pitch: return config_.spchpitch[slot];
    // Volume leaves the switch for the return after it, which also gives the function a result on
    // every path.
    case Slider::Volume: break;
    }
    return config_.spchvol[slot];
}

int ConfigSpeechPanel::SliderMin(Slider slider, int slot) const { return Control(slider, slot).Min(); }
int ConfigSpeechPanel::SliderMax(Slider slider, int slot) const { return Control(slider, slot).Max(); }
void ConfigSpeechPanel::SetSliderMin(Slider slider, int slot, int value) { Control(slider, slot).SetMin(value); }
void ConfigSpeechPanel::SetSliderMax(Slider slider, int slot, int value) { Control(slider, slot).SetMax(value); }
void ConfigSpeechPanel::SetSliderLargeChange(Slider slider, int slot, int value) {
    Control(slider, slot).SetLargeChange(value);
}
int ConfigSpeechPanel::SliderValue(Slider slider, int slot) const { return Control(slider, slot).Value(); }
void ConfigSpeechPanel::SetSliderValue(Slider slider, int slot, int value) { Control(slider, slot).SetValue(value); }

QString ConfigSpeechPanel::TestText(int slot) const { return config_.spchtext[slot].Text(); }
// Both voices' frames show or hide together; there is no state with only one of them on show.
void ConfigSpeechPanel::SetVoiceFramesVisible(bool on) {
    config_.spFrame1.SetVisible(on);
    config_.spFrame2.SetVisible(on);
}
int ConfigSpeechPanel::EnabledBoxValue() const { return config_.optnum[kSpeechBox].Value(); }
// A changed value runs the box's own handler, as a click would; setting the value it already holds
// runs nothing.
void ConfigSpeechPanel::SetEnabledBoxValue(int value) { config_.optnum[kSpeechBox].SetValue(value); }
void ConfigSpeechPanel::SetStopWhenInterruptedEnabled(bool on) { config_.optnum[kStopSpeechBox].SetEnabled(on); }
// Filling the window raises the controls' events too; as for the window's own handlers, only a
// change made after the filling enables Apply.
void ConfigSpeechPanel::EnableApply() {
    if (!Options().ConfigLoading) config_.cmdApply.SetEnabled(true);
}

// Puts this window's panel into the slot through which the sound subsystem reaches it, and keeps
// the previous occupant for DisconnectSpeechPanel. The local is a reference to the pointer, so
// assigning it changes the shared slot itself.
void Config::ConnectSpeechPanel() {
    AudioSpeechPanelNeighbour*& panel = AudioNeighbours().speechPanel;
    // A second call must not get past here: it would hold the window's own panel as the previous
    // one, and disconnecting would then leave the slot pointing at this window.
    if (panel == &speechPanel_) return;
    heldSpeechPanel_ = panel;
    panel = &speechPanel_;
}

void Config::DisconnectSpeechPanel() {
    AudioSpeechPanelNeighbour*& panel = AudioNeighbours().speechPanel;
    // Gives the slot back only while this window still occupies it, so a panel connected later by
    // someone else is not displaced.
    if (panel != &speechPanel_) return;
    panel = heldSpeechPanel_;
    heldSpeechPanel_ = nullptr;
}

void Config::LayOutSpeechPanels() {
    // Per voice: the voice list under its label, as wide as the frame allows (the engine's voice
    // names run long: "English (America, New York City)"), the three sliders each beside its
    // label, Defaults, then the text to test with and Test.
    const char* tests[] = {"Testing host voice", "Testing opponent voice"};
    for (int voice = 0; voice <= 1; ++voice) {
        Frame& frame = voice == 0 ? spFrame1 : spFrame2;
        // The label's index runs against the voice: voice 0 gets Label13(2), voice 1 gets
        // Label13(1).
        Label13.Load(voice == 0 ? 2 : 1, frame, QStringLiteral("Voice:")).Move(12, 20, 50, 16);
        ComboBox& voices = spchvoice.Load(voice, frame, 2);
        voices.Move(8, 36, 232, 24);
        // The placeholder shows while nothing is selected; it is no entry, so it never counts in
        // the list's indexes.
        voices.setPlaceholderText(QStringLiteral("None"));
        const std::pair<ControlArray<Slider>*, const char*> sliders[] = {
            {&spchspeed, "Speed%"}, {&spchpitch, "Pitch%"}, {&spchvol, "Volume%"}};
        // The sliders start at 62, 90 and 118, and the last ends at 146, just above Defaults at
        // 150. Another slider kind would need everything below moved and the frames made taller.
        int top = 62;
        for (int kind = 0; kind < 3; ++kind) {
            // Interleaves the two voices in one label array: voice 0 takes 0, 2 and 4, voice 1
            // takes 1, 3 and 5, so no index is loaded twice.
            spchlab.Load(kind * 2 + voice, frame, QString::fromLatin1(sliders[kind].second)).Move(12, top + 4, 54, 16);
            sliders[kind].first->Load(voice, frame).Move(66, top, 170, 28);
            top += 28;
        }
        spchdef.Load(voice, frame, QStringLiteral("Defaults")).Move(66, 150, 90, 25);
        spchtext.Load(voice, frame).Move(12, 182, 162, 22);
        spchtext[voice].SetText(QString::fromLatin1(tests[voice]));
        spchtest.Load(voice, frame, QStringLiteral("Test")).Move(180, 181, 56, 24);
    }
    // Runs after the loop because the six labels exist only once both voices have been loaded.
    spchlab.ForEach([](Label& label) { label.SetUseMnemonic(false); });
    // The lowest control, Test, ends at 181 + 24 = 205, which leaves 7 below it.
    spFrame1.SetHeight(212);
    spFrame2.SetHeight(212);
    spcheng.Move(12, 20, 224, 24);
    spcheng.setPlaceholderText(QStringLiteral("None Installed"));
    spchmode.setPlaceholderText(QStringLiteral("Not Enabled"));

    spcheng.OnClick = [this] { spcheng_Click(); };
    spchmode.OnClick = [this] { spchmode_Click(); };
    // The handlers capture the voice by value, since they run long after the loop variable is
    // gone. They are attached only here, once the loop above has created the elements.
    for (int voice = 0; voice <= 1; ++voice) {
        spchvoice[voice].OnClick = [this, voice] { spchvoice_Click(voice); };
        spchspeed[voice].OnChange = [this, voice] { spchspeed_Change(voice); };
        spchpitch[voice].OnChange = [this, voice] { spchpitch_Change(voice); };
        spchvol[voice].OnChange = [this, voice] { spchvol_Change(voice); };
        spchdef[voice].OnClick = [this, voice] { spchdef_Click(voice); };
        spchtest[voice].OnClick = [this, voice] { spchtest_Click(voice); };
    }

    // Microphone: Edit and Reset right of the box of the file they work on.
    optGramEdit.Move(270, 19, 80, 25);
    optGramReset.Move(358, 19, 80, 25);
    optTrainEdit.Move(270, 47, 80, 25);
    optTrainReset.Move(358, 47, 80, 25);
    optGramEdit.OnClick = [this] { optGramEdit_Click(); };
    optGramReset.OnClick = [this] { optGramReset_Click(); };
    optTrainEdit.OnClick = [this] { optTrainEdit_Click(); };
    optTrainReset.OnClick = [this] { optTrainReset_Click(); };
}

// ------------------------------------------------------------------ Speech

void Config::spcheng_Click() {
    // Errors end in the handler, here and in those below: an exception must not travel through
    // Qt's event loop. The report names the handler and, for per-voice controls, the slot.
    try {
        xspcheng();
    } catch (...) {
        ReportCurrentError(Where("Conf:spcheng_Click"));
    }
}

// QuickSet's Audio "All" arrives here as well when it selects a mode in the list. It sets the mode
// in use itself right afterwards, so its choice outlasts what this handler did.
void Config::spchmode_Click() {
    try {
        xspchmode();
    } catch (...) {
        ReportCurrentError(Where("Conf:spchmode_Click"));
    }
}

void Config::spchvoice_Click(int index) {
    try {
        xspchvoice(index);
    } catch (...) {
        ReportCurrentError(Where("Conf:spchvoice_Click", index));
    }
}

void Config::spchspeed_Change(int index) {
    try {
        xspchspeed(index);
    } catch (...) {
        ReportCurrentError(Where("Conf:spchspeed_Change", index));
    }
}

void Config::spchpitch_Change(int index) {
    try {
        xspchpitch(index);
    } catch (...) {
        ReportCurrentError(Where("Conf:spchpitch_Change", index));
    }
}

void Config::spchvol_Change(int index) {
    try {
        xspchvol(index);
    } catch (...) {
        ReportCurrentError(Where("Conf:spchvol_Change", index));
    }
}

void Config::spchdef_Click(int index) {
    try {
        xspchdef(index);
    } catch (...) {
        ReportCurrentError(Where("Conf:spchdef_Click", index));
    }
}

// Only the slot is handed on; the words typed for the test can be read through TestText with the
// same slot.
void Config::spchtest_Click(int index) {
    try {
        xspchtest(index);
    } catch (...) {
        ReportCurrentError(Where("Conf:spchtest_Click", index));
    }
}

// ------------------------------------------------------------------ Microphone

void Config::optGramEdit_Click() {
    // The grammar and training files are not kept per voice, so these four handlers pass no slot
    // and report none.
    try {
        SpeechGramEdit();
    } catch (...) {
        ReportCurrentError(Where("Conf:optGramEdit_Click"));
    }
}

void Config::optGramReset_Click() {
    try {
        SpeechGramReset();
    } catch (...) {
        ReportCurrentError(Where("Conf:optGramReset_Click"));
    }
}

void Config::optTrainEdit_Click() {
    try {
        SpeechTrainEdit();
    } catch (...) {
        ReportCurrentError(Where("Conf:optTrainEdit_Click"));
    }
}

void Config::optTrainReset_Click() {
    try {
        SpeechTrainReset();
    } catch (...) {
        ReportCurrentError(Where("Conf:optTrainReset_Click"));
    }
}

}  // namespace rvz
