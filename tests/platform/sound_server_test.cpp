// The sound layer on a real sound server: a private PulseAudio started for the test program with
// one output, a null sink whose monitor the test records. What is played through the default
// device is heard there, a sound that follows another at once or a silence is heard when played, an
// utterance ends once its sound has been played, MIDI music sounds and
// ends where its play ends, an MP3 of plain frames is heard, its length learned as it plays, the
// server is found in every way a PulseAudio client finds it, the
// mixer reads the output's mute and volume and notices their changes and the server's loss,
// sounds end quietly when the server goes, even in the very moment they start, and are heard again
// once it is back, music cut off by the server's loss (MIDI, an MP3, a wave file) stops where it
// was and plays on from there once it is back, plays on a server that stops answering end (the
// sounds waited for), come back from their stop (an MP3) or hold on (MIDI) by their own limit, and
// short pieces played again and again are heard each time, for a long while.
//
// Its own program: the whole process is pointed at the private server (PULSE_SERVER) before
// anything looks for one. Where no server can be started the tests skip.
#include "platform/events.h"
#include "platform/mixer.h"
#include "platform/music.h"
#include "platform/recognizer.h"
#include "platform/sound.h"
#include "platform/speech.h"
#include "support/plain_mp3.h"
#include "support/sound_server.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <signal.h>

namespace rvz {
namespace {

using testing::SearchEnvironment;
using testing::SoundServer;

// The server, started before anything asks for a device, and the process pointed at it.
SoundServer& Server() {
    static SoundServer server;
    static const bool pointed = [] {
        if (server.Running()) qputenv("PULSE_SERVER", server.Address());
        return true;
    }();
    (void)pointed;
    return server;
}

class SoundServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A server a test before ended is started again.
        if (!Server().Running() && !Server().Restart()) GTEST_SKIP() << qPrintable(Server().Reason());
    }
};

QString ToneFile(const QTemporaryDir& dir, int ms, const QString& name = QStringLiteral("tone.wav")) {
    const int samples = 22050 * ms / 1000;
    QByteArray data;
    for (int i = 0; i < samples; ++i) {
        const qint16 s = (i % 50 < 25) ? 12000 : -12000;
        data.append(reinterpret_cast<const char*>(&s), 2);
    }
    QByteArray file = "RIFF";
    const auto put32 = [&file](quint32 v) { file.append(reinterpret_cast<const char*>(&v), 4); };
    const auto put16 = [&file](quint16 v) { file.append(reinterpret_cast<const char*>(&v), 2); };
    put32(36 + data.size());
    file += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(1);
    put32(22050);
    put32(44100);
    put16(2);
    put16(16);
    file += "data";
    put32(data.size());
    file += data;
    const QString path = dir.filePath(name);
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file);
    return path;
}

// The mixer opened: a server that a test before stopped for a while, and that left an ask
// unanswered then, is taken for none for a few seconds after, as the program's start takes it.
bool MixerOpens(mixer::PulseMixer& mixer) { return WaitFor([&] { return mixer.Open(); }, testing::kPatienceMs); }

// Plays the tone to its end until the server, back after it was lost, is heard to sound it: the
// client connects again at a play, the first one or a later one.
bool HeardOnceBack(sound::WavePlayer& player, const QString& tone) {
    Server().StartRecording();
    const bool heard = WaitFor([&] {
        player.Play(tone, true);
        return Server().Hears(1000, 1000);
    }, testing::kPatienceMs);
    Server().StopRecording();
    return heard;
}

TEST_F(SoundServerTest, AnEffectIsHeardOnTheDefaultOutputAndEndsWhenPlayed) {
    QTemporaryDir dir;
    const QString tone = ToneFile(dir, 600);
    sound::WavePlayer player;
    Server().StartRecording();
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(player.Play(tone, true));
    EXPECT_GE(timer.elapsed(), 400) << "played to its end, not only handed over";
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_TRUE(Server().Hears(6000, testing::kPatienceMs)) << "the tone was heard";
    Server().StopRecording();
}

