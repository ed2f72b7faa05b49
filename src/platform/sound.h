// Sound output, in place of the system's wave playing: the stream of samples a producer fills
// (speech synthesised on a worker thread, a wave file read at once), where the samples go (the
// sound server's default output through our own PulseAudio client, or a buffer that keeps them
// when a test listens), and the player of sound effects.
//
// Everything here belongs to the window thread except PcmStream's writing side and every
// SampleSource's taking side, which any thread may use. "Finished" and every other signal arrive
// on the window thread.
#pragma once

#include <QAudioFormat>
#include <QByteArray>
#include <QIODevice>
#include <QMutex>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace rvz::sound {

// Samples that an output takes on the sound client's own thread, as the server asks for them. Both
// calls are safe from any thread.
class SampleSource {
public:
    virtual ~SampleSource() = default;
    // Moves up to maxBytes bytes of whole frames (frameBytes each) into data: how many, 0 when
    // there is nothing to take now. A part of a frame left at the end is dropped.
    virtual qint64 Take(char* data, qint64 maxBytes, int frameBytes) = 0;
    // Nothing more will come.
    virtual bool Exhausted() const = 0;
};

// A first-in first-out stream of sample bytes. The producer appends from any thread and says when
// nothing more comes (End); an output reads it on the window thread (QIODevice) or takes it on any
// thread (SampleSource), never both. Arrived and readyRead are emitted on the producer's thread
// after each append and after End.
class PcmStream : public QIODevice, public SampleSource {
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

    qint64 Take(char* data, qint64 maxBytes, int frameBytes) override;
    bool Exhausted() const override { return Drained(); }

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

// The sound server's default output, played through a stream of our own PulseAudio client: one
// connection for the program, made at the first play and made anew at a play after it was lost,
// never starting a server. Qt Multimedia's sink is not used: with Qt 6.4 it can wait for ever on
// the window thread, or abort inside the client library, when the server goes in the very moment
// a stream starts. Here the server's answers come on the client's own thread; the window thread
// waits for nothing but, at a play's start, the connection and the stream to be ready (at most
// kReadyWaitMs; no server at all answers at once). Play is false without a server, or for a format
// it refuses. The end of a play is the server's word that the stream, ended, has been played out
// (its drain), or the stream's or the connection's failure, or, for a sound the program waits
// for, the server's silence for a few seconds (stopped, or wedged: the plays then do not wait for
// it for a while). One paused stream stays connected, so that a sound joins a sound server that
// is not idling in long blocks.
class DeviceOutput final : public PcmOutput {
    Q_OBJECT

public:
    DeviceOutput();
    ~DeviceOutput() override;
    bool Play(const QAudioFormat& format, PcmStream* stream) override;
    // What a play does should the server stop answering in its middle (stopped, or wedged): a
    // sound that the program waits for ends by its own limit; music, which nobody waits for,
    // holds on and goes on when the server does.
    enum class OnSilence { End, HoldOn };
    // Plays samples taken from the source, the server holding about bufferMs of them ahead of the
    // speakers. The source must outlive the play (until Stop, Finished or this output's end).
    bool PlaySource(const QAudioFormat& format, SampleSource* source, int bufferMs, OnSilence onSilence = OnSilence::End);
    void Stop() override;
    bool Playing() const override { return stream_ != nullptr; }
    // The time the server has played of the play under way, in milliseconds (0 before it told).
    qint64 PlayedMs() const;

    // A play's stream on the server (sound.cpp): the client's thread reaches it only through the
    // stream's callbacks, which Release clears under the client's lock before freeing it.
    struct Stream;

private:
    void Ended(quint64 generation);
    void Release();

    Stream* stream_ = nullptr;
    // Counts the plays: the word of a play's end that comes after Stop or another play is stale.
    quint64 generation_ = 0;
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

// The program's effect player; tests install another (nullptr: the real one again).
EffectPlayer& Effects();
void SetEffectPlayer(std::unique_ptr<EffectPlayer> player);

// How long a sound server may take to answer before it counts as none: a local one answers within
// milliseconds, one across the network within a few round trips.
inline constexpr int kServerAnswerMs = 3000;
// How long a play's start may wait for the connection and its stream to be ready. A server that
// took the connection but has not answered by then is given time in the background: the plays
// meanwhile fail at once, until it answers or a while has passed and it is asked anew.
inline constexpr int kReadyWaitMs = 1500;

// True when the desktop's sound server answers, the one the default output plays through. It is
// found by PulseAudio's client library itself, just as every other program's sound is: PULSE_SERVER,
// the client configuration's "default-server" (PULSE_CLIENTCONFIG, ~/.config/pulse/client.conf,
// /etc/pulse/client.conf), the X display's PULSE_SERVER property, the session's socket in the
// runtime folder, the system-wide socket (PipeWire answers there in PulseAudio's place). No server
// is started for it, and the connection is closed at once.
bool SoundServerAnswers(int timeoutMs = kServerAnswerMs);

// True when the sound server, found as above, answers within the time and has a capture source (a
// microphone or a line in; a sink's monitor, which hears only what is played, does not count):
// where the recogniser listens. Asked on a connection of its own, closed at once, so that a server
// that does not answer holds the caller no longer than a play's start would be held.
bool CaptureSourceAnswers(int timeoutMs = kReadyWaitMs);

}  // namespace rvz::sound
