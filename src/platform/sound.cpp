#include "platform/sound.h"

#include "platform/events.h"
#include "platform/file_bytes.h"
#include "platform/pulse_wait.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QPointer>

#include <pulse/pulseaudio.h>

#include <chrono>
#include <cstring>
#include <utility>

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

qint64 PcmStream::Take(char* data, qint64 maxBytes, int frameBytes) {
    QMutexLocker lock(&mutex_);
    const qint64 left = data_.size() - read_;
    qint64 n = qMin(maxBytes, left);
    if (frameBytes > 1) n -= n % frameBytes;
    // A part of a frame at the very end can never be played.
    if (n <= 0) {
        if (ended_ && left < frameBytes) read_ = data_.size();
        return 0;
    }
    std::memcpy(data, data_.constData() + read_, static_cast<size_t>(n));
    read_ += n;
    if (ended_ && data_.size() - read_ < frameBytes) read_ = data_.size();
    return n;
}

// --- DeviceOutput

namespace {

using Clock = pulse::Clock;
using pulse::WaitUntil;

// The server's buffer for a sound: long enough that a busy moment does not starve it.
constexpr int kDeviceBufferMs = 250;
// How often a stream whose source had nothing to give looks again.
constexpr pa_usec_t kRefillUs = 10000;
// How long beyond twice its buffer the server may leave a play without a word (a request for
// samples, its timing, the drain's answer) before it counts as no longer answering (stopped, or
// wedged, the connection still open): a drain is over all the same, and so is a sound that the
// program waits for (OnSilence::End), so that nothing waits on such a server longer.
constexpr pa_usec_t kServerSilenceUs = 2500000;
// After a connection that had not been answered within kReadyWaitMs, how long it is left to come
// up in the background before it is given up and made anew.
constexpr auto kConnectGiveUp = std::chrono::seconds(5);

// The program's connection to the sound server for playing: the client library's own thread and
// loop, and on it the connection and the stream kept paused. Everything in it but the loop is
// guarded by the loop's lock; the client's callbacks run on its thread with that lock held.
struct Client {
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    pa_stream* keeper = nullptr;
    Clock::time_point connectStart;
    // A play's wait for this connection ran out: the plays meanwhile do not wait for it again.
    bool waitedOut = false;
};

// Made at the first play, and never freed: outputs may be destroyed as late as the process's last
// static objects, and each needs the loop's lock to let go of its stream. The loop's thread ends
// with the process.
Client* TheClient() {
    static Client* const client = [] {
        auto* c = new Client;
        c->loop = pa_threaded_mainloop_new();
        if (c->loop) {
            pa_threaded_mainloop_set_name(c->loop, "sound");
            if (pa_threaded_mainloop_start(c->loop) < 0) {
                pa_threaded_mainloop_free(c->loop);
                c->loop = nullptr;
            }
        }
        return c;
    }();
    return client->loop ? client : nullptr;
}

pa_mainloop_api* Api(pa_threaded_mainloop* loop) { return pa_threaded_mainloop_get_api(loop); }

void ContextStateChanged(pa_context*, void* loop) { pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0); }

// With the lock held: the connection closed, the kept stream with it. The plays still on it end.
void DropConnection(Client* c) {
    if (c->keeper) {
        if (PA_STREAM_IS_GOOD(pa_stream_get_state(c->keeper))) pa_stream_disconnect(c->keeper);
        pa_stream_unref(c->keeper);
        c->keeper = nullptr;
    }
    if (c->context) {
        pa_context_set_state_callback(c->context, nullptr, nullptr);
        pa_context_disconnect(c->context);
        pa_context_unref(c->context);
        c->context = nullptr;
    }
}

