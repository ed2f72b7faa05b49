// The program's own music heard on a desktop whose only sound is a sound server: no sound device
// nodes (a container, a sandboxed desktop), a PulseAudio found as every PulseAudio client finds
// it: by the session's runtime folder, by PULSE_SERVER, or by a client configuration naming it
// (with no socket in the runtime folder then). The program runs as a player who has the music on
// (as a new player has it) and the sound effects and speech off (or silent stand-ins of them), so
// that what the server's output plays is the music alone: the default MIDI music, an MP3 of plain
// frames with no header giving its length, and the music the server's loss cut off, heard again
// once a new server has come.
#include "app/program_fixture.h"
#include "audio/music.h"
#include "core/message_box.h"
#include "platform/mixer.h"
#include "platform/music.h"
#include "support/loop_top.h"
#include "support/message_recorder.h"
#include "support/plain_mp3.h"
#include "support/platform_doubles.h"
#include "support/sound_server.h"
#include "support/tone_wave.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <ostream>

namespace rvz {
namespace {

// The player's settings with the sound effects and speech off: the music alone is heard.
void SeedMusicOnlyPlayer() {
    const QString player = kProgramKey + QStringLiteral("\\Player");
    registry::WriteText(player, QStringLiteral("SoundEnabled"), QStringLiteral("0"));
    // No speech: an engine stored (else the best one is chosen and speaks) with the mode "none".
    registry::WriteText(player, QStringLiteral("SpeechEngine"), QStringLiteral("3"));
    registry::WriteText(player, QStringLiteral("SpeechModeType"), QStringLiteral("0"));
}

TEST_F(ProgramTest, TheMusicIsHeardWhereASoundServerIsTheOnlyOutput) {
    testing::SoundServer server;
    if (!server.Running()) GTEST_SKIP() << qPrintable(server.Reason());
    if (music::SoundFontPath().isEmpty()) GTEST_SKIP() << "no General MIDI sound font (fluid-soundfont-gm) to play music with";
    for (const testing::SoundServer::Way way : testing::SoundServer::kWays) {
        SCOPED_TRACE(testing::SoundServer::WayName(way));
        TearDown();
        SetUp();
        SeedKnownPlayer();
        SeedMusicOnlyPlayer();

        server.StartRecording();
        StartProgram({}, server.EnvironmentFinding(way));
        EXPECT_TRUE(server.Hears(500, 60000)) << "the music was heard";
        program->terminate();
        if (!ProgramEnds(testing::kPatienceMs)) program->kill();
        ASSERT_TRUE(ProgramEnds());
        server.StopRecording();
    }
}

// The player's music an MP3 of plain frames: the media framework learns its length only as it
// plays. It is played from the start, and heard.
TEST_F(ProgramTest, AnMp3OfPlainFramesIsHeardAsThePlayersMusic) {
    testing::SoundServer server;
    if (!server.Running()) GTEST_SKIP() << qPrintable(server.Reason());
    QDir().mkpath(Root().File(QStringLiteral("tunes")));
    const testing::PlainMp3 mp3(Root().File(QStringLiteral("tunes/plain.mp3")), 5000);
    if (mp3.Path().isEmpty()) GTEST_SKIP() << qPrintable(mp3.Reason());
    SeedKnownPlayer();
    SeedMusicOnlyPlayer();
    registry::WriteText(kProgramKey + QStringLiteral("\\Player"), QStringLiteral("Music"), mp3.Path());

    server.StartRecording();
    StartProgram({}, server.EnvironmentFinding(testing::SoundServer::Way::PulseServer));
    EXPECT_TRUE(server.Hears(500, testing::kPatienceMs)) << "the MP3 was heard";
    program->terminate();
    if (!ProgramEnds(testing::kPatienceMs)) program->kill();
    ASSERT_TRUE(ProgramEnds());
    server.StopRecording();
}

// A wave of 0.2 s as the player's music, on repeat: the program plays it again and again for half
// a minute (a pipeline of the media framework built for each play once took it down within that),
// and it is still heard at the end. A run of its own (tests/app/CMakeLists.txt), being long.
TEST_F(ProgramTest, AShortWaveOnRepeatPlaysOnAndIsHeardToTheLast) {
    testing::SoundServer server;
    if (!server.Running()) GTEST_SKIP() << qPrintable(server.Reason());
    QDir().mkpath(Root().File(QStringLiteral("tunes")));
    const QString wave = Root().File(QStringLiteral("tunes/short.wav"));
    {
        QFile file(wave);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(testing::ToneWave(200));
    }
    SeedKnownPlayer();
    SeedMusicOnlyPlayer();
    const QString player = kProgramKey + QStringLiteral("\\Player");
    registry::WriteText(player, QStringLiteral("Music"), wave);
    registry::WriteText(player, QStringLiteral("MusicEnabled"), QStringLiteral("11"));  // on, repeat

    server.StartRecording();
    StartProgram({}, server.EnvironmentFinding(testing::SoundServer::Way::PulseServer));
    EXPECT_TRUE(server.Hears(500, testing::kPatienceMs)) << "the wave was heard";
    server.StopRecording();
    EXPECT_FALSE(ProgramEnds(30000)) << "the program plays on";
    server.StartRecording();
    EXPECT_TRUE(server.Hears(500, 30000)) << "the wave is still heard at the end";
    server.StopRecording();
    program->terminate();
    if (!ProgramEnds(testing::kPatienceMs)) program->kill();
    ASSERT_TRUE(ProgramEnds());
}

// The sound server lost while the music plays: killed (a crash) or terminated, and a new one
// started a moment later. Once sounds can be heard again the music is heard again: the piece that
// was cut off, from where it stopped, or, when the player skipped to the next piece while no
// server was there, that piece. The music is the default one (MIDI pieces, cycling through the
// program's pieces), or the player's MP3 (of plain frames) or wave file played again and again,
// its sound lost long enough that its end falls inside the loss. The program runs in this process
// with the real music device and mixer on the server.
enum class Piece { DefaultMidi, Mp3, Wave };

struct LossCase {
    const char* name;
    Piece piece;
    // SIGKILL, else SIGTERM.
    bool killed;
    // The player skips to the next piece (the Music Status box's Skip) while the server is away.
    bool skipped;
    // How long the server stays away.
    int awayMs;
};

void PrintTo(const LossCase& c, std::ostream* out) { *out << c.name; }

// The length of the player's own pieces: shorter than the moment's loss.
constexpr int kPieceMs = 5000;

// The program run in this process with the real music device and mixer on a private sound server.
class RealMusicOnAServer : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        if (!server.Running()) GTEST_SKIP() << qPrintable(server.Reason());
        qputenv("PULSE_SERVER", server.Address());
        ResetMusic();  // no piece picked by a test before
        mixer::SetMixer(std::make_unique<mixer::PulseMixer>());
        music::SetPlayer(nullptr);
        installed = true;
    }
    void TearDown() override {
        ProgramTest::TearDown();
        if (installed) {
            // The stand-ins every other test has.
            ResetMusic();
            mixer::SetMixer(std::make_unique<mixer::ScriptedMixer>());
            music::SetPlayer(std::make_unique<music::RecordingMusicPlayer>());
            qunsetenv("PULSE_SERVER");
        }
    }

