/*
 * Answers, by code, what a meld is worth, which class bit it carries and which letters stand for
 * it on the link, all from one constant table. Look-ups by code go through an index built at
 * compile time; a code without a row gives a null row, which the callers turn into 0, false or an
 * empty string. Only the way from letters back to a code walks the rows. Points also depend on the
 * preferences at the moment of the call, so a changed option alters later answers.
 */
#include "rules/meld_table.h"

#include "prefs/state.h"

#include <array>
#include <string_view>

namespace rvz {

namespace {

// One table row. A class of 0 marks a code that is no meld, and empty letters one that never goes
// over the link.
struct MeldRow {
    int code;
    int points;         // in rovavuzi and binokel
    int beziquePoints;  // in bezique
    bool set1000;       // scores 1000 with DoubleSet1000 on, in every game
    int meldClass;
    std::string_view letters;
};

constexpr int kBezique = 1;

// clang-format off
constexpr std::array<MeldRow, 28> kMelds{{
    {kTakeCard,             0,    0,    false, 0,                    "TS"},
    {kPlayCard,             0,    0,    false, 0,                    "PC"},
    {kDix,                  10,   10,   false, kClassDix,            "MX"},
    {kExchangedDix,         10,   10,   false, kClassDix,            "SX"},
    {kRovavuzi,             40,   40,   false, kClassRovavuzi,       "MP"},
    {kFourJacks,            40,   40,   false, kClassFourOfAKind,    "MJ"},
    {kFourQueens,           60,   60,   false, kClassFourOfAKind,    "MQ"},
    {kFourKings,            80,   80,   false, kClassFourOfAKind,    "MK"},
    {kFourAces,             100,  100,  false, kClassFourOfAKind,    "MA"},
    {kMarriage,             20,   20,   false, kClassMarriage,       "MM"},
    {kRoyalMarriage,        40,   40,   false, kClassMarriage,       "MR"},
    {kFlush,                150,  250,  false, kClassFlush,          "MF"},
    {kRoundhouse,           240,  240,  false, kClassRoundhouse,     "MH"},
    {kFourOfAKindClass,     0,    0,    false, kClassFourOfAKind,    ""},
    {kDoubleRovavuzi,       300,  500,  false, kClassDoubleRovavuzi, "MD"},
    {kSequence,             100,  100,  false, kClassFlush,          "MS"},
    {kDoubleMarriage,       40,   40,   false, kClassDoubleMarriage, "MN"},
    {kDoubleRoyalMarriage,  80,   80,   false, kClassDoubleMarriage, "MO"},
    {kDoubleSequence,       1000, 1000, false, kClassDoubleFlush,    "DS"},
    {kDoubleFlush,          1500, 1500, false, kClassDoubleFlush,    "DF"},
    {kEightJacks,           400,  400,  true,  kClassEightOfAKind,   "DJ"},
    {kEightQueens,          600,  600,  true,  kClassEightOfAKind,   "DQ"},
    {kEightKings,           800,  800,  true,  kClassEightOfAKind,   "DK"},
    {kEightAces,            1000, 1000, false, kClassEightOfAKind,   "DA"},
    {25,                    0,    0,    false, 0,                    ""},
    {kGrandBinokel,         80,   80,   false, kClassGrandBinokel,   "GB"},
    {kKnock,                0,    0,    false, 0,                    "KN"},
    {kPlanStart,            0,    0,    false, 0,                    ""},
}};
// clang-format on

// The row of each code below 51 (the plan's start entry, 999, is the last row): a direct look-up,
// since every search asks for points and classes many times.
constexpr int kIndexedCodes = 51;
// Maps a code to its row number, with -1 where no row has that code. A new row with a code of 51
// or more would be left out here without any error, and Find would not see it.
constexpr std::array<int, kIndexedCodes> kRowOf = [] {
    std::array<int, kIndexedCodes> rows{};
    rows.fill(-1);
    for (std::size_t i = 0; i < kMelds.size(); ++i) {
        const int code = kMelds[i].code;
        if (code < kIndexedCodes) rows[static_cast<std::size_t>(code)] = static_cast<int>(i);
    }
    return rows;
}();

// The plan's start entry lies beyond the index and is taken as the last row, so it has to stay
// last in the table. The range test comes before the index is read, which lets callers pass any
// integer.
const MeldRow* Find(int code) {
    if (code == kPlanStart) return &kMelds.back();
    if (code < 0 || code >= kIndexedCodes) return nullptr;
    const int row = kRowOf[static_cast<std::size_t>(code)];
    return row < 0 ? nullptr : &kMelds[static_cast<std::size_t>(row)];
}

}  // namespace

int MeldPointScore(int meldType) {
    const MeldRow* row = Find(meldType);
    if (!row) return 0;
    const PrefsState& p = Prefs();
    // The option outranks the game type: eight jacks score 1000 instead of 400 in every game.
    // Eight aces have no flag because they are worth 1000 anyway.
    if (row->set1000 && p.DoubleSet1000) return 1000;
    return p.GameType == kBezique ? row->beziquePoints : row->points;
}

// The result is meant to be combined by OR into a card's classes, so the 0 of an unknown code
// changes nothing.
int MeldUsedFlag(int meldType) {
    const MeldRow* row = Find(meldType);
    return row ? row->meldClass : 0;
}

// Both tests are needed: the class-only four of a kind row has a class but no letters, while
// taking or playing a card has letters but no class.
bool IsMeldType(int meldType) {
    const MeldRow* row = Find(meldType);
    return row != nullptr && row->meldClass != 0 && !row->letters.empty();
}

QString ConvertToOnlinePlayType(int meldType) {
    const MeldRow* row = Find(meldType);
    return row ? QString::fromLatin1(row->letters.data(), static_cast<int>(row->letters.size())) : QString();
}

// The letters differ from row to row, so the first match is the only one. Rows without letters are
// skipped and can't be reached from the link.
int ConvertFromOnlinePlayType(const QString& code) {
    if (code.isEmpty()) return 0;
    for (const MeldRow& row : kMelds) {
        if (!row.letters.empty() && code == QLatin1String(row.letters.data(), static_cast<int>(row.letters.size()))) {
            return row.code;
        }
    }
    return 0;
}

// Of these values only 1 selects the bezique points; 0 and 2 share the other column.
QString DescribeGameType() {
    switch (Prefs().GameType) {
        case 0: return QStringLiteral("Rovavuzi");
        case 1: return QStringLiteral("Rorizid");
        case 2: return QStringLiteral("Binokel");
        default: return {};
    }
}

}  // namespace rvz
