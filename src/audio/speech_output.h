// Speech output: the one road by which the game speaks, and the hub every sound passes.
//
// SpeakOut decides whether anything is said (the marker "<none>", no sound device, the speakers
// off, speech muted from the toolbar, started asleep; then the mode and a quiet AutoPlay) and hands
// the text to the speak routine of the engine in use. Those, and the sound effects, go through
// SoundPlay: it waits until the sound started before has ended (WaitForQuiet, at most 4000 ms,
// sleeping in the event loop until an end event) and then starts one sound of a kind with the
// speaker's voice, speed, pitch and volume. Each engine's start and end events set and clear its
// speaking flag in Audio(); the wait watches the flag of the sound it waits for. Module
// "Soundproc"; the engines' event handlers are the main window's ("Rovavuzi").
#pragma once

#include <QString>

#include <cstdint>

namespace rvz {

// Speaker 0 the host, 1 the opponent.
void SpeakOut(int speaker, const QString& text);
// Kind 1 a wave file (the text is its path), 2 WinSpeech, 3 the version-4 engine, 4 the newest
// engine; any other kind only waits. Input is refused (MustWait) until the sound has started; a
// failure of the engine speaks nothing and reports nothing.
void SoundPlay(int kind, int speaker, const QString& text);
// One engine, without SpeakOut's checks (the Speech panel's Test buttons call them too).
void WSSpeak(int speaker, const QString& text);
void MS4Speak(int speaker, const QString& text);
void MS5Speak(int speaker, const QString& text);
// Returns once the sound last started has ended or 4000 ms have passed; always yields once.
void WaitForQuiet();
// The version-4 engine says it is speaking; false on any failure.
bool IsMS4Speaking();
// Cuts off the speech in progress when the player wants speech stopped on a click
// (SpeechInterrupt); the next wait then ends at once.
void ShutSpeechUp();
// Closes WinSpeech if it is open, once it has finished speaking.
void CheckWSEngineClosed();
// The shut-down: the newest engine's voice objects let go of their voices.
void ReleaseVoices();

// The newest engine's events, for the host's voice (a) and the opponent's (b): the stream's
// number and position serve only an error report. Both voices share the one speaking flag.
void TTS5a_StartStream(std::int32_t stream, double position);
void TTS5a_EndStream(std::int32_t stream, double position);
void TTS5b_StartStream(std::int32_t stream, double position);
void TTS5b_EndStream(std::int32_t stream, double position);

// A speaking flag or the sound state changed: every wait for quiet looks again.
void WakeQuietWaits();

// The longest a wait for quiet lasts.
inline constexpr int kQuietLimitMs = 4000;

}  // namespace rvz
