/*
 * Tests the checks the core makes on names, screen, sound, bell and fonts. A test sets fields in
 * Core() or in the fixture's sound, prefs and mainWindow objects, calls one core function, then
 * reads the answer there or from the recorded calls. GetSysDetails returns nothing the tests use;
 * its findings land in Core(), so it has to run again after a change of environment. Several tests
 * also require ReportedErrors() to be empty, so a right answer that came with an error still
 * fails.
 */
#include "core/system.h"
#include "core_fixture.h"

#include "platform/fonts.h"
#include "platform/forms.h"
#include "platform/music.h"
#include "support/sound_server.h"

#include <QMenuBar>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <optional>

namespace rvz {
namespace {

using SystemTest = testing::CoreTest;

// The length limit lies between the eight letters of "Abcdefgh", accepted, and the nine of
// "Abcdefghi", refused. Letters outside ASCII pass; a space, a dot, a hyphen and path characters
// do not, and the reserved name is refused in either case.
TEST_F(SystemTest, ValidPlayerNameAcceptsOnlySafeFileNames) {
    const struct {
        QString name;
        bool valid;
    } cases[] = {
        {QStringLiteral("Fred"), true},
        {QStringLiteral("Abcdefgh"), true},
        {QStringLiteral("Jürgen"), true},
        {QStringLiteral("Ζωή"), true},
        {QStringLiteral("Player2"), true},
        {QString(), false},
        {QStringLiteral("Abcdefghi"), false},  // nine characters
        {QStringLiteral("Fred Bl"), false},
        {QStringLiteral("a/b"), false},
        {QStringLiteral("a\\b"), false},
        {QStringLiteral(".."), false},
        {QStringLiteral("x.psb"), false},
        {QStringLiteral("*"), false},
        {QStringLiteral("Fr?d"), false},
        {QStringLiteral("a\tb"), false},
        {QStringLiteral("Rovavuzi"), false},   // the program-wide section
        {QStringLiteral("ROVAVUZI"), false},
        {QStringLiteral("a-b"), false},
    };
    for (const auto& c : cases) EXPECT_EQ(ValidPlayerName(c.name), c.valid) << qPrintable(c.name);
    // Checked after the whole table, so refused names must leave the folder as empty as accepted
    // ones.
    EXPECT_TRUE(QDir(Core().WorkFolder).entryList(QDir::Files).isEmpty()) << "no probe file remains";
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(SystemTest, ValidPlayerNameLeavesAnExistingProbeFileAlone) {
    QFile existing(Core().WorkFolder + QStringLiteral("/fred.tmp"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("games of this session");
    // Closing flushes the buffered text to disk, so the name check meets a file with its full
    // contents.
    existing.close();
    EXPECT_TRUE(ValidPlayerName(QStringLiteral("Fred")));
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("games of this session"));
}

TEST_F(SystemTest, ValidPlayerNameRefusesWhenTheWorkFolderIsMissing) {
    // "Fred" passes in the tests above, so the refusal here can only come from the folder.
    Core().WorkFolder = Root().File(QStringLiteral("nowhere"));
    EXPECT_FALSE(ValidPlayerName(QStringLiteral("Fred")));
}

TEST_F(SystemTest, SystemDetailsComeFromTheScreen) {
    GetSysDetails();
    // A twip is 1/1440 inch, so 96 dots per inch gives 1440 / 96 = 15.
    EXPECT_EQ(Core().TwipsPerPixelX, 15);  // the offscreen screen has 96 dots per inch
    EXPECT_EQ(Core().TwipsPerPixelY, 15);
    EXPECT_FLOAT_EQ(Core().PixelScaleY, 1.0f);
    EXPECT_EQ(WindowsVersion(), QStringLiteral("Linux"));
}

// The game renders its MIDI music into the sound output: music is there wherever that output and a
// General MIDI sound font are, whatever MIDI nodes /dev/snd has (none in a container or a sandboxed
// desktop with a sound server). The output is a sound server that answers where the session's
// programs find theirs: its socket alone, left by a server that died or offered by one stopped
// (taking connections and answering none), is no output for the run.
TEST_F(SystemTest, MidiIsTheSoundOutputWithASoundFont) {
    // With a playback node present, sound could be found without the server and the rows expecting
    // none would fail. QDir::System is needed because device nodes are not regular files.
    if (QDir(QStringLiteral("/dev/snd")).entryList({QStringLiteral("pcmC*D*p")}, QDir::System | QDir::Files).size() > 0)
        GTEST_SKIP() << "the machine has a playback device of its own";
    testing::SoundServer server;
    if (!server.Running()) GTEST_SKIP() << server.Reason().toStdString();
    Root().Write(QStringLiteral("stale/pulse/native"), "");  // the socket a dead server left, as a file stands for it
    Root().Write(QStringLiteral("fonts/gm.sf2"), "RIFF");
    enum class Server { Answering, Stopped, SocketOnly, None };
    const struct {
        Server server;
        bool font;
    } cases[] = {{Server::Answering, true}, {Server::Answering, false}, {Server::Stopped, true},
                 {Server::SocketOnly, true}, {Server::None, true},     {Server::None, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.server) << ", font " << c.font);
        // Every row starts from an environment that finds the running server; two kinds of row
        // then redirect only XDG_RUNTIME_DIR, to a folder with a dead socket path or to one where
        // nothing was written.
        QProcessEnvironment env = server.EnvironmentFinding(testing::SoundServer::Way::SessionSocket);
        if (c.server == Server::SocketOnly) env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Root().File(QStringLiteral("stale")));
        if (c.server == Server::None) env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Root().File(QStringLiteral("nobody")));
        const testing::SearchEnvironment search(env);
        // ASSERT rather than EXPECT, because a server that was not stopped would still answer and
        // the row would test the wrong case.
        if (c.server == Server::Stopped) {
            ASSERT_TRUE(server.Freeze());
        }
        music::SetSoundFontPath(c.font ? Root().File(QStringLiteral("fonts/gm.sf2")) : QString());
        GetSysDetails();
        // Runs after every row, frozen or not, so that a stopped server does not stay stopped for
        // the rows that follow.
        server.Thaw();
        EXPECT_EQ(Core().WaveDevicePresent, c.server == Server::Answering);
        // MIDI needs both parts: an answering server with a font gives wave and MIDI, the same
        // server without a font gives wave alone, and the other four rows give neither.
        EXPECT_EQ(Core().MidiDevicePresent, Core().WaveDevicePresent && c.font);
    }
    music::SetSoundFontPath(std::nullopt);
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(SystemTest, SoundBellRingsOnlyWithoutSpeechAndWithTheBellAllowed) {
    SoundBell();
    EXPECT_EQ(Core().BellsRung, 1);
    EXPECT_EQ(sound.calls, QStringList{QStringLiteral("WaitForQuiet")});
    // Only the call list is cleared. BellsRung keeps its 1, so finding 1 again at the end proves
    // that the three later calls rang nothing.
    sound.calls.clear();
    sound.speechModeType = 1;
    SoundBell();
    sound.speechModeType = -1;
    SoundBell();
    // Speech goes back to 0 so that noBell alone accounts for the last silent call.
    sound.speechModeType = 0;
    prefs.noBell = true;
    SoundBell();
    EXPECT_EQ(Core().BellsRung, 1);
    EXPECT_TRUE(sound.calls.isEmpty()) << "no wait for silence either";
}

}  // namespace
}  // namespace rvz

