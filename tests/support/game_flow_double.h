// The test double of the game flow and the scoreboard as the application core sees them (the
// core's GameFlowNeighbour): values a test sets, the calls noted in `calls`, and what the core
// relies on done on the game state where it must (the start-up's values, the play status, the end
// of the session by the Exit command). The core's tests install it; the program hands the core the
// game flow's own answer (game/core_link.h).
#pragma once

#include "core/entry.h"
#include "core/neighbours.h"
#include "support/call_record.h"
#include "core/shutdown.h"
#include "core/state.h"
#include "model/parameters.h"
#include "model/score_records.h"
#include "model/state.h"

#include <QStringList>

#include <cstdint>
#include <functional>

namespace rvz::testing {

class GameFlowDouble final : public GameFlowNeighbour {
public:
    bool autoMeldActive = false;
    bool awaitingStartClick = false;
    int deckSize = 64;
    int playedCount = 0;
    int playerTricks = 0;
    int opponentTricks = 0;
    int playPhase = 1;
    int playStatus = 1;
    int hiliteCount = 0;
    bool playerMayMeld = false;
    bool playerMeldedThisTurn = false;
    int statusCode = 0;
    int gameNumber = 1;
    bool endOfGamePrompt = false;
    bool settledWithAMoveUnderWay = false;
    bool sessionFinishing = false;
    bool scoreSaveOutDated = false;
    // Runs while the scoreboard window would be up (a test looks at the state meanwhile).
    std::function<void(int)> onShowScoreboard;
    CallRecord calls;

    bool AutoMeldActive() const override { return autoMeldActive; }
    bool AwaitingStartClick() const override { return awaitingStartClick; }
    int DeckSize() const override { return deckSize; }
    int PlayedCount() const override { return playedCount; }
    int PlayerTricks() const override { return playerTricks; }
    int OpponentTricks() const override { return opponentTricks; }
    int PlayPhase() const override { return playPhase; }
    int PlayStatus() const override { return playStatus; }
    int HiliteCount() const override { return hiliteCount; }
    bool PlayerMayMeld() const override { return playerMayMeld; }
    bool PlayerMeldedThisTurn() const override { return playerMeldedThisTurn; }
    int StatusCode() const override { return statusCode; }
    void ShowStatusDisplay(int code) override {
        statusCode = code;
        calls << QStringLiteral("ShowStatusDisplay(%1)").arg(code);
    }
    int GameNumber() const override { return gameNumber; }
    void ShowScoreboard(int mode) override {
        calls << QStringLiteral("ShowScoreboard(%1)").arg(mode);
        if (onShowScoreboard) onShowScoreboard(mode);
    }
    // Mode 1 writes the scoreboard, which is then no longer out of date.
    void SaveScoreboard(int mode) override {
        calls << QStringLiteral("SaveScoreboard(%1)").arg(mode);
        if (mode == 1) scoreSaveOutDated = false;
    }

    // Start-up, sleep and shut-down: the game's values go to the game state.
    bool EndOfGamePrompt() const override { return endOfGamePrompt; }
    // The round settled before a close keeps the game: noted, and the question answered.
    void SettleRoundForClose(bool moveUnderWay) override {
        calls << CallText("SettleRoundForClose");
        settledWithAMoveUnderWay = moveUnderWay;
        endOfGamePrompt = false;
    }
    bool NoRoundInPlay() const override { return Game().NoRoundInPlay; }
    void SetNoRoundInPlay(bool on) override { Game().NoRoundInPlay = on; }
    void SetPlayPhase(int phase) override {
        playPhase = phase;
        Game().PlayPhase = phase;
    }
    void SetAwaitingStartClick(bool on) override { awaitingStartClick = on; }
    bool SessionFinishing() const override { return sessionFinishing; }
    void SetDeckSize(int size) override {
        deckSize = size;
        Game().DeckSize = size;
    }
    void SetPlayerMeldStart(int group, int slot) override { Game().PlayerMeldStart[group] = slot; }
    void SetRoundNumber(int round) override { Game().RoundNumber = round; }
    void SetGameLeader(int side) override { Game().GameLeader = side; }
    void UpdatePointsGoal() override { Game().PointsGoal = GetPointsGoal(Game().PlayerGameTotal, Game().OpponentGameTotal); }
    // The player chosen at start-up: the one handed over, else "Player".
    void SwitchPlayers(int mode) override {
        calls << CallText("SwitchPlayers", mode);
        if (!Core().NextPlayerName.isEmpty()) Core().PlayerName = Core().NextPlayerName;
    }
    void CheckScoremasts() override { calls << CallText("CheckScoremasts"); }
    bool ScoreSaveOutDated() const override { return scoreSaveOutDated; }
    // Hands the start over to the game: the window is shown when the step after loading did not.
    void FinishLoading() override {
        calls << CallText("FinishLoading");
        if (Form* main = Neighbours().mainWindow->MainForm(); main && !main->isVisible()) main->BringToFront();
    }
    std::int32_t DateCode() const override { return rvz::DateCode(); }
    // The core tests' stand-in for the end of the session by the Exit command: the program is shut
    // down normally (the caller then ends the process).
    void EndSession(int mode) override {
        calls << CallText("EndSession", mode);
        CloseAccess();
        Neighbours().prefs->IniWrite(QString::fromLatin1(kProgramSettings), QStringLiteral("LastExitOK"), -1, 99);
        EndProgram();
    }

    // The core tests' stand-in for the play status: stores what the game waits for.
    void SetPlayStatus(int status) override {
        calls << CallText("SetPlayStatus", status);
        playStatus = status;
        Game().PlayStatus = status;
    }
    // The core tests' stand-in for the rules panel.
    void ShowRules() override { calls << CallText("ShowRules"); }
    // Redraws the score sheet.
    void RedrawScoresheet() override { calls << CallText("RedrawScoresheet"); }
};

}  // namespace rvz::testing
