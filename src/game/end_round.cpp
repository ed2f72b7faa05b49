#include "audio/sound_effects.h"
#include "audio/chat_lines.h"
#include "audio/speech_output.h"
#include "game/end_round.h"
#include "core/error.h"
#include "core/message_box.h"
#include "core/neighbours.h"
#include "core/pointer.h"
#include "core/process.h"
#include "core/state.h"
#include "core/waiting.h"
#include "display/table/backgrounds.h"
#include "display/table/status_bar_draw.h"
#include "display/table/table_link.h"
#include "game/action_message.h"
#include "game/end_round_window.h"
#include "game/end_session.h"
#include "game/game_flow.h"
#include "game/neighbours.h"
#include "game/play_status.h"
#include "game/round_setup.h"
#include "model/auto_state.h"
#include "model/game_seed.h"
#include "model/link_state.h"
#include "model/parameters.h"
#include "model/score_records.h"
#include "model/state.h"
#include "online/lifecycle.h"
#include "online/state.h"
#include "platform/forms.h"
#include "prefs/state.h"
#include "saved/backups.h"
#include "saved/state.h"
#include "scoring/banners.h"
#include "scoring/neighbours.h"
#include "scoring/score_sheet.h"
#include "scoring/scoreboard_file.h"

#include <algorithm>

namespace rvz {

namespace {

// Status codes of the message field.
constexpr int kCodeRoundOver = 11;
constexpr int kCodeGameOver = 12;
// Remark situations: the round lost, won, tied by the player; the game lost, won, tied; the
// follow-up of the question "Play Another?".
constexpr int kRemarkRoundLost = 4;
constexpr int kRemarkRoundWon = 5;
constexpr int kRemarkRoundTied = 6;
constexpr int kRemarkGameLost = 7;
constexpr int kRemarkGameWon = 8;
constexpr int kRemarkGameTied = 9;
constexpr int kRemarkPlayAnother = 10;
// Tutorial events: a round won, a round tied; a game won, a game tied.
constexpr int kEventRoundWon = 102;
constexpr int kEventRoundTied = 103;
constexpr int kEventGameWon = 104;
constexpr int kEventGameTied = 105;

// The values the round changes on its way to the score sheet, kept so that a replay or an undo
// can take the round back.
struct RoundTotals {
    int playerRoundScore = 0;
    int playerRoundsWon = 0;
    int playerGameTotal = 0;
    int opponentRoundScore = 0;
    int opponentRoundsWon = 0;
    int opponentGameTotal = 0;
    int roundOpponentSkill = 0;
    int pointsGoal = 0;

    static RoundTotals Take() {
        const GameState& g = Game();
        return {g.PlayerRoundScore, g.PlayerRoundsWon,   g.PlayerGameTotal,        g.OpponentRoundScore,
                g.OpponentRoundsWon, g.OpponentGameTotal, Scores().RoundOpponentSkill, g.PointsGoal};
    }
    void PutBack() const {
        GameState& g = Game();
        g.PlayerRoundScore = playerRoundScore;
        g.PlayerRoundsWon = playerRoundsWon;
        g.PlayerGameTotal = playerGameTotal;
        g.OpponentRoundScore = opponentRoundScore;
        g.OpponentRoundsWon = opponentRoundsWon;
        g.OpponentGameTotal = opponentGameTotal;
        Scores().RoundOpponentSkill = roundOpponentSkill;
        g.PointsGoal = pointsGoal;
    }
};

// The display preferences the deferred exit switches off until the next deal has been made.
struct DisplayPace {
    bool noAnimation = false;
    bool quickDeal = false;
    bool quickDisplay = false;

