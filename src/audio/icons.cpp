#include "audio/icons.h"

#include "audio/listen.h"
#include "audio/music.h"
#include "audio/mute_checker.h"
#include "audio/speech_output.h"
#include "audio/state.h"
#include "core/error.h"
#include "core/neighbours.h"
#include "core/process.h"
#include "core/state.h"
#include "core/system.h"
#include "model/state.h"

namespace rvz {

IconsForm::IconsForm() {
    setObjectName(QStringLiteral("Icons"));
    EventCatcher.SetInterval(1);
    EventCatcher.SetEnabled(false);
    EventCatcher.OnTimer = [this] { EventCatcher_Timer(); };
    for (Timer* trigger : {&MainListenTrigger, &DialogListenTrigger, &DialogListen2Trigger}) {
        trigger->SetInterval(1);
        trigger->SetEnabled(false);
    }
    MainListenTrigger.OnTimer = [] { MainListenTrigger_Timer(); };
    DialogListenTrigger.OnTimer = [] { DialogListenTrigger_Timer(); };
    DialogListen2Trigger.OnTimer = [] { DialogListen2Trigger_Timer(); };
}

void IconsForm::Form_Load() {
    try {
        // Loaded again by a reference during the end-of-game question or once the shut-down has
        // begun: the program ends at once, running no further step.
        const CoreState& s = Core();
        if (Game().EndOfGamePrompt || s.ShuttingDown || s.ProgramFinished) EndProcess(0);
    } catch (...) {
        ReportCurrentError(Where("Icons:Form_Load"));
    }
}

void IconsForm::Form_Unload(bool& cancel) {
    try {
        if (Core().ShuttingDown) {
            cancel = true;
            return;
        }
        CloseMuteCheck();
    } catch (...) {
        ReportCurrentError(Where("Icons:Form_Unload", cancel));
    }
}

void IconsForm::EventCatcher_Timer() {
    try {
        OnlineNeighbour& online = *Neighbours().online;
        // No online game, the link down or a drop pending: the message box reports the vanished
        // peer once it closes.
        if (online.DoIPActionsAndDropPending()) {
            EventCatcher.SetEnabled(false);
            online.SetPendingDrop(2);
            online.SetDisconnectCause(2);
        }
    } catch (...) {
        ReportCurrentError(Where("Icons:EventCatcher_Timer"));
    }
}

void IconsForm::MixerControlChanged(int /*mixerHandle*/, std::int32_t controlId) {
    const AudioState& a = Audio();
    if (controlId == a.MuteControlID)
        SyncCheckboxMuteValue();
    else if (controlId == a.VolumeControlID)
        SyncSliderVolumeValue();
    // The mixer tells its controls as changed when the sound server goes and again once it has it
    // back: reading the output then, it says that sounds can be heard again.
    if (MixerReadsOutput()) ResumeMusicAfterSoundLoss();
}

void IconsForm::VScroll1_Change() {
    try {
        Audio().WSSpeaking = false;
        RestoreOrigVolume();
        WakeQuietWaits();
    } catch (...) {
        ReportCurrentError(Where("Rovavuzi:VScroll1_Change"));
    }
}

IconsForm& Icons() { return FormInstance<IconsForm>(); }

}  // namespace rvz