// Sounds played one after the other, each as soon as the one before has ended (the farewells at
// the exit, a remark after an effect): each is heard right after the one before, and heard out;
// and a sound after a quiet spell is heard when it is played. A server with no stream at all may
// idle in long blocks (the null sink in blocks of two seconds) and take a new stream in only at the
// end of such a block: the sounds are heard through a recorder that leaves it so, and one stream
// of the program's stays connected, paused, while it is quiet.
TEST_F(SoundServerTest, SoundsThatFollowOneAnotherOrASilenceAreHeardWhenPlayed) {
    QTemporaryDir dir;
    const QList<int> lengths = {500, 700, 500, 400};
    QStringList tones;
    for (int i = 0; i < lengths.size(); ++i) tones << ToneFile(dir, lengths[i], QStringLiteral("%1.wav").arg(i));
    sound::WavePlayer player;
    Server().StartRecording(2000);
    // The first sound waits for the server's block as the first of the run does; those after it
    // must not.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(player.Play(tones[i], true));
    QElapsedTimer quiet;
    quiet.start();
    EXPECT_TRUE(WaitFor(
        [] {
            const SoundServer::Streams streams = Server().PlayingStreams();
            return streams.connected == 1 && streams.paused == 1;
        },
        testing::kPatienceMs))
        << "one stream stays, paused";
    const qint64 quietMs = quiet.elapsed();
    ASSERT_TRUE(player.Play(tones[3], true));
    // The monitor may miss some tens of milliseconds of a sound at its start, where the server
    // takes in a stream on the way.
    const int kMissed = 150;
    const int wanted = 500 + 700 + 500 + 400 - 4 * kMissed;
    QList<SoundServer::Stretch> heard;
    const auto soundMs = [&] {
        int ms = 0;
        for (const SoundServer::Stretch& stretch : heard) ms += stretch.sound ? stretch.ms : 0;
        return ms;
    };
    const auto shown = [&] {
        std::string text;
        for (const SoundServer::Stretch& stretch : heard) text += std::to_string(stretch.ms) + (stretch.sound ? " sound, " : " silence, ");
        return text;
    };
    const bool all = WaitFor(
        [&] {
            heard = Server().Stretches(6000);
            return soundMs() >= wanted && !heard.last().sound && heard.last().ms >= 300;
        },
        testing::kPatienceMs);
    Server().StopRecording();
    ASSERT_TRUE(all) << shown();
    while (!heard.isEmpty() && !heard.first().sound) heard.removeFirst();
    heard.removeLast();
    QList<int> silences;
    for (const SoundServer::Stretch& stretch : heard) {
        if (!stretch.sound) silences << stretch.ms;
    }
    ASSERT_EQ(silences.size(), 3) << shown();
    EXPECT_LT(silences[0], 300) << shown();
    EXPECT_LT(silences[1], 300) << shown();
    // The quiet spell as the recorder heard it is the spell as it passed, give or take a sound's
    // start.
    EXPECT_LT(silences[2], quietMs + 300) << shown();
}

TEST_F(SoundServerTest, AnUtteranceIsHeardAndEndsOnceItsSoundHasBeenPlayed) {
    speech::EspeakEngine engine;
    ASSERT_TRUE(engine.Present());
    int ended = 0;
    QObject::connect(&engine, &speech::SpeechEngine::Ended, [&] { ++ended; });
    Server().StartRecording();
    QElapsedTimer timer;
    timer.start();
    ASSERT_GT(engine.Speak(QStringLiteral("The opponent melds a royal marriage for forty points")), 0);
    ASSERT_TRUE(WaitFor([&] { return ended > 0; }, testing::kPatienceMs));
    // Some two seconds of speech at the normal rate.
    EXPECT_GE(timer.elapsed(), 1500);
    EXPECT_TRUE(Server().Hears(1000, testing::kPatienceMs)) << "the words were heard";
    Server().StopRecording();
    DoEvents();
    EXPECT_EQ(ended, 1);
}

TEST_F(SoundServerTest, MidiMusicIsHeardAndEndsWhereItsPlayEnds) {
    music::MediaMusicPlayer player;
    ASSERT_EQ(player.Open(QStringLiteral(RVZ_ASSETS "/music/parlour.mid")), music::Opened::Yes);
    int ended = 0;
    QObject::connect(&player, &music::MusicPlayer::Ended, [&] { ++ended; });
    ASSERT_TRUE(music::LoadSoundFont());  // read once, before the clock starts
    Server().StartRecording();
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(player.Play(1000, 3000));
    ASSERT_TRUE(WaitFor([&] { return ended > 0; }, testing::kPatienceMs));
    EXPECT_GE(timer.elapsed(), 1500) << "played, not only handed over";
    EXPECT_EQ(player.Position(), 3000);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_TRUE(Server().Hears(500, testing::kPatienceMs)) << "the music was heard";
    Server().StopRecording();

    // A pause holds the position reached and raises nothing.
    ASSERT_TRUE(player.Play(0, 5000));
    ASSERT_TRUE(WaitFor([&] { return player.Position() > 200; }, testing::kPatienceMs));
    ASSERT_TRUE(player.Pause());
    const qint64 held = player.Position();
    EXPECT_LT(held, 5000);
    Wait(300);
    EXPECT_EQ(player.Position(), held);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(ended, 1);
}

// An MP3 of plain frames, with no header that gives its length: it opens at once, its length
// counted from its frames (the framework learns it only as it plays, at first perhaps a guess far
// short of it), and is heard to its end; what is no MP3 at all is refused.
// Before the tests that end the server: Qt Multimedia meets the server once per process.
TEST_F(SoundServerTest, AnMp3OfPlainFramesIsHeardToTheEndItsFramesTell) {
    QTemporaryDir dir;
    const testing::PlainMp3 mp3(dir.filePath(QStringLiteral("plain.mp3")), 2500);
    if (mp3.Path().isEmpty()) GTEST_SKIP() << qPrintable(mp3.Reason());
    music::MediaMusicPlayer player;
    int ended = 0;
    QObject::connect(&player, &music::MusicPlayer::Ended, [&] { ++ended; });
    Server().StartRecording();
    ASSERT_EQ(player.Open(mp3.Path()), music::Opened::Yes);
    ASSERT_TRUE(player.LengthKnown());
    const qint64 length = player.Length();
    // The encoder's delay and padding add a frame or two.
    EXPECT_GE(length, 2500);
    EXPECT_LE(length, 2600);
    ASSERT_TRUE(player.Play(0, length));
    EXPECT_TRUE(Server().Hears(500, testing::kPatienceMs)) << "the MP3 was heard";
    ASSERT_TRUE(WaitFor([&] { return ended > 0; }, testing::kPatienceMs)) << "played to its end";
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.Length(), length) << "whatever the framework learned meanwhile";
    EXPECT_EQ(player.Position(), length);
    Server().StopRecording();

    const QString noise = dir.filePath(QStringLiteral("noise.mp3"));
    QFile file(noise);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (int i = 0; i < 5000; ++i) file.putChar(char((i * 7919) % 251));
    file.close();
    EXPECT_EQ(player.Open(noise), music::Opened::Refused);
    EXPECT_FALSE(player.IsOpen());
}

