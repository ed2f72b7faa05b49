// The preferences window's check boxes: their captions and places, their filling from the
// preferences, their click handler's effects and the rules between them.

#include "config_fixture.h"

#include "audio/state.h"
#include "display/cards/card_state.h"
#include "game/rules_panels.h"
#include "prefs/catalogue.h"
#include "prefs/read_options.h"
#include "prefs/state.h"
#include "prefs/typed_access.h"

#include <algorithm>
#include <vector>

namespace rvz::testing {
namespace {

using ConfigBoxesTest = ConfigTest;

// The box as the player sees it: its value and whether it is greyed.
struct Shown {
    int box;
    int value;
    int enabled = -1;  // 1 enabled, 0 greyed, -1 either
};

// Compares the value of each box, and its enabled state only when the entry gives one. A value of
// -1 has no special meaning here and would be compared as it stands, so callers must take such
// entries out first. The text in what names the case in a failure.
void ExpectShown(const Config& config, const std::vector<Shown>& expected, const char* what) {
    for (const Shown& s : expected) {
        EXPECT_EQ(config.optnum[s.box].Value(), s.value) << what << ": box " << s.box;
        if (s.enabled >= 0) {
            EXPECT_EQ(config.optnum[s.box].Enabled(), s.enabled == 1) << what << ": box " << s.box << " enabled";
        }
    }
}

TEST_F(ConfigBoxesTest, EveryBoxHasItsCaptionAndItsPlace) {
    Config& config = Open();
    EXPECT_EQ(config.optnum.Count(), 115);
    // Boxes are numbered from 0 without gaps, so the count of 115 above makes 114 the last index.
    for (int box = 0; box <= 114; ++box) EXPECT_FALSE(config.optnum[box].Caption().isEmpty()) << box;
    const std::pair<int, const char*> own[] = {
        {4, "Enable"}, {57, "Tournament dealing:"}, {61, "Alternating"}, {67, "Use Farrowdale Games mouse pointers"}};
    for (const auto& [box, caption] : own) EXPECT_EQ(config.optnum[box].Caption(), QString::fromLatin1(caption));
    EXPECT_EQ(config.optnum[17].Caption(), QStringLiteral("Draw rounded corners on cards"));
    EXPECT_EQ(config.optnum[60].Caption(), QStringLiteral("Loser of previous ")) << "the trailing blank belongs to it";
    // Boxes 0 and 100 lie on the window, the others in their panels' frames.
    for (const int box : {0, 100}) EXPECT_EQ(config.optnum[box].parentWidget(), config.Panel[0].parentWidget());
    // Parents are compared by address: a box in the right spot on the screen but created in
    // another frame would fail.
    const std::pair<int, const Frame*> framed[] = {{86, &config.fraMainWindow}, {60, &config.Frame40}, {57, &config.Frame19},
                                                   {53, &config.Frame17},       {10, &config.fraNoMessages}, {93, &config.fraMeldingOptions},
                                                   {95, &config.fraPointsVariations}, {69, &config.fraMousePointers},
                                                   {111, &config.sprecframe1}, {107, &config.sprecframe2}};
    for (const auto& [box, frame] : framed) EXPECT_EQ(config.optnum[box].parentWidget(), frame) << box;
    for (const auto& [box, panel] : {std::pair{5, 6}, {4, 7}, {101, 8}, {45, 8}, {112, 19}})
        EXPECT_EQ(config.optnum[box].parentWidget(), &config.Panel[panel]) << box;
}

TEST_F(ConfigBoxesTest, TheRulesPanelsCaptionsFitTheirBoxesUnderEveryGame) {
    Config& config = Open(13);
    const QWidget& panel = config.Panel[13];
    for (int game = 0; game < 3; ++game) {
        // Calls the handler directly instead of setting the option, so that the captions are
        // rewritten for the game already in use too.
        config.optGameType_Click(game);
        SCOPED_TRACE(config.optnum[39].Caption().toStdString());
        for (int box = 0; box <= 114; ++box) {
            const CheckBox& check = config.optnum[box];
            // Boxes on other pages are passed over. The test is for any ancestor, because most
            // rule boxes sit in frames inside the panel and not on the panel itself.
            if (!panel.isAncestorOf(&check)) continue;
            // The room the box's own style asks for its tick and its caption in the window's font.
            EXPECT_GE(check.width(), check.sizeHint().width()) << check.Caption().toStdString();
            const QWidget* frame = check.parentWidget();
            // A widget's geometry is relative to its parent, and right() is the last column inside
            // it. In a frame 200 wide the last column may be at most 197, which keeps the box off
            // the border.
            EXPECT_LT(check.geometry().right(), frame->width() - 2) << "inside its frame: " << check.Caption().toStdString();
        }
    }
}

TEST_F(ConfigBoxesTest, AStoredValueOtherThanNoShowsTickedAndIsStoredAsYes) {
    // Three stored values cover the cases: 1 and 99 both count as yes, and 0 alone as no. They
    // belong to boxes 12, 8 and 35 in that order.
    for (const auto& [name, stored] : {std::pair{"NoBell", "1"}, {"QuickDeal", "99"}, {"NoTips", "0"}})
        IniWrite(Core().PlayerName, QString::fromLatin1(name), QString::fromLatin1(stored), QString());
    // The window is filled from the preferences and not from the stored text, so the options must
    // be read again after the writes and before the window opens.
    ReadOptions();
    Config& config = Open();
    EXPECT_EQ(config.optnum[12].Value(), 1);
    EXPECT_EQ(config.optnum[8].Value(), 1);
    EXPECT_EQ(config.optnum[35].Value(), 0);
    EXPECT_EQ(TrueFalse(config.optnum[12]), -1);
    EXPECT_EQ(TrueFalse(config.optnum[35]), 0);
    // A check box has a third value, 2, for grey. TrueFalse gives -1 for a ticked box and 0 for
    // this one, as for an empty box.
    config.optnum[3].SetValue(2);
    EXPECT_EQ(TrueFalse(config.optnum[3]), 0) << "a grey box stores no";
    // OnOff goes the other way, from a stored number to a box value: anything but 0 becomes 1, so
    // 99 can't reach a box as an invalid value.
    EXPECT_EQ(OnOff(-1), 1);
    EXPECT_EQ(OnOff(99), 1);
    EXPECT_EQ(OnOff(0), 0);
}

TEST_F(ConfigBoxesTest, TheSpecialBoxesAreFilledFromWhatTheyStandFor) {
    // The sign carries the on/off state and the size carries the number: -7 leaves box 57 unticked
    // yet still shows 7 in the label. The speech mode below works alike, with -2 meaning mode 2
    // switched off.
    Prefs().TournamentSequenceCode = -7;
    Prefs().LoserStarts = true;
    Prefs().StandardPointers = false;
    soundPrefs.musicOn = true;
    Audio().SpeechData.SpeechModeType = -2;
    Config& config = Open();
    EXPECT_EQ(config.optnum[57].Value(), 0);
    EXPECT_EQ(config.CountLabel[1].Caption(), QStringLiteral("7"));
    EXPECT_EQ(config.CountScroll[1].Value(), 94) << "upside down: 100 + 1 - 7";
    EXPECT_FALSE(config.Label12.Enabled());
    EXPECT_EQ(config.optnum[60].Value(), 1);
    EXPECT_EQ(config.optnum[61].Value(), 0);
    EXPECT_EQ(config.optnum[67].Value(), 1);
    EXPECT_TRUE(config.optnum[68].Enabled());
    EXPECT_EQ(config.optnum[4].Value(), 1);
    EXPECT_EQ(config.optnum[101].Value(), 0) << "speech switched off, keeping its mode";
    EXPECT_FALSE(config.optnum[45].Enabled());
    // The first window is unloaded and its pending events are run before the preferences change,
    // so that the second opening is filled from the new values.
    config.Unload(CloseReason::Program);
    DoEvents();

    Prefs().TournamentSequenceCode = 5;
    Prefs().LoserStarts = false;
    Audio().SpeechData.SpeechModeType = 1;
    Config& again = Open();
    EXPECT_EQ(again.optnum[57].Value(), 1);
    EXPECT_EQ(again.CountLabel[1].Caption(), QStringLiteral("5"));
    // The scroll bar runs against the number it stands for, so 5 gives 100 + 1 - 5 = 96, higher
    // than the 94 that 7 gave.
    EXPECT_EQ(again.CountScroll[1].Value(), 96);
    EXPECT_TRUE(again.Label12.Enabled());
    EXPECT_EQ(again.optnum[61].Value(), 1);
    EXPECT_EQ(again.optnum[101].Value(), 1);
    EXPECT_TRUE(again.optnum[45].Enabled());
    EXPECT_FALSE(again.cmdApply.Enabled()) << "nothing enabled Apply while the window was filled";
}

TEST_F(ConfigBoxesTest, MusicWithoutAFileIsRefused) {
    // Speech off: the bell rings only while nothing speaks.
    Audio().SpeechData.SpeechModeType = 0;
    Config& config = Open(7);
    // The bell is counted from here, so that rings from before the click don't matter.
    const int bells = Core().BellsRung;
    config.optnum[4].SetValue(1);
    // The handler itself takes the tick back. That second change must neither enable Apply nor
    // show another message, which the checks below cover.
    EXPECT_EQ(config.optnum[4].Value(), 0);
    EXPECT_EQ(Core().BellsRung, bells + 1);
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("Select music file before enabling music."));
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Cannot Enable Music"));
    EXPECT_EQ(ShownMessages()[0].buttons, (QStringList{QStringLiteral("OK"), {}, {}, {}}));
    EXPECT_FALSE(config.cmdApply.Enabled());

