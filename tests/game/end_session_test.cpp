/*
 * Takes EndSession through the ways a session can finish: after a question, by force, out of an
 * online game, while waiting as host, or put off until the next deal. SetUp puts an empty saved
 * game and an empty temporary file on disk and keeps their paths, so a test can tell a file
 * deleted from one left alone or written over. Preferences, link state and a changed scoreboard
 * decide what is asked, and the answers wait in a queue. The outcome is read from
 * Core().ProgramFinished, the files, the recorded sounds and the exit codes collected in ended.
 */
#include "game/end_session.h"
#include "support/call_record.h"
#include "support/remark_record.h"

#include "audio/music.h"
#include "audio/state.h"
#include "core/process.h"
#include "core/startup.h"
#include "model/link_state.h"
#include "model/score_records.h"
#include "online/online_settings.h"
#include "online/state.h"
#include "platform/folders.h"
#include "platform/instance.h"
#include "prefs/core_link.h"
#include "prefs/typed_access.h"
#include "scoring/scoreboard_file.h"
#include "support/game_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace rvz::testing {
namespace {

const QString kAreYouSure = QStringLiteral("Are You Sure?");
// Compared as a whole, so the name in it must be the one SetUp gives the player.
const QString kSaveQuestion =
    QStringLiteral("Save updated scoreboard for Fred?\r\n\r\n(If you respond \"No\", this session will be forgotten and\r\n"
                   "your next session will start from where this one began.)");

// Fred's offline session, a round in play, with his saved game and the session's list of finished
// games on disk.
class EndSessionTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Neighbours().prefs = &ThePrefsForCore();
        // Collects the exit code instead of ending the test process. The function holds a pointer
        // to this fixture, so TearDown has to take it out again.
        SetProcessEnder([this](int code) { ended.push_back(code); });
        // The running game holds its single-instance lock: only its holder records how a run ends.
        ASSERT_EQ(instance::Acquire(QString::fromLatin1(instance::kInstanceName)), instance::LockResult::Acquired);
        Core().PlayerName = QStringLiteral("Fred");
        QDir().mkpath(Core().ScoreboardFolder);
        // Named before the shut-down changes the player's name to its finishing mark.
        savedGame = SavedGameFile();
        scoreboard = ScoreboardFile(Core().PlayerName);
        Touch(savedGame);
        Touch(TempFile());
        // With these two settings a confirmed exit deletes the saved game. The AutoRestore tests
        // change one or both to see it written, or deleted for want of a round.
        Game().NoRoundInPlay = false;
        Prefs().AutoRestore = false;
        // With 1 the farewell is spoken. The forced exit sets 0 and expects a sound file in its
        // place.
        Audio().SpeechData.SpeechModeType = 1;
    }
    void TearDown() override {
        SetProcessEnder(nullptr);
        // The lock is given up here so that the next test's SetUp can acquire it again.
        instance::Release();
        GameTest::TearDown();
    }
    // Opening for writing creates the file or empties an existing one. The QFile closes itself
    // when it goes out of scope.
    static void Touch(const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The saved game holds a record (it was left empty by the set-up).
    bool SavedGameWritten() const {
        // A missing file and the empty one from SetUp both give false, so true means that the
        // program wrote a record during the test.
        QFile file(savedGame);
        return file.open(QIODevice::ReadOnly) && file.readAll().startsWith("5\r\n");
    }
    static QString TempFile() { return folders::Join(Core().WorkFolder, QStringLiteral("rovavuzi.tmp")); }
    // True only if the player can simply play on: the program is not finished, the status bar
    // answers, no modal form is marked open, and both files are still there.
    bool WentBack() const {
        return !Core().ProgramFinished && StatusBar().Enabled() && !TableLayout().ModalFormOpen &&
               QFile::exists(savedGame) && QFile::exists(TempFile());
    }
    // The default 0 stands for a missing entry, so the -1 the tests look for must have been
    // written.
    static int LastExit() { return IniReadInteger(QStringLiteral("Rovavuzi"), QStringLiteral("LastExitOK"), 0); }

    // The scoreboard in memory has changed since it was read; it is saved when its file appears.
    static void ChangeScoreboard() { Scores().ScoreboardDirty = true; }
    // SetUp only works out this path and never creates the file, so its mere existence shows a
    // save.
    bool ScoreboardSaved() const { return QFile::exists(scoreboard); }

    QString savedGame;
    QString scoreboard;
    std::vector<int> ended;
};

