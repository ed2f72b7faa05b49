// The speech settings: which engine speaks, in which mode, and each voice's name, number, speed,
// pitch and volume with the engine's bounds and defaults for the Speech panel's sliders. Three
// copies live in Audio(): SpeechData (in use, edited by the Speech panel, saved), WorkSpeechData
// (the reading and new defaults are built in it) and HeldSpeechData (held while the preferences
// window is open). Twelve values of the player's section hold them; their names, defaults and the
// values not written are the catalogue's speech rows. Module "Soundproc".
#pragma once

namespace rvz {

// Store -> WorkSpeechData -> SpeechData: the engine and mode, then (unless the best engine takes
// over) the voices, the engine's defaults, then the speeds, pitches and volumes with those
// defaults. In safe mode the same values are read and speech is kept off in memory only.
void ReadSpeechRegistry();
// SpeechData -> the player's section, in the store's order; nothing once the shut-down has begun.
void WriteSpeechRegistry();
// The preferences window: held at its opening and after OK and Apply; Cancel puts it back.
void HoldSpeechData();
void RecoverSpeechConfig();

// In WorkSpeechData, by its engine: the default voices of both slots; the bounds and defaults of
// both slots.
void SetSpchNameDefaults();
void SetSpchPSVDefaults();
// One engine's default voices of both slots.
void SetWSDefNames();
void SetMS4DefNames();
void SetMS5DefNames();
// One engine's bounds and defaults of one slot (0 host, 1 opponent).
void SetWSDefPSV(int voice);
void SetMS4DefPSV(int voice);
void SetMS5DefPSV(int voice);
// A slot's speed, pitch and volume back to its defaults.
void ResetPSV(int voice);

}  // namespace rvz
