// Which speech engines can speak here, found once at start-up: WinSpeech (engine 1), the
// version-4 engine (2) and the newest engine (3), each tested by asking the platform's engine of
// that code whether it is present, in that order. The tests also prepare the engines: WinSpeech is
// opened, the version-4 engine's form is loaded and its voices listed, the newest engine's voice
// objects are made and its voices listed in name order. What they find is kept in Audio():
// EngineInstalled, BestSpeechEngine and the voice tables, which the speech settings and speech
// output read.
#pragma once

namespace rvz {

// The three tests, then EngineInstalled(0) and BestSpeechEngine. Module "Soundproc".
void CheckEngines();
// Each test answers false on any failure and reports nothing.
bool CheckWSInstalled();
bool CheckMS4Installed();
bool CheckMS5Installed();
// Opens WinSpeech unless it is open; an engine that is not there leaves it closed, and the next
// caller tries again.
void CheckWSEngineOpen();

// The version-4 engine lists the voices of several engines; only this one's are used.
inline constexpr const char* kTts4VoiceEngine = "Microsoft Speech Synthesis Engine";
// The newest engine's sample voice is never offered.
inline constexpr const char* kSampleVoice = "Sample TTS Voice";

}  // namespace rvz