TEST_F(EndSessionTest, TheExitCommandAsksOnceAndEndsTheProgram) {
    // No answer is queued, so the box gives its default answer, 1, which is "Yes".
    EndSession(4);
    ASSERT_EQ(ShownMessages().size(), 1u);
    const ShownMessage& sure = ShownMessages()[0];
    EXPECT_EQ(sure.title, QStringLiteral("Exit Zodazoda & Ruvuduz"));
    EXPECT_EQ(sure.message, kAreYouSure);
    EXPECT_EQ(sure.buttons, (QStringList{QStringLiteral("Yes"), QStringLiteral("No"), {}, {}}));
    EXPECT_EQ(sure.defaultAnswer, 1);
    EXPECT_EQ(Core().RemarkGroupOffset, 0) << "the end-of-session wording only while asking";

    EXPECT_TRUE(Core().ProgramFinished);
    // EndSession only marks the program as finished here. Ending it at once with an exit code
    // happens in the "Terminate" test further down.
    EXPECT_TRUE(ended.empty()) << "the caller ends the process";
    EXPECT_FALSE(QFile::exists(savedGame)) << "without AutoRestore the saved game goes";
    EXPECT_FALSE(QFile::exists(TempFile()));
    EXPECT_EQ(LastExit(), -1);
    const QStringList& spoken = SoundCalls();
    EXPECT_TRUE(spoken.contains(QStringLiteral("SpeakOut(1, %1)").arg(testing::Remark(12))));
    EXPECT_TRUE(spoken.contains(QStringLiteral("SpeakOut(0, Goodbye )"))) << "the farewell of the session, its short wording";
    EXPECT_TRUE(MusicData().MusicTrack.isEmpty());
    EXPECT_FALSE(ScoreboardSaved());
}

TEST_F(EndSessionTest, NoGoesBackWithNothingClosed) {
    QueuedMessageAnswers() = {2};
    // Gives the session something to lose: had the exit begun to close things before the answer,
    // the track's name would be gone.
    MusicData().MusicTrack = QStringLiteral("tune.mid");
    EndSession(4);
    EXPECT_TRUE(WentBack());
    EXPECT_FALSE(Core().AccessClosed);
    EXPECT_EQ(MusicData().MusicTrack, QStringLiteral("tune.mid")) << "the music plays on";
    // Cleared by hand, because an exit that was called off does not do it.
    MusicData().MusicTrack.clear();
}

TEST_F(EndSessionTest, NoAreYouSureWhenSwitchedOff) {
    Prefs().NoRUSure = true;
    EndSession(4);
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_TRUE(Core().ProgramFinished);
}

