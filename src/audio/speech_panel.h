// The preferences window's Speech panel as the speech settings see it: its lists, sliders and
// boxes filled from the settings in use (Audio().SpeechData), and every change made on it carried
// back into them at once. The panel's controls are reached through AudioNeighbours().speechPanel;
// the window's event handlers only call the x... routines here.
#pragma once

#include <QString>

namespace rvz {

// The Microphone panel's notice while voice commands cannot be used: that no microphone was found
// when that is the cause (the recogniser is installed but there is no input device to listen on),
// else that speech recognition is not activated.
QString MicrophoneNotice();

// The engine list: the installed engines, the one in use selected (the first when it is none).
void InitConfigEngineList();
// The voice lists of the engine in use, the mode list and the panel's Enabled box.
void InitSpeechConfig();
void LoadWSConfig();
void LoadMS4Config();
void LoadMS5Config();
// A slot's three sliders take the bounds of the settings in use.
void SetSliderBounds(int voice);
// The settings in use clamped into their bounds, and the six sliders set to them.
void SetSpeechSliders();
// The settings in use moved to the engine chosen in the engine list.
void ChangeSpeechEngine();
// The voice shown in a slot's list taken, with that voice's default speed, pitch and volume.
void InitVoiceName(int voice);

// The panel's events.
void xspcheng();
void xspchmode();
void xspchvoice(int voice);
void xspchdef(int voice);
void xspchspeed(int voice);
void xspchpitch(int voice);
void xspchvol(int voice);
void xspchtest(int voice);

}  // namespace rvz
