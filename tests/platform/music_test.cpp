// The music device: MIDI files read onto a time line, a piece of ours rendered through the real
// FluidSynth into a buffer (no output device), the silence without a sound font, the real device's
// quiet failures and the tests' stand-in.
#include "platform/media_thread.h"
#include "platform/music.h"
#include "platform/mp3_frames.h"
#include "platform/events.h"
#include "platform/sound.h"
#include "support/platform_doubles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace rvz::music {
namespace {

// ------------------------------------------------------------------------------ building files

QByteArray Be(quint32 v, int bytes) {
    QByteArray b;
    for (int i = bytes - 1; i >= 0; --i) b.append(char((v >> (8 * i)) & 0xFF));
    return b;
}

QByteArray Header(int format, int tracks, int division) {
    return QByteArray("MThd") + Be(6, 4) + Be(format, 2) + Be(tracks, 2) + Be(division, 2);
}

QByteArray TrackChunk(const QByteArray& events) { return QByteArray("MTrk") + Be(quint32(events.size()), 4) + events; }

QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray b;
    for (int v : values) b.append(char(v));
    return b;
}

const QByteArray kEndOfTrack = Bytes({0x00, 0xFF, 0x2F, 0x00});

// Track 0 sets 120 beats a minute, then 240 from the second beat on; track 1 plays one note on
// channel 0 over four beats, with running status, the note ended by a note-on of velocity 0.
QByteArray TwoTempoSong() {
    const QByteArray conductor = Bytes({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,          // 500000 us
                                        0x87, 0x40, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90}) +  // at 960: 250000 us
                                 kEndOfTrack;
    const QByteArray notes = Bytes({0x00, 0xC0, 0x05,            // program 5
                                    0x00, 0x90, 0x3C, 0x50,      // C4 on
                                    0x00, 0x40, 0x50,            // E4 on, running status
                                    0x8F, 0x00, 0x3C, 0x00,      // at 1920: C4 off (velocity 0)
                                    0x00, 0x40, 0x00}) +         // E4 off
                             kEndOfTrack;
    return Header(1, 2, 480) + TrackChunk(conductor) + TrackChunk(notes);
}

const QDir kMusic(QStringLiteral(RVZ_ASSETS "/music"));

QString Piece() { return kMusic.filePath(QStringLiteral("afternoon.mid")); }

// Restores the installed sound font after a test that pointed elsewhere.
struct FontScope {
    ~FontScope() { SetSoundFontPath(std::nullopt); }
};

// ------------------------------------------------------------------------------ MIDI files

TEST(MidiFile, TempoChangesRunningStatusAndNoteOffsLandOnTheTimeLine) {
    const auto song = ParseMidi(TwoTempoSong());
    ASSERT_TRUE(song);
    // 960 ticks at 500000 us a quarter are 1000 ms; the next 960 at 250000 are 500 ms more.
    EXPECT_EQ(song->lengthMs, 1500);
    ASSERT_EQ(song->messages.size(), 5);
    EXPECT_EQ(song->messages[0].status, 0xC0);
    EXPECT_EQ(song->messages[0].data1, 5);
    EXPECT_EQ(song->messages[2].status, 0x90);
    EXPECT_EQ(song->messages[2].data1, 0x40);
    EXPECT_EQ(song->messages[2].ms, 0);
    EXPECT_EQ(song->messages[3].ms, 1500);
    EXPECT_EQ(song->messages[4].data2, 0);
}

TEST(MidiFile, SmpteTimeCountsTicksPerFrameWhateverTheTempo) {
    // 25 frames a second of 40 ticks: a tick is a millisecond.
    const QByteArray track = Bytes({0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40,  // a tempo, ignored
                                    0x00, 0x91, 0x45, 0x60, 0x87, 0x68, 0x81, 0x45, 0x40}) +  // off at 1000
                             kEndOfTrack;
    const auto song = ParseMidi(Header(0, 1, 0xE728) + TrackChunk(track));
    ASSERT_TRUE(song);
    EXPECT_EQ(song->lengthMs, 1000);
    EXPECT_EQ(song->messages.back().ms, 1000);
    EXPECT_EQ(song->messages.back().status, 0x81);
}

