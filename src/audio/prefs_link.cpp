#include "audio/prefs_link.h"

#include "audio/sound_prefs_seam.h"
#include "audio/speech_output.h"
#include "audio/speech_settings.h"
#include "audio/state.h"

namespace rvz {

AudioForPrefs::AudioForPrefs() : seam_(std::make_unique<SoundPrefsSeam>()) {}
AudioForPrefs::~AudioForPrefs() = default;

void AudioForPrefs::CheckWSEngineClosed() { rvz::CheckWSEngineClosed(); }
void AudioForPrefs::ReadSpeechRegistry() { rvz::ReadSpeechRegistry(); }
void AudioForPrefs::WriteSpeechRegistry() { rvz::WriteSpeechRegistry(); }
void AudioForPrefs::InitListen(int mode) { seam_->InitListen(mode); }
void AudioForPrefs::SetVoiceConfirm(bool actions, bool game, bool dialog) {
    AudioState& a = Audio();
    a.VoiceConfirmActions = actions;
    a.VoiceConfirmGame = game;
    a.VoiceConfirmDialog = dialog;
}
QString AudioForPrefs::FindAMidi() { return seam_->FindAMidi(); }
bool AudioForPrefs::MusicOn() const { return seam_->MusicOn(); }
void AudioForPrefs::SetMusicOn(bool on) { seam_->SetMusicOn(on); }
int AudioForPrefs::MusicPlayMethod() const { return seam_->MusicPlayMethod(); }
void AudioForPrefs::SetMusicPlayMethod(int method) { seam_->SetMusicPlayMethod(method); }
void AudioForPrefs::SetMultipleMusicFiles(bool many) { seam_->SetMultipleMusicFiles(many); }
void AudioForPrefs::StartMusic(const QString& file) { seam_->StartMusic(file); }
void AudioForPrefs::StopMusic() { seam_->StopMusic(); }
void AudioForPrefs::SwitchMusic(int method) { seam_->SwitchMusic(method); }

AudioForPrefs& TheAudioForPrefs() {
    static AudioForPrefs link;
    return link;
}

}  // namespace rvz
