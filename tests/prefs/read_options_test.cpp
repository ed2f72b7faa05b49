#include "prefs/read_options.h"
#include "prefs/save.h"

#include "platform/folders.h"
#include "platform/gdi.h"
#include "prefs/card_size.h"
#include "prefs/rule_masks.h"
#include "prefs_fixture.h"
#include "support/options_rows.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>

namespace rvz {
namespace {

const QString Fred = QStringLiteral("Fred");

class ReadOptionsTest : public testing::PrefsNeighbourTest {
protected:
    void SetUp() override {
        PrefsNeighbourTest::SetUp();
        // A music file to offer, so that music finds its file unless a test takes it away.
        Root().Write(QStringLiteral("music/tune.mid"), "x");
        sound.defaultMusic = Root().File(QStringLiteral("music/tune.mid"));
    }
    void StoreFred(const char* name, const char* text) {
        Store(Fred, QString::fromLatin1(name), QString::fromLatin1(text));
    }
    // Every value of a section as stored.
    static std::map<QString, QString> Values(const QString& section) {
        std::map<QString, QString> values;
        for (const QString& name : StoredNames(section)) values[name] = Stored(section, name).value_or(QString());
        return values;
    }
    // Preferences > Restore Pre-"Safe Mode" Preferences, as the menu command does it: the copy
    // read as the player's preferences, marked restored, and saved as his section.
    static void RestoreFromThePreSafeCopy() {
        PrefsState& p = Prefs();
        const QString player = Core().PlayerName;
        const bool safeMode = p.SafeModeActive;
        IniDelete(player);
        p.SafeModeActive = false;
        p.PrefsReloading = true;
        Core().PlayerName = player + QStringLiteral("-PreSafe");
        ReadOptions();
        IniWrite(Core().PlayerName, QStringLiteral("PreSafeActive"), 0, -999);
        Core().PlayerName = player;
        SaveOptions();
        p.PrefsReloading = false;
        p.SafeModeActive = safeMode;
    }
};

TEST_F(ReadOptionsTest, AnEmptySectionReadsEveryDefaultAndMigratesOnce) {
    ReadOptions();
    const PrefsState& p = Prefs();
    EXPECT_EQ(p.GameType, 0);
    EXPECT_TRUE(p.DixPlus);
    EXPECT_TRUE(p.TableEffect);
    EXPECT_TRUE(p.MatEffect);
    EXPECT_EQ(p.TournamentSequenceCode, -1);
    EXPECT_EQ(p.OpponentSkill, 2);
    EXPECT_EQ(p.AutoPlaySpeed, 1000);
    EXPECT_EQ(p.CardLang, QStringLiteral("Anglo-American (A/K/Q/J)"));
    EXPECT_EQ(p.OnlineName, QStringLiteral("Name Withheld"));
    EXPECT_EQ(p.Music, sound.defaultMusic);
    EXPECT_EQ(Stored(Fred, QStringLiteral("GameType")), QStringLiteral("0"));
    EXPECT_EQ(Stored(Fred, QStringLiteral("DixPlus")), QStringLiteral("-1"));
    // A section that had no key yet is saved whole at the end of its first reading.
    EXPECT_EQ(Stored(Fred, QStringLiteral("TableEffect")), QStringLiteral("-1"));

    EXPECT_TRUE(sound.musicOn);
    EXPECT_EQ(sound.musicPlayMethod, 2);
    EXPECT_TRUE(sound.calls.contains(QStringLiteral("StartMusic(%1)").arg(sound.defaultMusic)));
    EXPECT_TRUE(sound.calls.contains(QStringLiteral("ReadSpeechRegistry")));
    EXPECT_TRUE(sound.calls.contains(QStringLiteral("InitListen(2)")));
    EXPECT_EQ(playState.calls, QStringList{QStringLiteral("SetPlayStatus(0)")});
    EXPECT_FALSE(playState.awaitingStartClick);
    EXPECT_TRUE(cardDisplay.playerSortActive);
    EXPECT_EQ(online.defaultRuleMaskB, 512);
    EXPECT_EQ(p.OwnRuleMaskA, 1 << 7);  // the dix may be multi-melded
    EXPECT_EQ(p.OwnRuleMaskB, 512);
    EXPECT_FALSE(mainWindow.menuVisible.value(QStringLiteral("menusaferestore")));
    EXPECT_TRUE(mainWindow.menuVisible.value(QStringLiteral("menuReturnTurn")));
    EXPECT_FALSE(p.SuspendAutoSave);
    EXPECT_TRUE(ReportedErrors().empty());

    // On a display of 256 colours the effects start off.
    registry::DeleteKey(Key(Fred));
    table.sysColors = 256;
    ReadOptions();
    EXPECT_FALSE(Prefs().TableEffect);
    EXPECT_FALSE(Prefs().MatEffect);
}

TEST_F(ReadOptionsTest, AnOlderSectionWithTheRorizidDealBecomesBezique) {
    StoreFred("Stock64", "-1");
    StoreFred("Deal8", "-1");
    ReadOptions();
    const PrefsState& p = Prefs();
    EXPECT_EQ(p.GameType, 1);
    for (bool PrefsState::*rule : {&PrefsState::BrisqueScores, &PrefsState::AllTricks, &PrefsState::LastTrick,
                                   &PrefsState::DixDealt, &PrefsState::DoubleRovavuzi, &PrefsState::DixPlus,
                                   &PrefsState::Goal2000, &PrefsState::NoHandReq, &PrefsState::LiberalReMelding}) {
        EXPECT_TRUE(p.*rule) << FindPref(rule)->name;
        EXPECT_EQ(Stored(Fred, QString::fromUtf8(FindPref(rule)->name)), QStringLiteral("-1"));
    }
    EXPECT_EQ(Stored(Fred, QStringLiteral("GameType")), QStringLiteral("1"));

    // With the game type present the same section reads unchanged.
    registry::DeleteKey(Key(Fred));
    StoreFred("Stock64", "-1");
    StoreFred("Deal8", "-1");
    StoreFred("GameType", "0");
    ResetPrefs();
    ReadOptions();
    EXPECT_EQ(Prefs().GameType, 0);
    EXPECT_FALSE(Prefs().BrisqueScores);
}

TEST_F(ReadOptionsTest, TheOlderDixRuleIsReplacedOnce) {
    StoreFred("DixAlone", "-1");
    ReadOptions();
    EXPECT_FALSE(Prefs().DixPlus);
    EXPECT_EQ(Stored(Fred, QStringLiteral("DixPlus")), QStringLiteral("0"));
    EXPECT_FALSE(Stored(Fred, QStringLiteral("DixAlone")));
}

TEST_F(ReadOptionsTest, TheTournamentCodeZeroMeansNoneAndACodeStopsTheCut) {
    StoreFred("TournamentSequenceCode", "0");
    StoreFred("NewGameDealCut", "-1");
    ReadOptions();
    EXPECT_EQ(Prefs().TournamentSequenceCode, -1);
    EXPECT_TRUE(Prefs().NewGameDealCut);
    StoreFred("TournamentSequenceCode", "3");
    ReadOptions();
    EXPECT_EQ(Prefs().TournamentSequenceCode, 3);
    EXPECT_FALSE(Prefs().NewGameDealCut);
}

TEST_F(ReadOptionsTest, TheMusicCodeHoldsOnOffAndThePlayMethod) {
    const struct {
        const char* stored;  // nullptr: absent
        bool on;
        int method;
        const char* call;
    } cases[] = {{"3", false, 3, nullptr}, {"13", true, 3, "SwitchMusic(3)"}, {nullptr, true, 2, "StartMusic"}};
    for (const auto& c : cases) {
        registry::DeleteKey(Key(Fred));
        if (c.stored) StoreFred("MusicEnabled", c.stored);
        sound.calls.clear();
        ReadOptions();
        EXPECT_EQ(sound.musicOn, c.on) << (c.stored ? c.stored : "absent");
        EXPECT_EQ(sound.musicPlayMethod, c.method);
        const bool started = sound.calls.filter(QStringLiteral("Music(")).size() > 0;
        EXPECT_EQ(started, c.call != nullptr);
        if (c.call) {
            EXPECT_FALSE(sound.calls.filter(QString::fromLatin1(c.call)).isEmpty());
        }
    }
    // Without a MIDI device music stays off for this run.
    Core().MidiDevicePresent = false;
    ReadOptions();
    EXPECT_FALSE(sound.musicOn);
}

TEST_F(ReadOptionsTest, AStartWithoutSoundDevicesLeavesThePlayersChoicesStored) {
    // A new player's first start on a machine without devices: both are off for this run...
    Core().MidiDevicePresent = false;
    Core().WaveDevicePresent = false;
    ReadOptions();
    EXPECT_FALSE(Prefs().SoundEnabled);
    EXPECT_FALSE(sound.musicOn);
    // ...and the saves of the run (the first reading's and a later one) store neither.
    SaveOptions();
    EXPECT_FALSE(Stored(Fred, QStringLiteral("SoundEnabled")));
    EXPECT_FALSE(Stored(Fred, QStringLiteral("MusicEnabled")));

    // The next start has the devices: the player's own choice is back.
    Core().MidiDevicePresent = true;
    Core().WaveDevicePresent = true;
    ReadOptions();
    EXPECT_TRUE(Prefs().SoundEnabled);
    EXPECT_TRUE(sound.musicOn);

    // A choice of the player's own is kept the same way.
    StoreFred("SoundEnabled", "0");
    StoreFred("MusicEnabled", "2");
    Core().MidiDevicePresent = false;
    Core().WaveDevicePresent = false;
    ReadOptions();
    SaveOptions();
    EXPECT_EQ(Stored(Fred, QStringLiteral("SoundEnabled")), QStringLiteral("0"));
    EXPECT_EQ(Stored(Fred, QStringLiteral("MusicEnabled")), QStringLiteral("2"));
}

TEST_F(ReadOptionsTest, SafeModeForcesItsValuesAndSavesThem) {
    Prefs().SafeModeActive = true;
    StoreFred("EnableToolbar", "-1");
    StoreFred("TableEffect", "-1");
    StoreFred("SpeechRecBeta", "-1");
    StoreFred("CardPicture", "3");
    StoreFred("Resolution", "1024");
    StoreFred("CardSize", " 24");
    table.presetHeight = 0;
    ReadOptions();
    const PrefsState& p = Prefs();
    EXPECT_FALSE(p.EnableToolbar);
    EXPECT_FALSE(p.TableEffect);
    EXPECT_FALSE(p.MatEffect);
    EXPECT_FALSE(p.SpeechRecBeta);
    EXPECT_EQ(p.CardPicture, 1);
    EXPECT_TRUE(p.CustomCardFile.endsWith(QStringLiteral("CardBack/[none]")));
    EXPECT_FALSE(p.SoundEnabled);
    EXPECT_FALSE(sound.musicOn);
    // The speech settings are read all the same: the audio keeps speech off in memory only.
    EXPECT_TRUE(sound.calls.contains(QStringLiteral("ReadSpeechRegistry")));
    // The default window size (the screen is over 700 pixels high) and the standard card size in
    // the stored autosize mode.
    EXPECT_TRUE(table.calls.contains(QStringLiteral("SwitchToRes800")));
    EXPECT_FALSE(table.calls.contains(QStringLiteral("SwitchToRes1280")));
    EXPECT_TRUE(p.AutoSizeLargest);
    EXPECT_EQ(cardDisplay.calls.filter(QStringLiteral("LoadCards")), QStringList{QStringLiteral("LoadCards(72)")});
    // The backup is marked and offered; the safe values are what the section holds now.
    EXPECT_EQ(Stored(QStringLiteral("Fred-PreSafe"), QStringLiteral("PreSafeActive")), QStringLiteral("1"));
    EXPECT_TRUE(p.PreSafeBackupAvailable);
    EXPECT_TRUE(mainWindow.menuVisible.value(QStringLiteral("menusaferestore")));
    EXPECT_EQ(Stored(Fred, QStringLiteral("EnableToolbar")), QStringLiteral("0"));
    EXPECT_EQ(Stored(Fred, QStringLiteral("TableEffect")), QStringLiteral("0"));
    EXPECT_EQ(Stored(Fred, QStringLiteral("SpeechModeType")), QStringLiteral("2")) << "the player's speech mode is kept";
    EXPECT_EQ(Stored(Fred, QStringLiteral("CardSize")), QStringLiteral(" 22"));
}

// Three players, and only the one who played at the last normal exit has a copy from then:
// safe mode keeps each player's section as stored before it first writes its values there, keeps
// that copy while it runs, and the restore brings back exactly what was stored.
TEST_F(ReadOptionsTest, SafeModeKeepsEachPlayersStoredPreferencesForTheRestore) {
    const QString anna = QStringLiteral("Anna");
    Core().PlayerName = anna;
    for (const auto& [name, text] : {std::pair{"EnableToolbar", "-1"}, {"CardPicture", "3"}, {"TableEffect", "-1"},
                                     {"SoundEnabled", "-1"}, {"OpponentSkill", "4"}, {"SpeechModeType", "1"},
                                     {"Resolution", "1024"}})
        Store(anna, QString::fromLatin1(name), QString::fromLatin1(text));
    ReadOptions();
    SaveOptions();
    const std::map<QString, QString> annas = Values(anna);
    ASSERT_EQ(annas.at(QStringLiteral("CardPicture")), QStringLiteral("3"));
    Core().PlayerName = Fred;
    ReadOptions();
    BackupPrefs();  // Fred played at the last normal exit

    Prefs().SafeModeActive = true;
    for (int reading = 1; reading <= 2; ++reading) {  // Anna chosen, and chosen again later in the run
        SCOPED_TRACE(reading);
        Core().PlayerName = anna;
        ReadOptions();
        EXPECT_EQ(Stored(anna, QStringLiteral("EnableToolbar")), QStringLiteral("0")) << "the safe values are stored";
        std::map<QString, QString> copy = Values(anna + QStringLiteral("-PreSafe"));
        EXPECT_EQ(copy[QStringLiteral("PreSafeActive")], QStringLiteral("1"));
        copy.erase(QStringLiteral("PreSafeActive"));
        EXPECT_EQ(copy, annas) << "the copy is her section as it was stored before safe mode";
        EXPECT_TRUE(Prefs().PreSafeBackupAvailable);
        EXPECT_TRUE(mainWindow.menuVisible.value(QStringLiteral("menusaferestore")));
    }

    RestoreFromThePreSafeCopy();
    EXPECT_EQ(Values(anna), annas);
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(ReadOptionsTest, TheWindowSizeCodeChoosesThePreset) {
    const struct {
        const char* resolution;
        const char* lastNonMax;
        double screenPixels;
        const char* firstCall;  // the first window-size call, nullptr: none
        int presetHeight;
    } cases[] = {
        {"2", nullptr, 1040, "SwitchToRes800", 600},
        {"1", nullptr, 1040, "SwitchToRes640", 480},
        {"0", nullptr, 1040, "SwitchToRes800", 600},  // no custom size: the default
        {"0", nullptr, 700, "SwitchToRes640", 480},
        {"-1", nullptr, 1040, "SwitchToResMax", -1},
        {"-1", "768", 1040, "SwitchToRes1024", -1},
        {"1024", nullptr, 1040, nullptr, 0},  // wider than the screen: no preset
        {"2000", nullptr, 1040, "SwitchToRes800", 600},  // no code: the default
    };
    table.usableScreenWidth = 1000;
    for (const auto& c : cases) {
        registry::DeleteKey(Key(Fred));
        StoreFred("Resolution", c.resolution);
        if (c.lastNonMax) StoreFred("LastNonMaxRes", c.lastNonMax);
        table.realScreenHeight = c.screenPixels * 15;
        table.presetHeight = 0;
        table.calls.clear();
        ReadOptions();
        const QStringList sizes = table.calls.filter(QStringLiteral("SwitchToRes"));
        if (c.firstCall) {
            ASSERT_FALSE(sizes.isEmpty()) << c.resolution;
            EXPECT_TRUE(sizes.first().startsWith(QString::fromLatin1(c.firstCall))) << c.resolution;
        } else {
            EXPECT_TRUE(sizes.isEmpty()) << c.resolution;
        }
        EXPECT_EQ(table.presetHeight, c.presetHeight) << c.resolution;
    }
    // A custom size is applied with the resize guard off.
    registry::DeleteKey(Key(Fred));
    StoreFred("Resolution", "0");
    StoreFred("CustomWidth", "900");
    StoreFred("CustomHeight", "650");
    table.resizeInProgress = true;
    table.calls.clear();
    ReadOptions();
    EXPECT_TRUE(table.calls.contains(QStringLiteral("SwitchToResCustom (resizing 0)")));
    EXPECT_TRUE(table.resizeInProgress);
    EXPECT_TRUE(table.customSizeAvailable);
    EXPECT_EQ(table.presetHeight, 650);
}

TEST_F(ReadOptionsTest, TheCardSizeCodeSetsTheAutosizeModeAndFitsTheWindow) {
    const struct {
        const char* stored;
        bool layouts;
        const char* load;  // nullptr: no card size switched
        bool perWindow;
        bool largest;
    } cases[] = {
        {" 14", true, "LoadCards(90)", true, false},  // extra large lowered to large for 600 pixels
        {" 21", true, "LoadCards(58)", false, true},
        {" 0", true, "LoadCards(72)", false, false},  // no size: the standard size
        {" 5", true, "LoadCards(72)", false, false},
        {" 14", false, "LoadCards(72)", false, false},  // a design without layouts: standard only
    };
    for (const auto& c : cases) {
        registry::DeleteKey(Key(Fred));
        StoreFred("Resolution", "600");
        StoreFred("CardSize", c.stored);
        table.cardLayoutsPresent = c.layouts;
        cardDisplay.calls.clear();
        ReadOptions();
        const QStringList loads = cardDisplay.calls.filter(QStringLiteral("LoadCards"));
        if (c.load) {
            EXPECT_EQ(loads, QStringList{QString::fromLatin1(c.load)}) << c.stored;
        } else {
            EXPECT_TRUE(loads.isEmpty()) << c.stored;
        }
        EXPECT_EQ(Prefs().AutoSizePerWindow, c.perWindow) << c.stored;
        EXPECT_EQ(Prefs().AutoSizeLargest, c.largest) << c.stored;
    }
}

// The card size is fitted to the window with the toolbar the player has, whichever the last player
// had: a window 570 pixels high takes large cards (555) only without a toolbar at the top (26).
// Nor is the size the reading loads stored over the one the player chose.
TEST_F(ReadOptionsTest, TheCardSizeFitsTheWindowWithThePlayersOwnToolbar) {
    const struct {
        const char* enable;
        const char* left;
        double lastPlayersRoom;
        const char* load;
    } cases[] = {
        {"0", "0", 26, "LoadCards(90)"},   // none, after one at the top
        {"-1", "-1", 26, "LoadCards(90)"},  // at the left, after one at the top
        {"-1", "0", 0, "LoadCards(72)"},   // at the top, after none
    };
    for (const auto& c : cases) {
        registry::DeleteKey(Key(Fred));
        StoreFred("Resolution", "0");
        StoreFred("CustomWidth", "1000");
        StoreFred("CustomHeight", "570");
        StoreFred("CardSize", " 3");
        StoreFred("EnableToolbar", c.enable);
        StoreFred("LeftToolbar", c.left);
        mainWindow.toolBarTopOffset = c.lastPlayersRoom;
        cardDisplay.calls.clear();
        ReadOptions();
        EXPECT_EQ(cardDisplay.calls.filter(QStringLiteral("LoadCards")), QStringList{QString::fromLatin1(c.load)})
            << c.enable << " " << c.left;
        EXPECT_EQ(Stored(Fred, QStringLiteral("CardSize")), QStringLiteral(" 3")) << c.enable << " " << c.left;
    }
}

TEST_F(ReadOptionsTest, ANumberedCustomBackIsFoundInTheScoreboardFolder) {
    StoreFred("CardPicture", "8");
    const QString numbered = folders::Join(Core().ScoreboardFolder, QStringLiteral("corvback2.wmf"));
    QFile f(numbered);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ReadOptions();
    EXPECT_EQ(Prefs().CustomCardFile, numbered);
    EXPECT_EQ(Prefs().CardPicture, 8);
    EXPECT_TRUE(cardDisplay.calls.contains(QStringLiteral("LoadCustomCard")));

    // The stored cut of the picture is the one the table's back is drawn from.
    StoreFred("CustomBackOffX", "20");
    StoreFred("CustomBackOffY", "3");
    ReadOptions();
    EXPECT_EQ(Core().CustomBackPanX, 20);
    EXPECT_EQ(Core().CustomBackPanY, 3);

    // Without it the program's own picture is the custom back.
    QFile::remove(numbered);
    ReadOptions();
    EXPECT_EQ(Prefs().CardPicture, 8);
    EXPECT_EQ(Prefs().CustomCardFile, folders::Join(folders::ProgramFolder(), QStringLiteral("CardBack/Brackwen.png")));

    // Without that too there is no custom back.
    QDir().mkpath(Root().File(QStringLiteral("program")));
    folders::Reset();
    cardDisplay.calls.clear();
    ReadOptions();
    EXPECT_EQ(Prefs().CardPicture, 1);
    EXPECT_TRUE(Prefs().CustomCardFile.endsWith(QStringLiteral("CardBack/[none]")));
    EXPECT_FALSE(cardDisplay.calls.contains(QStringLiteral("LoadCustomCard")));
    folders::Reset();
}

// The pictures the preferences start with are files the game ships, readable as pictures; a
// setting written before, naming the picture ".wmf", reads as the picture that ships.
TEST_F(ReadOptionsTest, EveryDefaultPictureIsAFileThatShipsAndOlderMetafileNamesFindIt) {
    const auto shipped = [](const char* name) { return folders::Join(folders::ProgramFolder(), QLatin1String(name)); };
    struct Case {
        QString PrefsState::*file;
        const char* stored;   // as an older setting names it
        const char* picture;  // the file that ships
    };
    const Case cases[] = {{&PrefsState::CustomCardFile, "CardBack/Brackwen.wmf", "CardBack/Brackwen.png"},
                          {&PrefsState::TableEffectFile, "Effects/Mahogany.wmf", "Effects/Mahogany.png"},
                          {&PrefsState::MatEffectFile, "Effects/GreenCloth.wmf", "Effects/GreenCloth.png"}};
    ReadOptions();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        EXPECT_EQ(Prefs().*c.file, shipped(c.picture));
        EXPECT_TRUE(QFileInfo(Prefs().*c.file).isFile());
        EXPECT_FALSE(gdi::LoadPicture(Prefs().*c.file).IsNull());
    }

    registry::DeleteKey(Key(Fred));
    StoreFred("CardPicture", "7");
    Store(Fred, QStringLiteral("CustomCardFile"), shipped(cases[0].stored));
    Store(Fred, QStringLiteral("TableEffectFile"), shipped(cases[1].stored));
    Store(Fred, QStringLiteral("MatEffectFile"), shipped(cases[2].stored));
    ReadOptions();
    EXPECT_EQ(Prefs().CardPicture, 7) << "the custom back stays";
    for (const Case& c : cases) EXPECT_EQ(Prefs().*c.file, shipped(c.picture)) << c.stored;
}

TEST_F(ReadOptionsTest, AMusicFileThatHasGoneSwitchesMusicOffForNextTime) {
    // No music file at all: the bell, and music is stored off (the play method kept).
    sound.defaultMusic.clear();
    StoreFred("Music", "/nowhere/gone.mid");
    StoreFred("MusicEnabled", "13");
    ReadOptions();
    EXPECT_EQ(Prefs().Music, QString());
    EXPECT_EQ(Stored(Fred, QStringLiteral("MusicEnabled")), QStringLiteral("3"));
    EXPECT_TRUE(sound.musicOn);  // this run keeps the setting in memory
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_TRUE(sound.calls.filter(QStringLiteral("Music(")).isEmpty());
    EXPECT_TRUE(mainWindow.calls.contains(QStringLiteral("ShowIntro")));
    EXPECT_TRUE(prefsWindow.calls.contains(QStringLiteral("SetConfigSelector")));
    // The rest of the reading still runs.
    EXPECT_TRUE(sound.calls.contains(QStringLiteral("ReadSpeechRegistry")));
    EXPECT_TRUE(sound.calls.contains(QStringLiteral("InitListen(2)")));

    // A file that names none while music is offered: the player is told.
    sound.defaultMusic = Root().File(QStringLiteral("music/tune.mid"));
    StoreFred("Music", "/nowhere/[none]");
    StoreFred("MusicEnabled", "10");
    ReadOptions();
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Missing Music File"));
    EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("Can no longer find MIDI file: /nowhere/[none]\n\n"
                                                         "Music cannot be enabled."));
    EXPECT_EQ(Stored(Fred, QStringLiteral("MusicEnabled")), QStringLiteral("0"));