    config.txtMusicFileName.SetText(QStringLiteral("/music/tune.mid"));
    config.optnum[4].SetValue(1);
    EXPECT_EQ(config.optnum[4].Value(), 1);
    EXPECT_TRUE(config.cmdApply.Enabled());
    EXPECT_EQ(ShownMessages().size(), 1u);
}

TEST_F(ConfigBoxesTest, TheSpeechBoxSwitchesTheModeAtOnceAndChoosesStandardWhenThereIsNone) {
    Audio().SpeechData.SpeechModeType = 2;
    Config& config = Open(8);
    // Unticking turns mode 2 into -2 and ticking turns it back into 2, so the player's mode
    // survives being switched off.
    config.optnum[101].SetValue(0);
    EXPECT_EQ(Audio().SpeechData.SpeechModeType, -2);
    EXPECT_FALSE(config.optnum[45].Enabled());
    EXPECT_TRUE(config.cmdApply.Enabled());
    config.optnum[101].SetValue(1);
    EXPECT_EQ(Audio().SpeechData.SpeechModeType, 2);
    EXPECT_TRUE(config.optnum[45].Enabled());

    // No mode at all: ticking the box is speaking in the standard mode, chosen in the list too.
    config.spchmode.AddItem(QStringLiteral("Terse"));
    config.spchmode.AddItem(QStringLiteral("Standard"));
    // The box must be off before the mode is set to 0. Then the tick is a real change, and its
    // handler finds no mode to switch back on.
    config.optnum[101].SetValue(0);
    Audio().SpeechData.SpeechModeType = 0;
    config.optnum[101].SetValue(1);
    EXPECT_EQ(Audio().SpeechData.SpeechModeType, 2);
    // The mode is one more than the list index: mode 2 is the second entry, at index 1. The two
    // items added above give the handler something to select.
    EXPECT_EQ(config.spchmode.ListIndex(), 1);
    EXPECT_TRUE(config.optnum[45].Enabled());
}

TEST_F(ConfigBoxesTest, ASecondPictureOnADisplayOfFewColoursWarnsOncePerOpening) {
    screen::UseColorDepth(8);
    Config& config = Open(0);
    config.optnum[1].SetValue(0);
    config.optnum[2].SetValue(0);
    // Clearing the boxes may have enabled Apply, so it is reset here to make the check after the
    // next tick tell something.
    config.cmdApply.SetEnabled(false);
    config.optnum[1].SetValue(1);
    EXPECT_TRUE(ShownMessages().empty()) << "one picture alone";
    EXPECT_TRUE(config.cmdApply.Enabled());
    config.optnum[2].SetValue(1);
    ASSERT_EQ(ShownMessages().size(), 1u);
    const ShownMessage& warning = ShownMessages()[0];
    EXPECT_EQ(warning.title, QStringLiteral("Color Display Warning"));
    EXPECT_EQ(warning.message,
              QStringLiteral("Warning: At the current 256-color system resolution setting,\n"
                             "the simultaneous or repeated use of different 256-color images\n"
                             "will likely cause incorrect color displays.\n\n"
                             "This is an unavoidable side-effect of the manner in which\n"
                             "256-color palettes are managed by the hardware and software\n"
                             "graphics sub-systems.\n\n"
                             "You are advised to select 16-color images only, or adjust your\n"
                             "system configuration to a color resolution greater than 256\n"
                             "colors."));
    EXPECT_EQ(warning.buttons, (QStringList{QStringLiteral("OK"), {}, {}, {}}));
    // Ticking the second picture again, and then choosing another card back, gives two more
    // occasions for the warning. Both must stay silent because the flag is already set.
    config.optnum[2].SetValue(0);
    config.optnum[2].SetValue(1);
    config.optCardBack[1].SetValue(true);
    EXPECT_EQ(ShownMessages().size(), 1u) << "once per opening";

    // Sixteen colours or fewer: the other text; more than 256: nothing, the flag left clear.
    Options().ColorWarningShown = false;
    screen::UseColorDepth(1);
    CheckResWarning();
    ASSERT_EQ(ShownMessages().size(), 2u);
    EXPECT_TRUE(ShownMessages()[1].message.startsWith(QStringLiteral("Warning: At the current 16-color system resolution setting,\n")));
    EXPECT_TRUE(ShownMessages()[1].message.endsWith(QStringLiteral("unattractive color displays.\n\nYou are advised to select 16-color "
                                                                   "images only, or adjust your\nsystem configuration to a color "
                                                                   "resolution greater than 256\ncolors.")));
    Options().ColorWarningShown = false;
    screen::UseColorDepth(16);
    CheckResWarning();
    EXPECT_EQ(ShownMessages().size(), 2u);
    EXPECT_FALSE(Options().ColorWarningShown);
}

TEST_F(ConfigBoxesTest, BoxesMarkTheNextApplyOrActAtOnceAndNothingWhileTheWindowIsFilled) {
    Config& config = Open(11);
    Prefs().CardFrame = true;
    // While this flag is set the click handlers do nothing. Each of the four changes below would
    // otherwise leave a trace: the card frame switched off, a sort marked as changed, or box 24
    // cleared by the pack rule.
    Options().ConfigLoading = true;
    config.optnum[85].SetValue(0);
    config.optnum[23].SetValue(1);
    config.optnum[34].SetValue(0);
    config.optnum[24].SetValue(1);
    Options().ConfigLoading = false;
    EXPECT_TRUE(Prefs().CardFrame);
    EXPECT_FALSE(Options().PlayerSortChanged);
    EXPECT_FALSE(config.cmdApply.Enabled());
    EXPECT_EQ(config.optnum[24].Value(), 1) << "no rule ran: the 48-card pack deals neither 8 nor 16";

    // Box 85 is still 0 from the quiet change, and setting 0 again would be no change. It goes to
    // 1 first so that the second call runs the handler with the frame off.
    config.optnum[85].SetValue(1);
    config.optnum[85].SetValue(0);
    EXPECT_FALSE(Prefs().CardFrame) << "\"With frame\" acts at once";
    // Each box is set to the opposite of what it shows, so every one really changes whatever value
    // the window opened with.
    for (const int box : {23, 25, 26, 32}) config.optnum[box].SetValue(config.optnum[box].Value() == 1 ? 0 : 1);
    const OptionsState& o = Options();
    EXPECT_TRUE(o.PlayerSortChanged && o.SortBySuitChanged && o.StaggerChanged && o.ColorMeldsChanged);
    EXPECT_TRUE(config.cmdApply.Enabled());

    // The deal and the pack name the game in the title.
    EXPECT_EQ(config.Caption(), QStringLiteral(" Preferences for Alice"));
    config.optnum[34].SetValue(1);
    EXPECT_EQ(config.Caption(), QStringLiteral("Zodazoda & Ruvuduz Preferences (Rovavuzi) for Alice"));
}

TEST_F(ConfigBoxesTest, LinkingTheBackDesignMakesItFollowTheFaceDesign) {
    Prefs().AutoCardBack = false;
    Prefs().CardDeckDesign = QStringLiteral("Modern");
    Prefs().CardBackDesign = QStringLiteral("Classic");
    Config& config = Open(3);
    // Refills a list from scratch and selects an entry. It is called with loading switched on,
    // since selecting an entry would otherwise run the list's own handler and change the
    // preferences before the test begins.
    const auto fill = [](ComboBox& list, QStringList items, int selected) {
        list.Clear();
        for (const QString& item : items) list.AddItem(item);
        list.SetListIndex(selected);
    };
    Options().ConfigLoading = true;
    fill(config.cboCardDesign, {QStringLiteral("Classic"), QStringLiteral("Modern")}, 1);
    fill(config.cboCardBack, {QStringLiteral("Classic"), QStringLiteral("Modern")}, 0);
    fill(config.Combo1, {QStringLiteral("Sky"), QStringLiteral("Sea")}, 1);
    Options().ConfigLoading = false;
    config.cmdApply.SetEnabled(false);
    // The flag is set beforehand so that its clearing can be seen. Linking moves the back design
    // from Classic, index 0, to the face's Modern, index 1, and a changed back must clear the
    // flag.
    CardDisplay().AltCardBacksApplied = true;
    config.optnum[104].SetValue(1);
    EXPECT_EQ(Prefs().CardBackDesign, QStringLiteral("Modern"));
    EXPECT_EQ(config.cboCardBack.ListIndex(), 1);
    EXPECT_FALSE(CardDisplay().AltCardBacksApplied);
    EXPECT_TRUE(config.cmdApply.Enabled()) << "the lists' own handlers enable Apply";

    // Already alike: nothing to link, and Apply is enabled.
    config.optnum[104].SetValue(0);
    config.cmdApply.SetEnabled(false);
    CardDisplay().AltCardBacksApplied = true;
    config.optnum[104].SetValue(1);
    EXPECT_TRUE(CardDisplay().AltCardBacksApplied);
    EXPECT_TRUE(config.cmdApply.Enabled());
}

TEST_F(ConfigBoxesTest, AHandlersFailureIsReportedWithTheBox) {
    Config& config = Open(0);
    // Box 100 is ticked first while the node is still valid, so that unticking it below is a
    // change and is the step that fails.
    config.optnum[100].SetValue(1);
    Options().PreferencesNode = 40;  // no such node for the tree to come back to
    config.optnum[100].SetValue(0);
    ASSERT_EQ(ReportedErrors().size(), 1u);
    // The failure is caught in the handler and reported with the index of the box, here 100. It
    // must not escape into the code that set the value.
    EXPECT_EQ(ReportedErrors()[0].location, QStringLiteral("Conf:optNum_Click (100)"));
}

// One rule or a few, as the window is filled (click -1) or as the player changes one box.
struct RuleCase {
    const char* what;
    // Pairs of box and value, applied in this order while loading is on, so no rule runs between
    // them.
    std::vector<std::pair<int, int>> before;  // set quietly
    int click;
    int value;
    // An entry with value -1 asks only that the box is greyed and says nothing about its tick.
    std::vector<Shown> after;
};

TEST_F(ConfigBoxesTest, TheRulesBetweenTheBoxes) {
    // Each row gives a name, the quiet settings, the box clicked, its new value and the boxes
    // expected afterwards. In "the 48-card pack" boxes 34 and 24 start ticked; unticking 34 must
    // leave 24 and 63 both cleared and greyed. In "brisque scoring" ticking 72 forces 36 on and 38
    // off and greys both, and the next row shows them enabled again with their values kept.
    const RuleCase cases[] = {
        {"filled with all three score places", {{48, 1}, {49, 1}, {51, 1}}, -1, 0, {{48, 1}, {49, 0}, {51, 0}, {10, 0, 1}}},
        {"filled with two score places", {{48, 0}, {49, 1}, {51, 1}}, -1, 0, {{48, 0}, {49, 1}, {51, 0}, {10, 0, 0}}},
        {"animation off", {{20, 0}, {33, 0}, {96, 0}, {97, 1}}, 20, 1, {{33, 1, 0}, {96, 1, 0}, {97, 0, 0}}},
        {"animation back on", {{20, 1}, {33, 1}, {96, 1}, {97, 0}}, 20, 0, {{33, 0, 1}, {96, 0, 1}, {97, 0, 1}}},
        {"brisque scoring", {{36, 0}, {38, 1}}, 72, 1, {{36, 1, 0}, {38, 0, 0}}},
        {"brisque scoring off", {{72, 1}, {36, 1}, {38, 0}}, 72, 0, {{36, 1, 1}, {38, 0, 1}}},
        {"no double set", {{88, 1}, {95, 1}}, 88, 0, {{95, 1, 0}}},
        {"multi-meld all, dices melded", {{77, 1}, {41, 0}, {56, 0}}, 90, 1, {{41, 1, 0}, {56, 1}}},
        {"dices no longer melded under multi-meld", {{90, 1}, {77, 1}, {41, 1}}, 77, 0, {{41, 0, 0}}},
        {"multi-meld all off, dices melded", {{90, 1}, {77, 1}, {41, 1}, {56, 1}}, 90, 0, {{41, 1, 1}, {56, 0}}},
        {"filled with multi-meld all", {{90, 1}, {77, 0}, {56, 0}}, -1, 0, {{41, 0, 0}, {56, 0}}},
        {"filled with dices free", {{90, 0}, {77, 0}, {41, 1}}, -1, 0, {{41, 1, 0}}},
        {"dices no longer melded", {{90, 0}, {77, 1}, {41, 1}}, 77, 0, {{41, 1, 0}}},
        {"dices melded again", {{90, 0}, {77, 0}, {41, 1}}, 77, 1, {{41, 1, 1}}},
        {"tournament dealing", {{7, 1}}, 57, 1, {{7, 0, 0}, {60, -1, -1}, {61, -1, -1}}},
        {"filled with the loser starting", {{60, 1}, {61, 1}}, -1, 0, {{61, 0}}},
        {"filled with alternating starts", {{60, 0}, {61, 0}}, -1, 0, {{61, 1}}},
        {"alternating unticked", {{60, 0}, {61, 1}}, 61, 0, {{60, 1}}},
        {"the system's pointers", {{50, 0}, {67, 1}, {68, 1}}, 50, 1, {{67, 0}, {68, 0, 0}, {69, 0, 0}}},
        {"the game's pointers", {{50, 1}, {67, 0}}, 67, 1, {{50, 0}, {68, 0, 1}, {69, 0, 1}}},
        {"filled with the game's pointers", {{50, 0}, {67, 0}}, -1, 0, {{67, 1}, {68, 0, 1}}},
        {"the 48-card pack", {{34, 1}, {24, 1}}, 34, 0, {{24, 0, 0}, {63, 0, 0}}},
        {"8 cards dealt", {{34, 1}, {24, 1}}, 63, 1, {{24, 0}}},
        {"16 cards dealt", {{34, 1}, {63, 1}}, 24, 1, {{63, 0}}},
        {"no toolbar", {{82, 1}}, 78, 0, {{82, 0, 0}, {83, 0, 0}}},
        {"no knocking", {{43, 1}}, 106, 1, {{43, 0, 0}}},
        {"the opponent face up", {{84, 1}}, 30, 1, {{84, 0, 0}}},
        {"no overplaying", {{40, 1}, {55, 1}, {76, 1}}, 40, 0, {{55, 0, 0}, {76, 0, 0}}},
        {"\"You\"/\"Me\"", {{66, 1}, {6, 1}}, 65, 1, {{66, 0}, {6, 0, 0}}},
        {"quick deal", {{52, 1}}, 8, 1, {{52, 0}}},
        {"silent deal", {{8, 1}}, 52, 1, {{8, 0}}},
        {"the 2000-point goal", {{94, 1}}, 73, 1, {{94, 0}}},
        {"the 1500-point goal", {{73, 1}}, 94, 1, {{73, 0}}},
        {"red rovavuzi", {{62, 1}}, 39, 1, {{62, 0}}},
        {"switched bezique suits", {{39, 1}}, 62, 1, {{39, 0}}},
        {"no interleaving", {{97, 1}}, 96, 1, {{97, 0, 0}}},
        {"a box no rule names", {{49, 1}}, 3, 1, {{10, 0, 0}}},
    };
    for (const RuleCase& c : cases) {
        // Every case opens its own window and unloads it at the end, so that greyed boxes and
        // ticks from one row don't leak into the next.
        Config& config = Open(0);
        Options().ConfigLoading = true;
        for (const auto& [box, value] : c.before) config.optnum[box].SetValue(value);
        // With -1 all the rules are applied at once, as when the window is filled. This runs while
        // loading is still on, so the rules must work without the click handlers.
        if (c.click == -1) CheckEnabled(-1);
        Options().ConfigLoading = false;
        // The click comes only after loading is switched off, since the handler would ignore it
        // before. The row's value has to differ from the quiet one for the box to change.
        if (c.click != -1) config.optnum[c.click].SetValue(c.value);
        std::vector<Shown> after;
        // Entries with value -1 are held back from ExpectShown, which would look for a literal -1,
        // and are checked in the loop below.
        for (const Shown& s : c.after)
            if (s.value >= 0) after.push_back(s);
        ExpectShown(config, after, c.what);
        for (const Shown& s : c.after) {
            if (s.value < 0) {
                EXPECT_FALSE(config.optnum[s.box].Enabled()) << c.what << ": box " << s.box;
            }
        }
        // A rule that changes other boxes must not leave loading switched on, or every later click
        // in the window would be ignored.
        EXPECT_FALSE(Options().ConfigLoading) << c.what;
        config.Unload(CloseReason::Program);
        DoEvents();
    }
    // A handler's failure is reported and not thrown, so a broken rule could go unnoticed in the
    // rows above. This check covers all of them together.
    EXPECT_TRUE(ReportedErrors().empty());
}

// The Rules page and the rules panel beside the table tell the same about the dix's multi-meld,
// greyed or not: the box shows the rule as it stands, so that an OK writes it back unchanged.
TEST_F(ConfigBoxesTest, TheRulesPageShowsTheDixRuleAsTheRulesPanelListsIt) {
    struct Case {
        bool dixMeld, dixPlus;
    };
    // Runs through all four combinations, so that the box and the panel are compared with the line
    // listed and with it left out.
    for (const Case& c : {Case{false, true}, Case{false, false}, Case{true, true}, Case{true, false}}) {
        PrefsState& p = Prefs();
        p.MultiMeld = false;
        p.DixMeld = c.dixMeld;
        p.DixPlus = c.dixPlus;
        // The panel's lines are worked out from the preferences before the window opens, so
        // nothing the window does can influence the side it is compared with.
        const std::vector<PanelLine> lines = RulesPageLines();
        const bool listed = std::find(lines.begin(), lines.end(), PanelLine{QStringLiteral("Multi-Meld Dix")}) != lines.end();
        Config& config = Open(13);
        EXPECT_EQ(config.optnum[41].Value() == 1, listed) << c.dixMeld << c.dixPlus;
        EXPECT_EQ(config.optnum[41].Enabled(), c.dixMeld) << "it means something only while dices must be melded";
        config.Unload(CloseReason::Program);
        DoEvents();
    }
}

TEST_F(ConfigBoxesTest, TheRulesShowNotesCaptionsAndTheTournamentCode) {
    Config& config = Open(4);
    config.optnum[7].SetValue(1);
    EXPECT_EQ(config.Frame40.Caption(), QStringLiteral("Starter of Subsequent Rounds"));
    // Box 57 clears and greys box 7, so the frame's caption must be worked out after that change.
    // Otherwise it would still speak of subsequent rounds.
    config.optnum[57].SetValue(1);
    EXPECT_EQ(config.Frame40.Caption(), QStringLiteral("Starter of Game or Round")) << "box 7 cleared with it";
    for (const ControlBase* control : std::initializer_list<const ControlBase*>{&config.Label12, &config.CountLabel[1], &config.CountScroll[1],
                                                                                &config.Label10[7], &config.Label5[6]})
        EXPECT_TRUE(control->Enabled());
    // Unticking box 57 has to give back the boxes it greyed and grey the number's controls in
    // turn.
    config.optnum[57].SetValue(0);
    EXPECT_FALSE(config.CountScroll[1].Enabled());
    EXPECT_TRUE(config.optnum[7].Enabled() && config.optnum[60].Enabled() && config.optnum[61].Enabled());

    config.optnum[49].SetValue(1);
    EXPECT_TRUE(config.Label6.Visible());
    config.optnum[49].SetValue(0);
    EXPECT_FALSE(config.Label6.Visible());
    config.optnum[53].SetValue(1);
    EXPECT_TRUE(config.Label4.Visible());
    config.optnum[53].SetValue(0);
    EXPECT_FALSE(config.Label4.Visible());
}

// The Messages panel's boxes stand one a row apart; the note on status messages, while the scores
// are in the status bar, takes a row of its own under box 10 and the boxes below make room for it.
TEST_F(ConfigBoxesTest, TheMessagesPanelHasNoEmptyRowAndMakesRoomForItsNote) {
    Config& config = Open(10);
    // Gives the first row below a widget, in its parent's coordinates, so it may be compared only
    // between widgets with the same parent.
    const auto bottom = [](const QWidget& w) { return w.y() + w.height(); };
    // Maps the bottom edge into the panel's coordinates, so that a frame can be measured against
    // the page's height whatever it is nested in.
    const auto pageBottom = [&config](const QWidget& w) { return w.mapTo(&config.Panel[10], QPoint(0, w.height())).y(); };
    // The last pass without the note shows that the boxes and frames move back up once it is
    // hidden.
    for (const bool note : {false, true, false}) {
        SCOPED_TRACE(note ? "with the note" : "without the note");
        config.optnum[49].SetValue(note ? 1 : 0);
        ASSERT_EQ(config.Label6.Visible(), note);
        const CheckBox& tips = config.optnum[35];
        const CheckBox& status = config.optnum[10];
        const CheckBox& sure = config.optnum[87];
        // The height of a row is measured between boxes 87 and 10, which stand above the note and
        // don't move for it. The test therefore holds no fixed pixel distance.
        const int row = status.y() - sure.y();
        if (note) {
            EXPECT_GE(config.Label6.y(), bottom(status)) << "the note under its box";
            EXPECT_GE(tips.y(), bottom(config.Label6)) << "the next box under the note";
        } else {
            EXPECT_EQ(tips.y() - status.y(), row) << "no empty row before \"Suppress Tool Tips\"";
        }
        EXPECT_LE(bottom(tips), config.fraNoMessages.height()) << "inside its frame";
        // The frames below follow the first without overlapping it.
        int above = bottom(config.fraNoMessages);
        for (const Frame* frame : {&config.fraNoStartReminders, &config.fraDisplayErrorBox, &config.fraNoBell}) {
            EXPECT_GT(frame->y(), above);
            EXPECT_LE(frame->y() - above, 6) << "and close up";
            above = bottom(*frame);
        }
        // The note makes the first frame taller and pushes the others down, so the last frame is
        // the one that could run off the page.
        EXPECT_LE(pageBottom(config.fraNoBell), config.Panel[10].height());
    }
}

TEST_F(ConfigBoxesTest, OnceACardIsPlayedTheScoringConventionsStayAsTheyAre) {
    // Set before the window opens, because the boxes are greyed while it is being filled.
    Game().NoCardPlayedYet = false;
    Config& config = Open(14);
    for (const int box : {36, 37, 38}) EXPECT_FALSE(config.optnum[box].Enabled()) << box;
    // Unticking box 72 normally enables 36 and 38 again, as the rules test shows. Ticking and
    // unticking it here proves that the played card outweighs that rule.
    config.optnum[72].SetValue(1);
    config.optnum[72].SetValue(0);
    EXPECT_FALSE(config.optnum[36].Enabled() || config.optnum[38].Enabled());
}

}  // namespace
}  // namespace rvz::testing