// With the lock held: the connection, ready; nullptr when no server answers by the deadline. A lost
// connection is made anew; one still coming up after a wait ran out is left to do so in the
// background for a while, and meanwhile answers nullptr at once.
pa_context* ReadyContext(Client* c, Clock::time_point deadline) {
    if (c->context) {
        const pa_context_state_t state = pa_context_get_state(c->context);
        if (state == PA_CONTEXT_READY) return c->context;
        const bool pending = PA_CONTEXT_IS_GOOD(state);
        if (pending && c->waitedOut && Clock::now() - c->connectStart < kConnectGiveUp) return nullptr;
        if (!pending || c->waitedOut) DropConnection(c);
    }
    if (!c->context) {
        c->context = pa_context_new(Api(c->loop), "Rovavuzi");
        if (!c->context) return nullptr;
        c->connectStart = Clock::now();
        c->waitedOut = false;
        pa_context_set_state_callback(c->context, ContextStateChanged, c->loop);
        // Never a server of our own: without one there is no sound.
        if (pa_context_connect(c->context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            DropConnection(c);
            return nullptr;
        }
    }
    pa_context* context = c->context;
    // A server that has just left a wait unanswered is not waited for again for a while.
    if (!pulse::LatelyUnanswered(context))
        WaitUntil(c->loop, context, deadline, [context] {
            const pa_context_state_t state = pa_context_get_state(context);
            return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
        });
    const pa_context_state_t state = pa_context_get_state(context);
    if (state == PA_CONTEXT_READY) return context;
    if (PA_CONTEXT_IS_GOOD(state)) {
        c->waitedOut = true;
        pulse::NoteUnanswered(context, true);
    } else {
        DropConnection(c);
    }
    return nullptr;
}

// With the lock held: one stream stays connected on the connection, paused from its start and
// never given a sample, for as long as the connection lasts. A sound server with no stream
// connected may idle in long blocks (PulseAudio's null sink in blocks of two seconds) and take a
// new stream in only at the end of the block it is in: each sound (each of the farewells at the
// exit, one after the other) would be heard, and its end noticed, up to two seconds late. A stream
// connected, even paused, keeps the blocks as short as it asks, and a paused one keeps no sound
// device awake. It is made anew when it has failed.
void KeepServerResponsive(Client* c, const pa_sample_spec& sampleFormat, const pa_channel_map& map) {
    if (c->keeper && PA_STREAM_IS_GOOD(pa_stream_get_state(c->keeper))) return;
    if (c->keeper) pa_stream_unref(c->keeper);
    c->keeper = pa_stream_new(c->context, "Rovavuzi", &sampleFormat, &map);
    if (!c->keeper) return;
    pa_buffer_attr attr;
    attr.maxlength = attr.prebuf = attr.minreq = attr.fragsize = std::uint32_t(-1);
    attr.tlength = std::uint32_t(pa_usec_to_bytes(kDeviceBufferMs * PA_USEC_PER_MSEC, &sampleFormat));
    if (pa_stream_connect_playback(c->keeper, nullptr, &attr, pa_stream_flags_t(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY),
                                   nullptr, nullptr) < 0) {
        pa_stream_unref(c->keeper);
        c->keeper = nullptr;
    }
}

bool ToSampleFormat(const QAudioFormat& format, pa_sample_spec& sampleFormat) {
    switch (format.sampleFormat()) {
    case QAudioFormat::UInt8: sampleFormat.format = PA_SAMPLE_U8; break;
    case QAudioFormat::Int16: sampleFormat.format = PA_SAMPLE_S16NE; break;
    case QAudioFormat::Int32: sampleFormat.format = PA_SAMPLE_S32NE; break;
    case QAudioFormat::Float: sampleFormat.format = PA_SAMPLE_FLOAT32NE; break;
    default: return false;
    }
    if (format.channelCount() < 1 || format.channelCount() > 8 || format.sampleRate() < 1) return false;
    sampleFormat.channels = std::uint8_t(format.channelCount());
    sampleFormat.rate = std::uint32_t(format.sampleRate());
    return pa_sample_spec_valid(&sampleFormat) != 0;
}

}  // namespace

