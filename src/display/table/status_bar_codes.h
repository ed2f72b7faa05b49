// The status bar's items by their drawing codes, shared by the drawing of the bar and by everyone
// who asks for an item: the icon buttons are 1..6; the meld, stock and trick counters are named
// with the core's interfaces (core/neighbours.h), which ask for them too.
#pragma once

#include "core/neighbours.h"

namespace rvz {

inline constexpr int kMessageField = 10;       // the status text (or the games won)
inline constexpr int kErrorField = 11;         // the error text in the error colours
inline constexpr int kErrorOnYellow = 12;      // the error text on yellow
inline constexpr int kSpokenField = 111;       // the words of a voice command heard so far
inline constexpr int kUndealtLabels = 131;     // "Undealt" in the trick field, "Hand:" in the meld field
inline constexpr int kGoalCounter = 14;        // "Goal:" and the points goal
inline constexpr int kGoalLabel = 141;         // "Goal:" alone
inline constexpr int kRoundCounter = 16;       // "Round:" and the round, the trump sign
inline constexpr int kTrickLabel = 171;        // "Trick:" alone
inline constexpr int kCutButton = 995;         // the action button during the cut for deal
inline constexpr int kWaitButton = 997;        // the action button while the player must wait
inline constexpr int kStartButton = 998;       // the start button "Deal"
inline constexpr int kStopButton = 999;        // "Stop AutoPlay" (or "Tutorial Mode")

}  // namespace rvz