TEST_F(EndSessionTest, AChangedScoreboardIsAskedAbout) {
    ChangeScoreboard();
    // The three answers in these tests are 1 for "Yes", 2 for "No" and 3 for "Cancel". "Yes" saves
    // the scoreboard and ends the program, and the saved game still goes, as AutoRestore is off.
    QueuedMessageAnswers() = {1};
    EndSession(4);
    ASSERT_EQ(ShownMessages().size(), 1u) << "the scoreboard's question stands in for the confirmation";
    const ShownMessage& save = ShownMessages()[0];
    EXPECT_EQ(save.title, QStringLiteral("Exit Zodazoda & Ruvuduz"));
    EXPECT_EQ(save.message, kSaveQuestion);
    EXPECT_EQ(save.buttons, (QStringList{QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Cancel"), {}}));
    EXPECT_TRUE(ScoreboardSaved());
    EXPECT_TRUE(Core().ProgramFinished);
    EXPECT_FALSE(QFile::exists(savedGame));
}

TEST_F(EndSessionTest, NoToTheScoreboardKeepsBothFilesAsTheyWere) {
    ChangeScoreboard();
    QueuedMessageAnswers() = {2};
    EndSession(4);
    EXPECT_FALSE(ScoreboardSaved());
    // The saved game stays here although AutoRestore is off. It must go on matching the scoreboard
    // on disk, which "No" left unsaved; the next check shows that it was not rewritten either.
    EXPECT_TRUE(QFile::exists(savedGame));
    EXPECT_FALSE(SavedGameWritten());
    EXPECT_TRUE(Core().ProgramFinished);
}

TEST_F(EndSessionTest, CancelToTheScoreboardGoesBack) {
    ChangeScoreboard();
    QueuedMessageAnswers() = {3};
    EndSession(4);
    EXPECT_TRUE(WentBack());
    EXPECT_FALSE(ScoreboardSaved());
}

TEST_F(EndSessionTest, AScoreboardQuestionThatCannotBeAskedKeepsTheSession) {
    ChangeScoreboard();
    Core().MessageBoxOpen = true;  // another box is up: this one answers nothing
    EndSession(4);
    // A question that could not be put counts as "Cancel", not as "Yes" or "No": the session goes
    // on and the scoreboard still waits to be saved.
    EXPECT_TRUE(WentBack());
    EXPECT_TRUE(ScoreSaveOutDated()) << "nothing lost, nothing saved behind the player's back";
    Core().MessageBoxOpen = false;
}

TEST_F(EndSessionTest, AutoRestoreSavesWithoutAskingAndKeepsTheRoundInPlay) {
    // AutoRestore settles the scoreboard question and NoRUSure the confirmation, so both are
    // needed for an exit without any box.
    Prefs().AutoRestore = true;
    Prefs().NoRUSure = true;
    ChangeScoreboard();
    EndSession(4);
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_TRUE(ScoreboardSaved());
    EXPECT_TRUE(SavedGameWritten()) << "written, not deleted";
}

TEST_F(EndSessionTest, AutoRestoreWithNoRoundInPlayDeletesTheSavedGame) {
    Prefs().AutoRestore = true;
    Prefs().NoRUSure = true;
    // AutoRestore keeps only a round in play. With none there is nothing to bring back, so the
    // file goes as it would without AutoRestore.
    Game().NoRoundInPlay = true;
    EndSession(4);
    EXPECT_FALSE(QFile::exists(savedGame));
}

TEST_F(EndSessionTest, AnUnfinishedTurnIsMentionedWhenItWillBeUndone) {
    Prefs().AutoRestore = true;
    TableLayout().CanUndo = true;
    // Answered "No", as only the wording of the question matters here.
    QueuedMessageAnswers() = {2};
    EndSession(4);
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].message, kAreYouSure + QStringLiteral("\n\n(Unfinished turn will be undone)"));
}

TEST_F(EndSessionTest, AForcedExitAsksNothingLeavesTheSavedGameAndSaysGoodbye) {
    ChangeScoreboard();
    Audio().SpeechData.SpeechModeType = 0;
    Prefs().SoundGoodbye = QStringLiteral("goodbye.wav");
    // The scoreboard has changed and NoRUSure is not set by this test, yet 999 asks nothing, where
    // 4 would ask about the scoreboard.
    EndSession(999);
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_FALSE(ScoreboardSaved());
    EXPECT_FALSE(SoundCalls().contains(QStringLiteral("SpeakOut(1, %1)").arg(testing::Remark(12))));
    EXPECT_TRUE(SoundCalls().contains(CallText("PlaySoundEffect", QStringLiteral("goodbye.wav"), false, false)))
        << "speech is off";
    EXPECT_TRUE(QFile::exists(savedGame)) << "the saved game stays with the scoreboard the player declined to reset";
    EXPECT_FALSE(SavedGameWritten());
    // The temporary file goes even though the saved game stays.
    EXPECT_FALSE(QFile::exists(TempFile()));
    EXPECT_TRUE(Core().ProgramFinished);
    EXPECT_EQ(LastExit(), -1);
}

TEST_F(EndSessionTest, ATrayTerminateSavesSilentlyAndLeavesQuietly) {
    // This value alone turns the same call into a silent exit. The changed scoreboard is saved,
    // where a forced exit leaves it unsaved.
    Core().LinkedGameCode = -1;
    ChangeScoreboard();
    EndSession(4);
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_TRUE(ScoreboardSaved());
    EXPECT_FALSE(SoundCalls().contains(QStringLiteral("SpeakOut(1, %1)").arg(testing::Remark(12))));
    EXPECT_FALSE(SoundCalls().contains(QStringLiteral("SpeakOut(0, %1)").arg(testing::Remark(23))));
    EXPECT_TRUE(Core().ProgramFinished);
}

TEST_F(EndSessionTest, OnlineNothingIsAskedAndTheLinkIsDropped) {
    LinkState().OnlineGame = true;
    ChangeScoreboard();
    // A pending wait must not hold up the exit: the link is dropped and the program finishes all
    // the same.
    Core().MustWait = true;
    EndSession(4);
    // Unlike in the next test, no offline game was put aside before going online, and the changed
    // scoreboard raises no question.
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_TRUE(SoundCalls().contains(QStringLiteral("SpeakOut(0, Disconnecting)"))) << "this side dropped the link";
    EXPECT_FALSE(LinkState().OnlineGame);
    EXPECT_TRUE(QFile::exists(savedGame)) << "the offline game's saved game is left alone";
    EXPECT_TRUE(Core().ProgramFinished);
}

// An Exit during an online game leaves the link first: the player's offline game comes back, and
// the end keeps it as it keeps an offline game. The offline scoreboard, changed since it was saved,
// is asked about with nothing to go back to (the session is over: no Cancel, no "Are You Sure?"),
// and "Yes" writes the offline game's round, not the online game's scores.
TEST_F(EndSessionTest, AnExitDuringAnOnlineGameKeepsTheOfflineGameItBringsBack) {
    LoadPlayerScoreboard();
    ScoreState& s = Scores();
    // One finished round, 250 to 120, with round 2 now in play. These are the two scores looked
    // for in the file at the end.
    s.RoundCount = 1;
    s.RoundHistory(1, kRoundPlayerScore) = 250;
    s.RoundHistory(1, kRoundOpponentScore) = 120;
    Game().RoundNumber = 2;
    Prefs().OnlineMinDialog = 1;
    // The offline scores must be complete before they are put aside, and the reset must come
    // after. In the other order the reset would wipe the round that has to come back.
    OfflineGameState(kPutOfflineGameAside, kAnnounceOptionsOff);
    // The online game, on a scoreboard of its own.
    ResetScoreboard(kPlayerScoreboard);
    LinkState().OnlineGame = true;
    QueuedMessageAnswers() = {1};

    EndSession(4);
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].message, kSaveQuestion);
    EXPECT_EQ(ShownMessages()[0].buttons, (QStringList{QStringLiteral("Yes"), QStringLiteral("No"), {}, {}}));
    EXPECT_FALSE(LinkState().OnlineGame);
    EXPECT_TRUE(Core().ProgramFinished);
    QFile file(scoreboard);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 3) << "the separator, the offline round and the end";
    // Splitting at the line feed leaves the carriage return at the end of each line, hence the \r
    // after the scores.
    EXPECT_TRUE(lines[1].endsWith(",250,120\r")) << lines[1].constData();
}

