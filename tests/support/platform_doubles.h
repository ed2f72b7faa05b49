// The platform's devices as the tests and the benchmarks stand them in: a mixer, a sound output,
// an effect player, a speech engine, a recogniser and a music device that record what they are
// asked and answer as a test sets them, in place of the sound server, espeak-ng, pocketsphinx and
// the media player. Installed through the platform's own Set... calls (SetMixer, SetEffectPlayer,
// SetEngine, SetRecognizer, SetPlayer); test_main installs the mixer, the effect player and the
// engines before every test.
#pragma once

#include "platform/mixer.h"
#include "platform/music.h"
#include "platform/recognizer.h"
#include "platform/sound.h"
#include "platform/speech.h"

#include <QAudioFormat>
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace rvz::mixer {

// The tests' mixer: a server that answers or not, controls a test sets and notices it sends; it
// records what it was asked ("Open", "Close").
class ScriptedMixer final : public Mixer {
    Q_OBJECT

public:
    bool Open() override;
    void Close() override;
    bool IsOpen() const override { return open_; }
    int FindControl(int kind) const override;
    bool ReadControl(int id, std::int32_t& value) const override;
    // The server's notice that a control changed, arriving on the window thread once the event
    // loop comes round.
    void Notify(int id);

    // A sound server answers; the default output has a mute and a volume control.
    bool serverRunning = true;
    bool hasMute = true;
    bool hasVolume = true;
    std::int32_t mute = 0;
    std::int32_t volume = 65536;
    bool muteReadFails = false;
    bool volumeReadFails = false;
    QStringList calls;

private:
    bool open_ = false;
};

}  // namespace rvz::mixer

namespace rvz::sound {

// Keeps what is played in memory instead of sounding it, as fast as the producer gives it: the
// output of tests and of the benchmarks. Each play starts with an empty buffer.
class CaptureOutput final : public PcmOutput {
    Q_OBJECT

public:
    bool Play(const QAudioFormat& format, PcmStream* stream) override;
    void Stop() override;
    bool Playing() const override { return stream_ != nullptr; }

    QAudioFormat Format() const { return format_; }
    const QByteArray& Captured() const { return captured_; }
    // 16-bit samples captured (none for another sample format).
    QList<qint16> Samples16() const;
    // Whether Play succeeds (a test makes the output refuse).
    bool accepts = true;

private:
    void Pull();

    QAudioFormat format_;
    QByteArray captured_;
    PcmStream* stream_ = nullptr;
};

// The tests' player: it plays nothing and records what it was asked ("Play(<file>, True)",
// "Stop"); a file that is missing or not a wave plays nothing, as with the real player. A sound
// lasts durationMs (below 0: until Finish is called).
class ScriptedEffectPlayer final : public EffectPlayer {
    Q_OBJECT

public:
    bool Play(const QString& file, bool toEnd) override;
    bool IsPlaying() const override { return playing_; }
    void Stop() override;
    // Ends the sound playing now.
    void Finish();

    int durationMs = 0;
    QStringList calls;
    // Told each call as it is recorded (a test's record of several stand-ins in one order).
    std::function<void(const QString&)> onCall;

private:
    void Note(const QString& call);

    bool playing_ = false;
    int sound_ = 0;
};

}  // namespace rvz::sound

namespace rvz::speech {

// The tests' engine: speaks nothing, records what it was asked ("SelectVoice(2)", "SetRate(2)",
// "SetPitch(0)", "SetVolume(100)", "Speak(<text>)", "Stop") and what it would have said, and
// raises its events as a real engine does. An utterance lasts speakMs (below 0: until
// FinishUtterance).
class ScriptedEngine final : public SpeechEngine {
    Q_OBJECT

public:
    explicit ScriptedEngine(int code);

    bool Present() override { return present; }
    QList<SpeechVoice> Voices() override { return voices; }
    bool SelectVoice(int index) override;
    int SelectedVoice() const override { return voice_; }
    SpeechBounds Bounds() override;
    void SetRate(int rate) override;
    void SetPitch(int pitch) override;
    void SetVolume(int volume) override;
    int Speak(const QString& text) override;
    void Stop() override;
    // Ends the utterance in progress now.
    void FinishUtterance();

