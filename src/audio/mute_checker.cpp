/*
 * Keeps two flags in the shared AudioState, SpeakersMuted and SpeakersVolumeZero, which SoundIsOff
 * joins into one answer without asking the mixer again. InitMuteCheck opens the mixer and stores
 * the id of each control it finds; the Sync functions then read through the GetSet functions and
 * ReadControl by that id. Afterwards the mixer's change notices go to Icons for as long as the
 * connection in NoticeConnection lives, until CloseMuteCheck ends it.
 */
#include "audio/mute_checker.h"

#include "audio/icons.h"
#include "audio/state.h"
#include "core/error.h"
#include "platform/mixer.h"

#include <QObject>

namespace rvz {

namespace {

// The connection that carries the mixer's notices to Icons; it stands in for the subclassed
// window of the original, so it is made in every case, a mixer or none.
QMetaObject::Connection& NoticeConnection() {
    // A default-made connection tests false, which is how InitMuteCheck tells that nothing is
    // connected yet.
    static QMetaObject::Connection connection;
    return connection;
}

bool ReadControl(std::int32_t id, std::int32_t& value) {
    // The mixer writes into a local, so a failed read leaves the caller's value as it was. Id 0
    // means that no control was found.
    std::int32_t read = -1;
    if (id == 0 || !mixer::TheMixer().IsOpen() || !mixer::TheMixer().ReadControl(id, read)) return false;
    value = read;
    return true;
}

}  // namespace

void InitMuteCheck() {
    try {
        AudioState& a = Audio();
        mixer::Mixer& mixer = mixer::TheMixer();
        if (mixer.Open()) {
            a.MixerHandle = 1;
            const int mute = mixer.FindControl(mixer::kMuteControl);
            if (mute != 0) {
                a.MuteControlID = mute;
                SyncCheckboxMuteValue();
                // The volume control is looked for only when a mute control was found.
                const int volume = mixer.FindControl(mixer::kVolumeControl);
                if (volume != 0) {
                    a.VolumeControlID = volume;
                    SyncSliderVolumeValue();
                }
            }
        }
        QMetaObject::Connection& notices = NoticeConnection();
        // A second call while connected adds no second connection, so one change gives one notice.
        // The lambda reads MixerHandle when the notice comes, not when the connection is made.
        if (!notices) {
            IconsForm& icons = Icons();
            notices = QObject::connect(&mixer, &mixer::Mixer::ControlChanged, &icons,
                                       [&icons, &a](int id) { icons.MixerControlChanged(a.MixerHandle, id); });
        }
    } catch (...) {
        ReportCurrentError(Where("Mutecheck:InitMuteCheck"));
    }
}

void CloseMuteCheck() {
    try {
        QMetaObject::Connection& notices = NoticeConnection();
        // The notices are cut before the mixer closes, so closing cannot call into Icons.
        if (notices) QObject::disconnect(notices);
        notices = {};
        mixer::Mixer& mixer = mixer::TheMixer();
        if (mixer.IsOpen()) mixer.Close();
        Audio().MixerHandle = 0;
    } catch (...) {
        ReportCurrentError(Where("Mutecheck:CloseMuteCheck"));
    }
}

void SyncCheckboxMuteValue() {
    try {
        // An unread control leaves -1, which is not 0 and so sets SpeakersMuted.
        std::int32_t value = -1;
        GetSetSpeakerMute(value);
        Audio().SpeakersMuted = value != 0;
    } catch (...) {
        ReportCurrentError(Where("Mutecheck:SyncCheckboxMuteValue"));
    }
}

void SyncSliderVolumeValue() {
    try {
        // Here -1 works the other way: an unread volume is not 0, so it does not silence anything.
        std::int32_t value = -1;
        GetSetSpeakerVolume(value);
        Audio().SpeakersVolumeZero = value == 0;
    } catch (...) {
        ReportCurrentError(Where("Mutecheck:SyncSliderVolumeValue"));
    }
}

bool SoundIsOff() {
    const AudioState& a = Audio();
    return a.SpeakersMuted || a.SpeakersVolumeZero;
}

bool MixerReadsOutput() {
    const mixer::Mixer& mixer = mixer::TheMixer();
    return mixer.IsOpen() && (mixer.FindControl(mixer::kMuteControl) != 0 || mixer.FindControl(mixer::kVolumeControl) != 0);
}

bool GetSetSpeakerMute(std::int32_t& value) {
    // The value on entry is kept for the error report, as the read may change it.
    const std::int32_t asked = value;
    try {
        return ReadControl(Audio().MuteControlID, value);
    } catch (...) {
        ReportCurrentError(Where("Mutecheck:GetSetSpeakerMute", asked));
    }
    return false;
}

bool GetSetSpeakerVolume(std::int32_t& value) {
    const std::int32_t asked = value;
    try {
        return ReadControl(Audio().VolumeControlID, value);
    } catch (...) {
        ReportCurrentError(Where("Mutecheck:GetSetSpeakerVolume", asked));
    }
    return false;
}

}  // namespace rvz
