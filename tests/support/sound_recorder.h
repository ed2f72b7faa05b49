// The sound subsystem as the core's and the store's tests see it: every member the audio answers in
// the program (speech output and the speech mode, engine detection, sound effects, the speaker
// mixer's watch, the hidden form's EventCatcher, voice commands, the recogniser's probe) recorded,
// and the remarks, the music and the recogniser's state as plain fields, so that a test sees what
// the core or the store asked.
#pragma once

#include "core/neighbours.h"
#include "prefs/neighbours.h"
#include "support/call_record.h"
#include "prefs/pref_io.h"

#include <functional>

namespace rvz::testing {

class SoundRecorder final : public SoundNeighbour {
public:
    CallRecord calls;
    bool recognizerReady = false;
    bool speechRecAvailable = false;
    int speechModeType = 0;
    VbArray<bool, 0, 3> engineInstalled{};
    bool eventCatcherEnabled = false;
    QString musicTrack;
    int musicLength = 0;
    int musicPlayMethod = 0;
    bool musicPaused = false;
    double musicPlayed = 0;
    bool multipleMusicFiles = false;
    QString music;
    bool musicOn = false;

    QString GetRandomText(int situation) override {
        calls << QStringLiteral("GetRandomText(%1)").arg(situation);
        return QStringLiteral("<remark %1>").arg(situation);
    }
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
    bool MusicOn() const override { return musicOn; }
    void SetMusicOn(bool on) override { musicOn = on; }
    void StartMusic(const QString& file) override {
        calls << CallText("StartMusic", file);
        musicTrack = file;
    }
    void StopMusic() override {
        calls << CallText("StopMusic");
        musicTrack.clear();
    }
    bool voiceActionRunning = false;
    VbArray<QString, 0, 3> voiceButtons;
    bool voiceButtonsActive = false;
    bool voiceButtonsKeep = false;

    int SpeechModeType() const override { return speechModeType; }
    // Runs inside SpeakOut, after the call is noted: the program's speech lets the event loop run,
    // and a test does there what the player may do meanwhile.
    std::function<void(const QString& text)> whileSpeaking;
    void SpeakOut(int speaker, const QString& text) override {
        calls << QStringLiteral("SpeakOut(%1, %2)").arg(speaker).arg(text);
        if (whileSpeaking) whileSpeaking(text);
    }
    void WaitForQuiet() override { calls << QStringLiteral("WaitForQuiet"); }
    void ShutSpeechUp() override { calls << QStringLiteral("ShutSpeechUp"); }
    bool EngineInstalled(int engine) const override { return engineInstalled[engine]; }
    void CheckEngines() override { calls << CallText("CheckEngines"); }
    void CheckWSEngineClosed() override { calls << CallText("CheckWSEngineClosed"); }
    void ReleaseVoices() override { calls << CallText("ReleaseVoices"); }
    void PlaySoundEffect(const QString& file, bool bell, bool wait) override {
        calls << CallText("PlaySoundEffect", file, bell, wait);
    }
    void SetEventCatcherEnabled(bool on) override { eventCatcherEnabled = on; }
    void InitMuteCheck() override { calls << CallText("InitMuteCheck"); }
    void CloseMuteCheck() override { calls << CallText("CloseMuteCheck"); }
    void ResetSpeechActions() override { calls << QStringLiteral("ResetSpeechActions"); }
    bool VoiceActionRunning() const override { return voiceActionRunning; }
    VbArray<QString, 0, 3> VoiceButtons() const override { return voiceButtons; }
    void SetVoiceButtons(const VbArray<QString, 0, 3>& captions) override { voiceButtons = captions; }
    void SetVoiceButtonsActive(bool on) override { voiceButtonsActive = on; }
    bool VoiceButtonsKeep() const override { return voiceButtonsKeep; }
    void SetVoiceButtonsKeep(bool on) override { voiceButtonsKeep = on; }
    void CheckSpeechRec() override { calls << CallText("CheckSpeechRec"); }
    void SetSpeechRecAvailable(bool on) override { speechRecAvailable = on; }
    bool RecognizerReady() const override { return recognizerReady; }
};

// The speech settings, WinSpeech's closing, the start of listening and the music as the preference
// store's tests see them: the calls recorded, the speech rows read into and written from the
// store's own variables, and the music's fields.
class SoundPrefsRecorder final : public SoundPrefsNeighbour {
public:
    CallRecord calls;
    QString defaultMusic;  // what FindAMidi finds
    bool musicOn = false;
    int musicPlayMethod = 0;
    bool multipleMusicFiles = false;

    QString FindAMidi() override { return defaultMusic; }
    bool MusicOn() const override { return musicOn; }
    void SetMusicOn(bool on) override { musicOn = on; }
    int MusicPlayMethod() const override { return musicPlayMethod; }
    void SetMusicPlayMethod(int method) override { musicPlayMethod = method; }
    void SetMultipleMusicFiles(bool many) override { multipleMusicFiles = many; }
    void StartMusic(const QString& file) override { calls << QStringLiteral("StartMusic(%1)").arg(file); }
    void StopMusic() override { calls << QStringLiteral("StopMusic"); }
    void SwitchMusic(int method) override { calls << QStringLiteral("SwitchMusic(%1)").arg(method); }
    void CheckWSEngineClosed() override { calls << QStringLiteral("CheckWSEngineClosed"); }
    void ReadSpeechRegistry() override {
        calls << QStringLiteral("ReadSpeechRegistry");
        ReadPrefs(PrefOwner::Speech);
    }
    void WriteSpeechRegistry() override { WritePrefs(PrefOwner::Speech); }
    void InitListen(int mode) override { calls << QStringLiteral("InitListen(%1)").arg(mode); }
};

}  // namespace rvz::testing
