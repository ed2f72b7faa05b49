#include "scoring/player_switch.h"

#include "audio/chat_lines.h"
#include "audio/speech_output.h"
#include "audio/state.h"
#include "core/entry.h"
#include "core/error.h"
#include "core/files.h"
#include "core/message_box.h"
#include "core/neighbours.h"
#include "core/pointer.h"
#include "core/postload.h"
#include "core/rule_messages.h"
#include "core/shutdown.h"
#include "core/startup.h"
#include "core/state.h"
#include "core/system.h"
#include "core/waiting.h"
#include "display/animation/auto_pointer.h"
#include "display/animation/float_card.h"
#include "display/cards/card_areas.h"
#include "display/table/backgrounds.h"
#include "display/cards/stock_display.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/table_link.h"
#include "model/auto_state.h"
#include "model/score_records.h"
#include "model/state.h"
#include "platform/file_bytes.h"
#include "platform/folders.h"
#include "prefs/read_options.h"
#include "prefs/state.h"
#include "prefs/typed_access.h"
#include "saved/backups.h"
#include "saved/turn_files.h"
#include "scoring/banners.h"
#include "scoring/neighbours.h"
#include "scoring/player_list.h"
#include "scoring/players.h"
#include "scoring/score_sheet.h"
#include "scoring/scoreboard_file.h"
#include "scoring/switch_form.h"

