// The refresh after an Apply of the preferences window: what a change sets off, what every Apply
// does, the spoken notice of the speech switch, the turn files of a switched-off undo, the custom
// back's cut, an error inside the refresh; and the music panel's own state.

#include "config_fixture.h"

#include "audio/state.h"
#include "core/error_report.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "model/auto_state.h"
#include "platform/folders.h"
#include "prefs/state.h"
#include "saved/backups.h"
#include "support/sound_record.h"
#include "ui/menu_bar.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

// Presses Apply on an open preferences window and reads back what the refresh left in the shared
// state: preferences, game, audio settings and the snapshot held in Options(). A test prepares
// that state first, because the window fills its working copies at opening, then calls Open,
// changes a control or a working copy, and applies. Speech is judged from the recorded sound calls
// and failures from the reported errors. The last two tests leave Apply aside, for Cancel and for
// the music panel.
class ConfigRefreshTest : public ConfigTest {
protected:
    void SetUp() override {
        ConfigTest::SetUp();
        Prefs().AutoSave = false;
        // Errors raised while the base fixture prepares must not count in tests that expect an
        // empty list.
        ReportedErrors().clear();
    }
    // Apply pressed after a change the window's handlers may not have noted.
    static void Apply(Config& config) {
        config.cmdApply.SetEnabled(true);
        config.cmdApply_Click();
    }
    // Keeps only the recorded calls that begin with SpeakOut, in call order, so other sounds set
    // off by Apply cannot upset an exact comparison.
    static QStringList Spoken() {
        QStringList spoken;
        for (const QString& call : SoundCalls())
            if (call.startsWith(QStringLiteral("SpeakOut"))) spoken << call;
        return spoken;
    }
};

