/*
 * Keeps what the game waits for and turns it into what the player reads and hears. SetPlayStatus
 * records the status, readies the player's take or play and passes an instruction code to
 * ShowStatusDisplay, which has StatusText choose the words and then draws and stores them. In an
 * automatic mode the wording depends on the mode and on whose turn it is, and the code itself may
 * be rewritten on the way. ShowStarter works apart from this path: it builds the round's
 * announcement, picks a remark and may put up a box.
 */
#include "game/play_status.h"

#include "audio/chat_lines.h"
#include "audio/speech_output.h"
#include "audio/state.h"
#include "core/error.h"
#include "core/neighbours.h"
#include "display/table/layout_state.h"
#include "game/neighbours.h"
#include "core/message_box.h"
#include "core/rule_messages.h"
#include "core/state.h"
#include "core/waiting.h"
#include "display/table/boxes.h"
#include "display/table/status_bar_draw.h"
#include "model/auto_state.h"
#include "model/link_state.h"
#include "model/parameters.h"
#include "model/state.h"
#include "online/state.h"
#include "prefs/state.h"

namespace rvz {

namespace {

// Status codes of the automatic modes.
constexpr int kCodeStopped = 1;
constexpr int kCodeDealing = 3;
constexpr int kCodeWaitingForDeal = 39;
constexpr int kCodeEndOfAutoPlay = 15;
// 1001 and 1002 have words only in AutoText; PlainText gives an empty text for them.
constexpr int kCodeAutoStarting = 1001;
constexpr int kCodeAutoPaused = 1002;
// The instructions of the take and the play.
constexpr int kCodeTake = 4;
constexpr int kCodeMeldOrTake = 41;
constexpr int kCodePlay = 5;
constexpr int kCodeAddToMeld = 6;
constexpr int kCodeSelectThree = 7;
constexpr int kCodePlayNewMeld = 8;
constexpr int kCodePlayMeld = 9;
// The speech engines whose emphasis marks the announcement carries.
constexpr int kSpeechVersion4 = 2;
constexpr int kSpeechSapi5 = 3;
// Remark situations: the opponent starts, the player starts.
constexpr int kRemarkOpponentStarts = 18;
constexpr int kRemarkPlayerStarts = 19;

// This side deals the round (the other side leads it).
bool ThisSideDeals() { return WhoStartsRound(Game().RoundNumber) == kOpponentSide; }

// A code without a case gives an empty text, which ShowStatusDisplay stores as status code 0.
QString PlainText(int code) {
    switch (code) {
        case 1: return QStringLiteral("Setting up game...");
        case 2: return QStringLiteral("Shuffling...");
        case 21: return QStringLiteral("Cutting for deal...");
        case 3: return QStringLiteral("Dealing...");
        case 39:
            return ThisSideDeals() ? QStringLiteral("Waiting for OK to deal...") : QStringLiteral("Waiting for deal...");
        case 4: return QStringLiteral("Take a card.");
        case 41: return QStringLiteral("Meld or take a card.");
        case 5: return QStringLiteral("Play a card.");
        case 6: return QStringLiteral("Click on a meld to add card(s).");
        case 7: return QStringLiteral("Select at least three cards to meld.");
        case 8: return QStringLiteral("Click on table to play new meld.");
        case 9: return QStringLiteral("Click on the table to play the meld.");
        case 10:
            return LinkState().OnlineGame ? QStringLiteral("Waiting for online opponent...")
                                         : QStringLiteral("Opponent is thinking...");
        case 11: return QStringLiteral("End of round.");
        case 12: return QStringLiteral("End of game.");
        case 13: return QStringLiteral("Ready to start.");
        case 14: return QStringLiteral("Loading card images...");
        case 15: return QStringLiteral("End of AutoPlay.");
        case 16: return QStringLiteral("  <--- Press button to start");
        default: return {};
    }
}

// Tutorial is tested first, so it names the mode even when AutoPlayMode is set too; AutoStep is
// what remains when neither is.
QString AutoModeName() {
    const AutoModeState& a = AutoState();
    if (a.TutorialMode) return QStringLiteral("Tutorial");
    if (a.AutoPlayMode) return a.AutoPilotOn ? QStringLiteral("AutoPilot") : QStringLiteral("AutoPlay");
    return QStringLiteral("AutoStep");
}

// The four codes in the switch keep their own words even during a round, so they must be tested
// before the turn text. During a round the turn replaces every other code: code 5 on the player's
// turn in AutoPlay comes back as 901 with "AutoPlay: Player's Turn".
QString AutoText(int& code) {
    const QString prefix = AutoModeName();
    const bool playersTurn = Game().WhoseTurn == kPlayerSide;
    switch (code) {
        case kCodeStopped: return prefix + QStringLiteral(": Stopped");
        case kCodeDealing: return prefix + QStringLiteral(": Dealing...");
        case kCodeAutoStarting: return prefix + QStringLiteral(": Starting...");
        case kCodeAutoPaused:
            return prefix + (playersTurn ? QStringLiteral(" Paused: (Player's Turn)") : QStringLiteral(" Paused: (Opponent's Turn)"));
        default: break;
    }
    if (!Game().NoRoundInPlay) {
        code = playersTurn ? kCodeAutoPlayersTurn : kCodeAutoOpponentsTurn;
        return prefix + (playersTurn ? QStringLiteral(": Player's Turn") : QStringLiteral(": Opponent's Turn"));
    }
    // Reached only with no round in play, where waiting for the deal is the one remaining code
    // with a text; the rest leave the field empty.
    if (code == kCodeWaitingForDeal)
        return prefix + (ThisSideDeals() ? QStringLiteral(": Waiting for OK to deal...") : QStringLiteral(": Waiting for deal..."));
    return {};
}

// The instruction of the play by the selected cards and whether a meld lies on the table.
int PlayCode() {
    const GameState& g = Game();
    const bool meldOnTable = g.PlayerMeldStart[1] != kNoGroup;
    // Only the first group is looked at: NewDeal sets every group to kNoGroup, so a first entry
    // that differs means a meld is down.
    if (g.HiliteCount == 0) return kCodePlay;
    // One or two selected cards are too few for a new meld, so they can only be added to one on
    // the table (6) or need more cards (7). From three on, the code is 8 with a meld on the table
    // and 9 without.
    if (g.HiliteCount <= 2) return meldOnTable ? kCodeAddToMeld : kCodeSelectThree;
    return meldOnTable ? kCodePlayNewMeld : kCodePlayMeld;
}

// Why the starter starts, after the subject "You" or "Opponent".
QString StarterReason() {
    const GameState& g = Game();
    // When the cut or a replayed deal settles the dealer, who won or led before is no reason, so
    // the text falls back to " dealt."
    const bool fixedByCut = Prefs().NewGameDealCut && (g.ReplayDeal || g.DealerByCut);
    if (g.GameNumber <= 1 || fixedByCut) return QStringLiteral(" dealt.");
    const bool firstRound = g.RoundNumber == 1;
    if (Prefs().LoserStarts)
        return firstRound ? QStringLiteral(" won the previous game") : QStringLiteral(" won the previous round");
    return firstRound ? QStringLiteral(" led to the previous game") : QStringLiteral(" led to the previous round");
}

}  // namespace

void SetPlayStatus(int status) {
    try {
        GameState& g = Game();
        // Recorded ahead of both early returns, so PlayStatus is right even when nothing is shown
        // or enabled.
        g.PlayStatus = status;
        if (AutoState().AutoActive) return;
        // While the start button waits no round is in play: the status kept from the last move of
        // a finished round (or put back with a game that waits for the button) asks for nothing,
        // and the reminder beside the button stays the bar's only message.
        if (TableLayout().AwaitingStartClick) return;
        const bool offline = !LinkState().OnlineGame;
        if (status == kStatusPlayerTakes) {
            g.WhoseTurn = kPlayerSide;
            GameNeighbours().menus->EnableSwapMenu(true);
            ErrorMessage(int{0});
            // Only an offline game lifts the wait here; online, MustWait stays as it was.
            if (offline) ClearMustWait();
            ShowStatusDisplay(g.PlayerMayMeld != 0 ? kCodeMeldOrTake : kCodeTake);
        } else if (status == kStatusPlayerPlays) {
            ErrorMessage(int{0});
            if (offline) ClearMustWait();
            // WhoseTurn is not set in this branch, unlike in the take; HandOverFirstMove sets it
            // itself when the player leads a round.
            PlayerArea().SetEnabled(true);
            ShowStatusDisplay(PlayCode());
        }
    } catch (...) {
        ReportCurrentError(Where("Gamectrl:SetPlayStatus", status));
    }
}

QString StatusText(int& code) {
    const PrefsState& p = Prefs();
    // Code 15 skips AutoText, which would put the turn in its place during a round and leave it
    // blank outside one.
    if (code != kCodeEndOfAutoPlay && AutoState().AutoActive && !p.StatusScores) return AutoText(code);
    // The start reminder passes even with status messages switched off or scores shown in their
    // place.
    if (code == kCodePressToStart || (!p.NoStatus && !p.StatusScores)) return PlainText(code);
    return {};
}

void ShowStatusDisplay(const int& code) {
    // The copy takes the rewritten code, so callers can pass constants; being a non-const
    // variable, it selects the other overload and does not call this one again.
    int value = code;
    ShowStatusDisplay(value);
}

void ShowStatusDisplay(int& code) {
    // StatusText may change code to 901 or 902, so the value asked for is kept for the error
    // report.
    const int asked = code;
    try {
        GameState& g = Game();
        const QString text = StatusText(code);
        QString& errorText = TableLayout().StatusErrorText;
        // An unchanged text must still be drawn when a rule message covers it, or that message
        // would stay on the bar.
        if (text != g.StatusDisplayText || !errorText.isEmpty()) {
            errorText.clear();
            g.StatusDisplayText = text;
            if (code == kCodePressToStart) {
                PrintStatusText(TableLayout().StatusButtonsRight, 2, text);
            } else {
                DrawButtonDown(10);
            }
        }
        // Set even when nothing was redrawn, and from the code after StatusText, so in an
        // automatic mode it can hold 901 or 902.
        g.StatusCode = text.isEmpty() ? 0 : code;
        RefreshStatusBar();
    } catch (...) {
        ReportCurrentError(Where("Gamectrl:ShowStatusDisplay", asked));
    }
}

void ShowStarter(int starter) {
    try {
        GameState& g = Game();
        CoreState& core = Core();
        // Leaves before anything is set, so StarterAnnouncement and SpeechText keep their earlier
        // values.
        if (Online().PendingDrop != 0 || core.StartAsleep) return;

        QString opening;
        QString closing;
        // The version 4 mark has no closing part, while the SAPI 5 tag must be closed after the
        // number; with another engine both stay empty and no marks get into the text.
        if (Audio().SpeechData.SpeechEngine == kSpeechVersion4) {
            opening = QStringLiteral("\\emp\\");
        } else if (Audio().SpeechData.SpeechEngine == kSpeechSapi5) {
            opening = QStringLiteral("<emph>");
            closing = QStringLiteral("</emph>");
        }
        g.StarterAnnouncement = g.RoundNumber == 1
                                    ? QStringLiteral("Game ") + opening + Str(g.GameNumber) + QLatin1Char(' ') + closing
                                    : QStringLiteral("Round ") + opening + Str(g.RoundNumber) + QLatin1Char(' ') + closing;

        const bool opponentStarts = starter == kOpponentSide;
        core.SpeechText = GetRandomText(opponentStarts ? kRemarkOpponentStarts : kRemarkPlayerStarts);
        core.MessageVoice = 1;
        const PrefsState& p = Prefs();
        if (p.NoStartReminder) {
            // No box follows to speak it, so it is spoken now and not left for a later box.
            SpeakOut(1, core.SpeechText);
            core.SpeechText.clear();
        }

        if (AutoState().AutoActive) return;
        // The subject is the side that does not start: with starter 5 in the first game the box
        // reads "You dealt." and then "Opponent's turn to start."
        const QString subject = opponentStarts ? QStringLiteral("You") : QStringLiteral("Opponent");
        if (!g.SessionFinishing && !p.NoStartReminder) {
            const QString text = subject + StarterReason() + NewLine + NewLine +
                                 (opponentStarts ? QStringLiteral("Opponent's turn to start.") : QStringLiteral("Your turn to start."));
            const QString title = QStringLiteral("Game ") + CStr(g.GameNumber) + QStringLiteral(" - Round ") + CStr(g.RoundNumber);
            ShowMessage(text, 5, QStringLiteral("OK"), {}, {}, {}, 1, title);
        }
        // Also reached when the box is left out, so a remark spoken above can end before the
        // caller hands over the first move.
        WaitForSilence();
    } catch (...) {
        ReportCurrentError(Where("Gamectrl:ShowStarter", starter));
    }
}

}  // namespace rvz
