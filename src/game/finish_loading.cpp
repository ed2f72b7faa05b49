#include "game/finish_loading.h"

#include "audio/chat_lines.h"
#include "audio/speech_output.h"
#include "core/drawing.h"
#include "core/entry.h"
#include "core/error.h"
#include "core/files.h"
#include "core/message_box.h"
#include "core/neighbours.h"
#include "core/pointer.h"
#include "core/postload.h"
#include "core/startup.h"
#include "core/state.h"
#include "core/waiting.h"
#include "display/animation/auto_pointer.h"
#include "display/animation/gesture.h"
#include "display/table/boxes.h"
#include "display/table/status_bar_draw.h"
#include "display/table/table_link.h"
#include "game/cut.h"
#include "game/game_flow.h"
#include "game/neighbours.h"
#include "game/play_status.h"
#include "game/round_setup.h"
#include "game/rules_panels.h"
#include "model/auto_state.h"
#include "model/link_state.h"
#include "model/parameters.h"
#include "model/state.h"
#include "platform/forms.h"
#include "platform/registry.h"
#include "prefs/state.h"
#include "prefs/typed_access.h"
#include "scoring/banners.h"
#include "scoring/player_switch.h"
#include "scoring/score_sheet.h"

namespace rvz {

namespace {

const QString kProgram = QString::fromLatin1(kProgramSettings);
constexpr int kWelcomeTutorial = 2;
constexpr int kHelpDixChanges = 6600;
// Remark situation: the greeting of a resumed game.
constexpr int kRemarkResumed = 24;

bool IsFirstRun() { return IniReadInteger(kProgram, QStringLiteral("FirstRun"), -1) != 0; }

// The first run's welcome with the offer of the tutorial and, for the default name, of a new one.
void Welcome() {
    GameState& g = Game();
    const QString text = QStringLiteral("As this is the first time that you have played ") + GameTitleInText + QStringLiteral(", you") +
                         CrLf + QStringLiteral("might care to use the tutorial feature and see a game in action") + CrLf +
                         QStringLiteral("with step by step explanations.") + CrLf + CrLf +
                         QStringLiteral("In any case, you may click on the \"?\" button in the status bar") + CrLf +
                         QStringLiteral("at any point in order to see what you may do and how to do it.");
    g.WelcomeChoice = ShowMessage(text, 5, QStringLiteral("Skip"), QStringLiteral("Tutorial"), {}, {}, kWelcomeTutorial,
                                  QStringLiteral("Welcome To ") + GameTitle);
    if (Core().PlayerName != QLatin1String("Player")) return;
    const QString rename = QStringLiteral("One other thing before we get started... ") + CrLf + CrLf +
                           QStringLiteral("The default player name in ") + GameTitleInText + QStringLiteral(" is \"Player\".") + CrLf +
                           QStringLiteral("If you would like to make this more personal now,") + CrLf +
                           QStringLiteral("You may click the Rename button now.") + CrLf + CrLf +
                           QStringLiteral("(You can change it now or later via the Player menu)");
    if (ShowMessage(rename, 5, QStringLiteral("Rename"), QStringLiteral("Skip"), {}, {}, 1, QStringLiteral("Welcome To ") + GameTitle) == 1)
        GameNeighbours().menus->clickmenuchangename();
}

// Told once to a returning player: what this version changed in the rules.
void NotifyRuleChanges() {
    const QString text =
        QStringLiteral("This version of Rovavuzi includes changes from the previous version") + CrLf +
        QStringLiteral("that you used in the following respects:") + CrLf + CrLf +
        QStringLiteral(" - You may also play the game of Rorizid (see rule preferences)") + CrLf +
        QStringLiteral("- The \"Dix Alone\" melding preference is reversed and replaced with") + CrLf +
        QStringLiteral("   \"Dix Accompanied\" (Your preference has been adjusted accordingly)") + CrLf +
        QStringLiteral("- There is no requirement to meld an unexchanged Dix, it will be scored") + CrLf +
        QStringLiteral("   automatically when it is played") + CrLf +
        QStringLiteral("- You may only play online with a user who also has version 14.4 (or later).") + CrLf + CrLf +
        QStringLiteral("These changes were implemented to better adhere to the majority of") + CrLf +
        QStringLiteral("Rovavuzi and Rorizid rule sources.") + CrLf + CrLf +
        QStringLiteral("Press \"Help\" for more detail about the Dix operation changes.");
    if (ShowMessage(text, 1, QStringLiteral("Help"), QStringLiteral("OK"), {}, {}, 1,
                    GameTitle + QStringLiteral(" - Notification Of Rule Changes")) == 1)
        Neighbours().mainWindow->ShowHelp(kHelpDixChanges);
}

void ShowTipWhenWanted() {
    if (Prefs().ShowTipOfTheDay != 0) GameNeighbours().menus->DisplayTip();
}

// A game saved while the opponent was to move (the session ended during its turn) goes on with
// that turn: in the stock phase the take it still owes after winning a trick (its melds first),
// or the player's take when it has taken already; else its play, a follow or a lead.
void ResumeOpponentsTurn() {
    GameState& g = Game();
    const int dealSize = GetDealSize();
    const bool trickOpen = g.PlayedCount % 2 != 0;
    if (g.PlayPhase == 1 && !trickOpen && g.OpponentHandCount < dealSize) {
        g.OpponentAction = 2;
    } else if (g.PlayPhase == 1 && !trickOpen && g.PlayerHandCount < dealSize) {
        g.TrickLeader = kOpponentSide;
        g.WhoseTurn = kPlayerSide;
        SetPlayStatus(kStatusPlayerTakes);
        AutoMouseToDeck();
        return;
    } else {
        g.OpponentAction = 3;
    }
    OpponentsTurnFromRest(*GameFlow().opponent);
}

// The resumed game goes on where it was saved.
void ContinueResumedGame() {
    SpeakOut(0, GetRandomText(kRemarkResumed));
    DeckBox().SetEnabled(true);
    ShowTipWhenWanted();
    if (Game().PlayStatus == kStatusAfterDeal) {
        // Kept as its deal waited for the first move: the program is busy with the deal again.
        Core().MustWait = true;
        GoOnFromTheDeal();
        return;
    }
    if (Game().PlayStatus == kStatusOpponentMoves && !LinkState().OnlineGame) {
        ClearMustWait();
        ResumeOpponentsTurn();
        return;
    }
    if (Game().PlayStatus == 2)
        AutoMouseToDeck();
    else
        AutoMouseToPlayer();
    ClearMustWait();
}

// AutoStart: the first round is dealt at once.
void DealAtOnce() {
    TableLayoutLink& table = TheTableLayoutLink();
    Neighbours().mainWindow->StartMenusEnabled(true);
    DeckBox().SetVisible(true);
    table.ShowButtons(0);
    ClearCounters();
    StatusBar().SetVisible(true);
    CheckScoremasts();
    ShowTipWhenWanted();
    StartRound(true);
    ClearMustWait();
}

// The start button waits on the status bar, with the window shown.
void AwaitStartButton() {
    TableLayoutLink& table = TheTableLayoutLink();
    if (Prefs().StatusScores) CheckScoremasts();
    table.ShowStartButton(true);
    DeckBox().SetVisible(true);
    StatusBar().SetVisible(true);
    CheckScoremasts();
    ClearMustWait();
    ShowMainWindowForPlay();
    ShowTipWhenWanted();
}

}  // namespace

void FinishLoading() {
    try {
        CoreState& core = Core();
        GameState& g = Game();
        TableLayoutLink& table = TheTableLayoutLink();
        PrefsState& p = Prefs();

        if (Form* main = Neighbours().mainWindow->MainForm(); main && main->isVisible()) main->raise();
        SetMousePointer(pointercode::Normal);
        if (core.CommandLine == QLatin1String("newfilecreated")) {
            g.WelcomeChoice = ShowMessage(QStringLiteral("New ") + GameTitleInText + QStringLiteral(" scoreboard created for ") +
                                              EscapeAmpersands(core.NextPlayerName),
                                          1, QStringLiteral("OK"), {}, {}, {}, 1, GameTitle);
        }
        const bool firstRun = IsFirstRun();
        if (firstRun) Welcome();

        g.NoCardPlayedYet = true;
        if (!core.ResumingGame) g.StockPointer = 1;
        table.SetResizeInProgress(false);
        MouseInhibit(false);
        ReportResumeFailure(Core().ResumeResult, Core().ResumeKeptAs);
        KillFile(StartupLogPath());
        if (PictureBox& mat = TableMat(); !mat.Visible()) {
            mat.SetVisible(true);
            Effect3D(mat, true, false);
        }
        RedrawScoresheet();
        ShowRules();

        if (!firstRun && IniReadInteger(kProgram, QStringLiteral("V14Checked"), 0) == 0) NotifyRuleChanges();
        {
            registry::Batch marks;  // one replace of the settings file
            IniWrite(kProgram, QStringLiteral("V14Checked"), true, 9999);
            IniWrite(kProgram, QStringLiteral("FirstRun"), 0, 9999);
            GameNeighbours().menus->SetTreeEquivs();
            if (p.ShowTipOfTheDay == -999) {
                p.ShowTipOfTheDay = -1;
                IniWrite(core.PlayerName, QStringLiteral("ShowTipOfTheDay"), p.ShowTipOfTheDay, -999);
            }
        }

        if (core.ResumingGame)
            ContinueResumedGame();
        else if (p.AutoStart)
            DealAtOnce();
        else
            AwaitStartButton();
        Neighbours().mainWindow->SetMouseTimerEnabled(true);

        if (g.WelcomeChoice == kWelcomeTutorial) {
            AutoState().AutoPlayMode = false;
            AutoState().TutorialMode = true;
            GameNeighbours().autoModes->EnactAutoPlay(true);
        }
    } catch (...) {
        ReportCurrentError(Where("Gamectrl:FinishLoading"));
    }
}

void ClickButtonToStart() {
    try {
        CoreState& core = Core();
        GameState& g = Game();
        TableLayoutLink& table = TheTableLayoutLink();
            core.MustWait = true;
        TableLayout().AwaitingStartClick = false;
        // A new game's set-up waits for the button: clearing AwaitingStartClick ends its wait. Not
        // so the press of AutoStep or the tutorial begun at that button: the wait can end only
        // after the mode that runs inside it, so the mode's round is dealt here.
        if (TableLayout().WaitingForStart && !AutoState().AutoStartPress) {
            table.RedrawStatusBar(true);
            core.MustWait = false;
            return;
        }
        if (!AutoState().AutoStartPress) {
            Neighbours().mainWindow->StartMenusEnabled(true);
            if (!AutoState().AutoActive) MovePointerOffButton();
            ClearStatusBar();
            if (Prefs().StatusScores) CheckScoremasts();
            table.ShowButtons(0);
        }
        g.StartButtonDeal = true;
        g.RedealInProgress = true;
        StartRound(false);
        core.MustWait = false;
        g.RedealInProgress = false;
    } catch (...) {
        ReportCurrentError(Where("Gamectrl:ClickButtonToStart"));
    }
}

}  // namespace rvz
