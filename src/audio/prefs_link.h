// What the preference store asks of the sound subsystem, handed to it at start-up:
// PrefsNeighbours().sound = &TheAudioForPrefs(). The speech settings' reading and writing and the
// closing of WinSpeech and the music answer for real; voice commands pass on to the store's sound seam
// (audio/sound_prefs_seam.h).
#pragma once

#include "prefs/neighbours.h"

#include <memory>

namespace rvz {

class SoundPrefsSeam;

class AudioForPrefs final : public SoundPrefsNeighbour {
public:
    AudioForPrefs();
    ~AudioForPrefs() override;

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

    // The seam the members pass on to.
    SoundPrefsSeam& Seam() { return *seam_; }

private:
    std::unique_ptr<SoundPrefsSeam> seam_;
};

AudioForPrefs& TheAudioForPrefs();

}  // namespace rvz
