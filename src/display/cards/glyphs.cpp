#include "display/cards/glyphs.h"

#include "core/error.h"
#include "prefs/state.h"

namespace rvz {

namespace {

struct GlyphCode {
    int artRank;
    int row;  // index glyph cell, -1 none
    int column;
};

// Codes 14 to 33: the index characters only the notations other than the Anglo-American use. 32
// and 33 take the cells of 15 and 21: the same character stands for another court card.
constexpr GlyphCode kExtraCodes[] = {
    {11, 6, 1},  {11, 7, 0},  {11, 7, 1},  {11, 8, 0},  {11, 8, 1},  {11, 9, 0},  {12, 9, 1},
    {12, 10, 0}, {13, 10, 1}, {1, 11, 0},  {11, 11, 1}, {11, 12, 0}, {1, 12, 1},  {12, 13, 0},
    {1, 13, 1},  {11, 14, 0}, {12, 14, 1}, {13, 15, 0}, {13, 7, 0},  {11, 10, 0},
};

GlyphCode CodeEntry(int code) {
    if (code == 1) return {1, 6, 0};
    if (code >= 2 && code <= 13) return {code, (code - 2) / 2, (code - 2) % 2};
    if (code >= 14 && code <= 33) return kExtraCodes[code - 14];
    return {0, -1, -1};
}

// Ace, jack, queen and king of each notation after the Anglo-American one.
struct Notation {
    int ace, jack, queen, king;
};
constexpr Notation kNotations[] = {
    {1, 16, 20, 13},   // German (A/K/D/B)
    {1, 33, 20, 32},   // French/Spanish (A/R/D/V)
    {1, 16, 21, 22},   // Dutch (A/H/V/B)
    {1, 24, 20, 32},   // Italian (A/R/D/F)
    {26, 16, 27, 13},  // Russian (T/K/D/B)
    {23, 25, 20, 13},  // Norwegian/Swedish (E/K/D/Kn)
    {23, 16, 20, 13},  // Danish (E/K/D/B)
    {28, 29, 30, 31},  // Finnish/Numerals (1/13/12/11)
};

}  // namespace

const QStringList kCardLangs = {
    kAngloAmerican,
    QStringLiteral("German (A/K/D/B)"),
    QStringLiteral("French/Spanish (A/R/D/V)"),
    QStringLiteral("Dutch (A/H/V/B)"),
    QStringLiteral("Italian (A/R/D/F)"),
    QStringLiteral("Russian (T/K/D/B)"),
    QStringLiteral("Norwegian/Swedish (E/K/D/Kn)"),
    QStringLiteral("Danish (E/K/D/B)"),
    QStringLiteral("Finnish/Numerals (1/13/12/11)"),
};

int ArtRank(int code) { return CodeEntry(code).artRank; }

bool IndexGlyphCell(int code, int& row, int& column) {
    const GlyphCode entry = CodeEntry(code);
    row = entry.row;
    column = entry.column;
    return entry.row >= 0;
}

int RankIndex(int rank) {
    int result = rank;
    try {
        const QString& lang = Prefs().CardLang;
        for (int i = 1; i < kCardLangs.size(); ++i) {
            if (lang != kCardLangs[i]) continue;
            const Notation& n = kNotations[i - 1];
            if (rank == 1) result = n.ace;
            else if (rank == 11) result = n.jack;
            else if (rank == 12) result = n.queen;
            else if (rank == 13) result = n.king;
            break;
        }
    } catch (...) {
        ReportCurrentError(Where("Cardmake:RankIndex", rank));
    }
    return result;
}

}  // namespace rvz
