#include "automode/autoplay.h"

#include "automode/narration.h"
#include "automode/state.h"
#include "automode/steps.h"
#include "automode/tutorial_layout.h"
#include "core/error.h"
#include "core/files.h"
#include "core/message_box.h"
#include "core/neighbours.h"
#include "core/pointer.h"
#include "core/startup.h"
#include "core/state.h"
#include "core/waiting.h"
#include "display/animation/animation_state.h"
#include "display/animation/auto_pointer.h"
#include "display/animation/float_card.h"
#include "display/cards/hand_drawing.h"
#include "display/cards/hand_layout.h"
#include "display/table/backgrounds.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/status_bar_buttons.h"
#include "display/table/status_bar_draw.h"
#include "display/table/table_link.h"
#include "game/finish_loading.h"
#include "game/hint_action.h"
#include "game/neighbours.h"
#include "game/play_status.h"
#include "game/rules_panels.h"
#include "model/auto_state.h"
#include "model/score_records.h"
#include "model/state.h"
#include "platform/events.h"
#include "platform/folders.h"
#include "prefs/catalogue.h"
#include "prefs/read_options.h"
#include "prefs/state.h"
#include "prefs/typed_access.h"
#include "rules/hint.h"
#include "rules/search_state.h"
#include "saved/backups.h"
#include "saved/turn_files.h"
#include "saved/undo_snapshots.h"
#include "scoring/banners.h"
#include "scoring/neighbours.h"
#include "scoring/player_switch.h"
#include "scoring/players.h"
#include "scoring/score_sheet.h"
#include "scoring/scoreboard_file.h"
#include "scoring/switch_form.h"

#include <QFileInfo>

#include <functional>
#include <optional>