// The server is found wherever PulseAudio's clients find theirs, each way alone leading to it.
TEST_F(SoundServerTest, TheServerIsFoundAsEveryClientFindsIt) {
    for (const SoundServer::Way way : SoundServer::kWays) {
        SCOPED_TRACE(SoundServer::WayName(way));
        const SearchEnvironment env(Server().EnvironmentFinding(way));
        EXPECT_TRUE(sound::SoundServerAnswers());
    }
}

// A server named but not there, and one whose socket takes the connection but never answers,
// count as none; the question ends with its time-out.
TEST_F(SoundServerTest, AServerThatIsNotThereOrNeverAnswersIsNone) {
    QTemporaryDir dir;
    QLocalServer mute;
    ASSERT_TRUE(mute.listen(dir.filePath(QStringLiteral("mute"))));
    for (const QString& address : {QStringLiteral("unix:") + dir.filePath(QStringLiteral("nothing")),
                                   QStringLiteral("unix:") + dir.filePath(QStringLiteral("mute"))}) {
        SCOPED_TRACE(address.toStdString());
        QProcessEnvironment named = Server().EnvironmentFinding(SoundServer::Way::PulseServer);
        named.insert(QStringLiteral("PULSE_SERVER"), address);
        const SearchEnvironment env(named);
        EXPECT_FALSE(sound::SoundServerAnswers(1000));
    }
}

TEST_F(SoundServerTest, TheMixerReadsAndNoticesTheOutputsMuteAndVolume) {
    ASSERT_TRUE(Server().Pactl({QStringLiteral("set-sink-mute"), QStringLiteral("speakers"), QStringLiteral("0")}));
    ASSERT_TRUE(Server().Pactl({QStringLiteral("set-sink-volume"), QStringLiteral("speakers"), QStringLiteral("50%")}));
    mixer::PulseMixer mixer;
    ASSERT_TRUE(MixerOpens(mixer));
    EXPECT_EQ(mixer.FindControl(mixer::kMuteControl), mixer::kMuteControl);
    EXPECT_EQ(mixer.FindControl(mixer::kVolumeControl), mixer::kVolumeControl);
    std::int32_t value = -1;
    EXPECT_TRUE(mixer.ReadControl(mixer::kMuteControl, value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(mixer.ReadControl(mixer::kVolumeControl, value));
    EXPECT_GT(value, 0);

    QList<int> notices;
    QObject::connect(&mixer, &mixer::Mixer::ControlChanged, [&](int id) { notices << id; });
    ASSERT_TRUE(Server().Pactl({QStringLiteral("set-sink-mute"), QStringLiteral("speakers"), QStringLiteral("1")}));
    ASSERT_TRUE(WaitFor([&] { return notices.contains(mixer::kMuteControl); }, testing::kPatienceMs));
    EXPECT_FALSE(notices.contains(mixer::kVolumeControl)) << "only the control that changed";
    EXPECT_TRUE(mixer.ReadControl(mixer::kMuteControl, value));
    EXPECT_EQ(value, 1);

    notices.clear();
    ASSERT_TRUE(Server().Pactl({QStringLiteral("set-sink-volume"), QStringLiteral("speakers"), QStringLiteral("0")}));
    ASSERT_TRUE(WaitFor([&] { return notices.contains(mixer::kVolumeControl); }, testing::kPatienceMs));
    EXPECT_TRUE(mixer.ReadControl(mixer::kVolumeControl, value));
    EXPECT_EQ(value, 0);
    // Both put back, and both changes noticed: a notice of them still on its way would pass for
    // the loss's below.
    notices.clear();
    ASSERT_TRUE(Server().Pactl({QStringLiteral("set-sink-mute"), QStringLiteral("speakers"), QStringLiteral("0")}));
    ASSERT_TRUE(Server().Pactl({QStringLiteral("set-sink-volume"), QStringLiteral("speakers"), QStringLiteral("100%")}));
    ASSERT_TRUE(WaitFor([&] { return notices.contains(mixer::kMuteControl) && notices.contains(mixer::kVolumeControl); },
                        testing::kPatienceMs));

    // The server gone: both controls are noticed and can no longer be read.
    notices.clear();
    Server().Stop();
    ASSERT_TRUE(WaitFor([&] { return notices.size() >= 2; }, testing::kPatienceMs));
    EXPECT_TRUE(notices.contains(mixer::kMuteControl));
    EXPECT_TRUE(notices.contains(mixer::kVolumeControl));
    EXPECT_FALSE(mixer.ReadControl(mixer::kMuteControl, value));
    mixer.Close();
}

// The server stopped for a while (from a thread of its own, as a wedged server stands: its socket
// takes connections and nothing answers them), then let go on; or let go on early.
class StoppedForAWhile {
public:
    explicit StoppedForAWhile(std::chrono::milliseconds awhile) {
        stopped_ = Server().Freeze();
        const auto pid = static_cast<pid_t>(Server().Pid());
        thaw_ = std::thread([this, pid, awhile] {
            std::unique_lock<std::mutex> lock(mutex_);
            woken_.wait_for(lock, awhile, [this] { return early_; });
            letGoOn_ = true;
            ::kill(pid, SIGCONT);
        });
    }
    ~StoppedForAWhile() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            early_ = true;
        }
        woken_.notify_all();
        thaw_.join();
        Server().Thaw();
    }
    bool Stopped() const { return stopped_; }
    // The server has been let go on (its time is up).
    bool LetGoOn() const { return letGoOn_; }

private:
    std::atomic<bool> letGoOn_{false};
    std::mutex mutex_;
    std::condition_variable woken_;
    bool early_ = false;
    bool stopped_ = false;
    std::thread thaw_;
};

