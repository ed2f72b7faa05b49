#include "platform/mixer.h"

#include <QCoreApplication>
#include <QPointer>

#include <pulse/pulseaudio.h>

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

void SinkInfoArrived(pa_context*, const pa_sink_info* info, int eol, void* userdata) {
    auto* c = static_cast<Connection*>(userdata);
    if (eol != 0 || !info) {
        c->firstReading = false;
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
    c->firstReading = false;
    pa_threaded_mainloop_signal(c->loop, 0);
}

void AskDefaultOutput(pa_context* context, Connection* c) {
    if (pa_operation* op = pa_context_get_server_info(context, ServerInfoArrived, c))
        pa_operation_unref(op);
    else
        c->firstReading = false;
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

void StateChanged(pa_context* context, void* userdata) {
    auto* c = static_cast<Connection*>(userdata);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        c->ready = true;
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED: {
        const bool lost = c->ready && c->known;
        c->ready = false;
        c->failed = true;
        c->known = false;
        c->firstReading = false;
        if (lost) {
            PostNotice(c, kMuteControl);
            PostNotice(c, kVolumeControl);
        }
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

bool PulseMixer::Open() {
    if (connection_) return true;
    auto* c = new Connection;
    c->owner = this;
    c->loop = pa_threaded_mainloop_new();
    if (!c->loop) {
        Destroy(c);
        return false;
    }
    if (pa_threaded_mainloop_start(c->loop) < 0) {
        pa_threaded_mainloop_free(c->loop);
        c->loop = nullptr;
        Destroy(c);
        return false;
    }
    pa_threaded_mainloop_lock(c->loop);
    c->context = pa_context_new(pa_threaded_mainloop_get_api(c->loop), "Rovavuzi");
    bool ok = c->context != nullptr;
    if (ok) {
        pa_context_set_state_callback(c->context, StateChanged, c);
        // Never starts a server of its own: without one there is no mixer.
        ok = pa_context_connect(c->context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0;
    }
    while (ok && !c->ready && !c->failed) pa_threaded_mainloop_wait(c->loop);
    ok = ok && c->ready;
    if (ok) {
        pa_context_set_subscribe_callback(c->context, EventArrived, c);
        if (pa_operation* op = pa_context_subscribe(
                c->context, static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER), nullptr,
                nullptr))
            pa_operation_unref(op);
        AskDefaultOutput(c->context, c);
        while (c->firstReading && c->ready) pa_threaded_mainloop_wait(c->loop);
    }
    pa_threaded_mainloop_unlock(c->loop);
    if (!ok) {
        Destroy(c);
        return false;
    }
    connection_ = c;
    return true;
}

void PulseMixer::Close() {
    Destroy(connection_);
    connection_ = nullptr;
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

// --- ScriptedMixer

bool ScriptedMixer::Open() {
    calls << QStringLiteral("Open");
    open_ = serverRunning;
    return open_;
}

void ScriptedMixer::Close() {
    calls << QStringLiteral("Close");
    open_ = false;
}

int ScriptedMixer::FindControl(int kind) const {
    if (!open_) return 0;
    if (kind == kMuteControl) return hasMute ? kMuteControl : 0;
    if (kind == kVolumeControl) return hasVolume ? kVolumeControl : 0;
    return 0;
}

bool ScriptedMixer::ReadControl(int id, std::int32_t& value) const {
    if (!open_) return false;
    if (id == kMuteControl && hasMute && !muteReadFails) {
        value = mute;
        return true;
    }
    if (id == kVolumeControl && hasVolume && !volumeReadFails) {
        value = volume;
        return true;
    }
    return false;
}

void ScriptedMixer::Notify(int id) {
    QMetaObject::invokeMethod(this, [this, id] { Q_EMIT ControlChanged(id); }, Qt::QueuedConnection);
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
