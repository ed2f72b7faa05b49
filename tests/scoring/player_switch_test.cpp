#include "scoring/player_switch.h"
#include "support/remark_record.h"

#include "audio/state.h"
#include "core/files.h"
#include "core/process.h"
#include "core/message_box.h"
#include "core/startup.h"
#include "prefs/core_link.h"
#include "game/round_setup.h"
#include "model/auto_state.h"
#include "model/cards.h"
#include "prefs/typed_access.h"
#include "saved/backups.h"
#include "scoring/players.h"
#include "scoring/scoreboard_file.h"
#include "scoring/switch_form.h"
#include "scoring_fixture.h"
#include "support/file_size_limit.h"
#include "support/first_trick.h"
#include "support/fresh_animation.h"

#include "scoring/player_list.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <memory>

namespace rvz::testing {
namespace {

const QByteArray kEmpty = "-1,-1,-1,-1,-1,-1\r\n";
const QString kSaveQuestion =
    QStringLiteral("Save updated scoreboard for Fred?\r\n\r\n(If you respond \"No\", this session will be forgotten and\r\n"
                   "your next session will start from where this one began.)");

class PlayerSwitchTest : public ScoringTest {
protected:
    void SetUp() override {
        ScoringTest::SetUp();
        Neighbours().prefs = &ThePrefsForCore();
        ResetPlayers();
        SetProcessEnder([this](int code) { ended.push_back(code); });
        Prefs().AutoRestore = false;
        Prefs().AutoStart = false;
        Prefs().AutoResume = false;
        Core().NextPlayerName.clear();
        RecordRemarks();
    }
    void TearDown() override {
        if (FormLoaded<SwitchForm>()) FormInstance<SwitchForm>().Unload();
        SetProcessEnder(nullptr);
        ScoringTest::TearDown();
    }
    static void MakePlayers(std::initializer_list<const char*> files) {
        for (const char* file : files) WriteFile(InScores(QString::fromLatin1(file)), kEmpty);
    }
    // The next player window is worked by the test as the user would.
    static void WhenTheWindowIsUp(const std::function<void(SwitchForm&)>& work) {
        QueuedWindowAnswers().push_back([work](Form& form) {
            work(static_cast<SwitchForm&>(form));
            if (FormLoaded<SwitchForm>() && form.isVisible()) form.Unload();
        });
    }
    // Chooses a player by name in the window and switches.
    static void Choose(const QString& name) {
        WhenTheWindowIsUp([name](SwitchForm& w) {
            ASSERT_TRUE(w.SetOptionName(name));
            w.cmdOK.Click();
        });
    }
    // Fred's session with a round recorded since the last save.
    void FredHasPlayed() {
        MakePlayers({"fred.psb", "anna.psb"});
        LoadPlayerScoreboard();
        Game().RoundNumber = 2;
        WriteFile(SavedGameFile(), "saved");
    }

