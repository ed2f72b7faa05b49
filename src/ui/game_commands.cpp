/*
 * Runs the Game menu: opening it refreshes the captions and the blocked flag, and its commands
 * restart, redeal or replicate a game or leave the program. A command that deals checks the
 * blocked flag first, then asks the player unless the question is waived, and only then touches
 * the scoresheet, the seed or the cards. Exit and Terminate share one path, Terminate setting the
 * exit preference aside for the length of the call. Each command catches its own errors and
 * reports them under its name.
 */
#include "ui/game_commands.h"

#include "core/error.h"
#include "core/message_box.h"
#include "core/neighbours.h"
#include "core/process.h"
#include "core/state.h"
#include "core/system.h"
#include "core/tray.h"
#include "display/table/backgrounds.h"
#include "display/table/table_link.h"
#include "game/end_session.h"
#include "game/round_setup.h"
#include "model/auto_state.h"
#include "model/game_seed.h"
#include "model/link_state.h"
#include "model/state.h"
#include "prefs/state.h"
#include "saved/restart_form.h"
#include "saved/state.h"
#include "scoring/scoreboard_file.h"
#include "ui/menu_bar.h"
#include "ui/menus_availability.h"

namespace rvz {

namespace {

// Menu commands ring the bell and do nothing while they are blocked.
bool Blocked() {
    if (!Core().MenuCommandsBlocked) return false;
    SoundBell();
    return true;
}

QString Num(int n) { return QString::number(n); }

// A new game dealt by the game flow, the deal not stopping at the start button meanwhile.
void Redeal(bool replay) {
    GameState& g = Game();
    // The flag has to span the whole deal. If the deal throws, the line that clears it is skipped,
    // so the callers' catch blocks clear it as well.
    g.RedealInProgress = true;
    InitiateRedeal(replay);
    g.RedealInProgress = false;
}

}  // namespace

// Callers go ahead only on 1, the answer for "Yes"; the switched-off question returns the same 1,
// so they need no second case.
int ConfirmGameCommand(const char* title) {
    if (Prefs().NoRUSure) return 1;
    return ShowMessage(QStringLiteral("Are You Sure?"), 2, QStringLiteral("Yes"), QStringLiteral("No"), {}, {}, 1,
                       QString::fromLatin1(title));
}

void ClickmenuGame() {
    try {
        Neighbours().sound->ResetSpeechActions();
        // Without registered menus there is nothing to caption, yet the speech actions have been
        // reset by then.
        if (!MenusRegistered()) return;
        MainMenus& m = Menus();
        const GameState& g = Game();
        m.menuRestartRound.SetEnabled(!LinkState().OnlineGame && !TableLayout().AwaitingStartClick);
        // In round 1 the click replays that round directly, so the caption names it; later it
        // opens a window, hence the dots.
        m.menuRestartRound.SetCaption(g.RoundNumber == 1 ? QStringLiteral("Restart Round ") + Num(g.RoundNumber)
                                                         : QStringLiteral("Restart Round..."));
        m.menuRestartgame.SetCaption(QStringLiteral("Restart Game ") + Num(g.GameNumber));
        m.menuDeal.SetCaption(QStringLiteral("Redeal Fresh Game ") + Num(g.GameNumber));
        // With GameNumber 5 this reads "Replicate Game 4 As Game 5".
        m.menuReplicate.SetCaption(QStringLiteral("Replicate Game ") + Num(g.GameNumber - 1) + QStringLiteral(" As Game ") +
                                   Num(g.GameNumber));
        // Offered as the previous game's record stands now (a scoreboard read or a mode's game
        // may have changed it since the last check).
        CheckGameMenu();
        m.MenuQuit.SetCaption(m.menuTerminate.Visible() ? QStringLiteral("E&xit (Sleep)") : QStringLiteral("E&xit"));
        const CoreState& c = Core();
        // A snapshot taken as the menu opens: the commands test this flag and not the three
        // conditions behind it.
        Core().MenuCommandsBlocked = c.InDoEvents || c.MustWait || AutoState().AutoActive;
    } catch (...) {
        ReportCurrentError(Where("Menus:ClickmenuGame"));
    }
}

void menuRestartRound_Click() {
    try {
        if (Blocked()) return;
        if (Game().RoundNumber == 1) {
            // The called command repeats the blocked check and asks the question itself, so
            // neither is doubled for the player here.
            ClickmenuRestartRound(false);
        } else {
            Saved().RestartFormMode = kRestartRound;
            ShowRestart(kRestartRound);
        }
    } catch (...) {
        ReportCurrentError(Where("Rovavuzi:menuRestartRound_Click"));
    }
}

void ClickmenuRestartRound(bool noConfirm) {
    try {
        if (Blocked()) return;
        // noConfirm waives the question only; the blocked check above still applies.
        if (!noConfirm && ConfirmGameCommand("Restart Round") != 1) return;
        DoRoundRestart();
    } catch (...) {
        ReportCurrentError(Where("Menus:ClickmenuRestartRound", noConfirm));
    }
}

void ClickmenuRestartGame() {
    try {
        if (Blocked()) return;
        if (ConfirmGameCommand("Restart Game") != 1) return;
        // Cleared only after the "Yes", so that a refusal leaves the scoresheet as it was.
        ClearScoresheet();
        Redeal(false);
    } catch (...) {
        Game().RedealInProgress = false;
        ReportCurrentError(Where("Menus:ClickmenuRestartGame"));
    }
}

void ClickmenuDeal() {
    try {
        if (Blocked()) return;
        if (ConfirmGameCommand("Redeal Fresh Game") != 1) return;
        ClearScoresheet();
        // This is the step that sets a fresh game apart from Restart Game: the seed must be gone
        // before the deal, or the deal would find the old one.
        ForgetGameSeed();
        Redeal(false);
    } catch (...) {
        Game().RedealInProgress = false;
        ReportCurrentError(Where("Menus:ClickmenuDeal"));
    }
}

void ClickmenuReplicate() {
    try {
        if (Blocked()) return;
        const double seed = GetPreviousSeed();
        // Tested before the question, so the player isn't asked to confirm a game that cannot be
        // dealt.
        if (GetPreviousPack() == 0) {
            SoundBell();
            ShowMessage(QStringLiteral("The previous game is not replicable because it was") + NewLine +
                            QStringLiteral("played with an earlier version."),
                        1, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Replicate Previous Game"));
            return;
        }
        if (ConfirmGameCommand("Replicate Previous Game") != 1) return;
        ReplicateGame(seed);
    } catch (...) {
        ReportCurrentError(Where("Menus:ClickmenuReplicate"));
    }
}

void clickmenuQuit() {
    try {
        CoreState& c = Core();
        if (c.MenuCommandsBlocked && !LinkState().OnlineGame) {
            SoundBell();
            return;
        }
        // Read once, so that both branches below decide on the same answer.
        const bool sleep = SleepExit();
        if (Neighbours().prefs->ExitMode() == 0 && !sleep) {
            EndSession(kOrdinaryExit);
            // EndSession also returns when the player goes back to the game; ProgramFinished tells
            // the two cases apart.
            if (c.ProgramFinished) EndProcess(0);
        } else if (sleep) {
            // No linked game exists to hand over to: sleep.
            ExittoTaskbar();
        }
        c.LinkedGameCode = 0;
    } catch (...) {
        ReportCurrentError(Where("Menus:clickmenuQuit"));
    }
}

void ClickmenuTerminate() {
    try {
        PrefsState& p = Prefs();
        const int kept = p.ExitMode;
        // Zero is the value clickmenuQuit needs to take its session-ending branch.
        p.ExitMode = 0;
        // Exit refuses while blocked: the session's end then runs here, so that nothing is lost
        // unasked.
        const bool refused = Core().MenuCommandsBlocked && !LinkState().OnlineGame;
        try {
            clickmenuQuit();
        } catch (...) {
            p.ExitMode = kept;
            throw;
        }
        // Put back before the session's end below, which thus sees the player's own setting.
        p.ExitMode = kept;
        // Runs only when clickmenuQuit turned back at its blocked check, so the session's end
        // isn't run a second time after an ordinary exit.
        if (refused) EndSession(kOrdinaryExit);
        if (Core().ProgramFinished) EndProcess(0);
    } catch (...) {
        ReportCurrentError(Where("Menus:ClickmenuTerminate"));
    }
}

}  // namespace rvz
