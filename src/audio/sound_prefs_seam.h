// Seam: the recogniser's start as the preference store uses it, until that part of the sound
// subsystem is built: a recorded call. The speech settings, WinSpeech's closing, the voice options
// and the music are built (TheAudioForPrefs() answers them); the store's tests' recorder
// (tests/support) stands in for them there.
#pragma once

#include "core/seam_record.h"
#include "prefs/neighbours.h"

#include <QStringList>

namespace rvz {

class SoundPrefsSeam : public SoundPrefsNeighbour {
public:
    SeamCallRecord calls;

    void InitListen(int mode) override { calls << QStringLiteral("InitListen(%1)").arg(mode); }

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
    using SoundPrefsNeighbour::SetVoiceConfirm;
};

}  // namespace rvz
