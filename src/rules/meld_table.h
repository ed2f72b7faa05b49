// The vocabulary of melds: the code of every meld and play action, its points in each game and
// under the scoring options, its meld class, and its two-letter code on the game link. Everything
// that scores, checks, plans, names or sends a meld asks these routines; nobody keeps a table of
// their own.
#pragma once

#include <QString>

namespace rvz {

// Meld and action codes (MeldTypeCode).
inline constexpr int kTakeCard = 1;
inline constexpr int kPlayCard = 2;
inline constexpr int kDix = 3;
inline constexpr int kExchangedDix = 4;
inline constexpr int kRovavuzi = 5;
inline constexpr int kFourJacks = 6;
inline constexpr int kFourQueens = 7;
inline constexpr int kFourKings = 8;
inline constexpr int kFourAces = 9;
inline constexpr int kMarriage = 10;
inline constexpr int kRoyalMarriage = 11;
inline constexpr int kFlush = 12;
inline constexpr int kRoundhouse = 13;
inline constexpr int kFourOfAKindClass = 14;  // the class of the fours alone; no meld carries it
inline constexpr int kDoubleRovavuzi = 15;
inline constexpr int kSequence = 16;
inline constexpr int kDoubleMarriage = 17;
inline constexpr int kDoubleRoyalMarriage = 18;
inline constexpr int kDoubleSequence = 19;
inline constexpr int kDoubleFlush = 20;
inline constexpr int kEightJacks = 21;
inline constexpr int kEightQueens = 22;
inline constexpr int kEightKings = 23;
inline constexpr int kEightAces = 24;
inline constexpr int kGrandBinokel = 26;
inline constexpr int kKnock = 50;
inline constexpr int kPlanStart = 999;  // the start entry of a plan, and a planned dix given up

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