TEST(MidiFile, ALastChunkLongerThanTheFileIsReadToItsEnd) {
    QByteArray file = TwoTempoSong();
    // The last track claims 1000 bytes more than the file has.
    const qsizetype lastLength = file.lastIndexOf("MTrk") + 4;
    file.replace(lastLength, 4, Be(quint32(file.size() - lastLength - 4 + 1000), 4));
    const auto song = ParseMidi(file);
    ASSERT_TRUE(song);
    EXPECT_EQ(song->lengthMs, 1500);
}

TEST(MidiFile, WhatIsNoStandardMidiFileIsRefused) {
    const QByteArray song = TwoTempoSong();
    QByteArray cutInEvent = song;
    cutInEvent.chop(kEndOfTrack.size() + 2);  // inside the last note's message
    const QByteArray noStatus = Header(0, 1, 480) + TrackChunk(Bytes({0x00, 0x3C, 0x40}) + kEndOfTrack);
    const QByteArray systemMessage = Header(0, 1, 480) + TrackChunk(Bytes({0x00, 0xF2, 0x00, 0x00}) + kEndOfTrack);
    const QByteArray longQuantity = Header(0, 1, 480) + TrackChunk(Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x7F}));
    const QByteArray dataHighBit = Header(0, 1, 480) + TrackChunk(Bytes({0x00, 0x90, 0x3C, 0x80}) + kEndOfTrack);
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"a wave file", QByteArray("RIFF\x24\x00\x00\x00WAVEfmt ", 16)},
        {"header only", Header(0, 1, 480)},
        {"format 2", Header(2, 1, 480) + TrackChunk(kEndOfTrack)},
        {"no tracks", Header(1, 0, 480)},
        {"division 0", Header(0, 1, 0) + TrackChunk(kEndOfTrack)},
        {"a track cut inside an event", cutInEvent},
        {"data without a status", noStatus},
        {"a system message", systemMessage},
        {"a quantity of five bytes", longQuantity},
        {"a data byte with its high bit", dataHighBit},
    };
    for (const auto& c : cases) EXPECT_FALSE(ParseMidi(c.bytes)) << c.what;
    EXPECT_FALSE(ReadMidiFile(QStringLiteral("/nonexistent/piece.mid")));
}

// ------------------------------------------------------------------------------ MP3 frames

// An MPEG audio frame of `bytes` bytes: its 4-byte header and zeros for the sound.
QByteArray Mp3Frame(int b1, int b2, int b3, int bytes) { return Bytes({0xFF, b1, b2, b3}) + QByteArray(bytes - 4, '\0'); }
// MPEG-1 layer III, 128 kbit/s, 44100 Hz: 417 bytes, 418 padded; 1152 samples.
QByteArray Mpeg1Frames(int count, bool padded = false) {
    QByteArray b;
    for (int i = 0; i < count; ++i) b += padded && i % 2 ? Mp3Frame(0xFB, 0x92, 0x44, 418) : Mp3Frame(0xFB, 0x90, 0x44, 417);
    return b;
}
// MPEG-2 layer III, 64 kbit/s, 22050 Hz: 208 bytes, 576 samples.
QByteArray Mpeg2Frames(int count) {
    QByteArray b;
    for (int i = 0; i < count; ++i) b += Mp3Frame(0xF3, 0x80, 0x44, 208);
    return b;
}
// The encoder's header frame: stereo MPEG-1, the tag after 32 bytes of side information.
QByteArray XingFrame(const char* tag) {
    QByteArray f = Mp3Frame(0xFB, 0x90, 0x44, 417);
    f.replace(36, 4, tag);
    return f;
}
QByteArray Id3v2Tag(int body) { return QByteArray("ID3") + Bytes({3, 0, 0, 0, 0, body >> 7, body & 0x7F}) + QByteArray(body, 'x'); }

