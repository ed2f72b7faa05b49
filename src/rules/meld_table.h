// The vocabulary of melds: the code of every meld and play action (model/meld_codes.h), its points
// in each game and under the scoring options, its meld class, and its two-letter code on the game link. Everything
// that scores, checks, plans, names or sends a meld asks these routines; nobody keeps a table of
// their own.
#pragma once

#include "model/meld_codes.h"

#include <QString>

namespace rvz {

// Meld classes (MeldClass): one bit per family. A card serves melds of different classes, but
// only one meld of each class.
inline constexpr int kClassDix = 1;
inline constexpr int kClassRovavuzi = 2;
inline constexpr int kClassFourOfAKind = 4;
inline constexpr int kClassMarriage = 8;
inline constexpr int kClassFlush = 16;  // flush and sequence
inline constexpr int kClassRoundhouse = 32;
inline constexpr int kClassDoubleRovavuzi = 64;
inline constexpr int kClassDoubleMarriage = 128;
inline constexpr int kClassDoubleFlush = 256;  // double flush and double sequence
inline constexpr int kClassEightOfAKind = 512;
inline constexpr int kClassGrandBinokel = 1024;

// The points of a meld under GameType and DoubleSet1000 as they stand; 0 for actions, the plan's
// start entry and every code outside the table. Cannot fail.
int MeldPointScore(int meldType);
// The class bit of a meld; 0 for codes without one. Cannot fail.
int MeldUsedFlag(int meldType);
// A meld a side lays on the table (the dix and its exchange among them): a code with a class and
// a name on the game link. No for actions, the plan's start entry and the class-only rows.
bool IsMeldType(int meldType);
// The two capital letters that stand for a code on the game link; empty for a code without one.
QString ConvertToOnlinePlayType(int meldType);
// The code of two capital letters (compared exactly); 0 for any other text.
int ConvertFromOnlinePlayType(const QString& code);
// "Rovavuzi", "Rorizid" or "Binokel" by GameType; empty for any other value.
QString DescribeGameType();

}  // namespace rvz