namespace rvz {

namespace {

// Remark situations: the opponent's farewell and greeting, the host's word on a resumed game.
constexpr int kRemarkFarewell = 12;
constexpr int kRemarkGreeting = 2;
constexpr int kRemarkResume = 24;
// The status code of the message field's first line.
constexpr int kStatusReady = 1;

// "Save updated scoreboard for ...?" before the player changes: 1 Yes, 2 No.
int AskToSaveScoreboard() {
    CoreState& core = Core();
    core.MessageVoice = 0;
    core.SpeechText = QStringLiteral("Save scoreboard?");
    return ShowMessage(SaveScoreboardQuestion(QString()), 2, QStringLiteral("Yes"), QStringLiteral("No"), {}, {}, 1,
                       QStringLiteral("Change Players"));
}

// The departing player's game in progress: written to the saved game when it is kept (not after
// "No" to saving the scoreboard), else that saved game deleted (never at start-up). From here on
// the arriving player's saved game waits unread until the arrival reads it: an end in between
// leaves both players' saved games as they are.
void SettleDepartingGame(int answer, bool deleteOtherwise) {
    const bool keep = answer != 2 && Prefs().AutoRestore && !Game().NoRoundInPlay;
    if (keep || deleteOtherwise) SettleSavedGame(keep);
    LeaveSavedGameUnread();
}

// A player's scoreboard that stands in place but is no ordinary file of its own (a folder, a pipe,
// a device, a link leading anywhere): no listing shows it, or reading it finds it damaged.
bool ScoreboardStandsDamaged(const QString& player) {
    if (!ValidPlayerName(player)) return false;
    return folders::StandingAt(folders::ResolveCase(ScoreboardFile(player))) == folders::Standing::Other;
}

// The six counts of cards and tricks of both sides.
void ClearCardCounts() {
    GameState& g = Game();
    g.PlayerCardCount = 0;
    g.PlayerHandCount = 0;
    g.OpponentCardCount = 0;
    g.OpponentHandCount = 0;
    g.PlayerTricks = 0;
    g.OpponentTricks = 0;
}

// The player's saved game resumed when it may be; true when it was. A game that cannot be resumed
// is told and its file set aside; a file not to be resumed is deleted.
bool ResumeSavedGame(int mode) {
    TableLayoutLink& table = TheTableLayoutLink();
    const QString saved = SavedGameFile();
    // Safe mode reads no saved game that it found waiting, as at its start: the game is kept for
    // the next normal start.
    if (Prefs().SafeModeActive && SavedGameWaitsUnread()) return false;
    SavedGameNoLongerWaits();
    // Whatever stands in the saved game's place that is no ordinary file of its own is a damaged
    // saved game, as at the start: set aside and told.
    if (SavedGameStandsDamaged()) {
        ReportResumeFailure(kBackupCorrupt, SettleUnresumedGame(kBackupCorrupt));
        return false;
    }
    if (!(FileExists(saved) && Prefs().AutoRestore)) {
        KillFile(saved);
        return false;
    }
    const int result = ReadBackup(kSavedGameKind);
    if (result != 0) {
        ReportResumeFailure(result, SettleUnresumedGame(result));
        return false;
    }
    table.SetAutoButtonsShown(false);
    Game().NoRoundInPlay = false;
    // The resumed turn's file, as the start writes it: an end before the player's first move goes
    // back to it (the switch counts as a move under way), not to a round dealt again.
    if (SavingTurns()) WriteBackup(kTurnFile);
    table.SetDisplayFrozen(false);
    if (mode == kChangeToNamed) table.ClearDisplay(1);
    table.RedrawDisplay();
    table.RedrawStatusBar(true);
    table.ShowButtons(0);
    Neighbours().mainWindow->StartMenusEnabled(true);
    DeckBox().SetVisible(true);
    table.SetResizeInProgress(true);
    return true;
}

// The table emptied while the start button waits: no hands, no tricks, the stock as the back.
void EmptyTheTable() {
    ClearOpponent();
    RefreshOpponent();
    ClearPlayer(true);
    HideFloatCard();
    ClearDiscard(true);
    Upcard().SetVisible(false);
    DeckBox().SetVisible(false);
    ShowDeckBack(kSrcCopy);
    DeckBox().SetVisible(true);
}

}  // namespace

QString SaveScoreboardQuestion(const QString& note) {
    return QStringLiteral("Save updated scoreboard for ") + EscapeAmpersands(Core().PlayerName) + QStringLiteral("?") + note +
           CrLf + CrLf +
           QStringLiteral("(If you respond \"No\", this session will be forgotten and") + CrLf +
           QStringLiteral("your next session will start from where this one began.)");
}

void ReportResumeFailure(int readResult, const QString& keptAs) {
    QString why;
    switch (readResult) {
        case 1: why = QStringLiteral(" Backup File Version Mismatch"); break;
        case 2: why = QStringLiteral(" Backup File Is Corrupt"); break;
        case 3: why = QStringLiteral(" Backup And Scoreboard Mismatch"); break;
        case kBackupOtherRules: why = QStringLiteral(" Backup And Rules Mismatch"); break;
        default: return;
    }
    // The game is the player's all the same: where it was kept is said, as for the work file.
    QString text = QStringLiteral("Cannot resume game in progress");
    if (readResult == kBackupOtherRules)
        text += CrLf + CrLf + QStringLiteral("It was dealt under other rules (another pack or number of cards)") + CrLf +
                QStringLiteral("than your preferences now give.");
    const QString saved = folders::ResolveCase(SavedGameFile());
    if (keptAs == saved)
        text += CrLf + CrLf + QStringLiteral("The saved game was left in its place:") + CrLf + EscapeAmpersands(saved);
    else if (!keptAs.isEmpty())
        text += CrLf + CrLf + QStringLiteral("The saved game") + CrLf + EscapeAmpersands(saved) + CrLf + QStringLiteral("was kept as") +
                CrLf + EscapeAmpersands(keptAs);
    ShowMessage(text, 1, QStringLiteral("OK"), {}, {}, {}, 1, GameTitle + why);
}

void SwitchPlayers(int mode) {
    ScoreState& s = Scores();
    s.SwitchingPlayers = true;
    try {
        CoreState& core = Core();
        PlayersState& players = Players();
        MainWindowNeighbour& window = *Neighbours().mainWindow;
        ScoringMenusNeighbour& menus = *ScoringNeighbours().menus;
        // The last player comes back even when no listing shows the scoreboard because it is no
        // ordinary file: reading it tells the player of the damage and offers the reset. So does,
        // when no scoreboard is listed at all, the last player (without AutoResume too) or the
        // default player whose scoreboard stands damaged: nobody else could be chosen.
        const QString stored = mode == kChoosePlayerAtStart && core.NextPlayerName.isEmpty()
                                   ? IniReadString(QString::fromLatin1(kProgramSettings), QStringLiteral("LastPlayer"), {})
                                   : QString();
        const QString last = Prefs().AutoResume ? stored : QString();
        QStringList listed = ListedPlayers();
        QString damaged = ScoreboardStandsDamaged(last) ? last : QString();
        if (damaged.isEmpty() && listed.isEmpty() && mode == kChoosePlayerAtStart) {
            for (const QString& name : {stored, QStringLiteral("Player")}) {
                if (ScoreboardStandsDamaged(name)) {
                    damaged = name;
                    break;
                }
            }
        }
        const bool lastStandsDamaged = !damaged.isEmpty();
        if (lastStandsDamaged) {
            core.PlayerName = damaged;
        } else if (listed.isEmpty()) {
            core.PlayerName = QStringLiteral("Player");
            NewScoreboard(core.PlayerName);
            listed = ListedPlayers();
            GoDoEvents();
        }
        bool ask = !lastStandsDamaged;
        if (mode == kChoosePlayerAtStart && ask) {
            if (!core.NextPlayerName.isEmpty()) {
                core.PlayerName = core.NextPlayerName;
                ask = false;
            } else if (Prefs().AutoResume) {
                if (listed.contains(last)) {
                    core.PlayerName = last;
                    ask = false;
                }
            }
            if (listed.size() == 1) {
                core.PlayerName = listed.first();
                ask = false;
            }
            // Nobody listed, not even the default player just made: no scoreboard can be kept (the
            // scoreboard folder cannot be had or written, as the player was told) and nobody could
            // be chosen. The last player plays on, the scores kept in memory only.
            if (ask && listed.isEmpty()) {
                if (ValidPlayerName(stored)) core.PlayerName = stored;
                ask = false;
            }
        }
        if (ask) {
            const bool atStart = mode == kChoosePlayerAtStart;
            if (atStart) {
                if (window.IntroShowing()) menus.SetIntroTopmost(false);
                TheTableLayoutLink().SetStatusBarVisible(false);
            }
            players.SwitchFormMode = mode;
            SetMousePointer(pointercode::Normal);
            players.SwitchCancelled = false;
            PrepareSwitchForm();
            FormInstance<SwitchForm>().Show(true);
            if (core.ProgramFinished) {
                s.SwitchingPlayers = false;
                return;
            }
            window.SetPlayerMenu();
            if (mode == kRenamePlayer && !players.SwitchCancelled) {
                CheckScoremasts();
                SpeakOut(0, QStringLiteral("You are now called ") + core.PlayerName);
                ShowMessage(QStringLiteral("Your new name is \"") + core.PlayerName + QStringLiteral("\"."), 2, QStringLiteral("OK"),
                            {}, {}, {}, 1, QStringLiteral("Named Changed"));
                s.SwitchingPlayers = false;
                return;
            }
            if (atStart && window.IntroShowing()) menus.SetIntroTopmost(true);
            GoDoEvents();
            if (players.SwitchCancelled) {
                s.SwitchingPlayers = false;
                return;
            }
            if (atStart || mode == kChangePlayers) SetMousePointer(pointercode::Wait);
            int answer = 0;
            const QString chosen = players.SlotPlayers.value(players.ChosenPlayerSlot);
            if (mode == kChangePlayers && ScoreSaveOutDated()) {
                if (Prefs().AutoRestore) {
                    SaveScoreboard(kPlayerScoreboard);
                } else {
                    answer = AskToSaveScoreboard();
                    if (answer == 1) SaveScoreboard(kPlayerScoreboard);
                }
            }
            SettleDepartingGame(answer, !atStart);
            if (!chosen.isEmpty()) core.PlayerName = chosen;
        }
            TableLayout().MainEffectLoaded = false;
        TableLayout().TableEffectLoaded = false;
        LoadPlayerScoreboard();
    } catch (...) {
        ReportCurrentError(Where("Scoring:SwitchPlayers", mode));
    }
    s.SwitchingPlayers = false;
}

void ChangePlayers(int mode) {
    TableLayoutLink& table = TheTableLayoutLink();
    try {
        CoreState& core = Core();
        GameState& g = Game();
        const PrefsState& p = Prefs();
        PlayersState& players = Players();
        MainWindowNeighbour& window = *Neighbours().mainWindow;
        ScoringGameNeighbour& game = *ScoringNeighbours().game;

        ErrorMessage(0);
        const QString departing = core.PlayerName;
        const bool personChanges = mode == kChangeByMenu || mode == kChangeToNamed;
        // Until the arriving player's preferences are read, an end is the departing player's.
        if (personChanges) core.DepartingPlayer = departing;
        if (mode == kAutomaticHandsBack && g.NoRoundInPlay) {
            g.DealingNow = false;
            DeckBox().Move(static_cast<int>(RoundHalfEven(TableMat().Left() - table.cardSize + 1)) / 2,
                           ScoringNeighbours().menus->ToolBarTopOffset() + table.cardHeight + 2);
        }
        if (mode == kAutomaticTakesOver) TableLayout().AwaitingStartClick = false;
        if (mode == kChangeToNamed) {
            const int answer = p.AutoRestore ? 1 : AskToSaveScoreboard();
            if (answer == 1) SaveScoreboard(kPlayerScoreboard);
            SettleDepartingGame(answer, true);
        }

        if (mode == kChangeByMenu) {
            SwitchPlayers(kChangePlayers);
        } else if (mode == kChangeToNamed) {
            core.PlayerName = core.NextPlayerName;
            LoadPlayerScoreboard();
            core.PlayerName = departing;
            players.SwitchCancelled = false;
        } else {
            if (!AutoState().AutoActive) LoadPlayerScoreboard();
            players.SwitchCancelled = false;
        }
        if (players.SwitchCancelled) {
            core.DepartingPlayer.clear();
            table.SetResizeInProgress(false);
            return;
        }

        if (mode != kAutomaticHandsBack) {
            g.NoRoundInPlay = true;
            g.PlayPhase = 1;
            ClearCardCounts();
        }
        game.SetPlayStatus(1);
        if (mode != kAutomaticHandsBack) ResetGameTotals();
        if (!TableLayout().AwaitingStartClick) game.ShowStatusDisplay(kStatusReady);

        if (personChanges) {
            // The farewell names the player who leaves.
            const QString arriving = core.PlayerName;
            core.PlayerName = departing;
            SpeakOut(1, GetRandomText(kRemarkFarewell));
            core.PlayerName = mode == kChangeToNamed ? core.NextPlayerName : arriving;
            // The Player menu names the arriving player: the player window rebuilt it while the
            // departing one was still current, so it would offer a switch to the player now
            // playing and a change of name for the one who left.
            window.SetPlayerMenu();
            Upcard().SetVisible(false);
            table.ClearDisplay(1);
            WaitForSilence();
            table.SetDisplayFrozen(true);
            {
                const PreferencesBeingRead reading;
                ReadOptions();
            }
            core.DepartingPlayer.clear();
            // His toolbar as his start shows it, whichever way he came: his set of buttons, shown
            // with his arrangement or hidden, and the table laid out around it.
            window.LoadToolBar();
            LayOutPlayersToolbar();
            ClearCardCounts();
        }

        const bool resumed = mode != kAutomaticTakesOver && ResumeSavedGame(mode);

        if (personChanges) {
            if (!resumed && !p.AutoStart) {
                TableLayout().StartGreetingDone = false;
                TableLayout().AwaitingStartClick = true;
                g.NoRoundInPlay = true;
                g.PlayPhase = 1;
            }
            window.UnloadIntro();
            table.SetDisplayFrozen(false);
            if (Audio().SpeechData.SpeechModeType > 0) SpeakOut(1, GetRandomText(kRemarkGreeting));
            if (Audio().RecognizerReady) SpeakOut(0, QStringLiteral("I am listening."));
            if (!resumed) table.RedrawDisplay();
            if (!resumed && !p.AutoStart) AutoMouseToStart();
        }

        if (resumed) {
            DeckBox().SetEnabled(true);
            // The status bar was emptied with the table: it tells again what the turn asks for.
            game.SetPlayStatus(g.PlayStatus);
            SpeakOut(0, GetRandomText(kRemarkResume));
            if (g.PlayStatus == kStatusPlayerTakes)
                AutoMouseToDeck();
            else
                AutoMouseToPlayer();
            SetMousePointer(pointercode::Normal);
            ClearMustWait();
        } else if (mode == kAutomaticHandsBack || p.AutoStart) {
            RedrawScoresheet();
            window.StartMenusEnabled(true);
            if (!TableLayout().AwaitingStartClick)
                game.StartRound(false);
            else
                EmptyTheTable();
        } else if (mode == kAutomaticTakesOver) {
            game.StartRound(false);
        } else if (mode == kChangeByMenu && p.StatusScores) {
            CheckScoremasts();
        }
    } catch (...) {
        ReportCurrentError(Where("Layout:ChangePlayers", mode));
    }
    Core().DepartingPlayer.clear();
    table.SetResizeInProgress(false);
}

}  // namespace rvz
