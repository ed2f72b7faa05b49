// The media framework's own thread. Every player of Qt Multimedia the music makes is made,
// commanded and freed there, never on the window thread: Qt 6.4's player can deadlock inside the
// load of a file (its streaming thread announcing the decoded stream while the load's own seek
// flushes it), and waits on a sound server that stopped answering for the client library's half
// minute. The window thread hands the thread a piece of work and waits a limited while for it: a
// thread that does not answer in time is given up, left to itself (its players count as lost), and
// a new one serves the players made after it. One thread serves all the players made meanwhile, so
// that the framework is never called from two threads at once.
//
// Qt Multimedia's own connection to the sound server (its list of devices, and a capture that
// reads through it) lives on one more such thread, for the whole run (Devices): the framework makes
// that connection again by itself a few seconds after the server went, and waits for it to come up
// with no limit of its own, so on the window thread a server started again that then stops
// answering would hold the window for as long as it stands.
//
// Work handed over runs later than the call that handed it over, or never: it owns what it uses
// (shared pointers), never the caller's locals.
#pragma once

#include <functional>
#include <memory>

class QObject;
class QThread;

namespace rvz::music {

class MediaThread {
public:
    // The thread that serves players made now: the one in use, or a new one when none is in use or
    // the last was given up. It ends once nobody holds it any more (after the work handed to it).
    static std::shared_ptr<MediaThread> Serving();
    // The thread of the framework's connection to the server, made at the first use. It is never
    // given up (a command that does not answer in time is only not waited for longer), and ends
    // with the application.
    static MediaThread& Devices();
    // Whether the framework's list of devices stands: made on Devices() at the first ask (the
    // first use of the framework's devices, which nothing may touch before, as the window thread
    // would wait for the making), and waited for at most `ms`.
    static bool DevicesListed(int ms);
    ~MediaThread();
    MediaThread(const MediaThread&) = delete;
    MediaThread& operator=(const MediaThread&) = delete;

    // Runs the work on the thread and waits at most `ms` for it. False when it did not run in time
    // (a thread that serves players is then given up) or the thread was given up before.
    bool Run(std::function<void()> work, int ms);
    // Hands the work over without waiting: it runs once the thread gets to it (never, should the
    // thread stay stuck).
    void Post(std::function<void()> work);
    bool GivenUp() const;

    // The longest a command of the framework may take before its thread counts as stuck: a
    // healthy one answers in milliseconds, a busy machine's within a second or two.
    static constexpr int kAnswerMs = 8000;
    // How long the thread's end waits for the work still handed to it (freeing its players).
    static constexpr int kEndMs = 5000;

private:
    explicit MediaThread(bool lasting = false);
    const bool lasting_;    // Devices(): never given up
    bool givenUp_ = false;  // the window thread's alone
    QThread* thread_ = nullptr;
    QObject* context_ = nullptr;  // lives on the thread: work is queued to it
};

}  // namespace rvz::music
