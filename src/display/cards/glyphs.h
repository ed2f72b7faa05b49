// Glyph codes: the number that names one picture of the card drawing, with the rank whose art the
// card shows and the cell of its index character in the design bitmap's glyph strip; and the
// code each index notation gives the aces and court cards.
#pragma once

#include <QString>
#include <QStringList>

namespace rvz {

// The nine index notations as the preferences name them; the first is the default.
extern const QStringList kCardLangs;
inline const QString kAngloAmerican = QStringLiteral("Anglo-American (A/K/Q/J)");

// The art rank of a glyph code: 1 ace, 2 to 10, 11 jack, 12 queen, 13 king, 0 the joker (code 0)
// and any code above 33.
int ArtRank(int code);
// The glyph cell (row, column) of a code's index character for the black suit rows (the red rows
// use column + 2); false for the joker and codes without one.
bool IndexGlyphCell(int code, int& row, int& column);

// The glyph code of a rank (1 ace .. 13 king) in the notation CardLang; a text that is none of
// the nine gives the Anglo-American codes.
int RankIndex(int rank);

}  // namespace rvz