// A server that takes connections and answers none: every ask the window thread makes of it
// answers no by its own time limit. The server goes on again long after that limit but well before
// the client library's own time-out (half a minute): an ask that waited for it would answer yes,
// as each does of the server running.
TEST_F(SoundServerTest, EveryAskOfAServerThatStopsAnsweringEndsByItsOwnLimit) {
    QTemporaryDir dir;
    const QString tone = ToneFile(dir, 300);
    // A microphone beside the output's monitor, for the recogniser's ask and its listening.
    QByteArray module;
    ASSERT_TRUE(Server().Pactl({QStringLiteral("load-module"), QStringLiteral("module-null-source"), QStringLiteral("source_name=microphone")},
                               &module));
    mixer::PulseMixer mixer;
    sound::WavePlayer player;
    recognizer::PocketsphinxRecognizer recogniser;
    // Without the decoder's model installed there is nothing to listen with.
    const bool decoder = recogniser.LoadGrammar(QStringLiteral(RVZ_ASSETS "/pingram.xml"));
    constexpr std::string_view kListening = "the recogniser's listening";
    const struct {
        const char* ask;
        std::function<bool()> answersYes;
    } asks[] = {
        {"the mixer's open", [&] {
             const bool open = mixer.Open();
             mixer.Close();
             return open;
         }},
        {"whether a server answers", [] { return sound::SoundServerAnswers(sound::kReadyWaitMs); }},
        {"whether it has a capture source", [] { return sound::CaptureSourceAnswers(); }},
        {"a sound's start", [&] {
             const bool playing = player.Play(tone, false);
             player.Stop();
             return playing;
         }},
        {kListening.data(), [&] {
             const bool listening = recogniser.Start();
             recogniser.Stop();
             return listening;
         }},
    };
    for (const auto& a : asks) {
        SCOPED_TRACE(a.ask);
        if (!decoder && a.ask == kListening) continue;
        // The server running: yes (a sound once the client has found the server again).
        EXPECT_TRUE(WaitFor(a.answersYes, testing::kPatienceMs));
        {
            const StoppedForAWhile stopped(std::chrono::seconds(12));
            ASSERT_TRUE(stopped.Stopped());
            EXPECT_FALSE(a.answersYes());
        }
    }
    ASSERT_TRUE(Server().Pactl({QStringLiteral("unload-module"), QString::fromLatin1(module.trimmed())}));
    // The output's monitor alone is no capture source.
    EXPECT_FALSE(sound::CaptureSourceAnswers());
}

