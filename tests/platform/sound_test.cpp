// Sound output: wave files read (and what is not one refused), an effect played into a buffer
// that keeps what was heard, at once or to its end, and the stream a producer fills from another
// thread.
#include "platform/events.h"
#include "platform/sound.h"
#include "support/patience.h"
#include "support/platform_doubles.h"
#include "support/temp_root.h"

#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <cstring>

namespace rvz::sound {
namespace {

// The low byte goes first, the little-endian order RIFF files use. Masking keeps the low 16 bits,
// so a negative sample goes in as its two's complement: -8000 is 0xE0C0 and is stored as C0 E0.
void Put16(QByteArray& b, int v) {
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}
void Put32(QByteArray& b, qint64 v) {
    Put16(b, int(v & 0xFFFF));
    Put16(b, int((v >> 16) & 0xFFFF));
}

// The defaults give 16-bit mono PCM at 22050 Hz, so a test names only what differs. The tests use
// designated initializers, which must follow declaration order: moving a field here breaks calls
// that set several.
struct WaveSpec {
    // The format tag: 1 for integer PCM, 3 for floating point. With extensible set it moves out of
    // its usual place into the extension.
    int tag = 1;
    int channels = 1;
    int rate = 22050;
    int bits = 16;
    QByteArray data;
    bool extensible = false;
    // A chunk of another kind, of odd length, before the format.
    bool oddChunkFirst = false;
    // The data chunk claims more bytes than follow.
    int claimExtra = 0;
};

// The body is built first because the RIFF header needs its size. That size counts "WAVE" and the
// chunks but not the 8 header bytes: a default spec with 20 bytes of data gives 4 + 24 + 8 + 20 =
// 56.
QByteArray MakeWave(const WaveSpec& w) {
    QByteArray body = "WAVE";
    if (w.oddChunkFirst) {
        body += "LIST";
        // The size says 3 although 4 bytes follow: chunks start on even offsets, and the pad byte
        // is not counted. A reader that steps by the size alone lands on the pad instead of on
        // "fmt ".
        Put32(body, 3);
        body += "abc";
        body += '\0';
    }
    body += "fmt ";
    Put32(body, w.extensible ? 40 : 16);
    Put16(body, w.extensible ? 0xFFFE : w.tag);
    Put16(body, w.channels);
    Put32(body, w.rate);
    // Bytes per second, 44100 for the defaults. The product is widened first so that it cannot
    // overflow an int before the division.
    Put32(body, qint64(w.rate) * w.channels * w.bits / 8);
    Put16(body, w.channels * w.bits / 8);
    Put16(body, w.bits);
    if (w.extensible) {
        // The extension's 22 bytes are 2 for the valid bits, 4 for the speaker mask, 2 for the
        // real tag and 14 of filler. With the 16 basic bytes and this size field they make the 40
        // declared above. The filler is no genuine identifier tail, so a decoder comparing the
        // whole identifier would refuse the file.
        Put16(body, 22);
        Put16(body, w.bits);
        Put32(body, 0);
        Put16(body, w.tag);
        body += QByteArray(14, '\x10');
    }
    body += "data";
    // Only this chunk's size is inflated; the RIFF size below still counts the bytes really there.
    Put32(body, w.data.size() + w.claimExtra);
    body += w.data;
    QByteArray file = "RIFF";
    Put32(file, body.size());
    return file + body;
}

// A square wave with a period of 20 samples, ten high and ten low. Each sample takes two bytes, so
// 2205 samples are 4410 bytes, or 100 ms at 22050 Hz.
QByteArray Tone16(int samples) {
    QByteArray data;
    for (int i = 0; i < samples; ++i) Put16(data, (i % 20 < 10) ? 8000 : -8000);
    return data;
}

TEST(WaveFiles, WavesAreReadInTheirFormat) {
    const QByteArray tone = Tone16(2205);
    std::optional<WaveSound> wave = DecodeWave(MakeWave({.data = tone}));
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->format.sampleFormat(), QAudioFormat::Int16);
    EXPECT_EQ(wave->format.sampleRate(), 22050);
    EXPECT_EQ(wave->format.channelCount(), 1);
    EXPECT_EQ(wave->samples, tone);
    EXPECT_EQ(wave->DurationMs(), 100);

    wave = DecodeWave(MakeWave({.channels = 2, .rate = 8000, .bits = 8, .data = QByteArray(800, '\x90'), .oddChunkFirst = true}));
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->format.sampleFormat(), QAudioFormat::UInt8);
    EXPECT_EQ(wave->format.channelCount(), 2);
    EXPECT_EQ(wave->samples.size(), 800);

