#include "platform/music.h"

#include "platform/events.h"
#include "platform/file_bytes.h"
#include "platform/media_thread.h"
#include "platform/mp3_frames.h"
#include "platform/sound.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QMutexLocker>
#include <QTimer>
#include <QUrl>

#include <fluidsynth.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace rvz::music {

// ------------------------------------------------------------------------------ MIDI files

namespace {

// Larger files are no MIDI songs (the longest run to some hundred kilobytes).
constexpr qint64 kMaxMidiBytes = 16 * 1024 * 1024;

class Reader {
public:
    Reader(const QByteArray& bytes, qsizetype from, qsizetype to) : b_(bytes), at_(from), end_(to) {}
    bool AtEnd() const { return at_ >= end_; }
    bool Byte(quint8& v) {
        if (at_ >= end_) return false;
        v = quint8(b_[at_++]);
        return true;
    }
    bool Skip(quint32 n) {
        if (qint64(n) > end_ - at_) return false;
        at_ += n;
        return true;
    }
    // A variable-length quantity: at most four bytes of seven bits.
    bool Vlq(quint32& v) {
        v = 0;
        for (int i = 0; i < 4; ++i) {
            quint8 c;
            if (!Byte(c)) return false;
            v = (v << 7) | (c & 0x7F);
            if (!(c & 0x80)) return true;
        }
        return false;
    }
    qsizetype At() const { return at_; }

private:
    const QByteArray& b_;
    qsizetype at_, end_;
};

quint32 BigEndian(const QByteArray& b, qsizetype at, int bytes) {
    quint32 v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | quint8(b[at + i]);
    return v;
}

struct TimedEvent {
    quint64 tick;
    int track;
    qsizetype order;
    bool tempo;
    quint32 usPerQuarter;  // a tempo change
    MidiMessage message;   // a channel message (ms filled later)
};

// Reads one track's events into `out`; the track's last tick (its end) into `endTick`.
bool ReadTrack(const QByteArray& bytes, qsizetype from, qsizetype to, int track, std::vector<TimedEvent>& out,
               quint64& endTick) {
    Reader r(bytes, from, to);
    quint64 tick = 0;
    quint8 running = 0;
    while (!r.AtEnd()) {
        quint32 delta;
        quint8 status;
        if (!r.Vlq(delta) || !r.Byte(status)) return false;
        tick += delta;
        if (status == 0xFF) {
            quint8 type;
            quint32 length;
            if (!r.Byte(type) || !r.Vlq(length)) return false;
            const qsizetype data = r.At();
            if (!r.Skip(length)) return false;
            if (type == 0x2F) break;
            if (type == 0x51 && length == 3)
                out.push_back({tick, track, qsizetype(out.size()), true, BigEndian(bytes, data, 3), {}});
            continue;
        }
        if (status == 0xF0 || status == 0xF7) {
            quint32 length;
            if (!r.Vlq(length) || !r.Skip(length)) return false;
            continue;
        }
        quint8 first;
        if (status & 0x80) {
            if (status > 0xEF) return false;  // a system message has no place in a file
            running = status;
            if (!r.Byte(first)) return false;
        } else {
            if (!running) return false;
            first = status;
            status = running;
        }
        quint8 second = 0;
        const quint8 kind = status & 0xF0;
        if (kind != 0xC0 && kind != 0xD0 && !r.Byte(second)) return false;
        if ((first | second) & 0x80) return false;
        out.push_back({tick, track, qsizetype(out.size()), false, 0, {0, status, first, second}});
    }
    endTick = tick;
    return true;
}

}  // namespace

std::optional<MidiSong> ParseMidi(const QByteArray& bytes) {
    if (bytes.size() < 14 || !bytes.startsWith("MThd")) return std::nullopt;
    const quint32 headerLength = BigEndian(bytes, 4, 4);
    if (headerLength < 6 || qint64(headerLength) > bytes.size() - 8) return std::nullopt;
    const quint32 format = BigEndian(bytes, 8, 2);
    const quint32 tracks = BigEndian(bytes, 10, 2);
    const quint32 division = BigEndian(bytes, 12, 2);
    if (format > 1 || tracks == 0 || division == 0) return std::nullopt;

    std::vector<TimedEvent> events;
    quint64 lastTick = 0;
    qsizetype at = 8 + qsizetype(headerLength);
    quint32 found = 0;
    while (found < tracks && at + 8 <= bytes.size()) {
        const quint32 length = BigEndian(bytes, at + 4, 4);
        const qsizetype body = at + 8;
        // A last chunk longer than the file is read to the file's end.
        const qsizetype end = qint64(length) > bytes.size() - body ? bytes.size() : body + qsizetype(length);
        if (bytes.mid(at, 4) == "MTrk") {
            quint64 endTick = 0;
            if (!ReadTrack(bytes, body, end, int(found), events, endTick)) return std::nullopt;
            lastTick = std::max(lastTick, endTick);
            ++found;
        }
        at = end;
    }
    if (found == 0) return std::nullopt;

    std::stable_sort(events.begin(), events.end(), [](const TimedEvent& a, const TimedEvent& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.track != b.track ? a.track < b.track : a.order < b.order;
    });
    // Ticks into milliseconds. In SMPTE time a tick is a fixed part of a frame and tempo changes
    // do not count; in musical time each tick is a part of the quarter note the tempo sets.
    const bool smpte = division & 0x8000;
    double smpteMsPerTick = 0;
    if (smpte) {
        // The high byte is the frames a second, negated; the low byte the ticks a frame.
        const int framesPerSecond = 256 - int((division >> 8) & 0xFF);
        const int ticksPerFrame = int(division & 0xFF);
        if (framesPerSecond <= 0 || ticksPerFrame == 0) return std::nullopt;
        smpteMsPerTick = 1000.0 / (framesPerSecond * ticksPerFrame);
    }
    double usPerQuarter = 500000;
    quint64 tempoTick = 0;
    double tempoMs = 0;
    auto msAt = [&](quint64 tick) {
        if (smpte) return double(tick) * smpteMsPerTick;
        return tempoMs + double(tick - tempoTick) * usPerQuarter / 1000.0 / division;
    };
    MidiSong song;
    for (const TimedEvent& e : events) {
        if (e.tempo) {
            if (e.usPerQuarter == 0) continue;
            tempoMs = msAt(e.tick);
            tempoTick = e.tick;
            usPerQuarter = e.usPerQuarter;
            continue;
        }
        MidiMessage m = e.message;
        m.ms = qint64(msAt(e.tick));
        song.messages.append(m);
    }
    song.lengthMs = qint64(msAt(std::max(lastTick, tempoTick)) + 0.5);
    return song;
}

