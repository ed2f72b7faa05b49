// The preferences window's opening, OK, Apply and Cancel: the filling and its snapshot, the
// controls stored back, the automatic save, and what Cancel puts back.

#include "config_fixture.h"

#include "audio/state.h"
#include "core/startup.h"

#include "display/table/layout_state.h"
#include "model/auto_state.h"
#include "model/game_seed.h"
#include "model/link_state.h"
#include "model/score_records.h"
#include "prefs/save.h"
#include "prefs/state.h"
#include "prefs/typed_access.h"
#include "scoring/scoreboard_file.h"
#include "support/qstring_print.h"
#include "ui/main_window_link.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

namespace rvz::testing {
namespace {

// A colour as the colour preferences hold it.
constexpr int Rgb(int red, int green, int blue) { return static_cast<int>(RGB(red, green, blue)); }

class ConfigApplyTest : public ConfigTest {
protected:
    // The stored value of a yes/no preference of the player (0 when none is stored).
    static int Stored(const char* name) { return IniReadInteger(QStringLiteral("Alice"), QString::fromLatin1(name), 0); }
};

TEST_F(ConfigApplyTest, TheFillingSelectsTheBuiltInBackAndHoldsWhatItShows) {
    PrefsState& p = Prefs();
    p.CardPicture = 9;  // the custom picture with the third built-in design
    p.TableEffectFile = QStringLiteral("table.bmp");
    p.CardFrame = true;
    p.ScoresheetBackColor = Rgb(1, 2, 3);
    Config& config = FormInstance<Config>();
    config.cmdApply.SetEnabled(false);
    SetConfigSelector();

    const OptionsState& o = Options();
    EXPECT_FALSE(config.cmdApply.Enabled()) << "no handler enables Apply while the window is filled";
    EXPECT_FALSE(o.ConfigLoading);
    EXPECT_EQ(o.DialogCardPicture, 3);
    if (config.Combo1.ListCount() > 2) {
        EXPECT_EQ(config.Combo1.ListIndex(), 2);
    }
    EXPECT_EQ(o.HeldCardPicture, 9);
    EXPECT_EQ(o.HeldTableEffectFile, QStringLiteral("table.bmp"));
    EXPECT_TRUE(o.HeldCardFrame);
    EXPECT_EQ(o.HeldColors[3].Back, Rgb(1, 2, 3));
    EXPECT_EQ(o.EditColors[3], o.HeldColors[3]);
    for (int box = kFirstBox; box <= kLastBox; ++box) EXPECT_EQ(o.HeldOptions[box], config.optnum[box].Value()) << box;
    EXPECT_EQ(o.HeldOptions[kLastBox + 1], config.cboAnimateSpeed.ListIndex() + 1);
    EXPECT_EQ(o.DialogCardSize, o.HeldCardSize) << "the size in force, so that an unchanged Apply keeps it";
}

TEST_F(ConfigApplyTest, ApplyStoresTheControlsAndTakesTheSnapshotAgain) {
    Config& config = Open(9);
    config.optnum[57].SetValue(0);
    config.CountLabel[1].SetCaption(QStringLiteral("12"));
    config.optCardBack[1].SetValue(true);
    Options().DialogCardPicture = 3;
    config.optCardResize[1].SetValue(true);
    config.optnum[47].SetValue(1);
    config.cmdApply_Click();

    const PrefsState& p = Prefs();
    EXPECT_EQ(p.TournamentSequenceCode, -12);
    EXPECT_EQ(p.CardPicture, 9);
    EXPECT_FALSE(p.AutoSizePerWindow);
    EXPECT_FALSE(p.AutoSizeLargest);
    EXPECT_TRUE(p.DisplayMeldablePoints);
    EXPECT_FALSE(config.cmdApply.Enabled());
    EXPECT_TRUE(config.cmdOK.Enabled() && config.cmdCancel.Enabled());
    EXPECT_EQ(Options().HeldOptions[47], 1);
    EXPECT_EQ(Options().HeldCardPicture, 9);

    config.optnum[57].SetValue(1);
    config.optCardBack[0].SetValue(true);
    config.cmdApply_Click();
    EXPECT_EQ(p.TournamentSequenceCode, 12);
    EXPECT_EQ(p.CardPicture, 3);
}

TEST_F(ConfigApplyTest, AnApplyWithoutAChangeKeepsTheCardResizeChoice) {
    // The resize choice is a radio group, not a box: the filling must select it, or the first
    // Apply stores "Do not change sizes" over the player's choice.
    struct Case {
        bool perWindow, largest;
        int shown;
    };
    for (const Case& c : {Case{false, false, 1}, Case{true, false, 2}, Case{false, true, 3}}) {
        PrefsState& p = Prefs();
        p.AutoSizePerWindow = c.perWindow;
        p.AutoSizeLargest = c.largest;
        Config& config = FormInstance<Config>();
        SetConfigSelector();
        EXPECT_TRUE(config.optCardResize[c.shown].Value()) << c.shown;
        config.cmdApply_Click();
        EXPECT_EQ(p.AutoSizePerWindow, c.perWindow) << c.shown;
        EXPECT_EQ(p.AutoSizeLargest, c.largest) << c.shown;
    }
}

TEST_F(ConfigApplyTest, TheAutomaticSaveFollowsTheSaveBoxOfTheSameApplyAndTheSuspension) {
    struct Case {
        bool saveBox;
        bool suspended;
        int stored;
    };
    for (const Case& c : {Case{true, false, -1}, Case{false, false, 0}, Case{true, true, 0}}) {
        IniDelete(QStringLiteral("Alice"));
        Prefs().DisplayMeldablePoints = false;
        Prefs().SuspendAutoSave = c.suspended;
        Config& config = Open(9);
        config.optnum[0].SetValue(c.saveBox ? 1 : 0);
        config.optnum[47].SetValue(1);
        config.cmdApply_Click();
        EXPECT_EQ(Stored("DisplayMeldablePoints"), c.stored) << c.saveBox << c.suspended;
        config.Hide();
        config.Unload(CloseReason::Program);
    }
}

TEST_F(ConfigApplyTest, OKWithNothingChangedAppliesAndSavesNothing) {
    IniDelete(QStringLiteral("Alice"));
    Prefs().AutoSave = true;
    Config& config = Open(9);
    config.optnum[47].SetValue(1);  // set by code: Apply stays off, as after an unchanged opening
    config.cmdApply.SetEnabled(false);
    config.cmdOK_Click();
    EXPECT_FALSE(FormLoaded<Config>());
    EXPECT_FALSE(Prefs().DisplayMeldablePoints);
    EXPECT_EQ(Stored("DisplayMeldablePoints"), 0);
}

// A box the filling showed otherwise than stored (a rule between the boxes derived it), left as
// shown, keeps its preference through an apply of another page's change; what the player's
// clicks changed, the rules' consequences among it, is stored.
TEST_F(ConfigApplyTest, AnApplyStoresWhatThePlayerChangedAndKeepsWhatTheWindowDerived) {
    struct Case {
        const char* what;
        bool PrefsState::* derived;  // on, but shown off by the filling
        std::vector<bool PrefsState::*> alongside;  // on, as stored
        std::vector<bool PrefsState::*> off;  // off, as stored
    };
    const Case cases[] = {
        {"the dix under multi-meld all", &PrefsState::DixPlus, {&PrefsState::MultiMeld}, {&PrefsState::DixMeld}},
        {"scores in the status bar beside the title bar", &PrefsState::StatusScores, {&PrefsState::TitleBarScores}, {}},
        {"all the toolbar's buttons without a toolbar", &PrefsState::FullToolbar, {}, {&PrefsState::EnableToolbar}},
        {"sixteen cards with the 48-card pack", &PrefsState::Deal16, {}, {&PrefsState::Stock64}},
    };
    for (const Case& c : cases) {
        PrefsState& p = Prefs();
        p.*c.derived = true;
        for (bool PrefsState::* on : c.alongside) p.*on = true;
        for (bool PrefsState::* off : c.off) p.*off = false;
        p.No3D = false;
        Config& config = Open(0);
        config.optnum[3].SetValue(1);
        config.cmdApply_Click();
        EXPECT_TRUE(p.No3D) << c.what;
        EXPECT_TRUE(p.*c.derived) << c.what;
        for (bool PrefsState::* on : c.alongside) EXPECT_TRUE(p.*on) << c.what;
        for (bool PrefsState::* off : c.off) EXPECT_FALSE(p.*off) << c.what;
        config.Hide();
        config.Unload(CloseReason::Program);
        DoEvents();
    }
    // Multi-meld all ticked by the player: the dix follows "Dices Must Be Melded", off.
    PrefsState& p = Prefs();
    p.MultiMeld = false;
    p.DixMeld = false;
    p.DixPlus = true;
    Config& config = Open(13);
    config.optnum[90].SetValue(1);
    config.cmdApply_Click();
    EXPECT_TRUE(p.MultiMeld);
    EXPECT_FALSE(p.DixPlus);
    EXPECT_TRUE(p.ScoreDifferences) << "the rule's other consequence";
}

// "Multi-Meld All" borrows the dix's multi-meld box while it is ticked; unticked again in the same
// opening, the box has the player's own setting back, so that ticking and unticking it, applied
// or not, leaves the rule as it was. A defaults button sets the box for good.
TEST_F(ConfigApplyTest, MultiMeldAllTickedAndUntickedAgainLeavesTheDixRuleAsItWas) {
    enum class Close { OK, ApplyEachThenCancel, DefaultsThenOK };
    struct Case {
        const char* what;
        bool multiMeld, dixMeld, dixPlus;  // as stored at the opening
        std::vector<int> clicks;  // box 90 or 77 set to the other value, in turn
        Close close;
        bool multiMeldAfter, dixPlusAfter;
        bool greyedAfter;  // box 41
    };
    const Case cases[] = {
        {"dices free: ticked, unticked", false, false, true, {90, 90}, Close::OK, false, true, true},
        {"dices free: ticked, unticked, applied each time", false, false, true, {90, 90}, Close::ApplyEachThenCancel, false,
         true, true},
        {"dices melded: ticked, unticked", false, true, false, {90, 90}, Close::OK, false, false, false},
        {"dices melded: ticked, dices freed and melded again, unticked", false, true, false, {90, 77, 77, 90}, Close::OK,
         false, false, false},
        {"dices melded: ticked, dices freed, unticked", false, true, true, {90, 77, 90}, Close::OK, false, true, true},
        {"opened with multi-meld all: unticked", true, false, true, {90}, Close::OK, false, true, true},
        {"opened with multi-meld all: unticked, ticked, unticked", true, false, true, {90, 90, 90},
         Close::ApplyEachThenCancel, false, true, true},
        {"the defaults after multi-meld all", false, true, true, {90}, Close::DefaultsThenOK, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrefsState& p = Prefs();
        p.MultiMeld = c.multiMeld;
        p.DixMeld = c.dixMeld;
        p.DixPlus = c.dixPlus;
        p.AutoSave = true;
        Config& config = Open(13);
        for (const int box : c.clicks) {
            config.optnum[box].SetValue(1 - config.optnum[box].Value());
            if (c.close == Close::ApplyEachThenCancel) config.cmdApply_Click();
        }
        if (c.close == Close::DefaultsThenOK) config.cmdPinDef_Click();
        EXPECT_EQ(config.optnum[41].Value() == 1, c.dixPlusAfter) << "the box";
        EXPECT_EQ(config.optnum[41].Enabled(), !c.greyedAfter);
        if (c.close == Close::ApplyEachThenCancel)
            config.cmdCancel_Click();
        else
            config.cmdOK_Click();
        EXPECT_FALSE(FormLoaded<Config>());
        EXPECT_EQ(p.MultiMeld, c.multiMeldAfter);
        EXPECT_EQ(p.DixPlus, c.dixPlusAfter);
        EXPECT_EQ(Stored("DixPlus"), c.dixPlusAfter ? -1 : 0) << "as saved";
        DoEvents();
    }
}

// A master box forces other boxes while it stands so; set back in the same opening, applied or not,
// it gives them the values they had before, so that a rule box ticked and unticked again changes
// no other rule. A forced box the player may still click keeps the click.
TEST_F(ConfigApplyTest, AMasterBoxSetAndSetBackGivesTheOtherBoxesTheirValuesBack) {
    constexpr int kApply = -1;
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> stored;  // box, value as stored at the opening
        std::vector<int> clicks;                  // a box set to the other value, or Apply
        std::vector<std::pair<int, int>> after;   // box, value shown and stored after OK
    };
    const Case cases[] = {
        {"meld differences ticked and applied, multi-meld all ticked and unticked",
         {{90, 0}, {56, 0}},
         {56, kApply, 90, 90},
         {{90, 0}, {56, 1}}},
        {"multi-meld all ticked and unticked, applied each time",
         {{90, 0}, {56, 0}},
         {90, kApply, 90, kApply},
         {{90, 0}, {56, 0}}},
        {"meld differences clicked under multi-meld all", {{90, 0}, {56, 1}}, {90, 56, 90}, {{90, 0}, {56, 0}}},
        {"simplified scoring ticked and applied, brisque scoring ticked and unticked",
         {{72, 0}, {36, 0}, {38, 0}},
         {38, kApply, 72, 72},
         {{72, 0}, {36, 0}, {38, 1}}},
        {"opened with brisque scoring, unticked", {{72, 1}, {36, 0}, {38, 1}}, {72}, {{72, 0}, {36, 0}, {38, 1}}},
        {"the toolbar off and on", {{78, 1}, {82, 1}, {83, 0}}, {78, kApply, 78}, {{78, 1}, {82, 1}, {83, 0}}},
        {"no knocking and knocking again", {{106, 0}, {43, 1}}, {106, 106}, {{106, 0}, {43, 1}}},
        {"the opponent face up and down again", {{30, 0}, {84, 1}}, {30, 30}, {{30, 0}, {84, 1}}},
        {"the 48-card pack and the 64 again", {{34, 1}, {24, 1}, {63, 0}}, {34, 34}, {{34, 1}, {24, 1}, {63, 0}}},
        {"\"You\"/\"Me\" and the names again", {{65, 0}, {66, 1}, {6, 1}}, {65, 66}, {{65, 0}, {66, 1}, {6, 1}}},
        {"animation off and on, no interleaving",
         {{20, 0}, {33, 0}, {96, 1}, {97, 0}},
         {20, kApply, 20},
         {{20, 0}, {33, 0}, {96, 1}, {97, 0}}},
        {"animation off and on, true slides", {{20, 0}, {33, 1}, {96, 0}, {97, 1}}, {20, 20}, {{33, 1}, {96, 0}, {97, 1}}},
        {"no interleaving and interleaving again", {{20, 0}, {96, 0}, {97, 1}}, {96, 96}, {{96, 0}, {97, 1}}},
        {"no overplaying and overplaying again", {{40, 1}, {55, 1}, {76, 1}}, {40, 40}, {{40, 1}, {55, 1}, {76, 1}}},
        {"the system's pointers and the game's again", {{50, 0}, {68, 1}, {69, 1}}, {50, 50}, {{50, 0}, {68, 1}, {69, 1}}},
    };
    const auto rowOf = [](int box) -> const PrefEntry& {
        for (const PrefEntry& e : Catalogue())
            if (e.box == box) return e;
        ADD_FAILURE() << "no preference for box " << box;
        return Catalogue().front();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [box, value] : c.stored) SetPrefNumber(rowOf(box), value != 0 ? -1 : 0);
        Config& config = Open(13);
        for (const int click : c.clicks) {
            if (click == kApply)
                config.cmdApply_Click();
            else
                config.optnum[click].SetValue(1 - config.optnum[click].Value());
        }
        for (const auto& [box, value] : c.after) EXPECT_EQ(config.optnum[box].Value(), value) << "box " << box;
        config.cmdOK_Click();
        EXPECT_FALSE(FormLoaded<Config>());
        for (const auto& [box, value] : c.after) EXPECT_EQ(PrefNumber(rowOf(box)) != 0, value == 1) << "box " << box;
        DoEvents();
    }
}

// Tournament dealing clears the cut for each game and gives it back when it is switched off again,
// with the frame's caption that goes with it.
TEST_F(ConfigApplyTest, TournamentDealingSwitchedOffAgainGivesTheCutBack) {
    Prefs().TournamentSequenceCode = -3;
    Prefs().NewGameDealCut = true;
    Config& config = Open(4);
    config.optnum[57].SetValue(1);
    EXPECT_EQ(config.optnum[7].Value(), 0);
    config.optnum[57].SetValue(0);
    EXPECT_EQ(config.optnum[7].Value(), 1);
    EXPECT_TRUE(config.optnum[7].Enabled());
    EXPECT_EQ(config.Frame40.Caption(), QStringLiteral("Starter of Subsequent Rounds"));
}

// A basis or defaults button sets the boxes it covers for good: a master box set back afterwards
// has no earlier value to give them.
TEST_F(ConfigApplyTest, TheDefaultsSetTheForcedBoxesForGood) {
    PrefsState& p = Prefs();
    p.BrisqueScores = false;
    p.SimpleScoring = true;
    Config& config = Open(13);
    config.optnum[72].SetValue(1);
    config.cmdPinDef_Click();
    const int simple = config.optnum[38].Value();
    config.optnum[72].SetValue(1);
    config.optnum[72].SetValue(0);
    EXPECT_EQ(config.optnum[38].Value(), simple) << "the defaults' value";
}

TEST_F(ConfigApplyTest, CancelAfterAnApplyKeepsTheAppliedStateAndPutsBackTheRest) {
    PrefsState& p = Prefs();
    p.GameType = 0;
    p.TableEffectFile = QStringLiteral("old.bmp");
    p.CardFrame = false;
    Config& config = Open(9);
    config.optnum[47].SetValue(1);
    config.cmdApply_Click();
    ASSERT_TRUE(p.DisplayMeldablePoints);

    // Changes after the Apply: a box, the basis, a picture and the frame written at once.
    config.optnum[47].SetValue(0);
    p.GameType = 2;
    p.TableEffectFile = QStringLiteral("new.bmp");
    p.CardFrame = true;
    config.cmdCancel_Click();

    EXPECT_FALSE(FormLoaded<Config>());
    EXPECT_TRUE(p.DisplayMeldablePoints);
    EXPECT_EQ(p.GameType, 0);
    EXPECT_EQ(p.TableEffectFile, QStringLiteral("old.bmp"));
    EXPECT_FALSE(p.CardFrame);
}

// An end of the program while the window is up (a forced end, the desktop's) stores what the
// player applied and nothing the window wrote into the preferences as it was chosen: the end takes
// those back before the copy for safe mode is written. Each change as the player's control makes
// it; the basis also after an Apply of another one.
TEST_F(ConfigApplyTest, AnEndWithTheWindowUpStoresOnlyWhatWasApplied) {
    const QString backup = QStringLiteral("Alice-PreSafe");
    const struct {
        const char* name;
        const char* stored;  // the value name in the player's sections
        int page;
        std::function<void(Config&)> change;
        std::function<QString()> inEffect;
    } cases[] = {
        {"the basis", "GameType", 4, [](Config& c) { c.optGameType[1].SetValue(true); },
         [] { return QString::number(Prefs().GameType); }},
        {"the basis after another was applied", "GameType", 4,
         [](Config& c) {
             c.optGameType[2].SetValue(true);
             c.cmdApply_Click();
             c.optGameType[1].SetValue(true);
         },
         [] { return QString::number(Prefs().GameType); }},
        {"a colour previewed", "MeldColor", 1,
         [](Config& c) {
             Options().EditColors[6].Back = Rgb(1, 2, 3);
             c.Preview.Click();
         },
         [] { return QString::number(Prefs().MeldColor); }},
        {"the font", "MasterFontName", 0,
         [](Config& c) { c.cboFont.SetListIndex(c.cboFont.ListIndex() == 0 ? 1 : 0); },
         [] { return Prefs().MasterFontName; }},
        {"the frame of the custom back", "CardFrame", 2, [](Config& c) { c.optnum[85].SetValue(1 - c.optnum[85].Value()); },
         [] { return QString::number(Prefs().CardFrame ? -1 : 0); }},
        {"speech switched off", "SpeechModeType", 0, [](Config& c) { c.optnum[101].SetValue(0); },
         [] { return QString::number(Audio().SpeechData.SpeechModeType); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetPrefs();
        Prefs().GameType = 0;
        Prefs().MasterFontName = QStringLiteral("DejaVu Sans");
        Audio().SpeechData.SpeechModeType = 2;
        Config& config = Open(c.page);
        const QString applied = c.inEffect();
        c.change(config);
        const QString chosen = c.inEffect();
        if (QString::fromLatin1(c.name).contains(QLatin1String("applied"))) {
            ASSERT_EQ(Prefs().GameType, 1);
        } else {
            ASSERT_NE(chosen, applied) << "written as chosen";
        }
        const QString expected = QString::fromLatin1(c.name).contains(QLatin1String("applied")) ? QStringLiteral("2") : applied;

        // The end: what the window holds unapplied goes, then the copy is taken.
        TheMainWindowForCore().DropUnappliedPreferences();
        EXPECT_EQ(c.inEffect(), expected) << "the preferences in effect";
        BackupPrefs();
        const QString name = QString::fromLatin1(c.stored);
        // Left out where the applied value is the one not stored.
        EXPECT_EQ(IniReadString(backup, name, expected), expected) << name.toStdString();
        config.Unload(CloseReason::Program);
    }
    // Loaded hidden, as the reading of the preferences loads it, the window holds no opening of
    // the player's: nothing is taken back.
    Prefs().GameType = 2;
    FormInstance<Config>();
    TheMainWindowForCore().DropUnappliedPreferences();
    EXPECT_EQ(Prefs().GameType, 2);
}

TEST_F(ConfigApplyTest, CancelPutsEveryColourBackAfterOneWasEdited) {
    PrefsState& p = Prefs();
    p.MainTableColor = Rgb(0, 100, 0);
    p.ErrorBackColor = Rgb(200, 0, 0);
    p.ErrorTextColor = Rgb(255, 255, 255);
    Config& config = Open(1);
    OptionsState& o = Options();
    o.EditColors[2] = {Rgb(1, 1, 1), Rgb(2, 2, 2)};
    ApplyNewColors();  // as a preview puts them on the table
    o.ColorsPreviewed = true;
    ASSERT_EQ(p.ErrorBackColor, Rgb(1, 1, 1));
    // Held again by the preview: Cancel must still return to the filling's colours.
    o.HeldColors[2] = {Rgb(200, 0, 0), Rgb(255, 255, 255)};
    config.cmdCancel_Click();
    EXPECT_EQ(p.ErrorBackColor, Rgb(200, 0, 0));
    EXPECT_EQ(p.ErrorTextColor, Rgb(255, 255, 255));
    EXPECT_EQ(p.MainTableColor, Rgb(0, 100, 0));
    EXPECT_EQ(o.EditColors[2], o.HeldColors[2]);
}

TEST_F(ConfigApplyTest, CancelAfterAMusicTestStartsTheTrackHeldOrNothing) {
    for (const bool musicOn : {true, false}) {
        Config& config = Open(7);
        soundPrefs.musicOn = musicOn;
        soundPrefs.calls.clear();
        Options().HeldMusicTrack = QStringLiteral("tune.mid");
        Options().MusicTested = true;
        config.cmdCancel_Click();
        QStringList expected{QStringLiteral("StopMusic")};
        if (musicOn) expected << QStringLiteral("StartMusic(tune.mid)");
        EXPECT_EQ(soundPrefs.calls, expected) << musicOn;
    }
}

TEST_F(ConfigApplyTest, OKDealsAnewOnlyForAChangeOfThisOpeningAndNotWhileTheStartClickWaits) {
    TableLayout().AwaitingStartClick = true;
    Config& config = Open(9);
    Options().RedealRequired = true;
    config.cmdOK_Click();
    EXPECT_FALSE(Options().RedealRequired) << "the request is spent";
    SetGameSeed(5);
    Open(9);
    EXPECT_FALSE(Options().RedealRequired);
    FormInstance<Config>().cmdOK_Click();
    EXPECT_EQ(GameSeed(), 5) << "a second OK deals nothing";
}

TEST_F(ConfigApplyTest, AChangedPackIsDealtByOKUnlessTheStartClickWaits) {
    TableLayout().AwaitingStartClick = true;
    Config& config = Open(4);
    config.optnum[34].SetValue(config.optnum[34].Value() == 1 ? 0 : 1);
    config.cmdApply_Click();
    EXPECT_TRUE(Options().RedealRequired);
    SetGameSeed(5);
    config.cmdOK_Click();
    EXPECT_EQ(GameSeed(), 5);
    EXPECT_FALSE(Options().RedealRequired);
}

// Binokel keeps rovavuzi's pack and deal, so its boxes alone would not ask for a new deal: the
// basis itself does, as the Dealing page's note promises; and OK then deals a new game. The game
// dropped leaves no saved game behind that a crash would resume under the new basis (its record
// shows only the pack and the deal).
TEST_F(ConfigApplyTest, AnotherGameBasisIsDealtAnewByOK) {
    struct Case {
        const char* what;
        std::initializer_list<int> chosen;  // the bases chosen in turn, from rovavuzi
        bool redeal;
    };
    const Case cases[] = {{"binokel, the same pack and deal", {2}, true},
                          {"bezique, another pack and deal", {1}, true},
                          {"binokel and back to rovavuzi", {2, 0}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rovavuzi with its own pack and deal, as before each choice.
        Prefs().GameType = 0;
        Prefs().Stock64 = Prefs().Deal8 = Prefs().Deal16 = false;
        GameState& g = Game();
        TableLayout().AwaitingStartClick = false;
        g.RoundNumber = 3;
        g.PlayerGameTotal = 474;
        g.OpponentGameTotal = 130;
        g.NoRoundInPlay = false;
        const QString saved = SavedGameFile();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(saved).path()));
        {
            QFile file(saved);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("the round in play\r\n");
        }
        const int deals = g.DealCounter;
        Config& config = Open(4);
        for (const int basis : c.chosen) config.optGameType[basis].SetValue(true);
        config.cmdApply_Click();
        EXPECT_EQ(Options().RedealRequired, c.redeal);
        config.cmdOK_Click();
        EXPECT_EQ(Prefs().GameType, *(c.chosen.end() - 1));
        EXPECT_EQ(g.DealCounter, deals + (c.redeal ? 1 : 0));
        EXPECT_EQ(g.RoundNumber, c.redeal ? 1 : 3);
        EXPECT_EQ(g.PlayerGameTotal, c.redeal ? 0 : 474);
        EXPECT_EQ(g.OpponentGameTotal, c.redeal ? 0 : 130);
        EXPECT_EQ(QFile::exists(saved), !c.redeal) << "the saved game of the game dropped goes with it";
        QFile::remove(saved);
    }
}

// An Apply of another pack, deal or basis gives the round in play up there and then, the window
// still up, and the game with it, as OK's new game does: round 1 next, no rounds of the game, no
// totals, its saved game and turn files gone, and (while "AutoRestore" keeps the game without
// asking) the scoreboard stored without the game's rounds, so that an end before OK or Cancel
// (which deal the new game) leaves neither the round to resume under the new rules nor the game to
// go on with its next round under them. So does one between two rounds, the next waiting for its
// click: that click deals the new game. Another change keeps the round and the game, and so does
// a table waiting for a game's first deal (its round is dealt under the new rules). Without
// "AutoRestore" the end asks whether to keep the scoreboard; an online game is not the game of
// the player's files.
TEST_F(ConfigApplyTest, AnApplyOfAnotherPackDealOrBasisGivesUpTheRoundInPlayAtOnce) {
    // One game decided, the second in its third round: two rounds on the scoreboard.
    const QByteArray finished = "48,5,2,9000,1020,870\r\n-1,-1,-1,-1,-1,-1\r\n";
    const QByteArray twoRounds = finished + "48,7,2,9001,240,130\r\n48,7,2,9001,90,310\r\n";
    const auto pack64 = [](Config& c) { c.optnum[34].SetValue(1); };
    const struct {
        const char* what;
        std::function<void(Config&)> change;
        bool awaitingStartClick = false;
        bool autoRestore = true;
        bool online = false;
        bool givenUp = true;
        bool firstDeal = false;  // no round of the game played yet
    } cases[] = {
        {"the 64-card pack", pack64},
        {"the deal of 8 cards", [](Config& c) { c.optnum[63].SetValue(1); }},
        {"binokel's basis for rovavuzi's", [](Config& c) { c.optGameType[2].SetValue(true); }},
        {"the 64-card pack without AutoRestore", pack64, false, false},
        {"the 64-card pack in an online game", pack64, false, true, true},
        {"the meldable points shown", [](Config& c) { c.optnum[47].SetValue(1 - c.optnum[47].Value()); }, false, true, false, false},
        {"the 64-card pack between two rounds, the next waiting for its click", pack64, true},
        {"the 64-card pack, the table waiting for the game's first deal", pack64, true, true, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PrefsState& p = Prefs();
        p.GameType = 0;
        p.Stock64 = p.Deal8 = p.Deal16 = false;
        p.AutoRestore = c.autoRestore;
        const QString scoreboard = ScoreboardFile(Core().PlayerName);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(scoreboard).path()));
        {
            QFile out(scoreboard);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(c.firstDeal ? finished : twoRounds);
        }
        LoadPlayerScoreboard();
        GameState& g = Game();
        ASSERT_EQ(g.GameNumber, 2);
        ASSERT_EQ(g.RoundNumber, c.firstDeal ? 1 : 3);
        ASSERT_EQ(g.PlayerGameTotal, c.firstDeal ? 0 : 330);
        TableLayout().AwaitingStartClick = c.awaitingStartClick;
        LinkState().OnlineGame = c.online;
        g.TurnCounter = 4;
        g.NoRoundInPlay = c.awaitingStartClick;
        AutoState().TurnFileNumber = 3;
        AutoState().LastTurnFileNumber = 2;
        const QString saved = SavedGameFile();
        const QString turns = Core().WorkFolder + QStringLiteral("/Turn Data");
        const QStringList turnFiles = {turns + QStringLiteral("/alice~g2r3t2.pnt"), turns + QStringLiteral("/alice~g2r3t3.pnt")};
        for (const QString& file : QStringList{saved} + turnFiles) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write("the round in play\r\n");
        }
        Config& config = Open(4);
        c.change(config);
        config.cmdApply_Click();
        LinkState().OnlineGame = false;

        EXPECT_TRUE(FormLoaded<Config>() && config.isVisible()) << "the window stays up";
        EXPECT_EQ(Options().RedealRequired, c.givenUp || c.awaitingStartClick) << "a new deal owed to OK";
        const bool played = !c.givenUp && !c.firstDeal;  // the game's rounds as they were
        EXPECT_EQ(g.NoRoundInPlay, c.givenUp || c.awaitingStartClick);
        EXPECT_EQ(g.GameNumber, 2);
        EXPECT_EQ(g.RoundNumber, played ? 3 : 1);
        EXPECT_EQ(Scores().RoundCount, played ? 2 : 0);
        EXPECT_EQ(g.PlayerGameTotal, played ? 330 : 0);
        EXPECT_EQ(g.OpponentGameTotal, played ? 440 : 0);
        EXPECT_EQ(g.PlayerRoundsWon + g.OpponentRoundsWon, played ? 2 : 0);
        EXPECT_EQ(QFile::exists(saved), !c.givenUp || c.online) << "the saved game";
        QFile stored(scoreboard);
        ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromLatin1(stored.readAll()),
                  QString::fromLatin1((c.givenUp && c.autoRestore && !c.online) || c.firstDeal ? finished : twoRounds))
            << "the scoreboard";
        // An online game keeps no turn files: those there are the offline round's, kept with its saved game.
        for (const QString& file : turnFiles) EXPECT_EQ(QFile::exists(file), !c.givenUp || c.online) << file.toStdString();
        EXPECT_EQ(AutoState().LastTurnFileNumber, c.givenUp ? kNoTurnFile : 2) << "no turn of it to return to";
        EXPECT_EQ(g.TurnCounter, 4);
        config.Unload(CloseReason::Program);
        for (const QString& file : QStringList{saved} + turnFiles) QFile::remove(file);
    }
}

