// The Preferences menu: its opening, the page items, the opening of the dialog, the reset and the
// restore of the player's preferences.

#include "command_fixture.h"

#include "audio/music.h"
#include "core/pointer.h"
#include "core/state.h"
#include "display/neighbours.h"
#include "display/table/layout_state.h"
#include "model/state.h"
#include "platform/registry.h"
#include "platform/screen.h"
#include "platform/toolbar.h"
#include "prefs/catalogue.h"
#include "prefs/read_options.h"
#include "prefs/save.h"
#include "prefs/state.h"
#include "support/call_record.h"
#include "ui/config.h"
#include "ui/menu_preferences.h"
#include "ui/options_state.h"
#include "ui/toolbar.h"
#include "support/status_bar_notes.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>

#include <map>
#include <optional>

namespace rvz::testing {
namespace {

class PreferencesMenuTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        Core().PlayerName = QStringLiteral("Bob");
    }
    static QString Key(const QString& section) { return QStringLiteral("Software\\Farrowdale Games\\Rovavuzi\\") + section; }
    static std::optional<QString> Stored(const QString& section, const QString& name) {
        return registry::ReadText(Key(section), name);
    }
};

TEST_F(PreferencesMenuTest, OpeningNamesThePlayerAndFollowsTheRoundForSwapCards) {
    Game().NoRoundInPlay = true;
    window->menuEdit.Click();
    EXPECT_EQ(window->menuregreset.Caption(), QStringLiteral("Reset Preferences for Bob"));
    EXPECT_FALSE(window->menuswitch.Enabled()) << "no round in play: no hands to swap";
    Game().NoRoundInPlay = false;
    window->menuEdit.Click();
    EXPECT_TRUE(window->menuswitch.Enabled()) << "nobody scored, hands of equal size";
    Game().PlayerRoundScore = 20;
    window->menuEdit.Click();
    EXPECT_FALSE(window->menuswitch.Enabled());
    Game().PlayerRoundScore = 0;
    Game().PlayerHandCount = 9;
    Game().OpponentHandCount = 8;
    window->menuEdit.Click();
    EXPECT_FALSE(window->menuswitch.Enabled());
    Core().MustWait = true;
    window->menuEdit.Click();
    EXPECT_TRUE(Core().MenuCommandsBlocked);
}

TEST_F(PreferencesMenuTest, EachItemOpensItsPage) {
    const std::pair<int, int> items[] = {{0, 5}, {7, 19}, {10, 15}, {16, 0}, {18, 8}};
    for (const auto& [item, page] : items) {
        window->menus.menupref[item].Click();
        ASSERT_FALSE(ConfigOpenings().empty());
        EXPECT_EQ(ConfigOpenings().back().page, page) << item;
        EXPECT_EQ(ConfigOpenings().back().node, Options().PanelTreeMap[page]) << item;
    }
    // Nothing, and no bell, while the program is busy.
    Core().MustWait = true;
    window->menus.menupref[3].Click();
    EXPECT_EQ(ConfigOpenings().size(), 5u);
}

TEST_F(PreferencesMenuTest, TheDialogOpensTenPixelsBelowTheCentreOfTheMainWindow) {
    screen::UseScreen(QSize(1920, 1200), QRect(0, 0, 1920, 1200));
    const Config& design = FormInstance<Config>();
    const int width = design.Width();
    const int height = design.Height();
    window->Move(1500, 1200, width + 3000, height + 3000);
    Options().ColorWarningShown = true;
    Options().ConfigActivated = true;
    ClickmenuConfigure();
    ASSERT_EQ(ConfigOpenings().size(), 1u);
    const ConfigOpening& opened = ConfigOpenings()[0];
    EXPECT_EQ(opened.left, 3000);
    EXPECT_EQ(opened.top, 2700 + 10 * Core().TwipsPerPixelY);
    EXPECT_FALSE(opened.applyEnabled);
    EXPECT_FALSE(Options().ColorWarningShown);
    EXPECT_TRUE(Options().ConfigActivated) << "cleared for the opening, set by its first activation";

    Core().MenuCommandsBlocked = true;
    ClickmenuConfigure();
    EXPECT_EQ(ConfigOpenings().size(), 1u);
    screen::UseRealScreen();
}