namespace rvz {
namespace {

TEST_F(SystemTest, FontNamesAndTheMenuBar) {
    EXPECT_TRUE(LegalFontName(QStringLiteral("MS Shell Dlg")));
    EXPECT_TRUE(mainWindow.playerAreaFontName.isEmpty());
    EXPECT_FALSE(LegalFontName(QStringLiteral("No Such Face 123")));
    // Taking whatever family comes first keeps the test independent of the fonts on the machine.
    // value(0) gives an empty string for an empty list instead of failing, and the next line
    // catches that.
    const QString installed = fonts::Families().value(0);
    ASSERT_FALSE(installed.isEmpty());
    EXPECT_TRUE(LegalFontName(installed));
    // LegalFontName also has a side effect: accepting an installed family stores it as the player
    // area font, which accepting "MS Shell Dlg" did not do.
    EXPECT_EQ(mainWindow.playerAreaFontName, installed);
    EXPECT_EQ(MenuBarOffset(), 0) << "no main window yet";

    Form main;
    for (const char* title : {"&Game", "&Online", "&Player", "Pre&ferences", "&View", "&Assist", "E&xplore", "Ad&min",
                              "&Help"})
        main.MenuBar()->addMenu(QString::fromLatin1(title));
    // Form sizes are in twips: 1200 by 600 pixels, wide enough for the nine menus to fit on one
    // line.
    main.Move(0, 0, 1200 * 15, 600 * 15);
    main.Show();
    mainWindow.mainForm = &main;
    EXPECT_DOUBLE_EQ(MenuBarOffset(), 0) << "one line";
    // The pointer refers to a local Form, so it is cleared before that form is destroyed.
    mainWindow.mainForm = nullptr;
    EXPECT_TRUE(ReportedErrors().empty());
}

}  // namespace
}  // namespace rvz
