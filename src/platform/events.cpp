#include "platform/events.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

#include <algorithm>

namespace rvz {

namespace {

struct LoopState {
    int depth = 0;
    bool abandoned = false;
};

LoopState& State() {
    static LoopState state;
    return state;
}

}  // namespace

YieldScope::YieldScope() { ++State().depth; }
YieldScope::~YieldScope() { --State().depth; }

int YieldDepth() { return State().depth; }

void AbandonWaits() { State().abandoned = true; }
void ResumeWaits() { State().abandoned = false; }
bool WaitsAbandoned() { return State().abandoned; }

void DoEvents() {
    YieldScope scope;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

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

Timer::Timer() {
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (OnTimer) OnTimer();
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
