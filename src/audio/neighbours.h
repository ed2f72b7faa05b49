// What the sound subsystem asks of the subsystems above it.
//
// The audio lies low (right above the model), so the game flow, the display, the automatic modes,
// the mouse procedures and the windows all call it by name; where the audio must ask something of
// one of them, it calls through an interface of this set, which the program installs at start-up
// (app/wiring.cpp) and which answers neutrally until then. The hidden form and the speaker mixer's
// watch ask nothing: what they read of the game and the core is below them, and the online link
// is asked through the core's OnlineNeighbour.
#pragma once

#include <QString>

namespace rvz {

// The tutorial: while it runs with its narration, every text about to be spoken first has the
// track told (mode 4, kNarrateTrack).
class AudioAutoModeNeighbour {
public:
    virtual ~AudioAutoModeNeighbour() = default;
    virtual void DescribeScenarioTrack(int /*mode*/) {}
};

// The main window, as the background music drives it: the toolbar's mute and music buttons
// refreshed, the two Music Status items (the View menu's and the right-click menu's) offered or
// withdrawn, and whether a card is flying (the next track waits until it has landed).
class AudioWindowNeighbour {
public:
    virtual ~AudioWindowNeighbour() = default;
    virtual void CheckMuteButtons() {}
    virtual void SetMusicStatusAvailable(bool /*on*/) {}
    virtual bool FloatCardVisible() const { return false; }
    // The Admin menu's "Speech Recognition &Training" with the separator above it: shown exactly
    // while the recogniser listens.
    virtual void SetSpeechTrainingItemsVisible(bool /*on*/) {}
};

// What voice commands need of the display and the main window.
class AudioVoiceNeighbour {
public:
    virtual ~AudioVoiceNeighbour() = default;
    // The main window's table area takes clicks.
    virtual bool TableEnabled() const { return true; }
    // A mouse action is still being handled (MouseUpActive) or was refused (MouseDownRejected).
    virtual bool MouseBusy() const { return false; }
    // Redraws the player's hand (ShowPlayer(True, 1)).
    virtual void ShowPlayer() {}
    // The status bar's font: underline switched on or off, and a text's width in it.
    virtual void SetStatusUnderline(bool /*on*/) {}
    virtual double StatusTextWidth(const QString& /*text*/) const { return 0; }

    // Carrying a command out: the mouse procedures, game routines, menu commands and display
    // routines that the mouse and the menus drive, so that a voice command does what they do.
    virtual void PlayerMouseDown(int /*button*/, int /*shift*/, int /*x*/, int /*y*/) {}
    virtual void PlayerMouseUp(int /*button*/, int /*shift*/, int /*x*/, int /*y*/) {}
    virtual void DeckMouseDown(int /*button*/, int /*shift*/, int /*x*/, int /*y*/) {}
    virtual void DeckMouseUp(int /*button*/, int /*shift*/, int /*x*/, int /*y*/) {}
    virtual void TableMouseUp(double /*x*/, double /*y*/) {}
    // The width and height of the table area.
    virtual double TableWidth() const { return 0; }
    virtual double TableHeight() const { return 0; }
    virtual void ClearMouseDownRejected() {}
    virtual void AutoMeld() {}
    virtual void DoHint(int /*mode*/) {}
    virtual void ClickmenuAssist() {}
    virtual void clickmenuQuit() {}
    virtual void ClickmenuPlayerUndo(int /*depth*/) {}
    // "Undo &Last Action" is enabled on the Player menu; a turn can be taken back.
    virtual bool UndoActionEnabled() const { return false; }
    virtual bool CanUndo() const { return false; }
    // Opens the preferences window on a page (ClickmenuConfigure).
    virtual void ClickmenuConfigure(int /*page*/) {}
    virtual void ClearPlayerHilites() {}
    virtual void ButtonHilite(int /*delay*/, int /*zone*/) {}
    // Presses button 1 to 4 of the end-of-round window, as its own buttons do
    // (RoundScoreCommand1 to 4).
    virtual void RoundScoreCommand(int /*number*/) {}
};

// The preferences window's Speech panel, as the routines that fill it and follow its changes see
// its controls: the engine list, the mode list, per voice slot (0 host, 1 opponent) the voice
// list, the speed, pitch and volume sliders and the test text; the host's and the opponent's
// frames, the panel's Enabled box (box 101), "Stop when interrupted" (box 45), and Apply.
//
// The controls behave as the window's controls do: a value set by code raises the control's event
// as the player's change does (the lists' Click, the sliders' Change, the boxes' Click), which the
// window hands to the routines of audio/speech_panel.h; a value the control already holds raises
// nothing. A slider whose bounds move past its value takes the nearest bound (and raises Change).
class AudioSpeechPanelNeighbour {
public:
    virtual ~AudioSpeechPanelNeighbour() = default;
    enum class Slider { Speed, Pitch, Volume };

    virtual void ClearEngineList() {}
    virtual void AddEngine(const QString& /*name*/) {}
    // The selected entry's index, -1 none; its text, "" none.
    virtual int EngineListIndex() const { return -1; }
    virtual void SetEngineListIndex(int /*index*/) {}
    virtual QString EngineListText() const { return {}; }

    virtual void ClearModeList() {}
    virtual void AddMode(const QString& /*name*/) {}
    virtual int ModeListIndex() const { return -1; }
    virtual void SetModeListIndex(int /*index*/) {}

    virtual void ClearVoiceList(int /*slot*/) {}
    virtual void AddVoice(int /*slot*/, const QString& /*name*/) {}
    virtual int VoiceListIndex(int /*slot*/) const { return -1; }
    virtual void SetVoiceListIndex(int /*slot*/, int /*index*/) {}
    virtual QString VoiceListText(int /*slot*/) const { return {}; }

    virtual int SliderMin(Slider, int /*slot*/) const { return 0; }
    virtual int SliderMax(Slider, int /*slot*/) const { return 0; }
    virtual void SetSliderMin(Slider, int /*slot*/, int /*value*/) {}
    virtual void SetSliderMax(Slider, int /*slot*/, int /*value*/) {}
    virtual void SetSliderLargeChange(Slider, int /*slot*/, int /*value*/) {}
    virtual int SliderValue(Slider, int /*slot*/) const { return 0; }
    virtual void SetSliderValue(Slider, int /*slot*/, int /*value*/) {}

    virtual QString TestText(int /*slot*/) const { return {}; }
    virtual void SetVoiceFramesVisible(bool /*on*/) {}
    // Box 101's value: 1 ticked, 0 clear, 2 grey.
    virtual int EnabledBoxValue() const { return 0; }
    virtual void SetEnabledBoxValue(int /*value*/) {}
    virtual void SetStopWhenInterruptedEnabled(bool /*on*/) {}
    virtual void EnableApply() {}
};

struct AudioNeighbourSet {
    AudioAutoModeNeighbour* autoModes;
    AudioWindowNeighbour* window;
    AudioVoiceNeighbour* voice;
    AudioSpeechPanelNeighbour* speechPanel;
};

// Never null: the neutral neighbours until others are handed over.
AudioNeighbourSet& AudioNeighbours();
// Back to the neutral neighbours (tests).
void ResetAudioNeighbours();

}  // namespace rvz
