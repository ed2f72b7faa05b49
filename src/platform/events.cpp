#include "platform/events.h"

#include "platform/forms.h"
#include "platform/net_activity.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

#include <algorithm>
#include <chrono>

namespace rvz {

namespace {

using MonotonicClock = std::chrono::steady_clock;

struct LoopState {
    int depth = 0;
    // The depth at which the innermost wait at rest runs its handlers (0: the loop's top).
    int restDepth = 0;
    bool abandoned = false;
    // When a DoEvents turn last asked the window system, timers and sockets (its start and its
    // end, whichever came later: a turn run nested inside another one counts from the outer
    // turn's start).
    MonotonicClock::time_point sourcesAsked{};
};

LoopState& State() {
    static LoopState state;
    return state;
}

}  // namespace

YieldScope::YieldScope() { ++State().depth; }
YieldScope::~YieldScope() { --State().depth; }

int YieldDepth() { return State().depth; }

// The wait that follows the scope's start runs its handlers one level deeper.
RestScope::RestScope() : saved_(State().restDepth) { State().restDepth = State().depth + 1; }
RestScope::~RestScope() { State().restDepth = saved_; }

bool AtLoopTop() { return State().depth <= State().restDepth; }

void AbandonWaits() { State().abandoned = true; }
void ResumeWaits() { State().abandoned = false; }
bool WaitsAbandoned() { return State().abandoned; }

namespace {

void Turn(bool askSources) {
    YieldScope scope;
    QCoreApplication::sendPostedEvents();
    if (!askSources) return;
    State().sourcesAsked = MonotonicClock::now();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    State().sourcesAsked = MonotonicClock::now();
}

}  // namespace

void DoEvents() {
    // While a link is open every turn reads the sockets: online play is paced by the peer, and
    // the link's waits and its dispatcher were written for a loop that reads them at each turn.
    Turn(net::AnySocketInUse() ||
         MonotonicClock::now() - State().sourcesAsked >= std::chrono::microseconds(kEventSourcesIntervalUs));
}

void FullEventTurn() { Turn(true); }

bool WaitFor(const std::function<bool()>& done, int timeoutMs, int pollMs) {
    if (done()) return true;
    YieldScope scope;
    const QDeadlineTimer deadline =
        timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeoutMs, Qt::PreciseTimer);

    // The two timers only wake the loop: one for the next test, one for the end of the wait.
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    poll.setInterval(std::max(1, pollMs));
    poll.start();
    QTimer end;
    if (timeoutMs >= 0) {
        end.setTimerType(Qt::PreciseTimer);
        end.setSingleShot(true);
        end.start(std::max(0, timeoutMs));
    }
    for (;;) {
        if (State().abandoned || deadline.hasExpired()) {
            // One last turn so that a zero wait still yields once.
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            return done();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (done()) return true;
    }
}

void Wait(int ms) {
    WaitFor([] { return false; }, std::max(0, ms));
}

Timer::Timer(QObject* owner) : QObject(owner) {
    timer_.setTimerType(Qt::PreciseTimer);
    // A tick on a form runs with the form held, as the form's other handlers do.
    QObject::connect(&timer_, &QTimer::timeout, [this, form = dynamic_cast<Form*>(owner)] {
        if (!OnTimer) return;
        if (!form) {
            OnTimer();
            return;
        }
        const FormHold hold(*form);
        OnTimer();
    });
}

void Timer::SetInterval(int ms) {
    interval_ = std::max(0, ms);
    Apply();
}

void Timer::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Apply();
}

void Timer::Apply() {
    if (enabled_ && interval_ > 0)
        timer_.start(interval_);
    else
        timer_.stop();
}

}  // namespace rvz
