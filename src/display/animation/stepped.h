// The stepped animations (a hand collapsing into a pile, the hand changing between aligned and
// staggered, the trick piles closing up): n steps, step i due i milliseconds after the start by
// the program's stopwatch; a step already overdue is skipped, any other is drawn and then waited
// out. They therefore last about n milliseconds and drop the steps a slow redraw has overtaken.
#pragma once

#include <functional>

namespace rvz {

// Runs the steps 1..n; `draw` draws step i and answers true when it reached its final value,
// which ends the animation early.
void SteppedAnimation(int n, const std::function<bool(int)>& draw);

}  // namespace rvz
