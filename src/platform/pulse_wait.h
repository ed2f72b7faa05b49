// The window thread's waits on a PulseAudio client that runs on a thread of its own (the sound
// output's and the mixer's connections): each ends by its deadline whatever the server does, so
// that a server that took the connection and stopped answering (stopped, or wedged) holds the
// window for that long at most; and what such a server left behind for the next asks. Used by
// sound.cpp and mixer.cpp alone.
#pragma once

#include <pulse/pulseaudio.h>

#include <chrono>

namespace rvz::pulse {

using Clock = std::chrono::steady_clock;

inline void WakeWaiter(pa_mainloop_api*, pa_time_event*, const timeval*, void* loop) {
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
}

// With the loop's lock held, on the window thread: waits until `done` or the deadline, the lock
// let go meanwhile; true when `done`. A timer on the client's thread wakes the wait at the
// deadline, so it ends then whatever the server does (or does not do). The client's callbacks
// signal the loop whenever what `done` looks at may have changed.
template <class Done>
bool WaitUntil(pa_threaded_mainloop* loop, pa_context* context, Clock::time_point deadline, Done done) {
    for (;;) {
        if (done()) return true;
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pa_time_event* alarm = pa_context_rttime_new(context, pa_rtclock_now() + pa_usec_t(left), WakeWaiter, loop);
        if (!alarm) return done();
        pa_threaded_mainloop_wait(loop);
        pa_threaded_mainloop_get_api(loop)->time_free(alarm);
    }
}

// A server that took a connection and left it unanswered by the time limit (or left a play
// without a word for long) is remembered for a few seconds (sound.cpp keeps it): the window
// thread's next asks of the same server (the start asks it several things in a row, the close
// plays a farewell and a sound) answer no at once rather than each waiting for it out. With the
// loop's lock held, for a context whose connection has been started: whether its server is one
// such; and how a wait on it ended (unanswered, or answered or refused, which forgets it).
bool LatelyUnanswered(pa_context* context);
void NoteUnanswered(pa_context* context, bool unanswered);

}  // namespace rvz::pulse