// The frames counted whatever comes around and between them, each by its own rate; what does not
// start with a stream of frames is not counted (the framework's length holds for it).
TEST(Mp3Frames, ThePlayingTimeIsCountedFromTheFrames) {
    // A frame of either kind plays 1152 / 44100 = 576 / 22050 s.
    const qint64 frameMicros = 1152 * 1000000 / 44100;
    const qint64 hundred = 100 * frameMicros / 1000, ten = 10 * frameMicros / 1000, twenty = 20 * frameMicros / 1000;
    const struct {
        const char* name;
        QByteArray bytes;
        std::optional<qint64> ms;
    } cases[] = {
        {"plain frames", Mpeg1Frames(100), hundred},
        {"padded frames among them", Mpeg1Frames(100, true), hundred},
        {"an ID3v2 tag before, an ID3v1 tag after", Id3v2Tag(300) + Mpeg1Frames(100) + "TAG" + QByteArray(125, ' '), hundred},
        {"the encoder's Xing frame first", XingFrame("Xing") + Mpeg1Frames(100), hundred},
        {"the encoder's Info frame first", XingFrame("Info") + Mpeg1Frames(100), hundred},
        {"MPEG-2, 576 samples a frame", Mpeg2Frames(50), 50 * frameMicros / 1000},
        {"the last frame cut off", Mpeg1Frames(11).chopped(200), ten},
        {"another rate after", Mpeg1Frames(10) + Mpeg2Frames(10), twenty},
        {"bytes that are no frame between", Mpeg1Frames(10) + QByteArray(100, 'x') + Bytes({0xFF, 0xFB}) + Mpeg1Frames(10), twenty},
        {"one frame alone", Mpeg1Frames(1), std::nullopt},
        {"a wave file", QByteArray("RIFF") + QByteArray(2000, '\0'), std::nullopt},
        {"nothing", QByteArray(), std::nullopt},
        {"a bad bit rate", Mp3Frame(0xFB, 0xF0, 0x44, 417) + Mpeg1Frames(10), std::nullopt},
        {"a tag that is all there is", Id3v2Tag(300), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Mp3PlayingMs(c.bytes), c.ms);
    }
}

// ------------------------------------------------------------------------------ rendering

struct Rendered {
    std::vector<qint16> samples;
    int nonZero = 0;
    int peak = 0;
};

Rendered Render(MidiRenderer& r, qint64 frames) {
    Rendered out;
    out.samples.resize(size_t(frames) * 2);
    qint64 done = 0;
    while (done < frames) {
        const qint64 n = r.Render(out.samples.data() + 2 * done, std::min<qint64>(1024, frames - done));
        if (n == 0) break;
        done += n;
    }
    out.samples.resize(size_t(done) * 2);
    for (qint16 s : out.samples) {
        out.nonZero += s != 0;
        out.peak = std::max(out.peak, std::abs(int(s)));
    }
    return out;
}

TEST(MidiRendering, OurPieceSoundsThroughTheInstalledFontIntoABuffer) {
    SetSoundFontPath(std::nullopt);
    ASSERT_FALSE(SoundFontPath().isEmpty()) << "the General MIDI font of fluid-soundfont-gm is not installed";
    ASSERT_TRUE(LoadSoundFont());
    const auto song = ReadMidiFile(Piece());
    ASSERT_TRUE(song);
    MidiRenderer renderer(*song);
    renderer.Start(0, 3000);
    const Rendered first = Render(renderer, 4 * kMidiRate);
    // Three seconds, then the stretch is over.
    EXPECT_EQ(first.samples.size(), size_t(3 * kMidiRate) * 2);
    EXPECT_TRUE(renderer.Finished());
    EXPECT_EQ(renderer.PositionMs(), 3000);
    EXPECT_GT(first.nonZero, int(first.samples.size()) / 2);
    EXPECT_GT(first.peak, 1000);
    EXPECT_LT(first.peak, 32767);

    // From the middle: the instruments set at the start still play the notes struck after it.
    renderer.Start(song->lengthMs / 2, song->lengthMs / 2 + 2000);
    const Rendered middle = Render(renderer, 2 * kMidiRate);
    EXPECT_GT(middle.peak, 1000);
    EXPECT_LT(middle.peak, 32767);
}

TEST(MidiRendering, WithoutAFontTheSongRunsInSilence) {
    FontScope restore;
    SetSoundFontPath(QStringLiteral("/nonexistent/font.sf2"));
    EXPECT_TRUE(SoundFontPath().isEmpty());
    EXPECT_FALSE(LoadSoundFont());
    const auto song = ParseMidi(TwoTempoSong());
    ASSERT_TRUE(song);
    MidiRenderer renderer(*song);
    renderer.Start(500, 1500);
    const Rendered out = Render(renderer, 2 * kMidiRate);
    EXPECT_EQ(out.samples.size(), size_t(kMidiRate) * 2);
    // Nothing sounds: at most the last bit of the room's echo of an earlier test's music.
    EXPECT_LE(out.peak, 1);
    EXPECT_TRUE(renderer.Finished());
}

