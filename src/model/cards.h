// The card code and its decoders, shared by every subsystem.
//
// A card code is 10 x the card number n (1..64) and a units digit that never changes a result
// here. n runs through the suits clubs (1..16), diamonds (17..32), spades (33..48) and hearts
// (49..64); within a suit the sort value s = 1..16 orders seven, seven, eight, eight, nine, nine,
// jack, jack, queen, queen, king, king, ten, ten, ace, ace, so each card exists twice. Any number
// decodes (the empty-slot marker 999 is suit 7, sort value 3); nothing here raises for a code.
#pragma once

#include <QString>

namespace rvz {

inline constexpr int kClubs = 1;
inline constexpr int kDiamonds = 2;
inline constexpr int kSpades = 3;
inline constexpr int kHearts = 4;

// Card values as ValueOf gives them.
inline constexpr int kSeven = 1;
inline constexpr int kEight = 2;
inline constexpr int kNine = 3;
inline constexpr int kJack = 4;
inline constexpr int kQueen = 5;
inline constexpr int kKing = 6;
inline constexpr int kTen = 7;
inline constexpr int kAce = 8;

// The code of copy `copy` (1 or 2) of a value in a suit, units digit 0.
constexpr int CardCodeOf(int suit, int value, int copy) { return 10 * (16 * (suit - 1) + 2 * (value - 1) + copy); }

// Sort value within the suit, 1..16.
int GetCardSortValue(int card);
// Suit 1..4 (clubs, diamonds, spades, hearts).
int SuitOf(int card);
// Value 1..8 (seven, eight, nine, jack, queen, king, ten, ace).
int ValueOf(int card);
// Trick points under the scoring options in force.
int ScoreValueOf(int card);
// Cards left in the stock, the turned-up card included.
int StockCount();
// "Seven" .. "Ace"; empty outside 1..8.
QString DescribeValue(int card);
// "Clubs" .. "Hearts"; empty outside 1..4.
QString DescribeSuit(int card);
// "Queen of Spades".
QString DescribeCard(int card);

}  // namespace rvz