// An Apply that changed the basis has put the new game's rules in force: however the player then
// closes the window, the round dealt under the old basis must not play on, nor the game it
// belonged to. Only the program's own unload (another player's game coming in) deals nothing; the
// game it leaves was broken off all the same.
TEST_F(ConfigApplyTest, AnAppliedBasisIsDealtAnewHoweverThePlayerClosesTheWindow) {
    enum class Close { OK, CancelButton, CloseBox, ProgramUnload };
    const std::pair<Close, bool> cases[] = {
        {Close::OK, true}, {Close::CancelButton, true}, {Close::CloseBox, true}, {Close::ProgramUnload, false}};
    for (const auto& [close, redeal] : cases) {
        SCOPED_TRACE(static_cast<int>(close));
        Prefs().GameType = 0;
        Prefs().Stock64 = Prefs().Deal8 = Prefs().Deal16 = false;
        GameState& g = Game();
        TableLayout().AwaitingStartClick = false;
        g.RoundNumber = 2;
        g.PlayerGameTotal = 250;
        const int deals = g.DealCounter;
        Config& config = Open(4);
        config.optGameType[2].SetValue(true);
        config.cmdApply_Click();
        switch (close) {
            case Close::OK: config.cmdOK_Click(); break;
            case Close::CancelButton: config.cmdCancel.Click(); break;
            case Close::CloseBox: config.Unload(CloseReason::User); break;
            case Close::ProgramUnload: config.Unload(); break;
        }
        EXPECT_FALSE(FormLoaded<Config>());
        EXPECT_EQ(Prefs().GameType, 2) << "the applied basis stays";
        EXPECT_EQ(g.DealCounter, deals + (redeal ? 1 : 0));
        EXPECT_EQ(g.RoundNumber, 1);
        EXPECT_EQ(g.PlayerGameTotal, 0);
        EXPECT_FALSE(Options().RedealRequired) << "the request is spent";
    }
}