// The server gone (killed, as a crash ends it) as sounds start and while they play, then back:
// no play starts or hangs on a server that is not there, each one begun ends, and once the server
// is back the mixer reads the output again (both controls noticed) and sounds are heard.
TEST_F(SoundServerTest, SoundsEndQuietlyWhenTheServerGoesAndAreHeardOnceItIsBack) {
    QTemporaryDir dir;
    const QString tone = ToneFile(dir, 1500);
    mixer::PulseMixer mixer;
    ASSERT_TRUE(MixerOpens(mixer));
    QList<int> notices;
    QObject::connect(&mixer, &mixer::Mixer::ControlChanged, [&](int id) { notices << id; });
    sound::WavePlayer player;
    speech::EspeakEngine engine;
    ASSERT_TRUE(engine.Present());
    QList<int> ended;
    QObject::connect(&engine, &speech::SpeechEngine::Ended, [&](int n) { ended << n; });

    // Gone while a sound and an utterance play: both end.
    Server().StartRecording();
    // A server started again (the test before ended it) is connected to at the next play.
    ASSERT_TRUE(WaitFor([&] { return player.Play(tone, false); }, testing::kPatienceMs));
    const int utterance = engine.Speak(QStringLiteral("The opponent melds a royal marriage for forty points"));
    ASSERT_GT(utterance, 0);
    ASSERT_TRUE(Server().Hears(1000, testing::kPatienceMs));
    Server().Kill();
    EXPECT_TRUE(WaitFor([&] { return !player.IsPlaying(); }, testing::kPatienceMs)) << "the sound ended";
    EXPECT_TRUE(WaitFor([&] { return ended.contains(utterance); }, testing::kPatienceMs)) << "the utterance ended";
    EXPECT_TRUE(WaitFor([&] { return notices.contains(mixer::kMuteControl) && notices.contains(mixer::kVolumeControl); }, testing::kPatienceMs));
    std::int32_t value = -1;
    EXPECT_FALSE(mixer.ReadControl(mixer::kMuteControl, value));

    // Sounds started while it is gone: each either does not start or ends, played to its end
    // or not.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const bool started = player.Play(tone, false);
        if (started) {
            EXPECT_TRUE(WaitFor([&] { return !player.IsPlaying(); }, testing::kPatienceMs)) << "the sound ended";
        }
        player.Play(tone, true);
        EXPECT_FALSE(player.IsPlaying()) << "played to its end, or not at all";
        const int n = engine.Speak(QStringLiteral("Nobody hears this"));
        if (n > 0) {
            EXPECT_TRUE(WaitFor([&] { return ended.contains(n); }, testing::kPatienceMs)) << "the utterance ended";
        }
        Wait(200);
    }

    // Back: the mixer reads the output again, and a sound is heard.
    notices.clear();
    ASSERT_TRUE(Server().Restart());
    EXPECT_TRUE(WaitFor([&] { return notices.contains(mixer::kMuteControl) && notices.contains(mixer::kVolumeControl); }, testing::kPatienceMs))
        << "both controls noticed once the server is back";
    value = -1;
    EXPECT_TRUE(mixer.ReadControl(mixer::kMuteControl, value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(HeardOnceBack(player, tone)) << "a sound was heard once the server was back";
    mixer.Close();
}

// The server lost in the middle of a MIDI play, killed (a crash) or terminated: the play stops
// where its sound went, short of its end and raising no end, and once the server is back a play
// from there is heard.
TEST_F(SoundServerTest, MidiMusicCutOffByTheServersLossStopsWhereItWas) {
    music::MediaMusicPlayer player;
    ASSERT_EQ(player.Open(QStringLiteral(RVZ_ASSETS "/music/parlour.mid")), music::Opened::Yes);
    const qint64 length = player.Length();
    int ended = 0;
    QObject::connect(&player, &music::MusicPlayer::Ended, [&] { ++ended; });
    ASSERT_TRUE(music::LoadSoundFont());
    for (const bool killed : {true, false}) {
        SCOPED_TRACE(killed ? "killed" : "terminated");
        Server().StartRecording();
        // A server started again (the test or round before ended it) is connected to at a play.
        ASSERT_TRUE(WaitFor([&] { return player.Play(0, length); }, testing::kPatienceMs));
        ASSERT_TRUE(Server().Hears(500, testing::kPatienceMs)) << "the music was heard";
        ASSERT_TRUE(WaitFor([&] { return player.Position() > 1000; }, testing::kPatienceMs));
        if (killed)
            Server().Kill();
        else
            Server().Stop();
        ASSERT_TRUE(WaitFor([&] { return !player.IsPlaying(); }, testing::kPatienceMs)) << "the play stopped";
        const qint64 stopped = player.Position();
        EXPECT_GT(stopped, 1000);
        EXPECT_LT(stopped, length) << "held where its sound went, not at its end";
        FullEventTurn();
        EXPECT_EQ(ended, 0) << "no end raised";

        ASSERT_TRUE(Server().Restart());
        Server().StartRecording();
        ASSERT_TRUE(WaitFor([&] { return player.Play(stopped, length); }, testing::kPatienceMs));
        EXPECT_TRUE(Server().Hears(500, testing::kPatienceMs)) << "heard again from where it stopped";
        EXPECT_GE(player.Position(), stopped);
        player.Stop();
        Server().StopRecording();
    }
}

// The server lost in the middle of an MP3 (of plain frames, its length learned as it plays), which
// the media framework plays, or a wave file, played from memory: killed or terminated, the play
// stops where its sound went, cut off, raising no end; lost while the play is paused, it stays where
// it was. Once the server is back a play from there (the MP3 loaded afresh on the new server) is
// heard, going on from where it stopped. Each wait ends by a limit of its own and says what it
// waited for: a whole round takes seconds, and the program's run as a whole has a limit too.
TEST_F(SoundServerTest, MediaMusicCutOffByTheServersLossIsHeardAgainFromWhereItStopped) {
    QTemporaryDir dir;
    const testing::PlainMp3 mp3(dir.filePath(QStringLiteral("plain.mp3")), 8000);
    if (mp3.Path().isEmpty()) GTEST_SKIP() << qPrintable(mp3.Reason());
    const QString wave = ToneFile(dir, 8000);
    const struct {
        const char* name;
        bool killed;
        bool paused;
    } losses[] = {{"killed", true, false}, {"terminated", false, false}, {"killed while paused", true, true}};
    // Far more than any step takes, even sanitized on a machine busy with the whole suite.
    constexpr int kStepMs = 30000;
    for (const QString& file : {mp3.Path(), wave}) {
        for (const auto& loss : losses) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(QFileInfo(file).fileName(), QLatin1String(loss.name)).toStdString());
            music::MediaMusicPlayer player;
            int ended = 0;
            QObject::connect(&player, &music::MusicPlayer::Ended, [&] { ++ended; });
            // The framework finds a server started again (the round before ended it) in its own time.
            ASSERT_TRUE(WaitFor([&] { return player.Open(file) == music::Opened::Yes; }, kStepMs)) << "opened";
            const auto end = [&] { return player.LengthKnown() ? player.Length() : std::numeric_limits<qint32>::max(); };
            // Played from `from`, and again from where it stands while it stops short (as the music
            // tries a piece cut off), until the framework has the server (the one started again by
            // the round before, or after the loss); the plays it took. A play the framework has no
            // server for yet may also run on unheard to the file's end (on a busy machine): it is
            // played from `from` again then.
            const auto playUntilHeard = [&](qint64 from) {
                int plays = 1;
                if (!player.Play(from, end()) && player.Position() != from) return 0;
                const bool heard = WaitFor([&] {
                    if (!player.IsPlaying()) {
                        ++plays;
                        const qint64 at = player.Position();
                        player.Play(at < end() ? at : from, end());
                    }
                    return Server().Heard(500);
                }, kStepMs);
                return heard ? plays : 0;
            };
            Server().StartRecording();
            ASSERT_GT(playUntilHeard(0), 0) << "heard at the start";
            ASSERT_TRUE(WaitFor([&] { return player.Position() > 1000; }, kStepMs)) << "played a second";
            if (loss.paused) {
                ASSERT_TRUE(player.Pause());
            }
            if (loss.killed)
                Server().Kill();
            else
                Server().Stop();
            ASSERT_TRUE(WaitFor([&] { return !player.IsPlaying(); }, kStepMs)) << "the play stopped with the server";
            EXPECT_EQ(player.CutOff(), !loss.paused);
            const qint64 stopped = player.Position();
            EXPECT_GT(stopped, 500);
            EXPECT_LT(stopped, 7000) << "held where its sound went, not at its end";
            FullEventTurn();
            EXPECT_EQ(ended, 0) << "no end raised";

            ASSERT_TRUE(Server().Restart()) << "the server started again";
            Server().StartRecording();
            const int plays = playUntilHeard(stopped);
            EXPECT_GT(plays, 0) << "heard again once the server was back";
            std::fprintf(stderr, "%s: %d plays\n", loss.name, plays);
            EXPECT_FALSE(player.CutOff());
            ASSERT_TRUE(WaitFor([&] { return player.Position() > stopped; }, kStepMs)) << "went on from where it stopped";
            EXPECT_LT(player.Position(), stopped + 5000) << "from where it stopped, not from its start";
            player.Stop();
            Server().StopRecording();
        }
    }
}

