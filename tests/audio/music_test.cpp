// The background music over the recording device: starting, stopping, pausing, the timer's
// steps to the end of a track, the play methods' next track, a file the device refuses skipped and
// told, the music that stopped for want of sound played again once sounds can be heard, a track
// whose length is learned as it plays, and the default file.
#include "audio/music.h"

#include "audio/neighbours.h"
#include "audio_fixture.h"
#include "core/error_report.h"
#include "core/files.h"
#include "core/message_box.h"
#include "platform/events.h"
#include "platform/folders.h"
#include "platform/music.h"
#include "support/loop_top.h"
#include "support/message_recorder.h"
#include "support/patience.h"
#include "support/platform_doubles.h"
#include "support/qstring_print.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QTimer>

#include <functional>

namespace rvz::testing {
namespace {

class WindowRecorder : public AudioWindowNeighbour {
public:
    void CheckMuteButtons() override { ++muteChecks; }
    void SetMusicStatusAvailable(bool on) override { statusItems = on; }
    bool FloatCardVisible() const override { return flying; }
    int muteChecks = 0;
    bool statusItems = false;
    bool flying = false;
};

class MusicTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        ResetPrefs();
        ResetMusic();
        ResetAudioNeighbours();
        AudioNeighbours().window = &window;
        auto made = std::make_unique<music::RecordingMusicPlayer>();
        device = made.get();
        music::SetPlayer(std::move(made));
        ReportedErrors().clear();
        RecordMessageBoxes();
        MusicData().MusicOn = true;
        // The start has handed the game over: a refusal is told once the program rests.
        Core().FullyStarted = true;
    }
    void TearDown() override {
        ClearModalAnswers();
        ResetMusic();
        music::SetPlayer(std::make_unique<music::RecordingMusicPlayer>());
        ResetAudioNeighbours();
        ResetPrefs();
        AudioTest::TearDown();
    }
    // A music file of the temporary root.
    QString Track(const QString& name, qint64 lengthMs = 60000) {
        Root().Write(QStringLiteral("tunes/") + name, "MThd");
        const QString path = Root().File(QStringLiteral("tunes/") + name);
        device->lengths[path] = lengthMs;
        return path;
    }

    WindowRecorder window;
    music::RecordingMusicPlayer* device = nullptr;
};

TEST_F(MusicTest, StartPlaysTheWholeTrackAndArmsTheTimer) {
    const QString a = Track(QStringLiteral("a.mid"), 90000);
    MusicData().MusicPausedAt = 500;
    StartMusic(a);
    EXPECT_EQ(MusicData().MusicTrack, a);
    EXPECT_EQ(MusicData().MusicLength, 90000);
    EXPECT_EQ(device->calls, (QStringList{QStringLiteral("Open(%1)").arg(a), QStringLiteral("Play(0, 90000)")}));
    EXPECT_TRUE(MusicTimer().isActive());
    EXPECT_EQ(MusicTimer().interval(), 65000);
    EXPECT_TRUE(window.statusItems);
    EXPECT_FALSE(MusicIsPaused());

    StopMusic();
    EXPECT_TRUE(MusicData().MusicTrack.isEmpty());
    EXPECT_FALSE(MusicTimer().isActive());
    EXPECT_FALSE(window.statusItems);
    EXPECT_EQ(device->calls.last(), QStringLiteral("Stop"));
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(MusicTest, MusicOffOrABadFilePlaysNothingAndKeepsTheTrack) {
    const QString a = Track(QStringLiteral("a.mid"));
    StartMusic(a);
    const QString bad = Track(QStringLiteral("bad.mp3"));
    device->unplayable.insert(bad);
    // The same file again, and under another spelling that finds it (the chosen file's, and the
    // one its folder's listing gives, may differ so).
    const QString spelt = QString(bad).replace(QStringLiteral("bad.mp3"), QStringLiteral("BAD.MP3"));
    for (const QString& file : {bad, Root().File(QStringLiteral("tunes/missing.mid")), QString(), bad, spelt}) {
        StartMusic(file);
        EXPECT_EQ(MusicData().MusicTrack, a) << qPrintable(file);
    }
    // The file the device refused is told, once a run whatever its spelling; a missing one is not
    // (the start of the run says when the player's music has gone).
    WaitAtLoopTop([] { return !ShownMessages().empty(); }, kPatienceMs);
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Cannot Play Music"));
    EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("Cannot play music file: %1\n\nIt is skipped.").arg(bad));
    EXPECT_EQ(ShownMessages()[0].buttons.first(), QStringLiteral("OK"));
    MusicData().MusicOn = false;
    MusicData().MusicPausedAt = 1200;
    MusicData().MusicPaused = true;
    const int checks = window.muteChecks;
    device->calls.clear();
    StartMusic(a);
    EXPECT_TRUE(device->calls.isEmpty());
    EXPECT_FALSE(MusicIsPaused());
    EXPECT_FALSE(MusicData().MusicPaused);
    EXPECT_EQ(window.muteChecks, checks + 1);
    EXPECT_TRUE(ReportedErrors().empty()) << "silence, no message";
}

