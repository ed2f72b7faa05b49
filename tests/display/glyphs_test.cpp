/*
 * Checks the two steps from a card's rank to its printed index: RankIndex turns rank and notation
 * into a glyph code, and IndexGlyphCell and ArtRank turn that code into a cell of the index glyphs
 * and the rank whose art is used.
 */
#include "display/cards/glyphs.h"

#include "prefs/state.h"

#include <gtest/gtest.h>

namespace rvz {
namespace {

// The notation lives in the shared preferences, so they are reset on both sides of each test.
class RankIndexTest : public ::testing::Test {
protected:
    void SetUp() override { ResetPrefs(); }
    void TearDown() override { ResetPrefs(); }
    // The codes come back in the order ace, jack, queen, king, which is the order of the expected
    // lists below.
    static std::array<int, 4> CourtCodes(const QString& lang) {
        Prefs().CardLang = lang;
        return {RankIndex(1), RankIndex(11), RankIndex(12), RankIndex(13)};
    }
};

TEST_F(RankIndexTest, EachNotationGivesItsCodesToTheAcesAndCourtCards) {
    const std::vector<std::pair<QString, std::array<int, 4>>> cases = {
        {QStringLiteral("Anglo-American (A/K/Q/J)"), {1, 11, 12, 13}},
        {QStringLiteral("German (A/K/D/B)"), {1, 16, 20, 13}},
        {QStringLiteral("French/Spanish (A/R/D/V)"), {1, 33, 20, 32}},
        {QStringLiteral("Dutch (A/H/V/B)"), {1, 16, 21, 22}},
        {QStringLiteral("Italian (A/R/D/F)"), {1, 24, 20, 32}},
        {QStringLiteral("Russian (T/K/D/B)"), {26, 16, 27, 13}},
        {QStringLiteral("Norwegian/Swedish (E/K/D/Kn)"), {23, 25, 20, 13}},
        {QStringLiteral("Danish (E/K/D/B)"), {23, 16, 20, 13}},
        {QStringLiteral("Finnish/Numerals (1/13/12/11)"), {28, 29, 30, 31}},
        // Exact texts only: any other is Anglo-American.
        {QStringLiteral("german (A/K/D/B)"), {1, 11, 12, 13}},
        {QString(), {1, 11, 12, 13}},
    };
    for (const auto& [lang, codes] : cases) {
        SCOPED_TRACE(lang.toStdString());
        EXPECT_EQ(CourtCodes(lang), codes);
        for (int rank = 2; rank <= 10; ++rank) EXPECT_EQ(RankIndex(rank), rank);
    }
    // Matches the nine notations listed above; the last two rows are the fallback cases.
    EXPECT_EQ(kCardLangs.size(), 9);
}

TEST(GlyphCodes, ArtRankAndIndexCell) {
    struct Entry {
        int code, art, row, column;
    };
    // Codes 32 and 15 share the cell at row 7, column 0 but differ in art, 13 against 11, so the
    // art rank cannot be derived from the cell.
    const Entry entries[] = {
        {1, 1, 6, 0},   {2, 2, 0, 0},   {3, 3, 0, 1},   {12, 12, 5, 0}, {13, 13, 5, 1}, {14, 11, 6, 1},
        {15, 11, 7, 0}, {20, 12, 9, 1}, {22, 13, 10, 1}, {26, 1, 12, 1}, {31, 13, 15, 0},
        {32, 13, 7, 0}, {33, 11, 10, 0},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.code);
        // Starting at -1 shows up a cell that was not written, since 0 is a valid row and column.
        int row = -1, column = -1;
        EXPECT_TRUE(IndexGlyphCell(e.code, row, column));
        EXPECT_EQ(ArtRank(e.code), e.art);
        EXPECT_EQ(row, e.row);
        EXPECT_EQ(column, e.column);
    }
    int row = 0, column = 0;
    EXPECT_FALSE(IndexGlyphCell(0, row, column));
    EXPECT_EQ(ArtRank(0), 0);
    EXPECT_EQ(ArtRank(34), 0);
}

}  // namespace
}  // namespace rvz
