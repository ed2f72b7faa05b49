#include "platform/sound.h"

#include "platform/events.h"
#include "platform/file_bytes.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QCoreApplication>
#include <QDateTime>
#include <QMediaDevices>
#include <QMutexLocker>
#include <QPointer>
#include <QTimer>

#include <pulse/pulseaudio.h>

#include <chrono>
#include <cstring>

namespace rvz::sound {

// --- PcmStream

PcmStream::PcmStream() { QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered); }

void PcmStream::Append(const QByteArray& bytes) {
    if (bytes.isEmpty()) return;
    {
        QMutexLocker lock(&mutex_);
        if (ended_) return;
        // What has been read is dropped once it is half the buffer, so a long stream does not grow.
        if (read_ > 0 && read_ * 2 >= data_.size()) {
            data_.remove(0, read_);
            read_ = 0;
        }
        data_.append(bytes);
        written_ += bytes.size();
    }
    Announce();
}

void PcmStream::End() {
    {
        QMutexLocker lock(&mutex_);
        if (ended_) return;
        ended_ = true;
    }
    Announce();
}

// A device that found the stream empty stops pulling until it hears that there is more to read
// (QIODevice's readyRead); our own outputs listen to Arrived.
void PcmStream::Announce() {
    Q_EMIT Arrived();
    Q_EMIT readyRead();
}

bool PcmStream::Ended() const {
    QMutexLocker lock(&mutex_);
    return ended_;
}

bool PcmStream::Drained() const {
    QMutexLocker lock(&mutex_);
    return ended_ && read_ == data_.size();
}

qint64 PcmStream::Written() const {
    QMutexLocker lock(&mutex_);
    return written_;
}

qint64 PcmStream::bytesAvailable() const {
    QMutexLocker lock(&mutex_);
    return data_.size() - read_;
}

qint64 PcmStream::readData(char* data, qint64 maxSize) {
    QMutexLocker lock(&mutex_);
    const qint64 n = qMin<qint64>(maxSize, data_.size() - read_);
    if (n <= 0) return 0;
    std::memcpy(data, data_.constData() + read_, static_cast<size_t>(n));
    read_ += n;
    return n;
}

qint64 PcmStream::writeData(const char*, qint64) { return -1; }

// --- DeviceOutput

namespace {

// The device's buffer: long enough that a busy window thread does not starve it.
constexpr qint64 kDeviceBufferUs = 250000;
// How often the time played is asked while a play is under way, and how long it may stand still
// once everything has been handed to the device before the play counts as over.
constexpr int kPollMs = 20;
constexpr qint64 kDrainStallMs = 2500;
// How long a stopped sink is kept: the server answers a drain within its buffer's time.
constexpr int kSinkRetireMs = 5000;

// One stream stays connected to the device played on, paused from its start and never given a
// sample, for as long as the program runs. A sound server with no stream connected may idle in
// long blocks (PulseAudio's null sink in blocks of two seconds) and take a new stream in only at
// the end of the block it is in: each sound (each of the farewells at the exit, one after the
// other) would be heard, and its end noticed, up to two seconds late. A stream connected, even
// paused, keeps the blocks as short as it asks, and a paused one keeps no sound device awake. It is
// made anew when the device changed or the stream has failed.
void KeepServerResponsive(const QAudioDevice& device, const QAudioFormat& format) {
    static QPointer<QAudioSink> keeper;
    static QByteArray keptDevice;
    if (keeper && keptDevice == device.id() && keeper->state() == QAudio::SuspendedState && keeper->error() == QAudio::NoError)
        return;
    RetireSink(keeper.data());
    keeper = new QAudioSink(device, format);
    keeper->setParent(QCoreApplication::instance());
    keeper->setBufferSize(format.bytesForDuration(kDeviceBufferUs));
    keptDevice = device.id();
    // Paused only once started: a stream that could not start is not asked anything more.
    keeper->start();
    if (keeper->error() == QAudio::NoError && keeper->state() != QAudio::StoppedState) keeper->suspend();
}

}  // namespace