// A server that stops answering (stopped, as a wedged one stands) while an effect, an utterance, a
// MIDI piece and an MP3 play. The effect and the utterance, which the program waits for, end by
// their own limit while the server still stands stopped, rather than holding their waiters until
// it goes on; the MP3's stop and close (as at the program's close) come back while it still stands
// stopped, rather than after the client library's time-out; the MIDI piece holds on, raising no
// end, and goes on with the server. Once it does, sounds are heard.
TEST_F(SoundServerTest, PlaysOnAServerThatStopsAnsweringEndOrHoldOnByTheirOwnLimit) {
    QTemporaryDir dir;
    const QString tone = ToneFile(dir, 20000);
    const testing::PlainMp3 mp3(dir.filePath(QStringLiteral("plain.mp3")), 20000);
    if (mp3.Path().isEmpty()) GTEST_SKIP() << qPrintable(mp3.Reason());
    sound::WavePlayer effect;
    speech::EspeakEngine engine;
    ASSERT_TRUE(engine.Present());
    music::MediaMusicPlayer midi, media;
    ASSERT_EQ(midi.Open(QStringLiteral(RVZ_ASSETS "/music/parlour.mid")), music::Opened::Yes);
    ASSERT_TRUE(music::LoadSoundFont());
    int midiEnded = 0;
    QObject::connect(&midi, &music::MusicPlayer::Ended, [&] { ++midiEnded; });
    // The framework finds a server started again (a test before ended it) in its own time.
    ASSERT_TRUE(WaitFor([&] { return media.Open(mp3.Path()) == music::Opened::Yes; }, testing::kPatienceMs));

    Server().StartRecording();
    // A server started again is connected to at a play.
    ASSERT_TRUE(WaitFor([&] { return effect.Play(tone, false); }, testing::kPatienceMs));
    ASSERT_TRUE(midi.Play(0, midi.Length()));
    ASSERT_TRUE(media.Play(0, media.Length()));
    const int utterance = engine.Speak(QStringLiteral("The opponent melds a royal marriage for forty points and then thinks for a long long while"));
    ASSERT_GT(utterance, 0);
    ASSERT_TRUE(Server().Hears(1000, testing::kPatienceMs));
    ASSERT_TRUE(WaitFor([&] { return midi.Position() > 500 && media.Position() > 500; }, testing::kPatienceMs));

    std::optional<StoppedForAWhile> stopped;
    stopped.emplace(std::chrono::seconds(20));
    ASSERT_TRUE(stopped->Stopped());
    // Each end noted with whether the server still stood stopped then.
    std::optional<bool> effectEnd, utteranceEnd;
    const QMetaObject::Connection effectWatch =
        QObject::connect(&effect, &sound::EffectPlayer::Finished, [&] { effectEnd = !stopped->LetGoOn(); });
    const QMetaObject::Connection utteranceWatch = QObject::connect(&engine, &speech::SpeechEngine::Ended, [&](int n) {
        if (n == utterance) utteranceEnd = !stopped->LetGoOn();
    });
    ASSERT_TRUE(WaitFor([&] { return effectEnd && utteranceEnd; }, testing::kPatienceMs));
    EXPECT_TRUE(*effectEnd) << "the effect ended while the server stood stopped";
    EXPECT_TRUE(*utteranceEnd) << "the utterance ended while the server stood stopped";
    EXPECT_TRUE(media.Stop());
    media.Close();
    EXPECT_FALSE(stopped->LetGoOn()) << "the MP3 stopped and closed while the server stood stopped";
    EXPECT_EQ(media.PlayersSetAside(), 1u) << "its player set aside: freeing it would wait on the server";
    FullEventTurn();
    EXPECT_TRUE(midi.IsPlaying()) << "the MIDI piece holds on";
    EXPECT_FALSE(midi.CutOff());
    EXPECT_EQ(midiEnded, 0);
    QObject::disconnect(effectWatch);
    QObject::disconnect(utteranceWatch);

    const qint64 held = midi.Position();
    stopped.reset();
    EXPECT_TRUE(WaitFor([&] { return midi.Position() > held + 500; }, testing::kPatienceMs)) << "the MIDI piece went on with the server";
    EXPECT_TRUE(WaitFor([&] { return media.PlayersSetAside() == 0; }, testing::kPatienceMs))
        << "the MP3's player freed once the server answers, with no command to the device";
    midi.Stop();
    Server().StopRecording();
    EXPECT_TRUE(HeardOnceBack(effect, ToneFile(dir, 300, QStringLiteral("short.wav")))) << "a sound was heard once the server went on";
}

