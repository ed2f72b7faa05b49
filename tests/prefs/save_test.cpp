/*
 * Checks how the preferences in memory are written to a player's registry section and read back.
 * SaveOptions rewrites the section named by Core().PlayerName: a fixed set of values is stored
 * even at their defaults, others only when they differ, and some values already in the section are
 * carried over. SaveWindowSize writes the window values on its own, and BackupPrefs writes a
 * second section beside the player's. Part of what is saved comes from the neighbouring sound,
 * table and window objects, so the tests set those as well as Prefs().
 */
#include "prefs/save.h"

#include "core/files.h"
#include "prefs/pref_io.h"
#include "prefs/typed_access.h"
#include "prefs_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace rvz {
namespace {

// Fixture for the save tests. It starts with music on and play method 2, the one combination in
// the music test that is not stored, so MusicEnabled stays out of the section unless a test
// changes the music.
class SaveTest : public testing::PrefsNeighbourTest {
protected:
    void SetUp() override {
        PrefsNeighbourTest::SetUp();
        sound.musicOn = true;
        sound.musicPlayMethod = 2;
    }
    // Takes the list by value, so the caller's list keeps its order. Sorting both sides makes a
    // comparison independent of the order in which the registry returns names.
    static QStringList Sorted(QStringList names) {
        names.sort(Qt::CaseInsensitive);
        return names;
    }
};

// Must equal the player name set by the fixture, because SaveOptions picks the section by that
// name.
const QString Fred = QStringLiteral("Fred");

TEST_F(SaveTest, AnAllDefaultPlayerKeepsExactlyTheAlwaysStoredValues) {
    Prefs().ShowTipOfTheDay = -1;  // decided by the start of the first game
    Prefs().MasterFontName = QStringLiteral("DejaVu Sans");
    SaveOptions();
    const QStringList expected = {"MinState",       "ExitMode",       "ButtonNavigator",  "TournamentSequenceCode",
                                  "TrueCorners",    "SheetScores",    "ScoresheetNames",  "ShrinkScoresheetNames",
                                  "AutoRestore",    "GameType",       "DixPlus",          "TableEffect",
                                  "MatEffect",      "Resolution",     "ShowTipOfTheDay",  "CardLang",
                                  "CardDeckDesign", "CardBackDesign", "SpeechRecBeta",    "SRConfAct",
                                  "SRConfGame",     "SRConfDialog",   "SRCustGram",       "SRCustTrain",
                                  "SRSayAgain",     "SRBeep",         "SpeechEngine",     "SpeechModeType",
                                  "SpeechHostNum",  "SpeechOppNum",   "SpeechHostSpeed",  "SpeechHostPitch",
                                  "SpeechHostVol",  "SpeechOppSpeed", "SpeechOppPitch",   "SpeechOppVol",
                                  "OnlineName",     "PrivateServer",  "OnlineDirectHost", "OnlineIPPort",
                                  "OnlinePrefsA",   "OnlinePrefsB",   "AutoPlaySpeed",    "CardSize",
                                  "MasterFontName"};
    // Comparing the whole list finds a value stored without need as well as one that is missing.
    EXPECT_EQ(Sorted(StoredNames(Fred)), Sorted(expected));
    EXPECT_EQ(Stored(Fred, QStringLiteral("Resolution")), QStringLiteral("0"));
    // The leading space is part of the stored text, and the comparison is exact.
    EXPECT_EQ(Stored(Fred, QStringLiteral("CardSize")), QStringLiteral(" 0"));
    // AutoResume is kept in the main key and not in the player's section, which is why it is
    // absent from the list above.
    EXPECT_EQ(Stored({}, QStringLiteral("AutoResume")), QStringLiteral("-1"));
}

TEST_F(SaveTest, EveryValueReadsBackAsSaved) {
    PrefsState& p = Prefs();
    p.AutoPlaySpeed = 500;  // a real choice, though the shortest
    p.Stock64 = true;
    p.DealIndicator = false;
    p.MeldColor = 0x123456;
    p.CardLang = QStringLiteral("German (A/K/D/B)");
    p.CustomCardFile = Root().File(QStringLiteral("back.png"));
    // The file has to exist on disk, since a file preference reads back as empty when its file is
    // gone.
    Root().Write(QStringLiteral("back.png"), "x");
    p.SoundKnock = QString();
    p.PrivateServer.Set(QStringLiteral("ftp.example.org/hosts:me:secret"));
    // p refers to the live preferences, which are reset below, so the expected values need a copy
    // of their own.
    const PrefsState saved = p;
    SaveOptions();

    // Without the reset the comparison would see the values still in memory and pass even if
    // nothing had been saved.
    ResetPrefs();
    // Entries without a field of their own and derived ones are not read back; the comparing loop
    // skips the same entries.
    for (const PrefEntry& e : Catalogue())
        if (e.field.index() != 0 && e.defaultRule != DefaultRule::Derived) ReadPref(e, SectionOf(e));
    for (const PrefEntry& e : Catalogue()) {
        if (e.field.index() == 0 || e.defaultRule == DefaultRule::Derived) continue;
        if (e.kind == PrefKind::File || e.kind == PrefKind::SoundFile) {
            // A file reads back while it exists (the default sounds are not installed here).
            const QString file = PrefText(e, saved);
            // A path whose file is missing is expected to come back empty, not as the saved path.
            EXPECT_EQ(PrefText(e), FileExists(file) ? file : QString()) << e.name;
        } else if (IsTextKind(e.kind)) {
            EXPECT_EQ(PrefText(e), PrefText(e, saved)) << e.name;
        } else {
            EXPECT_EQ(PrefNumber(e), PrefNumber(e, saved)) << e.name;
        }
    }
}

// SaveOptions replaces the section but carries over CustomWidth, LastNonMaxRes and NoKnockPrompt,
// which this test stored directly. LastMainLeft and InheritPending are not carried over and
// disappear.
TEST_F(SaveTest, ValuesWrittenElsewhereSurviveTheRewrite) {
    Store(Fred, QStringLiteral("CustomWidth"), QStringLiteral("800"));
    Store(Fred, QStringLiteral("LastNonMaxRes"), QStringLiteral("768"));
    Store(Fred, QStringLiteral("NoKnockPrompt"), QStringLiteral("-1"));
    Store(Fred, QStringLiteral("LastMainLeft"), QStringLiteral("120"));
    Store(Fred, QStringLiteral("InheritPending"), QStringLiteral("Anna"));
    SaveOptions();
    EXPECT_EQ(Stored(Fred, QStringLiteral("CustomWidth")), QStringLiteral("800"));
    EXPECT_EQ(Stored(Fred, QStringLiteral("LastNonMaxRes")), QStringLiteral("768"));
    EXPECT_EQ(Stored(Fred, QStringLiteral("NoKnockPrompt")), QStringLiteral("-1"));
    EXPECT_FALSE(Stored(Fred, QStringLiteral("LastMainLeft")));
    EXPECT_FALSE(Stored(Fred, QStringLiteral("InheritPending")));

    // A value set in the preferences takes precedence over the stored one, so 1024 replaces the
    // 800 carried over before.
    Prefs().CustomWidth = 1024;
    SaveOptions();
    EXPECT_EQ(Stored(Fred, QStringLiteral("CustomWidth")), QStringLiteral("1024"));
}

// One number holds both the switch and the method: with music off the method is stored as it is (2
// or 3), and with music on method 0 becomes 10. Music on with method 2 is the default and leaves
// no value.
TEST_F(SaveTest, TheMusicStateIsStoredAsOneCode) {
    const struct {
        bool on;
        int method;
        const char* stored;  // nullptr: not stored
    } cases[] = {{true, 2, nullptr}, {false, 2, "2"}, {true, 0, "10"}, {false, 3, "3"}};
    for (const auto& c : cases) {
        sound.musicOn = c.on;
        sound.musicPlayMethod = c.method;
        SaveOptions();
        const auto stored = Stored(Fred, QStringLiteral("MusicEnabled"));
        if (c.stored) {
            EXPECT_EQ(stored, QString::fromLatin1(c.stored));
        } else {
            EXPECT_FALSE(stored);
        }
    }

    // The default for Music is whatever sound.defaultMusic holds at the time of saving, so the
    // same path is left out here and another path is stored.
    sound.defaultMusic = QStringLiteral("/music/first.mid");
    Prefs().Music = QStringLiteral("/music/first.mid");
    SaveOptions();
    EXPECT_FALSE(Stored(Fred, QStringLiteral("Music")));
    Prefs().Music = QStringLiteral("/music/other.mid");
    SaveOptions();
    EXPECT_EQ(Stored(Fred, QStringLiteral("Music")), QStringLiteral("/music/other.mid"));
}

TEST_F(SaveTest, TheWindowSizeCodeFollowsTheChoice) {
    table.SwitchToRes1024();
    Prefs().CustomHeight = 700;
    // The stored code follows the table's current mode and not the argument: 640 is passed, yet
    // 768 is stored. CustomHeight is written by the same call, without SaveOptions.
    SaveWindowSize(640);
    EXPECT_EQ(Stored(Fred, QStringLiteral("Resolution")), QStringLiteral("768"));
    EXPECT_EQ(Stored(Fred, QStringLiteral("CustomHeight")), QStringLiteral("700"));
    table.SwitchToResMax();
    // In the largest mode, with window state 2, the code becomes -1.
    mainWindow.windowState = 2;
    SaveWindowSize(-999);
    EXPECT_EQ(Stored(Fred, QStringLiteral("Resolution")), QStringLiteral("-1"));

    // The sentinel is not a real player. Neither save may write under it, or a section with that
    // name would appear among the players.
    Core().PlayerName = FinishingSentinel;
    SaveWindowSize(640);
    SaveOptions();
    EXPECT_FALSE(registry::KeyExists(Key(QStringLiteral("!!!Finishing!!!"))));
}

// A speech writer that fails half-way through the save.
class FailingSound final : public SoundPrefsNeighbour {
public:
    // The exception has to be caught inside SaveOptions, which reports it; if it escaped, the test
    // would fail.
    void WriteSpeechRegistry() override { throw std::runtime_error("speech settings unavailable"); }
};

TEST_F(SaveTest, ASaveThatFailsHalfWayLeavesTheOldSection) {
    Prefs().Stock64 = true;
    SaveOptions();
    // The names from a save that succeeded are what the section must still hold after the failed
    // one.
    const QStringList before = StoredNames(Fred);

    FailingSound failing;
    // Only a pointer is handed over, so the object must live at least until SaveOptions below has
    // returned.
    PrefsNeighbours().sound = &failing;
    // One option is switched off and another on, so a partly written section would show either as
    // a lost Stock64 or as a new Deal16.
    Prefs().Stock64 = false;
    Prefs().Deal16 = true;
    SaveOptions();
    EXPECT_EQ(Sorted(StoredNames(Fred)), Sorted(before));
    EXPECT_EQ(Stored(Fred, QStringLiteral("Stock64")), QStringLiteral("-1"));
    EXPECT_FALSE(Stored(Fred, QStringLiteral("Deal16")));
    ASSERT_EQ(ReportedErrors().size(), 1u);
    EXPECT_EQ(ReportedErrors()[0].location, QStringLiteral("Options:SaveOptions"));
}

// The backup is written from the preferences in memory: Stock64 was never saved for Fred, yet it
// appears in the copy. Values carried over come from the backup's own section, so its 600 stays
// and Fred's NoKnockPrompt is not taken along.
TEST_F(SaveTest, TheBackupIsACompleteCopyMarkedInactive) {
    Prefs().Stock64 = true;
    Store(QStringLiteral("Fred-PreSafe"), QStringLiteral("LastNonMaxRes"), QStringLiteral("600"));
    Store(Fred, QStringLiteral("NoKnockPrompt"), QStringLiteral("-1"));
    BackupPrefs();
    // The backup goes to a section with another name, but the current player must be Fred again
    // afterwards.
    EXPECT_EQ(Core().PlayerName, Fred);
    const QString backup = QStringLiteral("Fred-PreSafe");
    EXPECT_EQ(Stored(backup, QStringLiteral("Stock64")), QStringLiteral("-1"));
    EXPECT_EQ(Stored(backup, QStringLiteral("PreSafeActive")), QStringLiteral("0"));
    EXPECT_EQ(Stored(backup, QStringLiteral("LastNonMaxRes")), QStringLiteral("600"));  // its own earlier copy
    EXPECT_FALSE(Stored(backup, QStringLiteral("NoKnockPrompt")));                      // not the player's

    // The sentinel is recognised in lower case too. No backup is made for it, so the count stays
    // at two sections, Fred and Fred-PreSafe.
    Core().PlayerName = QStringLiteral("!!!finishing!!!");
    BackupPrefs();
    EXPECT_EQ(Core().PlayerName, QStringLiteral("!!!finishing!!!"));
    EXPECT_EQ(registry::SubkeyNames(Key()).size(), 2);
}

}  // namespace
}  // namespace rvz