TEST(MidiRendering, TheStreamEndsWithItsStretch) {
    const auto song = ParseMidi(TwoTempoSong());
    ASSERT_TRUE(song);
    MidiStream stream(*song);
    stream.Start(1000, 1200);
    qint64 all = 0;
    char block[4000];
    while (!stream.Exhausted()) {
        const qint64 taken = stream.Take(block, sizeof block, 4);
        if (taken == 0) break;
        all += taken;
    }
    EXPECT_EQ(all, qint64(kMidiRate / 5) * 4);
    EXPECT_EQ(stream.RenderedMs(), 1200);
    EXPECT_TRUE(stream.Exhausted());
}

// ------------------------------------------------------------------------------ wave files

// A second of 16-bit stereo at 8000 Hz whose every frame holds its own number.
sound::WaveSound NumberedWave() {
    sound::WaveSound wave;
    wave.format.setSampleRate(8000);
    wave.format.setChannelCount(2);
    wave.format.setSampleFormat(QAudioFormat::Int16);
    for (qint16 frame = 0; frame < 8000; ++frame) {
        const qint16 both[2] = {frame, frame};
        wave.samples.append(reinterpret_cast<const char*>(both), sizeof both);
    }
    return wave;
}

TEST(WaveMusic, TheStreamGivesTheStretchAskedForInWholeFrames) {
    WaveStream stream(NumberedWave());
    EXPECT_EQ(stream.LengthMs(), 1000);
    const struct {
        qint64 fromMs, toMs;
        qint16 firstFrame;
        qint64 frames;
    } cases[] = {{0, 1000, 0, 8000}, {250, 500, 2000, 2000}, {900, 1000, 7200, 800}, {1000, 1000, 0, 0}, {400, 400, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fromMs << "-" << c.toMs);
        stream.Start(c.fromMs, c.toMs);
        QByteArray taken;
        char block[1002];  // not a whole number of frames: the part of one is left for the next
        while (!stream.Exhausted()) {
            const qint64 n = stream.Take(block, sizeof block, 4);
            ASSERT_GT(n, 0);
            ASSERT_EQ(n % 4, 0);
            taken.append(block, n);
        }
        EXPECT_EQ(stream.Take(block, sizeof block, 4), 0);
        ASSERT_EQ(taken.size(), c.frames * 4);
        if (c.frames > 0) {
            qint16 first;
            std::memcpy(&first, taken.constData(), sizeof first);
            EXPECT_EQ(first, c.firstFrame);
        }
        EXPECT_EQ(stream.RenderedMs(), c.toMs);
    }
}

