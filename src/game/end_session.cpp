#include "game/end_session.h"

#include "audio/chat_lines.h"
#include "audio/music.h"
#include "audio/speech_output.h"
#include "core/entry.h"
#include "core/neighbours.h"
#include "game/neighbours.h"
#include "core/error.h"
#include "core/files.h"
#include "core/message_box.h"
#include "core/process.h"
#include "core/shutdown.h"
#include "core/startup.h"
#include "core/state.h"
#include "core/waiting.h"
#include "display/table/table_link.h"
#include "model/auto_state.h"
#include "model/link_state.h"
#include "model/state.h"
#include "online/host_dir.h"
#include "online/lifecycle.h"
#include "online/state.h"
#include "platform/pointer.h"
#include "prefs/state.h"
#include "prefs/typed_access.h"
#include "saved/backups.h"
#include "saved/undo_snapshots.h"
#include "scoring/player_switch.h"
#include "scoring/scoreboard_file.h"

namespace rvz {

namespace {

// Remark situations: the opponent's farewell.
constexpr int kRemarkFarewell = 12;
// The spoken "Are You Sure?" takes the end-of-session wording while this offset is set.
constexpr int kEndOfSessionRemarks = 100;


// How the player left the questions.
enum class Exit { Go, Cancelled, Deferred };

// A note for the questions when the turn in progress will be lost: the saved game keeps the turn's
// start.
QString UnfinishedTurnNote(int mode) { return mode == kOrdinaryExit ? rvz::UnfinishedTurnNote() : QString(); }

// The session goes on: the window usable again.
void GoBack() {
    TheTableLayoutLink().SetModalFormOpen(false);
    TheTableLayoutLink().SetStatusBarEnabled(true);
}

// "Save updated scoreboard for ...?": Yes saves, No leaves the scoreboard and the saved game as they
// were (keepSavedGame), Cancel (an ordinary exit that may still go back) goes back, as does a box
// that could not be shown (no answer).
Exit AskToSaveScoreboard(int mode, bool mayGoBack, bool& keepSavedGame) {
    CoreState& core = Core();
    core.MessageVoice = 0;
    core.SpeechText = QStringLiteral("Save scoreboard?");
    const bool cancel = mode == kOrdinaryExit && mayGoBack;
    const int answer = ShowMessage(SaveScoreboardQuestion(UnfinishedTurnNote(mode)), 2, QStringLiteral("Yes"), QStringLiteral("No"),
                                   cancel ? QStringLiteral("Cancel") : QString(), {}, 1, QStringLiteral("Exit ") + GameTitle);
    if (answer == 1) {
        SaveScoreboard(1);
        return Exit::Go;
    }
    if (answer == 2) {
        keepSavedGame = true;
        return Exit::Go;
    }
    // Cancel, or a box that could not be shown: nothing is lost by staying.
    GoBack();
    return Exit::Cancelled;
}

// "Are You Sure?": two-way (Yes, No), or three-way at the end of a game when the Terminate command
// is offered (Terminate, Exit/Sleep, No). Exit/Sleep defers the exit to the next deal, played
// without animation or pauses.
Exit ConfirmExit(int mode) {
    GameState& g = Game();
    PrefsState& p = Prefs();
    const QString title = (GameNeighbours().menus->MenuTerminateVisible() ? QStringLiteral("Terminate ") : QStringLiteral("Exit ")) + GameTitle;
    const bool threeWay = title.contains(QLatin1String("Terminate")) && g.TerminateOffered;
    enum { kTerminate = 1, kExitSleep = 2, kNo = 3, kYes = 4 };
    Core().RemarkGroupOffset = kEndOfSessionRemarks;
    int choice = 0;
    if (p.NoRUSure) {
        choice = threeWay ? kExitSleep : kYes;
    } else if (threeWay) {
        choice = ShowMessage(QStringLiteral("Are You Sure?") + UnfinishedTurnNote(mode) + CrLf + CrLf +
                                 QStringLiteral("(\"Exit/Sleep\" will be effected after the next deal, when it is your turn.)"),
                             2, QStringLiteral("Terminate"), QStringLiteral("Exit/Sleep"), QStringLiteral("No"), {}, 2,
                             title + QStringLiteral("?"));
        if (choice < kTerminate || choice > kNo) choice = kNo;
    } else {
        choice = ShowMessage(QStringLiteral("Are You Sure?") + UnfinishedTurnNote(mode), 2, QStringLiteral("Yes"),
                             QStringLiteral("No"), {}, {}, 1, title) == 1
                     ? kYes
                     : kNo;
    }
    Core().RemarkGroupOffset = 0;
    g.SessionFinishing = false;
    switch (choice) {
        case kNo:
            GoBack();
            g.TerminateOffered = false;
            return Exit::Cancelled;
        case kExitSleep:
            g.SessionFinishing = true;
            p.NoAnimation = true;
            p.QuickDeal = true;
            p.QuickDisplay = true;
            Game().QuickDisplayActive = true;
            g.TerminateOffered = false;
            // Play goes on until the next deal: the window stays usable meanwhile.
            GoBack();
            return Exit::Deferred;
        case kTerminate:
            p.ExitMode = 0;
            return Exit::Go;
        default:
            g.TerminateOffered = false;
            return Exit::Go;
    }
}

// The online link and the host directory are left.
void LeaveTheLink() {
    if (!LinkState().OnlineGame && !LinkState().WaitingAsHost) return;
    FTPClose();
    GoDoEvents();
    Core().MustWait = false;
    if (!LinkState().OnlineGame) return;
    IPLinkPrepareDrop(false);
    IPClose();
}

}  // namespace

void EndSession(int mode) {
    try {
        CoreState& core = Core();
        GameState& g = Game();
        TableLayoutLink& table = TheTableLayoutLink();
        const PrefsState& p = Prefs();

        table.SetStatusBarEnabled(false);
        // An end during an online session leaves the link first: its end brings the player's
        // offline game back, which the end then keeps as it keeps any offline game. The session is
        // over by then, so the end asks nothing it could go back from. A session that had nothing
        // set aside leaves its own game in memory: nothing of it is kept.
        const bool sessionLeft = mode != kForcedExit && LinkState().OnlineGame;
        const bool setAside = Online().OfflineGameAside;
        if (sessionLeft) LeaveTheLink();
        const bool offline = !LinkState().OnlineGame && (!sessionLeft || (setAside && !Online().OfflineGameAside));
        const bool playersOwn = mode != kForcedExit && offline && !AutoState().AutoActive;

        if (playersOwn && ScoreSaveOutDated() && (p.AutoRestore || core.LinkedGameCode == -1)) SaveScoreboard(1);
        table.SetModalFormOpen(true);

        bool keepSavedGame = false;
        if (playersOwn && ScoreSaveOutDated() && !p.AutoRestore) {
            if (AskToSaveScoreboard(mode, !sessionLeft, keepSavedGame) == Exit::Cancelled) return;
        } else if (mode == kOrdinaryExit && offline && !sessionLeft && core.LinkedGameCode >= 0) {
            if (ConfirmExit(mode) != Exit::Go) return;
        }

        CloseAccess();
        LeaveTheLink();
        // A forced exit (the player declined to reset a damaged scoreboard) leaves the saved game
        // as it was: it belongs with the scoreboard the player may still mend. An AutoPlay or
        // tutorial game is not the player's: the player's saved game stays as the mode left it.
        const AutoModeState& a = AutoState();
        const bool automaticGame = a.AutoActive && (a.AutoPlayMode || a.TutorialMode);
        if (offline && !keepSavedGame && mode != kForcedExit && !automaticGame) SettleSavedGame(!g.NoRoundInPlay && p.AutoRestore);
        StopMusic();
        if (mode != kForcedExit && core.LinkedGameCode == 0) SpeakOut(1, GetRandomText(kRemarkFarewell));
        KillTempFile();
        WaitForSilence();
        if (core.LinkedGameCode == 0) {
            Farewell();
            WaitForSilence();
        }
        TableLayout().AwaitingStartClick = false;
        CheckWSEngineClosed();
        if (KeepsTheRunRecord()) IniWrite(QString::fromLatin1(kProgramSettings), QStringLiteral("LastExitOK"), -1, 99);
        pointer::SetProgramPointer(0);
        GoDoEvents();
        EndProgram();
        if (p.ExitMode == 0 && g.TerminateOffered) EndProcess(0);
    } catch (...) {
        ReportCurrentError(Where("Gamectrl:EndSession", mode));
    }
}

}  // namespace rvz
