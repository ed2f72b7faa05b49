// Seam: remarks, voice commands and music, as the application core and the layers above the audio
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
    bool voiceActionRunning = false;
    VbArray<QString, 0, 3> voiceButtons;
    bool voiceButtonsActive = false;
    bool voiceButtonsKeep = false;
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

    QString GetRandomText(int situation) override {
        calls << QStringLiteral("GetRandomText(%1)").arg(situation);
        return QStringLiteral("<remark %1>").arg(situation);
    }
    int RemarkGroupOffset() const override { return remarkGroupOffset; }
    void SetRemarkGroupOffset(int offset) override { remarkGroupOffset = offset; }
    void ResetSpeechActions() override { calls << QStringLiteral("ResetSpeechActions"); }
    bool VoiceActionRunning() const override { return voiceActionRunning; }
    VbArray<QString, 0, 3> VoiceButtons() const override { return voiceButtons; }
    void SetVoiceButtons(const VbArray<QString, 0, 3>& captions) override { voiceButtons = captions; }
    void SetVoiceButtonsActive(bool on) override { voiceButtonsActive = on; }
    bool VoiceButtonsKeep() const override { return voiceButtonsKeep; }
    void SetVoiceButtonsKeep(bool on) override { voiceButtonsKeep = on; }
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
    void SetMusicOn(bool on) override { musicOn = on; }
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
};

// The instance the game flow uses.
inline SoundSeam& Sound() {
    static SoundSeam seam;
    return seam;
}

}  // namespace rvz
