#include "core/shutdown.h"

#include "core/diagnostics.h"
#include "core/entry.h"
#include "core/error.h"
#include "core/files.h"
#include "core/message_box.h"
#include "core/neighbours.h"
#include "core/process.h"
#include "core/programs.h"
#include "core/startup.h"
#include "core/state.h"
#include "core/tray.h"
#include "core/waiting.h"
#include "platform/events.h"
#include "platform/pointer.h"

namespace rvz {

namespace {

const QString kProgram = QString::fromLatin1(kProgramSettings);

// The preferences in memory are half way through a player change's reading (PreferencesBeingRead).
int preferencesBeingRead = 0;

// From its second step on, the close query skips a step that fails and goes on with the next:
// the program must end whatever goes wrong on the way.
template <class F>
void Step(F&& step) {
    try {
        step();
    } catch (...) {
    }
}

void AskAboutScoreboard(int& answer) {
    CoreState& s = Core();
    const NeighbourSet& n = Neighbours();
    if (!(n.gameFlow->ScoreSaveOutDated() && !n.autoModes->AutoActive() && !n.prefs->AutoRestore())) return;
    s.MessageVoice = 0;
    s.SpeechText = QStringLiteral("Save scoreboard?");
    answer = ShowMessage(QStringLiteral("Save updated scoreboard for ") + EscapeAmpersands(s.PlayerName) + QStringLiteral("?") + CrLf +
                             CrLf + QStringLiteral("(If you respond \"No\", this session will be forgotten and") +
                             CrLf + QStringLiteral("your next session will start from where this one began.)"),
                         2, QStringLiteral("Yes"), QStringLiteral("No"), {}, {}, 1,
                         QStringLiteral("Exit Zodazoda & Ruvuduz"));
    if (answer == 1) n.gameFlow->SaveScoreboard(1);
}

// The scoreboard as the close's question would save it at its default ("Yes"), for a close that
// cannot ask.
void SaveScoreboardUnasked() {
    const NeighbourSet& n = Neighbours();
    if (n.gameFlow->ScoreSaveOutDated() && !n.autoModes->AutoActive() && !n.prefs->AutoRestore()) n.gameFlow->SaveScoreboard(1);
}

// How the program ended, for the next start: -1 a normal end; after a forced end the dump file,
// and 1 only when it could be written (else the 0 of the start stays, and safe mode is offered).
// A copy without the lock leaves the record, and the dump it names, to the copy that holds it.
void RecordExit(int closeReason) {
    CoreState& s = Core();
    PrefsNeighbour& prefs = *Neighbours().prefs;
    s.DiagFilePath = ForcedEndDumpPath();
    const bool keepsRecord = KeepsTheRunRecord();
    if (closeReason > 2) {
        ClickmenuDiag(true);
        if (keepsRecord && FileExists(s.DiagFilePath)) prefs.IniWrite(kProgram, QStringLiteral("LastExitOK"), 1, 99);
    } else if (keepsRecord) {
        KillFile(s.DiagFilePath);
        prefs.IniWrite(kProgram, QStringLiteral("LastExitOK"), -1, 99);
    }
}

}  // namespace

void Farewell() {
    const NeighbourSet& n = Neighbours();
    WaitForSilence();
    if (n.sound->SpeechModeType() > 0)
        n.sound->SpeakOut(0, n.sound->GetRandomText(23));
    else
        n.sound->PlaySoundEffect(n.prefs->SoundGoodbye(), false, false);
    WaitForSilence();
    n.sound->PlaySoundEffect(n.prefs->SoundExit(), false, false);
}

void CloseAccess() {
    try {
        CoreState& s = Core();
        if (s.AccessClosed) return;
        Neighbours().mainWindow->DisableMenus();
        if (Form* main = Neighbours().mainWindow->MainForm()) main->setEnabled(false);
        s.AccessClosed = true;
    } catch (...) {
        ReportCurrentError(Where("General:CloseAccess"));
    }
}

void MainForm_QueryUnload(bool& cancel, CloseReason reason) {
    CoreState& s = Core();
    const NeighbourSet& n = Neighbours();
    const int closeReason = static_cast<int>(reason);
    try {
        // The end-of-game question holds off the user's and the program's close; the desktop's
        // close and a forced end go on, and settle the finished game as the answer "No" would.
        if (s.ShuttingDown || (n.gameFlow->EndOfGamePrompt() && closeReason <= 1)) {
            cancel = true;
            return;
        }
    } catch (...) {
        ReportCurrentError(Where("Rovavuzi:Form_QueryUnload", cancel, closeReason));
        return;
    }

    // The desktop's close and a forced end wait for no answer and no speech: the desktop does not
    // wait for long.
    if (reason == CloseReason::Forced || reason == CloseReason::SessionEnd) {
        s.ForcedEnd = true;
        Step([&] { n.sound->ShutSpeechUp(); });
    }
    bool refused = false;
    Step([&] {
        // The computer is moving: a close by the user or the program waits for the move to end.
        if (n.gameFlow->PlayStatus() == 5 && !n.online->OnlineGame() && closeReason <= 1) refused = true;
    });
    if (refused) {
        cancel = true;
        return;
    }
    if (closeReason <= 1) {
        bool sleep = false;
        Step([&] { sleep = SleepExit(); });
        if (sleep) {
            cancel = true;
            Step([] { ExittoTaskbar(); });
            return;
        }
        bool declined = false;
        Step([&] { declined = n.prefs->ExitMode() != 0; });
        if (declined) {
            cancel = true;
            return;
        }
    }
    Step([] { CloseAccess(); });
    // The close goes on under the preferences the player applied, whatever the preferences
    // window still shows.
    Step([&] { n.mainWindow->DropUnappliedPreferences(); });
    Step([&] { n.table->SetStatusBarEnabled(false); });
    if (s.PlayerName == FinishingSentinel) return;  // EndProgram has begun: let the window close

    Step([&] {
        if (n.online->OnlineGame() && n.online->AwaitingAck()) n.online->SetAwaitingAck(false);
    });
    Step([&] {
        n.online->FTPClose();
        DoEvents();
    });
    // An online game ends here, in order (the peer is told): the player's offline game set aside
    // for it comes back and is kept below as any offline game is. With nothing set aside the game
    // in memory is the session's own, and nothing of it is kept.
    bool sessionLeft = false;
    bool offlineBack = false;
    // A close by signal comes inside the waits of whatever move is under way (the busy state
    // held): the game in memory is then half way through that move.
    const bool moveUnderWay = BusyWithAMove();
    bool modeLeft = false;
    Step([&] {
        if (!n.online->OnlineGame()) return;
        sessionLeft = true;
        offlineBack = n.online->LeaveOnlineGameForClose();
    });
    Step([&] {
        // An AutoPlay game is not the player's: nothing of it is kept (the player's own was kept
        // when AutoPlay began). AutoStep and the tutorial put the player's game aside: it comes
        // back as "As Was" brings it, and is kept below as the player's own.
        if (!n.autoModes->AutoActive()) return;
        modeLeft = true;
        if (n.autoModes->AutoPlayMode())
            EndProgram();
        else
            n.autoModes->PlayersGameBack();
    });
    // Until the start has completed, the scoreboard and the game in memory are not yet the
    // player's: what is on the disk stays as it is.
    const bool playersOwn = s.StartupComplete && (!sessionLeft || offlineBack);
    // Whatever is on screen (the end-of-round window, the end-of-game question, a deal, the last
    // trick being taken in), the game is kept as the player's next answers and the Exit command
    // would keep it: an ended round and a decided game on the scoreboard, and only a game that can
    // go on left as the game in progress.
    Step([&] {
        // The game brought back from a session or a mode is at rest as it was set aside: the move
        // under way, and a round ended and not yet moved past (the end-of-round window, the
        // end-of-game question up), were the session's or the mode's, and nothing of them is
        // laid over the player's game.
        // Nor is a game settled while the player's saved game waits unread (mid-way through a
        // player change): the game in memory is then no game of the player's files.
        if (playersOwn && !n.online->OnlineGame() && !n.autoModes->AutoActive() && !sessionLeft && !modeLeft &&
            !SavedGameWaitsUnread())
            n.gameFlow->SettleRoundForClose(moveUnderWay);
    });
    Step([&] {
        if (playersOwn && n.gameFlow->ScoreSaveOutDated() && !n.online->OnlineGame() && !n.autoModes->AutoActive() &&
            n.prefs->AutoRestore())
            n.gameFlow->SaveScoreboard(1);
    });
    Step([&] { n.sound->StopMusic(); });
    // The scoreboard and the saved game are a pair the next start checks one against the other:
    // whatever ends the program, both are written or neither. A scoreboard still out of date after
    // its save could not be written, and the saved game is then left as it was.
    const auto scoreboardUnwritten = [&] {
        bool unwritten = true;
        Step([&] { unwritten = n.gameFlow->ScoreSaveOutDated() && !n.autoModes->AutoActive(); });
        return unwritten;
    };
    // The desktop's close (logout, shut-down) keeps what the Exit command keeps, as the question's
    // default would: it cannot wait for an answer.
    if ((closeReason == 0 || closeReason == 2) && playersOwn && !n.online->OnlineGame()) {
        int answer = 0;
        Step([&] {
            if (closeReason == 0)
                AskAboutScoreboard(answer);
            else
                SaveScoreboardUnasked();
        });
        Step([&] {
            if (answer == 2) return;  // "No": this session is forgotten, the saved game left as it was
            if (scoreboardUnwritten()) return;
            // An automatic game is not the player's: it is not kept.
            if (n.autoModes->AutoActive())
                DropSavedGame();
            else
                StoreOrDropSavedGame();
        });
        if (closeReason == 0) Step([&] { n.sound->SpeakOut(1, n.sound->GetRandomText(12)); });
    } else if (playersOwn) {
        // Any other end (a forced one, the program's own) asks nothing: with "AutoRestore" the
        // scoreboard was saved above, and the game in progress goes with it.
        Step([&] {
            if (!n.online->OnlineGame() && !n.autoModes->AutoActive() && n.prefs->AutoRestore() && !scoreboardUnwritten())
                StoreOrDropSavedGame();
        });
    }
    Step([&] {
        n.gameFlow->SetAwaitingStartClick(false);
        KillTempFile();
    });
    if (closeReason == 0) Step([] { Farewell(); });
    Step([&] {
        WaitForSilence();
        n.sound->CheckWSEngineClosed();
    });
    Step([&] { RecordExit(closeReason); });
    Step([] {
        pointer::SetProgramPointer(0);
        GoDoEvents();
    });
    Step([&] {
        if (closeReason >= 2 && s.TrayIconShown) {
            RemoveTrayIcon();
            DoEvents();
        }
    });
    Step([] { EndProgram(); });
    EndProcess(0);
}

void MainForm_Unload(bool& cancel) {
    try {
        if (Neighbours().gameFlow->EndOfGamePrompt() || Core().ShuttingDown) {
            cancel = true;
            return;
        }
        CloseAccess();
    } catch (...) {
        ReportCurrentError(Where("Rovavuzi:Form_Unload", cancel));
    }
}

PreferencesBeingRead::PreferencesBeingRead() { ++preferencesBeingRead; }

PreferencesBeingRead::~PreferencesBeingRead() { --preferencesBeingRead; }

void EndProgram() {
    try {
        CoreState& s = Core();
        const NeighbourSet& n = Neighbours();
        CloseAccess();
        // Nothing is written under the name of AutoPlay's skill level.
        if (s.PlayerName != FinishingSentinel) n.autoModes->RestorePlayerName();
        // The window's place and the preferences are the player's only once the start has read
        // them: an end before that (the player quits at a box of the start) writes nothing for the
        // player.
        if (s.StartupComplete && s.PlayerName != FinishingSentinel && !s.PlayerName.isEmpty()) {
            // A player change that has not yet read the arriving player's preferences ends as the
            // departing player, whose preferences these are: his window place, his copy (none
            // while the reading is half way), and he the last player again. His game and
            // scoreboard were settled as he left, and the arriving player's files wait as they
            // were.
            if (!s.DepartingPlayer.isEmpty()) {
                s.PlayerName = s.DepartingPlayer;
                n.prefs->IniWriteString(kProgram, QStringLiteral("LastPlayer"), s.PlayerName, {});
            }
            int left = -1, top = -1;
            const Form* main = n.mainWindow->MainForm();
            if (main && main->GetWindowState() == WindowState::Normal && main->Left() > 0 && main->Top() > 0) {
                left = main->Left();
                top = main->Top();
            }
            n.prefs->IniWrite(s.PlayerName, QStringLiteral("LastMainLeft"), left, -999);
            n.prefs->IniWrite(s.PlayerName, QStringLiteral("LastMainTop"), top, -999);
            // The copy holds what the player applied: an end that came with the preferences
            // window up (or a click in it while the close waited) leaves out what it still holds.
            n.mainWindow->DropUnappliedPreferences();
            if (!n.prefs->SafeModeActive() && preferencesBeingRead == 0) n.prefs->BackupPrefs();
        }
        // From here nothing more is written for the player.
        s.PlayerName = FinishingSentinel;
        s.MustWait = false;
        if (n.online->OnlineGame()) n.online->IPLinkPrepareDrop(false);
        n.online->IPClose();
        n.sound->WaitForQuiet();
        if (n.sound->EngineInstalled(3)) n.sound->ReleaseVoices();
        s.ShuttingDown = true;
        n.mainWindow->DisableTimers();
        n.online->SetHostWaitingTimerEnabled(false);
        n.sound->SetEventCatcherEnabled(false);
        n.mainWindow->UnloadConfig();
        n.sound->CloseMuteCheck();
        if (s.LinkedGameCode > 0) WaitforLinkedProgram();
        // The main window refuses: it stays until the process ends.
        UnloadAllForms(CloseReason::Program);
        DoEvents();
        s.ProgramFinished = true;
    } catch (...) {
        ReportCurrentError(Where("General:EndProgram"));
    }
}

}  // namespace rvz