// Everything but owner, generation, loop, source and frameBytes is guarded by the client's lock.
struct DeviceOutput::Stream {
    DeviceOutput* owner = nullptr;
    quint64 generation = 0;
    pa_threaded_mainloop* loop = nullptr;
    pa_stream* stream = nullptr;
    SampleSource* source = nullptr;
    int frameBytes = 1;
    pa_usec_t bufferUs = 0;
    bool endsOnSilence = true;
    pa_time_event* refill = nullptr;
    pa_time_event* stall = nullptr;
    pa_time_event* silence = nullptr;
    pa_operation* drain = nullptr;
    bool draining = false;
    bool over = false;
    pa_usec_t playedUs = 0;

    // The callbacks, on the client's thread.
    static void StateChanged(pa_stream* stream, void* userdata);
    static void Writable(pa_stream*, size_t, void* userdata);
    static void Refill(pa_mainloop_api*, pa_time_event*, const timeval*, void* userdata);
    static void Drained(pa_stream*, int, void* userdata);
    static void Stalled(pa_mainloop_api*, pa_time_event*, const timeval*, void* userdata);
    static void Timed(pa_stream*, void* userdata);
    static void Silent(pa_mainloop_api*, pa_time_event*, const timeval*, void* userdata);

    pa_usec_t SilenceAllowed() const { return 2 * bufferUs + kServerSilenceUs; }
    void Heard();
    void Fill();
    void StartDrain();
    void Over();
    void FreeTimers();
};

void DeviceOutput::Stream::StateChanged(pa_stream* stream, void* userdata) {
    auto* s = static_cast<Stream*>(userdata);
    if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream))) s->Over();
    pa_threaded_mainloop_signal(s->loop, 0);
}

void DeviceOutput::Stream::Writable(pa_stream*, size_t, void* userdata) {
    auto* s = static_cast<Stream*>(userdata);
    s->Heard();
    s->Fill();
}

// The server told the stream's timing (asked now and then while it plays): it still answers.
void DeviceOutput::Stream::Timed(pa_stream*, void* userdata) { static_cast<Stream*>(userdata)->Heard(); }

// The server left the play without a word for long: it no longer answers (stopped, or wedged).
// The play is over, and the next ones do not wait for the server for a while.
void DeviceOutput::Stream::Silent(pa_mainloop_api* api, pa_time_event* event, const timeval*, void* userdata) {
    auto* s = static_cast<Stream*>(userdata);
    api->time_free(event);
    s->silence = nullptr;
    pulse::NoteUnanswered(pa_stream_get_context(s->stream), true);
    s->Over();
}

// A word from the server while the play goes on: its silence is counted from now.
void DeviceOutput::Stream::Heard() {
    if (over || draining || !endsOnSilence) return;
    pa_context* context = pa_stream_get_context(stream);
    const pa_usec_t until = pa_rtclock_now() + SilenceAllowed();
    if (silence)
        pa_context_rttime_restart(context, silence, until);
    else
        silence = pa_context_rttime_new(context, until, Silent, this);
}

void DeviceOutput::Stream::Refill(pa_mainloop_api* api, pa_time_event* event, const timeval*, void* userdata) {
    auto* s = static_cast<Stream*>(userdata);
    api->time_free(event);
    s->refill = nullptr;
    s->Fill();
}

void DeviceOutput::Stream::Drained(pa_stream*, int, void* userdata) {
    auto* s = static_cast<Stream*>(userdata);
    if (s->drain) pa_operation_unref(std::exchange(s->drain, nullptr));
    s->Over();
}

void DeviceOutput::Stream::Stalled(pa_mainloop_api* api, pa_time_event* event, const timeval*, void* userdata) {
    auto* s = static_cast<Stream*>(userdata);
    api->time_free(event);
    s->stall = nullptr;
    pulse::NoteUnanswered(pa_stream_get_context(s->stream), true);
    s->Over();
}