// The media framework connects to the server again by itself a few seconds after it went, and
// waits for that connection with no limit of its own. A server started again that stops answering
// (as a wedged one stands) before that moment holds no window: its events go on, and an open of
// music answers within its limit, while the server stands stopped; once the server goes on, the
// framework has it again and the music opens.
TEST_F(SoundServerTest, TheFrameworksOwnReconnectionToAServerThatStopsAnsweringHoldsNoWindow) {
    QTemporaryDir dir;
    const testing::PlainMp3 mp3(dir.filePath(QStringLiteral("plain.mp3")), 2000);
    if (mp3.Path().isEmpty()) GTEST_SKIP() << qPrintable(mp3.Reason());
    music::MediaMusicPlayer media;
    // The framework finds a server started again (a test before ended it) in its own time.
    ASSERT_TRUE(WaitFor([&] { return media.Open(mp3.Path()) == music::Opened::Yes; }, testing::kPatienceMs));
    media.Close();

    Server().Kill();
    ASSERT_TRUE(Server().Restart());
    std::optional<StoppedForAWhile> stopped;
    stopped.emplace(std::chrono::seconds(20));
    ASSERT_TRUE(stopped->Stopped());
    // Past the framework's moment to connect again, well before the server goes on.
    std::optional<bool> tickedWhileStopped;
    QTimer::singleShot(6000, [&] { tickedWhileStopped = !stopped->LetGoOn(); });
    ASSERT_TRUE(WaitFor([&] { return tickedWhileStopped.has_value(); }, testing::kPatienceMs));
    EXPECT_TRUE(*tickedWhileStopped) << "the window's events went on while the server stood stopped";
    EXPECT_EQ(media.Open(mp3.Path()), music::Opened::NoOutput);
    EXPECT_FALSE(stopped->LetGoOn()) << "the open answered while the server stood stopped";

    stopped.reset();
    EXPECT_TRUE(WaitFor([&] { return media.Open(mp3.Path()) == music::Opened::Yes; }, testing::kPatienceMs))
        << "the framework had the server again";
    media.Close();
}

// A short piece played again and again, as repeat play plays it: opened again (the file open
// already), played to its end, each time. Each play is heard. A wave is played from memory, again
// by the same player; an MP3 by the media framework, a player of which is made for each play, the
// one before freed at the open's ask of the server (one ask serves both).
TEST_F(SoundServerTest, AShortPiecePlayedAgainAndAgainIsHeardEachTime) {
    QTemporaryDir dir;
    const testing::PlainMp3 mp3(dir.filePath(QStringLiteral("short.mp3")), 300);
    if (mp3.Path().isEmpty()) GTEST_SKIP() << qPrintable(mp3.Reason());
    for (const QString& file : {ToneFile(dir, 200), mp3.Path()}) {
        SCOPED_TRACE(QFileInfo(file).fileName().toStdString());
        music::MediaMusicPlayer media;
        int ended = 0;
        QObject::connect(&media, &music::MusicPlayer::Ended, [&] { ++ended; });
        for (int play = 1; play <= 4; ++play) {
            SCOPED_TRACE(play);
            // The framework finds a server started again (a test before ended it) in its own time.
            ASSERT_TRUE(WaitFor([&] { return media.Open(file) == music::Opened::Yes; }, testing::kPatienceMs)) << "opened";
            ASSERT_TRUE(media.LengthKnown());
            EXPECT_EQ(media.PlayersSetAside(), 0u) << "no player let go, or the one before freed at this open";
            Server().StartRecording();
            ASSERT_TRUE(media.Play(0, media.Length()));
            ASSERT_TRUE(WaitFor([&] { return ended == play; }, testing::kPatienceMs)) << "the play reached its end";
            EXPECT_TRUE(Server().Hears(1000, testing::kPatienceMs)) << "the play was heard";
            Server().StopRecording();
        }
        media.Close();
        EXPECT_TRUE(WaitFor([&] { return media.PlayersSetAside() == 0; }, testing::kPatienceMs)) << "freed with no open after it";
    }
}

