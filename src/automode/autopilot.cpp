#include "automode/autopilot.h"

#include "automode/state.h"
#include "core/error.h"
#include "core/pointer.h"
#include "core/state.h"
#include "core/waiting.h"
#include "game/hint_action.h"
#include "game/play_status.h"
#include "model/auto_state.h"
#include "model/link_state.h"
#include "model/state.h"
#include "online/state.h"
#include "platform/events.h"
#include "rules/hint.h"
#include "rules/search_state.h"

namespace rvz {

namespace {

// The AutoPilot plays at the top skill.
constexpr int kTopSkill = 5;

bool StillOnline() {
    return LinkState().OnlineGame && !Online().LinkDropped;
}

// The human's side to move at the AutoPilot's skill.
void PlayersTurn() {
    AutoState().AutoPlayerSkill = kTopSkill;
    MeldSearch().SkillInEffect = kTopSkill;
    Game().WhoseTurn = kPlayerSide;
}

}  // namespace

void OnlineAutoLoop(bool on) {
    AutoModeState& a = AutoState();
    if (!on) {
        a.AutoPilotOn = false;
        return;
    }
    GameState& g = Game();
    try {
        a.AutoPilotOn = true;
        a.AutoActive = true;
        a.AutoPlayMode = true;
        a.AutoSessionOn = true;
        a.AutoFullSpeed = true;
        while (StillOnline()) {
            PlayersTurn();
            ShowStatusDisplay(0);
            if (g.PlayStatus == kStatusPlayerPlays) {
                DoHint(kHintAdvice);
                GoDoEvents();
            }
            if (g.PlayPhase == 1 && StillOnline()) {
                const bool trickWon = g.LastTrickWinner != kNoSide;
                SetPlayStatus(trickWon ? kStatusPlayerTakes : kStatusPlayerPlays);
                PlayersTurn();
                DoHint(kHintAdvice);
                g.PlayStatus = trickWon ? kStatusPlayerPlays : kStatusPlayerTakes;
            }
            if (!StillOnline() || !a.AutoPilotOn) break;
            // Nothing more to do this pass (the peer's turn): the loop sleeps until an event
            // changes the turn, the link or the switch.
            const int status = g.PlayStatus;
            WaitFor([&] { return !StillOnline() || !a.AutoPilotOn || g.PlayStatus != status || ShutdownUnderway(); },
                    kPlayerWaitPollMs, kPlayerWaitPollMs);
        }
    } catch (...) {
        ReportCurrentError(Where("Autoplay:OnlineAutoLoop", on));
    }
    // Every way out gives the human's input back.
    try {
        a.AutoSessionOn = false;
        a.AutoActive = false;
        a.AutoPlayMode = false;
        a.AutoFullSpeed = false;
        a.AutoPilotOn = false;
        Core().MustWait = false;
        SetMousePointer(pointercode::Normal);
        SetPlayStatus(g.PlayStatus);
    } catch (...) {
        ReportCurrentError(Where("Autoplay:OnlineAutoLoop", on));
    }
}

}  // namespace rvz
