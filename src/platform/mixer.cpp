#include "platform/mixer.h"

#include "platform/pulse_wait.h"
#include "platform/sound.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <pulse/pulseaudio.h>

#include <chrono>
#include <string>

namespace rvz::mixer {

// --- PulseMixer

// The connection to the server. The server's callbacks run on the client library's own thread
// with its lock held; the window thread takes the same lock to read what they left.
struct PulseMixer::Connection {
    PulseMixer* owner = nullptr;
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    // Guarded by the loop's lock.
    bool ready = false;
    bool failed = false;
    bool closing = false;
    // The first reading of the default output is still under way.
    bool firstReading = true;
    // A connection made again after the server was lost: once its first reading is done, both
    // controls are noticed, so that whoever watches reads them afresh.
    bool comeback = false;
    // The default output's state as last read.
    bool known = false;
    std::uint32_t sinkIndex = PA_INVALID_INDEX;
    int mute = 0;
    pa_volume_t volume = PA_VOLUME_MUTED;
};

namespace {

using Connection = PulseMixer::Connection;

// From the client library's thread: the notice reaches the window thread.
void PostNotice(Connection* c, int id) {
    if (c->closing) return;
    PulseMixer* owner = c->owner;
    QMetaObject::invokeMethod(owner, [owner, id] { Q_EMIT owner->ControlChanged(id); }, Qt::QueuedConnection);
}

// From the client library's thread: the connection is lost or could not be made; the owner
// tries again from the window thread.
void PostLoss(Connection* c) {
    if (c->closing) return;
    PulseMixer* owner = c->owner;
    QMetaObject::invokeMethod(owner, [owner] { owner->ConnectionLost(); }, Qt::QueuedConnection);
}

// The first reading is done: a connection made again tells both controls as changed.
void FirstReadingDone(Connection* c) {
    if (c->firstReading && c->comeback && c->known) {
        PostNotice(c, kMuteControl);
        PostNotice(c, kVolumeControl);
    }
    c->firstReading = false;
}

void SinkInfoArrived(pa_context*, const pa_sink_info* info, int eol, void* userdata) {
    auto* c = static_cast<Connection*>(userdata);
    if (eol != 0 || !info) {
        FirstReadingDone(c);
        pa_threaded_mainloop_signal(c->loop, 0);
        return;
    }
    const int mute = info->mute ? 1 : 0;
    const pa_volume_t volume = pa_cvolume_max(&info->volume);
    const bool wasKnown = c->known;
    const bool otherSink = c->sinkIndex != info->index;
    const bool muteChanged = !wasKnown || otherSink || mute != c->mute;
    const bool volumeChanged = !wasKnown || otherSink || volume != c->volume;
    c->known = true;
    c->sinkIndex = info->index;
    c->mute = mute;
    c->volume = volume;
    if (!c->firstReading) {
        if (muteChanged) PostNotice(c, kMuteControl);
        if (volumeChanged) PostNotice(c, kVolumeControl);
    }
}

void ServerInfoArrived(pa_context* context, const pa_server_info* info, void* userdata) {
    auto* c = static_cast<Connection*>(userdata);
    if (info && info->default_sink_name && *info->default_sink_name) {
        if (pa_operation* op = pa_context_get_sink_info_by_name(context, info->default_sink_name, SinkInfoArrived, c)) {
            pa_operation_unref(op);
            return;
        }
    }
    // No default output: nothing to watch.
    if (c->known && !c->firstReading) {
        PostNotice(c, kMuteControl);
        PostNotice(c, kVolumeControl);
    }
    c->known = false;
    c->sinkIndex = PA_INVALID_INDEX;
    FirstReadingDone(c);
    pa_threaded_mainloop_signal(c->loop, 0);
}

void AskDefaultOutput(pa_context* context, Connection* c) {
    if (pa_operation* op = pa_context_get_server_info(context, ServerInfoArrived, c))
        pa_operation_unref(op);
    else
        FirstReadingDone(c);
}

void EventArrived(pa_context* context, pa_subscription_event_type_t type, std::uint32_t index, void* userdata) {
    auto* c = static_cast<Connection*>(userdata);
    const int facility = type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
    const int kind = type & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
    if (facility == PA_SUBSCRIPTION_EVENT_SERVER || (facility == PA_SUBSCRIPTION_EVENT_SINK && kind == PA_SUBSCRIPTION_EVENT_REMOVE)) {
        // The default output may be another one now.
        AskDefaultOutput(context, c);
    } else if (facility == PA_SUBSCRIPTION_EVENT_SINK && index == c->sinkIndex) {
        if (pa_operation* op = pa_context_get_sink_info_by_index(context, index, SinkInfoArrived, c)) pa_operation_unref(op);
    }
}

// Watches the default output: its changes, and the server's own (another default).
void Subscribe(pa_context* context, Connection* c) {
    pa_context_set_subscribe_callback(context, EventArrived, c);
    if (pa_operation* op = pa_context_subscribe(
            context, static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER), nullptr, nullptr))
        pa_operation_unref(op);
    AskDefaultOutput(context, c);
}

void StateChanged(pa_context* context, void* userdata) {
    auto* c = static_cast<Connection*>(userdata);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        c->ready = true;
        // A connection made again watches on its own; the first one is set up by Open.
        if (c->comeback) Subscribe(context, c);
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED: {
        const bool lost = c->ready && c->known;
        const bool wasFailed = c->failed;
        c->ready = false;
        c->failed = true;
        c->known = false;
        c->firstReading = false;
        if (lost) {
            PostNotice(c, kMuteControl);
            PostNotice(c, kVolumeControl);
        }
        if (!wasFailed) PostLoss(c);
        break;
    }
    default:
        break;
    }
    pa_threaded_mainloop_signal(c->loop, 0);
}