// How long, in seconds, each kind of piece is played on repeat below: RVZ_REPEAT_SECONDS, else 20.
int RepeatSeconds() {
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("RVZ_REPEAT_SECONDS", &ok);
    return ok && seconds > 0 ? seconds : 20;
}

// Short pieces on repeat for a long while, as a player may leave the music: a wave of 0.2 s (played
// again by its player), a short MP3, and two short MP3s in turn (for the MP3s a new player of the
// framework made and another freed at each play, on the framework's thread). Every play is opened and
// ends, nothing takes the program down or (in the sanitized build) reports a fault, and the music
// is heard to the last. Its own run (tests/platform/CMakeLists.txt), being long.
TEST_F(SoundServerTest, ShortPiecesOnRepeatPlayForALongWhile) {
    QTemporaryDir dir;
    const testing::PlainMp3 first(dir.filePath(QStringLiteral("first.mp3")), 200);
    const testing::PlainMp3 second(dir.filePath(QStringLiteral("second.mp3")), 300);
    if (first.Path().isEmpty() || second.Path().isEmpty()) GTEST_SKIP() << qPrintable(first.Reason() + second.Reason());
    const struct {
        const char* name;
        QStringList files;
    } cases[] = {{"a short wave", {ToneFile(dir, 200)}},
                 {"a short MP3", {first.Path()}},
                 {"two short MP3s in turn", {first.Path(), second.Path()}}};
    // A play's open and end come within moments; these limits only keep a fault from hanging the run.
    constexpr int kStepMs = 30000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        music::MediaMusicPlayer media;
        int ended = 0;
        QObject::connect(&media, &music::MusicPlayer::Ended, [&] { ++ended; });
        int plays = 0;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < RepeatSeconds() * 1000) {
            const QString& file = c.files[plays % c.files.size()];
            ASSERT_TRUE(WaitFor([&] { return media.Open(file) == music::Opened::Yes; }, kStepMs)) << "play " << plays + 1 << " opened";
            ASSERT_TRUE(media.Play(0, media.Length())) << "play " << plays + 1 << " started";
            ++plays;
            ASSERT_TRUE(WaitFor([&] { return ended == plays; }, kStepMs))
                << "play " << plays << " reached its end (it stands at " << media.Position() << " of " << media.Length()
                << (media.IsPlaying() ? ", playing)" : ", not playing)");
        }
        Server().StartRecording();
        ASSERT_EQ(media.Open(c.files.first()), music::Opened::Yes);
        ASSERT_TRUE(media.Play(0, media.Length()));
        EXPECT_TRUE(Server().Hears(1000, kStepMs)) << "heard after " << plays << " plays";
        Server().StopRecording();
        std::fprintf(stderr, "%s: %d plays in %lld ms\n", c.name, plays, static_cast<long long>(clock.elapsed()));
    }
}

// The server killed in the very moment sounds start, from another thread a little later each
// round, so that the kill falls before, during and just after the streams' start: no start waits on
// the dead server for ever or takes the program down, each sound either does not start or ends,
// and once the server is back a sound is heard.
TEST_F(SoundServerTest, ASoundStartedInTheMomentTheServerDiesEndsOrDoesNotStart) {
    QTemporaryDir dir;
    const QString tone = ToneFile(dir, 1500);
    sound::WavePlayer player;
    music::MediaMusicPlayer music;
    ASSERT_EQ(music.Open(QStringLiteral(RVZ_ASSETS "/music/parlour.mid")), music::Opened::Yes);
    music::LoadSoundFont();
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        // The client connected, as it is when a sound starts during a game.
        ASSERT_TRUE(WaitFor([&] { return player.Play(tone, false); }, testing::kPatienceMs));
        player.Stop();
        const auto pid = static_cast<pid_t>(Server().Pid());
        ASSERT_GT(pid, 0);
        std::thread killer([pid, round] {
            std::this_thread::sleep_for(std::chrono::microseconds(round * 400));
            ::kill(pid, SIGKILL);
        });
        const bool effect = player.Play(tone, false);
        const bool midi = music.Play(0, 2000);
        killer.join();
        Server().Kill();
        if (effect) {
            EXPECT_TRUE(WaitFor([&] { return !player.IsPlaying(); }, testing::kPatienceMs)) << "the sound ended";
        }
        if (midi) {
            EXPECT_TRUE(WaitFor([&] { return !music.IsPlaying(); }, testing::kPatienceMs)) << "the music ended";
        }
        ASSERT_TRUE(Server().Restart());
    }
    EXPECT_TRUE(HeardOnceBack(player, tone)) << "a sound was heard once the server was back";
}

}  // namespace
}  // namespace rvz
