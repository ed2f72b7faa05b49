// Seam: the recogniser and speech training, as the application core and the layers above the audio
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
    // Recognition paused: the toolbar's switch flips it for the rest of the run.
    bool microphoneOff = false;
    bool recognizerReady = false;
    bool speechRecAvailable = false;
    SeamCallRecord calls;

    // Start-up, sleep and shut-down.
    void CheckSpeechRec() override { calls << SeamCall("CheckSpeechRec"); }
    void SetSpeechRecAvailable(bool on) override { speechRecAvailable = on; }
    bool RecognizerReady() const override { return recognizerReady; }
    // The Admin menu's "Speech Recognition &Training": the recogniser's training for the player.
    void clickmenuspeechtrain() { calls << SeamCall("clickmenuspeechtrain"); }
    // The preferences window's Speech and Microphone panels: the engine list, the voice and mode
    // lists with the speech box, the sliders, filled at an opening; the recogniser started afresh
    // after a change of its training, grammar or beta switch.
    void InitConfigEngineList() { calls << SeamCall("InitConfigEngineList"); }
    void InitSpeechConfig() { calls << SeamCall("InitSpeechConfig"); }
    void SetSpeechSliders() { calls << SeamCall("SetSpeechSliders"); }
    void ResetSpeechRec() { calls << SeamCall("ResetSpeechRec"); }
    // The Speech panel's controls, each forwarded with its voice slot (0 host, 1 opponent): the
    // engine, the mode, a voice, Defaults, the three sliders and Test.
    void xspcheng() { calls << SeamCall("xspcheng"); }
    void xspchmode() { calls << SeamCall("xspchmode"); }
    void xspchvoice(int voice) { calls << SeamCall("xspchvoice", voice); }
    void xspchdef(int voice) { calls << SeamCall("xspchdef", voice); }
    void xspchspeed(int voice) { calls << SeamCall("xspchspeed", voice); }
    void xspchpitch(int voice) { calls << SeamCall("xspchpitch", voice); }
    void xspchvol(int voice) { calls << SeamCall("xspchvol", voice); }
    void xspchtest(int voice) { calls << SeamCall("xspchtest", voice); }
    // The Microphone panel's buttons: the player's own grammar and training files edited or reset.
    void SpeechGramEdit() { calls << SeamCall("SpeechGramEdit"); }
    void SpeechGramReset() { calls << SeamCall("SpeechGramReset"); }
    void SpeechTrainEdit() { calls << SeamCall("SpeechTrainEdit"); }
    void SpeechTrainReset() { calls << SeamCall("SpeechTrainReset"); }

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
    // Voice commands are built (audio/speech_rec.h and Audio()).
    using SoundNeighbour::ResetSpeechActions;
    using SoundNeighbour::SetVoiceButtons;
    using SoundNeighbour::SetVoiceButtonsActive;
    using SoundNeighbour::SetVoiceButtonsKeep;
    using SoundNeighbour::VoiceActionRunning;
    using SoundNeighbour::VoiceButtons;
    using SoundNeighbour::VoiceButtonsKeep;
};

// The instance the game flow uses.
inline SoundSeam& Sound() {
    static SoundSeam seam;
    return seam;
}

}  // namespace rvz
