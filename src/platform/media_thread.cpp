#include "platform/media_thread.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>

namespace rvz::music {

namespace {

// The thread in use: players made meanwhile share it.
std::weak_ptr<MediaThread>& InUse() {
    static std::weak_ptr<MediaThread> thread;
    return thread;
}

MediaThread*& DevicesThread() {
    static MediaThread* thread = nullptr;
    return thread;
}

// At the application's end, while its loop's objects still stand: the framework's connection is
// let go of by its own thread's end (should it not end in time, it is left as it stands).
void EndDevices() { delete std::exchange(DevicesThread(), nullptr); }

}  // namespace

std::shared_ptr<MediaThread> MediaThread::Serving() {
    std::shared_ptr<MediaThread> thread = InUse().lock();
    if (!thread || thread->GivenUp()) {
        thread.reset(new MediaThread);
        InUse() = thread;
    }
    return thread;
}

MediaThread& MediaThread::Devices() {
    MediaThread*& thread = DevicesThread();
    if (!thread) {
        thread = new MediaThread(true);
        qAddPostRoutine(EndDevices);
    }
    return *thread;
}

bool MediaThread::DevicesListed(int ms) {
    static std::atomic<bool> listed{false};
    if (listed) return true;
    // Asked again while the first ask is still being made: the ask is queued behind it, and
    // answered with it.
    return Devices().Run([] {
        (void)QMediaDevices::defaultAudioOutput();
        listed = true;
    }, ms);
}

MediaThread::MediaThread(bool lasting) : lasting_(lasting) {
    thread_ = new QThread;
    thread_->setObjectName(lasting ? QStringLiteral("media devices") : QStringLiteral("media framework"));
    // A thread given up that comes back after all ends by itself, and is freed then.
    QObject::connect(thread_, &QThread::finished, thread_, &QObject::deleteLater);
    context_ = new QObject;
    context_->moveToThread(thread_);
    thread_->start();
}

// The work handed over before runs first (freeing the players), then the thread ends. A thread
// that does not end in time, stuck inside the framework, is left as it is (freeing a running
// thread would take the program down): should it come back, it ends by itself.
MediaThread::~MediaThread() {
    QObject* context = context_;
    QMetaObject::invokeMethod(context, [context] {
        context->deleteLater();  // at the thread's end
        QThread::currentThread()->quit();
    }, Qt::QueuedConnection);
    if (!GivenUp() && thread_->wait(kEndMs)) {
        delete thread_;
        return;
    }
    givenUp_ = true;
}

bool MediaThread::GivenUp() const { return givenUp_; }

bool MediaThread::Run(std::function<void()> work, int ms) {
    if (GivenUp()) return false;
    struct Done {
        std::mutex mutex;
        std::condition_variable changed;
        bool done = false;
    };
    auto done = std::make_shared<Done>();
    // Should the thread come back after it was given up, the work still runs: on a player that
    // counts as lost by then, which does no harm.
    QMetaObject::invokeMethod(context_, [work = std::move(work), done] {
        work();
        const std::lock_guard<std::mutex> lock(done->mutex);
        done->done = true;
        done->changed.notify_all();
    }, Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(done->mutex);
    if (done->changed.wait_for(lock, std::chrono::milliseconds(ms), [&] { return done->done; })) return true;
    if (!lasting_) givenUp_ = true;
    return false;
}

// Even to a thread given up: should it come back, it frees what it was handed.
void MediaThread::Post(std::function<void()> work) { QMetaObject::invokeMethod(context_, std::move(work), Qt::QueuedConnection); }

}  // namespace rvz::music