    testing::SoundServer server;
    bool installed = false;
};

class MusicAfterTheServersLoss : public RealMusicOnAServer, public ::testing::WithParamInterface<LossCase> {
protected:
    void SetUp() override {
        RealMusicOnAServer::SetUp();
        if (IsSkipped()) return;
        if (GetParam().piece == Piece::DefaultMidi && music::SoundFontPath().isEmpty())
            GTEST_SKIP() << "no General MIDI sound font (fluid-soundfont-gm) to play music with";
    }

    // The player's own piece, played again and again (repeat play); "" when none could be made.
    QString SeedOwnPiece(Piece piece) {
        QDir().mkpath(Root().File(QStringLiteral("tunes")));
        QString path;
        if (piece == Piece::Mp3) {
            const testing::PlainMp3 mp3(Root().File(QStringLiteral("tunes/plain.mp3")), kPieceMs);
            if (mp3.Path().isEmpty()) return {};
            path = mp3.Path();
        } else {
            path = Root().File(QStringLiteral("tunes/tone.wav"));
            Root().Write(QStringLiteral("tunes/tone.wav"), testing::ToneWave(kPieceMs));
        }
        const QString player = kProgramKey + QStringLiteral("\\Player");
        registry::WriteText(player, QStringLiteral("Music"), path);
        registry::WriteText(player, QStringLiteral("MusicEnabled"), QStringLiteral("11"));
        return path;
    }
};

TEST_P(MusicAfterTheServersLoss, TheMusicIsHeardAgainOnceANewServerHasCome) {
    const LossCase& c = GetParam();
    SeedKnownPlayer();
    SeedMusicOnlyPlayer();
    if (c.piece != Piece::DefaultMidi && SeedOwnPiece(c.piece).isEmpty()) GTEST_SKIP() << "no MP3 could be made here";
    server.StartRecording();
    StartHere();
    ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
    ASSERT_TRUE(server.Hears(500, testing::kPatienceMs)) << "the music was heard";
    const QString piece = MusicData().MusicTrack;
    ASSERT_FALSE(piece.isEmpty());
    ASSERT_TRUE(WaitFor([] { return music::Player().Position() > 1000; }, testing::kPatienceMs));

    if (c.killed)
        server.Kill();
    else
        server.Stop();
    ASSERT_TRUE(WaitFor([] { return !music::Player().IsPlaying(); }, testing::kPatienceMs)) << "the music stopped with the server";
    const qint64 stopped = music::Player().Position();
    QString expected = piece;
    if (c.skipped) {
        SwitchMusic(2);
        expected = MusicData().LastMusicPick;
        ASSERT_NE(expected, piece);
        EXPECT_TRUE(MusicData().MusicTrack.isEmpty()) << "the next piece could not start without a server";
    }
    Wait(c.awayMs);

    ASSERT_TRUE(server.Restart());
    server.StartRecording();
    EXPECT_TRUE(server.Hears(500, testing::kPatienceMs)) << "the music was heard again";
    EXPECT_EQ(MusicData().MusicTrack, expected);
    EXPECT_TRUE(music::Player().IsPlaying());
    if (!c.skipped) {
        EXPECT_GE(music::Player().Position(), stopped) << "played on from where it stopped";
    }

    EXPECT_FALSE(window->Unload(CloseReason::User)) << "the window stays until the process ends";
    EXPECT_EQ(ended, std::vector<int>{0});
    server.StopRecording();
}

