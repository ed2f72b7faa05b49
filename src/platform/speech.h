// Speech engines, in place of the three outside speech engines the game was written for. Each is
// reached by its engine code: 1 WinSpeech, 2 the version-4 engine, 3 the version-5 engine. On
// this system only engine 3 is real, served by espeak-ng; engines 1 and 2 are absent. Every engine
// has a scripted stand-in for tests, which records what it was asked and raises its events.
//
// An engine speaks one utterance at a time, asynchronously: Speak returns at once with the
// utterance's number, and Started and then Ended arrive on the window thread, exactly once each
// per utterance, also when the utterance was stopped or cut off by the next one. A Speak that
// fails (the engine absent, the library's error, no sound output) raises nothing.
//
// The program marks its texts: `<pitch absmiddle="n">` and the version-4 prefix
// `\vol=n\\pit=n\\spd=n\` at the very start, `<emph>`...`</emph>` and `\emp\` (the next word)
// anywhere. The engines read these marks and nothing else: every other character, a player's or
// peer's name included, is spoken as plain text and can change neither voice, pitch, rate nor
// volume.
#pragma once

#include "platform/sound.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>

namespace rvz::speech {

inline constexpr int kWinSpeech = 1;
inline constexpr int kVersion4Engine = 2;
inline constexpr int kVersion5Engine = 3;

// --- The program's marks

struct SpeechPiece {
    QString text;
    bool stressed = false;
    bool operator==(const SpeechPiece&) const = default;
};

struct MarkedText {
    // <pitch absmiddle="n"> at the start: the pitch in engine-3 units.
    std::optional<int> pitch;
    // The version-4 prefix's values, in that engine's units.
    std::optional<int> prefixVolume, prefixPitch, prefixSpeed;
    // The words, each run stressed or not.
    QList<SpeechPiece> pieces;

    // The words without marks.
    QString Text() const;
    bool operator==(const MarkedText&) const = default;
};

// Reads the program's marks out of a text. At the start: one pitch mark, and each of the prefix's
// three tags once, in any order. Anywhere: <emph> stresses up to </emph> (or to the end when it is
// never closed), \emp\ stresses the next word. A mark in any other place or shape is text.
MarkedText ReadMarks(const QString& text);

// espeak-ng's markup (SSML) for the words: stressed runs in <emphasis>, every character of the
// text escaped.
QString LibraryMarkup(const MarkedText& marked);

// Engine-3 units onto espeak-ng's: rate -10..10 onto 80..450 words a minute (0 the library's
// normal 175, each step the same factor), pitch -10..10 onto 0..100 (0 its normal 50), volume
// 0..100 onto 0..100 (100 its full volume without distortion). Values outside are clamped.
int LibraryRate(int rate);
int LibraryPitch(int pitch);
int LibraryVolume(int volume);

// --- Engines

struct SpeechVoice {
    // The voice's name as the engine lists it (its description).
    QString name;
    // The engine that speaks it (the version-4 engine lists voices of several).
    QString engine;
    // The voice's language code ("en", "de"), "" when unknown.
    QString language;
    bool operator==(const SpeechVoice&) const = default;
};

struct SpeechRange {
    int lowest = 0;
    int highest = 0;
    int current = 0;
    bool operator==(const SpeechRange&) const = default;
};

// An engine's bounds and current values of speed, pitch and volume for the voice selected.
struct SpeechBounds {
    SpeechRange speed, pitch, volume;
    bool operator==(const SpeechBounds&) const = default;
};

class SpeechEngine : public QObject {
    Q_OBJECT

public:
    explicit SpeechEngine(int code) : code_(code) {}
    int Code() const { return code_; }

