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
    for (int i = 1; i <= n; ++i) {
        const std::int32_t e = ElapsedTime(3);
        const double due = RoundHalfEven(n * (static_cast<double>(i) / n));
        if (e > due) continue;
        if (draw(i)) return;
        // The wait sleeps in the event loop; a stopwatch that does not move on (a clock held
        // still) is waited for no longer than the step lasts.
        int slept = 0;
        for (std::int32_t now = ElapsedTime(3); now < i; now = ElapsedTime(3)) {
            if (ShutdownUnderway() || WaitsAbandoned() || slept > 1) break;
            const int ms = std::max(1, i - now);
            PlainYield(ms);
            slept += ms;
        }
    }
}

}  // namespace rvz