TEST_F(EndSessionTest, AHostWaitingForAGuestLeavesTheDirectory) {
    // The host waits in a folder directory: its entry and a reserved copy lie there.
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    // The two names differ only in the extension. The online state below is given the entry's name
    // alone, yet the reserved copy has to go too.
    const QString entry = QStringLiteral("192d0d2d17c54001XFred.pxh");
    const QString reserved = QStringLiteral("192d0d2d17c54001XFred.pxp");
    for (const QString& name : {entry, reserved}) {
        QFile file(directory.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    Online().ForumLocation = directory.path();
    Online().HostEntryName = entry;
    LinkState().WaitingAsHost = true;
    Prefs().NoRUSure = true;
    EndSession(4);
    EXPECT_FALSE(QFile::exists(directory.filePath(entry)));
    EXPECT_FALSE(QFile::exists(directory.filePath(reserved)));
    EXPECT_FALSE(SoundCalls().contains(QStringLiteral("SpeakOut(0, Disconnecting)"))) << "no link to drop";
}

// At the end of a game, when closing only puts the program to sleep, the player may terminate or
// sleep after the next deal.
class GameEndExitTest : public EndSessionTest {
protected:
    void SetUp() override {
        EndSessionTest::SetUp();
        // Both settings are needed for the three-way question; the tests above, without them, get
        // the plain "Yes" and "No".
        Prefs().ExitMode = 1;
        Game().TerminateOffered = true;
    }
};

TEST_F(GameEndExitTest, TheQuestionIsThreeWay) {
    // Here 1 is "Terminate", 2 "Exit/Sleep" and 3 "No".
    QueuedMessageAnswers() = {3};
    EndSession(4);
    ASSERT_EQ(ShownMessages().size(), 1u);
    const ShownMessage& sure = ShownMessages()[0];
    EXPECT_EQ(sure.title, QStringLiteral("Terminate Zodazoda & Ruvuduz?"));
    EXPECT_EQ(sure.message,
              kAreYouSure + QStringLiteral("\r\n\r\n(\"Exit/Sleep\" will be effected after the next deal, when it is your turn.)"));
    EXPECT_EQ(sure.buttons, (QStringList{QStringLiteral("Terminate"), QStringLiteral("Exit/Sleep"), QStringLiteral("No"), {}}));
    EXPECT_EQ(sure.defaultAnswer, 2);
    EXPECT_TRUE(WentBack()) << "No";
    // The offer is withdrawn once it has been put, even when the answer is "No".
    EXPECT_FALSE(Game().TerminateOffered);
}

TEST_F(GameEndExitTest, ExitSleepIsDeferredToTheNextDeal) {
    QueuedMessageAnswers() = {2};
    EndSession(4);
    const GameState& g = Game();
    // The exit is only noted: SessionFinishing carries it on to the next deal, and meanwhile the
    // game goes on, as WentBack confirms below.
    EXPECT_TRUE(g.SessionFinishing);
    EXPECT_FALSE(g.TerminateOffered);
    EXPECT_TRUE(Prefs().NoAnimation);
    EXPECT_TRUE(Prefs().QuickDeal);
    EXPECT_TRUE(Prefs().QuickDisplay);
    EXPECT_TRUE(WentBack());
}

TEST_F(GameEndExitTest, TerminateEndsTheProgramAtOnce) {
    QueuedMessageAnswers() = {1};
    EndSession(4);
    EXPECT_TRUE(Core().ProgramFinished);
    EXPECT_EQ(Prefs().ExitMode, 0);
    // Exactly one call with exit code 0: here EndSession ends the process itself and does not
    // leave that to its caller.
    EXPECT_EQ(ended, std::vector<int>{0});
}

TEST_F(GameEndExitTest, WithoutQuestionsTheExitIsDeferred) {
    // With questions switched off the outcome is that of the box's default answer, "Exit/Sleep",
    // not that of "Terminate".
    Prefs().NoRUSure = true;
    EndSession(4);
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_TRUE(Game().SessionFinishing);
    EXPECT_FALSE(Core().ProgramFinished);
}

}  // namespace
}  // namespace rvz::testing
