/*
 * Runs the program's start-up against neighbours that record their calls, and checks what it
 * leaves behind: the log, stored settings, messages, files and process ends. A test plants
 * arguments, stored values or files first, then calls Start(), which loads the main window and
 * arms Timer2; RunPostLoad() lets the step after loading run. The load handler works once per core
 * state, so a test with several starts calls ResetCore() and NewMainWindow() between them, or
 * rebuilds the whole fixture. Ending the process only adds a code to the fixture's list, so checks
 * can follow a start that gave up.
 */
#include "core/build_date.h"
#include "core/entry.h"
#include "core/error_report.h"
#include "core/files.h"
#include "core/startup.h"
#include "core/state.h"
#include "platform/file_bytes.h"
#include "platform/folders.h"
#include "platform/events.h"
#include "platform/instance.h"
#include "platform/registry.h"
#include "platform/screen.h"
#include "startup_fixture.h"
#include "support/entries_made.h"
#include "support/special_entries.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <functional>

#include <unistd.h>

#include <gtest/gtest.h>

namespace rvz {
namespace {

using testing::ShownMessages;

class StartupSequenceTest : public testing::StartupTest {};

// The whole log of an undisturbed start, compared entry by entry, so a step added, dropped or
// moved in the start-up has to be changed here too. Tests of a start that stops early look only at
// the last line, which is one of these texts.
const QStringList kNormalStart = {
    QStringLiteral("Build ") + QString::fromLatin1(BuildText()),
    QStringLiteral("Windows Linux"),
    QStringLiteral("Getting System Details"),
    QStringLiteral("Checking Fonts"),
    QStringLiteral("Main Loaded"),
    QStringLiteral("Displaying Intro Splash"),
    QStringLiteral("Checking Registry"),
    QStringLiteral("Writing Registry Start Info"),
    QStringLiteral("Checking Help File"),
    QStringLiteral("Setting Game Menu"),
    QStringLiteral("Examining Download Area"),
    QStringLiteral("Checking Card Images"),
    QStringLiteral("Defining Help Type"),
    QStringLiteral("Checking AutoResume"),
    QStringLiteral("Setting Initial Colors"),
    QStringLiteral("Setting Window Dimensions"),
    QStringLiteral("Loading Card Images"),
    QStringLiteral("Checking Safe Mode Status"),
    QStringLiteral("Initializing Player"),
    QStringLiteral("Examining Registry..."),
    QStringLiteral("Seeking Speech Engines"),
    QStringLiteral("Checking Speech Recognition"),
    QStringLiteral("Reading Preferences"),
    QStringLiteral("Loading Button Images"),
    QStringLiteral("Setting Mousepointer"),
    QStringLiteral("Preparing Main Window"),
    QStringLiteral("Displaying Main Window"),
};

// Checked in two halves. When Start() returns, loading is complete but the step after it is only
// armed: StartupComplete is set, FullyStarted is not, and RunState is 1. RunPostLoad() then lets
// Timer2 fire, after which the timer is off, the window is visible and RunState is 2.
TEST_F(StartupSequenceTest, ANormalStartLogsEveryStepAndArmsTheStepAfterLoading) {
    Root().Write(QStringLiteral("documents/Farrowdale Games/Zodazoda & Ruvuduz/rivivid.log"), "the last start\r\n");
    Start();
    EXPECT_EQ(Log(), kNormalStart) << "the log of the last start is replaced";
    const CoreState& s = Core();
    EXPECT_TRUE(s.StartupComplete);
    EXPECT_FALSE(s.FullyStarted);
    EXPECT_EQ(main->Timer2.Interval(), 1);
    EXPECT_TRUE(main->Timer2.Enabled());
    EXPECT_FALSE(main->isVisible()) << "the window stays hidden during the start-up";
    // A second copy finds this one loading.
    EXPECT_EQ(prefs.Stored(QStringLiteral("Rovavuzi"), QStringLiteral("RunState")), QStringLiteral("1"));
    // The stored identity is that of this very process, because the start under test runs inside
    // it.
    EXPECT_EQ(prefs.Stored(QStringLiteral("Rovavuzi"), QStringLiteral("RunningHwnd")), QString::number(instance::OwnIdentity()));
    EXPECT_EQ(prefs.Stored(QStringLiteral("Rovavuzi"), QStringLiteral("BuildNumber")), QString::fromLatin1(BuildText()));
    EXPECT_EQ(prefs.Stored({}, QStringLiteral("LastGameRun")), QStringLiteral("Rovavuzi"));
    EXPECT_EQ(prefs.Stored({}, QStringLiteral("CheckSprec")), QStringLiteral("1")) << "the probe ran and finished";
    EXPECT_TRUE(prefs.calls.contains(QStringLiteral("ReadOptions")));
    EXPECT_TRUE(gameFlow.calls.contains(QStringLiteral("SwitchPlayers(1)")));
    EXPECT_TRUE(gameFlow.calls.contains(QStringLiteral("SetPlayStatus(1)")));
    EXPECT_EQ(s.PlayerName, QStringLiteral("Player"));
    EXPECT_EQ(s.DefaultFontSize, table.statusBarFontSize);

    ASSERT_TRUE(RunPostLoad());
    EXPECT_FALSE(main->Timer2.Enabled());
    EXPECT_TRUE(gameFlow.calls.contains(QStringLiteral("FinishLoading")));
    EXPECT_TRUE(main->isVisible()) << "the game flow shows the window";
    EXPECT_EQ(prefs.Stored(QStringLiteral("Rovavuzi"), QStringLiteral("RunState")), QStringLiteral("2"));
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_TRUE(ended.empty());
}

// A sound subsystem whose engine check fails.
class FailingEngines final : public SoundNeighbour {
public:
    // Raises in the middle of the start-up, at a step that has others both before and after it in
    // the normal log.
    void CheckEngines() override { Raise(err::InvalidCall); }
};

TEST_F(StartupSequenceTest, AStartStoppedByAnErrorLogsTheStepThatFailed) {
    FailingEngines failing;
    // Only the pointer is exchanged. The fixture's own sound object stays alive and is put back at
    // the end of the test, because this local one is destroyed there.
    Neighbours().sound = &failing;
    Start();
    const QStringList log = Log();
    ASSERT_FALSE(log.isEmpty());
    // A step is logged before its work is done, so the last line names the step that failed and
    // not the last one that succeeded. "Checking Speech Recognition", next in a normal start, must
    // not appear.
    EXPECT_EQ(log.last(), QStringLiteral("Seeking Speech Engines"));
    ASSERT_FALSE(ReportedErrors().empty());
    EXPECT_EQ(ReportedErrors().back().location, QStringLiteral("Rovavuzi:Form_Load"));
    EXPECT_EQ(ReportedErrors().back().line, 26);
    // Both checks matter: the start is not marked complete, and the timer stays off, so the step
    // after loading cannot run on a half-made state.
    EXPECT_FALSE(Core().StartupComplete);
    EXPECT_FALSE(main->Timer2.Enabled());
    Neighbours().sound = &sound;
}

// Calls the handler a second time directly, without resetting the core. The engine probe serves as
// the witness: if its count has not grown, the second call did not repeat the start-up's work.
TEST_F(StartupSequenceTest, TheLoadHandlerRunsOnce) {
    Start();
    const int probes = static_cast<int>(sound.calls.count(QStringLiteral("CheckEngines")));
    MainForm_Load();
    EXPECT_EQ(sound.calls.count(QStringLiteral("CheckEngines")), probes);
}

// The arguments must be exactly one item, "/S" in either case. A leading blank makes it another
// text, and a second argument spoils it even though the first one matches.
TEST_F(StartupSequenceTest, OnlySlashSAloneStartsAsleep) {
    struct Case {
        QStringList arguments;
        bool asleep;
    };
    const Case cases[] = {
        {{QStringLiteral("/S")}, true},
        {{QStringLiteral("/s")}, true},
        {{QStringLiteral(" /S")}, false},
        {{QStringLiteral("/S"), QStringLiteral("now")}, false},
        {{}, false},
    };
    for (const Case& c : cases) {
        // Without the reset, the second pass would find the load already run and would check the
        // result of the first.
        ResetCore();
        Core().ProgramArguments = c.arguments;
        Start();
        EXPECT_EQ(Core().StartAsleep, c.asleep) << c.arguments.join(QLatin1Char('|')).toStdString();
        // Made ready for the next pass; the first pass uses the window that SetUp built.
        NewMainWindow();
    }
}

TEST_F(StartupSequenceTest, ASleepingStartPlacesTheWindowOutOfSightAndSleepsWithoutTheAdvisory) {
    prefs.stored[prefs.Key({}, QStringLiteral("LastUpdateAdvisory"))] = QStringLiteral("1");
    Core().ProgramArguments = {QStringLiteral("/S")};
    // The fixture's tray reports itself unavailable by default, and this test needs the icon to be
    // shown.
    trayAvailable = true;
    Start();
    // Left is measured in twips and the screen in pixels, hence the factor. With 1920 pixels of 15
    // twips each, the left edge must be at 28800 or beyond, so that no part of the window shows.
    EXPECT_GE(main->Left(), screen::Width() * Core().TwipsPerPixelX);
    ASSERT_TRUE(RunPostLoad());
    // The program goes to sleep through the menu's quit handler, the same one that could ask "Are
    // You Sure?", so the empty message list below also shows that the question was left out.
    EXPECT_TRUE(mainWindow.calls.contains(QStringLiteral("ClickmenuQuit")));
    EXPECT_TRUE(ShownMessages().empty()) << "no advisory, no \"Are You Sure?\"";
    EXPECT_EQ(trayShown.last(), QStringLiteral("Rovavuzi &&& Rorizid (Sleeping)"));
    EXPECT_FALSE(main->isVisible());
}

// One command line and the state it has to leave. In commandAfter, "newfilecreated" means the
// start made the scoreboard itself. An empty text means either that an existing one was taken or
// that the name was refused, so switchedIn has to tell these two apart. An unchanged text means
// that no hand-over was recognised at all.
struct HandOverCase {
    const char* commandLine;
    bool existing;             // fred.psb is in the scoreboard folder beforehand
    bool switchedIn;
    const char* player;        // NextPlayerName afterwards
    const char* commandAfter;  // CommandLine afterwards
};

// A hand-over is a scoreboard's name followed by "!SWITCH!". The letters' case does not matter on
// the way in: "FRED.PSB" and "fred.psb" both give the player Fred and the file fred.psb. The
// marker alone has 8 characters and is left as it stands, while "fred!SWITCH!" has 12, is
// recognised as a hand-over and then refused for want of a dot.
TEST_F(StartupSequenceTest, AHandOverTakesOnlyOneOfOurScoreboards) {
    const QString elsewhere = Root().File(QStringLiteral("elsewhere"));
    QDir().mkpath(elsewhere);
    const HandOverCase cases[] = {
        {"FRED.PSB!SWITCH!", false, true, "Fred", "newfilecreated"},
        {"FRED.PSB!SWITCH!", true, true, "Fred", ""},
        {"fred.psb!SWITCH!", false, true, "Fred", "newfilecreated"},
        {"fred!SWITCH!", false, false, "", ""},                  // no dot: no name
        {"!SWITCH!", false, false, "", "!SWITCH!"},              // not longer than 8
        {"fred.txt!SWITCH!", false, false, "", ""},              // not a scoreboard
        {"<elsewhere>/fred.psb!SWITCH!", false, false, "", ""},  // outside the scoreboard folder
        {"freddyboy.psb!SWITCH!", false, false, "", ""},         // more than 8 letters
        {"fr ed.psb!SWITCH!", false, false, "", ""},             // a blank
    };
    for (const HandOverCase& c : cases) {
        ResetCore();
        // An earlier pass may have made fred.psb, and a case that expects "newfilecreated" must
        // not find it there.
        QFile::remove(ScoreboardFile(QStringLiteral("fred.psb")));
        QFile::remove(ScoreboardFile(QStringLiteral("freddyboy.psb")));
        if (c.existing) Root().Write(QStringLiteral("documents/Farrowdale Games/Zodazoda & Ruvuduz/fred.psb"), "scores");
        // The folder's path is known only at run time, so the table carries a placeholder for it.
        Core().ProgramArguments = {QString::fromLatin1(c.commandLine).replace(QStringLiteral("<elsewhere>"), elsewhere)};
        Start();
        const CoreState& s = Core();
        const std::string label = c.commandLine;
        EXPECT_EQ(s.SwitchedIn, c.switchedIn) << label;
        EXPECT_EQ(s.NextPlayerName, QString::fromLatin1(c.player)) << label;
        EXPECT_EQ(s.CommandLine, QString::fromLatin1(c.commandAfter)) << label;
        // The file may exist for two reasons only: it was planted, or the start reports having
        // made it. A refused name must therefore leave no scoreboard behind.
        EXPECT_EQ(Exists(QStringLiteral("fred.psb")), c.existing || QLatin1String(c.commandAfter) == QLatin1String("newfilecreated"))
            << label;
        if (c.existing) {
            // Taking over an existing scoreboard must not empty or rewrite it.
            EXPECT_EQ(Root().Read(QStringLiteral("documents/Farrowdale Games/Zodazoda & Ruvuduz/fred.psb")), "scores");
        }
        NewMainWindow();
    }
    // The refused full path must not have caused a file to be made in the other folder either.
    EXPECT_FALSE(QFile::exists(elsewhere + QStringLiteral("/fred.psb")));
}

// A first letter whose usual capital is two letters ("ß", "SS") keeps its form: the player
// handed over is the one whose scoreboard was named, never a longer name with other files.
TEST_F(StartupSequenceTest, AHandOverKeepsAFirstLetterWhoseCapitalIsTwoLetters) {
    Core().ProgramArguments = {QStringLiteral("\u00DFanne.psb!SWITCH!")};
    Start();
    EXPECT_TRUE(Core().SwitchedIn);
    EXPECT_EQ(Core().NextPlayerName, QStringLiteral("\u00DFanne"));
    EXPECT_TRUE(Exists(QStringLiteral("\u00DFanne.psb")));
    // This is the file that would appear if the name were capitalised to "SSanne" and then put in
    // lower case for the file.
    EXPECT_FALSE(Exists(QStringLiteral("ssanne.psb")));
}

// Puts something other than an ordinary file at the scoreboard's path and hands it over, once by
// bare name and once by full path. Each time the start must go on with the default player, as if
// no hand-over had been asked for.
TEST_F(StartupSequenceTest, AHandOverNeverFollowsALinkAndUsesTheNameItChecked) {
    const QString outside = Root().File(QStringLiteral("outside.txt"));
    Root().Write(QStringLiteral("outside.txt"), "not a scoreboard");
    const QString board = ScoreboardFile(QStringLiteral("fred.psb"));
    // The makers run later, inside the loop, each on a path that has just been cleared. That is
    // why the folder "elsewhere" can be created after this table and still be there when the link
    // to it is made.
    const std::function<void()> links[] = {
        [&] { QFile::link(outside, board); },                                         // to a file outside
        [&] { QFile::link(Root().File(QStringLiteral("gone.psb")), board); },         // dangling
        [&] { QFile::link(Root().File(QStringLiteral("elsewhere")), board); },        // to a folder
        [&] { QDir().mkpath(board); },                                                // a folder itself
    };
    QDir().mkpath(Root().File(QStringLiteral("elsewhere")));
    for (const auto& make : links) {
        for (const QString& commandLine : {QStringLiteral("fred.psb!SWITCH!"), board + QStringLiteral("!SWITCH!")}) {
            ResetCore();
            // Two calls, because remove() takes away a file or a link and rmdir() an empty folder.
            // Whichever does not fit what the last pass left simply fails, and its result is not
            // looked at.
            QFile::remove(board);
            QDir().rmdir(board);
            make();
            Core().ProgramArguments = {commandLine};
            Start();
            EXPECT_FALSE(Core().SwitchedIn) << qPrintable(commandLine);
            EXPECT_EQ(Core().PlayerName, QStringLiteral("Player"));
            NewMainWindow();
        }
    }
    QFile::remove(board);
    QDir().rmdir(board);
    // Writing through the first link would have changed this file, and creating a scoreboard
    // through the dangling one would have made gone.psb.
    EXPECT_EQ(Root().Read(QStringLiteral("outside.txt")), "not a scoreboard");
    EXPECT_FALSE(QFile::exists(Root().File(QStringLiteral("gone.psb"))));

    // A name whose lower case is longer than itself: the file made is the checked player's own.
    ResetCore();
    // U+0130 in lower case becomes "i" and a combining dot, so this name of two characters grows
    // to three. A name checked in one form and used in the other would lead to two different
    // files.
    Core().ProgramArguments = {QStringLiteral("a\u0130.psb!SWITCH!")};
    Start();
    // Whether such a name is taken or refused is left open. Only if it is taken must the new file
    // match the player's name.
    if (Core().SwitchedIn) {
        EXPECT_EQ(Core().CommandLine, QStringLiteral("newfilecreated"));
        EXPECT_TRUE(Exists(Core().PlayerName.toLower() + QStringLiteral(".psb"))) << qPrintable(Core().PlayerName);
    }
    // Holds for both outcomes: any scoreboard present belongs to the current player, which after a
    // refusal may be the default one. An empty folder passes as well.
    for (const QString& name : QDir(Core().ScoreboardFolder).entryList({QStringLiteral("*.psb")}, QDir::Files))
        EXPECT_EQ(name, Core().PlayerName.toLower() + QStringLiteral(".psb")) << "no other scoreboard made";
}

// The planted text is a path and would lead out of the scoreboard folder if it were joined to it.
// The check is on AutoResume: a usable last player such as Fred turns it to -1, as a later test
// shows, so 0 here means that the stored name did not count.
TEST_F(StartupSequenceTest, AStoredLastPlayerThatIsNoPlayersNameIsIgnored) {
    prefs.stored[prefs.Key(QStringLiteral("Rovavuzi"), QStringLiteral("LastPlayer"))] = QStringLiteral("../../etc");
    Start();
    EXPECT_EQ(prefs.Stored(QStringLiteral("Rovavuzi"), QStringLiteral("AutoResume")), QStringLiteral("0"));
}

TEST_F(StartupSequenceTest, ASettingsFileSetAsideIsToldAtTheStart) {
    Root().Write(QStringLiteral("config/Farrowdale Games/registry.json"), "{ damaged");
    // Comes after the write, so that the start meets the damaged file and not what the store held
    // before.
    registry::Reset();
    Start();
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Zodazoda & Ruvuduz - Settings"));
    EXPECT_TRUE(ShownMessages()[0].message.contains(QStringLiteral("is damaged. It was kept as\n")));
    EXPECT_TRUE(ShownMessages()[0].message.contains(QStringLiteral("/config/Farrowdale Games/registry.json")));
    EXPECT_TRUE(Core().StartupComplete) << "the start goes on";
}

// Two writes fail, one before and one after the step that follows loading, yet only a single
// message may appear. The failed writes return false and do not stop the game.
TEST_F(StartupSequenceTest, SettingsThatCannotBeSavedAreToldOnceAndTheGameGoesOn) {
    // The store's folder cannot be made: a file stands where it would go.
    Root().Write(QStringLiteral("config/Farrowdale Games"), "a file");
    registry::Reset();
    // Goes in by the program's entry and not by Start(), so the fixture does not take the lock
    // beforehand.
    Main();
    EXPECT_FALSE(registry::WriteText(QStringLiteral("Software"), QStringLiteral("x"), QStringLiteral("1")));
    ASSERT_TRUE(RunPostLoad());
    EXPECT_FALSE(registry::WriteText(QStringLiteral("Software"), QStringLiteral("x"), QStringLiteral("2")));
    // Gives a second message, if one were wrongly queued, the time to appear before they are
    // counted.
    Wait(50);
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_TRUE(ShownMessages()[0].message.startsWith(QStringLiteral("The settings cannot be saved to")));
    EXPECT_TRUE(ShownMessages()[0].message.contains(QStringLiteral("its folder could not be made")));
}

// The path is accepted because its folder is the scoreboard folder itself; the same form with
// another folder is refused in the table above. The player keeps the capital, Anna, while the file
// made is anna.psb.
TEST_F(StartupSequenceTest, AHandOverByFullPathInsideTheScoreboardFolderIsTaken) {
    Core().ProgramArguments = {ScoreboardFile(QStringLiteral("Anna.psb")) + QStringLiteral("!SWITCH!")};
    // Selects spoken announcements: the new scoreboard is then announced by SpeakOut, and the
    // entry sound is left out.
    sound.speechModeType = 1;
    Start();
    EXPECT_EQ(Core().PlayerName, QStringLiteral("Anna"));
    EXPECT_EQ(Core().CommandLine, QStringLiteral("newfilecreated"));
    EXPECT_TRUE(Exists(QStringLiteral("anna.psb")));
    // The recorded call is compared as a whole, so the text has to match exactly, including the
    // missing blank before the name.
    EXPECT_TRUE(sound.calls.contains(QStringLiteral("SpeakOut(0, new scoreboard forAnna)")));
    EXPECT_FALSE(sound.calls.contains(QStringLiteral("PlaySoundEffect(, False, False)"))) << "no entry sound";
}

// Removes one of the two pictures that SetUp planted; a single missing file is enough. The
// recorded process end returns to its caller, so the last log line also shows that the start-up
// stops by itself and runs no further step.
TEST_F(StartupSequenceTest, MissingInstallationFilesEndTheProgramAfterTheMessage) {
    QFile::remove(Root().File(QStringLiteral("program/cards/allbutts.png")));
    Start();
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_TRUE(ShownMessages()[0].message.startsWith(QStringLiteral("Critical installation files are missing:")));
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Zodazoda & Ruvuduz Installation Error - Cannot Proceed"));
    EXPECT_EQ(ended, std::vector<int>{1});
    EXPECT_TRUE(Core().ProgramFinished) << "through the orderly shut-down";
    EXPECT_EQ(Log().last(), QStringLiteral("Main Loaded"));
    EXPECT_FALSE(main->Timer2.Enabled());
}

// Here the files are present but the table fails to load them. The exit code is 1 as for missing
// files, but ProgramFinished stays false, because this end does not pass through the orderly
// shut-down.
TEST_F(StartupSequenceTest, CardImagesThatDoNotLoadEndTheProgramAtOnce) {
    table.loadCardsResult = false;
    Start();
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Zodazoda & Ruvuduz Installation Error"));
    EXPECT_TRUE(ShownMessages()[0].message.startsWith(QStringLiteral("INSTALLATION ERROR")));
    EXPECT_EQ(ended, std::vector<int>{1});
    EXPECT_FALSE(Core().ProgramFinished) << "no shut-down sequence";
    EXPECT_EQ(Log().last(), QStringLiteral("Loading Card Images"));
}

// Declining is the player's choice and no failure, so the exit code is 0 and not 1. The start must
// stop before the preferences are read.
TEST_F(StartupSequenceTest, QuittingAtTheSafeModeQuestionEndsTheProgram) {
    prefs.safeModeAnswer = false;
    Start();
    EXPECT_EQ(ended, std::vector<int>{0});
    EXPECT_EQ(Log().last(), QStringLiteral("Checking Safe Mode Status"));
    EXPECT_FALSE(prefs.calls.contains(QStringLiteral("ReadOptions")));
}

// With no last player stored, the setting becomes 0; with Fred stored, it becomes -1 and
// prefs.autoResume is true.
TEST_F(StartupSequenceTest, AutoResumeIsSettledOnceFromTheLastPlayer) {
    Start();
    EXPECT_EQ(prefs.Stored(QStringLiteral("Rovavuzi"), QStringLiteral("AutoResume")), QStringLiteral("0"));

    ResetCore();
    // Also removes the AutoResume value that the first start has just stored, so that the second
    // one has to decide afresh.
    prefs.stored.clear();
    prefs.stored[prefs.Key(QStringLiteral("Rovavuzi"), QStringLiteral("LastPlayer"))] = QStringLiteral("Fred");
    NewMainWindow();
    Start();
    EXPECT_EQ(prefs.Stored(QStringLiteral("Rovavuzi"), QStringLiteral("AutoResume")), QStringLiteral("-1"));
    EXPECT_TRUE(prefs.autoResume);
}

// Follows the stored CheckSprec value. A probe that finishes leaves 1, as the normal start shows;
// the 2 planted here is taken as a probe that never came back. The start then skips the probe,
// reports it after loading and stores 3, and with 3 stored the next start stays silent but still
// shows the menu item.
TEST_F(StartupSequenceTest, AStalledRecogniserProbeIsSkippedAndReportedOnce) {
    prefs.stored[prefs.Key({}, QStringLiteral("CheckSprec"))] = QStringLiteral("2");
    Start();
    EXPECT_FALSE(sound.calls.contains(QStringLiteral("CheckSpeechRec")));
    EXPECT_FALSE(Log().contains(QStringLiteral("Checking Speech Recognition")));
    ASSERT_TRUE(RunPostLoad());
    ASSERT_FALSE(ShownMessages().empty());
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Speech System Recognition Error"));
    EXPECT_EQ(prefs.Stored({}, QStringLiteral("CheckSprec")), QStringLiteral("3"));
    EXPECT_TRUE(mainWindow.calls.contains(QStringLiteral("ShowSpeechRecCheckItem")));

    // The next start keeps the item and says nothing.
    ResetCore();
    // Messages and calls are emptied so that the checks below see only the second start. The
    // stored settings are kept on purpose, because the 3 among them is what silences the message.
    ShownMessages().clear();
    mainWindow.calls.clear();
    NewMainWindow();
    Start();
    ASSERT_TRUE(RunPostLoad());
    for (const testing::ShownMessage& m : ShownMessages()) EXPECT_NE(m.title, QStringLiteral("Speech System Recognition Error"));
    EXPECT_TRUE(mainWindow.calls.contains(QStringLiteral("ShowSpeechRecCheckItem")));
}

// Each case stores a position and starts anew. The position is used only if the player wants it
// kept and both numbers are plausible; one bad number discards the pair, so {300, -450} does not
// keep its good left edge but is centred.
TEST_F(StartupSequenceTest, TheWindowReturnsToItsPlaceOnlyWhenKeptAndOnTheScreen) {
    main->Move(0, 0, 9600, 7200);
    const int screenWidth = static_cast<int>(table.RealScreenWidth());
    struct Case {
        bool hold;
        int left, top;
        bool placed;
    };
    const Case cases[] = {
        {true, 300, 450, true},
        {false, 300, 450, false},
        {true, screenWidth - 100, 450, false},  // its middle would be off the screen
        {true, -1, -1, false},                  // left while minimised or maximised
        // Numbers no version stores (a file edited by hand, a damaged one) read as not stored.
        {true, 300, -450, false},               // its top above the screen
        {true, 300, -999, false},               // no top stored
        {true, 300, 0, false},
        {true, -7000, 450, false},
        {true, 300, 2000000000, false},
    };
    for (const Case& c : cases) {
        ResetCore();
        prefs.holdWindowPos = c.hold;
        // Stored under "Player", the name a start takes when nobody is handed over or resumed.
        prefs.stored[prefs.Key(QStringLiteral("Player"), QStringLiteral("LastMainLeft"))] = QString::number(c.left);
        prefs.stored[prefs.Key(QStringLiteral("Player"), QStringLiteral("LastMainTop"))] = QString::number(c.top);
        NewMainWindow();
        Start();
        // The expected left edge in twips: half of what the screen's width leaves over beside the
        // window.
        const int centred = static_cast<int>(RoundHalfEven((table.RealScreenWidth() - main->Width()) / 2));
        if (c.placed) {
            EXPECT_EQ(main->Left(), c.left);
            EXPECT_EQ(main->Top(), c.top);
        } else {
            // The window may land on a whole pixel, so its left edge can differ from the exact
            // number of twips by up to one pixel.
            EXPECT_NEAR(main->Left(), centred, Core().TwipsPerPixelX) << c.left;
            EXPECT_GE(main->Top(), 0) << c.top;
        }
        // The table is given the exact number, so no tolerance is needed here, unlike for the
        // window itself.
        EXPECT_EQ(table.mainLeft, c.placed ? c.left : centred);
    }
}

// The file is named after the default player, and a readBackupResult of 0 means that the game
// could be resumed. The play status must then be the restored 3 and never the 1 of a fresh start,
// and the saved file must stay in place.
TEST_F(StartupSequenceTest, ASavedGameIsRestoredAndShownAtOnce) {
    prefs.autoRestore = true;
    Root().Write(QStringLiteral("documents/Farrowdale Games/Zodazoda & Ruvuduz/player.psk"), "game");
    autoModes.readBackupResult = 0;
    gameFlow.playStatus = 3;
    Start();
    EXPECT_TRUE(Core().ResumingGame);
    EXPECT_TRUE(Exists(QStringLiteral("player.psk")));
    EXPECT_TRUE(gameFlow.calls.contains(QStringLiteral("SetPlayStatus(3)")));
    EXPECT_FALSE(gameFlow.calls.contains(QStringLiteral("SetPlayStatus(1)")));
    EXPECT_TRUE(autoModes.calls.contains(QStringLiteral("WriteBackup(5)"))) << "the turn file of the restored turn";
    ASSERT_TRUE(RunPostLoad());
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(table.calls.contains(QStringLiteral("RedrawDisplay")));
}

// A saved game that cannot be resumed is never lost: another version's, a damaged one and one of
// another game than the scoreboard's are set aside beside it; one with nothing dealt goes.
TEST_F(StartupSequenceTest, ASavedGameThatCannotBeResumedIsSetAside) {
    const QString folder = QStringLiteral("documents/Farrowdale Games/Zodazoda & Ruvuduz");
    // Results 1 to 3 keep the file under another name; 4 is the game with nothing dealt, whose
    // file is removed without a copy.
    for (const int result : {1, 2, 3, 4}) {
        SCOPED_TRACE(result);
        // Clears away the file that the last pass set aside, which would otherwise be counted
        // along with this one's.
        QDir(Root().File(folder)).removeRecursively();
        ResetCore();
        NewMainWindow();
        gameFlow.calls.clear();
        prefs.autoRestore = true;
        Root().Write(folder + QStringLiteral("/player.psk"), "game");
        autoModes.readBackupResult = result;
        Start();
        EXPECT_FALSE(Core().ResumingGame);
        EXPECT_EQ(Core().ResumeResult, result);
        EXPECT_FALSE(Exists(QStringLiteral("player.psk")));
        // The rest of the name differs from one start to the next, so only its fixed beginning is
        // matched.
        const QStringList aside = QDir(Root().File(folder)).entryList({QStringLiteral("player.psk.damaged-*")}, QDir::Files);
        if (result == 4) {
            EXPECT_TRUE(aside.isEmpty());
        } else {
            ASSERT_EQ(aside.size(), 1);
            // The content shows that the saved game was moved aside whole and not replaced by an
            // empty file.
            EXPECT_EQ(Root().Read(folder + QLatin1Char('/') + aside[0]), "game");
        }
        EXPECT_TRUE(gameFlow.calls.contains(QStringLiteral("SetPlayStatus(1)")));
    }
}

// Three stages on the same file: a start in safe mode that does not even read it, a close by the
// user that must neither overwrite nor delete it, and a normal start that resumes it.
TEST_F(StartupSequenceTest, SafeModeKeepsTheSavedGameForTheNextNormalStart) {
    const QString file = QStringLiteral("documents/Farrowdale Games/Zodazoda & Ruvuduz/player.psk");
    prefs.autoRestore = true;
    prefs.safeModeActive = true;
    Root().Write(file, "game in progress");
    Start();
    ASSERT_TRUE(RunPostLoad());
    EXPECT_FALSE(Core().ResumingGame);
    EXPECT_FALSE(autoModes.calls.contains(QStringLiteral("ReadBackup(1)")));
    EXPECT_EQ(Root().Read(file), "game in progress");
    // A normal close between rounds.
    main->Unload(CloseReason::User);
    EXPECT_EQ(ended, std::vector<int>{0});
    EXPECT_EQ(Root().Read(file), "game in progress") << "still there, unchanged";

    // The next start, a normal one, resumes it.
    ResetCore();
    prefs.safeModeActive = false;
    // The fixture's recorders outlive ResetCore(), so the list is emptied to make sure that the
    // ReadBackup found below belongs to the second start.
    autoModes.calls.clear();
    autoModes.readBackupResult = 0;
    NewMainWindow();
    Start();
    EXPECT_TRUE(autoModes.calls.contains(QStringLiteral("ReadBackup(1)")));
    EXPECT_TRUE(Core().ResumingGame);
}

// The names are those of a player with no name at all and of "!!!finishing!!!", which at 15
// characters is longer than the 8 a player's name may have.
TEST_F(StartupSequenceTest, StrayFilesOfNoPlayerAreRemoved) {
    for (const char* stray : {".psb", ".psk", "!!!finishing!!!.psb", "!!!finishing!!!.psk"})
        Root().Write(QStringLiteral("documents/Farrowdale Games/Zodazoda & Ruvuduz/") + QLatin1String(stray), "x");
    Start();
    for (const char* stray : {".psb", ".psk", "!!!finishing!!!.psb", "!!!finishing!!!.psk"})
        EXPECT_FALSE(Exists(QLatin1String(stray))) << stray;
}

// The temporary files of replaces cut short by a kill: only the names the game's writer gives
// them ("<file>.rovavuzi-writing-" and six letters), of the game's own files in its own folders,
// ordinary files older than the start, go. A copy the player keeps beside a file stays whatever its
// name, and so do the temporaries of earlier builds ("<file>." and six letters), which no look
// tells apart from such a copy.
TEST_F(StartupSequenceTest, OnlyTheGamesOwnTemporariesOfCutShortWritesAreRemoved) {
    const QString scores = QStringLiteral("documents/Farrowdale Games/Zodazoda & Ruvuduz/");
    const QString work = QStringLiteral("data/Farrowdale Games/");
    const QString turns = work + QStringLiteral("Turn Data/");
    struct Case {
        // A reference to one of the three strings above, which therefore have to outlive the
        // table.
        const QString& folder;
        const char* name;
        bool goes;
        bool fresh = false;  // changed after the start: a write under way in another copy
    };
    // To be removed, a name must fit in three ways: its first part is a file the game writes in
    // that very folder, the marker is spelt in lower case, and exactly six letters end it.
    // "Ab3dEf" has the right length but contains a digit, and "anna.psk" with a proper ending
    // stays in the work folder because its place is the scoreboard folder.
    const Case cases[] = {
        // The game's temporaries of each of its files, in each of its folders.
        {scores, "anna.psb.rovavuzi-writing-AbCdEf", true},
        {scores, "anna.psk.rovavuzi-writing-qwertY", true},
        {scores, "fdgdiag.txt.rovavuzi-writing-GhIjKl", true},
        {scores, "pindiag.txt.rovavuzi-writing-GhIjKl", true},
        {scores, "fdgdump.txt.rovavuzi-writing-GhIjKl", true},
        {scores, "pindiag.tmp.rovavuzi-writing-GhIjKl", true},
        {scores, "fdgprefs.reg.rovavuzi-writing-mnopQR", true},
        {scores, "Anna_pingram.xml.rovavuzi-writing-StUvWx", true},
        {scores, "Anna_pinspch.txt.rovavuzi-writing-StUvWx", true},
        {work, "rovavuzi.tmp.rovavuzi-writing-ZZzzZZ", true},
        {work, "anna.psbtmp.rovavuzi-writing-abcdef", true},
        {work, "anna.psktmp.rovavuzi-writing-abcdef", true},
        {work, "anna.psboff.rovavuzi-writing-ABCDEF", true},
        {work, "anna.pskoff.rovavuzi-writing-ABCDEF", true},
        {work, "ip.txt.rovavuzi-writing-yzABCD", true},
        {turns, "anna~g1r1t2.pnt.rovavuzi-writing-XyXyXy", true},
        {turns, "3.pnt.rovavuzi-writing-abcdef", true},
        // The player's copies: six letters, other lengths, digits.
        {scores, "anna.psb.backup", false},
        {scores, "fred.psb.backup", false},
        {scores, "fred.psk.oldone", false},
        {scores, "fdgprefs.reg.backup", false},
        {scores, "fdgdiag.txt.before", false},
        {scores, "Anna_pingram.xml.mycopy", false},
        {scores, "anna.psb.bak", false},
        {scores, "anna.psk.AbCdEfG", false},
        {scores, "anna.psk.2025Q4", false},
        {scores, "anna.psk.AbCd1f", false},
        {work, "anna.psbtmp.backup", false},
        {work, "ip.txt.saveme", false},
        {turns, "3.pnt.before", false},
        {turns, "3.pnt.2025Q4", false},
        // Earlier builds' temporaries, named as a copy of the player's may be.
        {scores, "anna.psk.AbCdEf", false},
        {scores, "fdgprefs.reg.mnopQR", false},
        {work, "rovavuzi.tmp.ZZzzZZ", false},
        {turns, "anna~g1r1t2.pnt.XyXyXy", false},
        // Near the game's name, but not it.
        {scores, "anna.psb.rovavuzi-writing-AbCdE", false},
        {scores, "anna.psb.rovavuzi-writing-AbCdEfG", false},
        {scores, "anna.psb.rovavuzi-writing-Ab3dEf", false},
        {scores, "anna.psb.rovavuzi-writing-AbCdEf.bak", false},
        {scores, "anna.psb.rovavuzi-writing-", false},
        {scores, "anna.psb.ROVAVUZI-WRITING-AbCdEf", false},
        // The game's name, but of no file of the game's in that folder, or of no file at all.
        {scores, "notes.txt.rovavuzi-writing-AbCdEf", false},
        {scores, ".rovavuzi-writing-AbCdEf", false},
        {work, "anna.psk.rovavuzi-writing-AbCdEf", false},
        {scores, "Turn Data/x.pnt.rovavuzi-writing-AbCdEf", false},
        // The files themselves and what the game set aside.
        {scores, "anna.psk", false},
        {scores, "anna.psb.damaged-19940111-200000", false},
        // Of a write under way since the start.
        {scores, "fresh.psk.rovavuzi-writing-AbCdEf", false, true},
    };
    // An hour back, so clearly older than the start. The one fresh case adds two days to this and
    // lands 47 hours in the future, clearly later than the start whatever the clock's precision.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    for (const Case& c : cases) {
        const QString file = c.folder + QLatin1String(c.name);
        Root().Write(file, "x");
        QFile f(Root().File(file));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << c.name;
        // Set after the content has been written, since the write itself would have stamped the
        // file with the present time.
        ASSERT_TRUE(f.setFileTime(c.fresh ? old.addDays(2) : old, QFileDevice::FileModificationTime)) << c.name;
    }
    // No ordinary file: a folder and links bearing the game's name.
    QDir().mkpath(Root().File(scores + QStringLiteral("folder.psk.rovavuzi-writing-AbCdEf")));
    // Both links lead to anna.psk, which is in the table as a file that stays. Its content is
    // compared at the end to show that the sweep did not reach it through them.
    ASSERT_TRUE(QFile::link(Root().File(scores + QStringLiteral("anna.psk")),
                            Root().File(scores + QStringLiteral("link.psk.rovavuzi-writing-AbCdEf"))));
    ASSERT_TRUE(QFile::link(Root().File(scores + QStringLiteral("anna.psk")),
                            Root().File(turns + QStringLiteral("link.pnt.rovavuzi-writing-AbCdEf"))));
    Start();
    for (const Case& c : cases)
        EXPECT_EQ(QFileInfo::exists(Root().File(c.folder + QLatin1String(c.name))), !c.goes) << c.name;
    // The entries are checked by kind and not just by existence, so a folder or link replaced by
    // an ordinary file would be noticed.
    EXPECT_TRUE(QFileInfo(Root().File(scores + QStringLiteral("folder.psk.rovavuzi-writing-AbCdEf"))).isDir());
    EXPECT_TRUE(QFileInfo(Root().File(scores + QStringLiteral("link.psk.rovavuzi-writing-AbCdEf"))).isSymLink());
    EXPECT_TRUE(QFileInfo(Root().File(turns + QStringLiteral("link.pnt.rovavuzi-writing-AbCdEf"))).isSymLink());
    EXPECT_EQ(Root().Read(scores + QStringLiteral("anna.psk")), "x") << "nothing done through a link";
}

// Each file the game writes in the folders the start sweeps goes through a temporary file that
// bears the game's own name, and such a file, left by a write cut short, is gone at the next
// start while the file written stays.
TEST_F(StartupSequenceTest, AGameFilesTemporaryBearsTheGamesNameAndTheNextStartSweepsIt) {
    const QString scores = QStringLiteral("documents/Farrowdale Games/Zodazoda & Ruvuduz/");
    const QString work = QStringLiteral("data/Farrowdale Games/");
    const QString turns = work + QStringLiteral("Turn Data/");
    const QStringList written = {
        scores + QStringLiteral("anna.psb"),         scores + QStringLiteral("anna.psk"),
        scores + QStringLiteral("fdgprefs.reg"),     scores + QStringLiteral("pindiag.tmp"),
        scores + QStringLiteral("fdgdiag.txt"),      scores + QStringLiteral("pindiag.txt"),
        scores + QStringLiteral("fdgdump.txt"),      scores + QStringLiteral("Anna_pinspch.txt"),
        scores + QStringLiteral("Anna_pingram.xml"), work + QStringLiteral("anna.psboff"),
        work + QStringLiteral("anna.pskoff"),        work + QStringLiteral("anna.psbtmp"),
        work + QStringLiteral("anna.psktmp"),        work + QStringLiteral("rovavuzi.tmp"),
        work + QStringLiteral("ip.txt"),             turns + QStringLiteral("anna~g1r1t2.pnt"),
    };
    // Captures the part before the marker, which has to be the name of the file being written; six
    // letters must follow and end the name.
    const QRegularExpression ours(QStringLiteral("^(.+)\\.rovavuzi-writing-[A-Za-z]{6}$"));
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    QStringList left;
    for (const QString& file : written) {
        SCOPED_TRACE(file.toStdString());
        const QString path = Root().File(file);
        // The folder has to exist before the entries made in it can be watched.
        QDir().mkpath(QFileInfo(path).absolutePath());
        // Collects the names that come into being in the folder while the write runs. Exactly one
        // is expected, the temporary, although it has gone again by the time the write returns.
        const QStringList made = testing::EntriesMadeIn(QFileInfo(path).absolutePath(), [&] {
            EXPECT_TRUE(WriteGameFile(path, "the game's", QStringLiteral("file"), GameFileWrite::Replace));
        });
        ASSERT_EQ(made.size(), 1) << made.join(QLatin1Char(' ')).toStdString();
        const QRegularExpressionMatch match = ours.match(made[0]);
        ASSERT_TRUE(match.hasMatch()) << made[0].toStdString();
        EXPECT_EQ(match.captured(1), QFileInfo(path).fileName());
        // As a write cut short by a kill would have left it.
        const QString leftover = QFileInfo(path).absolutePath() + QLatin1Char('/') + made[0];
        QFile f(leftover);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("half a file");
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
        // Gathered over all the files, so that a single start after the loop has to sweep all
        // three folders.
        left << leftover;
    }
    Start();
    for (const QString& leftover : left) EXPECT_FALSE(QFileInfo::exists(leftover)) << leftover.toStdString();
    // The finished files lie beside their leftovers and must come through the sweep with their
    // content intact.
    for (const QString& file : written) EXPECT_EQ(Root().Read(file), "the game's") << file.toStdString();
}

// Something that is no folder in the turn folder's place (a pipe, a link, even one leading to a
// folder) is kept aside whole and told at the start, a folder of its own is made, and the sweep
// of stale temporary files never goes through it; the start goes on.
TEST_F(StartupSequenceTest, WhatStandsInTheTurnFoldersPlaceIsKeptAsideAndNothingIsSweptThroughIt) {
    for (const testing::Special kind : {testing::Special::Pipe, testing::Special::LinkToFolder}) {
        // Each kind needs an untouched root folder and empty records. Ending and beginning the
        // fixture by hand keeps the calls paired with the ones the test framework makes around the
        // whole test.
        TearDown();
        SetUp();
        const QString work = Root().File(QStringLiteral("data/Farrowdale Games"));
        const QString turnData = work + QStringLiteral("/Turn Data");
        const QString outside = Root().File(QStringLiteral("outside"));
        const testing::SpecialEntry thing = testing::SpecialEntries(outside, {kind})[0];
        SCOPED_TRACE(thing.name);
        // A bait: its name fits the sweep's pattern for the turn folder, and it is made an hour
        // old below. A sweep that followed the link would therefore delete it.
        Root().Write(QStringLiteral("outside/anna~g1r1t2.pnt.rovavuzi-writing-XyXyXy"), "x");
        QFile stale(Root().File(QStringLiteral("outside/anna~g1r1t2.pnt.rovavuzi-writing-XyXyXy")));
        ASSERT_TRUE(stale.open(QIODevice::ReadWrite));
        ASSERT_TRUE(stale.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        stale.close();
        // Only the parent is made, so that the special entry itself can take the turn folder's
        // place.
        QDir().mkpath(work);
        ASSERT_TRUE(thing.make(turnData));
        Start();
        EXPECT_TRUE(Core().StartupComplete) << "the start goes on";
        EXPECT_TRUE(QFile::exists(Root().File(QStringLiteral("outside/anna~g1r1t2.pnt.rovavuzi-writing-XyXyXy"))))
            << "nothing swept through a link";
        EXPECT_TRUE(folders::FolderStandsAt(turnData));
        // System is needed for the listing to include a pipe, which AllEntries alone leaves out.
        const QStringList aside = QDir(work).entryList({QStringLiteral("Turn Data.damaged-*")}, QDir::AllEntries | QDir::System);
        ASSERT_EQ(aside.size(), 1);
        // What was set aside is still the pipe or the link itself, not a folder copied from what
        // the link leads to.
        EXPECT_EQ(folders::StandingAt(work + QLatin1Char('/') + aside[0]), folders::Standing::Other);
        ASSERT_EQ(ShownMessages().size(), 1u);
        // The message names the full path of the turn folder, and it is the only one shown. The
        // incident is told to the player but not reported as an error.
        EXPECT_TRUE(ShownMessages()[0].message.startsWith(QStringLiteral("The game's turn folder\r\n") + turnData +
                                                          QStringLiteral("\r\nwas not a folder.")));
        EXPECT_TRUE(ReportedErrors().empty());
    }
}

}  // namespace
}  // namespace rvz
