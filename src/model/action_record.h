// One action or meld as the plans, the online queue and the tutorial's track record it: sixteen
// integers. [0] the meld or action code (999 in a plan's start entry, an event code of 100 or
// more in the tutorial's track), [1] the number of cards n (0..10), [4]..[3 + n] the cards, [14]
// the side in the tutorial's track (0 in the queued online actions), [15] the points. [2] and
// [3] have no value of their own; copies carry [2] along.
#pragma once

#include "platform/basic.h"

namespace rvz {

using ActionRecord = VbArray<int, 0, 15>;

inline constexpr int kRecType = 0;
inline constexpr int kRecCardCount = 1;
inline constexpr int kRecFirstCard = 4;
inline constexpr int kRecSide = 14;
inline constexpr int kRecPoints = 15;
inline constexpr int kMaxMeldCards = 10;

// A list of records 0..25 with a count kept beside it; at most 25 records are used.
inline constexpr int kMaxActionRecords = 25;
using ActionList = VbArray<ActionRecord, 0, kMaxActionRecords>;

// The card at position i (1-based) of a record.
inline int& RecordCard(ActionRecord& r, int i) { return r[kRecFirstCard + i - 1]; }
inline int RecordCard(const ActionRecord& r, int i) { return r[kRecFirstCard + i - 1]; }

// What a kept copy of a plan holds of a record: [0] to [2], all ten card fields and [14], [15].
inline void CopyHeldFields(const ActionRecord& from, ActionRecord& to) {
    for (int f = 0; f <= 2; ++f) to[f] = from[f];
    for (int f = kRecFirstCard; f < kRecFirstCard + kMaxMeldCards; ++f) to[f] = from[f];
    to[kRecSide] = from[kRecSide];
    to[kRecPoints] = from[kRecPoints];
}

}  // namespace rvz
