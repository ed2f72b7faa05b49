/*
 * Passes the preference store's calls on to the audio's free functions and shared state. The
 * object holds no data of its own: the voice options go straight into AudioState and the music
 * options into MusicData, so a change is seen at once by whatever reads those.
 */
#include "audio/prefs_link.h"

#include "audio/listen.h"
#include "audio/music.h"
#include "audio/speech_output.h"
#include "audio/speech_settings.h"
#include "audio/state.h"

namespace rvz {

// The rvz:: prefix is needed here and in the like-named methods below: without it the name would
// find the method itself, which would call itself without end.
void AudioForPrefs::CheckWSEngineClosed() { rvz::CheckWSEngineClosed(); }
void AudioForPrefs::ReadSpeechRegistry() { rvz::ReadSpeechRegistry(); }
void AudioForPrefs::WriteSpeechRegistry() { rvz::WriteSpeechRegistry(); }
void AudioForPrefs::InitListen(int mode) { rvz::InitListen(mode); }
void AudioForPrefs::SetVoiceConfirm(bool actions, bool game, bool dialog) {
    AudioState& a = Audio();
    a.VoiceConfirmActions = actions;
    a.VoiceConfirmGame = game;
    a.VoiceConfirmDialog = dialog;
}
QString AudioForPrefs::FindAMidi() { return rvz::FindAMidi(); }
bool AudioForPrefs::MusicOn() const { return MusicData().MusicOn; }
// Sets the flag only; starting and stopping are the separate calls StartMusic and StopMusic.
void AudioForPrefs::SetMusicOn(bool on) { MusicData().MusicOn = on; }
int AudioForPrefs::MusicPlayMethod() const { return MusicData().MusicPlayMethod; }
void AudioForPrefs::SetMusicPlayMethod(int method) { MusicData().MusicPlayMethod = method; }
void AudioForPrefs::SetMultipleMusicFiles(bool many) { MusicData().MultipleMusicFiles = many; }
void AudioForPrefs::StartMusic(const QString& file) { rvz::StartMusic(file); }
void AudioForPrefs::StopMusic() { rvz::StopMusic(); }
void AudioForPrefs::SwitchMusic(int method) { rvz::SwitchMusic(method); }

AudioForPrefs& TheAudioForPrefs() {
    static AudioForPrefs link;
    return link;
}

}  // namespace rvz