    static DisplayPace Take() {
        const PrefsState& p = Prefs();
        return {p.NoAnimation, p.QuickDeal, p.QuickDisplay};
    }
    void PutBack() const {
        PrefsState& p = Prefs();
        p.NoAnimation = noAnimation;
        p.QuickDeal = quickDeal;
        p.QuickDisplay = quickDisplay;
        Game().QuickDisplayActive = quickDisplay;
    }
};

bool Automatic() { return AutoState().AutoActive; }

// A side that took no trick points in a round played out loses its meld points instead of
// scoring them; the player is judged first and at most one side pays.
void ApplyPenalty() {
    GameState& g = Game();
    const bool playerPays = g.PlayerRoundScore == g.PlayerRoundMeldPoints;
    if (!playerPays && g.OpponentRoundScore != g.OpponentRoundMeldPoints) return;
    int& roundScore = playerPays ? g.PlayerRoundScore : g.OpponentRoundScore;
    int& meldPoints = playerPays ? g.PlayerRoundMeldPoints : g.OpponentRoundMeldPoints;
    const int deduction = meldPoints;
    roundScore = -deduction;
    meldPoints = -deduction;
    RedrawScoresheet();
    if (Automatic()) return;
    WaitForSilence();
    SpeakOut(playerPays ? 0 : 1, playerPays ? QStringLiteral("You incur a penalty") : QStringLiteral("I incur a penalty"));
    const QString who = playerPays ? QStringLiteral("You") : QStringLiteral("I");
    ShowMessage(who + QStringLiteral(" failed to score in Phase 2") + NewLine + NewLine + QStringLiteral("Scoresheet deduction of ") +
                    Str(deduction) + QStringLiteral(" points."),
                1, QStringLiteral("OK"), {}, {}, {}, 1,
                playerPays ? QStringLiteral("Player Penalty") : QStringLiteral("Opponent Penalty"));
}

// The round's score as far as the game total holds it. Totals and round scores are stored as 16-bit
// numbers (the saved game, the scoreboard's rounds and finished games): a round that would carry a
// total past either end scores only up to it. The goal never passes 32750, so a total carried to
// the top has won the game.
int ScoreTheTotalHolds(int roundScore, int total) { return std::clamp(roundScore, kInt16Min - total, kInt16Max - total); }

// The sound of a round's end, unless play is quiet or the game has been decided (its own sound
// follows).
void RoundSound(const QString& file) {
    if (AutoState().AutoDisplayQuiet || Game().GameDecided) return;
    WaitForSilence();
    PlaySoundEffect(file, true, false);
}

// The player's result of the round: the sound, the word the window shows, the remark to speak,
// the rounds won and the tutorial's event.
void JudgeRound() {
    GameState& g = Game();
    CoreState& core = Core();
    const PrefsState& p = Prefs();
    if (g.PlayerRoundScore > g.OpponentRoundScore) {
        RoundSound(p.SoundRoundWin);
        g.RoundResultWord = QStringLiteral("Won");
        core.MessageVoice = 0;
        core.SpeechText = GetRandomText(kRemarkRoundWon);
        ++g.PlayerRoundsWon;
        GameNeighbours().autoModes->AddScenarioTrack(kPlayerSide, kEventRoundWon);
    } else if (g.PlayerRoundScore < g.OpponentRoundScore) {
        RoundSound(p.SoundRoundLose);
        g.RoundResultWord = QStringLiteral("Lost");
        core.MessageVoice = 1;
        core.SpeechText = GetRandomText(kRemarkRoundLost);
        ++g.OpponentRoundsWon;
        GameNeighbours().autoModes->AddScenarioTrack(kOpponentSide, kEventRoundWon);
    } else {
        RoundSound(p.SoundRoundWin);
        core.MessageVoice = 1;
        core.SpeechText = GetRandomText(kRemarkRoundTied);
        g.RoundResultWord = QStringLiteral("Tied");
        GameNeighbours().autoModes->AddScenarioTrack(0, kEventRoundTied);
    }
}

// Undo at the end-of-round window: the round's last turn file is read back. When it cannot be
// read the round stands as played (the state as the window left it is put back) and the player
// is told so; no when the round stands.
bool ReturnToLastTurn(const RoundTotals& kept, const GameState& endedGame, const ScoreState& endedScores) {
    const int turn = AutoState().TurnFileNumber;
    Saved().ReturnTurnNumber = turn;
    if (ReadBackup(kTurnFile) != kBackupRestored) {
        Game() = endedGame;
        Scores() = endedScores;
        GameFlow().roundEnd = RoundEnd::RoundRecorded;
        TheTableLayoutLink().SetModalFormOpen(true);
        ShowMessage(QStringLiteral("Trick ") + QString::number(turn) + QStringLiteral(" could not be read back from its turn file.") +
                        NewLine + NewLine + QStringLiteral("The round stands as played."),
                    1, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Undo"));
        return false;
    }
    // The move that ended the round (the opponent's turn, the player's play or knock, the hint's
    // plan) still runs around this window: it sees its position gone and goes no further.
    ++GameFlow().turnReturns;
    Scores().RoundOpponentSkill = kept.roundOpponentSkill;
    Game().PointsGoal = kept.pointsGoal;
    TheTableLayoutLink().RedrawDisplay();
    // The status bar still says "End of round.": it says what the turn returned to asks for.
    SetPlayStatus(Game().PlayStatus);
    SpeakOut(1, QStringLiteral("You have returned to trick ") + QString::number(turn));
    return true;
}

// The end-of-round window and what the player chose there. Yes when the round is finished with
// here (the link dropped, the round replayed or taken back).
bool OfferEndOfRoundChoices(const RoundTotals& kept) {
    GameState& g = Game();
    TableLayoutLink& table = TheTableLayoutLink();
    if (Automatic()) {
        RedrawScoresheet();
        WaitForSilence();
        return false;
    }
    SetMousePointer(pointercode::Normal);
    g.ReplayChosen = false;
    g.UndoChosen = false;
    g.DisconnectChosen = false;
    FormInstance<EndRnd>().Show(true);

    if (LinkState().OnlineGame) {
        // Online a round is neither replayed nor taken back: only the link can be dropped.
        if (g.DisconnectChosen) {
            IPLinkPrepareDrop(true);
            table.SetModalFormOpen(false);
            return true;
        }
    } else if (g.UndoChosen || g.ReplayChosen) {
        const GameState endedGame = g;
        const ScoreState endedScores = Scores();
        g.GameDecided = false;
        SubtractRoundFromScoreboard(g.PlayerRoundScore, g.OpponentRoundScore);
        GameFlow().roundEnd = RoundEnd::None;
        kept.PutBack();
        table.SetModalFormOpen(false);
        if (g.ReplayChosen) {
            RedrawScoresheet();
            GameNeighbours().menus->ClickmenuRestartRound(true);
            return true;
        }
        if (ReturnToLastTurn(kept, endedGame, endedScores)) return true;
    }
    RedrawScoresheet();
    return false;
}

// The ended round moved past: the next round's number, as its deal takes it, and nothing of the
// ended one left to resume. The next deal is then settled by a close as any round is.
void MovePastEndedRound() {
    ++Game().RoundNumber;
    Game().NoRoundInPlay = true;
    GameFlow().roundEnd = RoundEnd::None;
}

// The decided game moved past as the session's end saves it: the next game's number and leader,
// no rounds of it yet, no round in play and no seed. Answers the leader it replaced.
int MovePastFinishedGame() {
    GameState& g = Game();
    const int keptLeader = g.GameLeader;
    ForgetGameSeed();
    ++g.GameNumber;
    ScoringNeighbours().menus->CheckGameMenu();
    g.GameLeader = WhoStartsGame(g.GameNumber);
    Scores().RoundCount = 0;
    g.NoRoundInPlay = true;
    GameFlow().roundEnd = RoundEnd::None;
    return keptLeader;
}

// The next round of the game; yes when an automatic session being finished stops here.
bool DealNextRound() {
    GameState& g = Game();
    GameAutoModeNeighbour& autoModes = *GameNeighbours().autoModes;
    MovePastEndedRound();
    if (Automatic()) WaitAMoment(Prefs().AutoPlaySpeed);
    DisplayGameCounter();
    ResetGameTotals();
    g.ReplayDeal = false;
    if (AutoState().TutorialMode) autoModes.DescribeScenarioTrack(kNarrateAndPause);
    TheTableLayoutLink().SetModalFormOpen(false);
    NewDeal();
    return AutoSessionFinishing();
}

// The decided game's result: its sound, remark and games won, or in the automatic modes only the
// tutorial's event and the games won. Answers the text of the question "Play Another?".
QString JudgeGame() {
    GameState& g = Game();
    ScoreState& s = Scores();
    CoreState& core = Core();
    GameAutoModeNeighbour& autoModes = *GameNeighbours().autoModes;
    const PrefsState& p = Prefs();
    const int margin = g.PlayerGameTotal - g.OpponentGameTotal;
    if (Automatic()) {
        if (margin > 0) {
            autoModes.AddScenarioTrack(kPlayerSide, kEventGameWon);
            ++s.PlayerGamesWon;
        } else if (margin < 0) {
            autoModes.AddScenarioTrack(kOpponentSide, kEventGameWon);
            ++s.OpponentGamesWon;
        } else {
            autoModes.AddScenarioTrack(0, kEventGameTied);
        }
        return {};
    }
    ShowStatusDisplay(kCodeGameOver);
    QString word;
    if (margin > 0) {
        word = QStringLiteral("Won");
        WaitForSilence();
        PlaySoundEffect(p.SoundGameWin, true, false);
        core.MessageVoice = 0;
        Game().RoundResultText = Str(margin) + QStringLiteral("points.");
        core.SpeechText = GetRandomText(kRemarkGameWon);
        ++s.PlayerGamesWon;
    } else if (margin < 0) {
        word = QStringLiteral("Lost");
        WaitForSilence();
        PlaySoundEffect(p.SoundGameLose, true, false);
        core.MessageVoice = 1;
        Game().RoundResultText = Str(-margin) + QStringLiteral("points.");
        core.SpeechText = GetRandomText(kRemarkGameLost);
        ++s.OpponentGamesWon;
    } else {
        word = QStringLiteral("Tied");
        core.MessageVoice = 0;
        Game().RoundResultText = QStringLiteral(" with ") + Str(g.PlayerGameTotal) + QStringLiteral(" points each");
        core.SpeechText = GetRandomText(kRemarkGameTied);
    }
    return QStringLiteral("You ") + word + QStringLiteral(" This Game");
}

// "Play Another?" answered no: the session ends. Yes when the program has been shut down or the
// link dropped (nothing more to do); no when the player went back, and a new game follows.
bool EndSessionAtGameEnd() {
    GameState& g = Game();
    TableLayoutLink& table = TheTableLayoutLink();
    if (LinkState().OnlineGame) {
        g.EndOfGamePrompt = false;
        IPLinkPrepareDrop(true);
        table.SetModalFormOpen(false);
        return true;
    }
    // The session ends after this game: the scoreboard is saved as of the next game.
    const int keptLeader = MovePastFinishedGame();
    table.SetModalFormOpen(false);
    g.TerminateOffered = GameNeighbours().menus->MenuTerminateVisible();
    EndSession(kOrdinaryExit);
    if (Core().ProgramFinished) {
        EndProcess(0);
        return true;
    }
    g.EndOfGamePrompt = false;
    g.NoRoundInPlay = false;
    g.GameLeader = keptLeader;
    --g.GameNumber;
    ScoringNeighbours().menus->CheckGameMenu();
    GameFlow().roundEnd = RoundEnd::GameRecorded;
    return false;
}

// A side has reached the goal: the result, the game recorded, the question "Play Another?" and a
// new game. Yes when EndRound must stop here (the session or the link ended, or an automatic
// session being finished).
bool FinishGame() {
    GameState& g = Game();
    TableLayoutLink& table = TheTableLayoutLink();
    GameAutoModeNeighbour& autoModes = *GameNeighbours().autoModes;
    CoreState& core = Core();
    QString text = JudgeGame();
    text += NewLine + NewLine + QStringLiteral("     Play Another?");
    AddGameToScoreboard(g.GameNumber, g.PlayerGameTotal, g.OpponentGameTotal);
    GameFlow().roundEnd = RoundEnd::GameRecorded;
    CheckScoremasts();

    if (Automatic()) {
        SpeakOut(core.MessageVoice, core.SpeechText);
        core.SpeechText.clear();
        WaitForSilence();
    } else {
        core.SpeechFollowText = GetRandomText(kRemarkPlayAnother);
        g.EndOfGamePrompt = true;
        const int answer = ShowMessage(text, 2, QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Scores"), {}, 1,
                                       QStringLiteral("END OF GAME ") + Str(g.GameNumber));
        if (answer != 1 && EndSessionAtGameEnd()) return true;
        g.EndOfGamePrompt = false;
    }

    // A new game: fresh totals, score sheet and seed. Nothing of the decided one is left to resume
    // or to settle.
    g.NoRoundInPlay = true;
    GameFlow().roundEnd = RoundEnd::None;
    ResetRoundScores();
    ResetGameTotals();
    ClearScoresheet();
    ForgetGameSeed();
    ++g.GameNumber;
    ScoringNeighbours().menus->CheckGameMenu();
    g.RoundNumber = 1;
    g.PlayerRoundsWon = 0;
    g.OpponentRoundsWon = 0;
    DisplayGameCounter();
    g.PlayerGameTotal = 0;
    g.OpponentGameTotal = 0;
    g.PlayerRoundMeldPoints = 0;
    g.OpponentRoundMeldPoints = 0;
    RedrawScoresheet();
    if (Automatic()) WaitAMoment(Prefs().AutoPlaySpeed);
    if (AutoState().TutorialMode) autoModes.DescribeScenarioTrack(kNarrateAndPause);
    g.ReplayDeal = false;
    table.SetModalFormOpen(false);
    NewDeal();
    if (AutoSessionFinishing()) return true;
    if (Prefs().ShowTipOfTheDay != 0) GameNeighbours().menus->DisplayTip();
    return false;
}

// Ends the round's settling when EndRound returns: once it returns without a deal (the link
// dropped, an automatic session wound up) nothing of the round is left for a close to settle.
struct RoundEndScope {
    RoundEndScope() = default;
    RoundEndScope(const RoundEndScope&) = delete;
    RoundEndScope& operator=(const RoundEndScope&) = delete;
    ~RoundEndScope() { GameFlow().roundEnd = RoundEnd::None; }
};

// The exit the player deferred to the next deal ("Exit/Sleep"): the display's pace back as it
// was, a word from the opponent, and the Exit command. Done once: a later round does not send
// the program to sleep again.
void CarryOutDeferredExit(const DisplayPace& pace) {
    GameState& g = Game();
    if (!g.SessionFinishing) return;
    pace.PutBack();
    SpeakOut(1, QStringLiteral("And now to sleep."));
    GameNeighbours().menus->ClickmenuQuit();
    g.SessionFinishing = false;
}

}  // namespace

void SettleRoundForClose(bool moveUnderWay) {
    GameState& g = Game();
    switch (GameFlow().roundEnd) {
        case RoundEnd::RoundRecorded:
            if (g.GameDecided) {
                AddGameToScoreboard(g.GameNumber, g.PlayerGameTotal, g.OpponentGameTotal);
                MovePastFinishedGame();
            } else {
                MovePastEndedRound();
            }
            return;
        case RoundEnd::GameRecorded:
            MovePastFinishedGame();
            return;
        case RoundEnd::None:
            break;
    }
    if (g.NoRoundInPlay) return;
    // A deal made whose leader the box up names goes to that leader, as the box's answer gives
    // it: the round is kept as it is once the box was answered, its cards with it.
    if (HandDealToLeaderForClose()) return;
    // A deal not yet handed to its first move otherwise (being dealt, a knock offered) is no game
    // to go on with: the next start deals the round again.
    if (g.PlayStatus == kStatusSettingUp || g.PlayStatus == kStatusAfterDeal) {
        g.NoRoundInPlay = true;
        return;
    }
    // Every card played while the round's end is not yet on the score sheet (the last trick being
    // taken in, the penalty's box up), or a move half made (one side's take made and the other's
    // not yet, a card in flight, a trick not yet counted; a close by signal comes inside the move's
    // waits): the game goes back to the start of the player's last turn, as its turn file keeps
    // it. Without one, an opponent's move that began at rest (the round's first lead, a resumed
    // game's move) goes back to where it began; else the round is dealt again at the next start.
    if (moveUnderWay || (g.PlayerHandCount == 0 && g.OpponentHandCount == 0)) {
        const int lastTurn = AutoState().TurnFileNumber;
        Saved().ReturnTurnNumber = lastTurn;
        if ((lastTurn == kNoTurnFile || ReadBackup(kTurnFile) != kBackupRestored) && !BackToRestForClose()) g.NoRoundInPlay = true;
    }
}

void EndRound(bool byKnock) {
    try {
        GameState& g = Game();
        TableLayoutLink& table = TheTableLayoutLink();
        CoreState& core = Core();
        const PrefsState& p = Prefs();

        const DisplayPace pace = DisplayPace::Take();
        g.RedealInProgress = false;
        if (LinkState().OnlineGame && Online().ProtocolLevel > 1) Online().InputBusy = false;
        TransmitPlayerActions();
        table.SetCanUndo(false);
        const RoundTotals kept = RoundTotals::Take();
        g.PlayerMayMeld = 0;
        g.OpponentMayMeld = 0;
        GameFlow().autoMeldActive = false;
        if (core.CurrentPointerCode == pointercode::Wait) {
            core.MouseInhibited = true;
            SetMousePointer(pointercode::Normal);
        }

        if (!byKnock && p.Penalty) ApplyPenalty();
        g.PlayerRoundScore = ScoreTheTotalHolds(g.PlayerRoundScore, g.PlayerGameTotal);
        g.OpponentRoundScore = ScoreTheTotalHolds(g.OpponentRoundScore, g.OpponentGameTotal);
        g.PlayerGameTotal += g.PlayerRoundScore;
        g.OpponentGameTotal += g.OpponentRoundScore;
        g.PointsGoal = GetPointsGoal(g.PlayerGameTotal, g.OpponentGameTotal);
        DrawButtonDown(kGoalCounter);
        g.GameDecided = g.PlayerGameTotal >= g.PointsGoal || g.OpponentGameTotal >= g.PointsGoal;
        ShowStatusDisplay(kCodeRoundOver);
        JudgeRound();

        g.PlayerRoundMeldPoints = 0;
        g.OpponentRoundMeldPoints = 0;
        AddRoundToScoreboard(g.PlayerRoundScore, g.OpponentRoundScore);
        // From here until the next deal a close settles the ended round itself.
        GameFlow().roundEnd = RoundEnd::RoundRecorded;
        const RoundEndScope roundEnd;
        g.PlayPhase = 1;
        // Spoken now: no later box is to repeat it.
        SpeakOut(core.MessageVoice, core.SpeechText);
        core.SpeechText.clear();
        g.LastTrickWinner = kNoSide;
        table.SetModalFormOpen(true);

        if (OfferEndOfRoundChoices(kept)) return;
        g.TerminateOffered = false;
        if (g.GameDecided ? FinishGame() : DealNextRound()) return;
        CarryOutDeferredExit(pace);
    } catch (...) {
        ReportCurrentError(Where("Gamectrl:EndRound", byKnock));
    }
}

}  // namespace rvz
