// Seam: speech, voice commands and music as the preference store uses them, until the sound
// subsystem is built. Nothing is spoken or played. The speech settings are read and written as
// the catalogue's speech rows stand; the rest are plain fields and recorded calls.
#pragma once

#include "prefs/neighbours.h"
#include "prefs/pref_io.h"

#include <QStringList>

namespace rvz {

class SoundPrefsSeam final : public SoundPrefsNeighbour {
public:
    QString defaultMusic;  // what FindAMidi finds
    bool musicOn = false;
    int musicPlayMethod = 0;
    bool multipleMusicFiles = false;
    bool voiceConfirmActions = false, voiceConfirmGame = false, voiceConfirmDialog = false;
    QStringList calls;

    void CheckWSEngineClosed() override { calls << QStringLiteral("CheckWSEngineClosed"); }
    void ReadSpeechRegistry() override {
        calls << QStringLiteral("ReadSpeechRegistry");
        ReadPrefs(PrefOwner::Speech);
    }
    void WriteSpeechRegistry() override { WritePrefs(PrefOwner::Speech); }
    void InitListen(int mode) override { calls << QStringLiteral("InitListen(%1)").arg(mode); }
    void SetVoiceConfirm(bool actions, bool game, bool dialog) override {
        voiceConfirmActions = actions;
        voiceConfirmGame = game;
        voiceConfirmDialog = dialog;
    }
    QString FindAMidi() override { return defaultMusic; }
    bool MusicOn() const override { return musicOn; }
    void SetMusicOn(bool on) override { musicOn = on; }
    int MusicPlayMethod() const override { return musicPlayMethod; }
    void SetMusicPlayMethod(int method) override { musicPlayMethod = method; }
    void SetMultipleMusicFiles(bool many) override { multipleMusicFiles = many; }
    void StartMusic(const QString& file) override { calls << QStringLiteral("StartMusic(%1)").arg(file); }
    void StopMusic() override { calls << QStringLiteral("StopMusic"); }
    void SwitchMusic(int method) override { calls << QStringLiteral("SwitchMusic(%1)").arg(method); }
};

}  // namespace rvz
