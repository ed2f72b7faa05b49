// What the preference store asks of the sound subsystem, handed to it at start-up:
// PrefsNeighbours().sound = &TheAudioForPrefs(): the speech settings' reading and writing, the
// closing of WinSpeech, the start of listening, the voice options and the music.
#pragma once

#include "prefs/neighbours.h"

namespace rvz {

class AudioForPrefs final : public SoundPrefsNeighbour {
public:
    void CheckWSEngineClosed() override;
    void ReadSpeechRegistry() override;
    void WriteSpeechRegistry() override;
    void InitListen(int mode) override;
    void SetVoiceConfirm(bool actions, bool game, bool dialog) override;
    QString FindAMidi() override;
    bool MusicOn() const override;
    void SetMusicOn(bool on) override;
    int MusicPlayMethod() const override;
    void SetMusicPlayMethod(int method) override;
    void SetMultipleMusicFiles(bool many) override;
    void StartMusic(const QString& file) override;
    void StopMusic() override;
    void SwitchMusic(int method) override;
};

AudioForPrefs& TheAudioForPrefs();

}  // namespace rvz
