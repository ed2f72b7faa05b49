/*
 * Checks how the rule preferences are packed into two integer masks, A and B, for online play and
 * unpacked again. The encode functions read Prefs() and the decode functions write it, while the
 * comparison reads both sides' masks from the shared online object. A caption can depend on the
 * game that the masks name. The closing tests turn to OfflineOptions, which puts options aside and
 * brings them back, and to CountSetOptions.
 */
#include "prefs/rule_masks.h"

#include "prefs_fixture.h"

#include <gtest/gtest.h>

namespace rvz {
namespace {

using RuleMasksTest = testing::PrefsNeighbourTest;

// The game takes one bit in one of the masks and leaves the other at 0: game 0 is 512 (bit 9 of
// B), game 1 is 128 (bit 7 of B) and game 2 is 16384 (bit 14 of A). DixPlus is on by default and
// would add its own bit.
TEST_F(RuleMasksTest, WithEveryOptionOffOnlyTheGameIsCarried) {
    const struct {
        int game;
        int a;
        int b;
    } cases[] = {{0, 0, 512}, {1, 0, 128}, {2, 16384, 0}};
    Prefs().DixPlus = false;
    for (const auto& c : cases) {
        Prefs().GameType = c.game;
        EXPECT_EQ(OnlinePrefsEncodeA(), c.a) << c.game;
        EXPECT_EQ(OnlinePrefsEncodeB(), c.b) << c.game;
    }
}

TEST_F(RuleMasksTest, OptionsTravelThroughTheirBits) {
    Prefs().DixPlus = false;
    Prefs().Penalty = true;
    Prefs().NoKnock = true;
    EXPECT_EQ(OnlinePrefsEncodeA(), 1 << 5);
    EXPECT_EQ(OnlinePrefsEncodeB(), 512 | 1 << 10);

    // The reset turns DixPlus back on, so the check below shows that decoding also clears an
    // option whose bit is missing.
    ResetPrefs();
    OnlinePrefsDecodeA(1 << 5 | 1 << kBinokelBitA);
    // Mask B is decoded second, yet its game bit must not replace the game already taken from mask
    // A.
    OnlinePrefsDecodeB(1 << kBeziqueBitB);
    EXPECT_TRUE(Prefs().Penalty);
    EXPECT_FALSE(Prefs().DixPlus);   // its bit was clear
    EXPECT_EQ(Prefs().GameType, 2);  // binokel wins over bezique
}

TEST_F(RuleMasksTest, DecodingNothingSwitchesEveryRuleOffForRovavuzi) {
    // The rules start at -1, the value for on, so that a 0 afterwards can only come from decoding.
    for (const PrefEntry& e : Catalogue())
        if (e.mask) SetPrefNumber(e, -1);
    Prefs().GameType = 1;
    OnlinePrefsDecodeA(0);
    OnlinePrefsDecodeB(0);
    for (const PrefEntry& e : Catalogue()) {
        if (e.mask) {
            EXPECT_EQ(PrefNumber(e), 0) << e.name;
        }
    }
    EXPECT_EQ(Prefs().GameType, 0);
    // Encoding again gives the masks back.
    EXPECT_EQ(OnlinePrefsEncodeA(), 0);
    // Mask B comes back as 512 and not 0, because GameType 0 is encoded with a bit of its own.
    EXPECT_EQ(OnlinePrefsEncodeB(), 512);
}

// A line says "Enabled" when only the peer has the bit and "Disabled" when only the player has it;
// bits equal on both sides are left out.
TEST_F(RuleMasksTest, TheDifferencesAreListedMaskABeforeMaskB) {
    online.defaultRuleMaskA = 1 << 3;  // the player scores by round
    online.defaultRuleMaskB = 512;
    online.peerRuleMaskA = 0;
    online.peerRuleMaskB = 512;
    EXPECT_EQ(OnlinePrefsDiscrepencies(), QStringLiteral("\r\n     Disabled: Score By Round"));

    // Bit 3 is now set on both sides and drops out. In B, 512 against 1 << 10 differs in two bits,
    // so bit 9 is reported as disabled before bit 10 as enabled.
    online.peerRuleMaskA = 1 << 3 | 1 << kBinokelBitA;
    online.peerRuleMaskB = 1 << 10;
    EXPECT_EQ(OnlinePrefsDiscrepencies(), QStringLiteral("\r\n     Enabled: Binokel"
                                                         "\r\n     Disabled: Rovavuzi"
                                                         "\r\n     Enabled: No Knocking"));
    online.peerRuleMaskA = online.defaultRuleMaskA;
    online.peerRuleMaskB = online.defaultRuleMaskB;
    EXPECT_EQ(OnlinePrefsDiscrepencies(), QString());
}

// Bit 9 of B is decisive, then bit 7 of B, then bit 14 of A, and no game bit means Rovavuzi. So
// 16384/128 is named Rorizid here, although decoding both game bits gives binokel.
TEST_F(RuleMasksTest, FourCaptionsNameTheGameOfThePlayersMasks) {
    const struct {
        int a;
        int b;
        const char* game;
    } games[] = {{0, 512, "Rovavuzi"},  {0, 128, "Rorizid"},     {16384, 0, "Binokel"},
                 {0, 0, "Rovavuzi"},    {16384, 128, "Rorizid"}, {16384, 640, "Rovavuzi"}};
    for (const auto& g : games) EXPECT_EQ(RuleMaskGameName(g.a, g.b), QString::fromLatin1(g.game)) << g.a << "/" << g.b;

    EXPECT_EQ(RuleMaskCaption('A', 6, QStringLiteral("Binokel")), QStringLiteral("Red Binokel (P)"));
    EXPECT_EQ(RuleMaskCaption('A', 18, QStringLiteral("Rovavuzi")), QStringLiteral("Switch Rovavuzi Suits (B)"));
    EXPECT_EQ(RuleMaskCaption('A', 9, QStringLiteral("Rorizid")), QStringLiteral("Double Rorizid (P/K/B)"));
    EXPECT_EQ(RuleMaskCaption('B', 5, QStringLiteral("Rorizid")), QStringLiteral("Grand Rorizid (K)"));
    EXPECT_EQ(RuleMaskCaption('A', 3, QStringLiteral("Binokel")), QStringLiteral("Score By Round"));
    // Without a game: the captions as they were written.
    EXPECT_EQ(RuleMaskCaption('A', 6), QStringLiteral("Red Rovavuzi (P)"));
    EXPECT_EQ(RuleMaskCaption('A', 18), QStringLiteral("Switch Rorizid Suits (B)"));
    EXPECT_EQ(RuleMaskCaption('B', 5), QStringLiteral("Grand Binokel (K)"));

    // Both sides carry the binokel bit, so only bit 6 differs, and its caption takes the name of
    // the shared game.
    online.peerRuleMaskA = 1 << 6 | 1 << kBinokelBitA;
    online.peerRuleMaskB = 0;
    online.defaultRuleMaskA = 1 << kBinokelBitA;
    online.defaultRuleMaskB = 0;
    EXPECT_EQ(OnlinePrefsDiscrepencies(), QStringLiteral("\r\n     Enabled: Red Binokel (P)"));
    online.peerRuleMaskA = 1 << 6;
    online.peerRuleMaskB = 512;
    online.defaultRuleMaskA = 0;
    online.defaultRuleMaskB = 512;
    EXPECT_EQ(OnlinePrefsDiscrepencies(), QStringLiteral("\r\n     Enabled: Red Rovavuzi (P)"));
}

TEST_F(RuleMasksTest, TheOfflineOptionsComeBackAsTheyWere) {
    Prefs().ShowOpponent = true;
    Prefs().TournamentSequenceCode = 4;
    Prefs().GameType = 2;
    // This copy is taken before anything is put aside, and the loop after the restore compares
    // against it.
    const PrefsState before = Prefs();
    OfflineOptions(1);
    // Overwriting the live values makes sure that the restore has something to bring back.
    for (const PrefEntry& e : Catalogue())
        if (e.offline) SetPrefNumber(e, 0);
    Prefs().ShowOpponent = false;
    OfflineOptions(3);
    for (const PrefEntry& e : Catalogue()) {
        if (e.offline) {
            EXPECT_EQ(PrefNumber(e), PrefNumber(e, before)) << e.name;
        }
    }
    // Restoring must also reach the card display, not just the stored preference.
    EXPECT_TRUE(cardDisplay.opponentFaceUp);
}

TEST_F(RuleMasksTest, BringingBackWhatWasNeverPutAsideChangesNothing) {
    Prefs().Stock64 = true;
    OfflineOptions(3);
    EXPECT_TRUE(Prefs().Stock64);
    EXPECT_TRUE(Prefs().DixPlus);
}

TEST_F(RuleMasksTest, SetOptionsAreCountedWithoutTheGameAndAnEmptyTournament) {
    Prefs().DixPlus = false;
    Prefs().GameType = 2;
    EXPECT_EQ(CountSetOptions(), 0);  // the tournament code -1 is none
    Prefs().DixPlus = true;
    Prefs().QuickDisplay = true;
    EXPECT_EQ(CountSetOptions(), 2);
    Prefs().TournamentSequenceCode = 3;
    EXPECT_EQ(CountSetOptions(), 3);
    Prefs().TournamentSequenceCode = -3;  // a code kept while switched off
    EXPECT_EQ(CountSetOptions(), 2);
}

}  // namespace
}  // namespace rvz