// Gives the server what it asked for, as far as the source has it. A source that had nothing is
// looked at again a moment later (the server asks only once for what it misses); one that is
// exhausted has its stream drained.
void DeviceOutput::Stream::Fill() {
    if (over || draining || pa_stream_get_state(stream) != PA_STREAM_READY) return;
    size_t room = pa_stream_writable_size(stream);
    if (room == size_t(-1)) return;
    bool starved = false;
    while (room >= size_t(frameBytes)) {
        void* buffer = nullptr;
        size_t size = room;
        if (pa_stream_begin_write(stream, &buffer, &size) < 0 || !buffer) return;
        size -= size % size_t(frameBytes);
        const qint64 taken = size > 0 ? source->Take(static_cast<char*>(buffer), qint64(size), frameBytes) : 0;
        if (taken <= 0) {
            pa_stream_cancel_write(stream);
            starved = true;
            break;
        }
        // A write that fails is the stream failing: its state tells.
        if (pa_stream_write(stream, buffer, size_t(taken), nullptr, 0, PA_SEEK_RELATIVE) < 0) return;
        room -= qMin(room, size_t(taken));
    }
    if (source->Exhausted()) {
        StartDrain();
        return;
    }
    if (starved && !refill) refill = pa_context_rttime_new(pa_stream_get_context(stream), pa_rtclock_now() + kRefillUs, Refill, this);
}

// Everything given: the server plays it out and says so. Should its word not come within the
// buffer's time and a good while more, the play is over all the same.
void DeviceOutput::Stream::StartDrain() {
    draining = true;
    if (silence) Api(loop)->time_free(std::exchange(silence, nullptr));
    drain = pa_stream_drain(stream, Drained, this);
    if (!drain) {
        Over();
        return;
    }
    stall = pa_context_rttime_new(pa_stream_get_context(stream), pa_rtclock_now() + SilenceAllowed(), Stalled, this);
}

void DeviceOutput::Stream::FreeTimers() {
    pa_mainloop_api* api = Api(loop);
    if (refill) api->time_free(std::exchange(refill, nullptr));
    if (stall) api->time_free(std::exchange(stall, nullptr));
    if (silence) api->time_free(std::exchange(silence, nullptr));
}

// The play is over (played out, or the stream or the connection failed): the owner hears of it on
// the window thread, where a word that comes after Stop or another play is dropped.
void DeviceOutput::Stream::Over() {
    if (over) return;
    over = true;
    FreeTimers();
    DeviceOutput* const target = owner;
    const quint64 play = generation;
    QMetaObject::invokeMethod(target, [target, play] { target->Ended(play); }, Qt::QueuedConnection);
}

DeviceOutput::DeviceOutput() = default;

DeviceOutput::~DeviceOutput() { Release(); }

bool DeviceOutput::Play(const QAudioFormat& format, PcmStream* stream) { return PlaySource(format, stream, kDeviceBufferMs); }

