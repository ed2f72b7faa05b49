// What the application core asks of the sound subsystem, handed to it at start-up:
// Neighbours().sound = &TheAudioForCore(): speech output and the speech mode, engine detection,
// sound effects, the speaker mixer's watch, the hidden form's EventCatcher, the background music,
// the remarks, voice commands and the recogniser's probe.
#pragma once

#include "core/neighbours.h"

namespace rvz {

class AudioForCore final : public SoundNeighbour {
public:
    int SpeechModeType() const override;
    void SpeakOut(int speaker, const QString& text) override;
    QString GetRandomText(int situation) override;
    void WaitForQuiet() override;
    void ShutSpeechUp() override;
    void ResetSpeechActions() override;
    bool VoiceActionRunning() const override;
    bool EngineInstalled(int engine) const override;
    VbArray<QString, 0, 3> VoiceButtons() const override;
    void SetVoiceButtons(const VbArray<QString, 0, 3>& captions) override;
    void SetVoiceButtonsActive(bool on) override;
    bool VoiceButtonsKeep() const override;
    void SetVoiceButtonsKeep(bool on) override;
    QString MusicTrack() const override;
    int MusicLength() const override;
    int MusicPlayMethod() const override;
    bool MusicIsPaused() const override;
    double MusicPlayed() const override;
    bool MultipleMusicFiles() const override;
    void SwitchMusic(int method) override;
    void PauseMusic() override;
    void ResumeMusic() override;
    QString Music() const override;
    void SetMusic(const QString& file) override;
    // Enabling loads the hidden form; disabling a form not loaded leaves it unloaded.
    void SetEventCatcherEnabled(bool on) override;

    void InitMuteCheck() override;
    void CloseMuteCheck() override;
    void CheckEngines() override;
    void CheckSpeechRec() override;
    void SetSpeechRecAvailable(bool on) override;
    bool RecognizerReady() const override;
    void PlaySoundEffect(const QString& file, bool bell, bool wait) override;
    void CheckWSEngineClosed() override;
    void ReleaseVoices() override;
    bool MusicOn() const override;
    void SetMusicOn(bool on) override;
    void StartMusic(const QString& file) override;
    void StopMusic() override;
};

AudioForCore& TheAudioForCore();

}  // namespace rvz