// A moment, as a desktop's sound server is started again; or long enough for the player's piece
// to reach its end meanwhile.
constexpr int kMomentMs = 3000;
constexpr int kPastThePiecesEndMs = kPieceMs + 2000;

const LossCase kLossCases[] = {
    {"Killed", Piece::DefaultMidi, true, false, kMomentMs},
    {"Terminated", Piece::DefaultMidi, false, false, kMomentMs},
    {"KilledAndSkipped", Piece::DefaultMidi, true, true, kMomentMs},
    {"Mp3KilledPastItsEnd", Piece::Mp3, true, false, kPastThePiecesEndMs},
    {"Mp3Terminated", Piece::Mp3, false, false, kMomentMs},
    {"WaveKilledPastItsEnd", Piece::Wave, true, false, kPastThePiecesEndMs},
};

INSTANTIATE_TEST_SUITE_P(Losses, MusicAfterTheServersLoss, ::testing::ValuesIn(kLossCases),
                         [](const ::testing::TestParamInfo<LossCase>& p) { return std::string(p.param.name); });

// The player's folder, in cycle play, holds files the device refuses before the one it plays: an
// empty MP3 (the chosen file, refused at its open) and one of bytes that are no music (refused by
// the media framework, which takes its time). The start opens them inside its own waits. The
// music goes on to the playable MP3 at once, and the player is told of each refusal only once the
// start is over: the main window up, the program at rest at the event loop's top (nothing of the
// start below the box), the music heard while the box waits for its answer.
class MusicRefusedAtTheStart : public RealMusicOnAServer {};

TEST_F(MusicRefusedAtTheStart, IsToldOnceTheWindowIsUpAndTheMusicPlaysMeanwhile) {
    QDir().mkpath(Root().File(QStringLiteral("tunes")));
    const testing::PlainMp3 mp3(Root().File(QStringLiteral("tunes/c_tone.mp3")), 20000);
    if (mp3.Path().isEmpty()) GTEST_SKIP() << qPrintable(mp3.Reason());
    Root().Write(QStringLiteral("tunes/a_empty.mp3"), {});
    QByteArray noMusic;
    for (int i = 0; i < 30000; ++i) noMusic.append(char('a' + (i * 7919) % 26));
    Root().Write(QStringLiteral("tunes/b_words.mp3"), noMusic);
    SeedKnownPlayer();
    SeedMusicOnlyPlayer();
    const QString player = kProgramKey + QStringLiteral("\\Player");
    registry::WriteText(player, QStringLiteral("Music"), Root().File(QStringLiteral("tunes/a_empty.mp3")));
    registry::WriteText(player, QStringLiteral("MusicEnabled"), QStringLiteral("12"));  // on, cycle play

    struct Told {
        QString message;
        bool windowUp = false;
        int depth = -1;
        QString playing;
        bool heard = false;
    };
    std::vector<Told> told;
    testing::RecordMessageBoxes();
    testing::MessageWatcher() = [&](const testing::ShownMessage& box) {
        if (box.title != QStringLiteral("Cannot Play Music")) return;
        server.StartRecording();
        told.push_back({box.message, window && window->isVisible() && Core().FullyStarted, YieldDepth(),
                        MusicData().MusicTrack, server.Hears(500, testing::kPatienceMs)});
        server.StopRecording();
    };
    StartHere();
    ASSERT_TRUE(testing::WaitAtLoopTop([&] { return told.size() >= 2; }, testing::kPatienceMs));
    // A box shown from the loop's top, for the yields it counts there.
    int depthAtTheTop = -1;
    testing::MessageWatcher() = [&](const testing::ShownMessage&) { depthAtTheTop = YieldDepth(); };
    ShowMessage(QStringLiteral("A box"), 1, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("A Box"));

    ASSERT_EQ(told.size(), 2u);
    for (const Told& t : told) {
        SCOPED_TRACE(qPrintable(t.message));
        EXPECT_TRUE(t.windowUp) << "told once the start was over and its window up";
        EXPECT_EQ(t.depth, depthAtTheTop) << "from the event loop's top, nothing of the start below";
        EXPECT_EQ(t.playing, mp3.Path()) << "the music went on to the file that plays";
        EXPECT_TRUE(t.heard) << "the music heard while the box waits";
    }
    EXPECT_TRUE(told[0].message.contains(QStringLiteral("a_empty.mp3")));
    EXPECT_TRUE(told[1].message.contains(QStringLiteral("b_words.mp3")));
    EXPECT_FALSE(window->Unload(CloseReason::User)) << "the window stays until the process ends";
    EXPECT_EQ(ended, std::vector<int>{0});
}

}  // namespace
}  // namespace rvz
