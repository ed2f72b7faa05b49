#include "display/animation/stepped.h"

#include "core/state.h"
#include "core/waiting.h"
#include "platform/basic.h"
#include "platform/events.h"

#include <algorithm>
#include <cstdint>

namespace rvz {

void SteppedAnimation(int n, const std::function<bool(int)>& draw) {
    ElapsedTime(1);
    bool heldStill = false;
    for (int i = 1; i <= n; ++i) {
        const std::int32_t e = ElapsedTime(3);
        const double due = RoundHalfEven(n * (static_cast<double>(i) / n));
        if (e > due) continue;
        if (draw(i)) return;
        // The wait sleeps in the event loop, for no longer than the step lasts; a stopwatch that
        // did not move on while it slept is a clock held still (a test's), which the rest of the
        // animation waits for no more.
        int slept = 0;
        for (std::int32_t now = ElapsedTime(3); now < i && !heldStill;) {
            if (ShutdownUnderway() || WaitsAbandoned() || slept > 1) break;
            const int ms = std::max(1, i - now);
            PlainYield(ms);
            slept += ms;
            const std::int32_t later = ElapsedTime(3);
            heldStill = later == now;
            now = later;
        }
    }
}

}  // namespace rvz