TEST_F(ConfigApplyTest, AnApplyStoresEditedColoursAndMusicWithoutAFileIsSwitchedOff) {
    Config& config = Open(1);
    OptionsState& o = Options();
    o.EditColors[0].Back = Rgb(9, 8, 7);
    soundPrefs.musicOn = true;
    o.ConfigLoading = true;  // as music switched on with a file since gone
    config.optnum[4].SetValue(1);
    o.ConfigLoading = false;
    o.DialogMusicFile.clear();
    o.HeldMusicTrack = QStringLiteral("gone.mid");
    config.cmdApply.SetEnabled(true);
    config.cmdApply_Click();
    EXPECT_EQ(Prefs().MainTableColor, Rgb(9, 8, 7));
    EXPECT_EQ(o.HeldColors[0].Back, Rgb(9, 8, 7));
    EXPECT_FALSE(soundPrefs.musicOn);
    ASSERT_FALSE(ShownMessages().empty());
    EXPECT_EQ(ShownMessages().back().message, QStringLiteral("You haven't defined your music file!"));
    EXPECT_EQ(ShownMessages().back().title, QStringLiteral("Cannot Start Music"));
}

TEST_F(ConfigApplyTest, TrueFalseTakesOnlyATickedBox) {
    EXPECT_EQ(TrueFalse(1), -1);
    EXPECT_EQ(TrueFalse(0), 0);
    EXPECT_EQ(TrueFalse(2), 0);
}

}  // namespace
}  // namespace rvz::testing
