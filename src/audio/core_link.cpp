/*
 * Carries the core's sound requests into the audio code: a call either goes on to the free
 * function of the same name or reads or writes the records behind Audio(), MusicData() and
 * Prefs(). The class adds no fields of its own, so a value set here is at once what the audio code
 * sees. Switching the event catcher is the one request with a condition, since it can touch a form
 * that is not loaded.
 */
#include "audio/core_link.h"

#include "audio/chat_lines.h"
#include "audio/engine_detection.h"
#include "audio/icons.h"
#include "audio/listen.h"
#include "audio/mute_checker.h"
#include "audio/music.h"
#include "audio/sound_effects.h"
#include "audio/speech_files.h"
#include "audio/speech_output.h"
#include "audio/speech_rec.h"
#include "audio/state.h"
#include "prefs/state.h"

namespace rvz {

int AudioForCore::SpeechModeType() const { return Audio().SpeechData.SpeechModeType; }
// The rvz:: prefix is required here and in the similar forwards: inside the class the bare name
// finds the member first, which would call itself without end.
void AudioForCore::SpeakOut(int speaker, const QString& text) { rvz::SpeakOut(speaker, text); }
QString AudioForCore::GetRandomText(int situation) { return rvz::GetRandomText(situation); }
void AudioForCore::WaitForQuiet() { rvz::WaitForQuiet(); }
void AudioForCore::ShutSpeechUp() { rvz::ShutSpeechUp(); }
void AudioForCore::ResetSpeechActions() { rvz::ResetSpeechActions(); }
bool AudioForCore::VoiceActionRunning() const { return Audio().VoiceActionRunning; }
// Slot 0 stands for any engine at all: CheckEngines sets it once one of engines 1 to 3 is found.
bool AudioForCore::EngineInstalled(int engine) const { return Audio().EngineInstalled[engine]; }
VbArray<QString, 0, 3> AudioForCore::VoiceButtons() const { return Audio().VoiceButtons; }
void AudioForCore::SetVoiceButtons(const VbArray<QString, 0, 3>& captions) { Audio().VoiceButtons = captions; }
// While this is on, RecoContext_Recognition sends phrases to the dialog triggers instead of the
// main one, and accepts them even when MustWait is set.
void AudioForCore::SetVoiceButtonsActive(bool on) { Audio().VoiceButtonsActive = on; }
bool AudioForCore::VoiceButtonsKeep() const { return Audio().VoiceButtonsKeep; }
void AudioForCore::SetVoiceButtonsKeep(bool on) { Audio().VoiceButtonsKeep = on; }
QString AudioForCore::MusicTrack() const { return MusicData().MusicTrack; }
int AudioForCore::MusicLength() const { return MusicData().MusicLength; }
int AudioForCore::MusicPlayMethod() const { return MusicData().MusicPlayMethod; }
bool AudioForCore::MusicIsPaused() const { return rvz::MusicIsPaused(); }
double AudioForCore::MusicPlayed() const { return rvz::MusicPlayed(); }
bool AudioForCore::MultipleMusicFiles() const { return MusicData().MultipleMusicFiles; }
void AudioForCore::SwitchMusic(int method) { rvz::SwitchMusic(method); }
void AudioForCore::PauseMusic() { rvz::PauseMusic(); }
void AudioForCore::ResumeMusic() { rvz::ResumeMusic(); }
QString AudioForCore::Music() const { return Prefs().Music; }
void AudioForCore::SetMusic(const QString& file) { Prefs().Music = file; }

void AudioForCore::SetEventCatcherEnabled(bool on) {
    // A disabled timer of a form not loaded is disabled already; loading the form for it during
    // the shut-down would end the program there and then.
    if (!on && !FormLoaded<IconsForm>()) return;
    // Icons() loads the form at its first reference, so enabling may run Form_Load, which ends the
    // process once ShuttingDown is set.
    Icons().EventCatcher.SetEnabled(on);
}

void AudioForCore::InitMuteCheck() { rvz::InitMuteCheck(); }
void AudioForCore::CloseMuteCheck() { rvz::CloseMuteCheck(); }
void AudioForCore::CheckEngines() { rvz::CheckEngines(); }
void AudioForCore::CheckSpeechRec() { rvz::CheckSpeechRec(); }
// With false stored, InitListen(2) returns before it connects the recogniser; InitListen(1) probes
// again and overwrites the value.
void AudioForCore::SetSpeechRecAvailable(bool on) { Audio().SpeechRecAvailable = on; }
bool AudioForCore::RecognizerReady() const { return Audio().RecognizerReady; }
void AudioForCore::PlaySoundEffect(const QString& file, bool bell, bool wait) { rvz::PlaySoundEffect(file, bell, wait); }
void AudioForCore::CheckWSEngineClosed() { rvz::CheckWSEngineClosed(); }
void AudioForCore::ReleaseVoices() { rvz::ReleaseVoices(); }
bool AudioForCore::MusicOn() const { return MusicData().MusicOn; }
void AudioForCore::SetMusicOn(bool on) { MusicData().MusicOn = on; }
void AudioForCore::StartMusic(const QString& file) { rvz::StartMusic(file); }
void AudioForCore::StopMusic() { rvz::StopMusic(); }

AudioForCore& TheAudioForCore() {
    // Built at the first call and kept until the program exits, so a pointer to it stays valid
    // throughout the run.
    static AudioForCore link;
    return link;
}

}  // namespace rvz
