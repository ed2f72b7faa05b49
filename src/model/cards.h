// The card code and its decoders, shared by every subsystem.
//
// A card code is 10 x the card number n (1..64) and a units digit that never changes a result
// here. n runs through the suits clubs (1..16), diamonds (17..32), spades (33..48) and hearts
// (49..64); within a suit the sort value s = 1..16 orders seven, seven, eight, eight, nine, nine,
// jack, jack, queen, queen, king, king, ten, ten, ace, ace, so each card exists twice. Any number
// decodes (the empty-slot marker 999 is suit 7, sort value 3); nothing here raises for a code.
#pragma once

#include "platform/basic.h"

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

// The decoders are inline: the computer player and the hint call them millions of times a game.
// The sort value and the value of any code are small numbers; only the suit of a code beyond about
// five million leaves the 16-bit range, and that call is reported as an overflow by the
// out-of-line path.

// Sort value within the suit, 1..16.
constexpr int GetCardSortValue(int card) {
    const int n = card / 10;  // integer division truncating toward zero, as the card arithmetic is defined
    return n - 16 * ((n - 1) / 16);
}
// Value 1..8 (seven, eight, nine, jack, queen, king, ten, ace).
constexpr int ValueOf(int card) { return (GetCardSortValue(card) - 1) / 2 + 1; }
// The suit of a code whose suit number does not fit 16 bits: reports the overflow, answers 0.
int SuitOutOfRange(int card);
// Suit 1..4 (clubs, diamonds, spades, hearts).
inline int SuitOf(int card) {
    const int suit = (card / 10 - 1) / 16 + 1;
    return FitsInt16(suit) ? suit : SuitOutOfRange(card);
}
// Does the follower's card beat the led card: a higher card of the led suit (the two copies of a
// card are equal, and equal goes to the leader), or a trump on a plain lead.
inline bool FollowerWinsTrick(int led, int follower, int trumpSuit) {
    if (SuitOf(follower) == SuitOf(led)) return ValueOf(follower) > ValueOf(led);
    return SuitOf(follower) == trumpSuit;
}
// An entry naming card number `number` names `other` instead, and the other way round, its units
// digit kept: two cards changing places wherever they are named.
inline int SwappedCard(int entry, int number, int other) {
    if (entry / 10 == number) return 10 * other + entry % 10;
    if (entry / 10 == other) return 10 * number + entry % 10;
    return entry;
}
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
