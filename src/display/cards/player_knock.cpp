#include "display/cards/player_knock.h"

#include "audio/sound_seam.h"
#include "core/error.h"
#include "core/message_box.h"
#include "core/neighbours.h"
#include "core/state.h"
#include "core/waiting.h"
#include "display/animation/float_card.h"
#include "display/cards/hand_drawing.h"
#include "display/neighbours.h"
#include "model/action_queue.h"
#include "model/auto_state.h"
#include "model/link_state.h"
#include "model/meld_codes.h"
#include "prefs/state.h"
#include "prefs/typed_access.h"

namespace rvz {

namespace {

// The player's stored answer: the question is not asked again.
const QString kNoKnockPrompt = QStringLiteral("NoKnockPrompt");
constexpr int kQuestionBox = 2;
constexpr int kYes = 1;

// Asks whether the player knocks now; "Don't show this again" ticked silences the question for
// good (until the menu brings it back).
bool AskToKnock() {
    CoreState& core = Core();
    WaitForSilence();
    core.DontShowAgain = true;
    core.MessageVoice = 0;
    core.SpeechText = QStringLiteral("You could knock");
    const QString text = QStringLiteral("Do you want to knock now?") + QLatin1Char('\n') + QLatin1Char('\n') +
                         QStringLiteral("(Note: You can set AutoKnock under Player Preferences)");
    const int answer = ShowMessage(text, kQuestionBox, QStringLiteral("Yes"), QStringLiteral("No"), {}, {}, kYes,
                                   QStringLiteral("You Could Knock"));
    if (core.DontShowAgain) IniWrite(core.PlayerName, kNoKnockPrompt, -1, false);
    core.DontShowAgain = false;
    return answer == kYes;
}

}  // namespace

bool DoPlayerKnock() {
    bool knocked = false;
    try {
        const PrefsState& p = Prefs();
        if (p.NoKnock) return false;
        bool knock = AutoState().AutoActive || p.AutoKnock;
        if (!knock) {
            ShowPlayer(true, 1);
            HideFloatCard();
            knock = IniReadInteger(Core().PlayerName, kNoKnockPrompt, 0) != -1 && AskToKnock();
        }
        Neighbours().mainWindow->CheckmenuReknock();
        if (!knock) return false;

        WaitForSilence();
        Sound().PlaySoundEffect(p.SoundKnock, false, false);
        Sound().SpeakOut(0, QStringLiteral("You have knocked"));
        DisplayGameNeighbour& game = *DisplayNeighbours().game;
        if (LinkState().OnlineGame) {
            // A knock carries no card; the peer ends its round on it before this side does.
            QueuePlayerAction(kKnock);
            game.TransmitPlayerActions();
        }
        game.EndRound(true);
        knocked = true;
    } catch (...) {
        ReportCurrentError(Where("Carddisp:DoPlayerKnock"));
    }
    return knocked;
}

}  // namespace rvz
