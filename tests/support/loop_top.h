// A wait run as the program's own event loop runs: a plain QEventLoop, so the program's yield depth
// (YieldDepth()) stays 0 meanwhile, as it is between the handlers app.exec() calls. What the program
// leaves for the loop's top, once every action has unwound (the online game's tear-down after a drop
// during an action), runs only in such a wait: a test or a copy of the game that stands for the
// program's idle loop waits here, not in WaitFor (which counts as a yield inside an action).
#pragma once

#include "platform/events.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace rvz::testing {

// Runs the loop until done() holds (tested at least every pollMs) or timeoutMs has passed (below 0:
// no limit). Returns done()'s last answer.
inline bool WaitAtLoopTop(const std::function<bool()>& done, int timeoutMs = -1, int pollMs = 5) {
    if (done()) return true;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(pollMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || (timeoutMs >= 0 && clock.elapsed() >= timeoutMs) || WaitsAbandoned()) loop.quit();
    });
    poll.start();
    loop.exec();
    return done();
}

}  // namespace rvz::testing
