// Seam: remarks, the recogniser and music, as the application core and the layers above the audio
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
    int remarkGroupOffset = 0;
    QString musicTrack;
    int musicLength = 0;
    int musicPlayMethod = 0;
    bool musicPaused = false;
    double musicPlayed = 0;
    bool multipleMusicFiles = false;
    QString music;
    bool musicOn = false;
    // Recognition paused: the toolbar's switch flips it for the rest of the run.
    bool microphoneOff = false;
    bool recognizerReady = false;
    bool speechRecAvailable = false;
    // The side whose trick win was last remarked on; 999 nobody, -998 the next remark is no repeat.
    int lastTrickRemarkSide = 999;
    // The spoken name of a meld waiting to be announced ("" none) and its points.
    QString remarkMeldText;
    int remarkMeldPoints = 0;
    // The margin of the game just decided ("120 points.", " with 1000 points each"), which the
    // remarks on the game's end name.
    QString roundResultText;
    SeamCallRecord calls;

    QString GetRandomText(int situation) override {
        calls << QStringLiteral("GetRandomText(%1)").arg(situation);
        return QStringLiteral("<remark %1>").arg(situation);
    }
    int RemarkGroupOffset() const override { return remarkGroupOffset; }
    void SetRemarkGroupOffset(int offset) override { remarkGroupOffset = offset; }
    QString MusicTrack() const override { return musicTrack; }
    int MusicLength() const override { return musicLength; }
    int MusicPlayMethod() const override { return musicPlayMethod; }
    bool MusicIsPaused() const override { return musicPaused; }
    double MusicPlayed() const override { return musicPlayed; }
    bool MultipleMusicFiles() const override { return multipleMusicFiles; }
    void SwitchMusic(int method) override { calls << QStringLiteral("SwitchMusic(%1)").arg(method); }
    void PauseMusic() override {
        musicPaused = true;
        calls << QStringLiteral("PauseMusic");
    }
    void ResumeMusic() override {
        musicPaused = false;
        calls << QStringLiteral("ResumeMusic");
    }
    QString Music() const override { return music; }
    void SetMusic(const QString& file) override { music = file; }

    // Start-up, sleep and shut-down.
    void CheckSpeechRec() override { calls << SeamCall("CheckSpeechRec"); }
    void SetSpeechRecAvailable(bool on) override { speechRecAvailable = on; }
    bool RecognizerReady() const override { return recognizerReady; }
    bool MusicOn() const override { return musicOn; }
    void StartMusic(const QString& file) override {
        calls << SeamCall("StartMusic", file);
        musicTrack = file;
    }
    void StopMusic() override {
        calls << SeamCall("StopMusic");
        musicTrack.clear();
    }
    // The Admin menu's "Speech Recognition &Training": the recogniser's training for the player.
    void clickmenuspeechtrain() { calls << SeamCall("clickmenuspeechtrain"); }
    // The preferences window's Speech and Microphone panels: the engine list, the voice and mode
    // lists with the speech box, the sliders, filled at an opening; the recogniser started afresh
    // after a change of its training, grammar or beta switch.
    void InitConfigEngineList() { calls << SeamCall("InitConfigEngineList"); }
    void InitSpeechConfig() { calls << SeamCall("InitSpeechConfig"); }
    void SetSpeechSliders() { calls << SeamCall("SetSpeechSliders"); }
    void ResetSpeechRec() { calls << SeamCall("ResetSpeechRec"); }

protected:
    // Speech output, the speech mode, engine detection and sound effects are built: the program
    // calls them by name (audio/speech_output.h, engine_detection.h, sound_effects.h) and the core
    // through TheAudioForCore(). Hidden here, so that a call through the seam does not compile;
    // the core's tests' recorder records them.
    using SoundNeighbour::CheckEngines;
    using SoundNeighbour::CheckWSEngineClosed;
    using SoundNeighbour::EngineInstalled;
    using SoundNeighbour::PlaySoundEffect;
    using SoundNeighbour::ReleaseVoices;
    using SoundNeighbour::ShutSpeechUp;
    using SoundNeighbour::SpeakOut;
    using SoundNeighbour::SpeechModeType;
    using SoundNeighbour::WaitForQuiet;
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
