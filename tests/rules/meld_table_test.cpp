/*
 * Checks the meld lookups against tables of expected results: points, class bits, two-letter link
 * codes and game names. Points and game names also depend on the shared preferences, so those
 * tests set them before each lookup. Codes and texts that match nothing are included, because the
 * lookups answer them with zero or an empty string.
 */
#include "rules/meld_table.h"

#include "prefs/state.h"
#include "rules_fixture.h"

#include <gtest/gtest.h>

namespace rvz {
namespace {

using MeldTableTest = testing::RulesTest;

// One lookup: the meld code, the two preferences that can change its value, and the points
// expected.
struct PointsCase {
    int code;
    int game;
    bool set1000;
    int points;
};

// The game matters for a flush (150, but 250 in game 1) and a double rovavuzi (300, but 500 in
// game 1). The option lifts eight jacks from 400 to 1000 and leaves eight aces at 1000; it must
// not touch other melds, such as the flush, which stays at 250.
TEST_F(MeldTableTest, PointsFollowTheGameAndTheEightOfAKindOption) {
    const PointsCase cases[] = {
        {kDix, 0, false, 10},          {kExchangedDix, 1, false, 10},   {kRovavuzi, 2, false, 40},
        {kFourJacks, 0, false, 40},    {kFourQueens, 0, false, 60},     {kFourKings, 1, false, 80},
        {kFourAces, 2, false, 100},    {kMarriage, 0, false, 20},       {kRoyalMarriage, 1, false, 40},
        {kFlush, 0, false, 150},       {kFlush, 1, false, 250},         {kFlush, 2, false, 150},
        {kFlush, 1, true, 250},        {kRoundhouse, 1, false, 240},    {kDoubleRovavuzi, 0, false, 300},
        {kDoubleRovavuzi, 1, false, 500}, {kDoubleRovavuzi, 2, true, 300}, {kSequence, 1, false, 100},
        {kDoubleMarriage, 0, false, 40},  {kDoubleRoyalMarriage, 2, false, 80}, {kDoubleSequence, 0, false, 1000},
        {kDoubleFlush, 1, false, 1500},   {kEightJacks, 0, false, 400},    {kEightJacks, 0, true, 1000},
        {kEightJacks, 1, true, 1000},     {kEightQueens, 2, false, 600},   {kEightQueens, 2, true, 1000},
        {kEightKings, 0, false, 800},     {kEightKings, 1, true, 1000},    {kEightAces, 0, false, 1000},
        {kEightAces, 0, true, 1000},      {kGrandBinokel, 2, false, 80},
        // Actions, the class alone, the start entry and codes outside the table score nothing.
        {kTakeCard, 0, false, 0}, {kPlayCard, 1, false, 0}, {kFourOfAKindClass, 0, false, 0}, {25, 0, false, 0},
        {kKnock, 2, true, 0},     {kPlanStart, 0, false, 0}, {0, 0, false, 0},              {27, 1, false, 0},
        {-1, 0, false, 0},
    };
    for (const PointsCase& c : cases) {
        Prefs().GameType = c.game;
        Prefs().DoubleSet1000 = c.set1000;
        EXPECT_EQ(MeldPointScore(c.code), c.points) << "code " << c.code << " game " << c.game << " set1000 " << c.set1000;
    }
}

// The bits are separate powers of two from 1 to 1024, so the classes stay distinct when combined
// in one number. Related melds share one: flush and sequence both give 16, while their doubled
// forms give 256.
TEST_F(MeldTableTest, ClassesShareABitWithinAFamily) {
    const std::pair<int, int> cases[] = {
        {kDix, 1},   {kExchangedDix, 1},   {kRovavuzi, 2},       {kFourJacks, 4},     {kFourAces, 4},
        {kFourOfAKindClass, 4}, {kMarriage, 8}, {kRoyalMarriage, 8}, {kFlush, 16},     {kSequence, 16},
        {kRoundhouse, 32}, {kDoubleRovavuzi, 64}, {kDoubleMarriage, 128}, {kDoubleRoyalMarriage, 128},
        {kDoubleSequence, 256}, {kDoubleFlush, 256}, {kEightJacks, 512}, {kEightAces, 512},
        {kGrandBinokel, 1024}, {kTakeCard, 0}, {kPlayCard, 0}, {25, 0}, {kKnock, 0}, {kPlanStart, 0}, {99, 0},
    };
    for (const auto& [code, bit] : cases) {
        EXPECT_EQ(MeldUsedFlag(code), bit) << "code " << code;
        // Every code with a class is a meld to lay, but the class-only row of the fours.
        EXPECT_EQ(IsMeldType(code), bit != 0 && code != kFourOfAKindClass) << "code " << code;
    }
}

TEST_F(MeldTableTest, EveryLinkCodeRoundTrips) {
    int coded = 0;
    // The range starts below zero and runs far past the melds, so a stray code that gained letters
    // would be counted too. Converting back to the same code also proves that no two codes share
    // their letters.
    for (int code = -1; code <= 1000; ++code) {
        const QString letters = ConvertToOnlinePlayType(code);
        if (letters.isEmpty()) continue;
        ++coded;
        EXPECT_EQ(letters.size(), 2);
        EXPECT_EQ(letters, letters.toUpper());
        EXPECT_EQ(ConvertFromOnlinePlayType(letters), code) << letters.toStdString();
    }
    // Codes without letters are skipped above, so a lost link code would pass unnoticed but for
    // this exact count. Adding a link code means raising it.
    EXPECT_EQ(coded, 25);
}

TEST_F(MeldTableTest, LinkCodesAreReadExactly) {
    EXPECT_EQ(ConvertToOnlinePlayType(kFourOfAKindClass), QString());
    EXPECT_EQ(ConvertToOnlinePlayType(25), QString());
    EXPECT_EQ(ConvertToOnlinePlayType(kPlanStart), QString());
    EXPECT_EQ(ConvertFromOnlinePlayType(QStringLiteral("MP")), kRovavuzi);
    EXPECT_EQ(ConvertFromOnlinePlayType(QStringLiteral("KN")), kKnock);
    EXPECT_EQ(ConvertFromOnlinePlayType(QStringLiteral("TS")), kTakeCard);
    // Matching is by case and full length, with no trimming: "MP" is a rovavuzi, but "mp", "MP "
    // and "MPX" all give 0, the answer for text that matches no code.
    for (const char* text : {"mp", "Mp", " MP", "MP ", "", "M", "MPX", "XX"}) {
        EXPECT_EQ(ConvertFromOnlinePlayType(QString::fromLatin1(text)), 0) << '"' << text << '"';
    }
}

TEST_F(MeldTableTest, GameNames) {
    // The values 99 and -1 lie on either side of the known games and must give an empty name.
    const std::pair<int, const char*> cases[] = {{0, "Rovavuzi"}, {1, "Rorizid"}, {2, "Binokel"}, {99, ""}, {-1, ""}};
    for (const auto& [game, name] : cases) {
        Prefs().GameType = game;
        EXPECT_EQ(DescribeGameType(), QString::fromLatin1(name)) << game;
    }
}

}  // namespace
}  // namespace rvz
