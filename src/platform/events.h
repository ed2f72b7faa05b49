// The message loop as the game's procedures use it. The program runs on one thread; a procedure
// that must wait (a card in flight, a pause between moves, a modal window) does not return to the
// loop but yields to it, and every queued event runs meanwhile: input, timer ticks, socket data,
// posted calls.
//
// Re-entry. Any handler may run inside a yield, and a handler may itself yield: yields nest, and
// the inner one always returns before the outer one can (a wait whose time is up still waits for
// the waits nested inside it). YieldDepth() tells how many yields and modal windows are in
// progress, so a handler can see that it runs nested. Guards against doing two things at once
// belong to the caller (the game keeps its busy flags for that).
//
// Waits sleep until the next event, the end of their time or their next test; they never spin.
#pragma once

#include <QTimer>

#include <functional>

namespace rvz {

// One turn of the event loop, never waiting for new events. The events posted within the program
// (queued calls, deferred updates, the controls' posted events) always run. The window system,
// timers and sockets are asked only when they were last asked by a turn at least
// kEventSourcesIntervalUs ago on the monotonic clock: the game yields hundreds of times a second
// between its steps, and asking them each time (a poll of every descriptor) would cost more than
// the steps. So a caller yielding in a tight loop still sees input, timer ticks and socket data
// within that interval; a caller that has just started something outside the program and must see
// it arrive at its very next turn uses FullEventTurn.
void DoEvents();

// The interval of DoEvents above, in microseconds.
inline constexpr int kEventSourcesIntervalUs = 1000;

// DoEvents asking the window system, timers and sockets whenever they were asked last.
void FullEventTurn();

// The longest a wait sleeps before it tests its condition again, in milliseconds.
inline constexpr int kWaitPollMs = 10;

// Yields until done() is true. done() is tested first, then after every batch of events and at
// least every pollMs milliseconds. timeoutMs counts real milliseconds; below 0 there is no limit.
// Returns done()'s last answer: false after the time-out or when waits are abandoned.
bool WaitFor(const std::function<bool()>& done, int timeoutMs = -1, int pollMs = kWaitPollMs);

// Yields for ms real milliseconds; at least one turn of the loop.
void Wait(int ms);

// Yields, modal windows and DoEvents turns in progress (0 at the top level).
int YieldDepth();

// A wait in which the program is at rest although it lies inside an action (the start button's
// wait inside the deal): what runs directly inside it runs as at the event loop's top, with no
// action of the program under way. Scopes nest; the innermost one counts.
class RestScope {
public:
    RestScope();
    ~RestScope();
    RestScope(const RestScope&) = delete;
    RestScope& operator=(const RestScope&) = delete;

private:
    int saved_;
};

// Whether the caller runs at the event loop's top, or directly inside a wait at rest: no yield of
// an action lies between it and the program's rest.
bool AtLoopTop();

// Shut-down: every wait in progress returns at its next test and later waits return at once,
// until ResumeWaits (tests). Modal windows are not closed by this; their owners unload them.
void AbandonWaits();
void ResumeWaits();
bool WaitsAbandoned();

// Counts one level of YieldDepth for as long as it lives (modal loops use it).
class YieldScope {
public:
    YieldScope();
    ~YieldScope();
    YieldScope(const YieldScope&) = delete;
    YieldScope& operator=(const YieldScope&) = delete;
};

// A timer control. While it is enabled and its interval is above 0, OnTimer runs every Interval
// milliseconds on the GUI thread, as an event of the loop: so only when the program is in the loop
// or yields. A tick never runs inside its own handler (a handler that yields does not see its own
// timer again until it returns), but other timers do tick meanwhile. Setting the interval or
// enabling the timer starts the count afresh. A timer placed on a form (given the form as its
// owner) stops when the form is unloaded, as the form's other controls go, and its tick holds the
// form as the form's other handlers do (FormHold in forms.h).
class Timer : public QObject {
    Q_OBJECT

public:
    explicit Timer(QObject* owner = nullptr);

    int Interval() const { return interval_; }
    void SetInterval(int ms);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Index in a control array; -1 when the timer stands alone.
    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }

    std::function<void()> OnTimer;

private:
    void Apply();

    QTimer timer_;
    int interval_ = 0;
    bool enabled_ = true;
    int index_ = -1;
};

}  // namespace rvz