bool DeviceOutput::PlaySource(const QAudioFormat& format, SampleSource* source, int bufferMs, OnSilence onSilence) {
    Release();
    pa_sample_spec sampleFormat;
    pa_channel_map map;
    if (!source || !ToSampleFormat(format, sampleFormat) ||
        !pa_channel_map_init_extend(&map, sampleFormat.channels, PA_CHANNEL_MAP_WAVEEX))
        return false;
    Client* client = TheClient();
    if (!client) return false;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kReadyWaitMs);
    pa_threaded_mainloop_lock(client->loop);
    pa_context* context = ReadyContext(client, deadline);
    // Nor is a server that has just left a play's wait unanswered on a connection already made.
    if (context && pulse::LatelyUnanswered(context)) context = nullptr;
    pa_stream* stream = context ? pa_stream_new(context, "Rovavuzi", &sampleFormat, &map) : nullptr;
    if (!stream) {
        pa_threaded_mainloop_unlock(client->loop);
        return false;
    }
    auto* s = new Stream;
    s->owner = this;
    s->generation = generation_;
    s->loop = client->loop;
    s->stream = stream;
    s->source = source;
    s->frameBytes = int(pa_frame_size(&sampleFormat));
    s->bufferUs = pa_usec_t(bufferMs) * PA_USEC_PER_MSEC;
    s->endsOnSilence = onSilence == OnSilence::End;
    stream_ = s;
    pa_stream_set_state_callback(stream, &Stream::StateChanged, s);
    pa_stream_set_write_callback(stream, &Stream::Writable, s);
    pa_stream_set_latency_update_callback(stream, &Stream::Timed, s);
    pa_buffer_attr attr;
    attr.maxlength = attr.prebuf = attr.minreq = attr.fragsize = std::uint32_t(-1);
    attr.tlength = std::uint32_t(pa_usec_to_bytes(s->bufferUs, &sampleFormat));
    const auto flags = pa_stream_flags_t(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_ADJUST_LATENCY);
    bool ready = false;
    if (pa_stream_connect_playback(stream, nullptr, &attr, flags, nullptr, nullptr) >= 0) {
        WaitUntil(client->loop, context, deadline, [stream] { return pa_stream_get_state(stream) != PA_STREAM_CREATING; });
        const pa_stream_state_t state = pa_stream_get_state(stream);
        ready = state == PA_STREAM_READY;
        if (ready) {
            // Counted from the start: a server that stops answering from here ends the play.
            s->Heard();
            KeepServerResponsive(client, sampleFormat, map);
            pulse::NoteUnanswered(context, false);
        } else if (state == PA_STREAM_CREATING) {
            // The server took the connection and leaves the stream unanswered: it is asked anew,
            // once it has had a while.
            pulse::NoteUnanswered(context, true);
            DropConnection(client);
        }
    }
    pa_threaded_mainloop_unlock(client->loop);
    if (!ready) Release();
    return ready;
}

void DeviceOutput::Stop() { Release(); }

qint64 DeviceOutput::PlayedMs() const {
    if (!stream_) return 0;
    pa_threaded_mainloop_lock(stream_->loop);
    pa_usec_t played = 0;
    // Kept from the last answer once the stream can no longer tell (it failed, or has not yet told).
    if (pa_stream_get_time(stream_->stream, &played) >= 0 && played > stream_->playedUs) stream_->playedUs = played;
    played = stream_->playedUs;
    pa_threaded_mainloop_unlock(stream_->loop);
    return qint64(played / PA_USEC_PER_MSEC);
}

void DeviceOutput::Ended(quint64 generation) {
    if (generation != generation_ || !stream_) return;
    Release();
    Q_EMIT Finished();
}