std::optional<MidiSong> ReadMidiFile(const QString& path) {
    // Only an ordinary file, never waited on: a pipe in a music file's place holds nothing up.
    const folders::FileBytes file = folders::ReadOrdinaryFile(path, kMaxMidiBytes);
    if (file.result != folders::FileRead::Read) return std::nullopt;
    return ParseMidi(file.bytes);
}

// ------------------------------------------------------------------------------ the synthesiser

namespace {

// The one synthesiser, its font read once.
struct Synth {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    int font = -1;
    QString fontPath;  // the font loaded, "" for none
    bool made = false;

    ~Synth() {
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
    }
};

Synth& TheSynth() {
    static Synth s;
    return s;
}

std::optional<QString> g_fontOverride;

// Makes the synthesiser and (re)loads the font when the font to use changed.
fluid_synth_t* ReadySynth() {
    Synth& s = TheSynth();
    if (!s.made) {
        // The library's own messages would only land on the terminal: a missing font or preset
        // is the silence the caller expects.
        for (int level : {FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, nullptr, nullptr);
        s.settings = new_fluid_settings();
        fluid_settings_setnum(s.settings, "synth.sample-rate", kMidiRate);
        fluid_settings_setnum(s.settings, "synth.gain", 1.0);
        // Only the instruments a song chooses are read from the font, and nothing is pinned in
        // memory.
        fluid_settings_setint(s.settings, "synth.dynamic-sample-loading", 1);
        fluid_settings_setint(s.settings, "synth.lock-memory", 0);
        s.synth = new_fluid_synth(s.settings);
        s.made = true;
    }
    if (!s.synth) return nullptr;
    const QString wanted = SoundFontPath();
    if (wanted != s.fontPath) {
        if (s.font >= 0) fluid_synth_sfunload(s.synth, s.font, 1);
        s.font = -1;
        s.fontPath.clear();
        if (!wanted.isEmpty()) {
            const QByteArray path = QFile::encodeName(wanted);
            if (fluid_is_soundfont(path.constData())) s.font = fluid_synth_sfload(s.synth, path.constData(), 1);
            if (s.font >= 0) s.fontPath = wanted;
        }
    }
    return s.synth;
}

}  // namespace

QString SoundFontPath() {
    if (g_fontOverride) return QFileInfo(*g_fontOverride).isFile() ? *g_fontOverride : QString();
    for (const char* path : {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
                             "/usr/share/sounds/sf3/default-GM.sf3"}) {
        const QString p = QString::fromLatin1(path);
        if (QFileInfo(p).isFile()) return p;
    }
    return {};
}

void SetSoundFontPath(std::optional<QString> path) { g_fontOverride = std::move(path); }

bool LoadSoundFont() {
    ReadySynth();
    return TheSynth().font >= 0;
}

MidiRenderer::MidiRenderer(MidiSong song) : song_(std::move(song)) {}

namespace {

qint64 FrameOf(qint64 ms) { return ms * kMidiRate / 1000; }

// Frames rendered at a time.
constexpr qint64 kBlock = 1024;

qint16 ToSample(float v) { return qint16(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); }

}  // namespace

void MidiRenderer::Dispatch(const MidiMessage& m) {
    fluid_synth_t* synth = TheSynth().synth;
    const int channel = m.status & 0x0F;
    switch (m.status & 0xF0) {
    case 0x80: fluid_synth_noteoff(synth, channel, m.data1); break;
    case 0x90:
        if (m.data2) fluid_synth_noteon(synth, channel, m.data1, m.data2);
        else fluid_synth_noteoff(synth, channel, m.data1);
        break;
    case 0xA0: fluid_synth_key_pressure(synth, channel, m.data1, m.data2); break;
    case 0xB0: fluid_synth_cc(synth, channel, m.data1, m.data2); break;
    case 0xC0: fluid_synth_program_change(synth, channel, m.data1); break;
    case 0xD0: fluid_synth_channel_pressure(synth, channel, m.data1); break;
    case 0xE0: fluid_synth_pitch_bend(synth, channel, m.data1 | (m.data2 << 7)); break;
    default: break;
    }
}

void MidiRenderer::Start(qint64 fromMs, qint64 toMs) {
    fluid_synth_t* synth = ReadySynth();
    fromMs = std::clamp<qint64>(fromMs, 0, song_.lengthMs);
    toMs = std::clamp<qint64>(toMs, fromMs, song_.lengthMs);
    frame_ = FrameOf(fromMs);
    endFrame_ = FrameOf(toMs);
    finished_ = synth == nullptr;
    next_ = 0;
    if (!synth) return;
    fluid_synth_system_reset(synth);
    // The reset leaves the room's echo of what played before; it is rendered away unheard until
    // a tenth of a second rounds to nothing (at most a second and a half), so every play starts
    // from silence.
    float left[kBlock], right[kBlock];
    int quietBlocks = 0;
    for (qint64 drained = 0; drained < kMidiRate * 3 / 2 && quietBlocks * kBlock < kMidiRate / 10; drained += kBlock) {
        fluid_synth_write_float(synth, int(kBlock), left, 0, 1, right, 0, 1);
        bool quiet = true;
        for (qint64 i = 0; i < kBlock && quiet; ++i) quiet = ToSample(left[i]) == 0 && ToSample(right[i]) == 0;
        quietBlocks = quiet ? quietBlocks + 1 : 0;
    }
    // Whatever was set before the start point still holds there; the notes struck before it
    // are not struck again.
    for (; next_ < song_.messages.size() && song_.messages[next_].ms < fromMs; ++next_) {
        const MidiMessage& m = song_.messages[next_];
        const int kind = m.status & 0xF0;
        if (kind != 0x80 && kind != 0x90 && kind != 0xA0) Dispatch(m);
    }
}

qint64 MidiRenderer::Render(qint16* out, qint64 frames) {
    fluid_synth_t* synth = TheSynth().synth;
    qint64 done = 0;
    while (!finished_ && done < frames) {
        while (next_ < song_.messages.size() && FrameOf(song_.messages[next_].ms) <= frame_)
            Dispatch(song_.messages[next_++]);
        if (frame_ >= endFrame_) {
            finished_ = true;
            break;
        }
        qint64 chunk = std::min(frames - done, endFrame_ - frame_);
        if (next_ < song_.messages.size()) chunk = std::min(chunk, FrameOf(song_.messages[next_].ms) - frame_);
        chunk = std::min<qint64>(chunk, kBlock);
        // Rendered as floats and rounded here: the library's own 16-bit output adds a dither
        // that would make silence hiss faintly.
        float left[kBlock], right[kBlock];
        fluid_synth_write_float(synth, int(chunk), left, 0, 1, right, 0, 1);
        for (qint64 i = 0; i < chunk; ++i) {
            out[2 * (done + i)] = ToSample(left[i]);
            out[2 * (done + i) + 1] = ToSample(right[i]);
        }
        frame_ += chunk;
        done += chunk;
    }
    return done;
}

qint64 MidiRenderer::PositionMs() const { return frame_ * 1000 / kMidiRate; }

// The samples are rendered when the output asks for them, not ahead of it.
MidiStream::MidiStream(MidiSong song) : renderer_(std::move(song)) {}

void MidiStream::Start(qint64 fromMs, qint64 toMs) {
    QMutexLocker lock(&mutex_);
    renderer_.Start(fromMs, toMs);
}

bool MidiStream::Finished() const {
    QMutexLocker lock(&mutex_);
    return renderer_.Finished();
}

QAudioFormat MidiStream::Format() {
    QAudioFormat format;
    format.setSampleRate(kMidiRate);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

qint64 MidiStream::RenderedMs() const {
    QMutexLocker lock(&mutex_);
    return renderer_.PositionMs();
}

qint64 MidiStream::Take(char* data, qint64 maxBytes, int) {
    QMutexLocker lock(&mutex_);
    const qint64 frames = maxBytes / 4;
    if (frames == 0) return 0;
    // Rendered into an aligned buffer: the output's may not be aligned for 16-bit samples.
    std::vector<qint16> samples(size_t(frames) * 2);
    const qint64 made = renderer_.Render(samples.data(), frames);
    std::memcpy(data, samples.data(), size_t(made) * 4);
    return made * 4;
}

// ------------------------------------------------------------------------------ wave files

WaveStream::WaveStream(sound::WaveSound wave) : wave_(std::move(wave)), lengthMs_(wave_.DurationMs()) {}

// The byte a time falls on, at a frame's start, within the samples.
qint64 WaveStream::ByteAt(qint64 ms) const {
    const qint64 frameBytes = wave_.format.bytesPerFrame();
    if (frameBytes <= 0) return 0;
    const qint64 frames = std::clamp<qint64>(ms, 0, lengthMs_) * wave_.format.sampleRate() / 1000;
    return std::min(frames * frameBytes, wave_.samples.size() / frameBytes * frameBytes);
}

void WaveStream::Start(qint64 fromMs, qint64 toMs) {
    QMutexLocker lock(&mutex_);
    at_ = ByteAt(fromMs);
    // A play to the file's end takes its last part of a millisecond too.
    end_ = toMs >= lengthMs_ ? wave_.samples.size() : ByteAt(toMs);
    end_ = std::max(end_, at_);
}

qint64 WaveStream::RenderedMs() const {
    QMutexLocker lock(&mutex_);
    const qint64 frameBytes = wave_.format.bytesPerFrame();
    return frameBytes > 0 ? at_ / frameBytes * 1000 / wave_.format.sampleRate() : 0;
}

qint64 WaveStream::Take(char* data, qint64 maxBytes, int frameBytes) {
    QMutexLocker lock(&mutex_);
    if (frameBytes <= 0) return 0;
    const qint64 bytes = std::min(maxBytes, end_ - at_) / frameBytes * frameBytes;
    if (bytes <= 0) return 0;
    std::memcpy(data, wave_.samples.constData() + at_, size_t(bytes));
    at_ += bytes;
    return bytes;
}

bool WaveStream::Exhausted() const {
    QMutexLocker lock(&mutex_);
    const qint64 frameBytes = wave_.format.bytesPerFrame();
    return frameBytes <= 0 || end_ - at_ < frameBytes;
}

// ------------------------------------------------------------------------------ the real player

class MediaMusicPlayer::Backend : public QObject {
public:
    explicit Backend(MediaMusicPlayer* owner) : owner_(owner) {}
    ~Backend() override = default;
    virtual qint64 Length() const = 0;
    // The framework may learn a file's length only as it plays; a MIDI song's is known at once.
    virtual bool LengthKnown() const { return true; }
    virtual qint64 Position() const = 0;
    virtual bool Play(qint64 fromMs, qint64 toMs) = 0;
    virtual void Pause() = 0;
    virtual bool Playing() const = 0;
    // The last play's sound went away before its end (MusicPlayer::CutOff).
    virtual bool CutOff() const = 0;
    // The output went with it for good: the file is to be loaded afresh for the next play (a MIDI
    // song's output is made anew at each play). LetGo lets go of what holds the lost output.
    virtual bool OutputLost() const { return false; }
    virtual void LetGo() {}
    // Freeing it waits on the sound server (the media framework's teardown does, for as long as
    // the client library's own time-out when the server no longer answers).
    virtual bool FreeingWaitsOnServer() const { return false; }
    // The file, opened again unchanged, is played again by this player. The media framework's is
    // not trusted with it: Qt 6.4's player, played again from the end of its stream, now and then
    // stops short of the end without a word, and the music would wait there for ever.
    virtual bool PlaysAgain() const { return true; }
    // The last play was not begun: the framework's length of the file was a guess far short of
    // it, and the file is to be loaded afresh for it. PlayOnAGuess: a play begins all the same.
    virtual bool LengthGuessedShort() const { return false; }
    virtual void PlayOnAGuess() {}

protected:
    // The play has reached its end. Ended comes from the event loop, once this call has returned
    // (a handler may well close the file and so end this object), and only when nothing has been
    // done with the device since.
    void Reached() {
        MediaMusicPlayer* owner = owner_;
        const quint64 serial = owner->serial_;
        QTimer::singleShot(0, owner, [owner, serial] {
            if (owner->serial_ == serial) Q_EMIT owner->Ended();
        });
    }

    MediaMusicPlayer* owner_;
};

namespace {

// How often a play looks whether it has reached its end.
constexpr int kWatchMs = 50;

// A MIDI song or a wave file played into the default output on the sound client's thread, its
// samples taken from the stream (MidiStream, WaveStream) as the server asks for them: a song is
// rendered then, a wave read whole at the open. The media framework is not used for a wave: it
// would build a pipeline of threads for every play of it, and a short wave played again and again
// meets the framework's races sooner or later.
template <class Stream>
class OutputBackend final : public MediaMusicPlayer::Backend {
public:
    template <class Source>
    OutputBackend(MediaMusicPlayer* owner, Source source) : Backend(owner), stream_(std::move(source)) {
        // Played out: the play has reached its end. The output lost on the way (the sound server
        // gone) is no end: the play stops where the server last had it, cut off, and a play from
        // there goes on, once sounds can be heard again.
        connect(&output_, &sound::PcmOutput::Finished, this, [this] {
            if (!stream_.Exhausted()) {
                held_ = std::min(stream_.RenderedMs(), to_);
                cut_ = true;
                return;
            }
            held_ = to_;
            Reached();
        });
    }
    ~OutputBackend() override { output_.Stop(); }

    qint64 Length() const override { return stream_.LengthMs(); }
    qint64 Position() const override {
        if (!output_.Playing()) return held_;
        return std::min({from_ + output_.PlayedMs(), stream_.RenderedMs(), to_});
    }
    bool Play(qint64 fromMs, qint64 toMs) override {
        output_.Stop();
        stream_.Start(fromMs, toMs);
        // No output to be had: the device stays where it stood (held, or cut off there).
        // Through a server that stops answering for a while it holds on, and goes on with it.
        if (!output_.PlaySource(stream_.Format(), &stream_, kMidiOutputBufferMs, sound::DeviceOutput::OnSilence::HoldOn))
            return false;
        from_ = fromMs;
        to_ = toMs;
        held_ = fromMs;
        cut_ = false;
        return true;
    }
    void Pause() override {
        held_ = Position();
        cut_ = false;
        output_.Stop();
    }
    bool Playing() const override { return output_.Playing(); }
    bool CutOff() const override { return cut_; }

private:
    // Declared before the output, which takes from it until the output is gone.
    Stream stream_;
    sound::DeviceOutput output_;
    qint64 from_ = 0, to_ = 0, held_ = 0;
    bool cut_ = false;
};

// A player of the media framework as it lives on the framework's thread (MediaThread): made, used
// and freed there alone. The window thread reads only what it last saw of the player.
struct MediaCore {
    std::unique_ptr<QAudioOutput> output;
    std::unique_ptr<QMediaPlayer> player;
    std::unique_ptr<QTimer> look;
    // The last play was not begun: the framework's length was a guess far short of the file's.
    std::atomic<bool> heldBack = false;

    struct Seen {
        bool noDevice = true;
        qint64 position = 0, duration = 0;
        QMediaPlayer::MediaStatus status = QMediaPlayer::NoMedia;
        QMediaPlayer::Error error = QMediaPlayer::NoError;
    };
    // On the framework's thread: the player as it stands now.
    void Look() {
        Seen now;
        now.noDevice = output->device().isNull();
        now.position = player->position();
        now.duration = player->duration();
        now.status = player->mediaStatus();
        now.error = player->error();
        const std::lock_guard<std::mutex> lock(mutex);
        seen = now;
    }
    Seen Now() const {
        const std::lock_guard<std::mutex> lock(mutex);
        return seen;
    }

    mutable std::mutex mutex;
    Seen seen;
};

// How often the framework's thread looks at a player for the window thread.
constexpr int kCoreLookMs = 20;

// MP3, WMA and whatever else the desktop's media framework plays. The player lives on the
// framework's own thread; each command waits there a limited while, and a player whose thread did
// not answer in time is lost, as one whose output went: a play loads the file afresh (on a new
// thread).
class MediaBackend final : public MediaMusicPlayer::Backend {
public:
    explicit MediaBackend(MediaMusicPlayer* owner)
        : Backend(owner), thread_(MediaThread::Serving()), core_(std::make_shared<MediaCore>()) {
        const std::shared_ptr<MediaCore> core = core_;
        made_ = thread_->Run([core] {
            core->output = std::make_unique<QAudioOutput>();
            core->player = std::make_unique<QMediaPlayer>();
            core->player->setAudioOutput(core->output.get());
            core->look = std::make_unique<QTimer>();
            core->look->setInterval(kCoreLookMs);
            QObject::connect(core->look.get(), &QTimer::timeout, core->look.get(), [raw = core.get()] { raw->Look(); });
            core->look->start();
            core->Look();
        }, MediaThread::kAnswerMs);
        watch_.setInterval(kWatchMs);
        connect(&watch_, &QTimer::timeout, this, [this] { Watch(); });
    }
    // Freed on its thread, without waiting for it: stopped first unless its output went.
    ~MediaBackend() override {
        const bool stop = made_ && !lost_;
        thread_->Post([core = core_, stop] {
            if (!core->player) return;
            core->look.reset();
            if (stop) core->player->stop();
            core->player.reset();
            core->output.reset();
        });
    }

    // Loads the file and waits (the event loop running) until the framework has taken it or
    // refused it. Its length is not waited for: the framework learns that of some files only as
    // they play (an MP3 of plain frames, with no header that gives it), and it is taken then. An
    // MP3's is counted from its frames instead, as the framework's first word on such a file's
    // length can be a guess far short of it.
    Opened Load(const QString& file) {
        if (!made_ || Now().noDevice) return Opened::NoOutput;
        const QUrl url = QUrl::fromLocalFile(file);
        if (!Command([url](MediaCore& core) { core.player->setSource(url); })) return Opened::NoOutput;
        WaitFor([&] { return hung_ || Failed() || Loaded(); }, kLoadMs);
        if (hung_) return Opened::NoOutput;
        if (Failed() || !Loaded()) return Opened::Refused;
        // Read without blocking: what stands at the path may have changed since the open looked.
        const folders::FileBytes bytes = folders::ReadOrdinaryFile(file, kMaxCountedBytes);
        if (bytes.result == folders::FileRead::Read) counted_ = Mp3PlayingMs(bytes.bytes);
        return Opened::Yes;
    }
    // The output went away (the sound server lost) during a play, or while paused, or the player's
    // thread stopped answering: this player plays no more.
    bool OutputLost() const override { return lost_ || hung_ || Now().error != QMediaPlayer::NoError; }
    // Its pipeline let go of at once: the framework's next player would share its dead connection
    // to the server for as long as it stood.
    void LetGo() override {
        watch_.stop();
        playing_ = false;
        if (lost_ || stranded_) return;
        lost_ = true;
        const bool unmute = seeking_;
        seeking_ = false;
        // Not waited for: its output went, and the teardown may wait on the server that took it.
        if (hung_ || !made_) return;
        thread_->Post([core = core_, unmute] {
            if (unmute) core->output->setMuted(false);
            core->player->setSource(QUrl());
            core->Look();
        });
    }
    bool FreeingWaitsOnServer() const override { return !hung_ && (stranded_ || !OutputLost()); }
    bool PlaysAgain() const override { return false; }
    bool LengthGuessedShort() const override { return guessedShort_; }
    void PlayOnAGuess() override { onAGuess_ = true; }

    qint64 Length() const override { return counted_ ? *counted_ : std::max<qint64>(Now().duration, 0); }
    bool LengthKnown() const override { return counted_ || Now().duration > 0; }
    qint64 Position() const override {
        if (lost_ || hung_ || seeking_) return held_;
        // At the end of the file the framework goes back to its start; the device stays at the end.
        if (ended_) return LengthKnown() ? std::min(to_, Length()) : to_;
        if (playing_) Seen();
        const qint64 position = Now().position;
        return LengthKnown() ? std::min(position, Length()) : position;
    }
    bool Play(qint64 fromMs, qint64 toMs) override {
        if (OutputLost()) return false;
        // The framework seeks within a file only to a place inside the length it knows (none, or
        // a guess short of the file's): until it knows one past the place, the play starts silent,
        // and goes there as soon as it can. A play from the end has nowhere to go.
        const bool seeking = fromMs > 0 && !Reaches(fromMs) && !(LengthKnown() && fromMs >= Length());
        // Only a player's first play: one that has played has learned the file's length as it played.
        const std::optional<qint64> counted = onAGuess_ || begun_ ? std::nullopt : counted_;
        const bool played = Command([seeking, fromMs, counted](MediaCore& core) {
            core.heldBack = GuessedShort(core.player->duration(), counted);
            if (core.heldBack) return;
            core.output->setMuted(seeking);
            if (!seeking) core.player->setPosition(fromMs);
            core.player->play();
            // No output to be had: the device stays where it stood (held, or cut off there).
            if (core.player->error() != QMediaPlayer::NoError) core.output->setMuted(false);
        });
        guessedShort_ = played && core_->heldBack;
        if (!played || guessedShort_ || Now().error != QMediaPlayer::NoError) return false;
        begun_ = true;
        ended_ = false;
        cut_ = false;
        to_ = toMs;
        held_ = fromMs;
        seekLooks_ = 0;
        seeking_ = seeking;
        playing_ = true;
        watch_.start();
        return true;
    }
    void Pause() override {
        // A play over, or at the file's end (the framework stops there by itself a moment later),
        // has nothing to pause: the server is not asked, nor the framework told. A piece played
        // again and again goes through here at each of its ends.
        const bool atItsEnd = playing_ && !seeking_ && LengthKnown() && Position() >= Length();
        const bool over = !playing_ || atItsEnd;
        if (playing_) Seen();
        watch_.stop();
        playing_ = false;
        cut_ = false;
        if (over) {
            // Held at the file's end, where the framework's own position goes back to the start.
            ended_ = ended_ || atItsEnd;
            return;
        }
        if (!OutputLost() && !sound::SoundServerAnswers(sound::kReadyWaitMs)) {
            // The framework's pause would wait on a server that does not answer (stopped, or
            // wedged) for half a minute: the pipeline is left as it stands, silenced (its volume
            // is its own), and this player is done with, held where it was.
            Command([](MediaCore& core) { core.output->setMuted(true); });
            seeking_ = false;
            lost_ = true;
            stranded_ = true;
            return;
        }
        // Held where the play was to start, when it was still to go there.
        const bool unmute = seeking_;
        seeking_ = false;
        if (lost_ && !unmute) return;
        const bool pause = !lost_;
        Command([pause, unmute](MediaCore& core) {
            if (pause) core.player->pause();
            if (unmute) core.output->setMuted(false);
        });
    }
    bool Playing() const override { return playing_; }
    bool CutOff() const override { return cut_; }

private:
    static constexpr int kLoadMs = 5000;
    // The largest file whose frames are counted (an MP3 of hours); a larger one has the
    // framework's length.
    static constexpr qint64 kMaxCountedBytes = 256 * 1024 * 1024;
    // How long a play that is to start within a file waits for the framework to learn the file's
    // length, so that it can go there: then it is heard from where it has got to.
    static constexpr int kSeekWaitMs = 3000;
    // The most the framework's length of an MP3 may fall short of its frames' and be no guess: an
    // encoder's delay and padding, which it leaves out, come to at most about 1700 samples, some
    // 210 ms at the lowest rate of an MP3.
    static constexpr qint64 kTrimMs = 250;

    MediaCore::Seen Now() const { return core_->Now(); }
    // Runs a command on the player's thread and takes the player as it stands after it. False when
    // the thread did not answer in time: the player is lost then, and never commanded again.
    bool Command(std::function<void(MediaCore&)> command) {
        if (hung_ || !made_) return false;
        if (thread_->Run([core = core_, command = std::move(command)] {
                command(*core);
                core->Look();
            }, MediaThread::kAnswerMs))
            return true;
        hung_ = true;
        watch_.stop();
        playing_ = false;
        return false;
    }

    // The framework's length, known, is a guess far short of the length counted from the file's
    // frames: taken from its first frames (an MP3 of plain frames, on a busy machine). Qt 6.4's
    // player ends a play begun then at once, having sounded nothing.
    static bool GuessedShort(qint64 framework, std::optional<qint64> counted) {
        return counted && framework > 0 && (framework + kTrimMs < *counted || 2 * framework < *counted);
    }
    // The framework's own length runs past `ms`, so that it can seek there.
    bool Reaches(qint64 ms) const { return Now().duration > ms; }
    bool Failed() const {
        const MediaCore::Seen now = Now();
        return now.error != QMediaPlayer::NoError || now.status == QMediaPlayer::InvalidMedia;
    }
    // The framework's position may fall back as its output fails: the furthest the play was seen
    // to reach holds.
    void Seen() const { held_ = std::max(held_, Now().position); }
    // Some files (MP3) stay "loading" in the framework's eyes until they play, their length known
    // all the same.
    bool Loaded() const {
        switch (Now().status) {
        case QMediaPlayer::LoadedMedia:
        case QMediaPlayer::BufferingMedia:
        case QMediaPlayer::BufferedMedia:
        case QMediaPlayer::EndOfMedia: return true;
        default: return LengthKnown();
        }
    }

    void Watch() {
        const MediaCore::Seen now = Now();
        const bool atEnd = now.status == QMediaPlayer::EndOfMedia;
        if (now.error != QMediaPlayer::NoError && !atEnd) {
            // The output failed on the way (the sound server gone): no end. The play stops where
            // it was last seen, cut off, and this player is done with: a play from there loads
            // the file afresh.
            if (!seeking_) Seen();
            cut_ = true;
            LetGo();
            return;
        }
        if (seeking_) {
            if (!Reaches(held_) && ++seekLooks_ * kWatchMs < kSeekWaitMs && !atEnd) return;
            seeking_ = false;
            // Not known in time: heard from where the framework has got to, which is then the
            // position (not the place it could not go to, which would end the track early).
            const bool reaches = Reaches(held_);
            if (!reaches) held_ = now.position;
            const qint64 to = held_;
            Command([reaches, to](MediaCore& core) {
                if (reaches) core.player->setPosition(to);
                core.output->setMuted(false);
            });
            return;
        }
        Seen();
        if (!atEnd && held_ < to_) return;
        // At the file's end the framework has stopped by itself (a pause there would have it seek).
        if (atEnd) {
            watch_.stop();
            playing_ = false;
        } else {
            Pause();
        }
        ended_ = true;
        Reached();
    }

    std::shared_ptr<MediaThread> thread_;
    std::shared_ptr<MediaCore> core_;
    bool made_ = false;  // the player was made on its thread
    std::optional<qint64> counted_;  // an MP3's length from its frames
    QTimer watch_;
    qint64 to_ = 0;
    mutable qint64 held_ = 0;  // the furthest the play was seen to reach, or where it is to start while it seeks
    int seekLooks_ = 0;
    bool seeking_ = false;
    bool playing_ = false;
    bool ended_ = false;
    bool lost_ = false;
    bool cut_ = false;
    bool stranded_ = false;  // left as it stood on a server that did not answer
    bool hung_ = false;      // its thread did not answer in time
    bool guessedShort_ = false;  // the last play was not begun: the framework's length a guess far short
    bool onAGuess_ = false;      // a play begins on the framework's length whatever it is
    bool begun_ = false;         // a play has begun
};

}  // namespace

MediaMusicPlayer::MediaMusicPlayer() {
    lookAgain_.setSingleShot(true);
    connect(&lookAgain_, &QTimer::timeout, this, [this] { LookForServer(); });
}
// The players still set aside go with it, at the end of the run at the latest.
MediaMusicPlayer::~MediaMusicPlayer() = default;

// Whether the sound server answers now, asked within a play's time limit. When it does, the
// players set aside on it before are freed: that no longer waits on it.
bool MediaMusicPlayer::ServerAnswers() {
    if (!sound::SoundServerAnswers(sound::kReadyWaitMs)) return false;
    setAside_.clear();
    return true;
}

// A file for the media framework, loaded on a connection to the sound server that answers now.
// Qt Multimedia waits for as long as the client library's own time-out (half a minute) for a
// server that takes the connection and does not answer, holding up its thread and every player
// on it: our own client asks first.
Opened MediaMusicPlayer::LoadMedia(const QString& file, std::unique_ptr<Backend>& loaded) {
    if (!ServerAnswers()) return Opened::NoOutput;
    // The framework's list of devices made first on its own thread, which outlives every thread of
    // the players and keeps the list up to date; read here once it stands.
    if (!MediaThread::DevicesListed(sound::kReadyWaitMs) || QMediaDevices::defaultAudioOutput().isNull())
        return Opened::NoOutput;
    auto media = std::make_unique<MediaBackend>(this);
    const Opened opened = media->Load(file);
    if (opened == Opened::Yes) loaded = std::move(media);
    return opened;
}

// A player let go of is freed at once when freeing it waits on nobody, or, still sounding, when the
// server answers now. Otherwise it is set aside, to be freed as soon as the server is found to
// answer: at the next ask (the open of the next file, a moment later, asks anyway: one ask serves
// both), else at the looks that follow, further apart while the server stays silent.
void MediaMusicPlayer::Dispose(std::unique_ptr<Backend> backend) {
    if (!backend || !backend->FreeingWaitsOnServer()) return;
    if (backend->Playing() && ServerAnswers()) return;
    setAside_.push_back(std::move(backend));
    if (!lookAgain_.isActive()) {
        lookMs_ = 0;
        lookAgain_.start(0);
    }
}

// A look whether the server answers, for the players set aside: they are freed when it does;
// otherwise the next look comes twice as far on (a look at a server that stays silent holds the
// window thread for up to the play's time limit).
void MediaMusicPlayer::LookForServer() {
    if (setAside_.empty() || ServerAnswers()) return;
    lookMs_ = std::clamp(2 * lookMs_, kFirstServerLookMs, kLastServerLookMs);
    lookAgain_.start(lookMs_);
}

namespace {

// What tells a file changed: its size and the time it was last written.
std::pair<qint64, qint64> Stamp(const QString& file) {
    const QFileInfo info(file);
    return {info.size(), info.lastModified().toMSecsSinceEpoch()};
}

// The largest wave file played from memory; a larger one goes to the media framework.
constexpr qint64 kMaxWaveMusicBytes = 256 * 1024 * 1024;

bool IsWave(const QByteArray& bytes) { return bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WAVE"; }

}  // namespace

Opened MediaMusicPlayer::Open(const QString& file) {
    // The file open already, unchanged since, is played again by the same player where that
    // serves (a piece on repeat): it is stopped where it stood, to be played from where the next
    // play says.
    const std::pair<qint64, qint64> stamp = Stamp(file);
    if (backend_ && file == file_ && stamp == stamp_ && backend_->PlaysAgain() && !backend_->OutputLost()) {
        ++serial_;
        backend_->Pause();
        return Opened::Yes;
    }
    Close();
    ++serial_;
    // Only an ordinary file, read without blocking: a MIDI piece or a wave is read whole, anything
    // larger than one can be goes to the media player; an empty file is no music of any kind.
    const folders::FileBytes head = folders::ReadOrdinaryFile(file, kMaxWaveMusicBytes);
    if (head.result == folders::FileRead::NotOrdinary || head.result == folders::FileRead::Unreadable ||
        (head.result == folders::FileRead::Read && head.bytes.isEmpty()))
        return Opened::Refused;
    const bool read = head.result == folders::FileRead::Read;
    if (read && head.bytes.startsWith("MThd")) {
        auto song = head.bytes.size() <= kMaxMidiBytes ? ParseMidi(head.bytes) : std::nullopt;
        if (!song) return Opened::Refused;
        backend_ = std::make_unique<OutputBackend<MidiStream>>(this, std::move(*song));
    } else if (auto wave = read && IsWave(head.bytes) ? sound::DecodeWave(head.bytes) : std::nullopt) {
        backend_ = std::make_unique<OutputBackend<WaveStream>>(this, std::move(*wave));
    } else {
        // Any other kind, a wave of a coding of its own among them, is the media framework's.
        std::unique_ptr<Backend> media;
        const Opened opened = LoadMedia(file, media);
        if (opened != Opened::Yes) return opened;
        backend_ = std::move(media);
    }
    file_ = file;
    stamp_ = stamp;
    return Opened::Yes;
}

void MediaMusicPlayer::Close() {
    ++serial_;
    Dispose(std::move(backend_));
    file_.clear();
}
bool MediaMusicPlayer::IsOpen() const { return backend_ != nullptr; }
qint64 MediaMusicPlayer::Length() const { return backend_ ? backend_->Length() : -1; }
bool MediaMusicPlayer::LengthKnown() const { return backend_ && backend_->LengthKnown(); }
qint64 MediaMusicPlayer::Position() const { return backend_ ? backend_->Position() : -1; }

bool MediaMusicPlayer::Play(qint64 fromMs, qint64 toMs) {
    ++serial_;
    if (!backend_ || fromMs < 0 || toMs < fromMs || (backend_->LengthKnown() && toMs > backend_->Length())) return false;
    // The media framework's player does not play again once its output has gone (the sound server
    // lost): the file is loaded afresh, on a server that answers now, and played from where it
    // stood. Until one answers, the play fails and the device stays as it was.
    if (backend_->OutputLost()) {
        backend_->LetGo();
        return PlayAfresh(fromMs, toMs);
    }
    if (backend_->Play(fromMs, toMs)) return true;
    return backend_->LengthGuessedShort() && PlayAfresh(fromMs, toMs);
}

// The file loaded afresh by a new player of the media framework and played, the player before
// freed. Qt 6.4's player ends a play at once, unheard, when it begins while the framework holds a
// guess of the file's length far short of it (taken from the first frames of an MP3 of plain
// frames on a busy machine, about one load in twenty beside a load of three times the cores): a
// player that holds one is not played but loaded afresh, and the last of `kLoadsForAGuess` plays on
// its guess. Until a play begins, the player before stays in place (where it stood).
bool MediaMusicPlayer::PlayAfresh(qint64 fromMs, qint64 toMs) {
    for (int load = 1;; ++load) {
        std::unique_ptr<Backend> fresh;
        if (LoadMedia(file_, fresh) != Opened::Yes) return false;
        if (load >= kLoadsForAGuess) fresh->PlayOnAGuess();
        if (fresh->Play(fromMs, toMs)) {
            Dispose(std::exchange(backend_, std::move(fresh)));
            return true;
        }
        if (!fresh->LengthGuessedShort()) return false;
    }
}

bool MediaMusicPlayer::Pause() {
    ++serial_;
    if (!backend_) return false;
    backend_->Pause();
    return true;
}

bool MediaMusicPlayer::Stop() { return Pause(); }
bool MediaMusicPlayer::IsPlaying() const { return backend_ && backend_->Playing(); }
bool MediaMusicPlayer::CutOff() const { return backend_ && backend_->CutOff(); }

// ------------------------------------------------------------------------------ the device

namespace {
std::unique_ptr<MusicPlayer> g_player;

// The real device goes with the application, while the thread of its media players can still
// be ended and joined.
void ReleasePlayer() { g_player.reset(); }
}  // namespace

MusicPlayer& Player() {
    if (!g_player) {
        g_player = std::make_unique<MediaMusicPlayer>();
        static const bool released = (qAddPostRoutine(ReleasePlayer), true);
        (void)released;
    }
    return *g_player;
}

void SetPlayer(std::unique_ptr<MusicPlayer> player) { g_player = std::move(player); }

}  // namespace rvz::music