namespace rvz {

namespace {

enum class Mode { Tutorial, AutoPlay, AutoStep };

// Status codes of the message field in the automatic modes.
constexpr int kCodeStopped = 1;
constexpr int kCodeReady = 13;
constexpr int kCodeEndOfAutoPlay = 15;
constexpr int kCodeModeStarting = 1001;
constexpr int kCodeModePaused = 1002;
// Status-bar items: the auto-mode buttons (stop and step).
constexpr int kAutoButtons = 3;
constexpr int kStepButton = 2;
// The pace of AutoStep and AutoPlay when the player stored none.
constexpr int kDefaultPace = 1000;
// The pace the player stored; a number outside the speed buttons' range reads as the default.
int StoredPace() {
    const PrefEntry& row = *FindPref(&PrefsState::AutoPlaySpeed);
    return NumberInRange(row, IniReadInteger(Core().PlayerName, QString::fromUtf8(row.name), kDefaultPace), kDefaultPace);
}
// The skill at which AutoStep and the tutorial play the human's hand.
constexpr int kTopSkill = 5;
// The window grows by the underbar's band, in pixels.
constexpr int kUnderbarBand = 100;

// What one start remembers and the finish puts back.
struct Remembered {
    bool waitedAtEntry = false;
    bool quickDisplay = false;
    bool noAnimation = false;
    bool quickDeal = false;
    bool noRoundInPlay = false;
    bool quickDisplayActive = false;
    // The player's game as its stored record does not hold it: the phase (for a start that is
    // refused). (Its seed comes back with the game read back: the scoreboard names it.)
    int playPhase = 0;
    // The tutorial's: the player's options in force as it began, applied or stored alike, which
    // come back in place of its standard ones (and with them the window size and the cards).
    std::optional<OptionsInForce> options;
};

// The remembered values of the mode that is running (null while none is), for the end of the
// program meanwhile.
const Remembered* running = nullptr;

// While a start's call runs (to the end of its finish), its remembered values are the running
// ones; a stop request's call leaves them.
class RunningMode {
public:
    RunningMode(const Remembered& r, bool start) : start_(start) {
        if (start_) running = &r;
    }
    ~RunningMode() {
        if (start_) running = nullptr;
    }
    RunningMode(const RunningMode&) = delete;
    RunningMode& operator=(const RunningMode&) = delete;

private:
    bool start_;
};

Mode ChosenMode() {
    const AutoModeState& a = AutoState();
    if (a.TutorialMode) return Mode::Tutorial;
    return a.AutoPlayMode ? Mode::AutoPlay : Mode::AutoStep;
}

// AutoStep and the tutorial play on the player's scoreboard: a copy of it is put aside, to be read
// back at the end with the counts of what was saved as they were.
void PutScoreboardAside() {
    AutoplayState& t = Autoplay();
    const ScoreState& s = Scores();
    t.AsideSavedGameCount = s.SavedGameCount;
    t.AsideSavedRoundCount = s.SavedRoundCount;
    t.AsideScoreboardDirty = s.ScoreboardDirty;
    SaveScoreboard(kAutoModeScoreboard);
    t.ScoreboardAside = QFileInfo::exists(AutoModeScoreboardFile(Core().PlayerName));
}

// The scoreboard as the mode found it: the copy put aside (then deleted), or failing one the
// player's own file; AutoPlay's scoreboard under the skill level's name is never written, so a
// missing one is not read.
void ReadScoreboardBack(Mode mode) {
    AutoplayState& t = Autoplay();
    ResetScoreboard(kPlayerScoreboard);
    if (t.ScoreboardAside) {
        const QString copy = AutoModeScoreboardFile(Core().PlayerName);
        ReadScoreboard(kAutoModeScoreboard);
        ScoreState& s = Scores();
        s.SavedGameCount = t.AsideSavedGameCount;
        s.SavedRoundCount = t.AsideSavedRoundCount;
        s.ScoreboardDirty = t.AsideScoreboardDirty;
        KillFile(copy);
        t.ScoreboardAside = false;
    } else if (mode != Mode::AutoPlay || QFileInfo::exists(folders::ResolveCase(ScoreboardFile(Core().PlayerName)))) {
        ReadScoreboard(kPlayerScoreboard);
    }
}

// "As Is": the game goes on as the mode played it and is the player's. Nothing set aside stays
// to come back later (a copy left behind would be taken for the player's game at the end of a
// later mode), and the player's files take the game as played, as the end would keep it.
void KeepGameAsPlayed() {
    AutoplayState& t = Autoplay();
    if (t.ScoreboardAside) KillFile(AutoModeScoreboardFile(Core().PlayerName));
    t.ScoreboardAside = false;
    if (FileExists(BackupPath(kAutoStepCopy))) KillFile(BackupPath(kAutoStepCopy));
    // The game as played is the player's from now on: a saved game left unread gives way to it.
    SavedGameNoLongerWaits();
    KeepPlayersGame();
}

// The game as it was, from the copy the mode set aside (AutoStep's menu command writes it, the
// tutorial at its start), which is deleted only once it has been read back (a copy that does not
// read stays, and the player is told where). AutoPlay writes no copy and reads none.
void ReadGameBack(Mode mode) {
    if (mode == Mode::AutoPlay) return;
    const QString copy = BackupPath(kAutoStepCopy);
    const int result = ReadBackup(kAutoStepCopy);
    if (result == kBackupRestored || result == kNothingToResume) {
        KillFile(copy);
        return;
    }
    const bool tutorial = mode == Mode::Tutorial;
    ShowMessage(QStringLiteral("Your game as it was could not be read back, so it goes on as ") +
                    (tutorial ? QStringLiteral("the tutorial") : QStringLiteral("AutoStep")) + QStringLiteral(" left it.") + CrLf +
                    CrLf + QStringLiteral("The game as it was is kept in the file") + CrLf + EscapeAmpersands(copy),
                2, QStringLiteral("OK"), {}, {}, {}, 1, GameTitle + (tutorial ? QStringLiteral(" Tutorial") : QStringLiteral(" AutoStep")));
}

// The start every mode shares.
void StartCommon(Remembered& r) {
    AutoModeState& a = AutoState();
    GameState& g = Game();
    const PrefsState& p = Prefs();
    for (int i = 0; i <= 6; ++i) a.AutoStepStates[i] = 0;
    // The player's game keeps its phase until the mode deals its own (from phase 0): a start that
    // is refused leaves the game as it was, and a game stored meanwhile holds its real phase.
    r.playPhase = g.PlayPhase;
    Autoplay().ScenarioTrackCount = 0;
    AddRuleNote(0);
    AddOperationNotes(0);
    a.TutorialSkipping = false;
    a.BriefOverviewShown = false;
    a.AutoFullSpeed = false;
    a.AutoDisplayQuiet = false;
    r.quickDisplay = p.QuickDisplay;
    r.noAnimation = p.NoAnimation;
    r.quickDeal = p.QuickDeal;
    r.noRoundInPlay = g.NoRoundInPlay;
    a.AutoStepPaused = false;
    a.AutoStepRequested = false;
    a.AutoNoPause = false;
    Neighbours().mainWindow->DisableMenus();
}

// AutoPlay is not started after all: nothing is played, the game is the player's as it was, and
// play waits where it waited.
void NothingPlayed(const Remembered& r) {
    Game().PlayPhase = r.playPhase;
    AutoState().AutoSessionOn = false;
    TableLayout().AwaitingStartClick = r.waitedAtEntry;
    if (r.waitedAtEntry) AutoMouseToStart();
    ClearMustWait();
}

// AutoPlay's start: the scoreboard and the game in progress settled, the auto player chosen, the
// score sheet and counters fresh, the skill level's name. False when no level was chosen.
bool StartAutoPlay(Remembered& r) {
    CoreState& core = Core();
    AutoModeState& a = AutoState();
    GameState& g = Game();
    PrefsState& p = Prefs();

    // The game in progress is kept as the saved game, which holds no unfinished part of a turn (a
    // meld laid this turn goes back to the hand): the player is told first, as the exit tells it,
    // and may stay with the game.
    if (const QString note = UnfinishedTurnNote(); !note.isEmpty()) {
        core.MessageVoice = 0;
        if (ShowMessage(QStringLiteral("Your game in progress is kept, and comes back when AutoPlay ends.") + note, 2,
                        QStringLiteral("OK"), QStringLiteral("Cancel"), {}, {}, 1, QStringLiteral("Initiating AutoPlay")) != 1) {
            NothingPlayed(r);
            return false;
        }
    }
    int answer = 0;
    if (ScoreSaveOutDated()) {
        if (p.AutoRestore) {
            answer = 1;
        } else {
            core.MessageVoice = 0;
            core.SpeechText = QStringLiteral("Save scoreboard?");
            answer = ShowMessage(QStringLiteral("Save updated scoreboard for ") + EscapeAmpersands(core.PlayerName) + QStringLiteral("?"),
                                 2, QStringLiteral("Yes"), QStringLiteral("No"), {}, {}, 1, QStringLiteral("Initiating AutoPlay"));
        }
        if (answer == 1) SaveScoreboard(kPlayerScoreboard);
    }
    // The game in progress is kept as the saved game, to come back at the end.
    SettleSavedGame(answer != 2 && p.AutoRestore && !g.NoRoundInPlay);

    a.AutoPlayerSkill = -1;
    Players().SwitchFormMode = 0;
    PrepareSwitchForm();
    FormInstance<SwitchForm>().Show(true);
    if (a.AutoFullSpeed) {
        p.QuickDisplay = true;
        p.NoAnimation = true;
        p.QuickDeal = true;
    }
    if (a.AutoPlayerSkill == -1) {
        NothingPlayed(r);
        return false;
    }
    g.PlayPhase = 0;
    p.AutoPlaySpeed = a.AutoFullSpeed ? 0 : StoredPace();

    DrawButtonDown(kMeldCounter);
    ClearScoresheet();
    ClearStatusBar();
    WriteToScoreSheet(kSheetHeading, 0, 0);
    if (PictureBox* sheet = TableBoxes().picScoresheet) {
        const double middle = sheet->ScaleWidth() / 2.0;
        sheet->Line(middle, sheet->TextHeight(QStringLiteral("Hg")), middle, sheet->ScaleHeight(), sheet->ForeColor());
    }

    ScoreState& s = Scores();
    s.PlayerGamesWon = 0;
    s.OpponentGamesWon = 0;
    s.RoundCount = 0;
    ResetGameTotals();

    Autoplay().SavedPlayerName = core.PlayerName;
    core.PlayerName = SkillNames(a.AutoPlayerSkill);
    CheckScoremasts();
    g.GameNumber = 1;
    ScoringNeighbours().menus->CheckGameMenu();
    g.RoundNumber = 1;
    g.PlayerGameTotal = 0;
    g.OpponentGameTotal = 0;
    return true;
}

// The start of the mode chosen; false when AutoPlay was given no level (nothing is played).
bool StartPerMode(Mode mode, Remembered& r) {
    AutoModeState& a = AutoState();
    PrefsState& p = Prefs();
    switch (mode) {
        case Mode::Tutorial:
            r.options = KeepOptionsInForce();
            // The game in progress is set aside beside the player's files, as AutoStep's is: the
            // player's saved game stays the one that goes with the player's scoreboard.
            KeepPlayersGame();
            PutScoreboardAside();
            WriteBackup(kAutoStepCopy);
            p.AutoPlaySpeed = kTutorialPace;
            // Help, and what only shows the game, stay usable while the tutorial plays.
            Neighbours().mainWindow->EnableHelpMenu();
            Core().MenuCommandsBlocked = false;
            return true;
        case Mode::AutoPlay: return StartAutoPlay(r);
        case Mode::AutoStep:
            KeepPlayersGame();
            PutScoreboardAside();
            ShowStatusDisplay(kCodeModeStarting);
            a.AutoPlayerSkill = kTopSkill;
            p.AutoPlaySpeed = StoredPace();
            Neighbours().mainWindow->EnableHelpMenu();
            Core().MenuCommandsBlocked = false;
            return true;
    }
    return true;
}

// The table of AutoStep and the tutorial: their buttons, the opening box and, when play waited for
// the start button, AutoStep's first round dealt by the mode's own press of it. The tutorial never
// presses it: that would deal the player's next round under the player's options; its own fresh
// game is dealt once the standard options are in force (TutorialBegins).
void TableForStepOrTutorial(Mode mode, Remembered& r) {
    AutoModeState& a = AutoState();
    GameState& g = Game();
    TableLayoutLink& table = TheTableLayoutLink();
    if (mode == Mode::AutoStep) a.AutoStepPaused = true;
    a.AutoDisplayQuiet = false;
    ClearButtonArea();
    DrawButtonUp(kAutoButtons);
    a.AutoButtonsShown = true;
    r.quickDisplayActive = g.QuickDisplayActive;
    if (r.waitedAtEntry) {
        ClearStatusBar();
        DrawButtonUp(kStartButton);
        RefreshStatusBar();
        TableLayout().AwaitingStartClick = false;
        table.RedrawStatusBar(true);
        g.StatusDisplayText = mode == Mode::Tutorial ? QStringLiteral("Tutorial - Preparing...") : QStringLiteral("AutoStep - Preparing...");
        DrawButtonDown(kMessageField);
        DrawButtonDown(kStockCounter);
        Core().MessageVoice = 0;
        ShowAutoStepStart();
        if (mode == Mode::AutoStep) {
            a.AutoStartPress = true;
            ClickButtonToStart();
            a.AutoStartPress = false;
        }
    } else {
        DrawButtonDown(kStockCounter);
        DrawButtonDown(kRoundCounter);
        DrawButtonDown(kTrickCounter);
        a.AutoButtonsShown = false;
        if (mode == Mode::Tutorial)
            DrawButtonUp(kStopButton);
        else
            table.ShowButtons(0);
    }
    g.WhoseTurn = kPlayerSide;
    ShowStatusDisplay(kCodeModePaused);
    if (!r.waitedAtEntry) {
        Core().MessageVoice = 0;
        ShowAutoStepStart();
    }
    if (mode == Mode::AutoStep) PointAtStepButton(1);
}

// AutoPlay's table: the stop on the action button, a fresh scoreboard for the skill level's name,
// the first round dealt.
void TableForAutoPlay(Remembered& r) {
    GameState& g = Game();
    PointAtStartButton();
    DrawButtonUp(kStopButton);
    ResetScoreboard(kPlayerScoreboard);
    ChangePlayers(kAutomaticTakesOver);
    ResetScoreboard(kPutAsideScoreboard);
    if (PictureBox* opponent = TableBoxes().OpponentArea) opponent->SetVisible(true);
    SetPlayStatus(kStatusSettingUp);
    DisplayGameCounter();
    ShowStatusDisplay(kCodeReady);
    g.GameLeader = kPlayerSide;
    g.WhoseTurn = kPlayerSide;
    r.quickDisplayActive = g.QuickDisplayActive;
    g.QuickDisplayActive = false;
    Scoresheet().SetVisible(true);
    ShowRules();
    SetPlayStatus(kStatusPlayerPlays);
}

// The tutorial's own fresh game under the standard options, wherever play stood (a round under way
// or the start button waiting for the next), then (once a run) the overview.
void TutorialBegins() {
    ClearOptions();
    // Its narration and its rule notes are rovavuzi's: so are the names, the points and the
    // rules panel, whatever game the player's basis is. The player's comes back with his options.
    Prefs().GameType = 0;
    AutoState().AutoPlayerSkill = kTopSkill;
    ShowRules();
    Game().PlayPhase = 0;
    GameNeighbours().menus->ClickmenuDeal();
    if (!AutoState().BriefOverviewShown) ShowBriefOverview();
}

// The paused set of AutoStep's buttons shows and AutoStep is paused.
bool StepPaused() {
    const AutoModeState& a = AutoState();
    return a.AutoStepStates[0] == kStepButtonsPaused && a.AutoStepPaused;
}

// The human's moves through the hint until the mode is stopped: the play of a card, and in the
// stock phase the melds and the take (or the first lead of a round).
void PlayLoop() {
    AutoModeState& a = AutoState();
    GameState& g = Game();
    MeldSearchState& s = MeldSearch();
    while (true) {
        bool moved = false;
        if (StepPaused()) WaitForStepStart();
        if (a.AutoSessionOn) {
            s.SkillInEffect = a.AutoPlayerSkill;
            g.WhoseTurn = kPlayerSide;
            ShowStatusDisplay(0);
            if (g.PlayStatus == kStatusPlayerPlays) {
                DoHint(kHintAdvice);
                GoDoEvents();
                if (StepPaused()) StepEnd();
                moved = true;
            } else {
                a.SkipNextStepWait = true;
            }
        }
        if (!a.AutoSessionOn) break;
        if (g.PlayPhase != 1) {
            // Nothing to do this pass (never expected): the stop still gets through.
            if (!moved) Wait(kWaitPollMs);
            continue;
        }
        if (StepPaused()) WaitForStepStart();
        if (!a.AutoSessionOn) break;
        const bool trickWon = g.LastTrickWinner != kNoSide;
        SetPlayStatus(trickWon ? kStatusPlayerTakes : kStatusPlayerPlays);
        s.SkillInEffect = a.AutoPlayerSkill;
        g.WhoseTurn = kPlayerSide;
        DoHint(kHintAdvice);
        // A stop inside the move (in the opponent's answer, or after the round's end and the next
        // deal) hands the game back as the game flow left it: its status is then the game's own.
        if (a.AutoSessionOn) g.PlayStatus = trickWon ? kStatusPlayerPlays : kStatusPlayerTakes;
        GoDoEvents();
        if (StepPaused()) StepEnd();
    }
}

// Runs one step of the finish (or of another procedure's, named); a failure is reported and the
// finish goes on.
void FinishStep(const std::function<void()>& step, const char* procedure = nullptr) {
    try {
        step();
    } catch (...) {
        ReportCurrentError(procedure ? Where(procedure) : Where("Autoplay:EnactAutoPlay", true));
    }
}

// The display options as the player had them, which AutoPlay's "Quickly" (and the status bar's
// wait for a mode to stop) switched on, and his own pace, which the modes replace by theirs.
void DisplayOptionsBack(const Remembered& r) {
    PrefsState& p = Prefs();
    p.QuickDisplay = r.quickDisplay;
    p.NoAnimation = r.noAnimation;
    p.QuickDeal = r.quickDeal;
    p.AutoPlaySpeed = StoredPace();
}

// The player's options as the tutorial found them, in place of its standard ones: what he applied
// without saving as much as what he stored (the settings file is neither read nor written), and
// with them the window size and the cards. What the player chose himself while it played stays
// his: the pace by the status bar's buttons (stored at once), the music from the Music Status box.
void PlayersOptionsBack(const Remembered& r) {
    if (!r.options) return;
    PrefsState& p = Prefs();
    TableLayoutLink& table = TheTableLayoutLink();
    const QString music = p.Music;
    table.SetDisplayFrozen(true);
    PutOptionsBack(*r.options);
    table.SetDisplayFrozen(false);
    p.Music = music;
    p.AutoPlaySpeed = StoredPace();
}

// The tutorial's underbar goes and the window takes its size again with the player's preferences.
void TutorialWindowBack(const Remembered& r) {
    AutoModeState& a = AutoState();
    TableLayoutLink& table = TheTableLayoutLink();
    Form* main = Neighbours().mainWindow->MainForm();
    if (a.TutorialNarration > 0) {
        ShowUnderbarArea(false);
        if (a.TutorialNarration == 2 && main) {
            table.SetDisplayFrozen(true);
            main->SetHeight(main->Height() - kUnderbarBand * Core().TwipsPerPixelY);
            table.SetDisplayFrozen(false);
            table.ClearDisplay(1);
        }
    }
    PlayersOptionsBack(r);
    table.SetResizeInProgress(false);
    if (main && main->GetWindowState() == WindowState::Maximized && a.TutorialNarration == 2) {
        table.AdjustTableLayout();
        table.CheckResizeOK();
    }
    a.TutorialNarration = 0;
}

// The end of a mode, whichever way its start or play ended.
void Finish(Mode mode, const Remembered& r) {
    AutoModeState& a = AutoState();
    CoreState& core = Core();
    GameState& g = Game();
    PrefsState& p = Prefs();
    TableLayoutLink& table = TheTableLayoutLink();
    int answer = 1;

    if (ShutdownUnderway()) {
        // The program is ending: nothing more is read, shown or written, the flags only cleared.
        a.AutoActive = false;
        a.AutoSessionOn = false;
        a.AutoPlayMode = false;
        a.TutorialMode = false;
        a.AutoNoPause = false;
        return;
    }
    FinishStep([&] {
        HideFloatCard();
        ShowStatusDisplay(kCodeStopped);
    });
    a.AutoActive = false;
    a.AutoNoPause = false;
    // Nothing the auto player did is the player's to undo, whichever game goes on.
    FinishStep([] { DropUndo(); });
    FinishStep([&] {
        if (mode == Mode::AutoPlay) {
            g.NoRoundInPlay = true;
            g.PlayPhase = 1;
            if (!r.waitedAtEntry) {
                table.RedrawStatusBar(true);
                ClearCounters();
                ShowStatusDisplay(kCodeEndOfAutoPlay);
            }
        } else {
            table.RedrawStatusBar(true);
        }
    });
    p.QuickDisplay = r.quickDisplay;
    p.NoAnimation = r.noAnimation;
    p.QuickDeal = r.quickDeal;
    a.AutoStepRunning = false;
    a.AutoDisplayQuiet = false;
    FinishStep([&] {
        if (mode != Mode::AutoPlay || !r.waitedAtEntry) return;
        ClearStatusBar();
        table.ShowStartButton(true);
        if (p.StatusScores) CheckScoremasts();
        TableLayout().AwaitingStartClick = true;
    });

    FinishStep([&] {
        core.MessageVoice = 0;
        const QString finished = QStringLiteral("Finished.  Resume your game.");
        if (mode == Mode::AutoPlay) {
            core.SpeechText = QStringLiteral("Finishing Autoplay");
            answer = ShowMessage(finished, 5, QStringLiteral("OK"), g.GameNumber > 1 ? QStringLiteral("Results") : QString(), {}, {}, 1,
                                 GameTitle + QStringLiteral(" AutoPlayer"));
        } else if (mode == Mode::Tutorial) {
            TutorialWindowBack(r);
        } else {
            core.SpeechText = QStringLiteral("Finishing Autostep");
            answer = ShowMessage(finished, 5, QStringLiteral("As Was"), QStringLiteral("As Is"), {}, {}, 2,
                                 GameTitle + QStringLiteral(" AutoStep"));
        }
    });
    if (mode == Mode::Tutorial) answer = 1;

    if (answer == 1) {
        FinishStep([&] {
            GoDoEvents();
            if (r.waitedAtEntry) {
                ClearStatusBar();
                table.ShowStartButton(true);
                if (p.StatusScores) CheckScoremasts();
                TableLayout().AwaitingStartClick = true;
            }
        });
        FinishStep([&] { ReadScoreboardBack(mode); });
        FinishStep([&] { ReadGameBack(mode); });
        FinishStep([&] {
            g.NoRoundInPlay = r.noRoundInPlay;
            table.AdjustTableLayout();
            table.ClearDisplay(4);
            table.RedrawDisplay();
        });
        FinishStep([&] {
            if (mode != Mode::Tutorial) return;
            a.TutorialMode = false;
            core.SpeechText = QStringLiteral("Finishing tutorial");
            ShowMessage(QStringLiteral("Finished.  Resume your game."), 5, QStringLiteral("OK"), {}, {}, {}, 1,
                        GameTitle + QStringLiteral(" Tutorial"));
        });
    } else {
        FinishStep([] { KeepGameAsPlayed(); });
        // Taking the game into the player's files lays both hands out afresh (a played card's gap
        // closed, the hand sorted): they are drawn again, or the player's clicks would hit the
        // cards as laid out now under the picture of the old row.
        FinishStep([&] {
            if (g.NoRoundInPlay) return;
            AdjustOpponentDisplay(1);
            ShowOpponent(1);
            AdjustPlayerDisplay(1, true);
            ShowPlayer(true, 1);
        });
    }
    a.TutorialMode = false;

    FinishStep([&] {
        SetMousePointer(pointercode::Normal);
        g.QuickDisplayActive = r.quickDisplayActive;
        Neighbours().mainWindow->EnableMenus();
    });
    if (mode == Mode::AutoPlay) {
        FinishStep([&] {
            ClearScoresheet();
            g.PlayerRoundMeldPoints = 0;
            g.OpponentRoundMeldPoints = 0;
            RestorePlayerName();
            TableLayout().AwaitingStartClick = r.waitedAtEntry;
            AnimState().SkipReturnAnimation = true;
            // The player's scoreboard and saved game, read back, give the game its seed: none for
            // a game given up (the next is shuffled afresh).
            ChangePlayers(kAutomaticHandsBack);
        });
        a.AutoPlayMode = false;
        FinishStep([&] {
            if (!TableLayout().AwaitingStartClick) return;
            table.ShowStartButton(true);
            AutoMouseToStart();
        });
    } else {
        FinishStep([&] { table.RedrawStatusBar(true); });
    }
    // The player's own pace again (AutoPlay's "Quickly" played at none): a save of the preferences
    // keeps the one he stored.
    FinishStep([&] { p.AutoPlaySpeed = StoredPace(); });
    // The game handed back is the player's from here on, and where his next move starts: its turn
    // file is what a close in that move goes back to. The mode kept no turn files of its own, its
    // deals cleared the round's, and a file of this turn's number may hold the position before the
    // mode.
    FinishStep([&] {
        if (!g.NoRoundInPlay && SavingTurns()) RewriteTurnFile();
    });
    FinishStep([&] { SetPlayStatus(g.PlayStatus); });
    a.AutoDisplayQuiet = false;
    a.AutoSessionOn = false;
    FinishStep([] { ClearMustWait(); });
}

}  // namespace

void EnactAutoPlay(bool start) {
    AutoModeState& a = AutoState();
    Remembered r;
    const RunningMode runningMode(r, start);
    Mode mode = Mode::AutoStep;
    bool finish = false;
    try {
        Core().MustWait = true;
        a.AutoSessionOn = start;
        r.waitedAtEntry = TableLayout().AwaitingStartClick;
        if (a.AutoPlayMode) TableLayout().AwaitingStartClick = false;
        if (!start) return;

        mode = ChosenMode();
        finish = true;
        StartCommon(r);
        if (!StartPerMode(mode, r)) {
            finish = false;
            return;
        }
        a.AutoActive = true;
        if (mode == Mode::AutoPlay)
            TableForAutoPlay(r);
        else
            TableForStepOrTutorial(mode, r);
        if (mode == Mode::Tutorial) TutorialBegins();
        PlayLoop();
    } catch (...) {
        ReportCurrentError(Where("Autoplay:EnactAutoPlay", start));
    }
    // Every way out of a started mode finishes it: the flags, the busy state, the menus and the
    // player's own name come back.
    if (finish) Finish(mode, r);
}

void PlayersGameBack() {
    AutoModeState& a = AutoState();
    if (!running || !a.AutoActive || a.AutoPlayMode) return;
    const Mode mode = ChosenMode();
    const Remembered& r = *running;
    // Each part is tried: the program is ending, and what it keeps must be the player's.
    const auto part = [](const std::function<void()>& step) { FinishStep(step, "Autoplay:PlayersGameBack"); };
    // The tutorial plays under the standard options: the player's come back first, as at its
    // finish, so that the player's game is read back under the pack and deal it was dealt under,
    // and the end keeps (and copies for safe mode) his options, not the tutorial's.
    if (mode == Mode::Tutorial) part([&] { PlayersOptionsBack(r); });
    part([&] { DisplayOptionsBack(r); });
    part([&] { ReadScoreboardBack(mode); });
    part([&] { ReadGameBack(mode); });
    part([&] {
        Game().NoRoundInPlay = r.noRoundInPlay;
        DropUndo();
    });
    a.AutoActive = false;
    a.AutoSessionOn = false;
    a.TutorialMode = false;
    a.AutoNoPause = false;
}

void RestorePlayerName() {
    AutoplayState& t = Autoplay();
    if (t.SavedPlayerName.isEmpty()) return;
    Core().PlayerName = t.SavedPlayerName;
    t.SavedPlayerName.clear();
    // At the end of the program during AutoPlay, which finishes no further: what the end keeps of
    // the player's preferences (the copy for safe mode) is his, not AutoPlay's.
    if (running) FinishStep([] { DisplayOptionsBack(*running); }, "Autoplay:RestorePlayerName");
}

}  // namespace rvz