// On a screen of 1024 x 768 with a panel of 40 pixels at the foot, the dialog opens inside the
// usable screen wherever the main window stands; over a main window smaller than itself, which it
// would hide wholly, it stands aside towards the side with more room.
TEST_F(PreferencesMenuTest, TheDialogStaysInsideTheUsableScreenAndLeavesASmallMainWindowInSight) {
    screen::UseScreen(QSize(1024, 768), QRect(0, 0, 1024, 728));
    const int tx = Core().TwipsPerPixelX, ty = Core().TwipsPerPixelY;
    const Config& design = FormInstance<Config>();
    const int w = design.Width() / tx, h = design.Height() / ty;
    struct Case {
        QRect main;  // pixels
        QPoint dialog;
    };
    const Case cases[] = {
        // Large enough: centred, ten pixels below the middle.
        {{100, 50, 900, 650}, {100 + (900 - w) / 2, 50 + (650 - h) / 2 + 10}},
        // Partly off the screen on the left: the dialog's left edge on the screen's.
        {{-300, 60, 800, 600}, {0, 60 + (600 - h) / 2 + 10}},
        // 640 x 480 at the top left: aside to the right edge, its top on the screen.
        {{2, 2, 640, 480}, {1024 - w, 0}},
        // 640 x 480 at the bottom right: aside to the left edge, its foot on the usable screen.
        {{380, 244, 640, 480}, {0, 728 - h}},
    };
    window->Show();
    for (const Case& c : cases) {
        window->Move(c.main.left() * tx, c.main.top() * ty, c.main.width() * tx, c.main.height() * ty);
        ClickmenuConfigure();
        ASSERT_FALSE(ConfigOpenings().empty());
        const ConfigOpening& opened = ConfigOpenings().back();
        EXPECT_EQ(QPoint(opened.left / tx, opened.top / ty), c.dialog) << c.main.x() << ", " << c.main.y();
    }
    screen::UseRealScreen();
}

TEST_F(PreferencesMenuTest, NoToTheResetChangesNothing) {
    Prefs().NoBell = true;
    SaveOptions();
    QueuedMessageAnswers() = {2};
    StatusBarNotes table;
    window->menuregreset.Click();
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("Are you sure?"));
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Reset Preferences for Bob"));
    EXPECT_EQ(Stored(QStringLiteral("Bob"), QStringLiteral("NoBell")), QStringLiteral("-1"));
    EXPECT_TRUE(Prefs().NoBell);
    EXPECT_FALSE(table.items.contains(CallText("ClearDisplay", 1)));

    Core().MenuCommandsBlocked = true;
    window->menuregreset.Click();
    EXPECT_EQ(ShownMessages().size(), 1u) << "refused while blocked";
}

