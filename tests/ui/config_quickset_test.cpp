// The preferences window's QuickSet presets: guarded and direct steps on the boxes, the side
// effects on the card back, the font and the speech mode, Apply enabled by every preset, and a
// failing group that ends only itself.

#include "config_fixture.h"

#include "audio/state.h"
#include "core/error_report.h"
#include "display/table/layout_state.h"
#include "prefs/state.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>

namespace rvz::testing {
namespace {

// Preset tests compare whole readings of the boxes, so a preset that touches a box it should leave
// alone is noticed too.
class ConfigQuickSetTest : public ConfigWithDevicesTest {
protected:
    // Every box's value.
    static std::map<int, int> Boxes(const Config& config) {
        std::map<int, int> values;
        // The window's boxes are numbered 0 to 114, and all of them are read.
        for (int box = 0; box <= 114; ++box) values[box] = config.optnum[box].Value();
        return values;
    }
    // The boxes whose value differs between two readings.
    static std::vector<int> Changed(const std::map<int, int>& before, const std::map<int, int>& after) {
        // Both maps must come from Boxes: at() throws for a box missing from the second. The map's
        // order makes the result ascending, so it can be compared with a literal list.
        std::vector<int> changed;
        for (const auto& [box, value] : before)
            if (after.at(box) != value) changed.push_back(box);
        return changed;
    }
    // Sets boxes without their handlers, as the window's filling does.
    static void Quietly(Config& config, std::initializer_list<std::pair<int, int>> values) {
        // The flag must be cleared again before a test clicks anything, or the handlers under test
        // would hold back as well.
        Options().ConfigLoading = true;
        for (const auto& [box, value] : values) config.optnum[box].SetValue(value);
        Options().ConfigLoading = false;
    }
};

// Preset 0 ticks these boxes and preset 1 clears them, but only where a box is enabled. Box 13 is
// disabled at 0 and stays 0; box 64, disabled after being ticked, stays 1 while box 14 is cleared.
TEST_F(ConfigQuickSetTest, AGuardedStepLeavesADisabledBoxAndOneAtItsTargetAlone) {
    Config& config = Open(16);
    Quietly(config, {{13, 0}, {14, 1}, {64, 0}});
    config.optnum[13].SetEnabled(false);
    config.respreset[0].Click();
    EXPECT_EQ(config.optnum[13].Value(), 0) << "disabled";
    EXPECT_EQ(config.optnum[14].Value(), 1);
    EXPECT_EQ(config.optnum[64].Value(), 1);
    config.optnum[64].SetEnabled(false);
    config.respreset[1].Click();
    EXPECT_EQ(config.optnum[64].Value(), 1) << "disabled";
    EXPECT_EQ(config.optnum[14].Value(), 0);

    // Interface: "None" means no animation (which ticks its dependants), no automatic mouse and
    // the standard pointers.
    Quietly(config, {{20, 0}, {19, 0}, {15, 1}, {16, 1}, {50, 0}, {67, 1}});
    config.effpreset[1].Click();
    // The boxes start at the opposite values, so each one has to move. Box 33 is not set
    // beforehand; it is one of those ticked along with the animation box.
    for (const auto& [box, value] : {std::pair{20, 1}, {19, 1}, {15, 0}, {16, 0}, {50, 1}, {67, 0}, {33, 1}})
        EXPECT_EQ(config.optnum[box].Value(), value) << box;
    config.effpreset[0].Click();
    for (const auto& [box, value] : {std::pair{20, 0}, {19, 0}, {15, 1}, {16, 1}, {50, 0}, {67, 1}})
        EXPECT_EQ(config.optnum[box].Value(), value) << box;
    EXPECT_TRUE(ReportedErrors().empty());
}

// The first press brings the boxes to the preset's state. Apply is then disabled and the second
// press, which has nothing left to change, must still enable it.
TEST_F(ConfigQuickSetTest, EveryPresetEnablesApplyEvenWhenNothingChanges) {
    Config& config = Open(16);
    for (ControlArray<CommandButton>* pair : {&config.respreset, &config.effpreset, &config.vispreset, &config.aupreset, &config.allpreset}) {
        for (const int index : {0, 1}) {
            (*pair)[index].Click();
            config.cmdApply.SetEnabled(false);
            const auto before = Boxes(config);
            (*pair)[index].Click();
            EXPECT_TRUE(config.cmdApply.Enabled());
            EXPECT_TRUE(Changed(before, Boxes(config)).empty()) << "pressed again";
        }
    }
    // Any other index only enables Apply.
    config.cmdApply.SetEnabled(false);
    const auto before = Boxes(config);
    // The handlers are called directly with an index that belongs to neither preset.
    config.vispreset_Click(2);
    config.allpreset_Click(2);
    EXPECT_TRUE(config.cmdApply.Enabled());
    EXPECT_TRUE(Changed(before, Boxes(config)).empty());
}

TEST_F(ConfigQuickSetTest, AppearanceNoneClearsItsBoxesEvenDisabledAndTakesTheStartUpFont) {
    Core().DefaultFontName = QStringLiteral("Serif Two");
    Core().DefaultFontSize = 11;
    Prefs().MasterFontName = QStringLiteral("Sans One");
    Config& config = Open(16);
    config.cboFont.Clear();
    // "Serif Two" is listed twice to settle which entry is selected: the first, at index 1.
    for (const char* font : {"Sans One", "Serif Two", "Serif Two"}) config.cboFont.AddItem(QString::fromLatin1(font));
    config.cboFont.SetListIndex(0);
    Quietly(config, {{3, 0}, {17, 1}, {66, 1}, {85, 1}, {6, 1}, {51, 1}, {1, 1}, {2, 1}, {78, 1}});
    // Unlike the guarded steps of the other test, these clear a box even when it is disabled. Box
    // 3 works the other way round and ends at 1.
    for (const int box : {17, 66, 85, 6, 51, 1, 2, 78}) config.optnum[box].SetEnabled(false);
    config.optCardBack[1].SetValue(true);
    config.vispreset[1].Click();
    EXPECT_EQ(config.optnum[3].Value(), 1);
    for (const int box : {17, 66, 85, 6, 51, 1, 2, 78}) EXPECT_EQ(config.optnum[box].Value(), 0) << box;
    EXPECT_TRUE(config.optCardBack[0].Value()) << "the predefined back";
    EXPECT_EQ(Prefs().MasterFontName, QStringLiteral("Serif Two"));
    EXPECT_EQ(TableLayout().MasterFontSize, 11);
    EXPECT_EQ(config.cboFont.ListIndex(), 1) << "the first entry of that name";
    // A start-up font the list does not have leaves the list alone.
    Core().DefaultFontName = QStringLiteral("Mono Three");
    config.vispreset[1].Click();
    EXPECT_EQ(config.cboFont.ListIndex(), 1);
    // The setting takes the new name even though the list stays on its old entry.
    EXPECT_EQ(Prefs().MasterFontName, QStringLiteral("Mono Three"));
}

TEST_F(ConfigQuickSetTest, AppearanceAllUsesOnlyThePicturesThereAre) {
    // The files hold no real picture: for the preset it is enough that they exist.
    Root().Write(QStringLiteral("pictures/table.bmp"), "x");
    Root().Write(QStringLiteral("pictures/back.bmp"), "x");
    // The first pass has no usable picture, so boxes 1 and 85 stay off and the predefined back
    // stays chosen; the second has a table picture and a card back. The mat picture is missing in
    // both, so box 2 never goes on.
    for (const bool present : {false, true}) {
        PrefsState& p = Prefs();
        p.TableEffectFile = Root().File(present ? QStringLiteral("pictures/table.bmp") : QStringLiteral("pictures/none.bmp"));
        p.MatEffectFile = Root().File(QStringLiteral("pictures/gone.bmp"));
        p.CustomCardFile = present ? Root().File(QStringLiteral("pictures/back.bmp")) : QString();
        p.CardPicture = 1;
        Config& config = Open(16);
        Quietly(config, {{3, 1}, {17, 0}, {66, 0}, {65, 0}, {6, 0}, {51, 0}, {78, 0}, {1, 0}, {2, 0}, {85, 0}});
        config.optnum[6].SetEnabled(false);  // as box 66 off leaves it
        config.vispreset[0].Click();
        EXPECT_EQ(config.optnum[3].Value(), 0);
        // Box 6 starts disabled yet must end ticked, so box 66 has to be ticked before it to
        // enable it.
        for (const int box : {17, 66, 6, 51, 78}) EXPECT_EQ(config.optnum[box].Value(), 1) << box << " " << present;
        EXPECT_EQ(config.optnum[1].Value(), present ? 1 : 0);
        EXPECT_EQ(config.optnum[2].Value(), 0) << "no mat picture";
        EXPECT_EQ(config.optCardBack[1].Value(), present);
        EXPECT_EQ(config.optnum[85].Value(), present ? 1 : 0);
        // The window is closed within the pass so that the next one opens it afresh with the other
        // settings.
        config.Unload(CloseReason::Program);
        DoEvents();
    }
}

TEST_F(ConfigQuickSetTest, AudioSwitchesSpeechOnlyWithAnEngineAndFixesTheMode) {
    // A music file has to be named or box 4 refuses to be ticked, as the next test shows.
    Prefs().Music = Root().File(QStringLiteral("tune.mid"));
    soundPrefs.musicOn = false;
    Prefs().SoundEnabled = false;
    Audio().EngineInstalled[0] = false;
    Audio().SpeechData.SpeechModeType = -1;
    Config& config = Open(16);
    // Without an engine speech stays off as it was (the terse mode kept); the preset leaves it so.
    const int mode = Audio().SpeechData.SpeechModeType;
    EXPECT_EQ(mode, -1);
    const auto before = Boxes(config);
    config.aupreset[0].Click();
    // Box 101, speech, is missing from the list because no engine is installed.
    EXPECT_EQ(Changed(before, Boxes(config)), (std::vector<int>{4, 5})) << "music and effects only";
    EXPECT_EQ(Audio().SpeechData.SpeechModeType, mode);
    config.Unload(CloseReason::Program);
    DoEvents();

    // The engine is announced before the window is opened again; the preset then ticks speech,
    // selects the second entry, standard, and sets mode 2.
    Audio().EngineInstalled[0] = true;
    Config& again = Open(16);
    again.spchmode.Clear();
    again.spchmode.AddItem(QStringLiteral("Terse Mode"));
    again.spchmode.AddItem(QStringLiteral("Standard Mode"));
    again.aupreset[0].Click();
    EXPECT_EQ(again.optnum[101].Value(), 1);
    EXPECT_EQ(again.spchmode.ListIndex(), 1);
    EXPECT_EQ(Audio().SpeechData.SpeechModeType, 2);
    again.aupreset[1].Click();
    for (const int box : {4, 5, 101}) EXPECT_EQ(again.optnum[box].Value(), 0) << box;
    // A negative mode is one remembered but switched off, like the -1 above; the preset leaves 0
    // instead of -2.
    EXPECT_EQ(Audio().SpeechData.SpeechModeType, 0) << "no mode at all rather than one switched off";
    // Ticked again with no mode, speech takes the standard one.
    again.optnum[101].SetValue(1);
    EXPECT_EQ(Audio().SpeechData.SpeechModeType, 2);
}

TEST_F(ConfigQuickSetTest, MusicWithoutAFileIsRefusedByItsBox) {
    Prefs().Music = QString();
    soundPrefs.musicOn = false;
    Config& config = Open(16);
    config.aupreset[0].Click();
    EXPECT_EQ(config.optnum[4].Value(), 0);
    // back() on an empty list is undefined, so the test stops here if no message was shown.
    ASSERT_FALSE(ShownMessages().empty());
    EXPECT_EQ(ShownMessages().back().message, QStringLiteral("Select music file before enabling music."));
}

TEST_F(ConfigQuickSetTest, AllOffGivesTheEarlyLookAndAFailingGroupEndsOnlyItself) {
    Core().DefaultFontName = QStringLiteral("Serif Two");
    Core().DefaultFontSize = 10;
    Prefs().MasterFontName = QStringLiteral("Sans One");
    Audio().EngineInstalled[0] = true;
    Config& config = Open(16);
    // The starting values are the reverse of what the preset must leave, with boxes from each
    // group: 50, 67 and 20 from Interface, 78 from Appearance, 13, 14 and 64 from Operation, 5
    // from audio.
    Quietly(config, {{50, 0}, {67, 1}, {20, 0}, {78, 1}, {13, 1}, {14, 1}, {64, 1}, {5, 1}});
    config.optCardBack[1].SetValue(true);
    config.cmdApply.SetEnabled(false);
    config.allpreset[1].Click();
    for (const auto& [box, value] : {std::pair{50, 1}, {67, 0}, {20, 1}, {78, 0}, {13, 0}, {14, 0}, {64, 0}, {5, 0}, {101, 0}})
        EXPECT_EQ(config.optnum[box].Value(), value) << box;
    EXPECT_TRUE(config.optCardBack[0].Value());
    EXPECT_EQ(Prefs().MasterFontName, QStringLiteral("Serif Two"));
    EXPECT_EQ(TableLayout().MasterFontSize, 10);
    EXPECT_TRUE(config.cmdApply.Enabled());
    EXPECT_TRUE(ReportedErrors().empty());

    // A box's handler failing ends Appearance there; Interface and Operation still run.
    Quietly(config, {{17, 1}, {66, 1}, {50, 0}, {67, 1}, {13, 1}});
    // This replacement handler does not look at ConfigLoading, so it is put in after Quietly and
    // is first run by the preset's own clearing of box 17.
    config.optnum[17].OnClick = [] { Raise(5); };
    config.allpreset[1].Click();
    ASSERT_EQ(ReportedErrors().size(), 1u);
    // The error is reported under the Appearance group's handler, not under allpreset, which is
    // why the remaining groups can go on.
    EXPECT_EQ(ReportedErrors().back().location, QStringLiteral("Conf:vispreset_Click (1)"));
    // Box 66 comes after box 17 in the group, so it keeps the 1 it was given; boxes 50 and 13 have
    // both moved, which shows that the other groups ran.
    EXPECT_EQ(config.optnum[66].Value(), 1) << "the group's later steps did not run";
    EXPECT_EQ(config.optnum[50].Value(), 1);
    EXPECT_EQ(config.optnum[13].Value(), 0);
}

}  // namespace
}  // namespace rvz::testing
