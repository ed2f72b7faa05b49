/*
 * Checks the table of preferences and the state behind it. Three tests walk the rows of
 * Catalogue() and compare their columns with each other; the other two read and write the state
 * that Prefs() returns, directly or through a row found by FindPref. That state is shared between
 * tests, so the fixture resets it before each one. Most checks are EXPECT, so one run names every
 * row that breaks a rule.
 */
#include "prefs/catalogue.h"

#include "platform/folders.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace rvz {
namespace {

class CatalogueTest : public testing::TempRootTest {
protected:
    void SetUp() override {
        TempRootTest::SetUp();
        // Without this, a value set by one test, such as Penalty in the last, could reach the next
        // and spoil its defaults.
        ResetPrefs();
    }
};

TEST_F(CatalogueTest, NamesVariablesAndBoxesAreEachUsedOnce) {
    std::set<QString> names;
    std::set<int> boxes;
    std::vector<PrefField> fields;
    for (const PrefEntry& e : Catalogue()) {
        // insert() reports false for a name already there. Folding the case makes "Stock64" and
        // "stock64" duplicates, which the lookup below needs because it ignores case.
        EXPECT_TRUE(names.insert(QString::fromUtf8(e.name).toCaseFolded()).second) << e.name;
        // A negative box means the row has none, so several rows may share it.
        if (e.box >= 0) {
            EXPECT_TRUE(boxes.insert(e.box).second) << e.name << " box " << e.box;
        }
        if (e.field.index() != 0) {
            // Pointers to members have no order and cannot go in a std::set, so a vector is
            // searched instead.
            EXPECT_EQ(std::count(fields.begin(), fields.end(), e.field), 0) << e.name;
            fields.push_back(e.field);
        }
        // A variable's type matches the row's kind.
        if (IsTextKind(e.kind)) {
            // Index 0 is a row without a variable, 1 and 2 are the number types, and text types
            // start at 3.
            EXPECT_TRUE(e.field.index() == 0 || e.field.index() >= 3) << e.name;
        } else {
            EXPECT_TRUE(e.field.index() <= 2) << e.name;
        }
    }
    EXPECT_EQ(FindPref(QStringLiteral("stock64")), FindPref(&PrefsState::Stock64));
    EXPECT_EQ(FindPref(QStringLiteral("NoSuchValue")), nullptr);
}

TEST_F(CatalogueTest, RuleMaskBitsAreEachCarriedOnceAndTheGameTypeBitsAreFree) {
    std::map<char, std::set<int>> bits;
    for (const PrefEntry& e : Catalogue()) {
        if (e.mask == 0) continue;
        // Bits are kept apart by mask letter: bit 3 may stand in both A and B, but only once in
        // each.
        EXPECT_TRUE(bits[e.mask].insert(e.bit).second) << e.name;
        EXPECT_NE(QString::fromUtf8(e.maskCaption), QString()) << e.name;
    }
    std::set<int> a, b;
    // A must carry 0 to 23 without 14, and B 0 to 10 without 7 and 9. Comparing whole sets catches
    // a missing bit as well as a row that takes a free one.
    for (int i = 0; i <= 23; ++i)
        if (i != 14) a.insert(i);
    for (int i = 0; i <= 10; ++i)
        if (i != 7 && i != 9) b.insert(i);
    EXPECT_EQ(bits['A'], a);
    EXPECT_EQ(bits['B'], b);
}

TEST_F(CatalogueTest, FortyOptionsArePutAsideForOnlinePlay) {
    int count = 0;
    for (const PrefEntry& e : Catalogue())
        if (e.offline) {
            ++count;
            // Together with the index check, this leaves only rows with a number variable.
            EXPECT_FALSE(IsTextKind(e.kind)) << e.name;
            EXPECT_NE(e.field.index(), 0u) << e.name;
        }
    // Marking or unmarking a row as offline means changing this number too.
    EXPECT_EQ(count, 40);
}

TEST_F(CatalogueTest, AFreshStateHoldsTheReadDefaults) {
    const PrefsState& p = Prefs();
    EXPECT_EQ(p.GameType, 0);
    EXPECT_TRUE(p.DixPlus);
    EXPECT_FALSE(p.Stock64);
    EXPECT_TRUE(p.DealIndicator);
    EXPECT_EQ(p.TournamentSequenceCode, -1);
    EXPECT_EQ(p.OpponentSkill, 2);
    EXPECT_EQ(p.AnimationRate, 2);
    EXPECT_EQ(p.AutoPlaySpeed, 1000);
    EXPECT_EQ(p.CardPicture, 1);
    EXPECT_EQ(p.CardLang, QStringLiteral("Anglo-American (A/K/Q/J)"));
    EXPECT_EQ(p.CardDeckDesign, QStringLiteral("Standard"));
    EXPECT_EQ(p.CustomCardFile, QString());
    EXPECT_TRUE(p.TableEffect);
    EXPECT_EQ(p.ShowTipOfTheDay, -999);
    EXPECT_EQ(p.OnlineName, QStringLiteral("Name Withheld"));
    EXPECT_EQ(p.OnlineIPPort, 54001);
    EXPECT_EQ(p.OnlinePrefsB, 512);
    EXPECT_EQ(p.SpeechModeType, 2);
    EXPECT_EQ(p.SpeechHostNum, -999);
    EXPECT_TRUE(p.AutoResume);
    EXPECT_EQ(p.MainTableColor, 0xC00000);
    // The top bit marks a desktop colour and the low byte is its index, so the int is negative:
    // -2147483633.
    EXPECT_EQ(p.DialogBackColor, static_cast<int>(0x8000000F));
    EXPECT_EQ(p.CardHiliteColor, 0x00FF00);
    EXPECT_EQ(p.SoundKnock, folders::Join(folders::ProgramFolder(), QStringLiteral("Sounds/knock.wav")));
    EXPECT_EQ(p.MatEffectFile, folders::Join(folders::ProgramFolder(), QStringLiteral("Effects/GreenCloth.png")));
}

TEST_F(CatalogueTest, YesNoValuesTakeTheirStoredFormThroughTheTable) {
    const PrefEntry& penalty = *FindPref(&PrefsState::Penalty);
    SetPrefNumber(penalty, 1);  // any number but 0 is on
    EXPECT_TRUE(Prefs().Penalty);
    // On reads back as -1 whatever number set it: 1 goes in, the variable holds true, -1 comes
    // out.
    EXPECT_EQ(PrefNumber(penalty), -1);
    SetPrefNumber(penalty, 0);
    EXPECT_EQ(PrefNumber(penalty), 0);

    const PrefEntry& server = *FindPref(QStringLiteral("PrivateServer"));
    SetPrefText(server, QStringLiteral("ftp.example.org/dir:user:pw"));
    EXPECT_EQ(Prefs().PrivateServer.Text(), QStringLiteral("ftp.example.org/dir:user:pw"));
    // The table gives the location back whole, password included; hiding it is left to the export.
    EXPECT_EQ(PrefText(server), QStringLiteral("ftp.example.org/dir:user:pw"));
}

}  // namespace
}  // namespace rvz