void RetireSink(QAudioSink* sink) {
    if (!sink) return;
    sink->stop();
    // Kept by the application rather than by its owner, which may go first.
    sink->setParent(QCoreApplication::instance());
    QTimer::singleShot(kSinkRetireMs, sink, &QObject::deleteLater);
}

DeviceOutput::DeviceOutput() = default;

DeviceOutput::~DeviceOutput() { Release(); }

bool DeviceOutput::Play(const QAudioFormat& format, PcmStream* stream) {
    Release();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || !stream || !device.isFormatSupported(format)) return false;
    // No parent: the sink is handed to RetireSink, and Qt gives the sink's parts the parent too.
    sink_ = new QAudioSink(device, format);
    sink_->setBufferSize(format.bytesForDuration(kDeviceBufferUs));
    stream_ = stream;
    format_ = format;
    lastPlayedUs_ = -1;
    connect(sink_, &QAudioSink::stateChanged, this, &DeviceOutput::Check);
    if (!pollTimer_) {
        pollTimer_ = new QTimer(this);
        pollTimer_->setInterval(kPollMs);
        connect(pollTimer_, &QTimer::timeout, this, &DeviceOutput::Check);
    }
    pollTimer_->start();
    // A sink that cannot reach the server (gone a moment ago, its going not yet noticed) reports
    // its failure from inside start, state and error at once: Check, connected to that report,
    // is kept out until start has returned, so that the play's outcome is decided here alone and
    // the sink is not released under this call.
    QAudioSink* const sink = sink_;
    starting_ = true;
    sink->start(stream);
    starting_ = false;
    const QAudio::Error error = sink->error();
    if ((error != QAudio::NoError && error != QAudio::UnderrunError) || sink->state() == QAudio::StoppedState) {
        Release();
        return false;
    }
    KeepServerResponsive(device, format);
    return true;
}

void DeviceOutput::Stop() { Release(); }

// The play is over once the stream has ended and is drained and the device reports all it was
// given played (or its time played stands still), whatever state the sink reports: it goes
// idle whenever the stream has nothing to give, and as soon as the last samples are in the
// device's buffer, and tells of nothing when they have been played. A sink that stops with an
// error (the sound server gone) ends the play too.
void DeviceOutput::Check() {
    if (!sink_ || starting_) return;
    const QAudio::Error error = sink_->error();
    // Only the sink itself stops a play that was started: it has failed, whatever it says.
    const bool failed = (error != QAudio::NoError && error != QAudio::UnderrunError) || sink_->state() == QAudio::StoppedState;
    bool done = failed;
    if (!failed && stream_->Drained()) {
        const qint64 givenUs = format_.durationForBytes(static_cast<qint32>(qMin<qint64>(stream_->Written(), INT32_MAX)));
        const qint64 playedUs = sink_->processedUSecs();
        const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
        if (playedUs != lastPlayedUs_) {
            lastPlayedUs_ = playedUs;
            lastProgressMs_ = nowMs;
        }
        done = playedUs >= givenUs - kPollMs * 1000 || nowMs - lastProgressMs_ >= kDrainStallMs;
    }
    if (!done) return;
    Release();
    Q_EMIT Finished();
}

void DeviceOutput::Release() {
    if (pollTimer_) pollTimer_->stop();
    if (!sink_) return;
    QAudioSink* sink = sink_;
    sink_ = nullptr;
    stream_ = nullptr;
    disconnect(sink, nullptr, this, nullptr);
    RetireSink(sink);
}

// --- CaptureOutput

bool CaptureOutput::Play(const QAudioFormat& format, PcmStream* stream) {
    Stop();
    if (!accepts || !stream) return false;
    format_ = format;
    captured_.clear();
    stream_ = stream;
    connect(stream, &PcmStream::Arrived, this, &CaptureOutput::Pull, Qt::QueuedConnection);
    QMetaObject::invokeMethod(this, &CaptureOutput::Pull, Qt::QueuedConnection);
    return true;
}

void CaptureOutput::Stop() {
    if (!stream_) return;
    disconnect(stream_, nullptr, this, nullptr);
    stream_ = nullptr;
}

void CaptureOutput::Pull() {
    if (!stream_) return;
    captured_ += stream_->readAll();
    if (!stream_->Drained()) return;
    Stop();
    Q_EMIT Finished();
}

