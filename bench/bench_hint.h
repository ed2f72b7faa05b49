// The hint asked for on the player's move until its box is up, as the game and the program's own
// window both measure it: the processor time of each request as the iteration's time, the time on
// the clock (which includes the window system's part in showing the box) as `wall_ms`. The box is
// answered "No Thanks", so that the position stays.
#pragma once

#include "core/dialog.h"
#include "platform/forms.h"

#include "bench_host.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace rvz::bench {

// `ready` (untimed, before each request; none when the position stays) brings the player to move;
// false stops the run with `notReady`. `ask` asks for the hint.
inline void TimeHintToBox(benchmark::State& state, const std::function<bool()>& ready, const char* notReady,
                          const std::function<void()>& ask) {
    double shownAt = 0, shownOnClock = 0;
    SetModalAnswerer([&](Form& form) {
        shownAt = ProcessSeconds();
        shownOnClock = WallSeconds();
        if (auto* box = dynamic_cast<Dialog*>(&form))
            box->Command1[1].Click();
        else
            form.Unload(CloseReason::User);
    });
    double wallSeconds = 0;
    for (auto _ : state) {
        if (ready) {
            state.PauseTiming();
            const bool atMove = ready();
            state.ResumeTiming();
            if (!atMove) {
                state.SkipWithError(notReady);
                break;
            }
        }
        shownAt = 0;
        const double start = ProcessSeconds();
        const double startOnClock = WallSeconds();
        ask();
        if (shownAt == 0) {
            state.SkipWithError("no box came up");
            break;
        }
        state.SetIterationTime(shownAt - start);
        wallSeconds += shownOnClock - startOnClock;
    }
    state.counters["wall_ms"] = benchmark::Counter(wallSeconds * 1000, benchmark::Counter::kAvgIterations);
    AnswerModalBoxes();
}

}  // namespace rvz::bench