// The stream let go of under the client's lock: its callbacks cleared and its drain's answer
// cancelled first, so that nothing on the client's thread reaches it once it is freed.
void DeviceOutput::Release() {
    ++generation_;
    Stream* s = std::exchange(stream_, nullptr);
    if (!s) return;
    pa_threaded_mainloop_lock(s->loop);
    s->over = true;
    s->FreeTimers();
    if (s->drain) {
        pa_operation_cancel(s->drain);
        pa_operation_unref(std::exchange(s->drain, nullptr));
    }
    pa_stream_set_state_callback(s->stream, nullptr, nullptr);
    pa_stream_set_write_callback(s->stream, nullptr, nullptr);
    pa_stream_set_latency_update_callback(s->stream, nullptr, nullptr);
    if (PA_STREAM_IS_GOOD(pa_stream_get_state(s->stream))) pa_stream_disconnect(s->stream);
    pa_stream_unref(s->stream);
    pa_threaded_mainloop_unlock(s->loop);
    delete s;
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

namespace {

// One question to the sound server, on a connection and a loop of their own, run here until it is
// answered, the server refuses or the time is up: the client library's search runs as it does for
// every other client, and nothing is left behind. The question is put once connected (without
// one, being connected is the answer); its answer sets `answered`, and `yes` when it is yes.
struct Question {
    pa_operation* (*put)(pa_context*, Question*) = nullptr;
    bool answered = false;
    bool yes = false;
};

bool Ask(Question& question, int timeoutMs) {
    pa_mainloop* loop = pa_mainloop_new();
    if (!loop) return false;
    bool answer = false;
    if (pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "Rovavuzi")) {
        if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0 && !pulse::LatelyUnanswered(context)) {
            // Still connecting, or the question still open, at the deadline: the server took the
            // connection and left it unanswered.
            bool unanswered = false;
            const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
            pa_operation* asked = nullptr;
            for (;;) {
                const pa_context_state_t state = pa_context_get_state(context);
                if (!PA_CONTEXT_IS_GOOD(state)) break;
                if (state == PA_CONTEXT_READY) {
                    if (!question.put) {
                        answer = true;
                        break;
                    }
                    if (!asked && !(asked = question.put(context, &question))) break;
                    if (question.answered) {
                        answer = question.yes;
                        break;
                    }
                }
                const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
                if (left <= 0) {
                    unanswered = true;
                    break;
                }
                if (pa_mainloop_prepare(loop, static_cast<int>(left)) < 0 || pa_mainloop_poll(loop) < 0 ||
                    pa_mainloop_dispatch(loop) < 0)
                    break;
            }
            if (asked) {
                if (pa_operation_get_state(asked) == PA_OPERATION_RUNNING) pa_operation_cancel(asked);
                pa_operation_unref(asked);
            }
            pulse::NoteUnanswered(context, unanswered);
            pa_context_disconnect(context);
        }
        pa_context_unref(context);
    }
    pa_mainloop_free(loop);
    return answer;
}

void SourceListed(pa_context*, const pa_source_info* info, int eol, void* userdata) {
    auto* question = static_cast<Question*>(userdata);
    if (eol != 0) {
        question->answered = true;
        return;
    }
    // A sink's monitor hears the program's own sound, never a voice.
    if (info && info->monitor_of_sink == PA_INVALID_INDEX) question->yes = true;
}

pa_operation* ListSources(pa_context* context, Question* question) {
    return pa_context_get_source_info_list(context, SourceListed, question);
}

}  // namespace

namespace {

// The server that last left a connection unanswered, and when.
struct Unanswered {
    QMutex mutex;
    QByteArray server;
    Clock::time_point at;
};

Unanswered& LastUnanswered() {
    static Unanswered unanswered;
    return unanswered;
}

}  // namespace

bool SoundServerAnswers(int timeoutMs) {
    Question connected;
    return Ask(connected, timeoutMs);
}

bool CaptureSourceAnswers(int timeoutMs) {
    Question sources;
    sources.put = ListSources;
    return Ask(sources, timeoutMs);
}

}  // namespace rvz::sound

namespace rvz::pulse {

bool LatelyUnanswered(pa_context* context) {
    const char* server = pa_context_get_server(context);
    if (!server) return false;
    sound::Unanswered& last = sound::LastUnanswered();
    const QMutexLocker lock(&last.mutex);
    // As long as the output leaves a connection it stopped waiting for to come up on its own.
    return !last.server.isEmpty() && last.server == server && sound::Clock::now() - last.at < sound::kConnectGiveUp;
}

void NoteUnanswered(pa_context* context, bool unanswered) {
    const char* server = unanswered ? pa_context_get_server(context) : nullptr;
    sound::Unanswered& last = sound::LastUnanswered();
    const QMutexLocker lock(&last.mutex);
    last.server = server ? QByteArray(server) : QByteArray();
    last.at = sound::Clock::now();
}

}  // namespace rvz::pulse