TEST_F(MusicTest, PauseHoldsThePositionAndResumePlaysOnFromIt) {
    const QString a = Track(QStringLiteral("a.mid"), 80000);
    StartMusic(a);
    device->Advance(12345);
    PauseMusic();
    EXPECT_TRUE(MusicIsPaused());
    EXPECT_TRUE(MusicData().MusicPaused);
    EXPECT_FALSE(device->IsPlaying());
    EXPECT_DOUBLE_EQ(MusicPlayed(), 12345);
    ResumeMusic();
    EXPECT_EQ(device->calls.last(), QStringLiteral("Play(12345, 80000)"));
    EXPECT_FALSE(MusicIsPaused());
    EXPECT_TRUE(device->IsPlaying());
}

TEST_F(MusicTest, TheTimerStepsToTheEndOfTheTrack) {
    const QString a = Track(QStringLiteral("a.mid"), 65000);
    const QString b = Track(QStringLiteral("b.mid"), 65001);
    Prefs().Music = a;
    MusicData().MusicPlayMethod = 1;
    StartMusic(a);
    EXPECT_EQ(MusicTimer().interval(), 65000);

    StartMusic(b);
    EXPECT_EQ(MusicTimer().interval(), 65000);
    device->Advance(65000);
    device->calls.clear();
    MusicTimerTick();  // 1 ms remains: the end
    EXPECT_EQ(device->calls.filter(QStringLiteral("Open")), QStringList{QStringLiteral("Open(%1)").arg(a)})
        << "repeat play starts the chosen file again";

    const QString c = Track(QStringLiteral("c.mid"), 200000);
    StartMusic(c);
    device->Advance(100000);
    MusicTimerTick();
    EXPECT_EQ(MusicTimer().interval(), 65000) << "more than 65 s remain";
    device->Advance(50000);
    MusicTimerTick();
    EXPECT_EQ(MusicTimer().interval(), 50000) << "one last step of the remaining time";

    device->Advance(50000);
    window.flying = true;
    MusicTimerTick();
    EXPECT_EQ(MusicTimer().interval(), 150);
    EXPECT_EQ(MusicData().MusicTrack, c) << "waits for the card to land";
    window.flying = false;
    MusicTimerTick();
    EXPECT_EQ(MusicData().MusicTrack, a);

    StopMusic();
    MusicTimer().start();
    MusicTimerTick();
    EXPECT_FALSE(MusicTimer().isActive()) << "no track: the timer stops";
}