    // With music off nothing is said or stored.
    StoreFred("MusicEnabled", "1");
    ShownMessages().clear();
    ReadOptions();
    EXPECT_EQ(Stored(Fred, QStringLiteral("MusicEnabled")), QStringLiteral("1"));
    EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(ReadOptionsTest, ANewPlayerTakesOverAnotherPlayersPreferences) {
    Store(QStringLiteral("Anna"), QStringLiteral("Stock64"), QStringLiteral("-1"));
    Store(QStringLiteral("Anna"), QStringLiteral("OpponentSkill"), QStringLiteral("4"));
    StoreFred("InheritPending", "Anna");
    StoreFred("OpponentSkill", "1");
    ReadOptions();
    EXPECT_EQ(Core().PlayerName, Fred);
    EXPECT_TRUE(Prefs().Stock64);
    EXPECT_EQ(Prefs().OpponentSkill, 4);
    EXPECT_EQ(Stored(Fred, QStringLiteral("Stock64")), QStringLiteral("-1"));
    EXPECT_EQ(Stored(Fred, QStringLiteral("OpponentSkill")), QStringLiteral("4"));
    EXPECT_FALSE(Stored(Fred, QStringLiteral("InheritPending")));
    EXPECT_EQ(Stored(QStringLiteral("Anna"), QStringLiteral("OpponentSkill")), QStringLiteral("4"));

    // A name that is no player's section is forgotten, not followed.
    Store({}, QStringLiteral("OpponentSkill"), QStringLiteral("5"));
    StoreFred("InheritPending", "Rovavuzi");
    ReadOptions();
    EXPECT_EQ(Core().PlayerName, Fred);
    EXPECT_EQ(Prefs().OpponentSkill, 4);
    EXPECT_FALSE(Stored(Fred, QStringLiteral("InheritPending")));
    EXPECT_FALSE(Stored({}, QStringLiteral("GameType")));
}

// The speech settings are taken over with the rest, not those of whoever played before.
TEST_F(ReadOptionsTest, ANewPlayerTakesOverTheOtherPlayersSpeechSettingsToo) {
    const QString player = QStringLiteral("Player");
    const QString elodie = QStringLiteral("Elodie");
    Store(player, QStringLiteral("SpeechModeType"), QStringLiteral("1"));
    Store(player, QStringLiteral("SpeechEngine"), QStringLiteral("2"));
    Store(player, QStringLiteral("OpponentSkill"), QStringLiteral("4"));
    Store(elodie, QStringLiteral("SpeechModeType"), QStringLiteral("2"));
    Store(elodie, QStringLiteral("SpeechEngine"), QStringLiteral("3"));
    Core().PlayerName = elodie;
    ReadOptions();
    ASSERT_EQ(Prefs().SpeechEngine, 3);

    StoreFred("InheritPending", "Player");
    Core().PlayerName = Fred;
    ReadOptions();
    EXPECT_EQ(Stored(Fred, QStringLiteral("SpeechModeType")), QStringLiteral("1"));
    EXPECT_EQ(Stored(Fred, QStringLiteral("SpeechEngine")), QStringLiteral("2"));
    EXPECT_EQ(Stored(Fred, QStringLiteral("OpponentSkill")), QStringLiteral("4"));
    EXPECT_EQ(Prefs().SpeechModeType, 1);
    EXPECT_EQ(Prefs().SpeechEngine, 2);
}

// The player whose preferences a new player was to take over has gone (removed, or renamed by
// an older version): the new player keeps his own, and nothing is written under the gone name.
TEST_F(ReadOptionsTest, APendingCopyOfASectionThatHasGoneIsForgottenAndWritesNothingThere) {
    for (const char* gone : {"Ghost", "@"}) {
        SCOPED_TRACE(gone);
        StoreFred("InheritPending", gone);
        StoreFred("OpponentSkill", "1");
        ReadOptions();
        EXPECT_EQ(Core().PlayerName, Fred);
        EXPECT_EQ(Prefs().OpponentSkill, 1);
        EXPECT_FALSE(Stored(Fred, QStringLiteral("InheritPending")));
        EXPECT_FALSE(registry::KeyExists(Key(QString::fromLatin1(gone))));
    }
}

// Stored numbers no version writes (a file edited by hand, a damaged one): each reads as its
// default, the reading goes on without an error, and the save after it does not write it back.
// Numbers in range, the markers and the older forms read as they stand.
TEST_F(ReadOptionsTest, AStoredNumberOutsideItsRangeReadsAsItsDefault) {
    const auto number = [](int PrefsState::*field) { return [field] { return Prefs().*field; }; };
    const auto cells = [this] {
        const QStringList loads = cardDisplay.calls.filter(QStringLiteral("LoadCards("));
        return loads.isEmpty() ? 0 : loads.last().mid(10).chopped(1).toInt();
    };
    const auto music = [this] { return (sound.musicOn ? 10 : 0) + sound.musicPlayMethod; };
    const auto preset = [this] { return table.presetHeight; };
    const struct {
        const char* name;
        const char* stored;
        std::function<int()> read;
        int expected;
        bool inRange;
    } cases[] = {
        {"OpponentSkill", "9", number(&PrefsState::OpponentSkill), 2, false},
        {"OpponentSkill", "-1", number(&PrefsState::OpponentSkill), 2, false},
        {"OpponentSkill", "6", number(&PrefsState::OpponentSkill), 2, false},
        {"OpponentSkill", "5", number(&PrefsState::OpponentSkill), 5, true},
        {"OpponentSkill", "0", number(&PrefsState::OpponentSkill), 0, true},
        {"AnimationRate", "99", number(&PrefsState::AnimationRate), 2, false},
        {"AnimationRate", "0", number(&PrefsState::AnimationRate), 2, false},
        {"AnimationRate", "8", number(&PrefsState::AnimationRate), 8, true},
        {"GameType", "7", number(&PrefsState::GameType), 0, false},
        {"GameType", "-1", number(&PrefsState::GameType), 0, false},
        {"GameType", "2", number(&PrefsState::GameType), 2, true},
        {"TournamentSequenceCode", "500", number(&PrefsState::TournamentSequenceCode), -1, false},
        {"TournamentSequenceCode", "-101", number(&PrefsState::TournamentSequenceCode), -1, false},
        {"TournamentSequenceCode", "100", number(&PrefsState::TournamentSequenceCode), 100, true},
        {"TournamentSequenceCode", "-7", number(&PrefsState::TournamentSequenceCode), -7, true},
        {"MinState", "3", number(&PrefsState::MinState), 0, false},
        {"MinState", "2", number(&PrefsState::MinState), 2, true},
        {"ExitMode", "-1", number(&PrefsState::ExitMode), 0, false},
        {"ExitMode", "1", number(&PrefsState::ExitMode), 1, true},
        {"CardPicture", "0", number(&PrefsState::CardPicture), 1, false},
        {"CardPicture", "-3", number(&PrefsState::CardPicture), 1, false},
        {"CardPicture", "6", number(&PrefsState::CardPicture), 6, true},
        {"CustomBackOffX", "-5", number(&PrefsState::CustomBackOffX), 0, false},
        {"CustomBackOffY", "-1", number(&PrefsState::CustomBackOffY), 0, false},
        {"CustomBackOffY", "40", number(&PrefsState::CustomBackOffY), 40, true},
        {"CustomHeight", "-20", number(&PrefsState::CustomHeight), 0, false},
        {"MainTableColor", "2130706432", number(&PrefsState::MainTableColor), 0xC00000, false},  // &H7F000000
        {"MainTableColor", "-5", number(&PrefsState::MainTableColor), 0xC00000, false},
        {"MainTableColor", "-2147483623", number(&PrefsState::MainTableColor), 0xC00000, false},  // desktop 25
        {"MatColor", "16777216", number(&PrefsState::MatColor), 0x808000, false},
        {"MatColor", "16777215", number(&PrefsState::MatColor), 0xFFFFFF, true},
        {"MatColor", "0", number(&PrefsState::MatColor), 0, true},
        {"ScoresheetBackColor", "-2147483633", number(&PrefsState::ScoresheetBackColor), -2147483633, true},
        {"AutoPlaySpeed", "5000", number(&PrefsState::AutoPlaySpeed), 1000, false},
        {"AutoPlaySpeed", "-1", number(&PrefsState::AutoPlaySpeed), 1000, false},
        {"AutoPlaySpeed", "0", number(&PrefsState::AutoPlaySpeed), 0, true},
        {"OnlinePrivate", "-1", number(&PrefsState::OnlinePrivate), 0, false},
        {"OnlineMinDialog", "2", number(&PrefsState::OnlineMinDialog), 0, false},
        {"OnlineAutoPilotEnable", "5", number(&PrefsState::OnlineAutoPilotEnable), 0, false},
        {"OnlineAutoPilotEnable", "1", number(&PrefsState::OnlineAutoPilotEnable), 1, true},
        {"OnlineIPPort", "70000", number(&PrefsState::OnlineIPPort), 54001, false},
        {"OnlineIPPort", "0", number(&PrefsState::OnlineIPPort), 54001, false},
        {"OnlineIPPort", "65535", number(&PrefsState::OnlineIPPort), 65535, true},
        {"CardSize", " 9", cells, 72, false},
        {"CardSize", " 25", cells, 72, false},
        {"CardSize", "-2", cells, 72, false},
        {"CardSize", " 1", cells, 58, true},
        {"MusicEnabled", "99", music, 12, false},
        {"MusicEnabled", "7", music, 12, false},
        {"MusicEnabled", "-3", music, 12, false},
        {"MusicEnabled", "11", music, 11, true},
        {"MusicEnabled", "0", music, 0, true},
        {"Resolution", "99", preset, 600, false},
        {"Resolution", "-2", preset, 600, false},
        {"Resolution", "768", preset, 768, true},
    };
    for (const auto& c : cases) {
        const std::string where = std::string(c.name) + " " + c.stored;
        registry::DeleteKey(Key(Fred));
        StoreFred(c.name, c.stored);
        ResetPrefs();
        table.presetHeight = 0;
        cardDisplay.calls.clear();
        ReportedErrors().clear();
        ReadOptions();
        EXPECT_EQ(c.read(), c.expected) << where;
        EXPECT_TRUE(ReportedErrors().empty()) << where;
        SaveOptions();
        EXPECT_TRUE(ReportedErrors().empty()) << where;
        const QString stored = QString::fromLatin1(c.stored).trimmed();
        if (c.inRange)
            EXPECT_EQ(Stored(Fred, QString::fromLatin1(c.name)).value_or(QString()).trimmed(), stored) << where;
        else
            EXPECT_NE(Stored(Fred, QString::fromLatin1(c.name)).value_or(QString()).trimmed(), stored) << where;
    }
}

// The options in force, put back after others were played under (the tutorial's standard ones):
// every value the reading reads as the player applied it with "Save Preferences" off, not as
// stored, with the rule masks and the Game menu's basis; and the window size and the card size in
// force applied as the reading applies the stored ones. The settings file is neither read nor
// written, the cards the window takes are not stored, and the flags of a reading are down again.
TEST_F(ReadOptionsTest, TheOptionsInForceComeBackAsTheyWereWithoutTheSettingsFile) {
    const struct {
        const char* name;
        std::function<void()> window;  // the window in force
        int windowCode;
        int cardSizeCode;
        const char* sizeCall;  // the window size applied back
        int presetHeight;
        const char* load;  // the cards loaded back
    } cases[] = {
        {"640 x 480", [this] { table.SwitchToRes640(); }, 480, 2, "SwitchToRes640", 480, "LoadCards(72)"},
        {"a custom size",
         [this] {
             Prefs().CustomWidth = 900;
             Prefs().CustomHeight = 650;
             table.SwitchToResCustom();
         },
         0, 13, "SwitchToResCustom", 650, "LoadCards(90)"},
        {"maximised",
         [this] {
             table.SwitchToResMax();
             mainWindow.windowState = 2;
         },
         -1, 24, "SwitchToResMax", -1, "LoadCards(112)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        registry::DeleteKey(Key(Fred));
        // Stored: the standard game counting all tricks, 1024 x 768, extra large cards.
        StoreFred("AllTricks", "-1");
        StoreFred("Resolution", "768");
        StoreFred("CardSize", " 4");
        mainWindow.windowState = 0;
        ReadOptions();
        // In force: applied with "Save Preferences" off.
        PrefsState& p = Prefs();
        p.AutoSave = false;
        p.Stock64 = p.Deal8 = true;
        p.GameType = 2;
        p.AllTricks = false;
        p.TournamentSequenceCode = 12;
        p.NoStockHilite = true;
        p.OwnRuleMaskA = OnlinePrefsEncodeA();
        p.OwnRuleMaskB = OnlinePrefsEncodeB();
        c.window();
        SelectCardSize(c.cardSizeCode % 10);
        p.AutoSizePerWindow = c.cardSizeCode / 10 == 1;
        p.AutoSizeLargest = c.cardSizeCode / 10 == 2;
        const QStringList inForce = testing::OptionsRows();
        const OptionsInForce kept = KeepOptionsInForce();
        EXPECT_EQ(kept.windowCode, c.windowCode);
        EXPECT_EQ(kept.cardSizeCode, c.cardSizeCode);

        // Played under others meanwhile: the standard game, quickly, at 800 x 600, standard cards.
        p.Stock64 = p.Deal8 = false;
        p.GameType = 0;
        p.AllTricks = true;
        p.TournamentSequenceCode = -12;
        p.QuickDisplay = true;
        p.OwnRuleMaskA = OnlinePrefsEncodeA();
        table.SwitchToRes800();
        mainWindow.windowState = 0;
        SelectCardSize(2);
        p.AutoSizePerWindow = p.AutoSizeLargest = false;
        QFile file(registry::StoreFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray settings = file.readAll();
        file.close();
        table.calls.clear();
        cardDisplay.calls.clear();
        mainWindow.calls.clear();

        PutOptionsBack(kept);
        EXPECT_EQ(testing::DifferentRows(inForce, testing::OptionsRows()), QStringList{});
        EXPECT_EQ(p.OwnRuleMaskA, kept.values.OwnRuleMaskA);
        EXPECT_EQ(p.OwnRuleMaskB, kept.values.OwnRuleMaskB);
        EXPECT_TRUE(mainWindow.calls.contains(QStringLiteral("CheckGameMenu")));
        const QStringList sizes = table.calls.filter(QStringLiteral("SwitchToRes"));
        ASSERT_FALSE(sizes.isEmpty());
        EXPECT_TRUE(sizes.first().startsWith(QString::fromLatin1(c.sizeCall))) << sizes.join(u' ').toStdString();
        EXPECT_EQ(table.presetHeight, c.presetHeight);
        EXPECT_EQ(cardDisplay.calls.filter(QStringLiteral("LoadCards")), QStringList{QString::fromLatin1(c.load)});
        EXPECT_EQ(CardSizeCode(), c.cardSizeCode);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), settings) << "nothing written";
        EXPECT_FALSE(p.OptionsBeingRead);
        EXPECT_FALSE(p.SuspendAutoSave);
        EXPECT_TRUE(ReportedErrors().empty());
    }
}

// A main window whose game menu fails while the preferences are read.
class FailingMenus final : public MainWindowPrefsNeighbour {
public:
    void CheckGameMenu() override { throw std::runtime_error("menu gone"); }
};

TEST_F(ReadOptionsTest, AFailureEndsTheReadingWithTheOwnPlayerAndAutosaveBack) {
    FailingMenus failing;
    PrefsNeighbours().mainWindow = &failing;
    Store(QStringLiteral("Anna"), QStringLiteral("Stock64"), QStringLiteral("-1"));
    StoreFred("InheritPending", "Anna");
    ReadOptions();
    ASSERT_EQ(ReportedErrors().size(), 1u);
    EXPECT_EQ(ReportedErrors()[0].location, QStringLiteral("Options:ReadOptions"));
    EXPECT_EQ(ReportedErrors()[0].line, 18);
    EXPECT_EQ(Core().PlayerName, Fred);
    EXPECT_FALSE(Prefs().SuspendAutoSave);
    EXPECT_TRUE(sound.calls.isEmpty() || !sound.calls.contains(QStringLiteral("InitListen(2)")));
}

}  // namespace
}  // namespace rvz