TEST_F(PreferencesMenuTest, TheResetStoresTheDefaultsAndKeepsSafeMode) {
    Prefs().NoBell = true;
    Prefs().Music = QStringLiteral("/music/mine.mid");
    SaveOptions();
    Prefs().SafeModeActive = true;
    // The layout after the reset puts the player's toolbar arrangement back first.
    struct ToolbarRecorder final : DisplayMainWindowNeighbour {
        int rechecks = 0;
        void CheckToolBarDisplay() override { ++rechecks; }
    } toolbar;
    DisplayNeighbours().mainWindow = &toolbar;
    Toolbar bar(*window);
    RegisterToolbar(&bar);
    QueuedMessageAnswers() = {1};
    StatusBarNotes notes;
    ClickMenuResetReg();
    RegisterToolbar(nullptr);
    EXPECT_FALSE(Prefs().NoBell);
    EXPECT_FALSE(Stored(QStringLiteral("Bob"), QStringLiteral("NoBell")).has_value());
    const QString defaultMusic = Prefs().Music;
    EXPECT_NE(defaultMusic, QStringLiteral("/music/mine.mid"));
    EXPECT_TRUE(MusicData().MusicTrack.isEmpty()) << "the music starts again only where it is on, never in safe mode";
    EXPECT_TRUE(Prefs().SafeModeActive);
    EXPECT_FALSE(Prefs().PrefsReloading);
    EXPECT_FALSE(TheTableLayoutLink().DisplayFrozen());
    // "Enable Toolbar" is on by default.
    EXPECT_TRUE(bar.Visible());
    EXPECT_EQ(toolbar.rechecks, 1);
    EXPECT_FALSE(TableLayout().ToolbarRecheck);
    // The table cleared first and drawn again last.
    const QStringList table = notes.items.filter(QRegularExpression(QStringLiteral("^(ClearDisplay|RedrawDisplay)")));
    EXPECT_GE(table.indexOf(CallText("ClearDisplay", 1)), 0);
    ASSERT_FALSE(table.isEmpty());
    EXPECT_EQ(table.last(), CallText("RedrawDisplay"));
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(PreferencesMenuTest, TheRestoreReadsTheCopyFromBeforeSafeMode) {
    Prefs().NoBell = true;
    BackupPrefs();  // the normal exit before safe mode
    Prefs().NoBell = false;
    Prefs().NoTips = true;
    SaveOptions();
    registry::WriteText(Key(QStringLiteral("Bob-PreSafe")), QStringLiteral("PreSafeActive"), QStringLiteral("1"));
    window->menusaferestore.SetVisible(true);
    QueuedMessageAnswers() = {1};
    window->menusaferestore.Click();
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Recover Preferences for Bob"));
    EXPECT_EQ(Core().PlayerName, QStringLiteral("Bob"));
    EXPECT_TRUE(Prefs().NoBell);
    EXPECT_FALSE(Prefs().NoTips);
    EXPECT_EQ(Stored(QStringLiteral("Bob"), QStringLiteral("NoBell")), QStringLiteral("-1"));
    EXPECT_FALSE(Stored(QStringLiteral("Bob"), QStringLiteral("NoTips")).has_value());
    EXPECT_EQ(Stored(QStringLiteral("Bob-PreSafe"), QStringLiteral("PreSafeActive")), QStringLiteral("0"));
    EXPECT_FALSE(window->menusaferestore.Visible());
    EXPECT_TRUE(ReportedErrors().empty());
}

// The restore brings back every value the copy holds: those the full save writes from the
// preferences read, and those other code writes where they change and the save carries (the size
// a maximised window returns to, the knock question declined, the custom width).
TEST_F(PreferencesMenuTest, TheRestoreBringsBackEveryValueTheCopyHolds) {
    const QString bob = QStringLiteral("Bob");
    const QString copy = QStringLiteral("Bob-PreSafe");
    // A computer with its sound and music devices; the preferences as the start reads them.
    Core().MidiDevicePresent = true;
    Core().WaveDevicePresent = true;
    Root().Write(QStringLiteral("music/first.mid"), "MThd");
    soundPrefs.defaultMusic = Root().File(QStringLiteral("music/first.mid"));
    ReadOptions();
    Prefs().NoBell = true;
    Prefs().Stock64 = true;
    SaveOptions();
    registry::WriteText(Key(bob), QStringLiteral("LastNonMaxRes"), QStringLiteral("768"));
    registry::WriteText(Key(bob), QStringLiteral("NoKnockPrompt"), QStringLiteral("-1"));
    registry::WriteText(Key(bob), QStringLiteral("CustomWidth"), QStringLiteral("800"));
    KeepPreSafeCopy(bob);  // as safe mode keeps it before its first change
    ASSERT_EQ(Stored(copy, QStringLiteral("LastNonMaxRes")), QStringLiteral("768"));

    // The safe-mode run: other preferences saved, the carried values changed or gone.
    Prefs().NoBell = false;
    Prefs().Stock64 = false;
    Prefs().NoTips = true;
    registry::WriteText(Key(bob), QStringLiteral("LastNonMaxRes"), QStringLiteral("600"));
    registry::DeleteValue(Key(bob), QStringLiteral("NoKnockPrompt"));
    SaveOptions();
    QStringList inCopy = registry::ValueNames(Key(copy));
    inCopy.removeAll(QStringLiteral("PreSafeActive"));
    std::map<QString, std::optional<QString>> held;
    for (const QString& name : inCopy) held[name] = Stored(copy, name);
    window->menusaferestore.SetVisible(true);
    QueuedMessageAnswers() = {1};
    window->menusaferestore.Click();

    for (const QString& name : inCopy) EXPECT_EQ(Stored(bob, name), held[name]) << name.toStdString();
    QStringList inSection = registry::ValueNames(Key(bob));
    inCopy.sort();
    inSection.sort();
    EXPECT_EQ(inSection, inCopy) << "nothing else";
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(PreferencesMenuTest, AFailedWriteLeavesTheSectionTheNameAndTheFlagsAsTheyWere) {
    Prefs().NoBell = true;
    SaveOptions();
    BackupPrefs();
    Prefs().SafeModeActive = true;
    // The settings file cannot be replaced: its folder has become a file.
    const QString folder = QFileInfo(registry::StoreFile()).absolutePath();
    ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral(".away")));
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    for (const bool restore : {false, true}) {
        QueuedMessageAnswers() = {1};
        restore ? clickmenuSafeRestore() : ClickMenuResetReg();
        EXPECT_EQ(Core().PlayerName, QStringLiteral("Bob"));
        EXPECT_FALSE(Prefs().PrefsReloading);
        EXPECT_FALSE(TheTableLayoutLink().DisplayFrozen());
        EXPECT_TRUE(Prefs().SafeModeActive);
    }
    QFile::remove(folder);
    ASSERT_TRUE(QDir().rename(folder + QStringLiteral(".away"), folder));
    registry::Reset();
    EXPECT_EQ(Stored(QStringLiteral("Bob"), QStringLiteral("NoBell")), QStringLiteral("-1"));
}

}  // namespace
}  // namespace rvz::testing