// The sound goes while a track plays: it is no end of the track. Neither the timer nor the word
// that sounds can be heard again moves on to another track; once a play can be had, the same track
// plays on from where it stopped. What the player paused, or a track played to its end, is left.
TEST_F(MusicTest, ATrackCutOffByTheLossOfTheSoundPlaysOnFromWhereItStopped) {
    const QString a = Track(QStringLiteral("a.mid"), 80000);
    Track(QStringLiteral("b.mid"));
    Prefs().Music = a;
    MusicData().MusicPlayMethod = 2;
    StartMusic(a);
    device->Advance(12345);
    device->soundAway = true;
    device->LoseSound();

    MusicTimerTick();
    ResumeMusicAfterSoundLoss();
    EXPECT_EQ(MusicData().MusicTrack, a) << "the track stays current while no sound can be heard";
    EXPECT_TRUE(MusicTimer().isActive());
    EXPECT_EQ(MusicTimer().interval(), kMusicSoundLookMs) << "tried again within seconds";
    EXPECT_EQ(device->calls.filter(QStringLiteral("Open")).size(), 1) << "no other track was started";
    EXPECT_FALSE(device->IsPlaying());

    device->soundAway = false;
    device->calls.clear();
    ResumeMusicAfterSoundLoss();
    EXPECT_EQ(device->calls, QStringList{QStringLiteral("Play(12345, 80000)")});
    EXPECT_TRUE(device->IsPlaying());
    EXPECT_EQ(MusicData().MusicTrack, a);
    EXPECT_EQ(MusicTimer().interval(), kMusicSoundLookMs) << "looked at again soon: cut off at once, it is tried again";
    MusicTimerTick();
    EXPECT_EQ(MusicTimer().interval(), 65000) << "playing: then by the time left";

    // Cut off again, and the timer's look finds a play to be had.
    device->Advance(20000);
    device->LoseSound();
    device->calls.clear();
    MusicTimerTick();
    EXPECT_EQ(device->calls, QStringList{QStringLiteral("Play(32345, 80000)")});
    MusicTimerTick();
    EXPECT_EQ(MusicTimer().interval(), 47655);

    // Paused by the player: it stays paused. Resumed, it is looked at again soon: its play, begun
    // on an output lost meanwhile, is cut off at once, and played on again.
    PauseMusic();
    device->calls.clear();
    ResumeMusicAfterSoundLoss();
    MusicTimerTick();
    EXPECT_TRUE(device->calls.isEmpty());
    ResumeMusic();
    EXPECT_EQ(MusicTimer().interval(), kMusicSoundLookMs);
    device->LoseSound();
    device->calls.clear();
    MusicTimerTick();
    EXPECT_EQ(device->calls, QStringList{QStringLiteral("Play(32345, 80000)")});

    // Played to its end: the timer goes on to the next track as ever.
    device->Advance(80000);
    device->calls.clear();
    ResumeMusicAfterSoundLoss();
    EXPECT_TRUE(device->calls.isEmpty());
    MusicTimerTick();
    EXPECT_EQ(MusicData().MusicTrack, Root().File(QStringLiteral("tunes/b.mid")));
    EXPECT_TRUE(ReportedErrors().empty());
}

// The next track's start fails while no sound can be heard (the player's Skip, or the timer at the
// end of a track): at its play (MIDI, played through our own output) or already at its open (an
// MP3, which the media framework opens on the sound server). It starts once sounds can be heard
// again, at the timer's next look (a few seconds on, then further apart while no sound comes),
// unless the music was stopped or switched off meanwhile.
TEST_F(MusicTest, ATrackWhoseStartFailedForWantOfSoundStartsOnceItCanBeHeard) {
    const QString a = Track(QStringLiteral("a.mid"));
    for (const char* kind : {"b.mid", "b.mp3"}) {
        const QString b = Track(QLatin1String(kind), 70000);
        device->openedThroughTheServer.insert(Root().File(QStringLiteral("tunes/b.mp3")));
        Prefs().Music = a;
        for (const char* meanwhile : {"nothing", "stopped", "switched off"}) {
            SCOPED_TRACE(std::string(kind) + ", " + meanwhile);
            StartMusic(a);
            device->soundAway = true;
            device->LoseSound();
            MusicData().LastMusicPick = a;
            SwitchMusic(2);
            EXPECT_TRUE(MusicData().MusicTrack.isEmpty());
            EXPECT_FALSE(window.statusItems);
            EXPECT_TRUE(MusicTimer().isActive()) << "it looks for sound";
            EXPECT_EQ(MusicTimer().interval(), kMusicSoundLookMs);
            ResumeMusicAfterSoundLoss();
            EXPECT_EQ(MusicTimer().interval(), kMusicSoundLookMs);
            MusicTimerTick();
            EXPECT_TRUE(MusicData().MusicTrack.isEmpty()) << "still no sound";
            EXPECT_EQ(MusicTimer().interval(), 2 * kMusicSoundLookMs) << "the looks further apart";
            MusicTimerTick();
            EXPECT_EQ(MusicTimer().interval(), 4 * kMusicSoundLookMs);

            if (QLatin1String(meanwhile) == QLatin1String("stopped")) StopMusic();
            if (QLatin1String(meanwhile) == QLatin1String("switched off")) MusicData().MusicOn = false;
            device->soundAway = false;
            device->calls.clear();
            if (MusicTimer().isActive()) MusicTimerTick();
            if (QLatin1String(meanwhile) == QLatin1String("nothing")) {
                EXPECT_EQ(device->calls.filter(QStringLiteral("(")), (QStringList{QStringLiteral("Open(%1)").arg(b), QStringLiteral("Play(0, 70000)")}));
                EXPECT_EQ(MusicData().MusicTrack, b);
                EXPECT_TRUE(MusicTimer().isActive());
                EXPECT_EQ(MusicTimer().interval(), 65000);
                EXPECT_TRUE(window.statusItems);
            } else {
                EXPECT_TRUE(device->calls.isEmpty());
                EXPECT_TRUE(MusicData().MusicTrack.isEmpty());
                EXPECT_FALSE(MusicTimer().isActive()) << "no more looks";
            }
            StopMusic();
            MusicData().MusicOn = true;
        }
        KillFile(b);
    }
    EXPECT_TRUE(ShownMessages().empty()) << "no sound is no refusal of the file";
}