// A wave is read whole at the open: its length is known without a sound server, and what is no
// wave of plain samples is not taken for one.
TEST(MediaMusicPlayer, AWaveOpensWithItsLengthWithoutAServer) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tone.wav"));
    {
        const sound::WaveSound wave = NumberedWave();
        QByteArray bytes = "RIFF";
        const auto put32 = [&bytes](quint32 v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
        const auto put16 = [&bytes](quint16 v) { bytes.append(reinterpret_cast<const char*>(&v), 2); };
        put32(quint32(36 + wave.samples.size()));
        bytes += "WAVEfmt ";
        put32(16);
        put16(1);
        put16(2);
        put32(8000);
        put32(32000);
        put16(4);
        put16(16);
        bytes += "data";
        put32(quint32(wave.samples.size()));
        bytes += wave.samples;
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    MediaMusicPlayer player;
    ASSERT_EQ(player.Open(file), Opened::Yes);
    EXPECT_TRUE(player.LengthKnown());
    EXPECT_EQ(player.Length(), 1000);
    EXPECT_EQ(player.Position(), 0);
    EXPECT_FALSE(player.Play(0, 1001));
    EXPECT_EQ(player.Open(file), Opened::Yes) << "open again";
    EXPECT_EQ(player.Length(), 1000);
}

// ------------------------------------------------------------------------------ the framework's thread

// The media framework's thread serves every player made meanwhile. A piece of work it does not
// run in time (stuck, as the framework can be inside a load) gives it up: it is not asked again,
// and a new thread serves the players made after. Should the stuck one come back, it still runs
// what it was handed (freeing its players).
TEST(MediaThread, AThreadThatDoesNotAnswerInTimeIsGivenUpAndANewOneServes) {
    auto ran = std::make_shared<std::atomic<int>>(0);
    auto stuck = std::make_shared<std::atomic<bool>>(true);
    std::shared_ptr<MediaThread> first = MediaThread::Serving();
    EXPECT_EQ(MediaThread::Serving(), first) << "players made meanwhile share it";
    EXPECT_TRUE(first->Run([ran] { ++*ran; }, MediaThread::kAnswerMs));
    EXPECT_EQ(*ran, 1);

    EXPECT_FALSE(first->Run([stuck] {
        while (*stuck) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }, 100));
    EXPECT_TRUE(first->GivenUp());
    EXPECT_FALSE(first->Run([ran] { ++*ran; }, MediaThread::kAnswerMs)) << "not asked again";
    first->Post([ran] { ++*ran; });

    std::shared_ptr<MediaThread> second = MediaThread::Serving();
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->Run([ran] { ++*ran; }, MediaThread::kAnswerMs));
    EXPECT_EQ(*ran, 2);

    *stuck = false;
    EXPECT_TRUE(WaitFor([&] { return *ran == 3; }, MediaThread::kAnswerMs)) << "the thread that came back ran what it was handed";
    first.reset();
    second.reset();
    // The thread that came back ends by itself and is freed by the event loop.
    FullEventTurn();
}

// ------------------------------------------------------------------------------ the real device

TEST(MediaMusicPlayer, FilesThatCannotBePlayedFailQuietly) {
    QTemporaryDir dir;
    const QString notMusic = dir.filePath(QStringLiteral("noise.mp3"));
    const QString damaged = dir.filePath(QStringLiteral("damaged.mid"));
    const QString empty = dir.filePath(QStringLiteral("empty.mp3"));
    for (const auto& [file, bytes] : {std::pair{notMusic, QByteArray(2000, 'x')}, std::pair{damaged, TwoTempoSong().left(40)},
                                      std::pair{empty, QByteArray()}}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    MediaMusicPlayer player;
    int ended = 0;
    QObject::connect(&player, &MusicPlayer::Ended, [&ended] { ++ended; });
    for (const QString& file : {dir.filePath(QStringLiteral("missing.mid")), dir.filePath(QStringLiteral("missing.wma")),
                                notMusic, damaged, empty, dir.path()}) {
        // What is no music is refused, with or without an output; noise is the media framework's
        // to judge, and finds no output to be tried on without a sound server.
        if (file == notMusic)
            EXPECT_NE(player.Open(file), Opened::Yes);
        else
            EXPECT_EQ(player.Open(file), Opened::Refused) << file.toStdString();
        EXPECT_FALSE(player.IsOpen());
        EXPECT_FALSE(player.LengthKnown());
        EXPECT_FALSE(player.CutOff());
        EXPECT_EQ(player.Length(), -1);
        EXPECT_EQ(player.Position(), -1);
        EXPECT_FALSE(player.Play(0, 1000));
        EXPECT_FALSE(player.Pause());
        EXPECT_FALSE(player.Stop());
    }
    EXPECT_EQ(ended, 0);
}

TEST(MediaMusicPlayer, AMidiFileOpensWithItsLengthAndRefusesAStretchOutsideIt) {
    MediaMusicPlayer player;
    ASSERT_EQ(player.Open(Piece()), Opened::Yes);
    const auto song = ReadMidiFile(Piece());
    ASSERT_TRUE(song);
    EXPECT_EQ(player.Length(), song->lengthMs);
    EXPECT_TRUE(player.LengthKnown());
    EXPECT_EQ(player.Position(), 0);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.CutOff());
    // What the device refuses whether or not there is an output (nothing is played here).
    EXPECT_FALSE(player.Play(-999, player.Length()));
    EXPECT_FALSE(player.Play(0, player.Length() + 1));
    EXPECT_FALSE(player.Play(2000, 1000));
    EXPECT_TRUE(player.Stop());
    player.Close();
    EXPECT_FALSE(player.IsOpen());
    EXPECT_EQ(player.Length(), -1);
}

