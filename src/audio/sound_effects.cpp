/*
 * Decides whether an effect may sound, queues it through SoundPlay and later plays it. The bell
 * and wait choices travel from PlaySoundEffect to PlayEffect in AudioState, not as arguments. As
 * an effect may wait for its turn, PlayEffect tests the device, the setting and quiet automatic
 * play a second time.
 */
#include "audio/sound_effects.h"

#include "audio/mute_checker.h"
#include "audio/speech_output.h"
#include "audio/state.h"
#include "core/error.h"
#include "core/state.h"
#include "core/system.h"
#include "core/waiting.h"
#include "model/auto_state.h"
#include "platform/sound.h"
#include "prefs/state.h"

namespace rvz {

namespace {

bool QuietAutoPlay() {
    const AutoModeState& a = AutoState();
    return a.AutoActive && a.AutoDisplayQuiet;
}

}  // namespace

void PlaySoundEffect(const QString& file, bool bell, bool wait) {
    try {
        const CoreState& core = Core();
        AudioState& a = Audio();
        // Every condition is looked at, as the mixer's answer is.
        const bool asleep = core.StartAsleep;
        const bool muted = a.SoundMuted;
        const bool speakersOff = SoundIsOff();
        const bool enabled = Prefs().SoundEnabled;
        const bool device = core.WaveDevicePresent;
        const bool quiet = QuietAutoPlay();
        if (asleep || muted || speakersOff || !enabled || !device || quiet) return;
        // Stored before SoundPlay, because PlayEffect reads both from AudioState when the effect's
        // turn comes.
        a.EffectBell = bell;
        a.EffectWait = wait;
        SoundPlay(kKindEffect, kHostVoice, file);
    } catch (...) {
        ReportCurrentError(Where("Soundproc:PlaySoundEffect", file, bell, wait));
    }
}

void PlayEffect(const QString& file) {
    try {
        if (!Core().WaveDevicePresent) return;
        const AudioState& a = Audio();
        if (Prefs().SoundEnabled) {
            if (!QuietAutoPlay()) {
                // A file that does not play plays nothing; the failure is not the caller's.
                const bool toEnd = a.EffectWait;
                PassOverFailure([&] { sound::Effects().Play(file, toEnd); });
            }
            // Events are handled even when quiet automatic play kept the file from sounding.
            GoDoEvents();
        } else if (a.EffectBell && !QuietAutoPlay()) {
            // Effects were switched off while this one waited for its turn.
            SoundBell();
        }
    } catch (...) {
        ReportCurrentError(Where("Soundproc:PlayEffect", file));
    }
}

bool SilenceExists() {
    if (!Core().WaveDevicePresent) return false;
    try {
        return !sound::Effects().IsPlaying();
    } catch (...) {
        // A player that fails to answer counts as silent, so it is not taken for an effect still
        // playing.
        return true;
    }
}

}  // namespace rvz