// A track cut off before the device knew its length (an MP3 of plain frames, its sound lost in its
// first moments) is no track played to its end: it waits for sound and plays on from where it
// stopped, to its end.
TEST_F(MusicTest, ATrackCutOffBeforeItsLengthIsKnownWaitsForSound) {
    const QString a = Track(QStringLiteral("a.mp3"), 30000);
    Track(QStringLiteral("b.mid"));
    device->lengthLearnedInPlay.insert(a);
    Prefs().Music = a;
    MusicData().MusicPlayMethod = 2;
    StartMusic(a);
    device->soundAway = true;
    device->LoseSound();
    MusicTimerTick();
    EXPECT_EQ(MusicData().MusicTrack, a) << "not taken for over";
    EXPECT_EQ(MusicTimer().interval(), kMusicSoundLookMs) << "tried again a few seconds on";
    device->soundAway = false;
    device->calls.clear();
    MusicTimerTick();
    EXPECT_EQ(device->calls, QStringList{QStringLiteral("Play(0, 2147483647)")});
    EXPECT_EQ(MusicData().MusicTrack, a);
    EXPECT_EQ(MusicTimer().interval(), kMusicLengthLookMs) << "its length looked for again";
    EXPECT_TRUE(ReportedErrors().empty());
}

// The word that sounds can be heard again is the mixer's: a notice while it reads the output (the
// server is back) plays the music again; one while it cannot (the server going) tries nothing.
TEST_F(MusicTest, TheMixersNoticeWithTheOutputReadPlaysTheMusicAgain) {
    const QString a = Track(QStringLiteral("a.mid"), 80000);
    InitMuteCheck();
    StartMusic(a);
    device->Advance(5000);
    device->LoseSound();
    mixer->hasMute = mixer->hasVolume = false;
    device->calls.clear();
    mixer->Notify(mixer::kMuteControl);
    DoEvents();
    EXPECT_TRUE(device->calls.isEmpty()) << "nothing tried while the mixer cannot read the output";
    mixer->hasMute = mixer->hasVolume = true;
    mixer->Notify(mixer::kMuteControl);
    mixer->Notify(mixer::kVolumeControl);
    DoEvents();
    EXPECT_EQ(device->calls, QStringList{QStringLiteral("Play(5000, 80000)")}) << "played on once";
    EXPECT_TRUE(device->IsPlaying());
}