    wave = DecodeWave(MakeWave({.tag = 3, .bits = 32, .data = QByteArray(16, '\0'), .extensible = true}));
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->format.sampleFormat(), QAudioFormat::Float);

    // 24 bits are widened to 32, the three bytes on top.
    wave = DecodeWave(MakeWave({.bits = 24, .data = QByteArray("\x01\x02\x03\x04\x05\x06", 6)}));
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->format.sampleFormat(), QAudioFormat::Int32);
    // The bytes are little-endian, so the zero comes first and is the lowest: 0x030201 becomes
    // 0x03020100. The value is scaled by 256, which keeps the loudness relative to full scale.
    EXPECT_EQ(wave->samples, QByteArray("\x00\x01\x02\x03\x00\x04\x05\x06", 8));

    // A data chunk cut short plays what is there, whole frames only.
    wave = DecodeWave(MakeWave({.data = Tone16(100) + QByteArray(1, 'x'), .claimExtra = 1000}));
    ASSERT_TRUE(wave);
    // There are 201 bytes and the chunk claims 1201. The size is first held to what exists, then
    // the odd byte, half a sample, is dropped.
    EXPECT_EQ(wave->samples.size(), 200);
}

TEST(WaveFiles, WhatIsNotAWaveIsRefused) {
    // The file is 64 bytes long: the form type stands at offset 8, the format fields at 20 to 35
    // and "data" at 36. The cases below cut or patch it there, so left(30) ends inside the format,
    // and the cut at "data" leaves a complete format with no samples.
    const QByteArray good = MakeWave({.data = Tone16(10)});
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("RIFF"),
        QByteArray("ID3\x03 this is an mp3 file......"),
        QByteArray(good).replace(8, 4, "AVI "),
        MakeWave({.data = QByteArray()}),
        MakeWave({.tag = 2, .data = Tone16(10)}),
        MakeWave({.bits = 12, .data = Tone16(10)}),
        MakeWave({.tag = 3, .bits = 64, .data = QByteArray(16, '\0')}),
        MakeWave({.channels = 0, .data = Tone16(10)}),
        MakeWave({.rate = 10, .data = Tone16(10)}),
        good.left(good.indexOf("data")),
        good.left(30),
    };
    int i = 0;
    for (const QByteArray& bytes : cases) EXPECT_FALSE(DecodeWave(bytes)) << "case " << i++;
}

