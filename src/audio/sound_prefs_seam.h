// Seam: voice commands and music as the preference store uses them, until that part of the sound
// subsystem is built (the voice options are the audio's own). Nothing is played: plain fields and
// recorded calls. The speech settings and WinSpeech's closing are built (TheAudioForPrefs() answers them); the store's tests' recorder
// (tests/support) stands in for them there.
#pragma once

#include "core/seam_record.h"
#include "prefs/neighbours.h"

#include <QStringList>

namespace rvz {

class SoundPrefsSeam : public SoundPrefsNeighbour {
public:
    QString defaultMusic;  // what FindAMidi finds
    bool musicOn = false;
    int musicPlayMethod = 0;
    bool multipleMusicFiles = false;
    SeamCallRecord calls;

    void InitListen(int mode) override { calls << QStringLiteral("InitListen(%1)").arg(mode); }
    QString FindAMidi() override { return defaultMusic; }
    bool MusicOn() const override { return musicOn; }
    void SetMusicOn(bool on) override { musicOn = on; }
    int MusicPlayMethod() const override { return musicPlayMethod; }
    void SetMusicPlayMethod(int method) override { musicPlayMethod = method; }
    void SetMultipleMusicFiles(bool many) override { multipleMusicFiles = many; }
    void StartMusic(const QString& file) override { calls << QStringLiteral("StartMusic(%1)").arg(file); }
    void StopMusic() override { calls << QStringLiteral("StopMusic"); }
    void SwitchMusic(int method) override { calls << QStringLiteral("SwitchMusic(%1)").arg(method); }

protected:
    // Built: the program's TheAudioForPrefs() answers them.
    using SoundPrefsNeighbour::CheckWSEngineClosed;
    using SoundPrefsNeighbour::ReadSpeechRegistry;
    using SoundPrefsNeighbour::WriteSpeechRegistry;
    using SoundPrefsNeighbour::SetVoiceConfirm;
};

}  // namespace rvz
