// Sound output, in place of the system's wave playing: the stream of samples a producer fills
// (speech synthesised on a worker thread, a wave file read at once), where the samples go (the
// desktop's default output through Qt Multimedia, or a buffer that keeps them when there is no
// device or a test listens), and the player of sound effects.
//
// Everything here belongs to the window thread except PcmStream's writing side, which any thread
// may use. "Finished" and every other signal arrive on the window thread.
#pragma once

#include <QAudioFormat>
#include <QByteArray>
#include <QIODevice>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QAudioSink;
class QTimer;

namespace rvz::sound {

// A first-in first-out stream of sample bytes. The producer appends from any thread and says when
// nothing more comes (End); the output reads on the window thread. Arrived and readyRead are
// emitted on the producer's thread after each append and after End.
class PcmStream : public QIODevice {
    Q_OBJECT

public:
    PcmStream();

    void Append(const QByteArray& bytes);
    void End();
    // End was given.
    bool Ended() const;
    // End was given and every byte has been read.
    bool Drained() const;
    // The bytes appended so far.
    qint64 Written() const;

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    bool atEnd() const override { return Drained(); }

Q_SIGNALS:
    void Arrived();

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    void Announce();

    mutable QMutex mutex_;
    QByteArray data_;
    qint64 read_ = 0;
    qint64 written_ = 0;
    bool ended_ = false;
};

// Where a stream's samples go. Play starts pulling the stream; Finished comes once the stream has
// ended and everything has been played, or when the output fails on the way (the device gone).
// Stop ends the play at once and raises nothing.
class PcmOutput : public QObject {
    Q_OBJECT

public:
    // False when the samples cannot go anywhere (no device, a format it refuses).
    virtual bool Play(const QAudioFormat& format, PcmStream* stream) = 0;
    virtual void Stop() = 0;
    virtual bool Playing() const = 0;

Q_SIGNALS:
    void Finished();
};

// Stops a sink that is done with and deletes it only a while later. A stream that ran dry at its
// end has a drain of the sound server under way whose answer comes to the sink object itself on the
// server's thread, even after the sink was stopped: deleted at once, that answer lands in freed
// memory. The sink is kept, stopped and heard by nobody, until the answer has long come. It must
// have been made without a parent: the parts Qt makes for a sink are owned by that parent too, and
// would go with it while the sink waits.
void RetireSink(QAudioSink* sink);

// The desktop's default output device through QAudioSink, looked for at each play: without a
// device (no sound server) Play answers false. The end of a play is the time the device reports
// played, asked from the play's start. One paused stream stays connected to the device played on,
// so that a sound joins a sound server that is not idling in long blocks.
class DeviceOutput final : public PcmOutput {
    Q_OBJECT

public:
    DeviceOutput();
    ~DeviceOutput() override;
    bool Play(const QAudioFormat& format, PcmStream* stream) override;
    void Stop() override;
    bool Playing() const override { return sink_ != nullptr; }

private:
    void Check();
    void Release();

    QAudioSink* sink_ = nullptr;
    PcmStream* stream_ = nullptr;
    QAudioFormat format_;
    // Asks the time played while a play is under way; the time played when it was last seen to
    // grow, and when that was.
    QTimer* pollTimer_ = nullptr;
    // The sink's start is under way: what the sink reports meanwhile is for Play to judge.
    bool starting_ = false;
    qint64 lastPlayedUs_ = -1;
    qint64 lastProgressMs_ = 0;
};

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

// A wave file's samples and their format.
struct WaveSound {
    QAudioFormat format;
    QByteArray samples;
    // Length in milliseconds.
    qint64 DurationMs() const;
};

// Reads a RIFF wave file's bytes: PCM of 8, 16, 24 or 32 bits or 32-bit floating point, 1 to 8
// channels (24 bits are widened to 32). Anything else, a damaged header or no samples at all,
// is not a wave: std::nullopt.
std::optional<WaveSound> DecodeWave(const QByteArray& bytes);
std::optional<WaveSound> ReadWaveFile(const QString& path);

// The player of sound effects: one sound at a time, a new one cutting the one before off.
class EffectPlayer : public QObject {
    Q_OBJECT

public:
    // Plays the wave file: returns once it has started or, with toEnd, once it has ended (the
    // event loop runs meanwhile). False when nothing plays: a missing file, a file that is not a
    // wave, no output.
    virtual bool Play(const QString& file, bool toEnd) = 0;
    // The last sound started is still playing.
    virtual bool IsPlaying() const = 0;
    virtual void Stop() = 0;

Q_SIGNALS:
    // The sound started last has played to its end.
    void Finished();
};

// The real player, on an output (the default device unless given).
class WavePlayer final : public EffectPlayer {
    Q_OBJECT

public:
    explicit WavePlayer(std::unique_ptr<PcmOutput> output = nullptr);
    ~WavePlayer() override;
    bool Play(const QString& file, bool toEnd) override;
    bool IsPlaying() const override { return playing_; }
    void Stop() override;
    PcmOutput& Output() { return *output_; }

private:
    std::unique_ptr<PcmOutput> output_;
    std::unique_ptr<PcmStream> stream_;
    bool playing_ = false;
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

// The program's effect player; tests install another (nullptr: the real one again).
EffectPlayer& Effects();
void SetEffectPlayer(std::unique_ptr<EffectPlayer> player);

// How long a sound server may take to answer before it counts as none: a local one answers within
// milliseconds, one across the network within a few round trips.
inline constexpr int kServerAnswerMs = 3000;

// True when the desktop's sound server answers, the one the default output plays through. It is
// found by PulseAudio's client library itself, just as every other program's sound is: PULSE_SERVER,
// the client configuration's "default-server" (PULSE_CLIENTCONFIG, ~/.config/pulse/client.conf,
// /etc/pulse/client.conf), the X display's PULSE_SERVER property, the session's socket in the
// runtime folder, the system-wide socket (PipeWire answers there in PulseAudio's place). No server
// is started for it, and the connection is closed at once.
bool SoundServerAnswers(int timeoutMs = kServerAnswerMs);

}  // namespace rvz::sound