QList<qint16> CaptureOutput::Samples16() const {
    QList<qint16> samples;
    if (format_.sampleFormat() != QAudioFormat::Int16) return samples;
    samples.resize(captured_.size() / 2);
    std::memcpy(samples.data(), captured_.constData(), static_cast<size_t>(samples.size()) * 2);
    return samples;
}

// --- Wave files

qint64 WaveSound::DurationMs() const { return format.durationForBytes(static_cast<qint32>(samples.size())) / 1000; }

namespace {

quint32 Le32(const QByteArray& b, qint64 at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint16 Le16(const QByteArray& b, qint64 at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return quint16(p[0] | p[1] << 8);
}

constexpr quint16 kFormatPcm = 1;
constexpr quint16 kFormatFloat = 3;
constexpr quint16 kFormatExtensible = 0xFFFE;
// Effects are short: a larger file is not read.
constexpr qint64 kLargestWaveFile = 64LL * 1024 * 1024;

}  // namespace

std::optional<WaveSound> DecodeWave(const QByteArray& bytes) {
    const qint64 size = bytes.size();
    if (size < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") return std::nullopt;
    bool haveFormat = false;
    quint16 tag = 0, channels = 0, blockAlign = 0, bits = 0;
    quint32 rate = 0;
    qint64 dataAt = -1, dataLength = 0;
    qint64 pos = 12;
    while (pos + 8 <= size) {
        const QByteArray id = bytes.mid(pos, 4);
        const qint64 length = Le32(bytes, pos + 4);
        const qint64 body = pos + 8;
        const qint64 present = qMin(length, size - body);
        if (id == "fmt " && !haveFormat) {
            if (present < 16) return std::nullopt;
            tag = Le16(bytes, body);
            channels = Le16(bytes, body + 2);
            rate = Le32(bytes, body + 4);
            blockAlign = Le16(bytes, body + 12);
            bits = Le16(bytes, body + 14);
            // The extensible header names the real format in the first two bytes of its GUID.
            if (tag == kFormatExtensible) {
                if (present < 26) return std::nullopt;
                tag = Le16(bytes, body + 24);
            }
            haveFormat = true;
        } else if (id == "data" && dataAt < 0) {
            dataAt = body;
            dataLength = present;
        }
        pos = body + length + (length & 1);
    }
    if (!haveFormat || dataAt < 0) return std::nullopt;
    const bool pcm = tag == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool floating = tag == kFormatFloat && bits == 32;
    if (!(pcm || floating) || channels < 1 || channels > 8 || rate < 1000 || rate > 768000 ||
        blockAlign != channels * bits / 8)
        return std::nullopt;
    dataLength -= dataLength % blockAlign;
    if (dataLength <= 0) return std::nullopt;

    WaveSound sound;
    sound.format.setSampleRate(static_cast<int>(rate));
    sound.format.setChannelCount(channels);
    const QByteArray data = bytes.mid(dataAt, dataLength);
    if (floating) {
        sound.format.setSampleFormat(QAudioFormat::Float);
        sound.samples = data;
    } else if (bits == 8) {
        sound.format.setSampleFormat(QAudioFormat::UInt8);
        sound.samples = data;
    } else if (bits == 16) {
        sound.format.setSampleFormat(QAudioFormat::Int16);
        sound.samples = data;
    } else if (bits == 32) {
        sound.format.setSampleFormat(QAudioFormat::Int32);
        sound.samples = data;
    } else {
        // 24 bits widened to 32: the three bytes become the upper three of each sample.
        sound.format.setSampleFormat(QAudioFormat::Int32);
        const qint64 count = data.size() / 3;
        sound.samples.resize(count * 4);
        for (qint64 i = 0; i < count; ++i) {
            sound.samples[i * 4] = 0;
            sound.samples[i * 4 + 1] = data[i * 3];
            sound.samples[i * 4 + 2] = data[i * 3 + 1];
            sound.samples[i * 4 + 3] = data[i * 3 + 2];
        }
    }
    return sound;
}

std::optional<WaveSound> ReadWaveFile(const QString& path) {
    // Only an ordinary file, never waited on: a pipe in a sound's place holds nothing up.
    if (path.isEmpty()) return std::nullopt;
    const folders::FileBytes file = folders::ReadOrdinaryFile(path, kLargestWaveFile);
    if (file.result != folders::FileRead::Read) return std::nullopt;
    return DecodeWave(file.bytes);
}

// --- WavePlayer

WavePlayer::WavePlayer(std::unique_ptr<PcmOutput> output) : output_(std::move(output)) {
    if (!output_) output_ = std::make_unique<DeviceOutput>();
    connect(output_.get(), &PcmOutput::Finished, this, [this] {
        if (!playing_) return;
        playing_ = false;
        Q_EMIT Finished();
    });
}

WavePlayer::~WavePlayer() { output_->Stop(); }

bool WavePlayer::Play(const QString& file, bool toEnd) {
    Stop();
    const std::optional<WaveSound> wave = ReadWaveFile(file);
    if (!wave) return false;
    stream_ = std::make_unique<PcmStream>();
    stream_->Append(wave->samples);
    stream_->End();
    if (!output_->Play(wave->format, stream_.get())) {
        stream_.reset();
        return false;
    }
    playing_ = true;
    if (toEnd) WaitFor([this] { return !playing_; });
    return true;
}

void WavePlayer::Stop() {
    output_->Stop();
    playing_ = false;
    stream_.reset();
}

// --- ScriptedEffectPlayer

bool ScriptedEffectPlayer::Play(const QString& file, bool toEnd) {
    Note(QStringLiteral("Play(%1, %2)").arg(file, toEnd ? QStringLiteral("True") : QStringLiteral("False")));
    playing_ = false;
    const int sound = ++sound_;
    if (!ReadWaveFile(file)) return false;
    playing_ = true;
    if (durationMs >= 0)
        QTimer::singleShot(durationMs, this, [this, sound] {
            if (sound == sound_) Finish();
        });
    if (toEnd) WaitFor([this] { return !playing_; });
    return true;
}

void ScriptedEffectPlayer::Stop() {
    Note(QStringLiteral("Stop"));
    playing_ = false;
    ++sound_;
}

void ScriptedEffectPlayer::Note(const QString& call) {
    calls << call;
    if (onCall) onCall(call);
}

void ScriptedEffectPlayer::Finish() {
    if (!playing_) return;
    playing_ = false;
    Q_EMIT Finished();
}

// --- The program's player

namespace {

QPointer<EffectPlayer>& InstalledPlayer() {
    static QPointer<EffectPlayer> player;
    return player;
}

}  // namespace

EffectPlayer& Effects() {
    QPointer<EffectPlayer>& player = InstalledPlayer();
    if (!player) {
        player = new WavePlayer;
        player->setParent(QCoreApplication::instance());
    }
    return *player;
}

void SetEffectPlayer(std::unique_ptr<EffectPlayer> player) {
    QPointer<EffectPlayer>& installed = InstalledPlayer();
    delete installed.data();
    installed = player.release();
    if (installed) installed->setParent(QCoreApplication::instance());
}

// --- The sound server

bool SoundServerAnswers(int timeoutMs) {
    // A loop of its own, run here until the server has answered or refused: the client library's
    // search runs as it does for every other client, and nothing is left behind.
    pa_mainloop* loop = pa_mainloop_new();
    if (!loop) return false;
    bool answered = false;
    if (pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "Rovavuzi")) {
        if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
            using Clock = std::chrono::steady_clock;
            const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
            for (;;) {
                const pa_context_state_t state = pa_context_get_state(context);
                if (state == PA_CONTEXT_READY) {
                    answered = true;
                    break;
                }
                if (!PA_CONTEXT_IS_GOOD(state)) break;
                const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
                if (left <= 0) break;
                if (pa_mainloop_prepare(loop, static_cast<int>(left)) < 0 || pa_mainloop_poll(loop) < 0 ||
                    pa_mainloop_dispatch(loop) < 0)
                    break;
            }
            pa_context_disconnect(context);
        }
        pa_context_unref(context);
    }
    pa_mainloop_free(loop);
    return answered;
}

}  // namespace rvz::sound
