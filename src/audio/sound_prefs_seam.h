// Seam: voice commands as the preference store uses them, until that part of the sound subsystem is
// built: plain fields and recorded calls. The speech settings, WinSpeech's closing and the music are
// built (TheAudioForPrefs() answers them); the store's tests' recorder (tests/support) stands in for
// them there.
#pragma once

#include "prefs/neighbours.h"

#include <QStringList>

namespace rvz {

class SoundPrefsSeam : public SoundPrefsNeighbour {
public:
    bool voiceConfirmActions = false, voiceConfirmGame = false, voiceConfirmDialog = false;
    QStringList calls;

    void InitListen(int mode) override { calls << QStringLiteral("InitListen(%1)").arg(mode); }
    void SetVoiceConfirm(bool actions, bool game, bool dialog) override {
        voiceConfirmActions = actions;
        voiceConfirmGame = game;
        voiceConfirmDialog = dialog;
    }

protected:
    // Built: the program's TheAudioForPrefs() answers them.
    using SoundPrefsNeighbour::CheckWSEngineClosed;
    using SoundPrefsNeighbour::ReadSpeechRegistry;
    using SoundPrefsNeighbour::WriteSpeechRegistry;
    using SoundPrefsNeighbour::FindAMidi;
    using SoundPrefsNeighbour::MusicOn;
    using SoundPrefsNeighbour::SetMusicOn;
    using SoundPrefsNeighbour::MusicPlayMethod;
    using SoundPrefsNeighbour::SetMusicPlayMethod;
    using SoundPrefsNeighbour::SetMultipleMusicFiles;
    using SoundPrefsNeighbour::StartMusic;
    using SoundPrefsNeighbour::StopMusic;
    using SoundPrefsNeighbour::SwitchMusic;
};

}  // namespace rvz