    std::vector<int> ended;
};

TEST_F(PlayerSwitchTest, AFirstStartMakesPlayerWithoutAWindow) {
    Core().PlayerName = QStringLiteral("Someone");
    SwitchPlayers(1);
    EXPECT_EQ(Core().PlayerName, QStringLiteral("Player"));
    EXPECT_EQ(ReadFile(InScores(QStringLiteral("player.psb"))), kEmpty);
    EXPECT_FALSE(FormLoaded<SwitchForm>());
    EXPECT_TRUE(QueuedWindowAnswers().empty());
    EXPECT_FALSE(Scores().SwitchingPlayers);
    EXPECT_EQ(IniReadString(QStringLiteral("Rovavuzi"), QStringLiteral("LastPlayer"), {}), QStringLiteral("Player"));
}

// The last player's scoreboard standing as a folder or a pipe: no listing shows it, yet the start
// comes back to that player, tells of the damage without waiting on it and sets it aside on "Yes",
// whether other players are listed or none.
TEST_F(PlayerSwitchTest, AtTheStartTheLastPlayersScoreboardThatIsNoFileIsToldAsDamaged) {
    for (const bool fifo : {false, true}) {
        for (const bool others : {false, true}) {
            SCOPED_TRACE(std::string(fifo ? "pipe" : "folder") + (others ? ", with Fred" : ", alone"));
            QDir(Core().ScoreboardFolder).removeRecursively();
            QDir().mkpath(Core().ScoreboardFolder);
            ShownMessages().clear();
            if (others) MakePlayers({"fred.psb"});
            const QString anna = InScores(QStringLiteral("anna.psb"));
            ASSERT_TRUE(fifo ? ::mkfifo(QFile::encodeName(anna).constData(), 0600) == 0 : QDir().mkpath(anna));
            Prefs().AutoResume = true;
            IniWriteString(QStringLiteral("Rovavuzi"), QStringLiteral("LastPlayer"), QStringLiteral("Anna"), {});
            Core().PlayerName = QStringLiteral("Someone");
            SwitchPlayers(kChoosePlayerAtStart);
            EXPECT_EQ(Core().PlayerName, QStringLiteral("Anna"));
            EXPECT_EQ(ShownTitles(), QStringList{QStringLiteral("Corrupt Scoreboard File for Anna")});
            EXPECT_EQ(ReadFile(anna), kEmpty) << "a fresh scoreboard in its place";
            EXPECT_EQ(QDir(Core().ScoreboardFolder).entryList({QStringLiteral("anna.psb.damaged-*")}, QDir::AllEntries | QDir::System).size(), 1);
            EXPECT_FALSE(QFileInfo::exists(InScores(QStringLiteral("player.psb")))) << "no stranger is made";
            EXPECT_FALSE(FormLoaded<SwitchForm>());
        }
    }
}

// No scoreboard can be kept: no scoreboard folder can be had (a link whose drive is not mounted
// stands in its place, or a file stands where the folder above it belongs), or the folder takes no
// file (no room on its disk). The start takes the last player without asking (nobody could be
// chosen) from a fresh scoreboard in memory: nothing is offered for a reset or reported, the player
// is told once, and what stands there stays as it is. The game's saves keep nothing and say nothing
// more.
TEST_F(PlayerSwitchTest, WithoutAScoreboardFolderTheLastPlayerPlaysOnFromAScoreboardInMemory) {
    const QString folder = Core().ScoreboardFolder;
    const QString parent = FilePath(folder);
    const QString unmounted = Root().File(QStringLiteral("unmounted/Zodazoda"));
    struct Case {
        const char* name;
        // Makes the case; what it gives keeps the disk full while it lives.
        std::function<std::shared_ptr<void>()> make;
        QString told;
    };
    const Case cases[] = {
        {"a link leading nowhere",
         [&]() -> std::shared_ptr<void> {
             EXPECT_TRUE(QFile::link(unmounted, folder));
             return nullptr;
         },
         QStringLiteral("could not be made (it is a link to ") + unmounted + QStringLiteral(", which cannot be reached)")},
        {"a file above it",
         [&]() -> std::shared_ptr<void> {
             QDir(parent).removeRecursively();
             WriteFile(parent, "a file where a folder belongs");
             return nullptr;
         },
         QStringLiteral("could not be made (Not a directory)")},
        {"no room on its disk",
         [&]() -> std::shared_ptr<void> {
             QDir().mkpath(folder);
             return std::make_shared<FileSizeLimit>(0);
         },
         QStringLiteral("cannot be written (File too large)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetGame();
        if (QFileInfo(parent).isFile()) QFile::remove(parent);
        QFile::remove(folder);
        QDir(parent).removeRecursively();
        // The folder stands between the cases, so that each is told afresh.
        QDir().mkpath(folder);
        EXPECT_TRUE(EnsureGameFolder(ScoreboardGameFolder()));
        QDir(folder).removeRecursively();
        ShownMessages().clear();
        const std::size_t errors = ReportedErrors().size();
        Prefs().AutoResume = true;
        Prefs().AutoRestore = true;
        IniWriteString(QStringLiteral("Rovavuzi"), QStringLiteral("LastPlayer"), QStringLiteral("Anna"), {});
        Core().PlayerName = QStringLiteral("Someone");
        {
            const std::shared_ptr<void> full = c.make();
            SwitchPlayers(kChoosePlayerAtStart);
            EXPECT_EQ(Core().PlayerName, QStringLiteral("Anna"));
            EXPECT_FALSE(FormLoaded<SwitchForm>());
            EXPECT_EQ(Game().GameNumber, 1);
            EXPECT_EQ(Scores().RoundCount, 0);
            ASSERT_EQ(ShownMessages().size(), 1u) << ShownTitles().join(u'|').toStdString();
            EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("The game's scoreboard folder\r\n") + EscapeAmpersands(folder) +
                                                      QStringLiteral("\r\n") + c.told +
                                                      QStringLiteral(".\r\nNothing is kept in it until it can be."));

            // A round played: the saves of the scoreboard and of the game keep nothing.
            AddRoundToScoreboard(240, 160);
            ++Game().RoundNumber;
            EXPECT_FALSE(SaveScoreboard(kPlayerScoreboard));
            EXPECT_TRUE(ScoreSaveOutDated()) << "still to be kept";
            KeepPlayersGame();
            WriteBackup(kSavedGameKind);
            EXPECT_EQ(ShownMessages().size(), 1u) << "told once";
            EXPECT_EQ(ReportedErrors().size(), errors);
        }
        if (QFileInfo(folder).isSymLink()) {
            EXPECT_FALSE(QFileInfo::exists(unmounted)) << "nothing made through the link";
        }
        if (QFileInfo(parent).isFile()) {
            EXPECT_EQ(ReadFile(parent), "a file where a folder belongs");
        }
        if (folders::FolderStandsAt(folder)) {
            EXPECT_TRUE(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
            // Room again: the next save keeps the scoreboard.
            EXPECT_TRUE(SaveScoreboard(kPlayerScoreboard));
            EXPECT_TRUE(ReadFile(InScores(QStringLiteral("anna.psb"))).endsWith(",240,160\r\n"));
        }
        EXPECT_EQ(ReportedErrors().size(), errors);
    }
    QFile::remove(folder);
    if (QFileInfo(parent).isFile()) QFile::remove(parent);
}

TEST_F(PlayerSwitchTest, AtStartUpTheOnlyScoreboardWins) {
    MakePlayers({"anna.psb"});
    Core().NextPlayerName = QStringLiteral("Bert");
    SwitchPlayers(1);
    EXPECT_EQ(Core().PlayerName, QStringLiteral("Anna"));
    EXPECT_FALSE(FormLoaded<SwitchForm>());
}

TEST_F(PlayerSwitchTest, AtStartUpTheLastPlayerIsTakenWhenResuming) {
    MakePlayers({"anna.psb", "bert.psb"});
    Prefs().AutoResume = true;
    IniWrite(QStringLiteral("Rovavuzi"), QStringLiteral("LastPlayer"), QStringLiteral("Bert"), QString());
    SwitchPlayers(1);
    EXPECT_EQ(Core().PlayerName, QStringLiteral("Bert"));
    EXPECT_FALSE(FormLoaded<SwitchForm>());
}

TEST_F(PlayerSwitchTest, AMissingLastPlayerAsksAndQuitEndsTheProgram) {
    MakePlayers({"anna.psb", "bert.psb"});
    Prefs().AutoResume = true;
    IniWrite(QStringLiteral("Rovavuzi"), QStringLiteral("LastPlayer"), QStringLiteral("Carl"), QString());
    QString caption;
    WhenTheWindowIsUp([&caption](SwitchForm& w) {
        caption = w.Caption();
        w.cmdCancel.Click();
    });
    SwitchPlayers(1);
    EXPECT_EQ(caption, QStringLiteral("Select Player"));
    EXPECT_TRUE(Core().ProgramFinished);
    EXPECT_EQ(ended, std::vector<int>{0});
    EXPECT_FALSE(Scores().SwitchingPlayers);
}

TEST_F(PlayerSwitchTest, AChangedScoreboardIsOfferedForSavingAndTheSavedGameGoes) {
    for (const int answer : {1, 2}) {
        SCOPED_TRACE(answer);
        ResetCore();
        Core().PlayerName = QStringLiteral("Fred");
        ShownMessages().clear();
        FredHasPlayed();
        QueuedMessageAnswers() = {answer};
        Choose(QStringLiteral("Anna"));
        SwitchPlayers(3);
        ASSERT_EQ(ShownMessages().size(), 1u);
        EXPECT_EQ(ShownMessages()[0].message, kSaveQuestion);
        EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Change Players"));
        EXPECT_EQ(ShownMessages()[0].kind, 2);
        EXPECT_EQ(Core().PlayerName, QStringLiteral("Anna"));
        EXPECT_FALSE(QFile::exists(InScores(QStringLiteral("fred.psk")))) << "without AutoRestore it goes either way";
        EXPECT_EQ(Game().RoundNumber, 1) << "Anna's scoreboard is loaded";
    }
}

TEST_F(PlayerSwitchTest, WithAutoRestoreNothingIsAskedAndTheRoundIsKept) {
    FredHasPlayed();
    Prefs().AutoRestore = true;
    Game().NoRoundInPlay = false;
    Choose(QStringLiteral("Anna"));
    SwitchPlayers(3);
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_NE(ReadFile(InScores(QStringLiteral("fred.psk"))), "saved") << "the round in play is written";
    EXPECT_EQ(Core().PlayerName, QStringLiteral("Anna"));
}

TEST_F(PlayerSwitchTest, AnUnchangedScoreboardIsNotAskedAboutButTheNamedSwitchAsks) {
    MakePlayers({"fred.psb", "anna.psb"});
    LoadPlayerScoreboard();
    Choose(QStringLiteral("Anna"));
    ChangePlayers(1);
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_EQ(Core().PlayerName, QStringLiteral("Anna"));

    // The main window's list of players is rebuilt after the switch.
    struct PlayerMenuRecorder final : MainWindowNeighbour {
        int rebuilt = 0;
        void SetPlayerMenu() override { ++rebuilt; }
    } window;
    Neighbours().mainWindow = &window;
    Core().NextPlayerName = QStringLiteral("Fred");
    Prefs().AutoRestore = false;  // Anna's preferences were read: AutoRestore is on by default
    QueuedMessageAnswers() = {2};
    ChangePlayers(100);
    EXPECT_EQ(ShownTitles(), QStringList{QStringLiteral("Change Players")});
    EXPECT_EQ(Core().PlayerName, QStringLiteral("Fred"));
    EXPECT_EQ(window.rebuilt, 1);
}

// The Player menu is built for the player who is current when it is rebuilt: after a change by the
// player window its last rebuild must be for the arriving player, and a change of name then renames
// that player, never the one who left.
TEST_F(PlayerSwitchTest, AfterAChangeByMenuThePlayerMenuIsTheArrivingPlayers) {
    MakePlayers({"fred.psb", "anna.psb"});
    LoadPlayerScoreboard();
    struct PlayerMenuRecorder final : MainWindowNeighbour {
        QStringList builtFor;
        void SetPlayerMenu() override { builtFor << Core().PlayerName; }
    } window;
    Neighbours().mainWindow = &window;
    Choose(QStringLiteral("Anna"));
    ChangePlayers(1);
    ASSERT_EQ(Core().PlayerName, QStringLiteral("Anna"));
    ASSERT_FALSE(window.builtFor.isEmpty());
    EXPECT_EQ(window.builtFor.last(), QStringLiteral("Anna"));

    WhenTheWindowIsUp([](SwitchForm& w) {
        w.Text1.SetText(QStringLiteral("bea"));
        w.cmdAddOK.Click();
    });
    SwitchPlayers(99);
    EXPECT_EQ(Core().PlayerName, QStringLiteral("Bea"));
    EXPECT_EQ(ScoreFolderFiles(), (QStringList{QStringLiteral("bea.psb"), QStringLiteral("fred.psb")}));
    EXPECT_EQ(window.builtFor.last(), QStringLiteral("Bea"));
}

TEST_F(PlayerSwitchTest, CancelLeavesEverythingAsItWas) {
    FredHasPlayed();
    cardAreas->statusItems.clear();
    WhenTheWindowIsUp([](SwitchForm& w) { w.cmdCancel.Click(); });
    ChangePlayers(1);
    EXPECT_EQ(Core().PlayerName, QStringLiteral("Fred"));
    EXPECT_EQ(Game().RoundNumber, 2);
    EXPECT_TRUE(QFile::exists(SavedGameFile()));
    EXPECT_FALSE(Scores().SwitchingPlayers);
    EXPECT_TRUE(gameFlow.calls.isEmpty());
    EXPECT_FALSE(cardAreas->statusItems.contains(QStringLiteral("ClearDisplay(1)")));
}

TEST_F(PlayerSwitchTest, AChangeByMenuSaysGoodbyeReadsThePreferencesAndWaitsForTheStart) {
    MakePlayers({"fred.psb", "anna.psb"});
    LoadPlayerScoreboard();
    Audio().SpeechData.SpeechModeType = 1;
    Choose(QStringLiteral("Anna"));
    ChangePlayers(1);
    const QStringList& spoken = RemarkCalls();
    const auto farewell = spoken.indexOf(QStringLiteral("GetRandomText(12)"));
    const auto greeting = spoken.indexOf(QStringLiteral("GetRandomText(2)"));
    ASSERT_GE(farewell, 0);
    EXPECT_GT(greeting, farewell);
    EXPECT_TRUE(TableLayout().AwaitingStartClick);
    EXPECT_FALSE(TableLayout().DisplayFrozen);
    EXPECT_TRUE(Game().NoRoundInPlay);
    // Her toolbar as her start shows it: built, and shown (she has it by default) for the layout to
    // put her arrangement back.
    EXPECT_TRUE(TheMainWindowDouble().calls.contains(QStringLiteral("LoadToolBar")));
    EXPECT_TRUE(TheMainWindowDouble().calls.contains(QStringLiteral("ShowToolbar")));
    EXPECT_TRUE(TheMainWindowDouble().toolbarVisible);
    EXPECT_TRUE(AnimationCalls().contains(QStringLiteral("AutoMouseToStart")));
    EXPECT_EQ(gameFlow.calls, (QStringList{QStringLiteral("SetPlayStatus(1)"), QStringLiteral("ShowStatusDisplay(1)")}));

    IniWrite(QStringLiteral("Fred"), QStringLiteral("AutoStart"), true, false);  // read with Fred's preferences
    IniWrite(QStringLiteral("Fred"), QStringLiteral("EnableToolbar"), false, true);
    TableLayout().AwaitingStartClick = false;
    Choose(QStringLiteral("Fred"));
    ChangePlayers(1);
    EXPECT_TRUE(gameFlow.calls.contains(QStringLiteral("StartRound(False)")));
    EXPECT_FALSE(TheMainWindowDouble().toolbarVisible) << "Fred has none";
}

// A saved game that does not resume is told and set aside beside the scoreboard, never deleted, and
// the box says where it was kept: one of another version, a damaged one, and whatever stands in its
// place that is no ordinary file of its own (a link leading anywhere, a folder, a pipe), which is
// never passed over in silence.
TEST_F(PlayerSwitchTest, ASavedGameThatDoesNotResumeIsToldAndSetAside) {
    const QString decoy = InScores(QStringLiteral("../decoy.psk"));
    WriteFile(decoy, "5\r\n1\r\n10\r\nrubbish\r\n");
    QByteArray written;  // the record a case wrote in the saved game's place
    const auto record = [&written](const QByteArray& bytes) {
        return [&written, bytes](const QString& p) {
            written = bytes;
            WriteFile(p, bytes);
            return true;
        };
    };
    const struct {
        const char* name;
        std::function<bool(const QString&)> make;
        const char* why;
    } cases[] = {
        {"version", record("4\r\n"), "Backup File Version Mismatch"},
        {"damaged", record("5\r\n1\r\n10\r\nrubbish\r\n"), "Backup File Is Corrupt"},
        {"link_to_a_file", [&decoy](const QString& p) { return QFile::link(decoy, p); }, "Backup File Is Corrupt"},
        {"link_to_nothing", [](const QString& p) { return QFile::link(p + QStringLiteral(".gone"), p); }, "Backup File Is Corrupt"},
        {"folder", [](const QString& p) { return QDir().mkpath(p + QStringLiteral("/inside")); }, "Backup File Is Corrupt"},
        {"pipe", [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; }, "Backup File Is Corrupt"},
    };
    MakePlayers({"fred.psb", "anna.psb"});
    LoadPlayerScoreboard();
    Prefs().AutoRestore = true;
    const QString saved = InScores(QStringLiteral("anna.psk"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& aside :
             QDir(Core().ScoreboardFolder).entryList({QStringLiteral("anna.psk.damaged-*")}, QDir::AllEntries | QDir::System)) {
            QFile::remove(InScores(aside));
            QDir(InScores(aside)).removeRecursively();
        }
        ShownMessages().clear();
        Core().PlayerName = QStringLiteral("Fred");
        ASSERT_TRUE(c.make(saved));
        const bool wasLink = QFileInfo(saved).isSymLink();
        const bool wasFolder = QFileInfo(saved).isDir();
        const bool wasRecord = !wasLink && QFileInfo(saved).isFile();
        Choose(QStringLiteral("Anna"));
        ChangePlayers(1);
        const QStringList aside = QDir(Core().ScoreboardFolder).entryList({QStringLiteral("anna.psk.damaged-*")}, QDir::AllEntries | QDir::System);
        ASSERT_EQ(aside.size(), 1);
        ASSERT_EQ(ShownMessages().size(), 1u);
        EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("Cannot resume game in progress\r\n\r\nThe saved game\r\n") +
                                                  EscapeAmpersands(saved) + QStringLiteral("\r\nwas kept as\r\n") +
                                                  EscapeAmpersands(InScores(aside[0])));
        EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Zodazoda & Ruvuduz ") + QLatin1String(c.why));
        EXPECT_FALSE(QFileInfo(saved).exists() || QFileInfo(saved).isSymLink()) << "nothing left in its place";
        const QFileInfo kept(InScores(aside[0]));
        EXPECT_EQ(kept.isSymLink(), wasLink) << "moved whole";
        EXPECT_EQ(kept.isDir(), wasFolder);
        if (wasRecord) {
            EXPECT_EQ(ReadFile(InScores(aside[0])), written);
        }
        EXPECT_EQ(ListedPlayers(), (QStringList{QStringLiteral("Anna"), QStringLiteral("Fred")})) << "no player's file";
    }
    EXPECT_EQ(ReadFile(decoy), QByteArray("5\r\n1\r\n10\r\nrubbish\r\n")) << "the link's target is untouched";
}

TEST_F(PlayerSwitchTest, AResumedGameGoesOnWhereItStood) {
    MakePlayers({"fred.psb", "anna.psb"});
    // Anna left a round of her first game in play.
    Core().PlayerName = QStringLiteral("Anna");
    LoadPlayerScoreboard();
    Prefs().AutoStart = true;  // dealt without the start button
    NewDeal();
    Prefs().AutoStart = false;
    // The first trick led by the player and won: the player is to take first.
    ASSERT_TRUE(PlayerWinsTheFirstTrick());
    WriteBackup(kSavedGameKind);
    ASSERT_TRUE(QFile::exists(InScores(QStringLiteral("anna.psk"))));
    Core().PlayerName = QStringLiteral("Fred");
    LoadPlayerScoreboard();
    Game().NoRoundInPlay = true;
    ShownMessages().clear();
    Choose(QStringLiteral("Anna"));
    ChangePlayers(1);
    EXPECT_TRUE(ShownMessages().empty()) << "the saved game resumes without a word";
    EXPECT_EQ(Game().PlayStatus, kStatusPlayerTakes);
    // The table and its status bar were emptied for the change: the prompt comes back.
    const QStringList statuses = gameFlow.calls.filter(QStringLiteral("SetPlayStatus("));
    ASSERT_FALSE(statuses.isEmpty());
    EXPECT_EQ(statuses.back(), CallText("SetPlayStatus", kStatusPlayerTakes)) << "the status bar asks for the turn resumed";
    EXPECT_TRUE(QFile::exists(InScores(QStringLiteral("anna.psk")))) << "the file stays";
    EXPECT_FALSE(Game().NoRoundInPlay);
    EXPECT_TRUE(AnimationCalls().contains(QStringLiteral("AutoMouseToDeck")));
    EXPECT_TRUE(testing::RemarkCalls().contains(QStringLiteral("GetRandomText(24)")));
    EXPECT_FALSE(gameFlow.calls.contains(QStringLiteral("StartRound(False)")));
}

TEST_F(PlayerSwitchTest, AnAutomaticModeTakesTheSeatAndGivesItBack) {
    MakePlayers({"fred.psb"});
    LoadPlayerScoreboard();
    AutoState().AutoActive = true;
    TableLayout().AwaitingStartClick = true;
    ChangePlayers(2);
    EXPECT_FALSE(TableLayout().AwaitingStartClick);
    EXPECT_TRUE(gameFlow.calls.contains(QStringLiteral("StartRound(False)")));
    EXPECT_TRUE(ShownMessages().empty());

    AutoState().AutoActive = false;
    gameFlow.calls.clear();
    TableLayout().AwaitingStartClick = true;
    ChangePlayers(3);
    EXPECT_TRUE(DeckBox().Visible()) << "the stock shown";
    EXPECT_FALSE(gameFlow.calls.contains(QStringLiteral("StartRound(False)")));
}

TEST_F(PlayerSwitchTest, ARenameIsAnnounced) {
    MakePlayers({"player.psb"});
    Core().PlayerName = QStringLiteral("Player");
    WhenTheWindowIsUp([](SwitchForm& w) {
        w.Text1.SetText(QStringLiteral("fred"));
        w.cmdAddOK.Click();
    });
    SwitchPlayers(99);
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("Your new name is \"Fred\"."));
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Named Changed"));
    EXPECT_TRUE(SoundCalls().contains(QStringLiteral("SpeakOut(0, You are now called Fred)")));
    EXPECT_EQ(ScoreFolderFiles(), QStringList{QStringLiteral("fred.psb")});
}

}  // namespace
}  // namespace rvz::testing