    // The engine can speak here.
    virtual bool Present() = 0;
    virtual QList<SpeechVoice> Voices() = 0;
    // Selects the voice at this index of Voices(); -1 releases the voice (the engine's default
    // speaks). False when it fails to load: the selection stays as it was.
    virtual bool SelectVoice(int index) = 0;
    // The index selected, -1 none.
    virtual int SelectedVoice() const = 0;
    virtual SpeechBounds Bounds() = 0;
    // Speed, pitch and volume in the engine's units, kept for the utterances that follow.
    virtual void SetRate(int rate) = 0;
    virtual void SetPitch(int pitch) = 0;
    virtual void SetVolume(int volume) = 0;
    // Starts speaking the marked text, cutting off the utterance in progress (whose end comes
    // first). The utterance's number (1 or more), or 0 when nothing will be spoken.
    virtual int Speak(const QString& text) = 0;
    // Stops the utterance in progress and drops it; without one nothing happens.
    virtual void Stop() = 0;
    // An utterance has begun and not yet ended.
    bool IsSpeaking() const { return current_ != 0; }

Q_SIGNALS:
    void Started(int utterance);
    void Ended(int utterance);

protected:
    // A new utterance is in progress: its number; its Started is queued.
    int BeginUtterance();
    // When the utterance is the one in progress, it is over: its Ended is queued.
    void EndUtterance(int utterance);
    int Current() const { return current_; }

private:
    int code_;
    int last_ = 0;
    int current_ = 0;
};

// An engine that does not exist on this system.
class AbsentEngine final : public SpeechEngine {
    Q_OBJECT

public:
    using SpeechEngine::SpeechEngine;
    bool Present() override { return false; }
    QList<SpeechVoice> Voices() override { return {}; }
    bool SelectVoice(int) override { return false; }
    int SelectedVoice() const override { return -1; }
    SpeechBounds Bounds() override { return {}; }
    void SetRate(int) override {}
    void SetPitch(int) override {}
    void SetVolume(int) override {}
    int Speak(const QString&) override { return 0; }
    void Stop() override {}
};

class EspeakWorker;

// espeak-ng, engine 3. Synthesis runs on a worker thread into a stream the output plays; the
// output's end of play is the utterance's end. Without espeak-ng's data the engine is absent.
class EspeakEngine final : public SpeechEngine {
    Q_OBJECT

public:
    // The output given (a test's capture), else the default sound device.
    explicit EspeakEngine(std::unique_ptr<sound::PcmOutput> output = nullptr);
    ~EspeakEngine() override;

    bool Present() override;
    QList<SpeechVoice> Voices() override;
    bool SelectVoice(int index) override;
    int SelectedVoice() const override { return voice_; }
    SpeechBounds Bounds() override;
    void SetRate(int rate) override { rate_ = rate; }
    void SetPitch(int pitch) override { pitch_ = pitch; }
    void SetVolume(int volume) override { volume_ = volume; }
    int Speak(const QString& text) override;
    void Stop() override;

    sound::PcmOutput& Output() { return *output_; }

private:
    void Cancel();
    void SynthesisDone(int utterance, bool ok);

    std::unique_ptr<sound::PcmOutput> output_;
    std::unique_ptr<EspeakWorker> worker_;
    std::shared_ptr<sound::PcmStream> stream_;
    std::shared_ptr<std::atomic<bool>> abort_;
    // The names of the voices last listed, for SelectVoice.
    QStringList voiceNames_;
    QString voiceName_;
    int voice_ = -1;
    int rate_ = 0;
    int pitch_ = 0;
    int volume_ = 100;
};

// Starts readying espeak-ng's library (its data read, its voice loaded) on a thread of its own, once
// per process, so that the first engine probe finds it ready; a probe meanwhile waits for it, but
// while the library's own look at the sound server goes unanswered no longer than
// sound::kReadyWaitMs (the engine then counts as absent).
void PrepareLibraryInBackground();

// The engine of a code (1, 2 or 3; any other raises error 5). Tests install another (nullptr:
// the real one again).
SpeechEngine& Engine(int code);
void SetEngine(int code, std::unique_ptr<SpeechEngine> engine);

}  // namespace rvz::speech
