// Seam: speech, remarks, voice commands, sound effects and music, as the application core and
// the game flow see them, until the sound subsystem is built. Nothing is spoken or played: values
// are plain fields a test sets and every call is recorded. The game flow reaches the one instance
// through Sound(); start-up hands the same instance to the core.
#pragma once

#include "core/neighbours.h"
#include "core/seam_record.h"

#include <QStringList>

namespace rvz {

class SoundSeam : public SoundNeighbour {
public:
    int speechModeType = 0;
    int remarkGroupOffset = 0;
    bool voiceActionRunning = false;
    VbArray<bool, 0, 3> engineInstalled{};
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
    // Recognition paused, speech muted, sound effects muted: the toolbar's switches flip them for
    // the rest of the run.
    bool microphoneOff = false;
    bool speechMuted = false;
    bool soundMuted = false;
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
    // The speech engine in use: 0 none, 1 WinSpeech, 2 the version-4 engine, 3 SAPI 5 (their
    // emphasis marks differ).
    int speechEngine = 0;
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

    int SpeechModeType() const override { return speechModeType; }
    void SpeakOut(int speaker, const QString& text) override {
        calls << QStringLiteral("SpeakOut(%1, %2)").arg(speaker).arg(text);
    }
    QString GetRandomText(int situation) override {
        calls << QStringLiteral("GetRandomText(%1)").arg(situation);
        return QStringLiteral("<remark %1>").arg(situation);
    }
    int RemarkGroupOffset() const override { return remarkGroupOffset; }
    void SetRemarkGroupOffset(int offset) override { remarkGroupOffset = offset; }
    void WaitForQuiet() override { calls << QStringLiteral("WaitForQuiet"); }
    void ShutSpeechUp() override { calls << QStringLiteral("ShutSpeechUp"); }
    void ResetSpeechActions() override { calls << QStringLiteral("ResetSpeechActions"); }
    bool VoiceActionRunning() const override { return voiceActionRunning; }
    bool EngineInstalled(int engine) const override { return engineInstalled[engine]; }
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
    void CheckEngines() override { calls << SeamCall("CheckEngines"); }
    void CheckSpeechRec() override { calls << SeamCall("CheckSpeechRec"); }
    void SetSpeechRecAvailable(bool on) override { speechRecAvailable = on; }
    bool RecognizerReady() const override { return recognizerReady; }
    void CheckWSEngineClosed() override { calls << SeamCall("CheckWSEngineClosed"); }
    void ReleaseVoices() override { calls << SeamCall("ReleaseVoices"); }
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
    // Plays a sound-effect file; with bell a beep stands in when effects are off; with wait the
    // call returns when the sound has ended.
    void PlaySoundEffect(const QString& file, bool bell, bool wait) override {
        calls << SeamCall("PlaySoundEffect", file, bell, wait);
    }
};

// The instance the game flow uses.
inline SoundSeam& Sound() {
    static SoundSeam seam;
    return seam;
}

}  // namespace rvz