void Destroy(Connection* c) {
    if (!c) return;
    if (c->loop) {
        pa_threaded_mainloop_lock(c->loop);
        c->closing = true;
        if (c->context) {
            pa_context_set_subscribe_callback(c->context, nullptr, nullptr);
            pa_context_set_state_callback(c->context, nullptr, nullptr);
            pa_context_disconnect(c->context);
            pa_context_unref(c->context);
        }
        pa_threaded_mainloop_unlock(c->loop);
        pa_threaded_mainloop_stop(c->loop);
        pa_threaded_mainloop_free(c->loop);
    }
    delete c;
}

}  // namespace

PulseMixer::PulseMixer() = default;

PulseMixer::~PulseMixer() { Close(); }

namespace {

// A connection under way, its loop running and locked (to be unlocked by the caller); nullptr when
// the client library fails. Never starts a server of its own: without one there is no mixer.
Connection* StartConnection(PulseMixer* owner, bool comeback) {
    auto* c = new Connection;
    c->owner = owner;
    c->comeback = comeback;
    c->loop = pa_threaded_mainloop_new();
    if (!c->loop) {
        Destroy(c);
        return nullptr;
    }
    if (pa_threaded_mainloop_start(c->loop) < 0) {
        pa_threaded_mainloop_free(c->loop);
        c->loop = nullptr;
        Destroy(c);
        return nullptr;
    }
    pa_threaded_mainloop_lock(c->loop);
    c->context = pa_context_new(pa_threaded_mainloop_get_api(c->loop), "Rovavuzi");
    if (!c->context) {
        c->failed = true;
        return c;
    }
    pa_context_set_state_callback(c->context, StateChanged, c);
    if (pa_context_connect(c->context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) c->failed = true;
    return c;
}

// How often a lost server is looked for again.
constexpr int kReconnectMs = 1000;

}  // namespace

bool PulseMixer::Open() {
    if (connection_) return true;
    Connection* c = StartConnection(this, false);
    if (!c) return false;
    // A server that took the connection but does not answer (stopped, or wedged) is waited for no
    // longer than a play waits for the sound output's: then it counts as none; one that has just
    // left another ask unanswered is not waited for again.
    const pulse::Clock::time_point deadline = pulse::Clock::now() + std::chrono::milliseconds(sound::kReadyWaitMs);
    const bool waited = !c->failed && !pulse::LatelyUnanswered(c->context);
    bool ok = waited && pulse::WaitUntil(c->loop, c->context, deadline, [c] { return c->ready || c->failed; }) && c->ready;
    if (ok) {
        Subscribe(c->context, c);
        ok = pulse::WaitUntil(c->loop, c->context, deadline, [c] { return !c->firstReading || !c->ready; }) && c->ready;
    }
    if (waited && !c->failed) pulse::NoteUnanswered(c->context, !ok);
    pa_threaded_mainloop_unlock(c->loop);
    if (!ok) {
        Destroy(c);
        return false;
    }
    connection_ = c;
    return true;
}

void PulseMixer::Close() {
    if (reconnect_) reconnect_->stop();
    Destroy(connection_);
    connection_ = nullptr;
}

// The server was lost (or a new connection to it failed): it is looked for again now and then,
// without waiting for it, for as long as the mixer stays open. A server that comes back is
// connected to anew; once the default output has been read, both controls are noticed.
void PulseMixer::ConnectionLost() {
    if (!connection_) return;
    if (!reconnect_) {
        reconnect_ = new QTimer(this);
        reconnect_->setSingleShot(true);
        reconnect_->setInterval(kReconnectMs);
        connect(reconnect_, &QTimer::timeout, this, &PulseMixer::Reconnect);
    }
    reconnect_->start();
}

void PulseMixer::Reconnect() {
    if (!connection_) return;
    pa_threaded_mainloop_lock(connection_->loop);
    const bool failed = connection_->failed;
    pa_threaded_mainloop_unlock(connection_->loop);
    if (!failed) return;
    Connection* fresh = StartConnection(this, true);
    if (!fresh) {
        // The client library itself failed: the lost connection stays, unreadable, till the next try.
        ConnectionLost();
        return;
    }
    const bool failedAtOnce = fresh->failed;
    pa_threaded_mainloop_unlock(fresh->loop);
    Destroy(connection_);
    connection_ = fresh;
    if (failedAtOnce) ConnectionLost();
}

bool PulseMixer::IsOpen() const { return connection_ != nullptr; }

int PulseMixer::FindControl(int kind) const {
    if (!connection_ || (kind != kMuteControl && kind != kVolumeControl)) return 0;
    pa_threaded_mainloop_lock(connection_->loop);
    const bool known = connection_->ready && connection_->known;
    pa_threaded_mainloop_unlock(connection_->loop);
    return known ? kind : 0;
}

bool PulseMixer::ReadControl(int id, std::int32_t& value) const {
    if (!connection_ || (id != kMuteControl && id != kVolumeControl)) return false;
    pa_threaded_mainloop_lock(connection_->loop);
    const bool known = connection_->ready && connection_->known;
    if (known) value = id == kMuteControl ? connection_->mute : static_cast<std::int32_t>(connection_->volume);
    pa_threaded_mainloop_unlock(connection_->loop);
    return known;
}

// --- The program's mixer

namespace {

QPointer<Mixer>& Installed() {
    static QPointer<Mixer> mixer;
    return mixer;
}

}  // namespace

Mixer& TheMixer() {
    QPointer<Mixer>& mixer = Installed();
    if (!mixer) {
        mixer = new PulseMixer;
        mixer->setParent(QCoreApplication::instance());
    }
    return *mixer;
}

void SetMixer(std::unique_ptr<Mixer> mixer) {
    QPointer<Mixer>& installed = Installed();
    delete installed.data();
    installed = mixer.release();
    if (installed) installed->setParent(QCoreApplication::instance());
}

}  // namespace rvz::mixer
