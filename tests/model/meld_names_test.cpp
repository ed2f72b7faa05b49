/*
 * Checks the names of melds and the messages for refused ones. DescribeMeld takes just a code; the
 * game type and the pack size come from the shared preferences, so the name tests set those first,
 * through Name or directly. DispMeldError leaves its result in the shared core state, where the
 * tests read the last rule code and the number of bells rung.
 */
#include "core/error_report.h"
#include "core/state.h"
#include "model/meld_names.h"
#include "model/state.h"
#include "prefs/state.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

namespace rvz {
namespace {

class MeldNamesTest : public testing::TempRootTest {
protected:
    // The base set-up runs first, then preferences, core state, game and error list are reset, so
    // that nothing left by an earlier test can decide a name or a message.
    void SetUp() override {
        TempRootTest::SetUp();
        ResetPrefs();
        ResetCore();
        ResetGame();
        ReportedErrors().clear();
    }
    // Both preferences are written on each call, so a call without stock64 also turns the 64-card
    // setting off again.
    static QString Name(int code, int game, bool stock64 = false) {
        Prefs().GameType = game;
        Prefs().Stock64 = stock64;
        return DescribeMeld(code);
    }
};

TEST_F(MeldNamesTest, NamesFollowTheGame) {
    const struct {
        int code;
        const char* rovavuzi;
        const char* bezique;
        const char* binokel;
    } cases[] = {
        {3, "Dix", "Dix", "Dix"},
        {4, "Exchanged Dix", "Exchanged Dix", "Exchanged Dix"},
        {5, "Rovavuzi", "Rorizid", "Binokel"},
        {6, "Forty Jacks", "Four Jacks", "Four Jacks"},
        {7, "Sixty Queens", "Four Queens", "Four Queens"},
        {8, "Eighty Kings", "Four Kings", "Four Kings"},
        {9, "Hundred Aces", "Four Aces", "Four Aces"},
        {10, "Marriage", "Common Marriage", "Common Marriage"},
        {11, "Royal Marriage", "Royal Marriage", "Royal Marriage"},
        {12, "Flush", "Royal Sequence", "Trump Family"},
        {13, "Roundhouse", "Roundhouse", "Roundhouse"},
        {15, "Double Rovavuzi", "Double Rorizid", "Double Binokel"},
        {16, "Sequence", "Common Sequence", "Family"},
        {17, "Double Marriage", "Double Common Marriage", "Double Common Marriage"},
        {18, "Double Royal Marriage", "Double Royal Marriage", "Double Royal Marriage"},
        {19, "Double Sequence", "Double Common Sequence", "Double Family"},
        {20, "Double Flush", "Double Royal Sequence", "Double Trump Family"},
        {21, "Eight Jacks", "Eight Jacks", "Eight Jacks"},
        {24, "Eight Aces", "Eight Aces", "Eight Aces"},
        {26, "Grand Binokel", "Grand Binokel", "Grand Binokel"},
        {1, "", "", ""},
        {2, "", "", ""},
        {14, "", "", ""},
        {25, "", "", ""},
        {50, "", "", ""},
        {999, "", "", ""},
    };
    // The three name columns belong to game types 0, 1 and 2. Codes without a meld, such as 14
    // inside the range or 999 far outside it, give an empty string instead of an error.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(Name(c.code, 0), QString::fromLatin1(c.rovavuzi));
        EXPECT_EQ(Name(c.code, 1), QString::fromLatin1(c.bezique));
        EXPECT_EQ(Name(c.code, 2), QString::fromLatin1(c.binokel));
    }
}

TEST_F(MeldNamesTest, TheSixtyFourCardPackCallsTheDixTheSeven) {
    for (int game = 0; game <= 2; ++game) {
        EXPECT_EQ(Name(3, game, true), QStringLiteral("Seven"));
        EXPECT_EQ(Name(4, game, true), QStringLiteral("Exchanged Seven"));
    }
}

// Type 7 is none of the three games. Codes whose names differ in all three come back empty, while
// 6, 10 and 17 fall back to the wording of type 0.
TEST_F(MeldNamesTest, AnUnknownGameTypeKeepsOnlyTheNamesEveryGameShares) {
    for (const int code : {5, 12, 15, 16, 19, 20}) EXPECT_EQ(Name(code, 7), QString()) << code;
    EXPECT_EQ(Name(6, 7), QStringLiteral("Forty Jacks"));
    EXPECT_EQ(Name(10, 7), QStringLiteral("Marriage"));
    EXPECT_EQ(Name(17, 7), QStringLiteral("Double Marriage"));
    EXPECT_EQ(Name(13, 7), QStringLiteral("Roundhouse"));
}

TEST_F(MeldNamesTest, TheSpokenNameIsTheWrittenName) {
    for (int game = 0; game <= 3; ++game) {
        for (const bool stock64 : {false, true}) {
            Prefs().GameType = game;
            Prefs().Stock64 = stock64;
            // The range passes the named codes at both ends, and game 3 is outside the three
            // types, so the empty names have to agree as well.
            for (int code = -1; code <= 30; ++code) EXPECT_EQ(SpokenMeld(code), DescribeMeld(code)) << game << " " << code;
        }
    }
}

TEST_F(MeldNamesTest, EachRefusalOfTheMeldCheckShowsItsMessage) {
    const struct {
        int refusal;
        int message;
    } cases[] = {{-1, 144}, {-2, 145}, {-3, 143}, {-4, 146}, {-5, 147}, {-6, 148},
                 {-7, 149}, {-8, 1491}, {-9, 1492}, {-10, 1493}};
    for (const auto& c : cases) {
        DispMeldError(c.refusal);
        EXPECT_EQ(Core().LastRuleCode, c.message) << c.refusal;
    }
    // Refusal -11 has no fixed message: the number of highlighted cards picks 21 for one card and
    // 22 for two.
    Game().HiliteCount = 1;
    DispMeldError(-11);
    EXPECT_EQ(Core().LastRuleCode, 21) << "Cannot meld this card.";
    Game().HiliteCount = 2;
    DispMeldError(-11);
    EXPECT_EQ(Core().LastRuleCode, 22) << "Cannot meld these cards.";
}

TEST_F(MeldNamesTest, NoRefusalNoMessageAndNoBell) {
    // A known rule code is planted first so that an overwrite would show. Of the codes tried, -12
    // lies just beyond the last refusal, -11.
    Core().LastRuleCode = 146;
    const int bells = Core().BellsRung;
    for (const int code : {0, 3, 26, -12}) DispMeldError(code);
    EXPECT_EQ(Core().LastRuleCode, 146);
    EXPECT_EQ(Core().BellsRung, bells);
}

}  // namespace
}  // namespace rvz
