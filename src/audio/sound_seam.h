// Seam: voice commands and speech training, as the application core and the layers above the audio
// see them, until that part of the sound subsystem is built. Nothing is played: values are plain
// fields a test sets and every call is recorded. The game flow reaches the one instance through
// Sound(); the core reaches it behind TheAudioForCore().
#pragma once

#include "core/neighbours.h"
#include "core/seam_record.h"

#include <QStringList>

namespace rvz {

class SoundSeam : public SoundNeighbour {
public:
    bool voiceActionRunning = false;
    VbArray<QString, 0, 3> voiceButtons;
    bool voiceButtonsActive = false;
    bool voiceButtonsKeep = false;
    // Recognition paused: the toolbar's switch flips it for the rest of the run.
    bool microphoneOff = false;
    bool recognizerReady = false;
    bool speechRecAvailable = false;
    // The two hand slots of a card named by voice that the player holds twice, while the player is
    // asked which copy is meant; element 1 is 0 when no such question is open.
    VbArray<int, 1, 2> ambiguousCardPair{};
    // The words of a voice command heard so far, how the status bar's message field shows them (0
    // not at all, 1 on yellow, 2 on pale green, 3 no valid command: yellow up to the mark, the rest
    // on pale red) and the width on the bar of the words before the marked one.
    QString spokenCommandText;
    int spokenCommandKind = 0;
    double spokenCommandMark = 0;
    SeamCallRecord calls;

    void ResetSpeechActions() override { calls << QStringLiteral("ResetSpeechActions"); }
    bool VoiceActionRunning() const override { return voiceActionRunning; }
    VbArray<QString, 0, 3> VoiceButtons() const override { return voiceButtons; }
    void SetVoiceButtons(const VbArray<QString, 0, 3>& captions) override { voiceButtons = captions; }
    void SetVoiceButtonsActive(bool on) override { voiceButtonsActive = on; }
    bool VoiceButtonsKeep() const override { return voiceButtonsKeep; }
    void SetVoiceButtonsKeep(bool on) override { voiceButtonsKeep = on; }

    // Start-up, sleep and shut-down.
    void CheckSpeechRec() override { calls << SeamCall("CheckSpeechRec"); }
    void SetSpeechRecAvailable(bool on) override { speechRecAvailable = on; }
    bool RecognizerReady() const override { return recognizerReady; }
    // The Admin menu's "Speech Recognition &Training": the recogniser's training for the player.
    void clickmenuspeechtrain() { calls << SeamCall("clickmenuspeechtrain"); }

protected:
    // Speech output, the speech mode, engine detection, sound effects, the remarks and the music
    // are built: the program calls them by name (audio/speech_output.h, engine_detection.h,
    // sound_effects.h, chat_lines.h, music.h) and the core through TheAudioForCore(). Hidden here,
    // so that a call through the seam does not compile; the core's tests' recorder records them.
    using SoundNeighbour::CheckEngines;
    using SoundNeighbour::CheckWSEngineClosed;
    using SoundNeighbour::EngineInstalled;
    using SoundNeighbour::PlaySoundEffect;
    using SoundNeighbour::ReleaseVoices;
    using SoundNeighbour::ShutSpeechUp;
    using SoundNeighbour::SpeakOut;
    using SoundNeighbour::SpeechModeType;
    using SoundNeighbour::WaitForQuiet;
    using SoundNeighbour::GetRandomText;
    using SoundNeighbour::MusicTrack;
    using SoundNeighbour::MusicLength;
    using SoundNeighbour::MusicPlayMethod;
    using SoundNeighbour::MusicIsPaused;
    using SoundNeighbour::MusicPlayed;
    using SoundNeighbour::MultipleMusicFiles;
    using SoundNeighbour::SwitchMusic;
    using SoundNeighbour::PauseMusic;
    using SoundNeighbour::ResumeMusic;
    using SoundNeighbour::Music;
    using SoundNeighbour::SetMusic;
    using SoundNeighbour::MusicOn;
    using SoundNeighbour::SetMusicOn;
    using SoundNeighbour::StartMusic;
    using SoundNeighbour::StopMusic;
};

// The instance the game flow uses.
inline SoundSeam& Sound() {
    static SoundSeam seam;
    return seam;
}

}  // namespace rvz