TEST_F(ConfigRefreshTest, AnUnchangedApplyStillStoresTheSoundFilesAndTheQuickDisplay) {
    PrefsState& p = Prefs();
    p.QuickDisplay = true;
    // Starts opposite to the preference, so finding it true later proves a copy and not a value
    // that merely stayed.
    Game().QuickDisplayActive = false;
    const int skill = p.OpponentSkill;
    const int colour = p.MainTableColor;
    Config& config = Open(9);
    // Goes straight into the working copy, past every control. It has to follow Open, which would
    // overwrite it from the preferences.
    Options().DialogSoundFiles[3] = QStringLiteral("lost.wav");
    Apply(config);
    EXPECT_EQ(p.SoundRoundLose, QStringLiteral("lost.wav"));
    EXPECT_TRUE(Game().QuickDisplayActive);
    EXPECT_EQ(p.OpponentSkill, skill);
    EXPECT_EQ(p.MainTableColor, colour);
    EXPECT_FALSE(Options().RedealRequired);
    EXPECT_TRUE(Spoken().isEmpty());
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(ConfigRefreshTest, TheSkillChosenBecomesTheOpponentsAtApply) {
    Prefs().OpponentSkill = 1;
    Config& config = Open(12);
    // The list index is the stored skill, with no offset: index 4 replaces skill 1 by 4.
    config.cboSkill.SetListIndex(4);
    Apply(config);
    EXPECT_EQ(Prefs().OpponentSkill, 4);
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(ConfigRefreshTest, TheSpeechSwitchIsAnnouncedOnceAlsoWhenSwitchedOff) {
    struct Case {
        int modeAtOpening;
        int box;
        QString said;
    };
    for (const Case& c : {Case{2, 0, QStringLiteral("SpeakOut(0, I will be silent)")},
                          Case{-2, 1, QStringLiteral("SpeakOut(0, I will speak)")}}) {
        // The sign is the switch and the size is the mode: 2 speaks, and -2 is the same mode
        // silenced.
        Audio().SpeechData.SpeechModeType = c.modeAtOpening;
        Config& config = Open(8);
        config.optnum[101].SetValue(c.box);
        ASSERT_EQ(Audio().SpeechData.SpeechModeType, c.box ? 2 : -2) << "the box switches the mode at once";
        // Cleared after the box has acted and before Apply, so the exact comparison also fails if
        // the remark is spoken twice.
        SoundCalls().clear();
        Apply(config);
        EXPECT_EQ(Spoken(), QStringList{c.said});
        EXPECT_EQ(Audio().SpeechData.SpeechModeType, c.box ? 2 : -2) << "the mode raised for the remark is put back";
        config.Unload(CloseReason::Program);
    }
}

TEST_F(ConfigRefreshTest, SwitchingUndoOffDeletesTheRoundsTurnFilesAndHidesItsMenuItem) {
    QDir().mkpath(TurnDataFolder());
    Game().GameNumber = 1;
    Game().RoundNumber = 1;
    Game().TurnCounter = 3;
    for (int turn = 1; turn <= 3; ++turn) {
        // The names carry game, round and turn, as alice~g1r1t2.pnt for turn 2, and must agree
        // with the numbers set above.
        QFile file(folders::Join(TurnDataFolder(), QStringLiteral("alice~g1r1t%1.pnt").arg(turn)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("5\r\n");
    }
    AutoState().TurnFileNumber = 3;
    Prefs().NoTurnSave = false;
    Config& config = Open(9);
    // The box stands for "no turn files", so 1 switches undo off and 0 brings it back.
    config.optnum[102].SetValue(1);
    Apply(config);
    EXPECT_TRUE(TurnFiles().isEmpty());
    EXPECT_EQ(AutoState().TurnFileNumber, kNoTurnFile);
    EXPECT_EQ(Game().TurnCounter, 3) << "the turn counter is only lent to the clean-up";
    EXPECT_FALSE(Menus().menuReturnTurn.Visible());

    // Goes back on the same window. This is a change only because the first Apply renewed the
    // snapshot; against the value held since the opening, 0 would look untouched.
    config.optnum[102].SetValue(0);
    Apply(config);
    EXPECT_TRUE(Menus().menuReturnTurn.Visible());
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(ConfigRefreshTest, ColoursEditedWithANewFontInTheSameApplyAreKept) {
    PrefsState& p = Prefs();
    p.MainTableColor = static_cast<int>(RGB(0, 100, 0));
    Config& config = Open(1);
    p.MasterFontName = Options().HeldMasterFontName + QStringLiteral(" Bold");  // as the font list writes it
    // Entry 0 becomes MainTableColor. The font change handled by the same Apply must not bring
    // back the stored 0, 100, 0.
    Options().EditColors[0].Back = static_cast<int>(RGB(10, 20, 30));
    Apply(config);
    EXPECT_EQ(p.MainTableColor, static_cast<int>(RGB(10, 20, 30)));
    EXPECT_EQ(Options().HeldColors[0].Back, static_cast<int>(RGB(10, 20, 30))) << "the snapshot keeps them too";
    EXPECT_EQ(Options().HeldMasterFontName, p.MasterFontName);
}

TEST_F(ConfigRefreshTest, TheCustomBacksCutComesFromTheStoredOffsetsAndApplyStoresItsMove) {
    PrefsState& p = Prefs();
    p.CustomBackOffX = 20;
    p.CustomBackOffY = 4;
    Config& config = Open(3);
    EXPECT_EQ(Core().CustomBackPanX, 20);
    EXPECT_EQ(Core().CustomBackPanY, 4);
    // Only X moves, from 20 to 35; Y has to come through as 4.
    Core().CustomBackPanX = 35;  // the picture dragged in the file selector
    Apply(config);
    EXPECT_EQ(p.CustomBackOffX, 35);
    EXPECT_EQ(p.CustomBackOffY, 4);
}

TEST_F(ConfigRefreshTest, AnErrorInsideTheRefreshIsReportedAndTheSnapshotIsStillTaken) {
    Config& config = Open(2);
    PictureBox* tricks = TableBoxes().DiscardArea;
    TableBoxes().DiscardArea = nullptr;
    // Takes the opposite of what the box shows, 0 for 1 and otherwise 1, so that Apply finds a
    // real change.
    const int corners = config.optnum[17].Value() == 1 ? 0 : 1;
    config.optnum[17].SetValue(corners);  // the cards' corners: every card area redrawn
    Apply(config);
    // Put back before the first ASSERT, which would leave the test at once and keep the null
    // pointer in the shared table.
    TableBoxes().DiscardArea = tricks;
    ASSERT_FALSE(ReportedErrors().empty());
    EXPECT_EQ(ReportedErrors().back().location, QStringLiteral("Options:ApplyConfigRefresh"));
    EXPECT_EQ(Options().HeldOptions[17], corners);
    EXPECT_FALSE(config.cmdApply.Enabled());
}

TEST_F(ConfigRefreshTest, CancelPutsTheFontSizeBack) {
    TableLayout().MasterFontSize = 8;
    Config& config = Open(0);
    TableLayout().MasterFontSize = 12;  // as the font size list writes it
    config.cmdCancel_Click();
    // The size was written to the live layout, so Cancel has to restore the 8 held at opening over
    // the 12.
    EXPECT_EQ(TableLayout().MasterFontSize, 8);
}

TEST_F(ConfigRefreshTest, TheMusicPanelShowsNoneWithoutAFileAndTakesItsChoicesBack) {
    soundPrefs.musicPlayMethod = 1;
    Config& config = Open(7);
    EXPECT_EQ(config.txtMusicFileName.Text(), QStringLiteral("[none]"));
    EXPECT_FALSE(config.Command19.Enabled()) << "nothing to test";
    EXPECT_TRUE(config.optMusic[1].Value());
    // "[none]" is only what the box shows; the working copy stays empty.
    EXPECT_TRUE(Options().DialogMusicFile.isEmpty());

    config.optMusic[2].SetValue(true);
    EXPECT_EQ(Options().DialogMusicPlayMethod, 2);
    EXPECT_TRUE(config.cmdApply.Enabled());
    for (const QString& text : {QStringLiteral("tunes/a.mid"), QString()}) {
        config.txtMusicFileName.SetText(text);
        // Called directly to carry the box's text into the working copy; the empty string is taken
        // too, not turned into "[none]".
        ReviseMusicSettings();
        EXPECT_EQ(Options().DialogMusicFile, text) << "any text but [none] is taken as it is";
    }

    // Set by hand to look like a running test, so HaltMusic has a caption to put back without any
    // music started.
    config.Command19.SetCaption(QStringLiteral("Stop"));
    HaltMusic();
    EXPECT_EQ(config.Command19.Caption(), QStringLiteral("Test"));
}

}  // namespace
}  // namespace rvz::testing
