// The speaker mixer watch (MuteChecker): speech and sound effects stay silent while the speakers
// are muted or turned down to nothing. At start-up the mixer is opened and the mute and volume
// controls of the default output read; the mixer's notices of a changed control reach the hidden
// form Icons (MixerControlChanged), which reads that control again. The answer is SoundIsOff.
//
// The mixer is the platform's (mixer::TheMixer()): the sound server's default output, or the null
// mixer when there is no server, with which SoundIsOff stays false.
#pragma once

#include <cstdint>

namespace rvz {

// Start-up: opens the mixer, finds and reads the mute control and then the volume control, and
// sends the mixer's notices to Icons.
void InitMuteCheck();
// Shut-down and the unload of Icons: the notices stop and the mixer closes. A second call
// changes nothing.
void CloseMuteCheck();
// Reads the mute control into SpeakersMuted; a control that cannot be read counts as muted.
void SyncCheckboxMuteValue();
// Reads the volume control into SpeakersVolumeZero; only the value 0 counts as silent.
void SyncSliderVolumeValue();
// The speakers are muted or at volume 0, as the mixer last reported; no side effects.
bool SoundIsOff();
// The mixer is open and reads the default output's controls: the sound server is there.
bool MixerReadsOutput();
// Called with -1: reads the mute control's value (0 or 1) into value; true when read, else value
// keeps -1.
bool GetSetSpeakerMute(std::int32_t& value);
// Called with -1: reads the volume control's value into value; true when read.
bool GetSetSpeakerVolume(std::int32_t& value);

}  // namespace rvz