class EffectTest : public testing::TempRootTest {
protected:
    // The QFile closes when it goes out of scope, so the bytes are on disk before the caller hands
    // the path to a player.
    QString WriteFile(const QString& name, const QByteArray& bytes) {
        const QString path = Root().File(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
};

TEST_F(EffectTest, AnEffectPlaysItsSamplesAtOnceOrToItsEnd) {
    auto output = std::make_unique<CaptureOutput>();
    // The reference is taken before the move hands the output to the player. It stays valid only
    // as long as the player does.
    CaptureOutput& capture = *output;
    WavePlayer player(std::move(output));
    int finished = 0;
    QObject::connect(&player, &EffectPlayer::Finished, [&] { ++finished; });
    const QByteArray tone = Tone16(4000);
    const QString file = WriteFile(QStringLiteral("card.wav"), MakeWave({.data = tone}));

    EXPECT_TRUE(player.Play(file, false));
    EXPECT_TRUE(player.IsPlaying()) << "at once: the call returns while it plays";
    EXPECT_TRUE(WaitFor([&] { return !player.IsPlaying(); }, testing::kPatienceMs));
    EXPECT_EQ(capture.Captured(), tone) << "what was heard is the file's samples";
    EXPECT_EQ(finished, 1);

    EXPECT_TRUE(player.Play(file, true));
    EXPECT_FALSE(player.IsPlaying()) << "to its end: the call returns when it has ended";
    EXPECT_EQ(finished, 2);

    // A new effect cuts the one before off; only the new one ends.
    EXPECT_TRUE(player.Play(file, false));
    EXPECT_TRUE(player.Play(file, true));
    // Gives a late end of the cut-off effect its chance to arrive before the count is checked: it
    // must go from 2 to 3, not 4.
    DoEvents();
    EXPECT_EQ(finished, 3);
}

TEST_F(EffectTest, AMissingFileOrOneThatIsNotAWavePlaysNothing) {
    auto output = std::make_unique<CaptureOutput>();
    CaptureOutput& capture = *output;
    WavePlayer player(std::move(output));
    EXPECT_FALSE(player.Play(Root().File(QStringLiteral("missing.wav")), true));
    EXPECT_FALSE(player.Play(WriteFile(QStringLiteral("music.wav"), QByteArray("ID3 not a wave at all")), false));
    EXPECT_FALSE(player.Play(QString(), false));
    EXPECT_FALSE(player.IsPlaying());
    // No output: nothing plays.
    capture.accepts = false;
    // The file is a good one, so the refusal can only come from the output.
    EXPECT_FALSE(player.Play(WriteFile(QStringLiteral("card.wav"), MakeWave({.data = Tone16(10)})), true));
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_TRUE(capture.Captured().isEmpty());
}

TEST_F(EffectTest, TheScriptedPlayerRecordsAndTakesItsTime) {
    ScriptedEffectPlayer player;
    const QString file = WriteFile(QStringLiteral("knock.wav"), MakeWave({.data = Tone16(10)}));
    // Leaves the effect playing until Finish() ends it, so this part does not depend on a clock.
    player.durationMs = -1;
    EXPECT_TRUE(player.Play(file, false));
    EXPECT_TRUE(player.IsPlaying());
    player.Finish();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.Play(Root().File(QStringLiteral("none.wav")), false));
    player.durationMs = 30;
    EXPECT_TRUE(player.Play(file, true));
    EXPECT_FALSE(player.IsPlaying());
    // The refused call is recorded as well: the log holds what was asked for, not what was played.
    EXPECT_EQ(player.calls, (QStringList{QStringLiteral("Play(%1, False)").arg(file),
                                         QStringLiteral("Play(%1, False)").arg(Root().File(QStringLiteral("none.wav"))),
                                         QStringLiteral("Play(%1, True)").arg(file)}));
}

TEST(PcmStreams, AProducerOnAnotherThreadFillsTheStreamInOrder) {
    PcmStream stream;
    CaptureOutput output;
    QAudioFormat format;
    format.setSampleRate(8000);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    bool finished = false;
    QObject::connect(&output, &PcmOutput::Finished, [&] { finished = true; });
    // Playing starts while the stream is still empty. That must not count as the end, which comes
    // only with End().
    ASSERT_TRUE(output.Play(format, &stream));
    QByteArray expected;
    // Each of the 200 blocks has its own byte value, so a lost, repeated or swapped block shows in
    // the comparison.
    for (int i = 0; i < 200; ++i) expected += QByteArray(64, char(i));
    std::unique_ptr<QThread> producer(QThread::create([&] {
        for (int i = 0; i < 200; ++i) stream.Append(QByteArray(64, char(i)));
        stream.End();
    }));
    producer->start();
    EXPECT_TRUE(WaitFor([&] { return finished; }, testing::kPatienceMs));
    // The producer is joined before the stream's state is read, so it cannot still be inside
    // End().
    producer->wait();
    EXPECT_EQ(output.Captured(), expected);
    EXPECT_TRUE(stream.Drained());
    EXPECT_EQ(stream.Written(), expected.size());
}

// The desktop's sound device reads on its own and stops once the stream is empty (speech
// synthesised more slowly than it is played): it goes on only when readyRead says there is more.
TEST(PcmStreams, AReaderThatFoundTheStreamEmptyIsToldOfWhatComesLater) {
    PcmStream stream;
    QObject reader;
    QByteArray read;
    // The reader object is the connection's context: the lambda runs in its thread, the test's,
    // even when the signal is raised from the producer. So only one thread touches the buffer.
    QObject::connect(&stream, &QIODevice::readyRead, &reader, [&] { read += stream.readAll(); });
    // The empty read comes first on purpose: it puts the reader in the position of having found
    // nothing.
    EXPECT_TRUE(stream.readAll().isEmpty());
    std::unique_ptr<QThread> producer(QThread::create([&] {
        stream.Append(QByteArray(64, 'a'));
        stream.Append(QByteArray(64, 'b'));
        stream.End();
    }));
    producer->start();
    EXPECT_TRUE(WaitFor([&] { return stream.Drained(); }, testing::kPatienceMs));
    producer->wait();
    EXPECT_EQ(read, QByteArray(64, 'a') + QByteArray(64, 'b'));
}

// The sound client's thread takes what a producer appends on another: whole frames only, in
// order, a part of a frame left at the end dropped, and the stream exhausted after that.
TEST(PcmStreams, AnotherThreadTakesWholeFramesInOrder) {
    PcmStream stream;
    constexpr int kFrame = 4;
    QByteArray appended;
    // Blocks of 1 to 7 bytes rarely end on a frame boundary. They add up to 1197 bytes, so 1196
    // are expected back and one is dropped.
    for (int i = 0; i < 300; ++i) appended += QByteArray(1 + i % 7, char(i));
    std::unique_ptr<QThread> producer(QThread::create([&] {
        for (int i = 0; i < 300; ++i) stream.Append(QByteArray(1 + i % 7, char(i)));
        stream.End();
    }));
    QByteArray taken;
    bool whole = true;
    std::unique_ptr<QThread> taker(QThread::create([&] {
        // Ten is not a multiple of the frame, so a full buffer may carry 8 bytes at most.
        char buffer[10];
        while (!stream.Exhausted()) {
            const qint64 n = stream.Take(buffer, sizeof buffer, kFrame);
            // The result is gathered here and checked after the join, when no other thread writes
            // to it.
            whole = whole && n % kFrame == 0;
            taken.append(buffer, n);
            if (n == 0) QThread::yieldCurrentThread();
        }
    }));
    producer->start();
    taker->start();
    EXPECT_TRUE(producer->wait(10000));
    EXPECT_TRUE(taker->wait(10000));
    EXPECT_TRUE(whole);
    EXPECT_EQ(taken, appended.left(appended.size() - appended.size() % kFrame));
    char buffer[4];
    // The leftover byte is not handed out late either.
    EXPECT_EQ(stream.Take(buffer, sizeof buffer, kFrame), 0);
}

}  // namespace
}  // namespace rvz::sound