// A file whose length the device learns only as it plays (an MP3 of plain frames) plays from its
// start to its end; the timer takes its length once the device knows it, and goes on from there.
TEST_F(MusicTest, ATrackWhoseLengthIsLearnedInPlayIsPlayedAndItsLengthTaken) {
    const QString a = Track(QStringLiteral("a.mp3"), 30000);
    device->lengthLearnedInPlay.insert(a);
    Prefs().Music = a;
    MusicData().MusicPlayMethod = 1;
    StartMusic(a);
    EXPECT_EQ(device->calls.last(), QStringLiteral("Play(0, 2147483647)")) << "to its end";
    EXPECT_EQ(MusicData().MusicTrack, a);
    EXPECT_EQ(MusicData().MusicLength, 0);
    EXPECT_EQ(MusicTimer().interval(), kMusicLengthLookMs);

    MusicTimerTick();
    EXPECT_EQ(MusicTimer().interval(), kMusicLengthLookMs) << "not known yet: looked for again";
    PauseMusic();
    MusicTimerTick();
    EXPECT_EQ(MusicTimer().interval(), kMusicLengthLookMs) << "paused before it was known";
    ResumeMusic();
    EXPECT_EQ(device->calls.last(), QStringLiteral("Play(0, 2147483647)"));

    device->Advance(1000);
    MusicTimerTick();
    EXPECT_EQ(MusicData().MusicLength, 30000);
    EXPECT_EQ(MusicTimer().interval(), 29000);
    PauseMusic();
    ResumeMusic();
    EXPECT_EQ(device->calls.last(), QStringLiteral("Play(1000, 30000)"));

    device->Advance(29000);
    device->calls.clear();
    MusicTimerTick();
    EXPECT_EQ(device->calls.filter(QStringLiteral("Open")), QStringList{QStringLiteral("Open(%1)").arg(a)}) << "repeated at its end";
    EXPECT_EQ(MusicData().MusicLength, 0) << "learned anew";
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(MusicTest, CycleGoesThroughTheFolderAndSingleFilePlayStops) {
    const QString a = Track(QStringLiteral("a.mid"));
    const QString b = Track(QStringLiteral("B.mp3"));
    const QString c = Track(QStringLiteral("c.wma"));
    Track(QStringLiteral("notes.txt"));
    Prefs().Music = a;
    StartMusic(a);
    QStringList played;
    for (int i = 0; i < 4; ++i) {
        SwitchMusic(2);
        played << MusicData().MusicTrack;
    }
    EXPECT_EQ(played, (QStringList{b, c, a, b}));

    SwitchMusic(0);
    EXPECT_TRUE(MusicData().MusicTrack.isEmpty());
    EXPECT_FALSE(MusicTimer().isActive());

    MusicData().LastMusicPick = QStringLiteral("/elsewhere/x.mid");
    SwitchMusic(2);
    EXPECT_EQ(MusicData().MusicTrack, a) << "a pick from another folder starts at the first file";
}

// The player's music a piece that is no piece to play: a zero-byte MP3 (the device refuses it)
// or an empty MIDI song (it plays, in no time). Either way the music goes on with the piece beside
// it, by cycle or random play, as the start of the run starts it; the refusal is told, the piece
// of no time is not (it played).
struct UnplayableCase {
    const char* name;
    const char* file;
    bool refused;  // else a song of no length
    int method;
};

TEST_F(MusicTest, APieceThatCannotBePlayedGivesWayToTheNext) {
    const UnplayableCase cases[] = {
        {"a zero-byte MP3, cycle play", "a.mp3", true, 2},
        {"a zero-byte MP3, random play", "a.mp3", true, 3},
        {"an empty MIDI song, cycle play", "a.mid", false, 2},
        {"an empty MIDI song, random play", "a.mid", false, 3},
    };
    for (const UnplayableCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetMusic();
        MusicData().MusicOn = true;
        ShownMessages().clear();
        const QString a = Track(QLatin1String(c.file), 0);
        const QString b = Track(QStringLiteral("b.mid"));
        if (c.refused) device->unplayable.insert(a);
        Prefs().Music = a;
        MusicData().MusicPlayMethod = c.method;
        device->calls.clear();

        StartMusic(a);
        if (!c.refused) {
            EXPECT_EQ(device->calls, (QStringList{QStringLiteral("Open(%1)").arg(a), QStringLiteral("Play(0, 0)")}))
                << "played, in no time";
            EXPECT_EQ(MusicData().MusicTrack, a);
            EXPECT_EQ(MusicTimer().interval(), kMusicNoTimeLookMs);
            MusicTimerTick();
        }
        EXPECT_EQ(MusicData().MusicTrack, b) << "the piece beside it plays";
        EXPECT_EQ(device->calls.last(), QStringLiteral("Play(0, 60000)"));
        EXPECT_TRUE(device->IsPlaying());
        EXPECT_TRUE(window.statusItems) << "Music Status offered";
        EXPECT_TRUE(MusicTimer().isActive());
        if (c.refused) WaitAtLoopTop([] { return !ShownMessages().empty(); }, kPatienceMs);
        ASSERT_EQ(ShownMessages().size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Cannot Play Music"));
            EXPECT_TRUE(ShownMessages()[0].message.contains(a));
        }
        StopMusic();
        KillFile(a);
        KillFile(b);
    }
    EXPECT_TRUE(ReportedErrors().empty());
}

// What keeps the program from telling the player of a file refused: the start not handed over yet
// (its boxes and waits still to come, the main window not up), another box up, a move under way,
// or a wait of an action around the refusal (the start's waits, a move's), each lifted a moment
// later. The music goes on to the next piece at once; the player is told only once the program
// rests at the event loop's top, with nothing of an action below the box.
struct Hindrance {
    const char* name;
    std::function<void(bool)> set;  // none: the refusal comes inside a wait that lasts until lifted
};

TEST_F(MusicTest, ARefusalIsToldOnceTheProgramRestsTheMusicGoingOnMeanwhile) {
    const QString bad = Track(QStringLiteral("a.mp3"));
    const QString next = Track(QStringLiteral("b.mid"));
    device->unplayable.insert(bad);
    Prefs().Music = bad;
    const Hindrance cases[] = {
        {"the start not handed over yet", [](bool on) { Core().FullyStarted = !on; }},
        {"another box up", [](bool on) { Core().MessageBoxOpen = on; }},
        {"a move under way", [](bool on) { Core().MustWait = on; }},
        {"inside a wait", nullptr},
    };
    // The yields a box shown from the loop's top counts (its own loop and the box's): one shown
    // inside a wait counts more.
    int depthOfABoxAtTheTop = -1;
    MessageWatcher() = [&](const ShownMessage&) { depthOfABoxAtTheTop = YieldDepth(); };
    ShowMessage(QStringLiteral("A box"), 1, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("A Box"));
    ASSERT_GT(depthOfABoxAtTheTop, 0);
    for (const Hindrance& c : cases) {
        SCOPED_TRACE(c.name);
        ResetMusic();
        MusicData().MusicOn = true;
        MusicData().MusicPlayMethod = 2;
        ShownMessages().clear();
        bool hindered = true;
        if (c.set) c.set(true);
        int depthAtTheBox = -1;
        bool hinderedAtTheBox = true;
        QString playingAtTheBox;
        MessageWatcher() = [&](const ShownMessage&) {
            depthAtTheBox = YieldDepth();
            hinderedAtTheBox = hindered;
            playingAtTheBox = MusicData().MusicTrack;
        };
        QTimer::singleShot(300, [&] {
            hindered = false;
            if (c.set) c.set(false);
        });

        StartMusic(bad);
        EXPECT_EQ(MusicData().MusicTrack, next) << "the next piece plays at once";
        EXPECT_TRUE(device->IsPlaying());
        if (!c.set) {
            EXPECT_TRUE(WaitFor([&] { return !hindered; }, kPatienceMs));
        }
        ASSERT_TRUE(WaitAtLoopTop([] { return !ShownMessages().empty(); }, kPatienceMs));
        EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Cannot Play Music"));
        EXPECT_FALSE(hinderedAtTheBox) << "told only once the program was free";
        EXPECT_EQ(depthAtTheBox, depthOfABoxAtTheTop) << "from the event loop's top, no wait below";
        EXPECT_EQ(playingAtTheBox, next) << "the music went on meanwhile";
        MessageWatcher() = {};
        StopMusic();
    }
    EXPECT_TRUE(ReportedErrors().empty());
}

// A song of no time played again and again (repeat play, or the only file of its folder) is
// played again at the timer's next look, a second on: never at every turn of the event loop, each
// play a stream opened on the sound server.
TEST_F(MusicTest, ASongOfNoTimePlayedAgainWaitsForTheNextLook) {
    const QString a = Track(QStringLiteral("a.mid"), 0);
    Prefs().Music = a;
    for (const int method : {1, 2}) {
        SCOPED_TRACE(method);
        MusicData().MusicPlayMethod = method;
        StartMusic(a);
        for (int look = 0; look < 2; ++look) {
            EXPECT_EQ(MusicData().MusicTrack, a);
            EXPECT_TRUE(MusicTimer().isActive());
            EXPECT_EQ(MusicTimer().interval(), kMusicNoTimeLookMs);
            device->calls.clear();
            MusicTimerTick();
            EXPECT_EQ(device->calls.filter(QStringLiteral("Play")), QStringList{QStringLiteral("Play(0, 0)")}) << "played again";
        }
        StopMusic();
    }
    DoEvents();
    EXPECT_TRUE(ShownMessages().empty()) << "a song of no time is no refusal";
    EXPECT_TRUE(ReportedErrors().empty());
}

// Files the device refuses are passed over on the way to the next, each told once a run; when no
// file of the folder can be played, the music ends there, as it does when single or repeat play
// meets a file it cannot play, and the next switch tells nothing again.
TEST_F(MusicTest, RefusedFilesArePassedOverUntilNoneIsLeft) {
    const QString a = Track(QStringLiteral("a.mid"));
    const QString b = Track(QStringLiteral("b.mp3"));
    const QString c = Track(QStringLiteral("c.mid"));
    const QString d = Track(QStringLiteral("d.wma"));
    Prefs().Music = a;
    device->unplayable = {b, c};
    StartMusic(a);
    SwitchMusic(2);
    EXPECT_EQ(MusicData().MusicTrack, d) << "b and c passed over";
    SwitchMusic(2);
    EXPECT_EQ(MusicData().MusicTrack, a);

    for (const int method : {2, 3}) {
        SCOPED_TRACE(method);
        device->unplayable = {a, b, c, d};
        device->calls.clear();
        SwitchMusic(method);
        EXPECT_TRUE(MusicData().MusicTrack.isEmpty());
        EXPECT_FALSE(MusicTimer().isActive());
        EXPECT_FALSE(window.statusItems);
        EXPECT_LE(device->calls.filter(QStringLiteral("Open")).size(), 4) << "each file tried once at most";
    }
    for (const int method : {0, 1}) {
        SCOPED_TRACE(method);
        MusicData().MusicPlayMethod = method;
        device->calls.clear();
        StartMusic(a);
        EXPECT_EQ(device->calls.filter(QStringLiteral("Open")), QStringList{QStringLiteral("Open(%1)").arg(a)}) << "no other file";
        EXPECT_TRUE(MusicData().MusicTrack.isEmpty());
    }
    WaitAtLoopTop([] { return ShownMessages().size() >= 4; }, kPatienceMs);
    QStringList told;
    for (const ShownMessage& m : ShownMessages()) told << m.message.section(QLatin1Char('\n'), 0, 0);
    EXPECT_EQ(told.join(QLatin1Char('|')), (QStringList{QStringLiteral("Cannot play music file: ") + b, QStringLiteral("Cannot play music file: ") + c,
                                                     QStringLiteral("Cannot play music file: ") + d, QStringLiteral("Cannot play music file: ") + a}
                                             .join(QLatin1Char('|'))))
        << qPrintable(told.join(QLatin1Char('|')));
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(MusicTest, RandomPlayNeverRepeatsAndAlternatesBetweenTwo) {
    const QString a = Track(QStringLiteral("a.mid"));
    const QString b = Track(QStringLiteral("b.mid"));
    Prefs().Music = a;
    QStringList played;
    for (int i = 0; i < 4; ++i) {
        SwitchMusic(3);
        played << MusicData().MusicTrack;
    }
    EXPECT_EQ(played, (QStringList{b, a, b, a}));

    const QString c = Track(QStringLiteral("c.mid"));
    const QString d = Track(QStringLiteral("d.mid"));
    MusicData().LastMusicPick.clear();
    SwitchMusic(3);
    EXPECT_NE(MusicData().MusicTrack, a) << "the chosen file is left out of the first draw";
    QSet<QString> seen;
    for (int i = 0; i < 100; ++i) {
        const QString before = MusicData().MusicTrack;
        SwitchMusic(3);
        EXPECT_NE(MusicData().MusicTrack, before);
        seen.insert(MusicData().MusicTrack);
    }
    EXPECT_EQ(seen, (QSet<QString>{a, b, c, d}));
}

TEST_F(MusicTest, AFolderWithOneFileOrNoneReplaysTheChosenFile) {
    const QString a = Track(QStringLiteral("a.mid"));
    Prefs().Music = a;
    MusicData().LastMusicPick = a;
    for (const int method : {2, 3}) {
        SwitchMusic(method);
        EXPECT_EQ(MusicData().MusicTrack, a) << method;
    }
    Prefs().Music = Root().File(QStringLiteral("gone/a.mid"));
    SwitchMusic(2);
    EXPECT_TRUE(MusicData().MusicTrack.isEmpty()) << "an unlistable folder: the music stops quietly";
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(MusicTest, TheDefaultFileAndTheSmallStringRoutines) {
    Root().Write(QStringLiteral("program/music/b.mid"), "MThd");
    Root().Write(QStringLiteral("program/music/a.mid"), "MThd");
    folders::Reset();
    EXPECT_EQ(FindAMidi(), folders::Join(folders::ProgramFolder(), QStringLiteral("music/a.mid")));
    EXPECT_EQ(DefaultMusicDir(), QString());

    EXPECT_EQ(TrimNulls(QStringLiteral("abc")), QStringLiteral("abc"));
    EXPECT_EQ(TrimNulls(QString(QChar(0)) + QStringLiteral("abc")), QString());
    EXPECT_EQ(TrimNulls(QStringLiteral("ab") + QChar(0) + QStringLiteral("c")), QStringLiteral("ab"));
    EXPECT_EQ(GetShortName(Root().File(QStringLiteral("program/music/a.mid"))),
              Root().File(QStringLiteral("program/music/a.mid")));
    EXPECT_EQ(GetShortName(Root().File(QStringLiteral("none.mid"))), QString());

    // Without a MIDI file of the program's, the first WMA file of the user's music folder.
    KillFile(Root().File(QStringLiteral("program/music/a.mid")));
    KillFile(Root().File(QStringLiteral("program/music/b.mid")));
    EXPECT_EQ(FindAMidi(), QString());
    Root().Write(QStringLiteral("music/tunes.mp3"), "x");
    Root().Write(QStringLiteral("music/Zeta.wma"), "x");
    Root().Write(QStringLiteral("music/alpha.WMA"), "x");
    EXPECT_EQ(FindAMidi(), Root().File(QStringLiteral("music/alpha.WMA")));
}

TEST_F(MusicTest, TheCommandsAnswerSuccessOrTheDevicesRefusal) {
    const QString a = Track(QStringLiteral("a.mid"), 3000);
    EXPECT_EQ(OpenMultimedia(0, a), QStringLiteral("Success"));
    EXPECT_EQ(MusicData().MediaLength[0], 3000);
    EXPECT_EQ(GetTotalframes(QStringLiteral("movie0")), 3000);
    EXPECT_EQ(PlayMultimedia(QStringLiteral("movie0"), 0, 3000), QStringLiteral("Success"));
    EXPECT_NE(PlayMultimedia(QStringLiteral("movie0"), -999, 3000), QStringLiteral("Success"));
    EXPECT_NE(PlayMultimedia(QStringLiteral("movie1"), 0, 3000), QStringLiteral("Success"));
    EXPECT_EQ(GetCurrentMultimediaPos(QStringLiteral("movie2")), -1);
    EXPECT_EQ(CloseMultimedia(QStringLiteral("movie0")), QStringLiteral("Success"));
    EXPECT_EQ(GetTotalframes(QStringLiteral("movie0")), -1);
    EXPECT_NE(StopMultimedia(QStringLiteral("movie0")), QStringLiteral("Success"));
    EXPECT_TRUE(ReportedErrors().empty());
    OpenMultimedia(3, a);
    ASSERT_EQ(ReportedErrors().size(), 1u);
    EXPECT_TRUE(ReportedErrors()[0].location.startsWith(QStringLiteral("Music:OpenMultimedia (3, ")));
}

}  // namespace
}  // namespace rvz::testing
