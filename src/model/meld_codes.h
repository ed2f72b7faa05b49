// The code of every meld and play action (MeldTypeCode), as the plans, the online queue, the
// score entries and the meld groups carry it. What a meld is worth, its class and its code on the
// game link are the meld rules' (rules/meld_table.h); the card display names the codes it lays
// and queues, so they live here, below both.
#pragma once

namespace rvz {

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

}  // namespace rvz