    bool present = true;
    QList<SpeechVoice> voices;
    // Per voice index; a voice without an entry (or none selected) has defaultBounds.
    QList<SpeechBounds> bounds;
    SpeechBounds defaultBounds;
    // Voices whose load fails, and the library's error on speaking.
    QList<int> failingVoices;
    bool failSpeak = false;
    int speakMs = 0;

    QStringList calls;
    // Told each call as it is recorded (a test's record of several stand-ins in one order).
    std::function<void(const QString&)> onCall;
    // Each utterance accepted, as the engine read its marks.
    QList<MarkedText> heard;
    int rate = 0, pitch = 0, volume = 0;

private:
    void Note(const QString& call);

    int voice_ = -1;
};

}  // namespace rvz::speech

namespace rvz::recognizer {

// The tests' recogniser: hears nothing by itself; records what it was asked ("LoadGrammar(<path>)",
// "Start", "Stop", "Release", "ShowTraining(<title>)") and emits what the test says.
class ScriptedRecognizer final : public Recognizer {
    Q_OBJECT

public:
    bool Installed() override { return installed; }
    bool Available() override { return installed && device; }
    bool LoadGrammar(const QString& path) override;
    bool GrammarLoaded() const override { return loaded_; }
    bool Start() override;
    void Stop() override;
    bool Listening() const override { return listening_; }
    void Release() override;
    bool TrainingSupported() override { return training; }
    void ShowTraining(const QString& title, const QString& text) override;

    // Queues one recognition, as the real recogniser delivers a phrase.
    void Say(const QString& text, const QString& value);
    // An utterance heard: the hypothesis split into the loaded grammar's phrases and delivered as
    // the real recogniser does. Nothing while not listening.
    void Hear(const QString& hypothesis);

    bool installed = true;
    bool device = true;
    bool training = false;
    // Start fails (the device will not open).
    bool failStart = false;
    QStringList calls;
    // The grammar last loaded, as read; the training text last shown.
    CommandGrammar grammar;
    QString trainingText;

private:
    bool loaded_ = false;
    bool listening_ = false;
};

}  // namespace rvz::recognizer

namespace rvz::music {

// The tests' device: it plays nothing and records what it was asked ("Open(<file>)",
// "Play(0, 90000)", "Pause", "Stop", "Close"). A file opens when it exists and is not marked
// unplayable (refused), nor opened through the sound server while no sound can be heard (no
// output); its length is set per file (else defaultLengthMs), and known from the open unless the
// file is marked as learning it in play. The position is a fake one that moves only by Advance, so
// a test decides how much time has passed.
class RecordingMusicPlayer final : public MusicPlayer {
    Q_OBJECT

public:
    Opened Open(const QString& file) override;
    void Close() override;
    bool IsOpen() const override { return !file_.isEmpty(); }
    qint64 Length() const override { return !IsOpen() ? -1 : lengthKnown_ ? length_ : 0; }
    bool LengthKnown() const override { return IsOpen() && lengthKnown_; }
    qint64 Position() const override { return IsOpen() ? position_ : -1; }
    bool Play(qint64 fromMs, qint64 toMs) override;
    bool Pause() override;
    bool Stop() override;
    bool IsPlaying() const override { return playing_; }
    bool CutOff() const override { return cut_; }

    // The file open now ("" when none).
    QString File() const { return file_; }
    // Moves the position on by `ms` while playing; a length learned in play is known from then.
    // Reaching the play's end (or the file's), it stays there, the play ends and Ended is emitted.
    void Advance(qint64 ms);
    // The play's sound goes away: it stops where it is, cut off, raising nothing.
    void LoseSound() {
        cut_ = playing_;
        playing_ = false;
    }

    QStringList calls;
    QMap<QString, qint64> lengths;
    qint64 defaultLengthMs = 60000;
    QSet<QString> unplayable;
    // Files whose length is known only once they have played a little.
    QSet<QString> lengthLearnedInPlay;
    // Files opened through the sound server (as the media framework opens an MP3): while no sound
    // can be heard their open finds no output.
    QSet<QString> openedThroughTheServer;
    // No sound can be heard: every play fails, the file staying open.
    bool soundAway = false;

private:
    QString file_;
    qint64 length_ = 0;
    bool lengthKnown_ = true;
    qint64 position_ = 0;
    qint64 to_ = 0;
    bool playing_ = false;
    bool cut_ = false;
};

}  // namespace rvz::music
