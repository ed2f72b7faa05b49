#include "audio/core_link.h"

#include "audio/engine_detection.h"
#include "audio/icons.h"
#include "audio/mute_checker.h"
#include "audio/sound_effects.h"
#include "audio/sound_seam.h"
#include "audio/speech_output.h"
#include "audio/speech_rec.h"
#include "audio/state.h"

namespace rvz {

int AudioForCore::SpeechModeType() const { return Audio().SpeechData.SpeechModeType; }
void AudioForCore::SpeakOut(int speaker, const QString& text) { rvz::SpeakOut(speaker, text); }
QString AudioForCore::GetRandomText(int situation) { return Sound().GetRandomText(situation); }
int AudioForCore::RemarkGroupOffset() const { return Sound().RemarkGroupOffset(); }
void AudioForCore::SetRemarkGroupOffset(int offset) { Sound().SetRemarkGroupOffset(offset); }
void AudioForCore::WaitForQuiet() { rvz::WaitForQuiet(); }
void AudioForCore::ShutSpeechUp() { rvz::ShutSpeechUp(); }
void AudioForCore::ResetSpeechActions() { rvz::ResetSpeechActions(); }
bool AudioForCore::VoiceActionRunning() const { return Audio().VoiceActionRunning; }
bool AudioForCore::EngineInstalled(int engine) const { return Audio().EngineInstalled[engine]; }
VbArray<QString, 0, 3> AudioForCore::VoiceButtons() const { return Audio().VoiceButtons; }
void AudioForCore::SetVoiceButtons(const VbArray<QString, 0, 3>& captions) { Audio().VoiceButtons = captions; }
void AudioForCore::SetVoiceButtonsActive(bool on) { Audio().VoiceButtonsActive = on; }
bool AudioForCore::VoiceButtonsKeep() const { return Audio().VoiceButtonsKeep; }
void AudioForCore::SetVoiceButtonsKeep(bool on) { Audio().VoiceButtonsKeep = on; }
QString AudioForCore::MusicTrack() const { return Sound().MusicTrack(); }
int AudioForCore::MusicLength() const { return Sound().MusicLength(); }
int AudioForCore::MusicPlayMethod() const { return Sound().MusicPlayMethod(); }
bool AudioForCore::MusicIsPaused() const { return Sound().MusicIsPaused(); }
double AudioForCore::MusicPlayed() const { return Sound().MusicPlayed(); }
bool AudioForCore::MultipleMusicFiles() const { return Sound().MultipleMusicFiles(); }
void AudioForCore::SwitchMusic(int method) { Sound().SwitchMusic(method); }
void AudioForCore::PauseMusic() { Sound().PauseMusic(); }
void AudioForCore::ResumeMusic() { Sound().ResumeMusic(); }
QString AudioForCore::Music() const { return Sound().Music(); }
void AudioForCore::SetMusic(const QString& file) { Sound().SetMusic(file); }

void AudioForCore::SetEventCatcherEnabled(bool on) {
    // A disabled timer of a form not loaded is disabled already; loading the form for it during
    // the shut-down would end the program there and then.
    if (!on && !FormLoaded<IconsForm>()) return;
    Icons().EventCatcher.SetEnabled(on);
}

void AudioForCore::InitMuteCheck() { rvz::InitMuteCheck(); }
void AudioForCore::CloseMuteCheck() { rvz::CloseMuteCheck(); }
void AudioForCore::CheckEngines() { rvz::CheckEngines(); }
void AudioForCore::CheckSpeechRec() { Sound().CheckSpeechRec(); }
void AudioForCore::SetSpeechRecAvailable(bool on) { Sound().SetSpeechRecAvailable(on); }
bool AudioForCore::RecognizerReady() const { return Sound().RecognizerReady(); }
void AudioForCore::PlaySoundEffect(const QString& file, bool bell, bool wait) { rvz::PlaySoundEffect(file, bell, wait); }
void AudioForCore::CheckWSEngineClosed() { rvz::CheckWSEngineClosed(); }
void AudioForCore::ReleaseVoices() { rvz::ReleaseVoices(); }
bool AudioForCore::MusicOn() const { return Sound().MusicOn(); }
void AudioForCore::StartMusic(const QString& file) { Sound().StartMusic(file); }
void AudioForCore::StopMusic() { Sound().StopMusic(); }

AudioForCore& TheAudioForCore() {
    static AudioForCore link;
    return link;
}

}  // namespace rvz