// A song with no event at all: its length is known, and it is nothing. A play to its end is one
// of no time, not one to an end still to be learned.
TEST(MediaMusicPlayer, AnEmptySongHasAKnownLengthOfNothing) {
    QTemporaryDir dir;
    const QString song = dir.filePath(QStringLiteral("empty.mid"));
    {
        QFile f(song);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Header(0, 1, 480) + TrackChunk(kEndOfTrack));
    }
    MediaMusicPlayer player;
    ASSERT_EQ(player.Open(song), Opened::Yes);
    EXPECT_EQ(player.Length(), 0);
    EXPECT_TRUE(player.LengthKnown());
    EXPECT_FALSE(player.Play(0, 1));
    EXPECT_FALSE(player.Play(0, std::numeric_limits<qint32>::max()));
}

// ------------------------------------------------------------------------------ the stand-in

TEST(RecordingMusicPlayer, RecordsTheCommandsAndRefusesWhatTheDeviceRefuses) {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.mid")), bad = dir.filePath(QStringLiteral("bad.wma"));
    for (const QString& f : {a, bad}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    RecordingMusicPlayer player;
    player.lengths[a] = 65001;
    player.unplayable.insert(bad);
    EXPECT_EQ(player.Open(dir.filePath(QStringLiteral("missing.mid"))), Opened::Refused);
    EXPECT_EQ(player.Open(bad), Opened::Refused);
    EXPECT_FALSE(player.IsOpen());
    EXPECT_EQ(player.Length(), -1);
    ASSERT_EQ(player.Open(a), Opened::Yes);
    EXPECT_EQ(player.File(), a);
    EXPECT_EQ(player.Length(), 65001);
    EXPECT_FALSE(player.Play(-999, 65001));
    EXPECT_FALSE(player.Play(0, 65002));
    EXPECT_TRUE(player.Play(0, 65001));
    EXPECT_TRUE(player.Pause());
    EXPECT_TRUE(player.Stop());
    player.Close();
    EXPECT_FALSE(player.Stop());
    EXPECT_EQ(player.calls, QStringList({QStringLiteral("Open(%1)").arg(dir.filePath(QStringLiteral("missing.mid"))),
                                         QStringLiteral("Open(%1)").arg(bad), QStringLiteral("Open(%1)").arg(a),
                                         QStringLiteral("Play(-999, 65001)"), QStringLiteral("Play(0, 65002)"),
                                         QStringLiteral("Play(0, 65001)"), QStringLiteral("Pause"),
                                         QStringLiteral("Stop"), QStringLiteral("Close"), QStringLiteral("Stop")}));
}

TEST(RecordingMusicPlayer, ThePositionMovesOnlyWhilePlayingAndStopsAtTheEnd) {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.mp3"));
    {
        QFile file(a);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    RecordingMusicPlayer player;
    player.defaultLengthMs = 90000;
    int ended = 0;
    QObject::connect(&player, &MusicPlayer::Ended, [&ended] { ++ended; });
    ASSERT_EQ(player.Open(a), Opened::Yes);
    player.Advance(1000);  // not playing yet
    EXPECT_EQ(player.Position(), 0);
    ASSERT_TRUE(player.Play(0, 90000));
    player.Advance(65000);
    EXPECT_EQ(player.Position(), 65000);
    player.Pause();
    player.Advance(5000);
    EXPECT_EQ(player.Position(), 65000);
    ASSERT_TRUE(player.Play(65000, 90000));
    player.Advance(24999);
    EXPECT_EQ(ended, 0);
    player.Advance(10);
    EXPECT_EQ(player.Position(), 90000);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(ended, 1);
    player.Advance(10);
    EXPECT_EQ(ended, 1);
}

TEST(MusicDevice, TheInstalledPlayerIsTheProgramsUntilReset) {
    auto stand = std::make_unique<RecordingMusicPlayer>();
    RecordingMusicPlayer* raw = stand.get();
    SetPlayer(std::move(stand));
    EXPECT_EQ(&Player(), raw);
    SetPlayer(nullptr);
    EXPECT_NE(dynamic_cast<MediaMusicPlayer*>(&Player()), nullptr);
    SetPlayer(nullptr);
}

}  // namespace
}  // namespace rvz::music
