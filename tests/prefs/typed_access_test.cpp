/*
 * Exercises preference storage at two levels: registry primitives, which take a path below the
 * maker's key, and typed reads and writes, which take a section name and a default. The tests
 * share one pattern: put a text in or write through the typed calls, then read back at the other
 * level to see what was really stored. A typed write whose value equals its default stores
 * nothing, so many checks look for an absent value. Most cases use the section Fred, kept under
 * Rovavuzi\Fred.
 */
#include "prefs/typed_access.h"

#include "prefs/store.h"
#include "prefs_fixture.h"

#include <gtest/gtest.h>

namespace rvz {
namespace {

using testing::PrefsTest;
const QString Fred = QStringLiteral("Fred");

using StoreTest = PrefsTest;
using TypedAccessTest = PrefsTest;

// An empty section is the maker's key itself and the exact spelling Rovavuzi the game's key. Any
// other text, even rovavuzi in small letters, becomes a section below the game's key.
TEST_F(StoreTest, SectionsMapToKeysMindingLetterCase) {
    const struct {
        const char* section;
        const char* path;
    } cases[] = {
        {"", ""},
        {"Rovavuzi", "Rovavuzi"},
        {"rovavuzi", "Rovavuzi\\rovavuzi"},
        {"Fred", "Rovavuzi\\Fred"},
        {"Fred-PreSafe", "Rovavuzi\\Fred-PreSafe"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveSection(QStringLiteral("Rovavuzi"), QString::fromUtf8(c.section)), QString::fromUtf8(c.path))
            << c.section;
}

TEST_F(StoreTest, PrimitivesReadWriteAndDeleteBelowTheMakerKey) {
    RegistryWrite({}, QStringLiteral("LastGameRun"), QStringLiteral("Rovavuzi"));
    // Reading by the full path shows that an empty path means the maker's key, not the game's.
    EXPECT_EQ(registry::ReadText(QStringLiteral("Software\\Farrowdale Games"), QStringLiteral("LastGameRun")),
              QStringLiteral("Rovavuzi"));
    EXPECT_EQ(RegistryRead({}, QStringLiteral("LastGameRun"), QStringLiteral("x")), QStringLiteral("Rovavuzi"));

    // A stored empty text must read back as empty, not as the default "d"; only a missing value
    // gives the default.
    Store(Fred, QStringLiteral("Empty"), QString());
    // The trailing NUL must not come back: four characters go in and "abc" is read.
    Store(Fred, QStringLiteral("WithNul"), QStringLiteral("abc") + QChar(0));
    EXPECT_EQ(RegistryRead(QStringLiteral("Rovavuzi\\Fred"), QStringLiteral("Empty"), QStringLiteral("d")), QString());
    EXPECT_EQ(RegistryRead(QStringLiteral("Rovavuzi\\Fred"), QStringLiteral("WithNul"), {}), QStringLiteral("abc"));
    EXPECT_EQ(RegistryRead(QStringLiteral("Rovavuzi\\Fred"), QStringLiteral("Missing"), QStringLiteral("d")),
              QStringLiteral("d"));

    // Only the exact spelling names the machine's voice registrations; any other is ours.
    RegistryWrite(QStringLiteral("voices\\tokens"), QStringLiteral("V"), QStringLiteral("mine"));
    EXPECT_EQ(RegistryRead(QStringLiteral("voices\\tokens"), QStringLiteral("V"), {}), QStringLiteral("mine"));
    // Windows matches key names in any case, so both spellings would find "mine" if both led below
    // the maker's key. Getting the default shows they lead to different places.
    EXPECT_EQ(RegistryRead(QStringLiteral("Voices\\Tokens"), QStringLiteral("V"), QStringLiteral("d")),
              QStringLiteral("d"));

    EXPECT_TRUE(RegistryExists(QStringLiteral("Rovavuzi\\Fred")));
    RegistryDeleteValue(QStringLiteral("Rovavuzi\\Fred"), QStringLiteral("Empty"));
    EXPECT_FALSE(Stored(Fred, QStringLiteral("Empty")));
    RegistryDelete(QStringLiteral("Rovavuzi"));  // has keys below it: stays
    EXPECT_TRUE(RegistryExists(QStringLiteral("Rovavuzi")));
    // WithNul is still in this key: values do not prevent the deletion, only keys below it do.
    RegistryDelete(QStringLiteral("Rovavuzi\\Fred"));
    EXPECT_FALSE(RegistryExists(QStringLiteral("Rovavuzi\\Fred")));
}

// The flag is true while the path's key is missing. Only a check of a different path makes the
// next check look again, so a key created in between goes unnoticed until then.
TEST_F(StoreTest, TheOlderStoreTestIsCachedPerPath) {
    CheckWhichRegSect(QStringLiteral("Rovavuzi\\Fred"));
    EXPECT_TRUE(Prefs().LegacySettingsSection);
    IniWrite(Fred, QStringLiteral("Stock64"), -1, 0);  // creates the key
    CheckWhichRegSect(QStringLiteral("Rovavuzi\\Fred"));
    EXPECT_TRUE(Prefs().LegacySettingsSection);  // the same path: the answer stands
    CheckWhichRegSect(QStringLiteral("Rovavuzi"));
    CheckWhichRegSect(QStringLiteral("Rovavuzi\\Fred"));
    EXPECT_FALSE(Prefs().LegacySettingsSection);
}

TEST_F(TypedAccessTest, MissingValuesGiveTheDefaults) {
    EXPECT_EQ(IniReadInteger(Fred, QStringLiteral("N"), -1), -1);
    EXPECT_EQ(IniReadInteger(Fred, QStringLiteral("N"), 99), 99);
    EXPECT_EQ(IniReadLong(Fred, QStringLiteral("N"), 54001), 54001);
    EXPECT_EQ(IniReadString(Fred, QStringLiteral("N"), QStringLiteral("Player")), QStringLiteral("Player"));
    // The reads above met a missing section; this one meets an existing section without the value,
    // and both must give the default.
    Store(Fred, QStringLiteral("Other"), QStringLiteral("1"));  // the section exists, the value not
    EXPECT_EQ(IniReadInteger(Fred, QStringLiteral("N"), 99), 99);
}

// Halves round to the even number: 2.5 gives 2 and 3.5 gives 4. 40000 does not fit a 16-bit
// integer, so the integer read falls back to 77 while the long read returns it. A text beginning
// with exactly "True" is -1 as an integer but 0 as a long. Empty or unreadable text gives 0, not
// the default.
TEST_F(TypedAccessTest, StoredTextsReadAsNumbers) {
    const struct {
        const char* stored;
        int asInteger;
        int asLong;
    } cases[] = {
        {" 12 ", 12, 12}, {"2.5", 2, 2},  {"3.5", 4, 4},       {"40000", 77, 40000}, {"-32768", -32768, -32768},
        {"True", -1, 0},  {"true", 0, 0}, {"TRUE", 0, 0},      {"Trueish", -1, 0},   {"False", 0, 0},
        {"", 0, 0},       {"abc", 0, 0},  {"1e3", 1000, 1000},
    };
    for (const auto& c : cases) {
        Store(Fred, QStringLiteral("V"), QString::fromUtf8(c.stored));
        // The default 77 matches no stored number, so a fallback cannot pass for a parsed value.
        EXPECT_EQ(IniReadInteger(Fred, QStringLiteral("V"), 77), c.asInteger) << '"' << c.stored << '"';
        EXPECT_EQ(IniReadLong(Fred, QStringLiteral("V"), 77), c.asLong) << '"' << c.stored << '"';
    }
    Store(Fred, QStringLiteral("V"), QStringLiteral(" 12 "));
    EXPECT_EQ(IniReadString(Fred, QStringLiteral("V"), {}), QStringLiteral("12"));
    Store(Fred, QStringLiteral("V"), QString());
    EXPECT_EQ(IniReadString(Fred, QStringLiteral("V"), QStringLiteral("d")), QString());
}

TEST_F(TypedAccessTest, WritesCompareNumbersWithNumbersAndTextsWithTexts) {
    IniWrite(Fred, QStringLiteral("A"), 0, false);  // 0 equals off
    EXPECT_FALSE(Stored(Fred, QStringLiteral("A")));
    IniWrite(Fred, QStringLiteral("B"), -1, 0);
    EXPECT_EQ(Stored(Fred, QStringLiteral("B")), QStringLiteral("-1"));
    IniWrite(Fred, QStringLiteral("C"), QStringLiteral(" 2"), 2);  // a text never equals a number
    EXPECT_EQ(Stored(Fred, QStringLiteral("C")), QStringLiteral(" 2"));
    IniWrite(Fred, QStringLiteral("D"), 2, 2);
    EXPECT_FALSE(Stored(Fred, QStringLiteral("D")));
    IniWrite(Fred, QStringLiteral("E"), true, 0);  // a yes/no value is stored as -1
    EXPECT_EQ(Stored(Fred, QStringLiteral("E")), QStringLiteral("-1"));

    // Texts are compared without regard to case or outer blanks, so this equals its default and is
    // not stored.
    IniWriteString(Fred, QStringLiteral("F"), QStringLiteral("  standard "), QStringLiteral("Standard"));
    EXPECT_FALSE(Stored(Fred, QStringLiteral("F")));
    // Trimming serves only the comparison: the text is stored with its blanks.
    IniWriteString(Fred, QStringLiteral("G"), QStringLiteral(" Tahoma "), QString());
    EXPECT_EQ(Stored(Fred, QStringLiteral("G")), QStringLiteral(" Tahoma "));
}

TEST_F(TypedAccessTest, NothingIsWrittenForThePlayerOnceShutDownHasBegun) {
    // The section is recognised in any letter case. -1 differs from the default 0, so only the
    // shut-down rule can hold this write back.
    IniWrite(QStringLiteral("!!!finishing!!!"), QStringLiteral("Stock64"), -1, 0);
    IniWriteString(FinishingSentinel, QStringLiteral("CardLang"), QStringLiteral("x"), {});
    EXPECT_FALSE(RegistryExists(QStringLiteral("Rovavuzi\\!!!Finishing!!!")));
    // The game's own section can still be written during shut-down.
    IniWrite(QStringLiteral("Rovavuzi"), QStringLiteral("LastExitOK"), -1, 99);
    EXPECT_EQ(Stored({}, QStringLiteral("LastExitOK")), QStringLiteral("-1"));
}

TEST_F(TypedAccessTest, FileValuesNameExistingFilesOrNone) {
    const QString sound = Root().File(QStringLiteral("sounds/knock.wav"));
    const QString other = Root().File(QStringLiteral("sounds/mine.wav"));
    Root().Write(QStringLiteral("sounds/knock.wav"), "x");

    // An empty name differs from the default sound, so it is stored as [none]. It then reads as
    // empty instead of bringing the default back.
    IniWriteSoundFile(Fred, QStringLiteral("SoundKnock"), QString(), sound);
    EXPECT_EQ(Stored(Fred, QStringLiteral("SoundKnock")), QStringLiteral("[none]"));
    EXPECT_EQ(IniReadFilename(Fred, QStringLiteral("SoundKnock"), sound), QString());

    IniWriteSoundFile(Fred, QStringLiteral("SoundShuffle"), QStringLiteral(" ") + sound.toUpper(), sound);
    EXPECT_FALSE(Stored(Fred, QStringLiteral("SoundShuffle")));  // equal but for case and blanks

    IniWriteSoundFile(Fred, QStringLiteral("SoundCardPlace"), other, sound);  // a file since deleted
    // The stored file does not exist, so the default is returned, but only because that file
    // exists; with a missing default the next read gives an empty name.
    EXPECT_EQ(IniReadFilename(Fred, QStringLiteral("SoundCardPlace"), sound), sound);
    EXPECT_EQ(IniReadFilename(Fred, QStringLiteral("SoundCardPlace"), other), QString());
    Root().Write(QStringLiteral("sounds/mine.wav"), "y");
    EXPECT_EQ(IniReadFilename(Fred, QStringLiteral("SoundCardPlace"), sound), other);

    // A path ending in [none] is returned whole, though the test creates no such file.
    const QString noBack = Root().File(QStringLiteral("CardBack/[none]"));
    Store(Fred, QStringLiteral("CustomCardFile"), noBack);
    EXPECT_EQ(IniReadFilename(Fred, QStringLiteral("CustomCardFile"), sound), noBack);
}

TEST_F(TypedAccessTest, DeletingASectionNeverTouchesAnother) {
    // The names share the beginning "Fred", so a deletion that matched by prefix would take the
    // other two as well.
    for (const char* s : {"Fred", "Fred-PreSafe", "Freddy"}) Store(QString::fromUtf8(s), QStringLiteral("V"), "1");
    Store({}, QStringLiteral("LastPlayer"), QStringLiteral("Fred"));
    IniDelete(Fred);
    EXPECT_FALSE(RegistryExists(QStringLiteral("Rovavuzi\\Fred")));
    EXPECT_TRUE(Stored(QStringLiteral("Fred-PreSafe"), QStringLiteral("V")));
    EXPECT_TRUE(Stored(QStringLiteral("Freddy"), QStringLiteral("V")));

    // Empty, game-key and backslash forms could lead to a parent key or to Freddy by another
    // route; each must leave both values in place.
    for (const char* s : {"", "Rovavuzi", "ROVAVUZI", "\\", "Freddy\\..", "Freddy\\"}) IniDelete(QString::fromUtf8(s));
    EXPECT_TRUE(Stored({}, QStringLiteral("LastPlayer")));
    EXPECT_TRUE(Stored(QStringLiteral("Freddy"), QStringLiteral("V")));

    IniDeleteValue(QStringLiteral("Rovavuzi"), QStringLiteral("Freddy"), QStringLiteral("V"));
    EXPECT_FALSE(Stored(QStringLiteral("Freddy"), QStringLiteral("V")));
    IniDelete(QStringLiteral("Nobody"));  // missing: nothing happens
}

TEST_F(TypedAccessTest, ASectionWrittenAfterItWasReadMissingIsDeleted) {
    // This read finds no section. If that finding were kept after the writes, the deletions below
    // would wrongly do nothing.
    EXPECT_EQ(IniReadInteger(Fred, QStringLiteral("V"), 7), 7);  // no section yet
    IniWrite(Fred, QStringLiteral("V"), 1, 0);
    IniWrite(Fred, QStringLiteral("W"), 1, 0);
    IniDeleteValue(QStringLiteral("Rovavuzi"), Fred, QStringLiteral("W"));
    EXPECT_FALSE(Stored(Fred, QStringLiteral("W")));
    // V is still stored, so the section exists and this deletion has something to remove.
    IniDelete(Fred);
    EXPECT_FALSE(RegistryExists(QStringLiteral("Rovavuzi\\Fred")));
}

}  // namespace
}  // namespace rvz
